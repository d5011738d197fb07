// The UI layer's shared vocabulary: the layout comes from the shared UI layout helper, and
// elements report pointer and focus interaction to the runtime through these events.
export { resolveUIRects, type UIRect } from '../shared/utils/uiLayout';

/** What a UI element reports to the runtime (pointer and focus interaction). */
export type UIEventType = 'click' | 'pointerenter' | 'pointerexit' | 'focus' | 'blur';
export type UIEventHandler = (entityId: string, event: UIEventType) => void;
