// The sprite workspace's frame preview: the frame shown at the preview time at its pixel size
// times the zoom, over the chosen background, with optional onion skin, pivot and bounds.
import type { AnimationClip, AssetData } from '../../shared/types';
import { AssetThumbnail } from '../assets/AssetThumbnail';

export type PreviewBackground = 'transparent' | 'dark' | 'light';

export interface SpritePreviewOptions {
  background: PreviewBackground;
  zoom: number;
  pivot: boolean;
  bounds: boolean;
  onionSkin: boolean;
  previous: number;
  next: number;
}

export const DEFAULT_PREVIEW_OPTIONS: SpritePreviewOptions = { background: 'dark', zoom: 1, pivot: true, bounds: true, onionSkin: false, previous: 1, next: 1 };
const MISSING_SIZE = 64;

/** A frame asset's pixel size: its rectangle in the sheet, the image's own size, else 64. */
export function framePixelSize(asset: AssetData | undefined): { width: number; height: number } {
  if (asset?.spriteFrame) return { width: asset.spriteFrame.rect.width, height: asset.spriteFrame.rect.height };
  if (asset?.width && asset.height) return { width: asset.width, height: asset.height };
  return { width: MISSING_SIZE, height: MISSING_SIZE };
}

/** The onion-skin neighbours of the shown frame that exist: −previous..−1 and 1..next. */
export function onionFrames(shown: number, count: number, previous: number, next: number): Array<{ index: number; label: string; title: string }> {
  const result: Array<{ index: number; label: string; title: string }> = [];
  for (let k = previous; k >= 1; k -= 1) if (shown - k >= 0) result.push({ index: shown - k, label: `P${k}`, title: `Previous frame ${k}` });
  for (let k = 1; k <= next; k += 1) if (shown + k < count) result.push({ index: shown + k, label: `N${k}`, title: `Next frame ${k}` });
  return result;
}

function FrameImage({ assets, assetId, side }: { assets: readonly AssetData[]; assetId: string; side: number }) {
  const asset = assets.find((entry) => entry.id === assetId);
  if (!asset) return <span className="velto-anim-frame-missing" style={{ width: side, height: side }} />;
  const source = asset.spriteFrame ? assets.find((entry) => entry.id === asset.spriteFrame?.sourceAssetId) : undefined;
  return <AssetThumbnail asset={asset} source={source} size={side} />;
}

export function SpritePreview({ clip, assets, shownIndex, options }: { clip: AnimationClip; assets: readonly AssetData[]; shownIndex: number | null; options: SpritePreviewOptions }) {
  const frames = clip.frames ?? [];
  const shown = shownIndex === null ? undefined : frames[shownIndex];
  if (!shown) return <p className="velto-muted">Drop sprite frames into the timeline to preview this clip.</p>;
  const asset = assets.find((entry) => entry.id === shown.spriteAssetId);
  const size = framePixelSize(asset);
  const side = Math.max(size.width, size.height) * options.zoom;
  const pivot = asset?.spriteFrame?.pivot ?? { x: 0.5, y: 0.5 };
  const skins = options.onionSkin && shownIndex !== null ? onionFrames(shownIndex, frames.length, options.previous, options.next) : [];
  return (
    <div className={`velto-anim-sprite-stage is-${options.background}`}>
      <div className={`velto-anim-sprite-frame${options.bounds ? ' has-bounds' : ''}`} style={{ width: side, height: side }}>
        {skins.map((skin) => (
          <span key={skin.label} className="velto-anim-onion" title={skin.title}>
            <FrameImage assets={assets} assetId={frames[skin.index].spriteAssetId} side={side} />
          </span>
        ))}
        <FrameImage assets={assets} assetId={shown.spriteAssetId} side={side} />
        {options.pivot && <span className="velto-anim-pivot" style={{ left: `${pivot.x * 100}%`, top: `${pivot.y * 100}%` }} aria-label="Pivot" />}
      </div>
      {skins.length > 0 && (
        <div className="velto-anim-onion-labels">
          {skins.map((skin) => (
            <span key={skin.label} title={skin.title}>
              {skin.label}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}
