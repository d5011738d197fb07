// The inspector: the selected entity's summary, layer, order, tags and
// component cards with the "Add Component" browser; with nothing selected, the
// scene's and project's settings.
import {
  Anchor,
  AppWindow,
  AudioLines,
  Box,
  Camera,
  Circle,
  Film,
  Grid3x3,
  Image,
  Layers,
  Lightbulb,
  MessageSquare,
  MousePointerClick,
  Move3d,
  PanelsTopLeft,
  Sparkles,
  Type,
  Weight,
  Wand2,
} from 'lucide-react';
import { useState, type ReactNode } from 'react';
import type { ComponentType, EngineComponent, EntityData } from '../../shared/types';
import { COLLIDER_2D_TYPES } from '../../shared/types';
import { useEditorStore, type EditorStore } from '../store';
import { useShellStore } from '../shell';
import { offeredComponents } from './addComponentCatalog';
import { ComponentCard } from './ComponentCard';
import {
  AnchorCard,
  AnimatorCard,
  AudioSourceCard,
  Camera2DCard,
  ColliderCard,
  DialogueBoxCard,
  Light2DCard,
  ParallaxLayerCard,
  ParticleEmitterCard,
  Rigidbody2DCard,
  TextRendererCard,
  TilemapCard,
  TransformCard,
  UIButtonCard,
  UICanvasCard,
  UIHoverAnimationCard,
  UIPanelCard,
  type CardProps,
} from './componentCards';
import { entityOrder, sortedComponents } from './inspectorModel';
import { NumberInput } from './fields';
import { ScriptsSection } from './ScriptsSection';
import { SettingsSection } from './SettingsSection';
import { SpriteRendererCard } from './SpriteRendererCard';
import './inspector.css';

export const COMPONENT_TITLES: Record<ComponentType, string> = {
  Transform: 'Transform',
  SpriteRenderer: 'Sprite Renderer',
  TextRenderer: 'Text Renderer',
  Camera2D: 'Camera 2D',
  Rigidbody2D: 'Rigidbody 2D',
  BoxCollider2D: 'Box Collider 2D',
  CircleCollider2D: 'Circle Collider 2D',
  CapsuleCollider2D: 'Capsule Collider 2D',
  PolygonCollider2D: 'Polygon Collider 2D',
  EdgeCollider2D: 'Edge Collider 2D',
  CompositeCollider2D: 'Composite Collider 2D',
  TilemapCollider2D: 'Tilemap Collider 2D',
  Animator: 'Animator',
  AudioSource: 'Audio Source',
  Script: 'Script',
  Tilemap: 'Tilemap',
  ParticleEmitter: 'Particle Emitter',
  ParallaxLayer: 'Parallax Layer',
  Light2D: 'Light 2D',
  UICanvas: 'UI Canvas',
  Anchor: 'Anchor',
  UIButton: 'UI Button',
  UIPanel: 'UI Panel',
  UIHoverAnimation: 'UI Hover Animation',
  DialogueBox: 'Dialogue Box',
};

const ICONS: Partial<Record<ComponentType, ReactNode>> = {
  Transform: <Move3d size={13} />,
  SpriteRenderer: <Image size={13} />,
  TextRenderer: <Type size={13} />,
  Camera2D: <Camera size={13} />,
  Rigidbody2D: <Weight size={13} />,
  Animator: <Film size={13} />,
  AudioSource: <AudioLines size={13} />,
  Tilemap: <Grid3x3 size={13} />,
  ParticleEmitter: <Sparkles size={13} />,
  ParallaxLayer: <Layers size={13} />,
  Light2D: <Lightbulb size={13} />,
  UICanvas: <AppWindow size={13} />,
  Anchor: <Anchor size={13} />,
  UIButton: <MousePointerClick size={13} />,
  UIPanel: <PanelsTopLeft size={13} />,
  UIHoverAnimation: <Wand2 size={13} />,
  DialogueBox: <MessageSquare size={13} />,
};

const iconFor = (type: ComponentType) => ICONS[type] ?? (type.includes('Collider') ? <Circle size={13} /> : <Box size={13} />);

/** Cards before the Scripts section, then after it, in the inspector's order. */
const BEFORE_SCRIPTS: readonly ComponentType[] = ['Transform', 'SpriteRenderer', 'TextRenderer', 'Camera2D', 'Rigidbody2D', ...COLLIDER_2D_TYPES];
const AFTER_SCRIPTS: readonly ComponentType[] = ['Animator', 'AudioSource', 'Tilemap', 'ParticleEmitter', 'ParallaxLayer', 'Light2D', 'UICanvas', 'Anchor', 'UIButton', 'UIPanel', 'UIHoverAnimation', 'DialogueBox'];
const MULTIPLE: ReadonlySet<ComponentType> = new Set(COLLIDER_2D_TYPES);

/** The components shown as cards of the given types, in type order; colliders one card each, others the first of their type. */
export function cardComponents(entity: EntityData, types: readonly ComponentType[]): EngineComponent[] {
  return types.flatMap((type) => {
    const matching = entity.components.filter((component) => component.type === type);
    return MULTIPLE.has(type) ? matching : matching.slice(0, 1);
  });
}

type AnyCard = (props: CardProps<never>) => ReactNode;
const CARDS: Partial<Record<ComponentType, AnyCard>> = {
  Transform: TransformCard as AnyCard,
  SpriteRenderer: SpriteRendererCard as AnyCard,
  TextRenderer: TextRendererCard as AnyCard,
  Camera2D: Camera2DCard as AnyCard,
  Rigidbody2D: Rigidbody2DCard as AnyCard,
  Animator: AnimatorCard as AnyCard,
  AudioSource: AudioSourceCard as AnyCard,
  Tilemap: TilemapCard as AnyCard,
  ParticleEmitter: ParticleEmitterCard as AnyCard,
  ParallaxLayer: ParallaxLayerCard as AnyCard,
  Light2D: Light2DCard as AnyCard,
  UICanvas: UICanvasCard as AnyCard,
  Anchor: AnchorCard as AnyCard,
  UIButton: UIButtonCard as AnyCard,
  UIPanel: UIPanelCard as AnyCard,
  UIHoverAnimation: UIHoverAnimationCard as AnyCard,
  DialogueBox: DialogueBoxCard as AnyCard,
};
for (const type of COLLIDER_2D_TYPES) CARDS[type] = ColliderCard as AnyCard;

export interface InspectorHooks {
  /** Opens the scripting help at an entry; the help buttons show only when given. */
  onHelp?(apiId: string): void;
  /** Opens a script asset in the script editor. */
  onOpenScript?(assetId: string): void;
  /** Brings the animation tab to the front. */
  onShowAnimation?(): void;
}

export function InspectorPanel({ store = useEditorStore, hooks = {} }: { store?: EditorStore; hooks?: InspectorHooks }) {
  const project = store((state) => state.project);
  const selectedIds = store((state) => state.selectedIds);
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  const entity = selectedIds.length === 1 ? scene?.entities.find((candidate) => candidate.id === selectedIds[0]) : undefined;
  return (
    <section className="velto-panel velto-inspector" aria-label="Inspector">
      <header className="velto-panel-header">
        <h2>Inspector</h2>
      </header>
      <div className="velto-inspector-body">
        {selectedIds.length > 1 ? (
          <div className="velto-inspector-empty">
            <strong>{selectedIds.length} objects selected</strong>
            <span>Multi-edit is planned for the polish phase.</span>
          </div>
        ) : entity ? (
          <EntityInspector key={entity.id} entity={entity} store={store} hooks={hooks} />
        ) : (
          <>
            <div className="velto-inspector-empty">
              <strong>Nothing selected</strong>
              <span>Select an object to edit its components.</span>
            </div>
            <SettingsSection store={store} />
          </>
        )}
      </div>
    </section>
  );
}

function EntityInspector({ entity, store, hooks }: { entity: EntityData; store: EditorStore; hooks: InspectorHooks }) {
  const project = store((state) => state.project);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => new Set());
  const [tag, setTag] = useState('');
  const actions = store.getState;
  const layers = project.settings.layers?.length ? project.settings.layers : ['Default'];
  const order = entityOrder(entity);
  const tags = entity.tags ?? [];

  const card = (component: EngineComponent) => {
    const Fields = CARDS[component.type];
    if (!Fields) return null;
    const key = 'id' in component && typeof component.id === 'string' ? component.id : component.type;
    const title = COMPONENT_TITLES[component.type];
    const isCollider = MULTIPLE.has(component.type);
    const props: CardProps<EngineComponent> = {
      entity,
      component,
      project,
      store,
      update: (next) => actions().updateComponent(entity.id, next),
      editCollider: (id) => {
        actions().setActiveCollider(id);
        actions().setTransformTool('collider');
      },
      openAnimator: (controllerId) => {
        const id = controllerId ?? actions().createAnimatorController(entity.id);
        actions().setActiveAnimatorController(id);
        hooks.onShowAnimation?.();
      },
    };
    return (
      <ComponentCard
        key={key}
        title={title}
        icon={iconFor(component.type)}
        apiId={component.type === 'Tilemap' ? 'TilemapComponent' : component.type}
        enabled={component.enabled}
        collapsed={collapsed.has(key)}
        onToggleCollapsed={() =>
          setCollapsed((current) => {
            const next = new Set(current);
            if (next.has(key)) next.delete(key);
            else next.add(key);
            return next;
          })
        }
        onToggleEnabled={(enabled) => actions().updateComponent(entity.id, { ...component, enabled } as EngineComponent)}
        onRemove={component.type === 'Transform' ? undefined : () => actions().removeComponent(entity.id, component.type, isCollider && 'id' in component ? component.id : undefined)}
        onHelp={hooks.onHelp}
      >
        <Fields {...(props as CardProps<never>)} />
      </ComponentCard>
    );
  };

  const addTag = () => {
    const trimmed = tag.trim();
    if (trimmed && !tags.includes(trimmed)) actions().updateEntity(entity.id, { tags: [...tags, trimmed] });
    setTag('');
  };

  return (
    <>
      <div className="velto-summary">
        <input type="checkbox" aria-label="Entity enabled" checked={entity.enabled} onChange={(event) => actions().updateEntity(entity.id, { enabled: event.target.checked })} />
        <input className="velto-text velto-summary-name" aria-label="Entity name" value={entity.name} onFocus={(event) => event.target.select()} onChange={(event) => actions().updateEntity(entity.id, { name: event.target.value })} />
        <span className="velto-summary-id" title={entity.id}>
          ID <code>{entity.id.slice(-8)}</code>
        </span>
      </div>
      <div className="velto-entity-fields">
        <label className="velto-field">
          <span className="velto-field-label">Layer</span>
          <div className="velto-field-control">
            <select className="velto-select" aria-label="Layer" value={entity.layer ?? 'Default'} onChange={(event) => actions().updateEntity(entity.id, { layer: event.target.value })}>
              {layers.map((layer) => (
                <option key={layer} value={layer}>
                  {layer}
                </option>
              ))}
            </select>
          </div>
        </label>
        {order !== null && (
          <div className="velto-field" title="Higher values render in front; lower values render behind">
            <span className="velto-field-label">Order</span>
            <div className="velto-field-control">
              <NumberInput
                label="Order"
                value={order}
                integer
                onChange={(value) => {
                  for (const component of sortedComponents(entity)) actions().updateComponent(entity.id, { ...component, sortingLayer: value } as EngineComponent);
                }}
              />
            </div>
          </div>
        )}
        <div className="velto-field">
          <span className="velto-field-label">Tags</span>
          <div className="velto-field-control velto-tags">
            {tags.map((name) => (
              <span key={name} className="velto-chip">
                {name}
                <button type="button" aria-label={`Remove ${name} tag`} onClick={() => actions().updateEntity(entity.id, { tags: tags.filter((existing) => existing !== name) })}>
                  ×
                </button>
              </span>
            ))}
            <input className="velto-text velto-tag-input" placeholder="Add tag" aria-label="Add tag" value={tag} onChange={(event) => setTag(event.target.value)} onKeyDown={(event) => event.key === 'Enter' && addTag()} />
            <button type="button" className="velto-button velto-button-small" onClick={addTag}>
              Add
            </button>
          </div>
        </div>
      </div>
      {cardComponents(entity, BEFORE_SCRIPTS).map(card)}
      <ScriptsSection entity={entity} store={store} onOpenScript={hooks.onOpenScript} onHelp={hooks.onHelp} />
      {cardComponents(entity, AFTER_SCRIPTS).map(card)}
      <AddComponentBrowser entity={entity} store={store} />
      <p className="velto-hint velto-closing-note">Inspector changes are applied to the Scene View immediately.</p>
    </>
  );
}

function AddComponentBrowser({ entity, store }: { entity: EntityData; store: EditorStore }) {
  const [search, setSearch] = useState('');
  const groups = offeredComponents(entity, search);
  return (
    <section className="velto-add-component" aria-label="Add Component">
      <h3>Add Component</h3>
      <p className="velto-hint">Choose from every component category</p>
      <div className="velto-search">
        <input type="search" placeholder="Search all components" aria-label="Search all components" value={search} onChange={(event) => setSearch(event.target.value)} />
        {search && (
          <button type="button" className="velto-mini" aria-label="Clear component search" title="Clear search" onClick={() => setSearch('')}>
            ×
          </button>
        )}
      </div>
      {groups.map((group) => (
        <div key={group.category} className="velto-add-group">
          <h4>{group.category}</h4>
          <div className="velto-add-grid">
            {group.entries.map((entry) => {
              const reason = entry.disabledReason?.(entity) ?? null;
              return (
                <button
                  key={entry.label}
                  type="button"
                  className="velto-add-button"
                  disabled={reason !== null}
                  title={reason ?? undefined}
                  onClick={() => {
                    const state = store.getState();
                    for (const component of entry.create(entity, state.project)) store.getState().updateComponent(entity.id, component);
                  }}
                >
                  {entry.label}
                </button>
              );
            })}
          </div>
        </div>
      ))}
    </section>
  );
}

/** The hooks the editor's frame gives the inspector: help, the script workspace and the animation tab. */
const DOCK_HOOKS: InspectorHooks = {
  onHelp: (apiId) => useShellStore.getState().openHelp({ entry: apiId }),
  onOpenScript: (assetId) => {
    const asset = useEditorStore.getState().project.assets.find((candidate) => candidate.id === assetId);
    window.dispatchEvent(new CustomEvent('velto:open-script-location', { detail: { assetId, file: asset?.name ?? '', line: 1, column: 1 } }));
  },
  onShowAnimation: () => useShellStore.getState().setBottomTab('animation'),
};

export default function InspectorDock() {
  return <InspectorPanel hooks={DOCK_HOOKS} />;
}
