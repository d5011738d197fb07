// The controller's graph: "Entry", "Any State" and one node per state, arrows for the default state
// and every transition, all in one layer the view zooms (wheel) and pans (drag the background).
// Dragging a node moves it as one undo step; dragging from a node's right-edge handle onto another
// node connects them with a transition.
import { useRef, useState, type PointerEvent as ReactPointerEvent, type WheelEvent } from 'react';
import type { AnimationClip, AnimatorController, Vector2 } from '../../shared/types';
import type { EditorStore } from '../store';
import { ANY_STATE_NODE, arrowBetween, draggedPosition, ENTRY_NODE, NODE_HEIGHT, NODE_WIDTH, screenToGraph, zoomAt, type GraphView } from './animatorModel';

export type GraphSelection = { kind: 'state'; id: string } | { kind: 'transition'; id: string } | null;

interface Live {
  currentStateId: string | null;
  activeTransitionId: string | null;
}

interface GraphProps {
  store: EditorStore;
  controller: AnimatorController;
  clips: readonly AnimationClip[];
  selection: GraphSelection;
  live: Live | null;
  onSelect(selection: GraphSelection): void;
}

type Gesture =
  | { kind: 'node'; stateId: string; start: Vector2; pointer: Vector2 }
  | { kind: 'pan'; start: Vector2; pointer: Vector2 }
  | { kind: 'connect'; fromStateId: string | null; from: Vector2 };

/** The view a controller opens at: the topmost node a little below the graph's top edge. */
function openingView(controller: AnimatorController): GraphView {
  const top = Math.min(ENTRY_NODE.y, ...controller.states.map((state) => state.position.y));
  return { zoom: 1, pan: { x: 0, y: OPENING_MARGIN - top } };
}

const OPENING_MARGIN = 12;

function Arrow({ from, to, className, label, onSelect }: { from: Vector2; to: Vector2; className: string; label?: string; onSelect?(): void }) {
  const { start, end } = arrowBetween(from, to);
  const mid = { x: (start.x + end.x) / 2, y: (start.y + end.y) / 2 };
  return (
    <g className={className} onPointerDown={(event) => event.stopPropagation()} onClick={onSelect}>
      {label && <title>{label}</title>}
      <line x1={start.x} y1={start.y} x2={end.x} y2={end.y} className="velto-animator-arrow-hit" />
      <line x1={start.x} y1={start.y} x2={end.x} y2={end.y} markerEnd="url(#velto-animator-head)" />
      <circle cx={mid.x} cy={mid.y} r={3} />
    </g>
  );
}

export function AnimatorGraph({ store, controller, clips, selection, live, onSelect }: GraphProps) {
  const [view, setView] = useState<GraphView>(() => openingView(controller));
  const [pointer, setPointer] = useState<Vector2 | null>(null);
  const gesture = useRef<Gesture | null>(null);
  // A press that became a pan, drag or connection is not also a click that clears the selection.
  const gestureMoved = useRef(false);
  const surface = useRef<HTMLDivElement>(null);
  const actions = store.getState;
  const local = (event: { clientX: number; clientY: number }): Vector2 => {
    const rect = surface.current?.getBoundingClientRect();
    return { x: event.clientX - (rect?.left ?? 0), y: event.clientY - (rect?.top ?? 0) };
  };
  const stateById = new Map(controller.states.map((state) => [state.id, state]));
  const nodeOf = (id: string | null) => (id === null ? ANY_STATE_NODE : stateById.get(id)?.position);

  const onPointerDown = (event: ReactPointerEvent) => {
    if (event.button !== 0 && event.button !== 1) return;
    surface.current?.setPointerCapture?.(event.pointerId);
    gestureMoved.current = false;
    gesture.current = { kind: 'pan', start: view.pan, pointer: { x: event.clientX, y: event.clientY } };
  };
  const startNodeDrag = (event: ReactPointerEvent, stateId: string) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    const state = stateById.get(stateId);
    if (!state) return;
    surface.current?.setPointerCapture?.(event.pointerId);
    gestureMoved.current = false;
    actions().beginHistoryTransaction();
    onSelect({ kind: 'state', id: stateId });
    gesture.current = { kind: 'node', stateId, start: state.position, pointer: { x: event.clientX, y: event.clientY } };
  };
  const startConnect = (event: ReactPointerEvent, fromStateId: string | null) => {
    event.stopPropagation();
    surface.current?.setPointerCapture?.(event.pointerId);
    gestureMoved.current = false;
    const node = nodeOf(fromStateId);
    if (!node) return;
    gesture.current = { kind: 'connect', fromStateId, from: node };
    setPointer(screenToGraph(view, local(event)));
  };
  const onPointerMove = (event: ReactPointerEvent) => {
    const current = gesture.current;
    if (!current) return;
    gestureMoved.current = true;
    if (current.kind === 'pan') {
      setView({ ...view, pan: { x: current.start.x + event.clientX - current.pointer.x, y: current.start.y + event.clientY - current.pointer.y } });
    } else if (current.kind === 'node') {
      const position = draggedPosition(current.start, { x: event.clientX - current.pointer.x, y: event.clientY - current.pointer.y }, view.zoom);
      actions().updateAnimatorState(controller.id, current.stateId, { position });
    } else {
      setPointer(screenToGraph(view, local(event)));
    }
  };
  const onPointerUp = (event: ReactPointerEvent) => {
    const current = gesture.current;
    gesture.current = null;
    setPointer(null);
    if (!current) return;
    if (current.kind === 'node') actions().endHistoryTransaction();
    if (current.kind === 'connect') {
      const target = document.elementFromPoint(event.clientX, event.clientY)?.closest<HTMLElement>('[data-state-id]')?.dataset.stateId;
      if (target && target !== current.fromStateId) {
        const id = actions().addAnimatorTransition(controller.id, current.fromStateId, target);
        if (id) onSelect({ kind: 'transition', id });
      }
    }
  };
  const onWheel = (event: WheelEvent) => setView(zoomAt(view, local(event), event.deltaY < 0 ? 1.1 : 1 / 1.1));

  const defaultState = controller.defaultStateId ? stateById.get(controller.defaultStateId) : undefined;
  const connecting = gesture.current?.kind === 'connect' ? gesture.current : null;
  return (
    <div
      ref={surface}
      className="velto-animator-graph"
      role="application"
      aria-label="Animator graph"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={() => {
        if (gesture.current?.kind === 'node') actions().cancelHistoryTransaction();
        gesture.current = null;
        setPointer(null);
      }}
      onWheel={onWheel}
      onClick={(event) => {
        if (event.target === event.currentTarget && !gestureMoved.current) onSelect(null);
        gestureMoved.current = false;
      }}
    >
      <div className="velto-animator-layer" data-testid="animator-layer" style={{ transform: `translate(${view.pan.x}px, ${view.pan.y}px) scale(${view.zoom})` }}>
        <svg className="velto-animator-arrows" width={4000} height={4000} aria-hidden="false">
          <defs>
            <marker id="velto-animator-head" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" orient="auto-start-reverse">
              <path d="M 0 0 L 10 5 L 0 10 z" />
            </marker>
          </defs>
          {defaultState && <Arrow from={ENTRY_NODE} to={defaultState.position} className="velto-animator-arrow is-entry" />}
          {controller.transitions.map((transition) => {
            const from = nodeOf(transition.fromStateId);
            const to = stateById.get(transition.toStateId)?.position;
            if (!from || !to) return null;
            const marks = [selection?.kind === 'transition' && selection.id === transition.id && 'is-selected', live?.activeTransitionId === transition.id && 'is-live'].filter(Boolean).join(' ');
            return <Arrow key={transition.id} from={from} to={to} className={`velto-animator-arrow ${marks}`} onSelect={() => onSelect({ kind: 'transition', id: transition.id })} />;
          })}
          {connecting && pointer && <line className="velto-animator-connecting" x1={connecting.from.x + NODE_WIDTH} y1={connecting.from.y + NODE_HEIGHT / 2} x2={pointer.x} y2={pointer.y} />}
        </svg>
        <div className="velto-animator-node is-entry" style={{ left: ENTRY_NODE.x, top: ENTRY_NODE.y }}>
          Entry
        </div>
        <div className="velto-animator-node is-any" style={{ left: ANY_STATE_NODE.x, top: ANY_STATE_NODE.y }}>
          Any State
          <span role="button" tabIndex={-1} className="velto-animator-handle" aria-label="Connect from Any State" title="Drag to a state to add a transition" onPointerDown={(event) => startConnect(event, null)} />
        </div>
        {controller.states.map((state) => {
          const clip = clips.find((entry) => entry.id === state.clipId);
          const marks = [
            controller.defaultStateId === state.id && 'is-default',
            selection?.kind === 'state' && selection.id === state.id && 'is-selected',
            live?.currentStateId === state.id && 'is-live',
          ]
            .filter(Boolean)
            .join(' ');
          return (
            <div
              key={state.id}
              role="button"
              tabIndex={0}
              data-state-id={state.id}
              aria-label={`State ${state.name}`}
              aria-pressed={selection?.kind === 'state' && selection.id === state.id}
              className={`velto-animator-node is-state ${marks}`}
              style={{ left: state.position.x, top: state.position.y }}
              onPointerDown={(event) => startNodeDrag(event, state.id)}
              onKeyDown={(event) => (event.key === 'Enter' || event.key === ' ') && onSelect({ kind: 'state', id: state.id })}
              onDoubleClick={() => {
                if (!clip) return;
                actions().setActiveAnimatorController(null);
                actions().setAnimationPreview({ clipId: clip.id, time: 0, playing: false });
              }}
            >
              <strong>{state.name}</strong>
              <span>{clip?.name ?? 'No Motion'}</span>
              <span role="button" tabIndex={-1} className="velto-animator-handle" aria-label={`Connect from ${state.name}`} title="Drag to a state to add a transition" onPointerDown={(event) => startConnect(event, state.id)} />
            </div>
          );
        })}
      </div>
      <span className="velto-animator-zoom">{Math.round(view.zoom * 100)}%</span>
    </div>
  );
}
