import { describe, expect, it } from 'vitest';
import type { EngineComponent, EntityData, ProjectData } from '../shared/types';
import {
  createRecentProjectPreview,
  mergeRecentProjects,
  PROJECT_FILE_ACCEPT,
  relativeTimeLabel,
  suggestedProjectFileName,
  type RecentProjectEntry,
} from './recentProjects';
import { projectFixture } from './testing/projectFixture';

function entity(id: string, components: Array<Partial<EngineComponent> & { type: EngineComponent['type'] }>, extra: Partial<EntityData> = {}): EntityData {
  return {
    id,
    name: id,
    enabled: true,
    parentId: null,
    children: [],
    components: components as EngineComponent[],
    ...extra,
  };
}

const transform = (x: number, y: number, scale = 1, rotation = 0) =>
  ({ type: 'Transform', enabled: true, position: { x, y }, scale: { x: scale, y: scale }, rotation }) as const;
const sprite = (extra: Record<string, unknown> = {}) =>
  ({ type: 'SpriteRenderer', enabled: true, assetId: null, tint: '#ff0000', alpha: 1, size: { x: 32, y: 16 }, anchor: { x: 0.5, y: 0.5 }, ...extra }) as never;

function sceneProject(entities: EntityData[], extra: Partial<ProjectData> = {}): ProjectData {
  return projectFixture({
    scenes: [{ schemaVersion: 1, id: 'scene_1', name: 'Level 1', entities, rootEntityIds: entities.map((e) => e.id) }],
    ...extra,
  });
}

describe('suggestedProjectFileName', () => {
  it.each([
    ['  My Game!!', 'my-game.velto'],
    ['!!!', 'game.velto'],
    ['Space Race 2', 'space-race-2.velto'],
    ['Ünïcode__Name', 'n-code-name.velto'],
    ['', 'game.velto'],
  ])('%j gives %j', (name, expected) => {
    expect(suggestedProjectFileName(name)).toBe(expected);
  });
});

describe('relativeTimeLabel', () => {
  const now = Date.UTC(2026, 5, 15, 12, 0, 0);
  const seconds = 1000;
  const minutes = 60 * seconds;
  const hours = 60 * minutes;
  const days = 24 * hours;
  it.each([
    [0, 'Just now'],
    [-5 * minutes, 'Just now'],
    [59 * seconds, 'Just now'],
    [90 * seconds, '1 minute ago'],
    [59 * minutes, '59 minutes ago'],
    [60 * minutes, '1 hour ago'],
    [5 * hours, '5 hours ago'],
    [25 * hours, 'Yesterday'],
    [2 * days, '2 days ago'],
    [6 * days + 23 * hours, '6 days ago'],
  ])('%d ms ago reads %j', (ago, expected) => {
    expect(relativeTimeLabel(now - ago, now)).toBe(expected);
  });

  it('older times show a short date, with the year only when it differs', () => {
    const sameYear = relativeTimeLabel(now - 30 * days, now);
    const lastYear = relativeTimeLabel(now - 400 * days, now);
    expect(sameYear).not.toMatch(/2026/);
    expect(lastYear).toMatch(/2025/);
  });
});

describe('mergeRecentProjects', () => {
  const entry = (path: string, projectId?: string): RecentProjectEntry => ({ path, name: path, lastOpenedAt: 1, ...(projectId ? { projectId } : {}) });
  it('drops repeated desktop entries and local entries a desktop entry stands for', () => {
    const local = [entry('velto:local-workspace', 'p1'), entry('velto:local-workspace', 'p9')];
    const desktop = [entry('/a.velto', 'p1'), entry('/a.velto', 'p2'), entry('/b.velto', 'p1'), entry('/c.velto')];
    expect(mergeRecentProjects(local, desktop).map((e) => `${e.path}:${e.projectId ?? '-'}`)).toEqual([
      'velto:local-workspace:p9',
      '/a.velto:p1',
      '/c.velto:-',
    ]);
  });

  it('the accepted file types list every project form', () => {
    expect(PROJECT_FILE_ACCEPT).toBe('.velto,.velto.json,.json,application/x-velto-project,application/json');
  });
});

describe('createRecentProjectPreview', () => {
  it('a project without scenes is an empty scene with the default view', () => {
    const preview = createRecentProjectPreview(projectFixture({ scenes: [], settings: { width: 1, height: 1, backgroundColor: 'red', gridSize: 8 } }));
    expect(preview).toEqual({
      backgroundColor: '#111613',
      sceneName: 'Empty scene',
      entityCount: 0,
      viewBox: { x: -160, y: -90, width: 320, height: 180 },
      shapes: [],
    });
  });

  it('places children by their parent chain without turning offsets by the parent rotation', () => {
    const parent = entity('parent', [transform(100, 50, 2, 45)]);
    const child = entity('child', [transform(10, 5, 1, 15), sprite()], { parentId: 'parent' });
    const preview = createRecentProjectPreview(sceneProject([parent, child]));
    expect(preview.sceneName).toBe('Level 1');
    expect(preview.entityCount).toBe(2);
    // World (120, 60), scale 2: 64 by 32, anchored at its centre.
    expect(preview.shapes).toEqual([{ x: 88, y: 44, width: 64, height: 32, rotation: 60, color: '#ff0000', alpha: 1 }]);
  });

  it('a parent cycle falls back to the entities own placement instead of looping', () => {
    const a = entity('a', [transform(10, 0), sprite()], { parentId: 'b' });
    const b = entity('b', [transform(0, 10)], { parentId: 'a' });
    const preview = createRecentProjectPreview(sceneProject([a, b]));
    expect(preview.shapes).toHaveLength(1);
    expect(Number.isFinite(preview.shapes[0].x)).toBe(true);
  });

  it.each([
    ['white tint over a picture without a data URL', { assetId: 'hero', tint: '#FFFFFF' }, 'https://x/hero.png', '#9fe870', false],
    ['no tint and a named picture', { assetId: 'hero', tint: 'none' }, 'https://x/hero.png', '#dbe6dc', false],
    ['no tint and no picture', { tint: '' }, '', '#9fe870', false],
    ['white tint over a data image', { assetId: 'hero', tint: '#fff' }, 'data:image/png;base64,AAAA', '#fff', true],
  ])('%s is drawn %s', (_label, rendererFields, src, color, hasImage) => {
    const project = sceneProject([entity('e', [transform(0, 0), sprite(rendererFields)])], {
      assets: [{ id: 'hero', name: 'hero.png', type: 'image', mimeType: 'image/png', src, size: 4, width: 48, height: 24 }],
    });
    const [shape] = createRecentProjectPreview(project).shapes;
    expect(shape.color).toBe(color);
    expect(shape.image !== undefined).toBe(hasImage);
    if (hasImage) expect(shape.image).toMatchObject({ sourceX: 0, sourceY: 0, sourceWidth: 48, sourceHeight: 24 });
  });

  it('skips disabled entities and renderers, clamps alpha and keeps at most 24 shapes', () => {
    const entities = [
      entity('off', [transform(0, 0), sprite()], { enabled: false }),
      entity('hidden', [transform(0, 0), sprite({ enabled: false })]),
      entity('faint', [transform(0, 0), sprite({ alpha: 0 })]),
      ...Array.from({ length: 30 }, (_, i) => entity(`e${i}`, [transform(i, 0), sprite()])),
    ];
    const preview = createRecentProjectPreview(sceneProject(entities));
    expect(preview.shapes).toHaveLength(24);
    expect(preview.shapes[0].alpha).toBe(0.16);
  });

  it('a primary camera centres the view on itself with its zoomed viewport', () => {
    const camera = entity('cam', [transform(200, 100), { type: 'Camera2D', enabled: true, primary: true, zoom: 2, viewport: { x: 640, y: Number.NaN } } as never]);
    const preview = createRecentProjectPreview(sceneProject([camera]));
    // Height falls back to the project height (360) and is halved by the zoom.
    expect(preview.viewBox).toEqual({ x: 40, y: 10, width: 320, height: 180 });
  });

  it('without a camera the view wraps the shapes with a margin at 16:9', () => {
    const preview = createRecentProjectPreview(sceneProject([entity('e', [transform(0, 0), sprite({ size: { x: 400, y: 20 } })])]));
    // 400 + 64 wide; the height grows to 464 / (16 / 9) = 261.
    expect(preview.viewBox).toEqual({ x: -232, y: -130.5, width: 464, height: 261 });
  });

  it('without camera or shapes the view follows the project width', () => {
    const preview = createRecentProjectPreview(sceneProject([]));
    expect(preview.viewBox).toEqual({ x: -320, y: -180, width: 640, height: 360 });
  });

  it('an animator names the picture through its controller default state', () => {
    const animated = entity('e', [transform(0, 0), sprite({ tint: 'x' }), { type: 'Animator', enabled: true, controllerId: 'ctrl', clipIds: ['other'], defaultClipId: null } as never]);
    const project = sceneProject([animated], {
      animatorControllers: [{ id: 'ctrl', name: 'c', defaultStateId: 's', parameters: [], states: [{ id: 's', clipId: 'run' } as never], transitions: [] }],
      animations: [{ id: 'run', name: 'run', duration: 1, loop: true, speed: 1, tracks: [], frames: [{ id: 'f', spriteAssetId: 'frame' }] }],
      assets: [
        { id: 'sheet', name: 'sheet.png', type: 'image', mimeType: 'image/png', src: 'data:image/png;base64,AA', size: 2, width: 128, height: 64 },
        {
          id: 'frame',
          name: 'frame',
          type: 'sprite-frame',
          mimeType: 'application/x-velto-sprite-frame',
          src: '',
          size: 0,
          spriteFrame: { sourceAssetId: 'sheet', rect: { x: 32, y: 0, width: 32, height: 32 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
        },
      ],
    });
    const [shape] = createRecentProjectPreview(project).shapes;
    expect(shape.color).toBe('#dbe6dc');
    expect(shape.image).toEqual({ src: 'data:image/png;base64,AA', sourceX: 32, sourceY: 0, sourceWidth: 32, sourceHeight: 32, imageWidth: 128, imageHeight: 64 });
  });
});
