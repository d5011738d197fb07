// Factories of every component type with their defaults. Array and record arguments are copied,
// never shared; collider, shape, script, tilemap-layer and dialogue ids are new on every call.
import type {
  AnchorComponent,
  AnchorPoint,
  AnimatorComponent,
  AudioSourceComponent,
  Camera2DComponent,
  DialogueBoxComponent,
  DialogueChoice,
  DialogueLine,
  Light2DComponent,
  ParallaxLayerComponent,
  ParticleEmitterComponent,
  Rigidbody2DComponent,
  RigidbodyType,
  ScriptComponent,
  SpriteRendererComponent,
  TextRendererComponent,
  TransformComponent,
  UIButtonAnimationConfig,
  UIButtonComponent,
  UIButtonNavigation,
  UICanvasComponent,
  UIHoverAnimationComponent,
  UIPanelComponent,
  Vector2,
} from '../../shared/types';
import { cloneValue, createId } from '../../shared/utils';

export const vec = (x: number, y: number): Vector2 => ({ x, y });
const copyVec = (value: Vector2): Vector2 => ({ x: value.x, y: value.y });

export function createTransform(position: Vector2 = vec(0, 0)): TransformComponent {
  return { type: 'Transform', enabled: true, position: copyVec(position), rotation: 0, scale: vec(1, 1) };
}

export function createSpriteRenderer(assetId: string | null = null, size: Vector2 = vec(96, 96)): SpriteRendererComponent {
  return {
    type: 'SpriteRenderer',
    enabled: true,
    assetId,
    tint: '#9fe870',
    alpha: 1,
    hitFlash: 0,
    size: copyVec(size),
    anchor: vec(0.5, 0.5),
    sortingLayer: 0,
    flipX: false,
    flipY: false,
    nineSlice: false,
    nineSliceBorder: { left: 8, top: 8, right: 8, bottom: 8 },
    cornerRadius: 0,
    autoFit: false,
    autoFitReferenceWidth: null,
    autoFitReferenceHeight: null,
  };
}

export function createTextRenderer(text = 'Text'): TextRendererComponent {
  return {
    type: 'TextRenderer',
    enabled: true,
    text,
    fontFamily: 'Arial, sans-serif',
    fontAssetId: null,
    fontSize: 32,
    fontWeight: 'normal',
    fill: '#ffffff',
    align: 'left',
    wordWrap: false,
    wordWrapWidth: 420,
    lineHeight: 0,
    letterSpacing: 0,
    stroke: '#000000',
    strokeWidth: 0,
    alpha: 1,
    anchor: vec(0.5, 0.5),
    sortingLayer: 100,
  };
}

export function createCamera2D(viewport: Vector2 = vec(1280, 720)): Camera2DComponent {
  return {
    type: 'Camera2D',
    enabled: true,
    zoom: 1,
    viewport: copyVec(viewport),
    primary: true,
    followTargetId: null,
    followSmoothing: 8,
    bounds: { enabled: false, min: vec(-1000, -600), max: vec(1000, 600) },
  };
}

export function createRigidbody2D(bodyType: RigidbodyType = 'dynamic'): Rigidbody2DComponent {
  return {
    type: 'Rigidbody2D',
    enabled: true,
    bodyType,
    gravityScale: 1,
    mass: 1,
    friction: 0.1,
    restitution: 0,
    fixedRotation: true,
  };
}

export function createAnimator(): AnimatorComponent {
  return { type: 'Animator', enabled: true, controllerId: null, clipIds: [], defaultClipId: null, autoplay: true, speed: 1 };
}

export function createAudioSource(): AudioSourceComponent {
  return {
    type: 'AudioSource',
    enabled: true,
    assetId: null,
    volume: 1,
    loop: false,
    playOnStart: true,
    playbackRate: 1,
    bus: 'master',
  };
}

export function createScript(scriptAssetId: string | null = null): ScriptComponent {
  return { type: 'Script', enabled: true, id: createId('script'), scriptAssetId, properties: {} };
}

export function createParticleEmitter(): ParticleEmitterComponent {
  return {
    type: 'ParticleEmitter',
    enabled: true,
    assetId: null,
    emitting: true,
    rate: 20,
    burstCount: 0,
    maxParticles: 200,
    shape: 'point',
    shapeRadius: 16,
    shapeSize: vec(32, 32),
    lifetime: { min: 0.6, max: 1.2 },
    speed: { min: 40, max: 90 },
    direction: -90,
    spread: 30,
    gravity: vec(0, 120),
    startScale: 1,
    endScale: 0.2,
    startAlpha: 1,
    endAlpha: 0,
    startColor: '#ffffff',
    endColor: '#ffffff',
    rotationSpeed: { min: -30, max: 30 },
    sortingLayer: 50,
  };
}

export function createParallaxLayer(): ParallaxLayerComponent {
  return { type: 'ParallaxLayer', enabled: true, scrollFactor: vec(0.5, 0.5) };
}

export function createLight2D(): Light2DComponent {
  return {
    type: 'Light2D',
    enabled: true,
    shape: 'circle',
    source: vec(0, 0),
    color: '#ffcf8a',
    intensity: 1,
    radius: 300,
    size: vec(600, 600),
    falloff: 0.6,
    sortingLayer: 0,
  };
}

export function createUICanvas(): UICanvasComponent {
  return { type: 'UICanvas', enabled: true, sortingLayer: 0 };
}

export function createAnchor(point: AnchorPoint = 'center', size: Vector2 = vec(200, 64)): AnchorComponent {
  return { type: 'Anchor', enabled: true, point, offset: vec(0, 0), size: copyVec(size) };
}

export function createUIButtonNavigation(): UIButtonNavigation {
  return { up: null, right: null, down: null, left: null };
}

export function createUIButtonAnimation(): UIButtonAnimationConfig {
  return {
    enabled: true,
    transitionDuration: 0.12,
    pressDuration: 0.07,
    easing: 'ease-out',
    hoverScale: 1.03,
    focusedScale: 1.02,
    pressedScale: 0.96,
    releaseBounce: 0.025,
    focusPulse: true,
    focusPulseAmount: 0.008,
    focusPulseSpeed: 1.6,
  };
}

export function createUIButton(): UIButtonComponent {
  return {
    type: 'UIButton',
    enabled: true,
    assetId: null,
    nineSlice: false,
    nineSliceBorder: { left: 8, top: 8, right: 8, bottom: 8 },
    cornerRadius: 0,
    normalColor: '#3a4a3f',
    hoverColor: '#4d6153',
    focusedColor: '#668b58',
    pressedColor: '#2c3831',
    disabledColor: '#23291f',
    interactable: true,
    focusable: true,
    navigation: createUIButtonNavigation(),
    animation: createUIButtonAnimation(),
    sortingLayer: 100,
  };
}

export function createUIHoverAnimation(): UIHoverAnimationComponent {
  return {
    type: 'UIHoverAnimation',
    enabled: true,
    transitionDuration: 0.16,
    easing: 'ease-out',
    hoverScale: 1.025,
    hoverOffset: vec(0, -3),
    hoverRotation: 0,
    hoverAlpha: 1,
    pointerCursor: false,
  };
}

export function createUIPanel(): UIPanelComponent {
  return {
    type: 'UIPanel',
    enabled: true,
    layout: 'none',
    spacing: 8,
    padding: { left: 8, top: 8, right: 8, bottom: 8 },
  };
}

export function createDialogueChoice(text = '', nextLineId: string | null = null): DialogueChoice {
  return { id: createId('dialogue_choice'), text, nextLineId };
}

export function createDialogueLine(text = 'Hello!', speaker = ''): DialogueLine {
  return { id: createId('dialogue_line'), speaker, text, choices: [], nextLineId: null };
}

export function createDialogueBox(): DialogueBoxComponent {
  const line = createDialogueLine();
  return {
    type: 'DialogueBox',
    enabled: true,
    lines: [line],
    startLineId: line.id,
    typewriterSpeed: 40,
    autoAdvance: false,
    autoAdvanceDelay: 1.5,
    textEntityId: null,
    speakerEntityId: null,
    choicesContainerId: null,
    choiceButtonPrefabId: null,
  };
}

/** Copies a list of points so that a factory result never shares the caller's arrays. */
export function copyPoints(points: readonly Vector2[]): Vector2[] {
  return cloneValue(points as Vector2[]);
}
