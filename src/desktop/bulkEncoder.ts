// A helper of the loopback call's worker: turns batches of assets into the
// frames of a request body, beside the other helpers (bulkCall.ts).
import { encodeBatch } from './bulkCall';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<{ id: number; items: unknown[] }>) => void) | null;
  postMessage(message: { id: number; blob: Blob }): void;
};

scope.onmessage = ({ data }) => scope.postMessage({ id: data.id, blob: encodeBatch(data.items) });
