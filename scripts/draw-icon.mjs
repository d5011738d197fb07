#!/usr/bin/env node
// Draws Velto's application mark (a light chevron on a rounded dark-green
// square) as PNG files at the sizes desktops ask for. The PNGs are committed;
// run this again only to change the mark: node scripts/draw-icon.mjs
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import path from 'node:path';

const OUT = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'host', 'shell', 'icons');
const SIZES = [16, 32, 48, 64, 128, 256, 512];
const SAMPLES = 4; // supersampling per axis, for smooth edges

const BACKGROUND = [0x1f, 0x5c, 0x3a];
const BACKGROUND_EDGE = [0x2f, 0x8a, 0x57];
const MARK = [0xe8, 0xf5, 0xea];

function roundedSquareDistance(x, y) {
  // Unit coordinates 0..1; corner radius 0.22, inset 0.04.
  const half = 0.46;
  const radius = 0.22;
  const qx = Math.abs(x - 0.5) - (half - radius);
  const qy = Math.abs(y - 0.5) - (half - radius);
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return outside + Math.min(Math.max(qx, qy), 0) - radius;
}

function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The chevron: two strokes meeting at the bottom, like a "V".
function markDistance(x, y) {
  const left = segmentDistance(x, y, 0.3, 0.3, 0.5, 0.72);
  const right = segmentDistance(x, y, 0.7, 0.3, 0.5, 0.72);
  return Math.min(left, right) - 0.075;
}

function shade(x, y) {
  if (roundedSquareDistance(x, y) > 0) return null;
  if (markDistance(x, y) <= 0) return [...MARK, 255];
  const edge = roundedSquareDistance(x, y) > -0.03;
  return [...(edge ? BACKGROUND_EDGE : BACKGROUND), 255];
}

function drawPixels(size) {
  const pixels = Buffer.alloc(size * size * 4);
  for (let row = 0; row < size; row += 1) {
    for (let column = 0; column < size; column += 1) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy += 1) {
        for (let sx = 0; sx < SAMPLES; sx += 1) {
          const colour = shade((column + (sx + 0.5) / SAMPLES) / size, (row + (sy + 0.5) / SAMPLES) / size);
          if (!colour) continue;
          // Premultiplied sums so edge pixels keep the right colour.
          for (let c = 0; c < 3; c += 1) sum[c] += colour[c] * colour[3];
          sum[3] += colour[3];
        }
      }
      const offset = (row * size + column) * 4;
      const alpha = sum[3] / (SAMPLES * SAMPLES);
      for (let c = 0; c < 3; c += 1) pixels[offset + c] = sum[3] ? Math.round(sum[c] / sum[3]) : 0;
      pixels[offset + 3] = Math.round(alpha);
    }
  }
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buffer) {
  let crc = 0xffffffff;
  for (const byte of buffer) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function encodePng(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let row = 0; row < size; row += 1) {
    pixels.copy(rows, row * (size * 4 + 1) + 1, row * size * 4, (row + 1) * size * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

for (const size of SIZES) {
  writeFileSync(path.join(OUT, `velto-${size}.png`), encodePng(size, drawPixels(size)));
}
console.log(`drew ${SIZES.length} icons into ${OUT}`);
