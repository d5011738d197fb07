// A docked panel: a header line with its title and optional tools, and a scrolling body.
import type { ReactNode } from 'react';

export function Panel({ title, tools, children, label }: { title: ReactNode; tools?: ReactNode; children: ReactNode; label?: string }) {
  return (
    <section className="velto-panel" aria-label={label ?? (typeof title === 'string' ? title : undefined)}>
      <header className="velto-panel-header">
        <span>{title}</span>
        {tools && <span style={{ marginLeft: 'auto', display: 'flex', gap: 'var(--velto-space-2)' }}>{tools}</span>}
      </header>
      <div className="velto-panel-body">{children}</div>
    </section>
  );
}

export function EmptyState({ title, hint }: { title: string; hint?: string }) {
  return (
    <div className="velto-empty">
      <strong>{title}</strong>
      {hint && <span>{hint}</span>}
    </div>
  );
}
