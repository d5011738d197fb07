// The frame of the palette-like dialogs (quick open, command palette): a search field on top of
// a list, closed by Escape, the close button or a press on the backdrop.
import type { KeyboardEvent, ReactNode } from 'react';
import { X } from 'lucide-react';
import './dialogs.css';

export interface PaletteFrameProps {
  label: string;
  placeholder: string;
  closeLabel: string;
  hint?: string;
  text: string;
  onText(text: string): void;
  onEnter(): void;
  onClose(): void;
  children: ReactNode;
}

export function PaletteFrame({ label, placeholder, closeLabel, hint, text, onText, onEnter, onClose, children }: PaletteFrameProps) {
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      onClose();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      onEnter();
    }
  };
  return (
    <div
      className="velto-dialog-backdrop velto-palette-backdrop"
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label={label} className="velto-palette" onKeyDown={onKeyDown}>
        <div className="velto-palette-search">
          <input
            autoFocus
            className="velto-palette-input"
            aria-label={placeholder}
            placeholder={placeholder}
            value={text}
            onChange={(event) => onText(event.target.value)}
          />
          {hint && <kbd className="velto-kbd">{hint}</kbd>}
          <button type="button" className="velto-button velto-button-ghost velto-icon-button" aria-label={closeLabel} title={closeLabel} onClick={onClose}>
            <X size={14} aria-hidden="true" />
          </button>
        </div>
        <div className="velto-palette-results">{children}</div>
      </div>
    </div>
  );
}
