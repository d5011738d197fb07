import type { Vector2 } from '../../shared/types/components';
import type { ParsedTextureAtlas, ParsedTextureAtlasFrame, SpriteFrameData } from '../../shared/types/assets';

type JsonObject = Record<string, unknown>;

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Atlas tools write sizes as w/h or width/height.
function sizeMember(record: JsonObject, short: 'w' | 'h'): number {
  return Number(record[short] !== undefined ? record[short] : record[short === 'w' ? 'width' : 'height']);
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function parseAtlasFrame(name: string, entry: unknown, sourceAssetId: string): ParsedTextureAtlasFrame | null {
  if (!isObject(entry) || !isObject(entry.frame)) return null;
  const x = Number(entry.frame.x);
  const y = Number(entry.frame.y);
  const width = sizeMember(entry.frame, 'w');
  const height = sizeMember(entry.frame, 'h');
  if (![x, y, width, height].every(Number.isFinite) || width <= 0 || height <= 0) return null;

  const storedPivot = isObject(entry.pivot) ? entry.pivot : {};
  let pivot: Vector2 = { x: finiteOr(storedPivot.x, 0.5), y: finiteOr(storedPivot.y, 0.5) };
  const frame: SpriteFrameData = {
    sourceAssetId,
    rect: { x, y, width, height },
    pivot,
    border: { left: 0, top: 0, right: 0, bottom: 0 },
  };

  if (isObject(entry.sourceSize) && isObject(entry.spriteSourceSize)) {
    const sourceWidth = sizeMember(entry.sourceSize, 'w');
    const sourceHeight = sizeMember(entry.sourceSize, 'h');
    const trimX = Number(entry.spriteSourceSize.x);
    const trimY = Number(entry.spriteSourceSize.y);
    const trimmed = [sourceWidth, sourceHeight, trimX, trimY].every(Number.isFinite) && sourceWidth > 0 && sourceHeight > 0;
    if (trimmed) {
      // The pivot is given relative to the untrimmed sprite; the frame only holds the trimmed pixels.
      pivot = {
        x: (pivot.x * sourceWidth - trimX) / width,
        y: (pivot.y * sourceHeight - trimY) / height,
      };
      frame.pivot = pivot;
      frame.sourceSize = { width: sourceWidth, height: sourceHeight };
      frame.trimOffset = { x: trimX, y: trimY };
    }
  }
  if (entry.rotated === true) frame.rotated = true;
  return { name, frame };
}

/**
 * Reads a texture-atlas description (frames as an array with `filename`s or as an
 * object keyed by name). Gives null when the text is no atlas with at least one
 * usable frame, so a plain JSON file stays a plain JSON asset.
 */
export function parseTextureAtlas(text: string, sourceAssetId: string): ParsedTextureAtlas | null {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(data)) return null;

  const entries: Array<[string, unknown]> = Array.isArray(data.frames)
    ? data.frames.map((entry: unknown, index: number) => [
        isObject(entry) && typeof entry.filename === 'string' ? entry.filename : `frame_${index}`,
        entry,
      ])
    : isObject(data.frames)
      ? Object.entries(data.frames)
      : [];

  const frames: ParsedTextureAtlasFrame[] = [];
  for (const [name, entry] of entries) {
    const parsed = parseAtlasFrame(name, entry, sourceAssetId);
    if (parsed) frames.push(parsed);
  }
  if (frames.length === 0) return null;

  const atlas: ParsedTextureAtlas = { frames };
  const meta = isObject(data.meta) ? data.meta : {};
  if (typeof meta.image === 'string') atlas.imageName = meta.image;
  else if (typeof meta.textureFileName === 'string') atlas.imageName = meta.textureFileName;
  return atlas;
}
