// Everything that makes sprite frames: grid slicing, island detection, pivots,
// atlas parsing and grouping numbered frames into clips.
export { createSlicedFrame, sliceSpriteSheet } from './spriteSlicing';
export { detectOpaqueSpriteRegions } from './opaqueRegions';
export { PIVOT_PRESET_NAMES, pivotPreset, type PivotPresetName } from './pivotPresets';
export { groupSpriteFramesByNamingPattern, type NamedFrame } from './spriteFrameGroups';
export { parseTextureAtlas } from './textureAtlas';
export { applyTextureAtlasImports, type TextureAtlasImportResult } from './textureAtlasImport';
export { defaultSpriteImportSettings, defaultSpriteSliceSettings } from './spriteImport';
