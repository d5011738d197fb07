// The "Add Component" browser's table: what each button adds, when it is
// offered, and the words a search matches.
import type { EngineComponent, EntityData, ProjectData } from '../../shared/types';
import {
  createAnchor,
  createAnimator,
  createAudioSource,
  createBoxCollider2D,
  createCamera2D,
  createCapsuleCollider2D,
  createCircleCollider2D,
  createCompositeCollider2D,
  createDialogueBox,
  createEdgeCollider2D,
  createLight2D,
  createParallaxLayer,
  createParticleEmitter,
  createPolygonCollider2D,
  createRigidbody2D,
  createSpriteRenderer,
  createTextRenderer,
  createTilemap,
  createTilemapCollider2D,
  createUIButton,
  createUICanvas,
  createUIHoverAnimation,
  createUIPanel,
} from '../../engine/components';

export type ComponentCategory = 'Core' | 'Physics 2D' | 'Gameplay & World' | 'Rendering' | 'UI' | 'Dialogue';

export const COMPONENT_CATEGORIES: readonly ComponentCategory[] = ['Core', 'Physics 2D', 'Gameplay & World', 'Rendering', 'UI', 'Dialogue'];

export interface CatalogEntry {
  category: ComponentCategory;
  label: string;
  keywords: string;
  /** False hides the button for this entity. */
  offered(entity: EntityData): boolean;
  /** A reason to show the button disabled, or null. */
  disabledReason?(entity: EntityData): string | null;
  /** The components to add, in order (one `updateComponent` each). */
  create(entity: EntityData, project: ProjectData): EngineComponent[];
}

const has = (entity: EntityData, type: EngineComponent['type']) => entity.components.some((component) => component.type === type);
const absent = (type: EngineComponent['type']) => (entity: EntityData) => !has(entity, type);
const always = () => true;

export const ADD_COMPONENT_CATALOG: readonly CatalogEntry[] = [
  { category: 'Core', label: 'Sprite Renderer', keywords: 'core sprite renderer image visual', offered: absent('SpriteRenderer'), create: () => [createSpriteRenderer()] },
  { category: 'Core', label: 'Text Renderer', keywords: 'core text renderer ui hud dialogue menu label', offered: absent('TextRenderer'), create: () => [createTextRenderer()] },
  {
    category: 'Core',
    label: 'Camera 2D',
    keywords: 'core camera 2d viewport',
    offered: absent('Camera2D'),
    create: (_entity, project) => [createCamera2D({ x: project.settings.width, y: project.settings.height })],
  },
  { category: 'Physics 2D', label: 'Rigidbody 2D', keywords: 'physics 2d rigidbody body', offered: absent('Rigidbody2D'), create: () => [createRigidbody2D()] },
  { category: 'Physics 2D', label: 'Box Collider 2D', keywords: 'physics 2d collider box collision', offered: always, create: () => [createBoxCollider2D()] },
  { category: 'Physics 2D', label: 'Circle Collider 2D', keywords: 'physics 2d collider circle collision', offered: always, create: () => [createCircleCollider2D()] },
  { category: 'Physics 2D', label: 'Capsule Collider 2D', keywords: 'physics 2d collider capsule collision', offered: always, create: () => [createCapsuleCollider2D()] },
  { category: 'Physics 2D', label: 'Polygon Collider 2D', keywords: 'physics 2d collider polygon collision', offered: always, create: () => [createPolygonCollider2D()] },
  { category: 'Physics 2D', label: 'Edge Collider 2D', keywords: 'physics 2d collider edge collision', offered: always, create: () => [createEdgeCollider2D()] },
  { category: 'Physics 2D', label: 'Composite Collider 2D', keywords: 'physics 2d collider composite advanced collision', offered: always, create: () => [createCompositeCollider2D()] },
  {
    category: 'Physics 2D',
    label: 'Tilemap Collider 2D',
    keywords: 'physics 2d collider tilemap grid collision',
    offered: always,
    disabledReason: (entity) => (has(entity, 'Tilemap') ? null : 'Requires Tilemap'),
    create: () => [createTilemapCollider2D()],
  },
  { category: 'Gameplay & World', label: 'Animator', keywords: 'gameplay animation animator controller state machine', offered: absent('Animator'), create: () => [createAnimator()] },
  { category: 'Gameplay & World', label: 'Audio Source', keywords: 'gameplay media audio source sound music', offered: absent('AudioSource'), create: () => [createAudioSource()] },
  { category: 'Gameplay & World', label: 'Tilemap', keywords: 'gameplay world tilemap tiles grid map navigation autotile', offered: absent('Tilemap'), create: () => [createTilemap()] },
  { category: 'Rendering', label: 'Particle Emitter', keywords: 'rendering particle emitter particles effects sparks dust explosion', offered: absent('ParticleEmitter'), create: () => [createParticleEmitter()] },
  { category: 'Rendering', label: 'Parallax Layer', keywords: 'rendering parallax layer background scroll motion', offered: absent('ParallaxLayer'), create: () => [createParallaxLayer()] },
  { category: 'Rendering', label: 'Light 2D', keywords: 'rendering light 2d point glow lamp lighting ambient torch', offered: absent('Light2D'), create: () => [createLight2D()] },
  { category: 'UI', label: 'UI Canvas', keywords: 'ui canvas root hud screen space', offered: absent('UICanvas'), create: () => [createUICanvas()] },
  { category: 'UI', label: 'Anchor', keywords: 'ui anchor rect transform position layout', offered: absent('Anchor'), create: () => [createAnchor()] },
  {
    category: 'UI',
    label: 'Image (UI)',
    keywords: 'ui image picture icon sprite',
    offered: absent('SpriteRenderer'),
    create: (entity) => [createSpriteRenderer(), ...(has(entity, 'Anchor') ? [] : [createAnchor()])],
  },
  {
    category: 'UI',
    label: 'Button',
    keywords: 'ui button click interactive control',
    offered: absent('UIButton'),
    create: (entity) => [createUIButton(), ...(has(entity, 'Anchor') ? [] : [createAnchor('center', { x: 160, y: 48 })])],
  },
  { category: 'UI', label: 'Hover Animation', keywords: 'ui hover animation cursor motion rotate scale', offered: absent('UIHoverAnimation'), create: () => [createUIHoverAnimation()] },
  {
    category: 'UI',
    label: 'Panel',
    keywords: 'ui panel layout row column group container',
    offered: absent('UIPanel'),
    create: (entity) => [createUIPanel(), ...(has(entity, 'Anchor') ? [] : [createAnchor('stretch')])],
  },
  { category: 'Dialogue', label: 'Dialogue Box', keywords: 'dialogue conversation chat npc talk box ui narrative', offered: absent('DialogueBox'), create: () => [createDialogueBox()] },
];

/** The offered entries by category, hiding empty categories; the search is trimmed and case-blind. */
export function offeredComponents(entity: EntityData, search: string): Array<{ category: ComponentCategory; entries: CatalogEntry[] }> {
  const needle = search.trim().toLowerCase();
  return COMPONENT_CATEGORIES.map((category) => ({
    category,
    entries: ADD_COMPONENT_CATALOG.filter((entry) => entry.category === category && entry.offered(entity) && (!needle || entry.keywords.includes(needle))),
  })).filter((group) => group.entries.length > 0);
}
