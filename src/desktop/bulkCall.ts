// One call over the loopback channel, in two halves joined by messages: the
// page's half writes the arguments as frames into a Blob (bulkFrames.ts) and
// reads the host's framed answer as its chunks arrive; the worker's half POSTs
// the Blob to the host and hands the answer's chunks on, their buffers moved,
// not copied. A data URL is never copied into a message, nor written or parsed
// as JSON, and the page's share of the work runs in short slices, so it keeps
// drawing.
import { errorMessage, HostError } from '../shared/utils/errors';
import type { AnswerMemory } from './answerMemory';
import { FrameReader, framedBody } from './bulkFrames';
import { attachAssets, detachAssets, resolveRequestReferences } from './bulkPieces';

export type BulkToWorker = { type: 'send'; url: string; body: Blob } | { type: 'release'; chunk: Uint8Array };

export type BulkFromWorker =
  // A framed answer begins: its chunks follow as they arrive, then 'end'.
  | { type: 'answer'; answer: number | null }
  | { type: 'bytes'; chunk: Uint8Array }
  | { type: 'end' }
  | { type: 'failure'; message: string; fromHost: boolean; stale?: boolean };

/** What the page needs of a worker (a real Worker, or a stand-in in tests). */
export interface BulkWorkerPort {
  postMessage(message: BulkToWorker, transfer?: Transferable[]): void;
  onmessage: ((event: { data: BulkFromWorker }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  terminate(): void;
}

export const BULK_CALL_FAILED_MESSAGE = 'The call to the Velto host failed';
export const UNKNOWN_ANSWER_FORM_MESSAGE = 'The Velto host answered in a form this page cannot read';

// The host's refusal of a call that referred to assets of an answer it no longer holds.
const STALE_ANSWER_STATUS = 409;
const ANSWER_HEADER = 'X-Velto-Answer';
const FRAMED_TYPE = 'application/x-velto-frames';
// The call is framed, and so is the answer it asks for.
const FRAMED_QUERY = '?form=frames';

/** A call the host refused for its references to an earlier answer: made again in full. */
export class StaleAnswerError extends Error {}

/**
 * The page's half: resolves with the host's result, rejects with a HostError carrying its text.
 * `release` gets the worker back once the call has ended (for the next call).
 */
export function bulkInvoke(
  url: string,
  args: Record<string, unknown>,
  worker: BulkWorkerPort,
  release: (worker: BulkWorkerPort) => void = (done) => done.terminate(),
  memory: AnswerMemory | null = null,
): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const sent = detachAssets(args);
    const sending = memory ? memory.references(sent.assets) : sent.assets;
    const frames = new FrameReader();
    let answer: number | null = null;
    let ended = false;
    const finish = (outcome: () => void, reusable = true) => {
      if (ended) return;
      ended = true;
      worker.onmessage = null;
      worker.onerror = null;
      // A worker that failed in itself, or may still be reading, is not handed out again.
      if (reusable) release(worker);
      else worker.terminate();
      outcome();
    };
    const answered = () => {
      const read = frames.finish();
      const back = detachAssets(read.shell);
      if (back.holder === null && read.assets.length > 0) throw new Error('The answer of the Velto host has assets but no project');
      const assets = resolveRequestReferences(read.assets, sent.assets);
      if (memory && answer !== null && back.holder !== null) memory.remember(answer, assets);
      return attachAssets(back.shell, back.holder, assets);
    };
    worker.onmessage = ({ data }) => {
      switch (data.type) {
        case 'answer':
          answer = data.answer;
          break;
        case 'bytes':
          try {
            frames.push(data.chunk);
          } catch (error) {
            finish(() => reject(error), false);
            break;
          }
          // Handing the read chunk back frees it on this page at once, instead of at its next
          // garbage collection: 50 MB of such buffers would make that collection stall a frame.
          worker.postMessage({ type: 'release', chunk: data.chunk }, [data.chunk.buffer]);
          break;
        case 'end':
          finish(() => {
            try {
              resolve(answered());
            } catch (error) {
              reject(error);
            }
          });
          break;
        case 'failure':
          finish(() => {
            if (data.stale) reject(new StaleAnswerError(data.message));
            else reject(data.fromHost ? new HostError(data.message) : new Error(data.message));
          });
          break;
      }
    };
    worker.onerror = (event) => finish(() => reject(new Error(errorMessage(event, BULK_CALL_FAILED_MESSAGE))), false);

    framedBody(sent.shell, sending).then(
      (body) => worker.postMessage({ type: 'send', url, body }),
      (error: unknown) => finish(() => reject(error)),
    );
  });
}

/**
 * A call that refers to the assets of the host's last answer where it can (`memory`), made
 * again in full when the host no longer holds that answer.
 */
export async function bulkInvokeRemembering(
  url: string,
  args: Record<string, unknown>,
  nextWorker: () => BulkWorkerPort,
  release: (worker: BulkWorkerPort) => void,
  memory: AnswerMemory,
): Promise<unknown> {
  try {
    return await bulkInvoke(url, args, nextWorker(), release, memory);
  } catch (reason) {
    if (!(reason instanceof StaleAnswerError)) throw reason;
    memory.forget();
    return bulkInvoke(url, args, nextWorker(), release, memory);
  }
}

export type FetchFn = (
  url: string,
  init: { method: string; body: Blob },
) => Promise<{
  ok: boolean;
  status?: number;
  headers?: { get(name: string): string | null };
  body?: ReadableStream<Uint8Array> | null;
  text(): Promise<string>;
}>;

/** The worker's half: reads the page's message, answers through `post`. */
export function createBulkWorkerHalf(post: (message: BulkFromWorker, transfer?: Transferable[]) => void, fetchFn: FetchFn) {
  // Hands each chunk of the framed answer on as it arrives.
  async function passChunks(body: ReadableStream<Uint8Array>, answer: number | null): Promise<void> {
    post({ type: 'answer', answer });
    const reader = body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      const chunk = value.byteOffset === 0 && value.byteLength === value.buffer.byteLength ? value : value.slice();
      post({ type: 'bytes', chunk }, [chunk.buffer]);
    }
    post({ type: 'end' });
  }

  async function send(url: string, body: Blob): Promise<void> {
    try {
      const response = await fetchFn(url + FRAMED_QUERY, { method: 'POST', body });
      if (response.ok && response.body && response.headers?.get('Content-Type') === FRAMED_TYPE) {
        const numbered = Number(response.headers.get(ANSWER_HEADER) ?? Number.NaN);
        await passChunks(response.body, Number.isSafeInteger(numbered) ? numbered : null);
        return;
      }
      const text = await response.text();
      if (response.ok) {
        post({ type: 'failure', message: UNKNOWN_ANSWER_FORM_MESSAGE, fromHost: false });
        return;
      }
      // A refusal's body is the host's text as a JSON string.
      let message = text;
      try {
        const value: unknown = JSON.parse(text);
        if (typeof value === 'string') message = value;
      } catch {
        // Not JSON: the text itself says what went wrong.
      }
      post({ type: 'failure', message, fromHost: true, stale: response.status === STALE_ANSWER_STATUS });
    } catch (reason) {
      post({ type: 'failure', message: errorMessage(reason, BULK_CALL_FAILED_MESSAGE), fromHost: false });
    }
  }

  return (message: BulkToWorker): void => {
    // A 'release' only hands back a chunk the page has read, to be dropped here.
    if (message.type === 'send') void send(message.url, message.body);
  };
}
