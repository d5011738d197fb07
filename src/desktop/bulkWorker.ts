// The worker that carries one loopback call off the page's thread (bulkCall.ts).
import { createBulkWorkerHalf, type BulkFromWorker, type BulkToWorker } from './bulkCall';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BulkToWorker>) => void) | null;
  postMessage(message: BulkFromWorker, transfer: Transferable[]): void;
};

const handle = createBulkWorkerHalf(
  (message, transfer) => scope.postMessage(message, transfer ?? []),
  (url, init) => fetch(url, init),
);
scope.onmessage = (event) => handle(event.data);
