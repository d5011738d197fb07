import type { AssetType } from '../../shared/types/assets';

/** Largest file the importer accepts: 64 MiB. */
export const MAX_ASSET_FILE_BYTES = 67108864;

const MEDIA_TYPE_ASSET_TYPES: ReadonlyMap<string, AssetType> = new Map<string, AssetType>([
  ['image/png', 'image'],
  ['image/jpeg', 'image'],
  ['image/webp', 'image'],
  ['application/json', 'json'],
  ['audio/mpeg', 'audio'],
  ['audio/wav', 'audio'],
  ['audio/ogg', 'audio'],
  ['font/ttf', 'font'],
  ['font/otf', 'font'],
  ['font/woff', 'font'],
  ['font/woff2', 'font'],
]);

/** The last dot-separated part of a file name, in lower case. */
export function fileNameExtension(name: string): string {
  const dot = name.lastIndexOf('.');
  return name.slice(dot + 1).toLowerCase();
}

/**
 * The asset type of an imported file, or null when it is not supported. TypeScript
 * files are recognised by extension first, because browsers give them anything from
 * "video/mp2t" to nothing as a media type.
 */
export function detectAssetType(name: string, mimeType: string): AssetType | null {
  const extension = fileNameExtension(name);
  if (extension === 'ts' || extension === 'tsx') return 'script';
  const byMediaType = MEDIA_TYPE_ASSET_TYPES.get(mimeType);
  if (byMediaType) return byMediaType;
  if (extension === 'json') return 'json';
  return null;
}

export function assetSizeLimitMessage(name: string): string {
  return `${name} exceeds the 64 MB asset limit`;
}

export function unsupportedAssetTypeMessage(name: string): string {
  return `${name} is not a supported asset type`;
}

export function unreadableAssetMessage(name: string): string {
  return `Unable to read ${name}`;
}

export const UNDECODABLE_IMAGE_MESSAGE = 'Unable to decode image';
