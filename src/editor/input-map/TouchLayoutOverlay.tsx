// The touch-controls layout over the scene view while it is being edited: the stick (or d-pad) and
// every enabled button placed as the game places them, dragged to move and resized by their corner
// grip. A drag is one undo step; each step stores the layout through the store.
import { useLayoutEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { TouchControlsSettings, TouchStickSettings } from '../../shared/types';
import { DPAD_LAYOUT_PADDING, dpadArmLength } from '../../engine/input/touchLayout';
import { useEditorStore } from '../store';
import { dragHandlePercent, editStick, resizeHandleSize, shownTouchControls } from './inputMapModel';

type Target = { kind: 'stick' } | { kind: 'button'; id: string };

interface Gesture {
  target: Target;
  mode: 'move' | 'resize';
  pointer: { x: number; y: number };
  start: { x: number; y: number; size: number };
}

function useOverlaySize() {
  const ref = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const measure = () => setSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, size };
}

/** A handle's position and size: the stick's knob radius or the button's radius. */
function handleValues(controls: TouchControlsSettings, target: Target): { x: number; y: number; size: number } | null {
  if (target.kind === 'stick') return { x: controls.stick.x, y: controls.stick.y, size: controls.stick.knobRadius };
  const button = controls.buttons.find((entry) => entry.id === target.id);
  return button ? { x: button.x, y: button.y, size: button.radius } : null;
}

function withTarget(controls: TouchControlsSettings, target: Target, change: (values: { x: number; y: number; size: number }) => { x: number; y: number; size: number }): Partial<TouchControlsSettings> {
  if (target.kind === 'stick') {
    const stick = controls.stick;
    const next = change({ x: stick.x, y: stick.y, size: stick.knobRadius });
    const moved: TouchStickSettings = { ...stick, x: next.x, y: next.y };
    return { stick: next.size === stick.knobRadius ? moved : editStick(moved, { knobRadius: next.size }) };
  }
  return {
    buttons: controls.buttons.map((button) => {
      if (button.id !== target.id) return button;
      const next = change({ x: button.x, y: button.y, size: button.radius });
      return { ...button, x: next.x, y: next.y, radius: next.size };
    }),
  };
}

export function TouchLayoutOverlay() {
  const controls = shownTouchControls(useEditorStore((state) => state.project.input.touchControls));
  const { ref, size } = useOverlaySize();
  const gesture = useRef<Gesture | null>(null);
  const [active, setActive] = useState<{ target: Target; text: string } | null>(null);
  const actions = useEditorStore.getState;

  const begin = (event: ReactPointerEvent, target: Target, mode: Gesture['mode']) => {
    event.preventDefault();
    event.stopPropagation();
    (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
    const start = handleValues(controls, target);
    if (!start) return;
    actions().beginHistoryTransaction();
    gesture.current = { target, mode, pointer: { x: event.clientX, y: event.clientY }, start };
  };
  const move = (event: ReactPointerEvent) => {
    const current = gesture.current;
    if (!current) return;
    event.stopPropagation();
    const moved = { dx: event.clientX - current.pointer.x, dy: event.clientY - current.pointer.y };
    const stored = shownTouchControls(actions().project.input.touchControls);
    if (current.mode === 'move') {
      const at = dragHandlePercent(current.target.kind, current.start, moved, size);
      actions().updateTouchControls(withTarget(stored, current.target, (values) => ({ ...values, ...at })));
      setActive({ target: current.target, text: `${at.x}%, ${at.y}%` });
    } else {
      const next = resizeHandleSize(current.start.size, moved);
      actions().updateTouchControls(withTarget(stored, current.target, (values) => ({ ...values, size: next })));
      setActive({ target: current.target, text: `${next * 2}px` });
    }
  };
  const end = (event: ReactPointerEvent, cancelled = false) => {
    if (!gesture.current) return;
    event.stopPropagation();
    gesture.current = null;
    setActive(null);
    if (cancelled) actions().cancelHistoryTransaction();
    else actions().endHistoryTransaction();
  };
  const handlers = { onPointerMove: move, onPointerUp: (event: ReactPointerEvent) => end(event), onPointerCancel: (event: ReactPointerEvent) => end(event, true) };
  const readout = (target: Target) =>
    active && active.target.kind === target.kind && (target.kind === 'stick' || (active.target.kind === 'button' && active.target.id === target.id)) ? (
      <span className="velto-touch-readout">{active.text}</span>
    ) : null;

  const stick = controls.stick;
  const arm = dpadArmLength(stick);
  const dpadOffset = stick.knobRadius + DPAD_LAYOUT_PADDING;
  const stickBox =
    stick.mode === 'dpad'
      ? { left: (stick.x / 100) * size.width - dpadOffset, bottom: (stick.y / 100) * size.height - dpadOffset, side: 2 * (arm + dpadOffset) }
      : { left: (stick.x / 100) * size.width, bottom: (stick.y / 100) * size.height, side: 2 * stick.radius };
  const knob = 2 * stick.knobRadius;
  const pad = DPAD_LAYOUT_PADDING;
  const directions: Array<[string, number, number]> = [
    ['▲', arm + pad, pad],
    ['▼', arm + pad, 2 * arm + pad],
    ['◀', pad, arm + pad],
    ['▶', 2 * arm + pad, arm + pad],
  ];

  return (
    <div ref={ref} className="velto-touch-overlay" data-testid="touch-layout-overlay" onPointerDown={(event) => event.stopPropagation()}>
      <p className="velto-touch-hint">Drag to reposition · drag the square corner to resize</p>
      {stick.enabled && (
        <div
          className={`velto-touch-handle is-stick${stick.mode === 'dpad' ? ' is-dpad' : ''}`}
          role="button"
          aria-label="Movement controls"
          style={{ left: stickBox.left, bottom: stickBox.bottom, width: stickBox.side, height: stickBox.side, opacity: Math.max(0.35, stick.opacity) }}
          onPointerDown={(event) => begin(event, { kind: 'stick' }, 'move')}
          {...handlers}
        >
          {stick.mode === 'dpad' ? (
            directions.map(([label, x, y]) => (
              <span key={label} className="velto-touch-direction" style={{ left: x, top: y, width: knob, height: knob }}>
                {label}
              </span>
            ))
          ) : (
            <span className="velto-touch-knob" style={{ width: knob, height: knob }} />
          )}
          {readout({ kind: 'stick' })}
          <span className="velto-touch-grip" role="button" aria-label="Resize movement buttons" title="Resize movement buttons" onPointerDown={(event) => begin(event, { kind: 'stick' }, 'resize')} {...handlers} />
        </div>
      )}
      {controls.buttons
        .filter((button) => button.enabled)
        .map((button) => {
          const name = button.label || button.id;
          return (
            <div
              key={button.id}
              className="velto-touch-handle is-button"
              role="button"
              aria-label={`Touch button ${name}`}
              style={{ right: (button.x / 100) * size.width, bottom: (button.y / 100) * size.height, width: 2 * button.radius, height: 2 * button.radius, opacity: Math.max(0.35, button.opacity) }}
              onPointerDown={(event) => begin(event, { kind: 'button', id: button.id }, 'move')}
              {...handlers}
            >
              <span>{name}</span>
              {readout({ kind: 'button', id: button.id })}
              <span className="velto-touch-grip" role="button" aria-label={`Resize ${name}`} title={`Resize ${name}`} onPointerDown={(event) => begin(event, { kind: 'button', id: button.id }, 'resize')} {...handlers} />
            </div>
          );
        })}
    </div>
  );
}
