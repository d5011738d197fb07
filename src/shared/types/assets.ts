// Asset records: every piece of content a project uses, and the sprite-import,
// sprite-frame and physics-material data carried on them.

import type { Vector2 } from './components';
import type { ScriptPropertyMetadata, ScriptSourceMap } from './scripting';

export const ASSET_TYPES = [
  'image',
  'sprite-frame',
  'spritesheet',
  'audio',
  'font',
  'json',
  'script',
  'tilemap',
  'animation',
  'animator-controller',
  'physics-material',
] as const;

export type AssetType = (typeof ASSET_TYPES)[number];

export const SPRITE_FRAME_MIME_TYPE = 'application/x-velto-sprite-frame';
export const ANIMATION_MIME_TYPE = 'application/x-velto-animation';
export const ANIMATOR_CONTROLLER_MIME_TYPE = 'application/x-velto-animator-controller';
export const PHYSICS_MATERIAL_MIME_TYPE = 'application/x-velto-physics-material';
export const PROJECT_MIME_TYPE = 'application/x-velto-project';
export const SCRIPT_MIME_TYPE = 'text/typescript';
export const FALLBACK_MIME_TYPE = 'application/octet-stream';

export type SpriteMode = 'single' | 'multiple';
export type SpriteFilterMode = 'nearest' | 'linear';
export type SpriteWrapMode = 'clamp' | 'repeat';
export type SpriteSliceMode = 'cell-size' | 'cell-count' | 'automatic' | 'manual';

export interface SpriteSliceSettings {
  mode: SpriteSliceMode;
  cellWidth: number;
  cellHeight: number;
  columns: number;
  rows: number;
  offset: Vector2;
  padding: Vector2;
}

export interface SpriteImportSettings {
  textureType: 'sprite';
  spriteMode: SpriteMode;
  pixelsPerUnit: number;
  filterMode: SpriteFilterMode;
  wrapMode: SpriteWrapMode;
  slice: SpriteSliceSettings;
}

export interface SpriteFrameRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface SpriteFrameBorder {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface SpriteFrameSize {
  width: number;
  height: number;
}

export interface SpriteFrameData {
  /** The image asset the frame is cut from. */
  sourceAssetId: string;
  /** Rectangle in the source image, origin top left, in pixels. */
  rect: SpriteFrameRect;
  /** Pivot as fractions of the frame size: (0, 0) top left, (1, 1) bottom right. */
  pivot: Vector2;
  /** Nine-slice border in pixels. */
  border: SpriteFrameBorder;
  /** The atlas stores these pixels rotated 90 degrees clockwise. */
  rotated?: boolean;
  /** Untrimmed sprite size given by an atlas. */
  sourceSize?: SpriteFrameSize;
  /** Where the trimmed rectangle sits inside the untrimmed sprite. */
  trimOffset?: Vector2;
}

export interface PhysicsMaterial2D {
  id: string;
  name: string;
  /** 0..1 */
  friction: number;
  /** 0..1 */
  bounciness: number;
  /** Greater than 0. */
  density: number;
}

export interface AssetData {
  id: string;
  name: string;
  type: AssetType;
  mimeType: string;
  folderId?: string | null;
  /** Project-relative path of the asset's file on the desktop; absent for inline assets. */
  sourcePath?: string;
  /** Modification time of the file in ms since 1970-01-01 UTC, as last seen by the host. */
  sourceModifiedAt?: number;
  /** Editor-only: the file changed outside the editor since it was last stored. */
  sourceChanged?: boolean;
  /** Editor-only: the file could not be found. */
  missing?: boolean;
  /** The content as a data URL; empty for assets without content of their own. */
  src: string;
  /** Content length in bytes; 0 for assets without content of their own. */
  size: number;
  width?: number;
  height?: number;
  sourceText?: string;
  compiledSource?: string;
  /**
   * Set by the script compiler with `compiledSource`: the module keeps no state of its own, so
   * one evaluation may serve every instance of the script in a running scene.
   */
  statelessModule?: boolean;
  diagnostics?: string[];
  scriptProperties?: ScriptPropertyMetadata[];
  sourceMap?: ScriptSourceMap;
  physicsMaterial?: PhysicsMaterial2D;
  spriteImport?: SpriteImportSettings;
  spriteFrame?: SpriteFrameData;
  animationClipId?: string;
  animatorControllerId?: string;
}

/** A frame read from a texture-atlas description. */
export interface ParsedTextureAtlasFrame {
  name: string;
  frame: SpriteFrameData;
}

export interface ParsedTextureAtlas {
  imageName?: string;
  frames: ParsedTextureAtlasFrame[];
}

/** Frames whose names share a stem and differ by a trailing number. */
export interface SpriteFrameGroup {
  name: string;
  frameIds: string[];
}
