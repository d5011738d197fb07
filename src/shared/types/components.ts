import type { ScriptPropertyValue } from './scripting';

// Component records: everything an entity is or does, tagged by `type`.
// All records are plain JSON; sizes are pixels, angles clockwise degrees, colours CSS hex strings.

export interface Vector2 {
  x: number;
  y: number;
}

export interface MinMaxRange {
  min: number;
  max: number;
}

export interface EdgeInsets {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export const COMPONENT_TYPES = [
  'Transform',
  'SpriteRenderer',
  'TextRenderer',
  'Camera2D',
  'Rigidbody2D',
  'BoxCollider2D',
  'CircleCollider2D',
  'CapsuleCollider2D',
  'PolygonCollider2D',
  'EdgeCollider2D',
  'CompositeCollider2D',
  'TilemapCollider2D',
  'Animator',
  'AudioSource',
  'Script',
  'Tilemap',
  'ParticleEmitter',
  'ParallaxLayer',
  'Light2D',
  'UICanvas',
  'Anchor',
  'UIButton',
  'UIHoverAnimation',
  'UIPanel',
  'DialogueBox',
] as const;

export type ComponentType = (typeof COMPONENT_TYPES)[number];

export interface ComponentBase {
  type: ComponentType;
  enabled: boolean;
}

export interface TransformComponent extends ComponentBase {
  type: 'Transform';
  position: Vector2;
  rotation: number;
  scale: Vector2;
}

export interface SpriteRendererComponent extends ComponentBase {
  type: 'SpriteRenderer';
  assetId: string | null;
  tint: string;
  alpha: number;
  hitFlash: number;
  size: Vector2;
  anchor: Vector2;
  sortingLayer: number;
  flipX: boolean;
  flipY: boolean;
  nineSlice: boolean;
  nineSliceBorder: EdgeInsets;
  cornerRadius: number;
  autoFit?: boolean;
  autoFitReferenceWidth?: number | null;
  autoFitReferenceHeight?: number | null;
}

export type FontWeight = 'normal' | 'bold';
export type TextAlign = 'left' | 'center' | 'right';

export interface TextRendererComponent extends ComponentBase {
  type: 'TextRenderer';
  text: string;
  fontFamily: string;
  fontAssetId: string | null;
  fontSize: number;
  fontWeight: FontWeight;
  fill: string;
  align: TextAlign;
  wordWrap: boolean;
  wordWrapWidth: number;
  lineHeight: number;
  letterSpacing: number;
  stroke: string;
  strokeWidth: number;
  alpha: number;
  anchor: Vector2;
  sortingLayer: number;
}

export interface CameraBounds {
  enabled: boolean;
  min: Vector2;
  max: Vector2;
}

export interface Camera2DComponent extends ComponentBase {
  type: 'Camera2D';
  zoom: number;
  viewport: Vector2;
  primary: boolean;
  followTargetId: string | null;
  followSmoothing: number;
  bounds: CameraBounds;
}

export type RigidbodyType = 'static' | 'dynamic' | 'kinematic';

export interface Rigidbody2DComponent extends ComponentBase {
  type: 'Rigidbody2D';
  bodyType: RigidbodyType;
  gravityScale: number;
  mass: number;
  friction: number;
  restitution: number;
  fixedRotation: boolean;
}

export const COLLIDER_2D_TYPES = [
  'BoxCollider2D',
  'CircleCollider2D',
  'CapsuleCollider2D',
  'PolygonCollider2D',
  'EdgeCollider2D',
  'CompositeCollider2D',
  'TilemapCollider2D',
] as const;

export type Collider2DType = (typeof COLLIDER_2D_TYPES)[number];

export interface Collider2DComponentBase extends ComponentBase {
  type: Collider2DType;
  id: string;
  name: string;
  offset: Vector2;
  isTrigger: boolean;
  materialId: string | null;
  oneWay: boolean;
  oneWayDirection: Vector2;
  oneWayTolerance: number;
}

export type CapsuleDirection = 'vertical' | 'horizontal';

export interface BoxCollider2DComponent extends Collider2DComponentBase {
  type: 'BoxCollider2D';
  size: Vector2;
}

export interface CircleCollider2DComponent extends Collider2DComponentBase {
  type: 'CircleCollider2D';
  radius: number;
}

export interface CapsuleCollider2DComponent extends Collider2DComponentBase {
  type: 'CapsuleCollider2D';
  size: Vector2;
  direction: CapsuleDirection;
}

export interface PolygonCollider2DComponent extends Collider2DComponentBase {
  type: 'PolygonCollider2D';
  points: Vector2[];
}

export interface EdgeCollider2DComponent extends Collider2DComponentBase {
  type: 'EdgeCollider2D';
  points: Vector2[];
  edgeRadius: number;
}

export type CompositeShapeType = 'box' | 'circle' | 'capsule' | 'polygon';

export interface CompositeColliderShapeBase {
  type: CompositeShapeType;
  id: string;
  name: string;
  enabled: boolean;
  offset: Vector2;
  rotation: number;
}

export interface CompositeBoxShape2D extends CompositeColliderShapeBase {
  type: 'box';
  size: Vector2;
}

export interface CompositeCircleShape2D extends CompositeColliderShapeBase {
  type: 'circle';
  radius: number;
}

export interface CompositeCapsuleShape2D extends CompositeColliderShapeBase {
  type: 'capsule';
  size: Vector2;
  direction: CapsuleDirection;
}

export interface CompositePolygonShape2D extends CompositeColliderShapeBase {
  type: 'polygon';
  points: Vector2[];
}

export type CompositeColliderShape2D =
  | CompositeBoxShape2D
  | CompositeCircleShape2D
  | CompositeCapsuleShape2D
  | CompositePolygonShape2D;

export interface CompositeCollider2DComponent extends Collider2DComponentBase {
  type: 'CompositeCollider2D';
  shapes: CompositeColliderShape2D[];
}

export interface TilemapCollider2DComponent extends Collider2DComponentBase {
  type: 'TilemapCollider2D';
  collisionLayerIds: string[];
  mergeAdjacent: boolean;
}

export type Collider2DComponent =
  | BoxCollider2DComponent
  | CircleCollider2DComponent
  | CapsuleCollider2DComponent
  | PolygonCollider2DComponent
  | EdgeCollider2DComponent
  | CompositeCollider2DComponent
  | TilemapCollider2DComponent;

export interface AnimatorComponent extends ComponentBase {
  type: 'Animator';
  controllerId: string | null;
  clipIds: string[];
  defaultClipId: string | null;
  autoplay: boolean;
  speed: number;
}

export type AudioBus = 'master' | 'music' | 'sfx' | 'ui';

export interface AudioSourceComponent extends ComponentBase {
  type: 'AudioSource';
  assetId: string | null;
  volume: number;
  loop: boolean;
  playOnStart: boolean;
  playbackRate: number;
  bus: AudioBus;
}

/** Built-in controller scripts that a Script component may name instead of a script asset. */
export const BUILTIN_SCRIPT_IDS = ['builtin:platformer-controller', 'builtin:top-down-controller'] as const;
export type BuiltinScriptId = (typeof BUILTIN_SCRIPT_IDS)[number];

export interface ScriptComponent extends ComponentBase {
  type: 'Script';
  id: string;
  scriptAssetId: string | null;
  properties: Record<string, ScriptPropertyValue>;
}

export interface TilemapAutotile {
  enabled: boolean;
  baseTile: number;
  /** 16 tile indices, one per four-neighbour mask (north 1, east 2, south 4, west 8). */
  ruleTiles: number[];
}

export interface TilemapLayer {
  id: string;
  name: string;
  enabled: boolean;
  collision: boolean;
  opacity: number;
  tilesetAssetId?: string | null;
  autotile?: TilemapAutotile;
  /** One entry per cell, row by row from the top-left; -1 is an empty cell. */
  tiles: number[];
}

export interface TilemapComponent extends ComponentBase {
  type: 'Tilemap';
  sortingLayer: number;
  tileSize: Vector2;
  columns: number;
  rows: number;
  tilesetAssetId: string | null;
  tilesetColumns: number;
  activeLayerId: string;
  layers: TilemapLayer[];
}

export type ParticleEmitterShape = 'point' | 'circle' | 'box';

export interface ParticleEmitterComponent extends ComponentBase {
  type: 'ParticleEmitter';
  assetId: string | null;
  emitting: boolean;
  rate: number;
  burstCount: number;
  maxParticles: number;
  shape: ParticleEmitterShape;
  shapeRadius: number;
  shapeSize: Vector2;
  lifetime: MinMaxRange;
  speed: MinMaxRange;
  direction: number;
  spread: number;
  gravity: Vector2;
  startScale: number;
  endScale: number;
  startAlpha: number;
  endAlpha: number;
  startColor: string;
  endColor: string;
  rotationSpeed: MinMaxRange;
  sortingLayer: number;
}

export interface ParallaxLayerComponent extends ComponentBase {
  type: 'ParallaxLayer';
  scrollFactor: Vector2;
}

export type Light2DShape = 'circle' | 'box';

export interface Light2DComponent extends ComponentBase {
  type: 'Light2D';
  shape: Light2DShape;
  source: Vector2;
  color: string;
  intensity: number;
  radius: number;
  size: Vector2;
  falloff: number;
  sortingLayer: number;
}

export interface UICanvasComponent extends ComponentBase {
  type: 'UICanvas';
  sortingLayer: number;
}

export const ANCHOR_POINTS = [
  'top-left',
  'top-center',
  'top-right',
  'middle-left',
  'center',
  'middle-right',
  'bottom-left',
  'bottom-center',
  'bottom-right',
  'stretch',
] as const;

export type AnchorPoint = (typeof ANCHOR_POINTS)[number];

export interface AnchorComponent extends ComponentBase {
  type: 'Anchor';
  point: AnchorPoint;
  offset: Vector2;
  size: Vector2;
}

export type UIButtonAnimationEasing = 'linear' | 'ease-out' | 'ease-in-out' | 'spring';

export interface UIButtonNavigation {
  up: string | null;
  right: string | null;
  down: string | null;
  left: string | null;
}

export interface UIButtonAnimationConfig {
  enabled: boolean;
  transitionDuration: number;
  pressDuration: number;
  easing: UIButtonAnimationEasing;
  hoverScale: number;
  focusedScale: number;
  pressedScale: number;
  releaseBounce: number;
  focusPulse: boolean;
  focusPulseAmount: number;
  focusPulseSpeed: number;
}

export interface UIButtonComponent extends ComponentBase {
  type: 'UIButton';
  assetId: string | null;
  nineSlice: boolean;
  nineSliceBorder: EdgeInsets;
  cornerRadius: number;
  normalColor: string;
  hoverColor: string;
  focusedColor: string;
  pressedColor: string;
  disabledColor: string;
  interactable: boolean;
  focusable: boolean;
  navigation: UIButtonNavigation;
  animation: UIButtonAnimationConfig;
  sortingLayer: number;
}

export interface UIHoverAnimationComponent extends ComponentBase {
  type: 'UIHoverAnimation';
  transitionDuration: number;
  easing: UIButtonAnimationEasing;
  hoverScale: number;
  hoverOffset: Vector2;
  hoverRotation: number;
  hoverAlpha: number;
  pointerCursor: boolean;
}

export type UIPanelLayout = 'none' | 'horizontal' | 'vertical';

export interface UIPanelComponent extends ComponentBase {
  type: 'UIPanel';
  layout: UIPanelLayout;
  spacing: number;
  padding: EdgeInsets;
}

export interface DialogueChoice {
  id: string;
  text: string;
  nextLineId: string | null;
}

export interface DialogueLine {
  id: string;
  speaker: string;
  text: string;
  choices: DialogueChoice[];
  nextLineId: string | null;
}

export interface DialogueBoxComponent extends ComponentBase {
  type: 'DialogueBox';
  lines: DialogueLine[];
  startLineId: string | null;
  typewriterSpeed: number;
  autoAdvance: boolean;
  autoAdvanceDelay: number;
  textEntityId: string | null;
  speakerEntityId: string | null;
  choicesContainerId: string | null;
  choiceButtonPrefabId: string | null;
}

export type EngineComponent =
  | TransformComponent
  | SpriteRendererComponent
  | TextRendererComponent
  | Camera2DComponent
  | Rigidbody2DComponent
  | BoxCollider2DComponent
  | CircleCollider2DComponent
  | CapsuleCollider2DComponent
  | PolygonCollider2DComponent
  | EdgeCollider2DComponent
  | CompositeCollider2DComponent
  | TilemapCollider2DComponent
  | AnimatorComponent
  | AudioSourceComponent
  | ScriptComponent
  | TilemapComponent
  | ParticleEmitterComponent
  | ParallaxLayerComponent
  | Light2DComponent
  | UICanvasComponent
  | AnchorComponent
  | UIButtonComponent
  | UIHoverAnimationComponent
  | UIPanelComponent
  | DialogueBoxComponent;

/** The component record of one type, e.g. `ComponentOfType<'Camera2D'>`. */
export type ComponentOfType<T extends ComponentType> = Extract<EngineComponent, { type: T }>;
