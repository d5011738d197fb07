// A modal dialog: kicker, title, a close button, body and footer. Escape and a
// press on the backdrop close it; focus moves into it when it opens and back
// to where it was when it closes.
import { useEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { X } from 'lucide-react';

export interface DialogProps {
  kicker?: string;
  title: string;
  closeLabel: string;
  onClose(): void;
  children: ReactNode;
  footer?: ReactNode;
  width?: number;
  /** While busy the dialog cannot be closed. */
  busy?: boolean;
  className?: string;
}

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/** Tab and Shift+Tab wrap around inside the dialog, so the keyboard never reaches the page behind it. */
function keepFocusInside(event: KeyboardEvent<HTMLDivElement>, panel: HTMLDivElement | null): void {
  const focusable = [...(panel?.querySelectorAll<HTMLElement>(FOCUSABLE) ?? [])];
  if (focusable.length === 0) return;
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

export function Dialog({ kicker, title, closeLabel, onClose, children, footer, width = 560, busy = false, className }: DialogProps) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    // A selector list matches in document order, where the header's close button comes first: the
    // element marked data-autofocus is looked for on its own before falling back to the first control.
    const first =
      panel.current?.querySelector<HTMLElement>('[data-autofocus]') ?? panel.current?.querySelector<HTMLElement>('button:not([disabled]), input');
    first?.focus();
    return () => previous?.focus?.();
  }, []);

  const close = () => {
    if (!busy) onClose();
  };
  return (
    <div
      className="velto-dialog-backdrop"
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className={`velto-dialog${className ? ` ${className}` : ''}`}
        style={{ width }}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            close();
          } else if (event.key === 'Tab') {
            keepFocusInside(event, panel.current);
          }
        }}
      >
        <header className="velto-dialog-header">
          <div>
            {kicker && <div className="velto-kicker">{kicker}</div>}
            <h2 className="velto-dialog-title">{title}</h2>
          </div>
          <button type="button" className="velto-button velto-button-ghost velto-icon-button" aria-label={closeLabel} title={closeLabel} disabled={busy} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </header>
        <div className="velto-dialog-body">{children}</div>
        {footer && <footer className="velto-dialog-footer">{footer}</footer>}
      </div>
    </div>
  );
}
