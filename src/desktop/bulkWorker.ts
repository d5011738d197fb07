// The worker that carries one loopback call off the page's thread (bulkCall.ts),
// with a few helper workers that make the request's text side by side.
import { createBulkWorkerHalf, type BatchEncoder, type BulkFromWorker, type BulkToWorker } from './bulkCall';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BulkToWorker>) => void) | null;
  postMessage(message: BulkFromWorker, transfer?: Transferable[]): void;
};

// One thread stays for the page and one for this worker.
const HELPERS = Math.max(0, Math.min(3, (navigator.hardwareConcurrency || 2) - 2));

function helper(): BatchEncoder {
  const worker = new Worker(new URL('./bulkEncoder.ts', import.meta.url), { type: 'module' });
  const waiting = new Map<number, { resolve: (blob: Blob) => void; reject: (reason: Error) => void }>();
  let nextId = 0;
  worker.onmessage = ({ data }: MessageEvent<{ id: number; blob: Blob }>) => {
    waiting.get(data.id)?.resolve(data.blob);
    waiting.delete(data.id);
  };
  // A helper that failed fails the calls it was working for, which then report it.
  worker.onerror = (event) => {
    for (const { reject } of waiting.values()) reject(new Error(event.message || 'A helper of the Velto host call failed'));
    waiting.clear();
  };
  return (items) =>
    new Promise((resolve, reject) => {
      nextId += 1;
      waiting.set(nextId, { resolve, reject });
      worker.postMessage({ id: nextId, items });
    });
}

const encoders = typeof Worker === 'undefined' ? [] : Array.from({ length: HELPERS }, helper);

const handle = createBulkWorkerHalf(
  (message, transfer) => scope.postMessage(message, transfer ?? []),
  (url, init) => fetch(url, init),
  encoders,
);
scope.onmessage = (event) => handle(event.data);
