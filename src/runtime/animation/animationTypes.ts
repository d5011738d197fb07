// What the animation system hands to scripts and to the editor's animator view.

/** Sent to scripts' `onAnimationEvent` when playback crosses an event marker. */
export interface AnimationEvent {
  name: string;
  /** Zero-based sprite frame at the marker; -1 for property clips. */
  frame: number;
  /** Marker time over clip duration; 0 for a clip without length. */
  normalizedTime: number;
  stringValue?: string;
  numberValue?: number;
  booleanValue?: boolean;
}

/** One animated entity's playback as the editor shows it while a game plays. */
export interface AnimatorSnapshot {
  currentStateId: string | null;
  currentState: string | null;
  currentAnimation: string | null;
  normalizedTime: number;
  frame: number;
  playing: boolean;
  speed: number;
  activeTransitionId: string | null;
  /** Parameter name to its armed flag (triggers) or its current value. */
  parameters: Record<string, boolean | number>;
}
