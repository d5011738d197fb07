// References that an edit leaves pointing at records that are gone. Removing an
// asset keeps particle and button textures and text fonts as they are, removing
// a touch button keeps the bindings that name it, and re-slicing an image into
// fewer frames drops frame records that sprites may show. None of that may
// happen silently: the first two are reported as they are, the last is cleared
// in the same change. Each report is one warning that names what it found.
import type { EntityData, ProjectData } from '../../shared/types';
import { removeAssetFromProject } from './assetRemoval';

interface Holder {
  entity: EntityData;
  where: string;
}

function everyEntity(project: ProjectData): Array<{ entity: EntityData; where: string }> {
  return [
    ...project.scenes.flatMap((scene) => scene.entities.map((entity) => ({ entity, where: scene.name }))),
    ...project.prefabs.flatMap((prefab) => prefab.entities.map((entity) => ({ entity, where: `prefab ${prefab.name}` }))),
  ];
}

/** Particle and button textures and text fonts that name one of the ids: what asset removal leaves in place. */
export function keptAssetReferences(project: ProjectData, ids: ReadonlySet<string>): Holder[] {
  const holders: Holder[] = [];
  for (const { entity, where } of everyEntity(project)) {
    for (const component of entity.components) {
      if ((component.type === 'ParticleEmitter' || component.type === 'UIButton') && component.assetId !== null && ids.has(component.assetId)) {
        holders.push({ entity, where: `${component.type === 'ParticleEmitter' ? 'Particle Emitter' : 'UI Button'} texture of ${entity.name} (${where})` });
      }
      if (component.type === 'TextRenderer' && component.fontAssetId !== null && ids.has(component.fontAssetId)) {
        holders.push({ entity, where: `Text Renderer font of ${entity.name} (${where})` });
      }
    }
  }
  return holders;
}

export function keptReferencesWarning(assetNames: readonly string[], holders: readonly Holder[]): string | null {
  if (holders.length === 0) return null;
  return `${assetNames.join(', ')} removed; still named by ${holders.map((holder) => holder.where).join(', ')}`;
}

/** Sprite renderers, tilesets, script values and clip frames that show one of the ids: what clearing them changes. */
function clearedDescriptions(before: ProjectData, after: ProjectData): string[] {
  const afterById = new Map(everyEntity(after).map(({ entity }) => [entity.id, entity]));
  const cleared: string[] = [];
  for (const { entity, where } of everyEntity(before)) {
    const next = afterById.get(entity.id);
    if (!next || next === entity) continue;
    entity.components.forEach((component, index) => {
      if (next.components[index] !== component) cleared.push(`${component.type} of ${entity.name} (${where})`);
    });
  }
  after.animations.forEach((clip, index) => {
    if (before.animations[index] && clip !== before.animations[index]) cleared.push(`clip ${clip.name}`);
  });
  return cleared;
}

/**
 * The document without the frame records a re-slice dropped, with every reference to them cleared
 * as removing them would; the warning names what was cleared, or is null when nothing named them.
 */
export function dropRemovedFrames(before: ProjectData, after: ProjectData, imageName: string): { project: ProjectData; warning: string | null } {
  const kept = new Set(after.assets.map((asset) => asset.id));
  const dropped = before.assets.filter((asset) => asset.type === 'sprite-frame' && !kept.has(asset.id));
  if (dropped.length === 0) return { project: after, warning: null };
  // Removing them from a document that still lists them clears what named them; the asset list is the re-slice's.
  const scrubbed = dropped.reduce((document, frame) => removeAssetFromProject(document, frame.id), { ...after, assets: [...after.assets, ...dropped] });
  const project = { ...scrubbed, assets: after.assets };
  const cleared = clearedDescriptions(after, project);
  if (cleared.length === 0) return { project: after, warning: null };
  return { project, warning: `Re-slicing ${imageName} removed ${dropped.map((frame) => frame.name).join(', ')}; cleared ${cleared.join(', ')}` };
}

/** Touch bindings naming buttons that the new layout no longer has; the warning names the actions. */
export function removedTouchButtonWarning(before: ProjectData, after: ProjectData): string | null {
  const buttons = (project: ProjectData) => new Set((project.input.touchControls?.buttons ?? []).map((button) => button.id));
  const had = buttons(before);
  const has = buttons(after);
  const gone = [...had].filter((id) => !has.has(id));
  if (gone.length === 0) return null;
  const bound = after.input.actions.filter((action) => action.bindings.some((binding) => binding.kind === 'touch' && gone.includes(binding.control)));
  if (bound.length === 0) return null;
  return `Touch button ${gone.join(', ')} removed; still bound by ${bound.map((action) => action.name).join(', ')}`;
}
