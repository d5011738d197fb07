// Capturing a binding from a real device: the next key press anywhere (taken in the capture phase,
// before other handlers, its default suppressed), the next non-touch pointer press, or the first
// gamepad button or axis seen in a display-frame scan. Escape or clicking "Listen" again cancels.
import { useCallback, useEffect, useState } from 'react';
import type { InputBinding } from '../../shared/types';
import { captureFromGamepads, captureFromKey, captureFromPointer, type CaptureOutcome, type CaptureTarget } from './inputMapModel';

/** Marks the Listen button so its own press cancels instead of being captured as a mouse button. */
export const LISTEN_BUTTON_ATTRIBUTE = 'data-binding-listen';

function connectedPads() {
  return typeof navigator !== 'undefined' && typeof navigator.getGamepads === 'function' ? Array.from(navigator.getGamepads()) : [];
}

export function useBindingCapture(onCaptured: (target: CaptureTarget, binding: InputBinding) => void) {
  const [target, setTarget] = useState<CaptureTarget | null>(null);

  useEffect(() => {
    if (!target) return undefined;
    const finish = (outcome: CaptureOutcome) => {
      if (!outcome) return false;
      if (outcome.type === 'binding') onCaptured(target, outcome.binding);
      setTarget(null);
      return true;
    };
    const onKey = (event: KeyboardEvent) => {
      const outcome = captureFromKey(target, event.code);
      if (!outcome) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      finish(outcome);
    };
    const onPointer = (event: PointerEvent) => {
      if (event.target instanceof Element && event.target.closest(`[${LISTEN_BUTTON_ATTRIBUTE}]`)) return;
      if (finish(captureFromPointer(target, event.pointerType, event.button))) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    };
    let frame = 0;
    const scan = () => {
      if (!finish(captureFromGamepads(target, connectedPads()))) frame = requestAnimationFrame(scan);
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('pointerdown', onPointer, true);
    if (target.kind === 'gamepad-button' || target.kind === 'gamepad-axis') frame = requestAnimationFrame(scan);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('pointerdown', onPointer, true);
      cancelAnimationFrame(frame);
    };
  }, [target, onCaptured]);

  /** Starts capturing for the entry, or cancels when that entry is already listening. */
  const toggle = useCallback((next: CaptureTarget) => {
    setTarget((current) => (current && current.action === next.action && current.index === next.index ? null : next));
  }, []);

  return { capturing: target, toggle, cancel: useCallback(() => setTarget(null), []) };
}
