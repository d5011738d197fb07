// The Sprite Renderer card, with the collider generator that fits a collider to
// the drawn sprite or to the opaque pixels of its texture.
import { useState } from 'react';
import type { SpriteRendererComponent } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import type { EditorStore } from '../store';
import { generateCollider, type GeneratedColliderKind } from '../scene-view/colliderGeneration';
import { outlinePixels } from '../scene-view/textureAlpha';
import type { CardProps } from './componentCards';
import { CheckField, ColorField, FieldRow, NumberField, NumberInput, SelectField, SliderField, VectorField } from './fields';

const KINDS: Array<{ value: GeneratedColliderKind; label: string }> = [
  { value: 'box', label: 'Box' },
  { value: 'circle', label: 'Circle' },
  { value: 'capsule', label: 'Capsule' },
  { value: 'polygon', label: 'Polygon (alpha)' },
];

/** The pivot a sprite is drawn about: the sprite frame's pivot when it shows one, else its own anchor. */
function spriteAnchor(component: SpriteRendererComponent, store: EditorStore) {
  const asset = store.getState().project.assets.find((candidate) => candidate.id === component.assetId);
  return asset?.type === 'sprite-frame' && asset.spriteFrame?.pivot ? asset.spriteFrame.pivot : component.anchor;
}

export async function generateSpriteCollider(store: EditorStore, entityId: string, component: SpriteRendererComponent, kind: GeneratedColliderKind): Promise<void> {
  const state = store.getState();
  const entity = state.activeScene().entities.find((candidate) => candidate.id === entityId);
  try {
    const asset = state.project.assets.find((candidate) => candidate.id === component.assetId);
    const pixels = kind === 'polygon' && asset ? await outlinePixels(asset) : null;
    const collider = generateCollider(kind, { size: component.size, anchor: spriteAnchor(component, store) }, pixels);
    store.getState().updateComponent(entityId, collider);
    store.getState().addConsole('info', `${collider.name} generated from ${entity?.name ?? 'entity'}`, 'Collider');
  } catch (reason) {
    store.getState().addConsole('error', errorMessage(reason, 'Collider generation failed'), 'Collider');
  }
}

export function SpriteRendererCard({ entity, component: c, project, update, store }: CardProps<SpriteRendererComponent>) {
  const [kind, setKind] = useState<GeneratedColliderKind>('box');
  const [working, setWorking] = useState(false);
  const textures = [{ value: '', label: 'Procedural square' }, ...project.assets.filter((asset) => asset.type === 'image' || asset.type === 'sprite-frame').map((asset) => ({ value: asset.id, label: asset.name }))];
  const asset = project.assets.find((candidate) => candidate.id === c.assetId);
  return (
    <>
      <SelectField label="Texture" value={c.assetId ?? ''} options={textures} onChange={(id) => update({ ...c, assetId: id || null })} />
      <VectorField label="Size" value={c.size} names={['W', 'H']} onChange={(size) => update({ ...c, size })} />
      {!c.assetId && <NumberField label="Corner radius" value={c.cornerRadius} min={0} onChange={(cornerRadius) => update({ ...c, cornerRadius })} />}
      <ColorField label="Tint" value={c.tint} onChange={(tint) => update({ ...c, tint })} />
      <SliderField label="Opacity" value={c.alpha} onChange={(alpha) => update({ ...c, alpha })} />
      <div className="velto-check-row">
        <CheckField label=" Flip X" checked={c.flipX} onChange={(flipX) => update({ ...c, flipX })} />
        <CheckField label=" Flip Y" checked={c.flipY} onChange={(flipY) => update({ ...c, flipY })} />
      </div>
      <CheckField label=" Nine-slice (UI only)" checked={c.nineSlice} onChange={(nineSlice) => update({ ...c, nineSlice })} />
      {c.nineSlice && (
        <FieldRow label="Border">
          {(['left', 'top', 'right', 'bottom'] as const).map((side) => (
            <NumberInput key={side} label={`Border ${side}`} prefix={side[0].toUpperCase()} value={c.nineSliceBorder[side]} min={0} onChange={(value) => update({ ...c, nineSliceBorder: { ...c.nineSliceBorder, [side]: value } })} />
          ))}
        </FieldRow>
      )}
      <CheckField
        label=" Auto Fit (keep scale consistent across animations)"
        checked={c.autoFit === true}
        onChange={(autoFit) =>
          update(
            autoFit && asset?.width && asset?.height
              ? { ...c, autoFit, autoFitReferenceWidth: asset.width, autoFitReferenceHeight: asset.height }
              : { ...c, autoFit },
          )
        }
      />
      {c.autoFit && (
        <FieldRow label="Reference px">
          <NumberInput label="Reference width" prefix="W" value={c.autoFitReferenceWidth ?? 1} min={1} onChange={(value) => update({ ...c, autoFitReferenceWidth: value })} />
          <NumberInput label="Reference height" prefix="H" value={c.autoFitReferenceHeight ?? 1} min={1} onChange={(value) => update({ ...c, autoFitReferenceHeight: value })} />
        </FieldRow>
      )}
      <FieldRow label="Collider">
        <select className="velto-select" aria-label="Collider" value={kind} onChange={(event) => setKind(event.target.value as GeneratedColliderKind)}>
          {KINDS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
        <button
          type="button"
          className="velto-button velto-button-small"
          disabled={working}
          onClick={() => {
            setWorking(true);
            void generateSpriteCollider(store, entity.id, c, kind).finally(() => setWorking(false));
          }}
        >
          {working ? 'Generating…' : 'Generate'}
        </button>
      </FieldRow>
    </>
  );
}
