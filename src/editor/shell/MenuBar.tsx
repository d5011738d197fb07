// The editor's top bar: the in-window menus (browser only; the desktop has the
// native menu), the MCP Live button (desktop only), the project's name and
// whether it has unsaved changes. Menus open on click, follow the pointer
// across the bar while one is open, close on Escape or a press elsewhere.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Circle, CheckCircle2 } from 'lucide-react';
import { EditorMcpLiveButton } from '../mcp/McpLiveButton';
import { useEditorStore } from '../store';
import { getCommand, isCommandEnabled, runCommand } from './commandRegistry';
import { BROWSER_MENUS, type MenuDefinition } from './menuModel';
import { menuContext, reportCommandFailure } from './commandContext';
import { useUnsavedChanges } from './useWindowTitle';

function MenuPanel({ menu, onDone }: { menu: MenuDefinition; onDone(): void }) {
  const list = useRef<HTMLDivElement>(null);
  // Reading these re-renders the open menu when undo and redo become available.
  useEditorStore((state) => `${state.canUndo}${state.canRedo}`);
  useEffect(() => {
    list.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
  }, []);
  const context = menuContext();
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    event.preventDefault();
    const buttons = [...(list.current?.querySelectorAll<HTMLButtonElement>('button:not(:disabled)') ?? [])];
    const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
    const next = buttons[(index + (event.key === 'ArrowDown' ? 1 : buttons.length - 1)) % buttons.length];
    next?.focus();
  };
  return (
    <div ref={list} role="menu" aria-label={menu.label} className="velto-menu velto-menubar-menu" onKeyDown={onKeyDown}>
      {menu.items.map((item, index) => {
        if ('separator' in item) return <div key={`sep-${index}`} role="separator" className="velto-menu-separator" />;
        const command = getCommand(item.command);
        const enabled = command !== undefined && isCommandEnabled(command, context);
        return (
          <button
            key={`${item.command}-${index}`}
            type="button"
            role="menuitem"
            className="velto-menu-item"
            disabled={!enabled}
            onClick={() => {
              onDone();
              runCommand(item.command, context, reportCommandFailure);
            }}
          >
            <span>{item.label}</span>
            {item.keys && <span className="velto-menu-shortcut">{item.keys}</span>}
          </button>
        );
      })}
    </div>
  );
}

export function MenuBar({ desktop = false }: { desktop?: boolean }) {
  const [open, setOpen] = useState<string | null>(null);
  const bar = useRef<HTMLElement>(null);
  const name = useEditorStore((state) => state.project.name);
  const unsaved = useUnsavedChanges();

  useEffect(() => {
    if (open === null) return undefined;
    const onPointerDown = (event: PointerEvent) => {
      if (!bar.current?.contains(event.target as Node)) setOpen(null);
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(null);
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('pointerdown', onPointerDown, true);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [open]);

  return (
    <nav ref={bar} className="velto-menubar" aria-label="Menu bar">
      <span className="velto-menubar-mark" aria-hidden="true">
        V
      </span>
      {!desktop && (
        <div className="velto-menubar-menus" role="menubar">
          {BROWSER_MENUS.map((menu) => (
            <div key={menu.label} className="velto-menubar-entry">
              <button
                type="button"
                role="menuitem"
                aria-haspopup="menu"
                aria-expanded={open === menu.label}
                className="velto-menubar-button"
                onClick={() => setOpen(open === menu.label ? null : menu.label)}
                onPointerEnter={() => {
                  if (open !== null && open !== menu.label) setOpen(menu.label);
                }}
              >
                {menu.label}
              </button>
              {open === menu.label && <MenuPanel menu={menu} onDone={() => setOpen(null)} />}
            </div>
          ))}
        </div>
      )}
      <div className="velto-menubar-project">
        {desktop && <EditorMcpLiveButton />}
        <span className="velto-menubar-name">{name}</span>
        {unsaved ? (
          <span className="velto-save-status" data-state="unsaved" title="This project has changes that have not been saved">
            <Circle size={8} fill="currentColor" aria-hidden="true" /> Unsaved changes
          </span>
        ) : (
          <span className="velto-save-status" data-state="saved" title="All project changes are saved">
            <CheckCircle2 size={12} aria-hidden="true" /> Saved
          </span>
        )}
      </div>
    </nav>
  );
}
