// The keyboard shortcut reference: the editor's keys in three groups.
import { Button, Dialog, Kbd } from '../ui';
import type { DialogProps } from './dialogs';

const GROUPS: { title: string; rows: [string, string][] }[] = [
  {
    title: 'Edit',
    rows: [
      ['Undo', '⌘ Z'],
      ['Redo', '⇧ ⌘ Z'],
      ['Copy', '⌘ C'],
      ['Paste', '⌘ V'],
      ['Duplicate', '⌘ D'],
      ['Delete', '⌫'],
    ],
  },
  {
    title: 'Tools',
    rows: [
      ['Select', 'Q'],
      ['Move', 'W'],
      ['Rotate', 'E'],
      ['Scale', 'R'],
      ['Frame scene', 'F'],
      ['Toggle grid', 'G'],
    ],
  },
  {
    title: 'Workspace',
    rows: [
      ['Save', '⌘ S'],
      ['Command / API palette', '⌘ K'],
      ['Quick open script', '⌘ P'],
      ['Play / resume', 'F6'],
      ['Pause', 'F7'],
      ['Stop', 'F8 / Esc'],
    ],
  },
];

export default function ShortcutReferenceDialog({ onClose }: DialogProps) {
  return (
    <Dialog
      kicker="REFERENCE"
      title="Keyboard shortcuts"
      closeLabel="Close shortcuts"
      onClose={onClose}
      width={680}
      footer={
        <>
          <span className="velto-dialog-footer-note">Command maps to Control on Windows and Linux.</span>
          <Button variant="primary" onClick={onClose} data-autofocus>
            Done
          </Button>
        </>
      }
    >
      <div className="velto-shortcut-groups">
        {GROUPS.map((group) => (
          <section key={group.title} className="velto-shortcut-group" aria-label={group.title}>
            <h3>{group.title}</h3>
            <dl>
              {group.rows.map(([label, keys]) => (
                <div key={label} className="velto-shortcut-row">
                  <dt>{label}</dt>
                  <dd>
                    {keys.split(' / ').map((part, index) => (
                      <span key={part}>
                        {index > 0 && <span className="velto-muted"> / </span>}
                        {part.split(' ').map((key) => (
                          <Kbd key={key}>{key}</Kbd>
                        ))}
                      </span>
                    ))}
                  </dd>
                </div>
              ))}
            </dl>
          </section>
        ))}
      </div>
    </Dialog>
  );
}
