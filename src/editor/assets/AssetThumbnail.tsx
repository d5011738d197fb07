// The preview of one asset: images and sprite frames show their picture (a frame cut out of its
// source image by CSS, so no canvas work happens per item), every other kind an icon by type.
import { Braces, CircleDot, FileCode, Film, Grid3x3, Image, Music, Type, Workflow } from 'lucide-react';
import type { CSSProperties } from 'react';
import type { AssetData } from '../../shared/types';

function typeIcon(asset: AssetData, size: number) {
  switch (asset.type) {
    case 'script':
      return <FileCode size={size} />;
    case 'audio':
      return <Music size={size} />;
    case 'font':
      return <Type size={size} />;
    case 'animation':
      return <Film size={size} />;
    case 'animator-controller':
      return <Workflow size={size} />;
    case 'json':
      return <Braces size={size} />;
    case 'tilemap':
      return <Grid3x3 size={size} />;
    case 'physics-material':
      return <CircleDot size={size} />;
    default:
      return <Image size={size} />;
  }
}

/** The CSS that shows a frame's rectangle of its source image scaled to fit a box. */
export function frameBackground(source: AssetData, frame: AssetData, box: number): CSSProperties | null {
  const rect = frame.spriteFrame?.rect;
  if (!rect || !source.src || !source.width || !source.height || rect.width <= 0 || rect.height <= 0) return null;
  const scale = Math.min(box / rect.width, box / rect.height);
  return {
    width: rect.width * scale,
    height: rect.height * scale,
    backgroundImage: `url("${source.src}")`,
    backgroundSize: `${source.width * scale}px ${source.height * scale}px`,
    backgroundPosition: `${-rect.x * scale}px ${-rect.y * scale}px`,
    backgroundRepeat: 'no-repeat',
  };
}

export function AssetThumbnail({ asset, source, size }: { asset: AssetData; source?: AssetData; size: number }) {
  const pixelated = (source ?? asset).spriteImport?.filterMode === 'nearest';
  if (asset.type === 'image' && asset.src) {
    return (
      <span className="velto-asset-thumb" style={{ width: size, height: size }}>
        <img src={asset.src} alt="" draggable={false} loading="lazy" decoding="async" className={pixelated ? 'is-pixelated' : undefined} />
      </span>
    );
  }
  if (asset.type === 'sprite-frame' && source) {
    const style = frameBackground(source, asset, size);
    if (style) {
      return (
        <span className="velto-asset-thumb" style={{ width: size, height: size }}>
          <span className={pixelated ? 'velto-asset-frame is-pixelated' : 'velto-asset-frame'} style={style} />
        </span>
      );
    }
  }
  return (
    <span className="velto-asset-thumb velto-asset-icon" style={{ width: size, height: size }}>
      {typeIcon(asset, Math.max(12, Math.round(size * 0.42)))}
    </span>
  );
}
