// The field lists of the component cards, one function per component type.
// Every edit hands a copy of the component with only that field changed to
// `update`, which stores it through the editor store's `updateComponent`.
import type { ReactNode } from 'react';
import type {
  AnchorComponent,
  AnimatorComponent,
  AssetData,
  AudioSourceComponent,
  BoxCollider2DComponent,
  Camera2DComponent,
  CapsuleCollider2DComponent,
  CircleCollider2DComponent,
  Collider2DComponent,
  CompositeCollider2DComponent,
  CompositeColliderShape2D,
  EdgeCollider2DComponent,
  EdgeInsets,
  EngineComponent,
  EntityData,
  Light2DComponent,
  ParallaxLayerComponent,
  ParticleEmitterComponent,
  PolygonCollider2DComponent,
  ProjectData,
  Rigidbody2DComponent,
  TextRendererComponent,
  TilemapCollider2DComponent,
  TilemapComponent,
  TransformComponent,
  UIButtonComponent,
  UICanvasComponent,
  UIHoverAnimationComponent,
  UIPanelComponent,
  Vector2,
} from '../../shared/types';
import { ANCHOR_POINTS } from '../../shared/types';
import type { EditorStore } from '../store';
import {
  createCompositeBoxShape,
  createCompositeCapsuleShape,
  createCompositeCircleShape,
  createCompositePolygonShape,
  resizeTilemap,
} from '../../engine/components';
import { CheckField, ColorField, FieldRow, Hint, NumberField, NumberInput, SelectField, SliderField, TextAreaField, TextField, VectorField, type ChoiceOption } from './fields';
import { appendPoint, fontOptions, insertMidpoint } from './inspectorModel';

export interface CardProps<T extends EngineComponent> {
  entity: EntityData;
  component: T;
  project: ProjectData;
  update(component: EngineComponent): void;
  store: EditorStore;
  /** Actions of the store a few cards need beyond `update`. */
  editCollider?(colliderId: string): void;
  openAnimator?(controllerId: string | null): void;
}

const imageOptions = (assets: readonly AssetData[], none: string): ChoiceOption<string>[] => [
  { value: '', label: none },
  ...assets.filter((asset) => asset.type === 'image' || asset.type === 'sprite-frame').map((asset) => ({ value: asset.id, label: asset.name })),
];

const entityOptions = (project: ProjectData, self: string, none: string): ChoiceOption<string>[] => {
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  return [{ value: '', label: none }, ...(scene?.entities ?? []).filter((entity) => entity.id !== self).map((entity) => ({ value: entity.id, label: entity.name }))];
};

function InsetsField({ label, value, onChange }: { label: string; value: EdgeInsets; onChange(value: EdgeInsets): void }) {
  return (
    <FieldRow label={label}>
      {(['left', 'top', 'right', 'bottom'] as const).map((side) => (
        <NumberInput key={side} label={`${label} ${side}`} prefix={side[0].toUpperCase()} value={value[side]} min={0} onChange={(v) => onChange({ ...value, [side]: v })} />
      ))}
    </FieldRow>
  );
}

function PairNumbers({ label, a, b, onChange, step, min, names }: { label: string; a: number; b: number; onChange(a: number, b: number): void; step?: number; min?: number; names: [string, string] }) {
  return <VectorField label={label} value={{ x: a, y: b }} step={step} min={min} names={names} onChange={(v) => onChange(v.x, v.y)} />;
}

export function TransformCard({ component: c, update }: CardProps<TransformComponent>) {
  return (
    <>
      <VectorField label="Position" value={c.position} onChange={(position) => update({ ...c, position })} />
      <NumberField label="Rotation" value={c.rotation} step={0.5} onChange={(rotation) => update({ ...c, rotation })} />
      <VectorField label="Scale" value={c.scale} step={0.1} onChange={(scale) => update({ ...c, scale })} />
    </>
  );
}

export function TextRendererCard({ component: c, project, update }: CardProps<TextRendererComponent>) {
  const fonts = fontOptions(c.fontFamily, project.assets);
  return (
    <>
      <TextAreaField label="Text" value={c.text} onChange={(text) => update({ ...c, text })} />
      <SelectField
        label="Font"
        value={c.fontFamily}
        options={fonts}
        onChange={(fontFamily) => update({ ...c, fontFamily, fontAssetId: fonts.find((option) => option.value === fontFamily)?.fontAssetId ?? null })}
      />
      <NumberField label="Font size" value={c.fontSize} min={1} onChange={(fontSize) => update({ ...c, fontSize })} />
      <SelectField label="Weight" value={c.fontWeight} options={[{ value: 'normal', label: 'Normal' }, { value: 'bold', label: 'Bold' }]} onChange={(fontWeight) => update({ ...c, fontWeight })} />
      <SelectField label="Align" value={c.align} options={[{ value: 'left', label: 'Left' }, { value: 'center', label: 'Center' }, { value: 'right', label: 'Right' }]} onChange={(align) => update({ ...c, align })} />
      <ColorField label="Color" value={c.fill} onChange={(fill) => update({ ...c, fill })} />
      <SliderField label="Opacity" value={c.alpha} onChange={(alpha) => update({ ...c, alpha })} />
      <CheckField label=" Word wrap" checked={c.wordWrap} onChange={(wordWrap) => update({ ...c, wordWrap })} />
      {c.wordWrap && <NumberField label="Wrap width" value={c.wordWrapWidth} min={1} onChange={(wordWrapWidth) => update({ ...c, wordWrapWidth })} />}
      <FieldRow label="Spacing">
        <NumberInput label="Line height" prefix="L" value={c.lineHeight} min={0} onChange={(lineHeight) => update({ ...c, lineHeight })} />
        <NumberInput label="Letter spacing" prefix="A" value={c.letterSpacing} step={0.5} onChange={(letterSpacing) => update({ ...c, letterSpacing })} />
      </FieldRow>
      <FieldRow label="Outline">
        <input type="color" className="velto-color" aria-label="Outline colour" value={/^#[0-9a-f]{6}$/i.test(c.stroke) ? c.stroke.toLowerCase() : '#000000'} onChange={(event) => update({ ...c, stroke: event.target.value })} />
        <NumberInput label="Outline width" value={c.strokeWidth} min={0} step={0.5} onChange={(strokeWidth) => update({ ...c, strokeWidth })} />
      </FieldRow>
      <VectorField label="Anchor" value={c.anchor} step={0.1} onChange={(anchor) => update({ ...c, anchor })} />
      <NumberField label="Sort layer" value={c.sortingLayer} onChange={(sortingLayer) => update({ ...c, sortingLayer })} />
      <Hint>Parent this entity to the primary Camera for screen-space HUD, menus, or dialog.</Hint>
    </>
  );
}

export function Camera2DCard({ entity, component: c, project, update }: CardProps<Camera2DComponent>) {
  return (
    <>
      <VectorField label="Viewport" value={c.viewport} names={['W', 'H']} min={1} onChange={(viewport) => update({ ...c, viewport })} />
      <NumberField label="Zoom" value={c.zoom} step={0.1} min={0.01} onChange={(zoom) => update({ ...c, zoom })} />
      <SelectField label="Follow" value={c.followTargetId ?? ''} options={entityOptions(project, entity.id, 'No target')} onChange={(id) => update({ ...c, followTargetId: id || null })} />
      <NumberField label="Smoothing" value={c.followSmoothing} step={0.5} min={0} onChange={(followSmoothing) => update({ ...c, followSmoothing })} />
      <CheckField label=" Primary camera" checked={c.primary} onChange={(primary) => update({ ...c, primary })} />
      <CheckField label=" Constrain to bounds" checked={c.bounds.enabled} onChange={(enabled) => update({ ...c, bounds: { ...c.bounds, enabled } })} />
      {c.bounds.enabled && (
        <>
          <VectorField label="Min bounds" value={c.bounds.min} onChange={(min) => update({ ...c, bounds: { ...c.bounds, min } })} />
          <VectorField label="Max bounds" value={c.bounds.max} onChange={(max) => update({ ...c, bounds: { ...c.bounds, max } })} />
        </>
      )}
    </>
  );
}

export function Rigidbody2DCard({ component: c, update }: CardProps<Rigidbody2DComponent>) {
  return (
    <>
      <SelectField label="Body type" value={c.bodyType} options={[{ value: 'dynamic', label: 'Dynamic' }, { value: 'static', label: 'Static' }, { value: 'kinematic', label: 'Kinematic' }]} onChange={(bodyType) => update({ ...c, bodyType })} />
      <NumberField label="Mass" value={c.mass} step={0.1} min={0.0001} onChange={(mass) => update({ ...c, mass })} />
      <NumberField label="Gravity" value={c.gravityScale} step={0.1} onChange={(gravityScale) => update({ ...c, gravityScale })} />
      <NumberField label="Friction" value={c.friction} step={0.05} min={0} max={1} onChange={(friction) => update({ ...c, friction })} />
      <NumberField label="Bounce" value={c.restitution} step={0.05} min={0} max={1} onChange={(restitution) => update({ ...c, restitution })} />
      <CheckField label=" Freeze rotation" checked={c.fixedRotation} onChange={(fixedRotation) => update({ ...c, fixedRotation })} />
    </>
  );
}

function PointList({ points, onChange, minPoints, closed }: { points: Vector2[]; onChange(points: Vector2[]): void; minPoints: number; closed: boolean }) {
  return (
    <div className="velto-point-list">
      <span className="velto-field-label">Points: {points.length}</span>
      {points.map((point, index) => (
        <div key={index} className="velto-point-row">
          <NumberInput label={`Point ${index + 1} X`} prefix="X" value={point.x} onChange={(x) => onChange(points.map((p, i) => (i === index ? { x, y: p.y } : p)))} />
          <NumberInput label={`Point ${index + 1} Y`} prefix="Y" value={point.y} onChange={(y) => onChange(points.map((p, i) => (i === index ? { x: p.x, y } : p)))} />
          <button type="button" className="velto-mini" aria-label={`Insert point after ${index + 1}`} title="Insert the midpoint to the next point" disabled={!closed && index === points.length - 1} onClick={() => onChange(insertMidpoint(points, index))}>
            +
          </button>
          <button type="button" className="velto-mini" aria-label={`Remove point ${index + 1}`} disabled={points.length <= minPoints} onClick={() => onChange(points.filter((_, i) => i !== index))}>
            ×
          </button>
        </div>
      ))}
    </div>
  );
}

/** The fields every collider shares, after its own. */
function CommonColliderFields({ component: c, project, update, editCollider }: CardProps<Collider2DComponent>) {
  const materials = project.assets.filter((asset) => asset.type === 'physics-material');
  return (
    <>
      <TextField label="Name" value={c.name} onChange={(name) => update({ ...c, name })} />
      <VectorField label="Offset" value={c.offset} onChange={(offset) => update({ ...c, offset })} />
      <CheckField label=" Is trigger" checked={c.isTrigger} onChange={(isTrigger) => update({ ...c, isTrigger })} />
      <SelectField
        label="Material"
        value={c.materialId ?? ''}
        options={[{ value: '', label: 'Default' }, ...materials.map((asset) => ({ value: asset.id, label: asset.physicsMaterial?.name ?? asset.name }))]}
        onChange={(id) => update({ ...c, materialId: id || null })}
      />
      {!c.isTrigger && (
        <>
          <CheckField label=" One way" checked={c.oneWay} onChange={(oneWay) => update({ ...c, oneWay })} />
          {c.oneWay && (
            <>
              <VectorField label="Solid direction" value={c.oneWayDirection} step={0.1} onChange={(oneWayDirection) => update({ ...c, oneWayDirection })} />
              <NumberField label="Tolerance" value={c.oneWayTolerance} step={0.5} min={0} onChange={(oneWayTolerance) => update({ ...c, oneWayTolerance })} />
            </>
          )}
        </>
      )}
      <button type="button" className="velto-button" onClick={() => editCollider?.(c.id)}>
        Edit Collider
      </button>
    </>
  );
}

export function ColliderCard(props: CardProps<Collider2DComponent>) {
  const { component: c, update, entity } = props;
  let own: ReactNode = null;
  switch (c.type) {
    case 'BoxCollider2D':
      own = <VectorField label="Size" value={c.size} names={['W', 'H']} min={1} onChange={(size) => update({ ...(c as BoxCollider2DComponent), size })} />;
      break;
    case 'CircleCollider2D':
      own = <NumberField label="Radius" value={c.radius} min={1} onChange={(radius) => update({ ...(c as CircleCollider2DComponent), radius })} />;
      break;
    case 'CapsuleCollider2D':
      own = (
        <>
          <VectorField label="Size" value={c.size} names={['W', 'H']} min={1} onChange={(size) => update({ ...(c as CapsuleCollider2DComponent), size })} />
          <SelectField label="Direction" value={c.direction} options={[{ value: 'vertical', label: 'Vertical' }, { value: 'horizontal', label: 'Horizontal' }]} onChange={(direction) => update({ ...(c as CapsuleCollider2DComponent), direction })} />
        </>
      );
      break;
    case 'PolygonCollider2D':
      own = (
        <>
          <PointList points={c.points} minPoints={3} closed onChange={(points) => update({ ...(c as PolygonCollider2DComponent), points })} />
          <button type="button" className="velto-button" onClick={() => update({ ...(c as PolygonCollider2DComponent), points: appendPoint(c.points, { x: 24, y: 0 }) })}>
            Add Point
          </button>
        </>
      );
      break;
    case 'EdgeCollider2D':
      own = (
        <>
          <NumberField label="Radius" value={c.edgeRadius} step={0.5} min={0.5} onChange={(edgeRadius) => update({ ...(c as EdgeCollider2DComponent), edgeRadius })} />
          <PointList points={c.points} minPoints={2} closed={false} onChange={(points) => update({ ...(c as EdgeCollider2DComponent), points })} />
          <button type="button" className="velto-button" onClick={() => update({ ...(c as EdgeCollider2DComponent), points: appendPoint(c.points, { x: 32, y: 0 }) })}>
            Add Point
          </button>
        </>
      );
      break;
    case 'CompositeCollider2D':
      own = <CompositeShapes component={c} update={(next) => update(next)} />;
      break;
    case 'TilemapCollider2D':
      own = <TilemapColliderFields component={c} entity={entity} update={update} />;
      break;
    default: {
      const unknown: never = c;
      return unknown;
    }
  }
  return (
    <>
      {own}
      <CommonColliderFields {...props} />
    </>
  );
}

function CompositeShapes({ component: c, update }: { component: CompositeCollider2DComponent; update(next: CompositeCollider2DComponent): void }) {
  const setShape = (index: number, shape: CompositeColliderShape2D) => update({ ...c, shapes: c.shapes.map((s, i) => (i === index ? shape : s)) });
  return (
    <>
      {c.shapes.map((shape, index) => (
        <div key={shape.id} className="velto-subcard">
          <div className="velto-subcard-header">
            <input type="checkbox" aria-label={`Enable ${shape.name}`} checked={shape.enabled} onChange={(event) => setShape(index, { ...shape, enabled: event.target.checked })} />
            <input className="velto-text" aria-label="Shape name" value={shape.name} onChange={(event) => setShape(index, { ...shape, name: event.target.value })} />
            <span className="velto-tag">{shape.type}</span>
            <button type="button" className="velto-mini" aria-label={`Remove ${shape.name}`} onClick={() => update({ ...c, shapes: c.shapes.filter((_, i) => i !== index) })}>
              ×
            </button>
          </div>
          <VectorField label="Offset" value={shape.offset} onChange={(offset) => setShape(index, { ...shape, offset })} />
          <NumberField label="Rotation" value={shape.rotation} step={0.5} onChange={(rotation) => setShape(index, { ...shape, rotation })} />
          {shape.type === 'circle' && <NumberField label="Radius" value={shape.radius} min={1} onChange={(radius) => setShape(index, { ...shape, radius })} />}
          {(shape.type === 'box' || shape.type === 'capsule') && <VectorField label="Size" value={shape.size} min={1} names={['W', 'H']} onChange={(size) => setShape(index, { ...shape, size })} />}
          {shape.type === 'capsule' && (
            <SelectField label="Direction" value={shape.direction} options={[{ value: 'vertical', label: 'Vertical' }, { value: 'horizontal', label: 'Horizontal' }]} onChange={(direction) => setShape(index, { ...shape, direction })} />
          )}
          {shape.type === 'polygon' && <PointList points={shape.points} minPoints={3} closed onChange={(points) => setShape(index, { ...shape, points })} />}
        </div>
      ))}
      <FieldRow label="Add shape">
        {(
          [
            ['Box', createCompositeBoxShape],
            ['Circle', createCompositeCircleShape],
            ['Capsule', createCompositeCapsuleShape],
            ['Polygon', createCompositePolygonShape],
          ] as const
        ).map(([label, create]) => (
          <button key={label} type="button" className="velto-button velto-button-small" onClick={() => update({ ...c, shapes: [...c.shapes, create()] })}>
            {label}
          </button>
        ))}
      </FieldRow>
    </>
  );
}

function TilemapColliderFields({ component: c, entity, update }: { component: TilemapCollider2DComponent; entity: EntityData; update(next: EngineComponent): void }) {
  const tilemap = entity.components.find((component): component is TilemapComponent => component.type === 'Tilemap');
  if (!tilemap) return <p className="velto-warning">Add a Tilemap component to generate collision geometry.</p>;
  return (
    <>
      <CheckField label=" Merge adjacent tiles" checked={c.mergeAdjacent} onChange={(mergeAdjacent) => update({ ...c, mergeAdjacent })} />
      <FieldRow label="Collision layers">
        <button type="button" className={`velto-button velto-button-small${c.collisionLayerIds.length === 0 ? ' is-active' : ''}`} onClick={() => update({ ...c, collisionLayerIds: [] })}>
          Use layer collision flags
        </button>
      </FieldRow>
      {tilemap.layers.map((layer) => (
        <CheckField
          key={layer.id}
          label={layer.name}
          checked={c.collisionLayerIds.includes(layer.id)}
          onChange={(on) => update({ ...c, collisionLayerIds: on ? [...c.collisionLayerIds, layer.id] : c.collisionLayerIds.filter((id) => id !== layer.id) })}
        />
      ))}
    </>
  );
}

export function AnimatorCard({ component: c, project, update, openAnimator, entity, store }: CardProps<AnimatorComponent>) {
  const controllers = project.animatorControllers;
  const controller = controllers.find((candidate) => candidate.id === c.controllerId);
  const withClip = (clipIds: string[], clipId: string | null) => (clipId && !clipIds.includes(clipId) ? [...clipIds, clipId] : clipIds);
  return (
    <>
      <SelectField
        label="Controller"
        value={c.controllerId ?? ''}
        options={[{ value: '', label: 'No controller' }, ...controllers.map((candidate) => ({ value: candidate.id, label: candidate.name }))]}
        onChange={(id) => {
          const chosen = controllers.find((candidate) => candidate.id === id);
          const clipIds = (chosen?.states ?? []).reduce((ids, state) => withClip(ids, state.clipId ?? null), c.clipIds);
          update({ ...c, controllerId: id || null, clipIds });
        }}
      />
      <button type="button" className="velto-button" onClick={() => openAnimator?.(controller ? controller.id : null)} data-entity={entity.id}>
        {controller ? 'Open Animator Controller' : 'Create Animator Controller'}
      </button>
      {controller ? (
        <FieldRow label="Default State">
          <span className="velto-readout">{controller.states.find((state) => state.id === controller.defaultStateId)?.name ?? 'None'}</span>
        </FieldRow>
      ) : (
        <SelectField
          label="Default clip"
          value={c.defaultClipId ?? ''}
          options={[{ value: '', label: 'No clip' }, ...project.animations.map((clip) => ({ value: clip.id, label: clip.name }))]}
          onChange={(id) => update({ ...c, defaultClipId: id || null, clipIds: withClip(c.clipIds, id || null) })}
        />
      )}
      <NumberField label="Speed" value={c.speed} step={0.1} onChange={(speed) => update({ ...c, speed })} />
      <CheckField label=" Play on start" checked={c.autoplay} onChange={(autoplay) => update({ ...c, autoplay })} />
      <AnimatorDebug store={store} entityId={entity.id} />
    </>
  );
}

/** During play: the runtime's animator state of this entity, "—" until a snapshot has arrived. */
function AnimatorDebug({ store, entityId }: { store: EditorStore; entityId: string }) {
  const playing = store((state) => state.playMode !== 'editing');
  const snapshot = store((state) => state.animatorDebug[entityId]);
  if (!playing) return null;
  const shown = (value: string | number | null | undefined) => (snapshot && value !== null && value !== undefined ? String(value) : '—');
  return (
    <div className="velto-subcard" aria-label="Runtime Debug">
      <span className="velto-field-label">Runtime Debug</span>
      <FieldRow label="Current State"><span className="velto-readout">{shown(snapshot?.currentState)}</span></FieldRow>
      <FieldRow label="Current Clip"><span className="velto-readout">{shown(snapshot?.currentAnimation)}</span></FieldRow>
      <FieldRow label="Frame"><span className="velto-readout">{shown(snapshot ? snapshot.frame + 1 : null)}</span></FieldRow>
      <FieldRow label="Normalized Time"><span className="velto-readout">{shown(snapshot ? snapshot.normalizedTime.toFixed(2) : null)}</span></FieldRow>
      <FieldRow label="Speed"><span className="velto-readout">{shown(snapshot?.speed)}</span></FieldRow>
      <FieldRow label="Parameters">
        <span className="velto-readout">{snapshot ? Object.entries(snapshot.parameters).map(([name, value]) => `${name}: ${String(value)}`).join(', ') || '—' : '—'}</span>
      </FieldRow>
    </div>
  );
}

export function AudioSourceCard({ component: c, project, update }: CardProps<AudioSourceComponent>) {
  return (
    <>
      <SelectField label="Bus" value={c.bus} options={[{ value: 'master', label: 'Master' }, { value: 'music', label: 'Music' }, { value: 'sfx', label: 'SFX' }, { value: 'ui', label: 'UI' }]} onChange={(bus) => update({ ...c, bus })} />
      <SelectField
        label="Audio clip"
        value={c.assetId ?? ''}
        options={[{ value: '', label: 'No audio' }, ...project.assets.filter((asset) => asset.type === 'audio').map((asset) => ({ value: asset.id, label: asset.name }))]}
        onChange={(id) => update({ ...c, assetId: id || null })}
      />
      <SliderField label="Volume" value={c.volume} onChange={(volume) => update({ ...c, volume })} />
      <NumberField label="Rate" value={c.playbackRate} step={0.05} min={0.25} max={4} onChange={(playbackRate) => update({ ...c, playbackRate })} />
      <CheckField label=" Play on start" checked={c.playOnStart} onChange={(playOnStart) => update({ ...c, playOnStart })} />
      <CheckField label=" Loop" checked={c.loop} onChange={(loop) => update({ ...c, loop })} />
    </>
  );
}

export function TilemapCard({ component: c, project, update }: CardProps<TilemapComponent>) {
  return (
    <>
      <SelectField
        label="Tileset"
        value={c.tilesetAssetId ?? ''}
        options={[{ value: '', label: 'Procedural tiles' }, ...project.assets.filter((asset) => asset.type === 'image').map((asset) => ({ value: asset.id, label: asset.name }))]}
        onChange={(id) => update({ ...c, tilesetAssetId: id || null })}
      />
      <PairNumbers label="Map size" a={c.columns} b={c.rows} min={1} names={['C', 'R']} onChange={(columns, rows) => update(resizeTilemap(c, columns, rows))} />
      <VectorField label="Tile size" value={c.tileSize} names={['W', 'H']} min={1} onChange={(tileSize) => update({ ...c, tileSize })} />
      <NumberField label="Tileset cols" value={c.tilesetColumns} min={1} integer onChange={(tilesetColumns) => update({ ...c, tilesetColumns })} />
    </>
  );
}

export function ParticleEmitterCard({ component: c, project, update }: CardProps<ParticleEmitterComponent>) {
  const range = (label: string, key: 'speed' | 'lifetime' | 'rotationSpeed', min?: number) => (
    <PairNumbers label={label} a={c[key].min} b={c[key].max} min={min} names={['Min', 'Max']} onChange={(a, b) => update({ ...c, [key]: { min: a, max: b } })} />
  );
  return (
    <>
      <SelectField label="Texture" value={c.assetId ?? ''} options={imageOptions(project.assets, 'White square')} onChange={(id) => update({ ...c, assetId: id || null })} />
      <CheckField label=" Emitting" checked={c.emitting} onChange={(emitting) => update({ ...c, emitting })} />
      <NumberField label="Rate" value={c.rate} min={0} onChange={(rate) => update({ ...c, rate })} />
      <NumberField label="Burst" value={c.burstCount} min={0} integer onChange={(burstCount) => update({ ...c, burstCount })} />
      <NumberField label="Max particles" value={c.maxParticles} min={1} integer onChange={(maxParticles) => update({ ...c, maxParticles })} />
      <SelectField label="Shape" value={c.shape} options={[{ value: 'point', label: 'Point' }, { value: 'circle', label: 'Circle' }, { value: 'box', label: 'Box' }]} onChange={(shape) => update({ ...c, shape })} />
      {c.shape === 'circle' && <NumberField label="Radius" value={c.shapeRadius} min={0} onChange={(shapeRadius) => update({ ...c, shapeRadius })} />}
      {c.shape === 'box' && <VectorField label="Box size" value={c.shapeSize} min={0} names={['W', 'H']} onChange={(shapeSize) => update({ ...c, shapeSize })} />}
      <NumberField label="Direction" value={c.direction} onChange={(direction) => update({ ...c, direction })} />
      <NumberField label="Spread" value={c.spread} min={0} max={360} onChange={(spread) => update({ ...c, spread })} />
      {range('Speed', 'speed')}
      {range('Lifetime', 'lifetime', 0)}
      {range('Rotation speed', 'rotationSpeed')}
      <VectorField label="Gravity" value={c.gravity} onChange={(gravity) => update({ ...c, gravity })} />
      <PairNumbers label="Scale" a={c.startScale} b={c.endScale} min={0} names={['S', 'E']} onChange={(startScale, endScale) => update({ ...c, startScale, endScale })} />
      <FieldRow label="Alpha">
        <NumberInput label="Start alpha" prefix="S" value={c.startAlpha} min={0} max={1} step={0.05} onChange={(startAlpha) => update({ ...c, startAlpha })} />
        <NumberInput label="End alpha" prefix="E" value={c.endAlpha} min={0} max={1} step={0.05} onChange={(endAlpha) => update({ ...c, endAlpha })} />
      </FieldRow>
      <FieldRow label="Color">
        <input type="color" className="velto-color" aria-label="Start colour" value={c.startColor.toLowerCase()} onChange={(event) => update({ ...c, startColor: event.target.value })} />
        <input type="color" className="velto-color" aria-label="End colour" value={c.endColor.toLowerCase()} onChange={(event) => update({ ...c, endColor: event.target.value })} />
      </FieldRow>
      <NumberField label="Sort layer" value={c.sortingLayer} onChange={(sortingLayer) => update({ ...c, sortingLayer })} />
    </>
  );
}

export function ParallaxLayerCard({ component: c, update }: CardProps<ParallaxLayerComponent>) {
  return (
    <>
      <VectorField label="Scroll factor" value={c.scrollFactor} step={0.05} onChange={(scrollFactor) => update({ ...c, scrollFactor })} />
      <Hint>0 stays fixed on screen as the camera pans, 1 scrolls at normal world speed. Applies to this entity and its children during play.</Hint>
    </>
  );
}

export function Light2DCard({ component: c, update }: CardProps<Light2DComponent>) {
  return (
    <>
      <ColorField label="Color" value={c.color} onChange={(color) => update({ ...c, color })} />
      <NumberField label="Intensity" value={c.intensity} step={0.1} min={0} onChange={(intensity) => update({ ...c, intensity })} />
      <SelectField label="Shape" value={c.shape} options={[{ value: 'circle', label: 'Circle' }, { value: 'box', label: 'Box' }]} onChange={(shape) => update({ ...c, shape })} />
      {c.shape === 'circle' ? (
        <NumberField label="Radius" value={c.radius} min={0} onChange={(radius) => update({ ...c, radius })} />
      ) : (
        <VectorField label="Size" value={c.size} min={0} names={['W', 'H']} onChange={(size) => update({ ...c, size })} />
      )}
      <VectorField label="Source" value={c.source} step={0.05} min={-1} max={1} onChange={(source) => update({ ...c, source })} />
      <Hint>Source uses local -1 to 1 coordinates. 0, 0 is the center.</Hint>
      <NumberField label="Falloff" value={c.falloff} step={0.05} min={0} max={1} onChange={(falloff) => update({ ...c, falloff })} />
      <NumberField label="Sort layer" value={c.sortingLayer} onChange={(sortingLayer) => update({ ...c, sortingLayer })} />
    </>
  );
}

export function UICanvasCard({ component: c, update }: CardProps<UICanvasComponent>) {
  return (
    <>
      <NumberField label="Sort layer" value={c.sortingLayer} onChange={(sortingLayer) => update({ ...c, sortingLayer })} />
      <Hint>Marks this entity as a screen-space UI root. Children with an Anchor component render in screen pixels, independent of the camera.</Hint>
    </>
  );
}

const anchorLabel = (point: string) => point.split('-').map((word) => word[0].toUpperCase() + word.slice(1)).join(' ');

export function AnchorCard({ component: c, update }: CardProps<AnchorComponent>) {
  const stretch = c.point === 'stretch';
  return (
    <>
      <SelectField label="Point" value={c.point} options={ANCHOR_POINTS.map((point) => ({ value: point, label: anchorLabel(point) }))} onChange={(point) => update({ ...c, point })} />
      <VectorField label={stretch ? 'Margin' : 'Offset'} value={c.offset} onChange={(offset) => update({ ...c, offset })} />
      {!stretch && <VectorField label="Size" value={c.size} names={['W', 'H']} min={0} onChange={(size) => update({ ...c, size })} />}
      <Hint>Positions this entity in screen pixels relative to its nearest UICanvas or Anchor ancestor. Pair with Sprite Renderer, Text Renderer, UI Button, or UI Panel.</Hint>
    </>
  );
}

const EASINGS: ChoiceOption<UIButtonComponent['animation']['easing']>[] = [
  { value: 'linear', label: 'Linear' },
  { value: 'ease-out', label: 'Ease out' },
  { value: 'ease-in-out', label: 'Ease in/out' },
  { value: 'spring', label: 'Spring' },
];

export function UIButtonCard({ component: c, project, update }: CardProps<UIButtonComponent>) {
  const a = c.animation;
  const anim = (change: Partial<UIButtonComponent['animation']>) => update({ ...c, animation: { ...a, ...change } });
  return (
    <>
      <SelectField label="Texture" value={c.assetId ?? ''} options={imageOptions(project.assets, 'Flat color')} onChange={(id) => update({ ...c, assetId: id || null })} />
      {!c.assetId && <NumberField label="Corner radius" value={c.cornerRadius} min={0} onChange={(cornerRadius) => update({ ...c, cornerRadius })} />}
      {c.assetId && <CheckField label=" Nine-slice" checked={c.nineSlice} onChange={(nineSlice) => update({ ...c, nineSlice })} />}
      {c.assetId && c.nineSlice && <InsetsField label="Border" value={c.nineSliceBorder} onChange={(nineSliceBorder) => update({ ...c, nineSliceBorder })} />}
      <ColorField label="Normal" value={c.normalColor} onChange={(normalColor) => update({ ...c, normalColor })} />
      <ColorField label="Hover" value={c.hoverColor} onChange={(hoverColor) => update({ ...c, hoverColor })} />
      <ColorField label="Focused" value={c.focusedColor} onChange={(focusedColor) => update({ ...c, focusedColor })} />
      <ColorField label="Pressed" value={c.pressedColor} onChange={(pressedColor) => update({ ...c, pressedColor })} />
      <ColorField label="Disabled" value={c.disabledColor} onChange={(disabledColor) => update({ ...c, disabledColor })} />
      <CheckField label=" Interactable" checked={c.interactable} onChange={(interactable) => update({ ...c, interactable })} />
      <CheckField label=" Keyboard/gamepad focus" checked={c.focusable} onChange={(focusable) => update({ ...c, focusable })} />
      {c.focusable && <Hint>Navigation is automatic by screen position. Scripts receive focus and blur events; Submit emits the click event.</Hint>}
      <CheckField label=" Animated feedback" checked={a.enabled} onChange={(enabled) => anim({ enabled })} />
      {a.enabled && (
        <>
          <SelectField label="Easing" value={a.easing} options={EASINGS} onChange={(easing) => anim({ easing })} />
          <PairNumbers label="Duration" a={a.transitionDuration} b={a.pressDuration} min={0} names={['T', 'P']} onChange={(transitionDuration, pressDuration) => anim({ transitionDuration, pressDuration })} />
          <PairNumbers label="Scale H / F" a={a.hoverScale} b={a.focusedScale} step={0.01} names={['H', 'F']} onChange={(hoverScale, focusedScale) => anim({ hoverScale, focusedScale })} />
          <FieldRow label="Press / bounce">
            <NumberInput label="Pressed scale" value={a.pressedScale} step={0.01} onChange={(pressedScale) => anim({ pressedScale })} />
            <NumberInput label="Release bounce" value={a.releaseBounce} step={0.005} onChange={(releaseBounce) => anim({ releaseBounce })} />
          </FieldRow>
          <CheckField label=" Focus pulse" checked={a.focusPulse} onChange={(focusPulse) => anim({ focusPulse })} />
          {a.focusPulse && <PairNumbers label="Pulse amt / Hz" a={a.focusPulseAmount} b={a.focusPulseSpeed} step={0.01} names={['A', 'Hz']} onChange={(focusPulseAmount, focusPulseSpeed) => anim({ focusPulseAmount, focusPulseSpeed })} />}
          <Hint>Duration values use seconds. Hover, keyboard/gamepad focus, press, release bounce, and focus pulse animate only during Play Mode.</Hint>
        </>
      )}
      <NumberField label="Sort layer" value={c.sortingLayer} onChange={(sortingLayer) => update({ ...c, sortingLayer })} />
      <Hint>During play the button emits click, pointer, focus and blur events on its entity's event bus. A child entity with a Text Renderer and an Anchor serves as its label.</Hint>
    </>
  );
}

export function UIPanelCard({ component: c, update }: CardProps<UIPanelComponent>) {
  return (
    <>
      <SelectField label="Layout" value={c.layout} options={[{ value: 'none', label: 'None' }, { value: 'horizontal', label: 'Horizontal' }, { value: 'vertical', label: 'Vertical' }]} onChange={(layout) => update({ ...c, layout })} />
      {c.layout !== 'none' && (
        <>
          <NumberField label="Spacing" value={c.spacing} onChange={(spacing) => update({ ...c, spacing })} />
          <InsetsField label="Padding" value={c.padding} onChange={(padding) => update({ ...c, padding })} />
        </>
      )}
      <Hint>Non-visual layout only. Pair with Sprite Renderer + Anchor on this entity for a visible panel background.</Hint>
    </>
  );
}

export function UIHoverAnimationCard({ component: c, update }: CardProps<UIHoverAnimationComponent>) {
  return (
    <>
      <SelectField label="Easing" value={c.easing} options={EASINGS} onChange={(easing) => update({ ...c, easing })} />
      <NumberField label="Duration" value={c.transitionDuration} min={0} max={5} step={0.05} onChange={(transitionDuration) => update({ ...c, transitionDuration })} />
      <PairNumbers label="Scale / opacity" a={c.hoverScale} b={c.hoverAlpha} step={0.01} names={['S', 'O']} onChange={(hoverScale, hoverAlpha) => update({ ...c, hoverScale, hoverAlpha })} />
      <VectorField label="Offset X / Y" value={c.hoverOffset} onChange={(hoverOffset) => update({ ...c, hoverOffset })} />
      <NumberField label="Rotation" value={c.hoverRotation} step={0.5} onChange={(hoverRotation) => update({ ...c, hoverRotation })} />
      <CheckField label=" Pointer cursor" checked={c.pointerCursor} onChange={(pointerCursor) => update({ ...c, pointerCursor })} />
      <Hint>Animates this anchored UI image, text, panel background, or button during Play Mode without changing its responsive Anchor layout.</Hint>
    </>
  );
}

// The Dialogue Box card lives with the Dialogue Editor it opens.
export { DialogueBoxCard } from '../dialogue/DialogueBoxCard';
