// One call over the loopback channel, in two halves joined by messages: the
// page's half hands the arguments to a worker in batches and rebuilds the
// result; the worker's half turns the arguments into UTF-8 bytes, POSTs them
// to the host, and passes the host's framed answer on to the page chunk by
// chunk as it arrives (bulkFrames.ts), or parses an answer in JSON. The page's
// thread never stringifies, encodes or parses the whole document, so it keeps
// drawing.
import { errorMessage, HostError } from '../shared/utils/errors';
import type { AnswerMemory } from './answerMemory';
import { FramedAnswerReader } from './bulkFrames';
import { attachAssets, batches, detachAssets, jsonPieces, resolveRequestReferences } from './bulkPieces';

export type BulkToWorker =
  | { type: 'start'; url: string; shell: unknown; holder: string[] | null }
  | { type: 'assets'; items: unknown[] }
  | { type: 'send' };

export type BulkFromWorker =
  | { type: 'result'; shell: unknown; holder: string[] | null; answer: number | null }
  | { type: 'assets'; items: unknown[] }
  // A framed answer: its chunks follow as they arrive, then 'end'.
  | { type: 'framed'; answer: number | null }
  | { type: 'bytes'; chunk: Uint8Array }
  | { type: 'end' }
  | { type: 'failure'; message: string; fromHost: boolean; stale?: boolean };

/** What the page needs of a worker (a real Worker, or a stand-in in tests). */
export interface BulkWorkerPort {
  postMessage(message: BulkToWorker): void;
  onmessage: ((event: { data: BulkFromWorker }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  terminate(): void;
}

// About half a megabyte of data URLs per message: a millisecond or two to copy.
const ASSETS_PER_MESSAGE = 2;
// The page's share of the work runs in slices no longer than this.
const SLICE_MS = 8;

export const BULK_CALL_FAILED_MESSAGE = 'The call to the Velto host failed';

// The host's refusal of a call that referred to assets of an answer it no longer holds.
const STALE_ANSWER_STATUS = 409;
const ANSWER_HEADER = 'X-Velto-Answer';
const FRAMED_ANSWER_TYPE = 'application/x-velto-frames';
// Asks the host for the framed answer.
const FRAMED_ANSWER_QUERY = '?answer=frames';

/** A call the host refused for its references to an earlier answer: made again in full. */
export class StaleAnswerError extends Error {}

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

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
    const detached = detachAssets(args);
    const sending = memory ? memory.references(detached.assets) : detached.assets;
    let shell: unknown = null;
    let holder: string[] | null = null;
    let answer: number | null = null;
    let assets: unknown[] = [];
    let frames: FramedAnswerReader | null = null;
    const finish = (outcome: () => void, reusable = true) => {
      worker.onmessage = null;
      worker.onerror = null;
      // A worker that failed in itself is not handed out again.
      if (reusable) release(worker);
      else worker.terminate();
      outcome();
    };
    const fromFrames = (reader: FramedAnswerReader) => {
      const read = reader.finish();
      const detachedAnswer = detachAssets(read.shell);
      if (detachedAnswer.holder === null && read.assets.length > 0) throw new Error('The answer of the Velto host has assets but no project');
      shell = detachedAnswer.shell;
      holder = detachedAnswer.holder;
      assets = read.assets;
    };
    worker.onmessage = ({ data }) => {
      switch (data.type) {
        case 'result':
          shell = data.shell;
          holder = data.holder;
          answer = data.answer;
          break;
        case 'assets':
          for (const item of data.items) assets.push(item);
          break;
        case 'framed':
          answer = data.answer;
          frames = new FramedAnswerReader();
          break;
        case 'bytes':
          try {
            frames?.push(data.chunk);
          } catch (error) {
            // The worker may still be reading: it is not handed out again.
            finish(() => reject(error), false);
          }
          break;
        case 'end':
          finish(() => {
            try {
              if (frames) fromFrames(frames);
              const resolved = resolveRequestReferences(assets, detached.assets);
              if (memory && answer !== null && holder !== null) memory.remember(answer, resolved);
              resolve(attachAssets(shell, holder, resolved));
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
    worker.onerror = (event) =>
      finish(() => reject(new Error(errorMessage(event, BULK_CALL_FAILED_MESSAGE))), false);

    void (async () => {
      worker.postMessage({ type: 'start', url, shell: detached.shell, holder: detached.holder });
      let sliceStart = performance.now();
      for (const items of batches(sending, ASSETS_PER_MESSAGE)) {
        worker.postMessage({ type: 'assets', items });
        if (performance.now() - sliceStart > SLICE_MS) {
          await nextTask();
          sliceStart = performance.now();
        }
      }
      worker.postMessage({ type: 'send' });
    })();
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

/** A batch of records as the comma-separated JSON texts of its items, ready for a request body. */
export function encodeBatch(items: unknown[]): Blob {
  const pieces: string[] = [];
  items.forEach((item, index) => {
    if (index > 0) pieces.push(',');
    pieces.push(JSON.stringify(item));
  });
  return new Blob(pieces);
}

/** A helper that encodes batches beside the worker (another worker, or the worker itself). */
export type BatchEncoder = (items: unknown[]) => Promise<Blob>;

/**
 * The worker's half: reads messages from the page, answers through `post`. Batches are
 * encoded by the `encoders` in turn (helper workers, so that the text of a large document is
 * made on several threads at once), or in place when there are none.
 */
export function createBulkWorkerHalf(
  post: (message: BulkFromWorker, transfer?: Transferable[]) => void,
  fetchFn: FetchFn,
  encoders: BatchEncoder[] = [],
) {
  let url = '';
  let shell: unknown = null;
  let holder: string[] | null = null;
  let parts: Array<Promise<Blob>> = [];

  // Hands each chunk of a framed answer on as it arrives, its buffer moved, not copied.
  async function passFrames(body: ReadableStream<Uint8Array>, number: number | null): Promise<void> {
    post({ type: 'framed', answer: number });
    const reader = body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      const chunk = value.byteOffset === 0 && value.byteLength === value.buffer.byteLength ? value : value.slice();
      post({ type: 'bytes', chunk }, [chunk.buffer]);
    }
    post({ type: 'end' });
  }

  async function send(): Promise<void> {
    let answer: { ok: boolean; status: number | undefined; number: number | null; text: string };
    try {
      const encoded = await Promise.all(parts);
      const body = new Blob(jsonPieces(shell, holder, encoded), { type: 'text/plain' });
      const response = await fetchFn(url + FRAMED_ANSWER_QUERY, { method: 'POST', body });
      const numbered = Number(response.headers?.get(ANSWER_HEADER) ?? Number.NaN);
      const number = Number.isSafeInteger(numbered) ? numbered : null;
      if (response.ok && response.body && response.headers?.get('Content-Type') === FRAMED_ANSWER_TYPE) {
        await passFrames(response.body, number);
        return;
      }
      answer = { ok: response.ok, status: response.status, number, text: await response.text() };
    } catch (reason) {
      post({ type: 'failure', message: errorMessage(reason, BULK_CALL_FAILED_MESSAGE), fromHost: false });
      return;
    }
    let value: unknown;
    try {
      value = JSON.parse(answer.text);
    } catch {
      value = answer.text;
    }
    if (!answer.ok) {
      // A refusal's body is the host's text as a JSON string.
      const message = typeof value === 'string' ? value : answer.text;
      post({ type: 'failure', message, fromHost: true, stale: answer.status === STALE_ANSWER_STATUS });
      return;
    }
    const detached = detachAssets(value);
    post({ type: 'result', shell: detached.shell, holder: detached.holder, answer: answer.number });
    for (const items of batches(detached.assets, ASSETS_PER_MESSAGE)) post({ type: 'assets', items });
    post({ type: 'end' });
  }

  return (message: BulkToWorker): void => {
    switch (message.type) {
      case 'start':
        url = message.url;
        shell = message.shell;
        holder = message.holder;
        parts = [];
        break;
      case 'assets': {
        // Each batch becomes text as it arrives, while the page is still sending the next ones.
        const encoder = encoders[parts.length % Math.max(1, encoders.length)];
        parts.push(encoder ? encoder(message.items) : Promise.resolve(encodeBatch(message.items)));
        break;
      }
      case 'send':
        void send();
        break;
    }
  };
}
