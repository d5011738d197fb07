// Quick open: the project's scripts whose names contain the text; Enter opens the first.
import { useState } from 'react';
import type { DialogProps } from '../../editor/shell';
import { useEditorStore } from '../../editor/store';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';
import { PaletteFrame } from './PaletteFrame';

export default function QuickOpenDialog({ onClose }: DialogProps) {
  const [text, setText] = useState('');
  const assets = useEditorStore((state) => state.project.assets);
  const needle = text.toLowerCase();
  const matches = assets.filter((asset) => asset.type === 'script' && asset.name.toLowerCase().includes(needle));
  const open = (id: string) => {
    onClose();
    useScriptEditorStore.getState().openScript(id);
  };
  return (
    <PaletteFrame
      label="Quick open script"
      placeholder="Search scripts by name"
      closeLabel="Close quick open"
      text={text}
      onText={setText}
      onClose={onClose}
      onEnter={() => matches[0] && open(matches[0].id)}
    >
      {matches.length === 0 ? (
        <p className="velto-palette-empty">No scripts match “{text}”.</p>
      ) : (
        <ul className="velto-palette-list" role="listbox" aria-label="Scripts">
          {matches.map((asset, index) => (
            <li key={asset.id} role="option" aria-selected={index === 0} data-first={index === 0} onClick={() => open(asset.id)}>
              <span className="velto-ts-badge">TS</span>
              <span className="velto-palette-name">{asset.name}</span>
              <span className="velto-palette-detail">scripts/{asset.name}</span>
              {index === 0 && <kbd className="velto-kbd">Enter</kbd>}
            </li>
          ))}
        </ul>
      )}
    </PaletteFrame>
  );
}
