// Pictures of what the X server shows (native menus, window frames), which a
// page screenshot cannot see: `xwd` dumps the screen and this decodes its
// ZPixmap form into RGBA rows.
import { spawn } from 'node:child_process';
import type { DecodedImage } from '../render-support/png';
import type { XvfbDisplay } from './desktop-host';

function run(command: string, args: string[], display: XvfbDisplay): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env: { ...process.env, DISPLAY: display.display }, stdio: ['ignore', 'pipe', 'pipe'] });
    const out: Buffer[] = [];
    let err = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    child.stdout.on('data', (chunk: Buffer) => out.push(chunk));
    child.stderr.on('data', (chunk) => (err += chunk.toString()));
    child.once('error', reject);
    child.once('exit', (code) => {
      clearTimeout(timer);
      if (code === 0) resolve(Buffer.concat(out));
      else reject(new Error(`${command} ${args.join(' ')}: ${err || code}`));
    });
  });
}

function maskShift(mask: number): number {
  let shift = 0;
  while (shift < 32 && ((mask >>> shift) & 1) === 0) shift += 1;
  return shift;
}

/** Decodes an XWD dump of a 24- or 32-bit TrueColor screen. */
export function decodeXwd(dump: Buffer): DecodedImage {
  const field = (index: number) => dump.readUInt32BE(index * 4);
  const headerSize = field(0);
  const format = field(2);
  const width = field(4);
  const height = field(5);
  const byteOrder = field(7);
  const bitsPerPixel = field(11);
  const bytesPerLine = field(12);
  const masks = [field(14), field(15), field(16)];
  const colours = field(19);
  if (format !== 2 || (bitsPerPixel !== 32 && bitsPerPixel !== 24)) {
    throw new Error(`xwd dump is not a 24/32-bit ZPixmap (format ${format}, ${bitsPerPixel} bits)`);
  }
  const start = headerSize + colours * 12;
  const bytes = bitsPerPixel / 8;
  const shifts = masks.map(maskShift);
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const at = start + y * bytesPerLine + x * bytes;
      let pixel = 0;
      for (let b = 0; b < bytes; b += 1) {
        const byte = dump[byteOrder === 0 ? at + b : at + bytes - 1 - b];
        pixel |= byte << (8 * b);
      }
      pixel >>>= 0;
      const out = (y * width + x) * 4;
      for (let c = 0; c < 3; c += 1) data[out + c] = ((pixel & masks[c]) >>> shifts[c]) & 0xff;
      data[out + 3] = 255;
    }
  }
  return { width, height, data };
}

/** The whole screen of the display, as the X server composes it. */
export async function captureScreen(display: XvfbDisplay): Promise<DecodedImage> {
  return decodeXwd(await run('xwd', ['-root', '-silent'], display));
}

export interface WindowGeometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** A window's place on the screen (absolute position and inner size). */
export async function windowGeometry(display: XvfbDisplay, windowId: string): Promise<WindowGeometry> {
  const info = (await run('xwininfo', ['-id', windowId], display)).toString();
  const number = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)?.[1]);
  return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y'), width: number('Width'), height: number('Height') };
}

/** The size in pixels of each icon the window offers window managers (_NET_WM_ICON). */
export async function windowIconSizes(display: XvfbDisplay, windowId: string): Promise<number[]> {
  const text = (await run('xprop', ['-id', windowId, '-notype', '32c', '_NET_WM_ICON'], display)).toString();
  const values = (/=\s*(.*)$/s.exec(text)?.[1] ?? '').split(',').map((value) => Number(value.trim()));
  const sizes: number[] = [];
  // The property is a run of (width, height, width*height pixels) records.
  for (let i = 0; i + 1 < values.length && Number.isFinite(values[i]); ) {
    const [width, height] = [values[i], values[i + 1]];
    if (!(width > 0 && height > 0)) break;
    sizes.push(width);
    i += 2 + width * height;
  }
  return sizes;
}
