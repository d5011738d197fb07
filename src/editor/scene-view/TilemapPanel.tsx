// The Tilemap tab of the bottom dock: tile tools, auto-tiling, the palette and
// the layers of the selected entity's Tilemap. While it shows a tilemap, tile
// painting in the scene view is on (`tilemapEditing`).
import { Brush, Eraser, Eye, EyeOff, PaintBucket, Plus } from 'lucide-react';
import { useEffect, type ReactNode } from 'react';
import type { AssetData, TilemapComponent, TilemapLayer } from '../../shared/types';
import { createAutotileRules } from '../../engine/components';
import { tilemapTilesetFrames } from '../../engine/assets/tilemapTileset';
import { placeholderTileColor } from '../../renderer/tilemapDrawing';
import { useEditorStore, type EditorStore, type TilemapTool } from '../store';
import './tilemapPanel.css';

const TOOLS: ReadonlyArray<{ tool: TilemapTool; label: string; icon: ReactNode }> = [
  { tool: 'paint', label: ' Paint', icon: <Brush size={13} /> },
  { tool: 'erase', label: ' Erase', icon: <Eraser size={13} /> },
  { tool: 'rectangle', label: ' Fill', icon: <PaintBucket size={13} /> },
];

const PLACEHOLDER_TILES = 32;

/** The number of palette tiles: the tileset's frames, or 32 without a tileset image. */
export function paletteSize(tileset: AssetData | undefined, assets: readonly AssetData[], tilemap: TilemapComponent): number {
  if (!tileset || !tileset.src) return PLACEHOLDER_TILES;
  const frames = tilemapTilesetFrames(tileset, assets, tilemap.tileSize, tilemap.tilesetColumns);
  return frames.length > 0 ? frames.length : PLACEHOLDER_TILES;
}

const hex = (color: number) => `#${color.toString(16).padStart(6, '0')}`;

export function TilemapPanel({ store = useEditorStore }: { store?: EditorStore }) {
  const project = store((state) => state.project);
  const selectedIds = store((state) => state.selectedIds);
  const tool = store((state) => state.tilemapTool);
  const selectedTile = store((state) => state.selectedTile);
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  const entity = selectedIds.length === 1 ? scene?.entities.find((candidate) => candidate.id === selectedIds[0]) : undefined;
  const tilemap = entity?.components.find((component): component is TilemapComponent => component.type === 'Tilemap');
  const showing = tilemap !== undefined;
  const actions = store.getState;

  useEffect(() => {
    actions().setTilemapEditing(showing);
  }, [showing, actions]);
  useEffect(() => () => actions().setTilemapEditing(false), [actions]);

  if (!entity || !tilemap) {
    return (
      <div className="velto-empty">
        <strong>Select a Tilemap</strong>
        <span>Add a Tilemap component in the Inspector to paint tiles.</span>
      </div>
    );
  }
  const layer = tilemap.layers.find((candidate) => candidate.id === tilemap.activeLayerId);
  const tilesetId = layer?.tilesetAssetId || tilemap.tilesetAssetId;
  const tileset = project.assets.find((asset) => asset.id === tilesetId && asset.type === 'image');
  const frames = tileset ? tilemapTilesetFrames(tileset, project.assets, tilemap.tileSize, tilemap.tilesetColumns) : [];
  const count = paletteSize(tileset, project.assets, tilemap);
  const rules = layer?.autotile ?? createAutotileRules();
  const updateLayer = (target: TilemapLayer, update: Partial<Omit<TilemapLayer, 'id'>>) => actions().updateTilemapLayer(entity.id, target.id, update);

  return (
    <div className="velto-tilemap-panel">
      <header className="velto-tilemap-header">
        <strong>Tilemap</strong>
        <span className="velto-muted">{entity.name}</span>
        <div className="velto-tilemap-tools" role="group" aria-label="Tile tools">
          {TOOLS.map((entry) => (
            <button key={entry.tool} type="button" className={`velto-button velto-button-small${tool === entry.tool ? ' is-active' : ''}`} aria-pressed={tool === entry.tool} onClick={() => actions().setTilemapTool(entry.tool)}>
              {entry.icon}
              {entry.label}
            </button>
          ))}
        </div>
        <span className="velto-hint">Paint directly in Scene View. Collision layers are highlighted amber.</span>
      </header>
      <div className="velto-tilemap-columns">
        <section className="velto-tilemap-palette" aria-label="Tile Palette">
          <div className="velto-tilemap-row">
            {layer && (
              <>
                <label className="velto-check">
                  <input type="checkbox" checked={rules.enabled} onChange={(event) => updateLayer(layer, { autotile: { ...rules, enabled: event.target.checked } })} />
                  <span>Autotile 4-neighbor</span>
                </label>
                <label className="velto-check">
                  <span>Base</span>
                  <input
                    type="number"
                    className="velto-input velto-tilemap-number"
                    min={0}
                    aria-label="Base"
                    value={rules.baseTile}
                    onChange={(event) => updateLayer(layer, { autotile: createAutotileRules(Math.max(0, Math.floor(Number(event.target.value) || 0)), rules.enabled) })}
                  />
                </label>
              </>
            )}
          </div>
          <h4>Tile Palette</h4>
          <div className="velto-tile-grid">
            {Array.from({ length: count }, (_, index) => {
              const frame = frames[index];
              const scale = frame ? 32 / Math.max(frame.width, frame.height) : 1;
              const style =
                tileset && frame
                  ? {
                      backgroundImage: `url("${tileset.src}")`,
                      backgroundSize: `${(tileset.width ?? 0) * scale}px ${(tileset.height ?? 0) * scale}px`,
                      backgroundPosition: `${-frame.x * scale}px ${-frame.y * scale}px`,
                    }
                  : { background: hex(placeholderTileColor(index)) };
              return (
                <button key={index} type="button" className={`velto-tile${selectedTile === index ? ' is-selected' : ''}`} aria-label={`Tile ${index}`} aria-pressed={selectedTile === index} onClick={() => actions().setSelectedTile(index)}>
                  <span className="velto-tile-thumb" style={style} />
                  <span className="velto-tile-index">{index}</span>
                </button>
              );
            })}
          </div>
          {layer && rules.enabled && (
            <>
              <h4>Neighbor masks N/E/S/W</h4>
              <div className="velto-mask-grid">
                {rules.ruleTiles.map((tile, mask) => (
                  <label key={mask} title={`Mask ${mask.toString(2).padStart(4, '0')}`}>
                    <span>{mask.toString(16).toUpperCase()}</span>
                    <input
                      type="number"
                      className="velto-input velto-tilemap-number"
                      min={0}
                      value={tile}
                      onChange={(event) => {
                        const ruleTiles = [...rules.ruleTiles];
                        ruleTiles[mask] = Math.max(0, Math.floor(Number(event.target.value) || 0));
                        updateLayer(layer, { autotile: { ...rules, ruleTiles } });
                      }}
                    />
                  </label>
                ))}
              </div>
            </>
          )}
        </section>
        <section className="velto-tilemap-layers" aria-label="Layers">
          <div className="velto-tilemap-row">
            <h4>Layers</h4>
            <button type="button" className="velto-button velto-button-small" onClick={() => actions().addTilemapLayer(entity.id)}>
              <Plus size={12} /> Add
            </button>
          </div>
          {tilemap.layers.map((candidate) => (
            <div
              key={candidate.id}
              className={`velto-tile-layer${candidate.id === tilemap.activeLayerId ? ' is-active' : ''}`}
              onClick={() => {
                if (candidate.id === tilemap.activeLayerId) return;
                actions().setActiveTilemapLayer(entity.id, candidate.id);
                actions().setSelectedTile(0);
              }}
            >
              <button type="button" className="velto-card-action" aria-label="Toggle layer" title="Toggle layer" onClick={(event) => {
                event.stopPropagation();
                updateLayer(candidate, { enabled: !candidate.enabled });
              }}>
                {candidate.enabled ? <Eye size={12} /> : <EyeOff size={12} />}
              </button>
              <span className="velto-tile-layer-name">{candidate.name}</span>
              <select
                className="velto-input"
                aria-label={`${candidate.name} tileset`}
                value={candidate.tilesetAssetId ?? ''}
                onClick={(event) => event.stopPropagation()}
                onChange={(event) => {
                  updateLayer(candidate, { tilesetAssetId: event.target.value || null });
                  actions().setSelectedTile(0);
                }}
              >
                <option value="">Default tileset</option>
                {project.assets.filter((asset) => asset.type === 'image').map((asset) => (
                  <option key={asset.id} value={asset.id}>
                    {asset.name}
                  </option>
                ))}
              </select>
              <label className="velto-check" onClick={(event) => event.stopPropagation()}>
                <input type="checkbox" checked={candidate.collision} onChange={(event) => updateLayer(candidate, { collision: event.target.checked })} />
                <span>Collision</span>
              </label>
              <input type="range" min={0} max={1} step={0.1} aria-label={`${candidate.name} opacity`} value={candidate.opacity} onClick={(event) => event.stopPropagation()} onChange={(event) => updateLayer(candidate, { opacity: Number(event.target.value) })} />
            </div>
          ))}
        </section>
      </div>
    </div>
  );
}

export default function TilemapDock() {
  return <TilemapPanel />;
}
