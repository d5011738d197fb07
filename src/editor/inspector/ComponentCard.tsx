// A component card's frame: collapse, icon and title, help, remove and the
// enabled switch, around the card's fields.
import { ChevronDown, ChevronRight, CircleHelp, X } from 'lucide-react';
import type { ReactNode } from 'react';

export interface ComponentCardProps {
  title: string;
  icon: ReactNode;
  apiId: string;
  enabled: boolean;
  collapsed: boolean;
  onToggleCollapsed(): void;
  onToggleEnabled(enabled: boolean): void;
  /** Absent for the Transform card, which cannot be removed. */
  onRemove?(): void;
  /** Opens the scripting help at the card's entry, when the help is available. */
  onHelp?(apiId: string): void;
  children: ReactNode;
}

export function ComponentCard({ title, icon, apiId, enabled, collapsed, onToggleCollapsed, onToggleEnabled, onRemove, onHelp, children }: ComponentCardProps) {
  return (
    <section className={`velto-card${enabled ? '' : ' is-disabled'}`} aria-label={title}>
      <header className="velto-card-header">
        <button type="button" className="velto-card-collapse" aria-label={collapsed ? `Expand ${title}` : `Collapse ${title}`} aria-expanded={!collapsed} onClick={onToggleCollapsed}>
          {collapsed ? <ChevronRight size={13} /> : <ChevronDown size={13} />}
        </button>
        <input type="checkbox" className="velto-card-enabled" aria-label={`Toggle ${title}`} checked={enabled} onChange={(event) => onToggleEnabled(event.target.checked)} />
        <span className="velto-card-icon">{icon}</span>
        <h3 className="velto-card-title">{title}</h3>
        {onHelp && (
          <button type="button" className="velto-card-action" aria-label={`Help for ${apiId}`} title={`Open ${apiId} API documentation`} onClick={() => onHelp(apiId)}>
            <CircleHelp size={13} />
          </button>
        )}
        {onRemove && (
          <button type="button" className="velto-card-action" aria-label={`Remove ${title}`} title={`Remove ${title}`} onClick={onRemove}>
            <X size={13} />
          </button>
        )}
      </header>
      {!collapsed && <div className="velto-card-body">{children}</div>}
    </section>
  );
}
