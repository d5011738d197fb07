// A recent project's thumbnail on a canvas, redrawn as its pictures decode.
import { useEffect, useRef, useState } from 'react';
import type { RecentProjectPreview } from '../../desktop/recentProjects';
import { drawThumbnail } from './thumbnailDrawing';

export const THUMBNAIL_WIDTH = 192;
export const THUMBNAIL_HEIGHT = 108;

function useDecodedImages(preview: RecentProjectPreview | undefined): ReadonlyMap<string, CanvasImageSource> {
  const [images, setImages] = useState<ReadonlyMap<string, CanvasImageSource>>(new Map());
  useEffect(() => {
    const sources = [...new Set((preview?.shapes ?? []).flatMap((shape) => (shape.image ? [shape.image.src] : [])))];
    if (sources.length === 0) return undefined;
    let live = true;
    for (const src of sources) {
      const image = new Image();
      image.onload = () => {
        if (live) setImages((current) => new Map(current).set(src, image));
      };
      // A picture that does not decode keeps its plain colour.
      image.src = src;
    }
    return () => {
      live = false;
    };
  }, [preview]);
  return images;
}

export function RecentProjectThumbnail({ preview }: { preview?: RecentProjectPreview }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const images = useDecodedImages(preview);
  useEffect(() => {
    const context = preview ? canvas.current?.getContext('2d') : null;
    if (preview && context) drawThumbnail(context, preview, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, images);
  }, [preview, images]);

  if (!preview) {
    return (
      <div className="velto-thumbnail velto-thumbnail-missing" aria-label="Preview unavailable">
        <span className="velto-thumbnail-initial">V</span>
        <span>Preview unavailable</span>
      </div>
    );
  }
  return <canvas ref={canvas} className="velto-thumbnail" width={THUMBNAIL_WIDTH} height={THUMBNAIL_HEIGHT} aria-hidden="true" />;
}
