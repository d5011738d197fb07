// The editor store's state and actions. Panels read fields through selectors and
// change the document only through these actions.
import type { AnimatorSnapshot } from '../../runtime/animation/animationTypes';
import type {
  AnimationClip,
  AnimationEventMarker,
  AnimationProperty,
  AnimationState,
  AnimatorController,
  AnimatorParameter,
  AnimatorTransition,
  AssetData,
  AudioMixerSettings,
  ComponentType,
  EngineComponent,
  InputBinding,
  InputBindingKind,
  PhysicsMaterial2D,
  PrefabData,
  ProjectData,
  SceneSettings,
  ScriptSourceLocation,
  SpriteFrameData,
  SpriteImportSettings,
  TilemapLayer,
  TouchControlsSettings,
  Vector2,
} from '../../shared/types';
import type { AssetFile } from '../../engine/assets/AssetLoader';
import type { EntityUpdate } from '../../engine/core/Scene';

export type PlayMode = 'editing' | 'playing' | 'paused';
export type ConsoleLevel = 'info' | 'warning' | 'error';
export type TransformTool = 'select' | 'move' | 'rotate' | 'scale' | 'collider';
export type TilemapTool = 'paint' | 'erase' | 'rectangle';

export interface ConsoleEntry {
  id: string;
  level: ConsoleLevel;
  message: string;
  /** Milliseconds since 1970-01-01 UTC. */
  timestamp: number;
  /** Shown as "Editor" when absent. */
  source?: string;
  location?: ScriptSourceLocation;
}

export interface AnimationPreview {
  clipId: string;
  time: number;
  playing: boolean;
}

/** The runtime animator's state of one entity while a game plays. */
export type { AnimatorSnapshot };

export interface EditorFields {
  project: ProjectData;
  selectedIds: string[];
  searchQuery: string;
  gridVisible: boolean;
  snapEnabled: boolean;
  playMode: PlayMode;
  desktopPlayMode: PlayMode;
  previewTouchControls: boolean;
  editingTouchControlsLayout: boolean;
  animationPreview: AnimationPreview | null;
  activeAnimatorControllerId: string | null;
  animatorDebug: Record<string, AnimatorSnapshot>;
  tilemapTool: TilemapTool;
  selectedTile: number;
  tilemapEditing: boolean;
  consoleEntries: ConsoleEntry[];
  transformTool: TransformTool;
  activeColliderId: string | null;
  canUndo: boolean;
  canRedo: boolean;
  isDirty: boolean;
}

export interface HistoryActions {
  undo(): void;
  redo(): void;
  beginHistoryTransaction(): void;
  endHistoryTransaction(): void;
  cancelHistoryTransaction(): void;
}

export interface SelectionActions {
  activeScene(): ProjectData['scenes'][number];
  selectEntity(id: string | null, additive?: boolean): void;
  selectEntities(ids: readonly string[], additive?: boolean): void;
  setSearchQuery(value: string): void;
  setGridVisible(value: boolean): void;
  setSnapEnabled(value: boolean): void;
  setTransformTool(value: TransformTool): void;
  setActiveCollider(value: string | null): void;
  setTilemapTool(value: TilemapTool): void;
  setSelectedTile(value: number): void;
  setTilemapEditing(value: boolean): void;
  setAnimationPreview(value: AnimationPreview | null): void;
  setActiveAnimatorController(value: string | null): void;
  setAnimatorDebug(value: Record<string, AnimatorSnapshot>): void;
  setPreviewTouchControls(value: boolean): void;
  setEditingTouchControlsLayout(value: boolean): void;
  setDesktopPlayMode(value: PlayMode): void;
}

export interface EntityActions {
  updateEntity(id: string, update: EntityUpdate): void;
  moveEntity(id: string, position: Vector2): void;
  updateComponent(entityId: string, component: EngineComponent): void;
  removeComponent(entityId: string, type: ComponentType, componentId?: string): void;
  addScriptComponent(entityId: string, scriptAssetId?: string | null): void;
  removeScriptComponent(entityId: string, componentId: string): void;
  moveScriptComponent(entityId: string, componentId: string, direction: -1 | 1): void;
  createEmptyEntity(parentId?: string | null): string;
  createSpriteEntity(assetId: string | null, position: Vector2): string;
  createTextEntity(text: string, position: Vector2, parentId?: string | null): string;
  duplicateSelection(): void;
  copySelection(): void;
  pasteClipboard(parentId?: string | null): void;
  deleteSelection(): void;
  reparentEntity(id: string, parentId: string | null): void;
}

export interface SceneActions {
  createScene(): void;
  duplicateActiveScene(): void;
  deleteActiveScene(): void;
  setActiveScene(id: string): void;
  reorderScenes(from: number, to: number): void;
  updateSceneAmbientLight(update: Partial<SceneSettings>): void;
}

export interface AudioMixerUpdate {
  masterVolume?: number;
  busVolumes?: Partial<AudioMixerSettings['busVolumes']>;
  muted?: boolean;
}

export interface SettingsActions {
  updateProjectLayers(names: readonly string[]): void;
  updateCollisionPair(a: string, b: string, value: boolean): void;
  updateAudioMixerSettings(update: AudioMixerUpdate): void;
}

export interface InputActions {
  createInputAction(name: string): void;
  removeInputAction(name: string): void;
  addInputBinding(action: string, kind: InputBindingKind): void;
  removeInputBinding(action: string, index: number): void;
  updateInputBinding(action: string, index: number, binding: InputBinding): void;
  updateTouchControls(update: Partial<TouchControlsSettings>): void;
}

export type PhysicsMaterialUpdate = Partial<Omit<PhysicsMaterial2D, 'id'>>;
export type SpriteFrameUpdate = Partial<Omit<AssetData, 'id' | 'type'>>;

export interface AssetActions {
  importAssets(files: readonly AssetFile[], folderId?: string | null): Promise<AssetData[]>;
  createAssetFolder(name?: string, parentId?: string | null): string;
  renameAssetFolder(id: string, name: string): void;
  moveAssetFolder(id: string, parentId: string | null): void;
  deleteAssetFolder(id: string): void;
  moveAssetsToFolder(ids: readonly string[], folderId: string | null): void;
  deleteAsset(id: string): void;
  deleteAssets(ids: readonly string[]): void;
  createPhysicsMaterial(): string;
  updatePhysicsMaterial(assetId: string, update: PhysicsMaterialUpdate): void;
  refreshExternalAssets(assets: readonly AssetData[]): void;
  reimportExternalAssets(): Promise<void>;
  updateSpriteImport(assetId: string, settings: SpriteImportSettings): void;
  sliceSpriteAsset(assetId: string, frames: readonly SpriteFrameData[]): void;
  updateSpriteFrame(assetId: string, update: SpriteFrameUpdate): void;
  duplicateSpriteFrame(assetId: string): string | null;
}

export type AnimationClipUpdate = Partial<Omit<AnimationClip, 'id'>>;
export type AnimationEventUpdate = Partial<Omit<AnimationEventMarker, 'id'>>;

export interface AnimationActions {
  createAnimationClip(entityId?: string): string;
  createSpriteAnimationClip(assetIds: readonly string[], entityId?: string): string;
  createAnimationsFromNamingPattern(assetIds: readonly string[]): string[];
  updateAnimationClip(clipId: string, update: AnimationClipUpdate): void;
  addSpriteAnimationFrame(clipId: string, assetId: string, index?: number): void;
  updateSpriteAnimationFrame(clipId: string, frameId: string, duration: number): void;
  moveSpriteAnimationFrame(clipId: string, from: number, to: number): void;
  removeSpriteAnimationFrame(clipId: string, frameId: string): void;
  addAnimationEvent(clipId: string, time: number, frameId?: string): string | null;
  updateAnimationEvent(clipId: string, eventId: string, update: AnimationEventUpdate): void;
  removeAnimationEvent(clipId: string, eventId: string): void;
  addAnimationKeyframe(clipId: string, property: AnimationProperty, time: number, value: number | string | null): void;
  deleteAnimationKeyframe(clipId: string, trackId: string, keyId: string): void;
  createAnimatorController(entityId?: string): string;
  updateAnimatorController(id: string, update: Partial<Omit<AnimatorController, 'id'>>): void;
  addAnimatorState(controllerId: string, clipId?: string | null): string | null;
  updateAnimatorState(controllerId: string, stateId: string, update: Partial<Omit<AnimationState, 'id'>>): void;
  removeAnimatorState(controllerId: string, stateId: string): void;
  addAnimatorParameter(controllerId: string): string | null;
  updateAnimatorParameter(controllerId: string, parameterId: string, update: Partial<Omit<AnimatorParameter, 'id'>>): void;
  removeAnimatorParameter(controllerId: string, parameterId: string): void;
  addAnimatorTransition(controllerId: string, fromStateId: string | null, toStateId: string): string | null;
  updateAnimatorTransition(
    controllerId: string,
    transitionId: string,
    update: Partial<Omit<AnimatorTransition, 'id'>>,
  ): void;
  removeAnimatorTransition(controllerId: string, transitionId: string): void;
}

export interface TilemapActions {
  paintTileAt(entityId: string, worldPoint: Vector2): void;
  fillTileRect(entityId: string, startWorld: Vector2, endWorld: Vector2): void;
  addTilemapLayer(entityId: string): void;
  updateTilemapLayer(entityId: string, layerId: string, update: Partial<Omit<TilemapLayer, 'id'>>): void;
  setActiveTilemapLayer(entityId: string, layerId: string): void;
}

export interface PrefabActions {
  createPrefabFromSelection(): PrefabData | null;
  instantiatePrefab(prefabId: string, position?: Vector2): string | null;
  deletePrefab(prefabId: string): void;
}

export interface PersistenceActions {
  saveProject(): void;
  saveDesktopProject(saveAs?: boolean): Promise<boolean>;
  loadSavedProject(): boolean;
  replaceProject(project: ProjectData): void;
}

export interface ConsoleActions {
  addConsole(level: ConsoleLevel, message: string, source?: string, location?: ScriptSourceLocation): void;
  clearConsole(): void;
}

export interface PlayActions {
  startPlay(): void;
  pausePlay(): void;
  stopPlay(): void;
}

export type EditorState = EditorFields &
  HistoryActions &
  SelectionActions &
  EntityActions &
  SceneActions &
  SettingsActions &
  InputActions &
  AssetActions &
  AnimationActions &
  TilemapActions &
  PrefabActions &
  PersistenceActions &
  ConsoleActions &
  PlayActions;
