// A drag handle between docks. Pointer drags and arrow keys change the pane's
// size; the shell store keeps it inside the pane's limits.
import type { KeyboardEvent, PointerEvent } from 'react';
import { PANE_LIMITS, useShellStore, type PaneName } from './shellStore';

interface Props {
  pane: PaneName;
  /** Horizontal handles resize the bottom dock; vertical ones the side docks. */
  orientation: 'vertical' | 'horizontal';
  /** +1 when moving the pointer right/down grows the pane, -1 when it shrinks it. */
  direction: 1 | -1;
  label: string;
}

const KEY_STEP = 10;

export function ResizeHandle({ pane, orientation, direction, label }: Props) {
  const size = useShellStore((state) => state.paneSizes[pane]);
  const setPaneSize = useShellStore((state) => state.setPaneSize);
  const limits = PANE_LIMITS[pane];

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.preventDefault();
    const handle = event.currentTarget;
    handle.setPointerCapture(event.pointerId);
    const start = orientation === 'vertical' ? event.clientX : event.clientY;
    const startSize = size;
    const move = (moveEvent: globalThis.PointerEvent) => {
      const now = orientation === 'vertical' ? moveEvent.clientX : moveEvent.clientY;
      setPaneSize(pane, startSize + (now - start) * direction);
    };
    const end = () => {
      handle.removeEventListener('pointermove', move);
      handle.removeEventListener('pointerup', end);
      handle.removeEventListener('pointercancel', end);
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', end);
    handle.addEventListener('pointercancel', end);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const grow = orientation === 'vertical' ? ['ArrowRight', 'ArrowLeft'] : ['ArrowDown', 'ArrowUp'];
    const index = grow.indexOf(event.key);
    if (index < 0) return;
    event.preventDefault();
    const sign = index === 0 ? direction : -direction;
    setPaneSize(pane, size + sign * KEY_STEP);
  };

  return (
    <div
      role="separator"
      aria-label={label}
      aria-orientation={orientation}
      aria-valuemin={limits.min}
      aria-valuemax={limits.max}
      aria-valuenow={size}
      tabIndex={0}
      className={`velto-resize-handle velto-resize-${orientation}`}
      data-pane={pane}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
    />
  );
}
