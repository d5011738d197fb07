// The editor's frame while its panels are being built: the title bar, the
// desktop connection and the console. The full editor (scene view, hierarchy,
// inspector, assets) takes this component's place around the editor store.
import { useMemo, useState } from 'react';
import { ProjectStorage } from '../engine/project/ProjectStorage';
import { logToEditorConsole, useEditorConsole, type ConsoleEntry } from './editorConsole';
import { StartScreen } from './startScreen/StartScreen';
import './editorShell.css';

interface OpenedSummary {
  name: string;
  where: string;
}

function ConsoleLine({ entry }: { entry: ConsoleEntry }) {
  return (
    <li className={`velto-console-line velto-console-${entry.level}`} data-level={entry.level}>
      <span className="velto-console-source">{entry.source}</span>
      <span className="velto-console-message">{entry.message}</span>
    </li>
  );
}

export function EditorShell() {
  const entries = useEditorConsole((state) => state.entries);
  const desktop = typeof window !== 'undefined' ? window.veltoDesktop : undefined;
  const storage = useMemo(() => new ProjectStorage(), []);
  const [opened, setOpened] = useState<OpenedSummary | null>(null);
  const show = (summary: OpenedSummary) => {
    setOpened(summary);
    logToEditorConsole('info', `Opened ${summary.name} (${summary.where})`, 'Editor');
  };
  return (
    <div className="velto-editor" data-testid="editor-shell">
      <header className="velto-editor-header">
        <span className="velto-editor-title">Velto</span>
        <span className="velto-editor-mode">{desktop ? `Desktop (${desktop.platform})` : 'Browser workspace'}</span>
      </header>
      <main className="velto-editor-body">
        {opened && (
          <p className="velto-editor-opened">
            {opened.name} <span className="velto-editor-note">{opened.where}</span>
          </p>
        )}
        <StartScreen
          bridge={desktop}
          storage={storage}
          onOpenLocalWorkspace={(project) => show({ name: project.name, where: 'Local workspace' })}
          onOpenProjectFile={(file) => show({ name: file.project.name, where: file.path })}
        />
        <p className="velto-editor-note">The scene view, hierarchy, inspector and asset panels open here.</p>
      </main>
      <section className="velto-console" aria-label="Console">
        <h2>Console</h2>
        {entries.length === 0 ? (
          <p className="velto-console-empty">No messages</p>
        ) : (
          <ol>
            {entries.map((entry) => (
              <ConsoleLine key={entry.id} entry={entry} />
            ))}
          </ol>
        )}
      </section>
    </div>
  );
}
