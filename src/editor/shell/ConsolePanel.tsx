// The bottom dock's console: level toggles with counts, a text filter, Clear,
// and the entries with level, source, message and time.
import { useMemo, useState } from 'react';
import { AlertTriangle, Info, Trash2, XCircle } from 'lucide-react';
import { useEditorStore, type ConsoleEntry, type ConsoleLevel } from '../store';
import { visibleConsoleEntries, consoleTime } from './consoleFilter';

const LEVELS: { level: ConsoleLevel; label: string; Icon: typeof Info }[] = [
  { level: 'info', label: 'Info', Icon: Info },
  { level: 'warning', label: 'Warnings', Icon: AlertTriangle },
  { level: 'error', label: 'Errors', Icon: XCircle },
];

function EntryRow({ entry }: { entry: ConsoleEntry }) {
  const open = () => {
    if (entry.location) window.dispatchEvent(new CustomEvent('velto:open-script-location', { detail: entry.location }));
  };
  return (
    <li
      className={`velto-console-line velto-console-${entry.level}${entry.location ? ' velto-console-linked' : ''}`}
      data-level={entry.level}
      title={entry.location?.stack}
      onClick={entry.location ? open : undefined}
    >
      <span className="velto-console-level">{entry.level.toUpperCase()}</span>
      <span className="velto-console-source">{entry.source ?? 'Editor'}</span>
      <span className="velto-console-message">{entry.message}</span>
      <time className="velto-console-time">{consoleTime(entry.timestamp)}</time>
    </li>
  );
}

export default function ConsolePanel() {
  const entries = useEditorStore((state) => state.consoleEntries);
  const clear = useEditorStore((state) => state.clearConsole);
  const [shown, setShown] = useState<Record<ConsoleLevel, boolean>>({ info: true, warning: true, error: true });
  const [filter, setFilter] = useState('');
  const counts = useMemo(() => {
    const result: Record<ConsoleLevel, number> = { info: 0, warning: 0, error: 0 };
    for (const entry of entries) result[entry.level] += 1;
    return result;
  }, [entries]);
  const visible = useMemo(() => visibleConsoleEntries(entries, shown, filter), [entries, shown, filter]);

  return (
    <section className="velto-console" aria-label="Console">
      <div className="velto-console-toolbar">
        {LEVELS.map(({ level, label, Icon }) => (
          <button
            key={level}
            type="button"
            className={`velto-toggle velto-toggle-${level}`}
            aria-pressed={shown[level]}
            title={`Show ${label.toLowerCase()}`}
            onClick={() => setShown((current) => ({ ...current, [level]: !current[level] }))}
          >
            <Icon size={13} aria-hidden="true" />
            <span>{counts[level]}</span>
          </button>
        ))}
        <input
          className="velto-input velto-console-filter"
          placeholder="Filter messages"
          aria-label="Filter messages"
          value={filter}
          onChange={(event) => setFilter(event.target.value)}
        />
        <button type="button" className="velto-button velto-button-ghost" onClick={clear}>
          <Trash2 size={13} aria-hidden="true" /> Clear
        </button>
      </div>
      {visible.length === 0 ? (
        <p className="velto-console-empty">No messages match the current filters</p>
      ) : (
        <ol className="velto-console-list">
          {visible.map((entry) => (
            <EntryRow key={entry.id} entry={entry} />
          ))}
        </ol>
      )}
    </section>
  );
}
