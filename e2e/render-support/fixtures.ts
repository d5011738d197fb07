// Fixture projects for the rendering tests: small scenes whose pixels can be
// predicted, on a 320 × 180 logical screen with the camera at the origin (so
// world (0, 0) is screen (160, 90)).
import { createCamera2D, createTransform, vec } from '../../src/engine/components/factories';
import { createEmptyProject } from '../../src/engine/project/templates';
import type { AssetData, EngineComponent, EntityData, ProjectData, SceneSettings, Vector2 } from '../../src/shared/types';

export const SCREEN = { width: 320, height: 180 };

let counter = 0;

export function fixtureEntity(
  name: string,
  position: Vector2,
  components: EngineComponent[],
  scale: Vector2 = vec(1, 1),
): EntityData {
  counter += 1;
  const transform = { ...createTransform(position), scale };
  return { id: `entity_${name}_${counter}`, name, enabled: true, parentId: null, children: [], components: [transform, ...components] };
}

export function fixtureProject(name: string, entities: EntityData[], options: { settings?: SceneSettings; assets?: AssetData[] } = {}): ProjectData {
  const project = createEmptyProject();
  const scene = project.scenes[0];
  const camera = fixtureEntity('camera', vec(0, 0), [createCamera2D(vec(SCREEN.width, SCREEN.height))]);
  scene.entities = [camera, ...entities];
  scene.rootEntityIds = scene.entities.map((entity) => entity.id);
  if (options.settings) scene.settings = options.settings;
  project.name = name;
  project.settings.width = SCREEN.width;
  project.settings.height = SCREEN.height;
  project.assets = options.assets ?? [];
  return project;
}

export function imageAsset(id: string, name: string, src: string, width: number, height: number, filterMode: 'nearest' | 'linear' = 'nearest'): AssetData {
  return {
    id,
    name,
    type: 'image',
    mimeType: 'image/png',
    src,
    size: src.length,
    width,
    height,
    spriteImport: {
      textureType: 'sprite',
      spriteMode: 'single',
      pixelsPerUnit: 100,
      filterMode,
      wrapMode: 'clamp',
      slice: { mode: 'cell-size', cellWidth: 32, cellHeight: 32, columns: 1, rows: 1, offset: vec(0, 0), padding: vec(0, 0) },
    },
  };
}

export function fontAsset(id: string, name: string, bytes: Buffer): AssetData {
  return { id, name, type: 'font', mimeType: 'font/ttf', src: `data:font/ttf;base64,${bytes.toString('base64')}`, size: bytes.length };
}

/** Build options of a web build at the fixture's screen size. */
export function webBuildOptions(appName: string) {
  return { target: 'web', width: SCREEN.width, height: SCREEN.height, fullscreen: false, resizable: true, appName };
}
