// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Dialog } from './Dialog';

afterEach(cleanup);

function renderDialog(busy = false) {
  const onClose = vi.fn();
  render(
    <>
      <button type="button">Behind</button>
      <Dialog title="Choose a template" kicker="NEW WORKSPACE" closeLabel="Close template window" onClose={onClose} busy={busy} footer={<button type="button">Create</button>}>
        <button type="button" data-autofocus>
          Platformer
        </button>
      </Dialog>
    </>,
  );
  return onClose;
}

describe('Dialog', () => {
  it('takes the focus, keeps Tab inside and closes on Escape, the close button or the backdrop', () => {
    const onClose = renderDialog();
    expect(document.activeElement?.textContent).toBe('Platformer');
    const create = screen.getByRole('button', { name: 'Create' });
    create.focus();
    fireEvent.keyDown(create, { key: 'Tab' });
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Close template window' }));
    fireEvent.keyDown(document.activeElement as Element, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(create);
    fireEvent.keyDown(create, { key: 'Escape' });
    fireEvent.click(screen.getByRole('button', { name: 'Close template window' }));
    fireEvent.pointerDown(document.querySelector('.velto-dialog-backdrop') as Element);
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('cannot be closed while busy', () => {
    const onClose = renderDialog(true);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    fireEvent.pointerDown(document.querySelector('.velto-dialog-backdrop') as Element);
    expect(onClose).not.toHaveBeenCalled();
  });
});
