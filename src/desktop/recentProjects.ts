// The recent-projects list as the front end sees it: the thumbnail record
// computed when a project is remembered, the suggested file name, the
// relative-time labels, the untitled-name fix-up and the start screen's merge.
// DOM-free, so Node tools can use it.
import type {
  AnimatorComponent,
  AssetData,
  Camera2DComponent,
  EngineComponent,
  EntityData,
  ProjectData,
  SceneData,
  SpriteRendererComponent,
  TransformComponent,
} from '../shared/types';

export const LOCAL_WORKSPACE_PATH = 'velto:local-workspace';
export const PROJECT_FILE_ACCEPT = ['.velto', '.velto.json', '.json', 'application/x-velto-project', 'application/json'].join(',');

export const MAX_THUMBNAIL_SHAPES = 24;
const DEFAULT_BACKGROUND = '#111613';
const NAMED_PICTURE_COLOR = '#dbe6dc';
const PLAIN_SHAPE_COLOR = '#9fe870';
const THUMBNAIL_RATIO = 16 / 9;

export interface ThumbnailViewBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface ThumbnailImage {
  src: string;
  sourceX: number;
  sourceY: number;
  sourceWidth: number;
  sourceHeight: number;
  imageWidth: number;
  imageHeight: number;
}

export interface ThumbnailShape {
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
  color: string;
  alpha: number;
  image?: ThumbnailImage;
}

/** The `preview` member of a recent entry. */
export interface RecentProjectPreview {
  backgroundColor: string;
  sceneName: string;
  entityCount: number;
  viewBox: ThumbnailViewBox;
  shapes: ThumbnailShape[];
}

export interface RecentProjectEntry {
  /** Null for the local workspace entry. */
  lastOpenedAt: number | null;
  name: string;
  path: string;
  preview?: RecentProjectPreview;
  projectId?: string;
}

const HEX_COLOR = /^#[0-9a-f]{3,8}$/i;

export function isHexColor(value: unknown): value is string {
  return typeof value === 'string' && HEX_COLOR.test(value);
}

function round2(value: number): number {
  return Math.round(value * 100) / 100;
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

interface Placement {
  x: number;
  y: number;
  scaleX: number;
  scaleY: number;
  rotation: number;
}

function componentOf<T extends EngineComponent['type']>(
  entity: EntityData,
  type: T,
): Extract<EngineComponent, { type: T }> | undefined {
  return (entity.components ?? []).find((component) => component?.type === type) as
    | Extract<EngineComponent, { type: T }>
    | undefined;
}

function ownPlacement(entity: EntityData): Placement {
  const transform = componentOf(entity, 'Transform') as Partial<TransformComponent> | undefined;
  return {
    x: finiteOr(transform?.position?.x, 0),
    y: finiteOr(transform?.position?.y, 0),
    scaleX: finiteOr(transform?.scale?.x, 1),
    scaleY: finiteOr(transform?.scale?.y, 1),
    rotation: finiteOr(transform?.rotation, 0),
  };
}

/** World placement by the parent chain; the parent's rotation does not turn the child's offset. */
function placementResolver(scene: SceneData): (entity: EntityData) => Placement {
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const memo = new Map<string, Placement>();
  const resolve = (entity: EntityData, chain: Set<string>): Placement => {
    const known = memo.get(entity.id);
    if (known) return known;
    const own = ownPlacement(entity);
    const parent = entity.parentId ? byId.get(entity.parentId) : undefined;
    // An entity met again on its own chain (a cycle) falls back to its own placement.
    if (!parent || chain.has(entity.id)) return own;
    chain.add(entity.id);
    const base = resolve(parent, chain);
    const world: Placement = {
      x: base.x + own.x * base.scaleX,
      y: base.y + own.y * base.scaleY,
      scaleX: base.scaleX * own.scaleX,
      scaleY: base.scaleY * own.scaleY,
      rotation: base.rotation + own.rotation,
    };
    memo.set(entity.id, world);
    return world;
  };
  return (entity) => resolve(entity, new Set());
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** The sprite an animator shows first: its clip's first frame, else the first sprite key. */
function animatorSprite(project: ProjectData, animator: Partial<AnimatorComponent>): string | undefined {
  let clipId = nonEmptyText(animator.defaultClipId);
  if (!clipId && animator.controllerId) {
    const controller = (project.animatorControllers ?? []).find((entry) => entry.id === animator.controllerId);
    const state = controller?.states?.find((entry) => entry.id === controller.defaultStateId);
    clipId = nonEmptyText(state?.clipId);
  }
  clipId ??= nonEmptyText(animator.clipIds?.[0]);
  if (!clipId) return undefined;
  const clip = (project.animations ?? []).find((entry) => entry.id === clipId);
  if (!clip) return undefined;
  const frameSprite = nonEmptyText(clip.frames?.[0]?.spriteAssetId);
  if (frameSprite) return frameSprite;
  const track = (clip.tracks ?? []).find((entry) => entry.property === 'sprite.assetId');
  for (const keyframe of track?.keyframes ?? []) {
    if (typeof keyframe.value === 'string') return keyframe.value;
  }
  return undefined;
}

function isDataImage(src: unknown): src is string {
  return typeof src === 'string' && src.startsWith('data:image/');
}

function pictureImage(
  project: ProjectData,
  asset: AssetData | undefined,
  width: number,
  height: number,
): ThumbnailImage | undefined {
  if (!asset) return undefined;
  if (asset.type === 'sprite-frame' && asset.spriteFrame) {
    const source = (project.assets ?? []).find((entry) => entry.id === asset.spriteFrame?.sourceAssetId);
    const rect = asset.spriteFrame.rect;
    if (!source || !isDataImage(source.src) || !rect) return undefined;
    return {
      src: source.src,
      sourceX: round2(finiteOr(rect.x, 0)),
      sourceY: round2(finiteOr(rect.y, 0)),
      sourceWidth: round2(finiteOr(rect.width, width)),
      sourceHeight: round2(finiteOr(rect.height, height)),
      imageWidth: round2(finiteOr(source.width, finiteOr(rect.x, 0) + finiteOr(rect.width, width))),
      imageHeight: round2(finiteOr(source.height, finiteOr(rect.y, 0) + finiteOr(rect.height, height))),
    };
  }
  if ((asset.type === 'image' || asset.type === 'spritesheet') && isDataImage(asset.src)) {
    const imageWidth = round2(finiteOr(asset.width, width));
    const imageHeight = round2(finiteOr(asset.height, height));
    return { src: asset.src, sourceX: 0, sourceY: 0, sourceWidth: imageWidth, sourceHeight: imageHeight, imageWidth, imageHeight };
  }
  return undefined;
}

function isPureWhite(color: string): boolean {
  return ['#fff', '#ffffff', '#ffffffff'].includes(color.toLowerCase());
}

function spriteShape(project: ProjectData, entity: EntityData, world: Placement): ThumbnailShape | null {
  const renderer = componentOf(entity, 'SpriteRenderer') as Partial<SpriteRendererComponent> | undefined;
  if (!renderer || renderer.enabled === false) return null;
  const animator = componentOf(entity, 'Animator') as Partial<AnimatorComponent> | undefined;
  const pictureId = nonEmptyText(renderer.assetId) ?? (animator ? animatorSprite(project, animator) : undefined);
  const width = Math.max(2, Math.abs(finiteOr(renderer.size?.x, 16) * world.scaleX));
  const height = Math.max(2, Math.abs(finiteOr(renderer.size?.y, 16) * world.scaleY));
  const asset = pictureId ? (project.assets ?? []).find((entry) => entry.id === pictureId) : undefined;
  const image = pictureId ? pictureImage(project, asset, width, height) : undefined;
  let color = isHexColor(renderer.tint) ? renderer.tint : pictureId ? NAMED_PICTURE_COLOR : PLAIN_SHAPE_COLOR;
  // A white tint over a picture that cannot be shown would draw nothing visible.
  if (pictureId && !image && isPureWhite(color)) color = PLAIN_SHAPE_COLOR;
  const shape: ThumbnailShape = {
    x: round2(world.x - width * finiteOr(renderer.anchor?.x, 0.5)),
    y: round2(world.y - height * finiteOr(renderer.anchor?.y, 0.5)),
    width: round2(width),
    height: round2(height),
    rotation: round2(world.rotation),
    color,
    alpha: round2(Math.min(1, Math.max(0.16, finiteOr(renderer.alpha, 1)))),
  };
  if (image) shape.image = image;
  return shape;
}

function roundBox(box: ThumbnailViewBox): ThumbnailViewBox {
  return { x: round2(box.x), y: round2(box.y), width: round2(box.width), height: round2(box.height) };
}

function centredBox(cx: number, cy: number, width: number, height: number): ThumbnailViewBox {
  return { x: cx - width / 2, y: cy - height / 2, width, height };
}

function cameraBox(
  project: ProjectData,
  scene: SceneData,
  placementOf: (entity: EntityData) => Placement,
): ThumbnailViewBox | null {
  for (const entity of scene.entities) {
    if (entity.enabled !== true) continue;
    const camera = componentOf(entity, 'Camera2D') as Partial<Camera2DComponent> | undefined;
    if (!camera || camera.enabled === false || camera.primary !== true) continue;
    const zoom = Math.max(0.05, finiteOr(camera.zoom, 1));
    const viewportX = finiteOr(camera.viewport?.x, finiteOr(project.settings?.width, 0));
    const viewportY = finiteOr(camera.viewport?.y, finiteOr(project.settings?.height, 0));
    const world = placementOf(entity);
    return centredBox(world.x, world.y, Math.max(160, viewportX / zoom), Math.max(90, viewportY / zoom));
  }
  return null;
}

function shapesBox(shapes: ThumbnailShape[]): ThumbnailViewBox {
  const minX = Math.min(...shapes.map((shape) => shape.x));
  const minY = Math.min(...shapes.map((shape) => shape.y));
  const maxX = Math.max(...shapes.map((shape) => shape.x + shape.width));
  const maxY = Math.max(...shapes.map((shape) => shape.y + shape.height));
  let width = Math.max(160, maxX - minX + 64);
  let height = Math.max(90, maxY - minY + 64);
  if (width / height < THUMBNAIL_RATIO) width = height * THUMBNAIL_RATIO;
  else height = width / THUMBNAIL_RATIO;
  return centredBox((minX + maxX) / 2, (minY + maxY) / 2, width, height);
}

function activeScene(project: ProjectData): SceneData | undefined {
  const scenes = Array.isArray(project.scenes) ? project.scenes : [];
  return scenes.find((scene) => scene.id === project.activeSceneId) ?? scenes[0];
}

/** The thumbnail record of a project's active scene, as remembered with a recent entry. */
export function createRecentProjectPreview(project: ProjectData): RecentProjectPreview {
  const backgroundColor = isHexColor(project.settings?.backgroundColor) ? project.settings.backgroundColor : DEFAULT_BACKGROUND;
  const scene = activeScene(project);
  if (!scene) {
    return { backgroundColor, sceneName: 'Empty scene', entityCount: 0, viewBox: { x: -160, y: -90, width: 320, height: 180 }, shapes: [] };
  }
  const entities = Array.isArray(scene.entities) ? scene.entities : [];
  const safeScene = { ...scene, entities };
  const placementOf = placementResolver(safeScene);
  const shapes: ThumbnailShape[] = [];
  for (const entity of entities) {
    if (shapes.length >= MAX_THUMBNAIL_SHAPES) break;
    if (entity.enabled !== true) continue;
    const shape = spriteShape(project, entity, placementOf(entity));
    if (shape) shapes.push(shape);
  }
  let viewBox = cameraBox(project, safeScene, placementOf);
  if (!viewBox && shapes.length > 0) viewBox = shapesBox(shapes);
  if (!viewBox) {
    const width = Math.max(320, finiteOr(project.settings?.width, 320));
    viewBox = centredBox(0, 0, width, width / THUMBNAIL_RATIO);
  }
  return {
    backgroundColor,
    sceneName: nonEmptyText(scene.name) ?? 'Untitled scene',
    entityCount: entities.length,
    viewBox: roundBox(viewBox),
    shapes,
  };
}

/** "  My Game!!" → "my-game.velto"; a name with nothing usable → "game.velto". */
export function suggestedProjectFileName(name: string): string {
  const stem = name
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `${stem || 'game'}.velto`;
}

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

function plural(count: number, unit: string): string {
  return `${count} ${unit}${count === 1 ? '' : 's'} ago`;
}

/** "Just now", "5 minutes ago", "Yesterday", "3 days ago", else a short date. */
export function relativeTimeLabel(time: number, now: number = Date.now()): string {
  const elapsed = Math.max(0, now - time);
  if (elapsed < MINUTE) return 'Just now';
  if (elapsed < HOUR) return plural(Math.max(1, Math.floor(elapsed / MINUTE)), 'minute');
  if (elapsed < DAY) return plural(Math.max(1, Math.floor(elapsed / HOUR)), 'hour');
  const days = Math.max(1, Math.floor(elapsed / DAY));
  if (days === 1) return 'Yesterday';
  if (days < 7) return `${days} days ago`;
  const date = new Date(time);
  const sameYear = date.getFullYear() === new Date(now).getFullYear();
  return date.toLocaleDateString(undefined, { month: 'short', day: 'numeric', ...(sameYear ? {} : { year: 'numeric' }) });
}

const UNTITLED_NAMES = new Set(['untitled game', 'untitled project']);

/** The file's base name without its project extension, e.g. "/games/space-race.velto" → "space-race". */
export function projectNameFromPath(path: string): { base: string; stem: string } {
  const base = path.split(/[/\\]/).pop() ?? '';
  const stem = base.replace(/\.velto\.json$|\.velto$|\.json$/i, '').trim();
  return { base, stem };
}

/** A document still called "Untitled Project" takes the name of the file it was opened from. */
export function fixUntitledProjectName<P extends { name?: unknown }>(project: P, path: string): P {
  if (typeof project.name !== 'string' || !UNTITLED_NAMES.has(project.name.trim().toLowerCase())) return project;
  const { base, stem } = projectNameFromPath(path);
  if (stem === '' || stem === base) return project;
  return { ...project, name: stem };
}

/**
 * The start screen's list: desktop entries without repeated paths or project
 * ids, preceded by the local entries that none of them already stands for.
 */
export function mergeRecentProjects(local: RecentProjectEntry[], desktop: RecentProjectEntry[]): RecentProjectEntry[] {
  const paths = new Set<string>();
  const ids = new Set<string>();
  const kept: RecentProjectEntry[] = [];
  for (const entry of desktop) {
    if (paths.has(entry.path)) continue;
    if (entry.projectId !== undefined && ids.has(entry.projectId)) continue;
    paths.add(entry.path);
    if (entry.projectId !== undefined) ids.add(entry.projectId);
    kept.push(entry);
  }
  const localKept = local.filter(
    (entry) => !paths.has(entry.path) && (entry.projectId === undefined || !ids.has(entry.projectId)),
  );
  return [...localKept, ...kept];
}
