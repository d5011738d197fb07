// The text style of a TextRenderer as a plain record, and its signature: styles
// are reassigned to a text display only when the signature changes.
import type { TextRendererComponent } from '../shared/types';

export interface TextStyleRecord {
  align: 'left' | 'center' | 'right';
  fill: string;
  fontFamily: string;
  fontSize: number;
  fontWeight: 'normal' | 'bold';
  letterSpacing: number;
  lineHeight?: number;
  stroke?: { color: string; width: number };
  whiteSpace: 'pre-line';
  wordWrap: boolean;
  wordWrapWidth: number;
}

function finite(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function textStyleRecord(text: TextRendererComponent): TextStyleRecord {
  const style: TextStyleRecord = {
    align: text.align === 'center' || text.align === 'right' ? text.align : 'left',
    fill: typeof text.fill === 'string' ? text.fill : '#ffffff',
    fontFamily: typeof text.fontFamily === 'string' && text.fontFamily.trim() ? text.fontFamily : 'Arial, sans-serif',
    fontSize: Math.max(1, finite(text.fontSize, 32)),
    fontWeight: text.fontWeight === 'bold' ? 'bold' : 'normal',
    letterSpacing: finite(text.letterSpacing, 0),
    // Collapses runs of blanks but keeps line breaks.
    whiteSpace: 'pre-line',
    wordWrap: text.wordWrap === true,
    wordWrapWidth: Math.max(1, finite(text.wordWrapWidth, 420)),
  };
  if (finite(text.lineHeight, 0) > 0) style.lineHeight = text.lineHeight;
  if (finite(text.strokeWidth, 0) > 0) style.stroke = { color: typeof text.stroke === 'string' ? text.stroke : '#000000', width: text.strokeWidth };
  return style;
}

/** One text per distinct style; built by concatenation because every text is checked every frame. */
export function textStyleSignature(style: TextStyleRecord): string {
  const stroke = style.stroke ? `${style.stroke.color}/${style.stroke.width}` : '';
  return `${style.align}|${style.fill}|${style.fontFamily}|${style.fontSize}|${style.fontWeight}|${style.letterSpacing}|${style.lineHeight ?? ''}|${stroke}|${style.whiteSpace}|${style.wordWrap}|${style.wordWrapWidth}`;
}
