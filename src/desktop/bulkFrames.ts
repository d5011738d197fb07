// The framed form of calls and answers on the loopback channel: a call is
// written on the page as a Blob, an answer is read on the page as its bytes
// arrive (bulkCall.ts). Each frame is one kind byte, the body's length in
// bytes as ten decimal digits, and the body:
//   'S'  the value's JSON text with the project's assets emptied;
//   'A'  one asset's JSON text, in order, without its `src` when that is a string,
//   'R'  which then follows as its own frame: the `src` text, unquoted.
// A data URL becomes bytes by a UTF-8 encode alone and a string by a UTF-8
// decode alone, never through JSON text, so a 50 MB document costs the page
// little more than sending or receiving it.
import { isRecord } from '../shared/utils/records';

const HEAD_SIZE = 11;
// A call's frames become bytes a Blob at a time, each of about this many bytes: a few
// milliseconds of the page's thread, which then draws before the next.
const SLICE_BYTES = 2 << 20;

export const CUT_SHORT_ANSWER_MESSAGE = 'The answer of the Velto host ended in the middle of a frame';

/** A value read from frames: the shell (its asset list emptied) and the assets, in order. */
export interface FramedValue {
  shell: unknown;
  assets: unknown[];
}

function malformed(what: string): Error {
  return new Error(`The answer of the Velto host is malformed: ${what}`);
}

const encoder = new TextEncoder();

// A Blob turns its strings into UTF-8 itself; a frame's head needs the byte count first. Data
// URLs are ASCII, where that count is the length, and checking is far cheaper than encoding.
function utf8Part(text: string): { part: BlobPart; size: number } {
  if (/^[\x00-\x7f]*$/.test(text)) return { part: text, size: text.length };
  const bytes = encoder.encode(text);
  return { part: bytes, size: bytes.length };
}

// Adds one frame to `parts`; returns its size in bytes.
function pushFrame(parts: BlobPart[], kind: string, text: string): number {
  const { part, size } = utf8Part(text);
  parts.push(kind + String(size).padStart(HEAD_SIZE - 1, '0'), part);
  return HEAD_SIZE + size;
}

function pushAssetFrames(parts: BlobPart[], asset: unknown): number {
  if (isRecord(asset) && typeof asset.src === 'string') {
    const { src, ...rest } = asset;
    return pushFrame(parts, 'A', JSON.stringify(rest)) + pushFrame(parts, 'R', src);
  }
  return pushFrame(parts, 'A', JSON.stringify(asset) ?? 'null');
}

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * The framed form of `shell` (a value whose asset list was emptied, see bulkPieces.ts) and its
 * `assets`, made in slices so that the page keeps drawing while a large document is written.
 */
export async function framedBody(shell: unknown, assets: unknown[]): Promise<Blob> {
  const slices: Blob[] = [];
  let parts: BlobPart[] = [];
  let bytes = pushFrame(parts, 'S', JSON.stringify(shell) ?? 'null');
  for (const asset of assets) {
    bytes += pushAssetFrames(parts, asset);
    if (bytes >= SLICE_BYTES) {
      slices.push(new Blob(parts));
      parts = [];
      bytes = 0;
      await nextTask();
    }
  }
  slices.push(new Blob(parts));
  return new Blob(slices);
}

/** Takes framed bytes in chunks of any size and builds the value frame by frame. */
export class FrameReader {
  #decoder = new TextDecoder('utf-8', { fatal: true });
  // The frame read so far, copied out of the chunks it came in, so that no chunk is held.
  #carry = new Uint8Array(1 << 16);
  #have = 0;
  #need = HEAD_SIZE;
  #kind: string | null = null;
  #shell: { value: unknown } | null = null;
  #assets: unknown[] = [];
  #lastAsset: Record<string, unknown> | null = null;

  /** Reads `chunk`; once this returns the reader keeps no reference to it. */
  push(chunk: Uint8Array): void {
    let at = 0;
    while (at < chunk.length) {
      const take = Math.min(this.#need - this.#have, chunk.length - at);
      if (this.#have === 0 && take === this.#need) {
        // A whole frame (or head) inside the chunk is read where it lies.
        this.#complete(chunk.subarray(at, at + take));
      } else {
        this.#keep(chunk.subarray(at, at + take));
        if (this.#have === this.#need) this.#complete(this.#carry.subarray(0, this.#need));
      }
      at += take;
    }
  }

  /** The value, once every byte has been pushed. */
  finish(): FramedValue {
    if (this.#kind !== null || this.#have > 0) throw new Error(CUT_SHORT_ANSWER_MESSAGE);
    if (this.#shell === null) throw malformed('no shell frame');
    return { shell: this.#shell.value, assets: this.#assets };
  }

  #keep(piece: Uint8Array): void {
    if (this.#carry.length < this.#need) {
      const larger = new Uint8Array(Math.max(this.#need, this.#carry.length * 2));
      larger.set(this.#carry.subarray(0, this.#have));
      this.#carry = larger;
    }
    this.#carry.set(piece, this.#have);
    this.#have += piece.length;
  }

  #complete(bytes: Uint8Array): void {
    this.#have = 0;
    if (this.#kind === null) {
      this.#kind = String.fromCharCode(bytes[0]);
      const digits = String.fromCharCode(...bytes.subarray(1));
      if (!/^\d{10}$/.test(digits)) throw malformed('a frame length is not ten digits');
      this.#need = Number(digits);
      if (this.#need > 0) return;
      bytes = new Uint8Array(0);
    }
    const kind = this.#kind;
    this.#kind = null;
    this.#need = HEAD_SIZE;
    this.#take(kind, this.#decoder.decode(bytes));
  }

  #take(kind: string, text: string): void {
    switch (kind) {
      case 'S':
        if (this.#shell !== null) throw malformed('a second shell frame');
        this.#shell = { value: JSON.parse(text) };
        break;
      case 'A': {
        if (this.#shell === null) throw malformed('an asset before the shell');
        const asset: unknown = JSON.parse(text);
        this.#assets.push(asset);
        this.#lastAsset = isRecord(asset) ? asset : null;
        break;
      }
      case 'R':
        if (this.#lastAsset === null) throw malformed('a source without its asset');
        this.#lastAsset.src = text;
        this.#lastAsset = null;
        break;
      default:
        throw malformed(`unknown frame kind ${JSON.stringify(kind)}`);
    }
  }
}
