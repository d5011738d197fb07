// CSS hexadecimal colours as numbers and channels.

export interface RgbChannels {
  r: number;
  g: number;
  b: number;
}

/** "#rrggbb" or "rrggbb" (also the short "#rgb"); anything else gives the fallback. */
export function parseHexColor(text: unknown, fallback = 0xffffff): number {
  if (typeof text !== 'string') return fallback;
  const hex = text.trim().replace(/^#/, '');
  if (/^[0-9a-fA-F]{6}$/.test(hex)) return Number.parseInt(hex, 16);
  if (/^[0-9a-fA-F]{3}$/.test(hex)) return Number.parseInt(hex.split('').map((c) => c + c).join(''), 16);
  return fallback;
}

export function colorChannels(color: number): RgbChannels {
  return { r: (color >> 16) & 0xff, g: (color >> 8) & 0xff, b: color & 0xff };
}

export function channelsToColor(channels: RgbChannels): number {
  return (channels.r << 16) | (channels.g << 8) | channels.b;
}
