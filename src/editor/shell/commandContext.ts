// The command context of the moment (what has the focus, desktop or browser)
// and where command failures go.
import { logToEditorConsole } from '../store';
import { errorMessage } from '../../shared/utils/errors';
import type { CommandContext } from './commandRegistry';

function isTextField(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLTextAreaElement) return true;
  if (element instanceof HTMLInputElement) {
    return !['button', 'checkbox', 'radio', 'range', 'color', 'file', 'submit', 'reset', 'image'].includes(element.type);
  }
  return element instanceof HTMLElement && element.isContentEditable;
}

export function focusContext(): CommandContext {
  const focused = document.activeElement;
  const textFieldFocused = isTextField(focused);
  return {
    textFieldFocused,
    typing: textFieldFocused || focused instanceof HTMLSelectElement,
    desktop: window.veltoDesktop !== undefined,
  };
}

/** A menu choice acts on the document, never on a field (the menu has the focus). */
export function menuContext(): CommandContext {
  return { textFieldFocused: false, typing: false, desktop: window.veltoDesktop !== undefined };
}

export function reportCommandFailure(reason: unknown): void {
  logToEditorConsole('error', errorMessage(reason, 'The command failed'), 'Editor');
}

/** macOS uses Command for the editor's shortcuts; everything else Control. */
export function isMacPlatform(): boolean {
  const platform = window.veltoDesktop?.platform ?? navigator.platform;
  return /darwin|mac/i.test(platform);
}
