import { describe, expect, it } from 'vitest';
import { HostError } from '../shared/utils/errors';
import { AnswerMemory } from './answerMemory';
import { bulkInvoke, bulkInvokeRemembering, createBulkWorkerHalf, encodeBatch, type BatchEncoder, type BulkFromWorker, type BulkToWorker, type BulkWorkerPort, type FetchFn } from './bulkCall';

/** Both halves in one thread: messages go through structuredClone as they would between threads. */
function pairedWorker(fetchFn: FetchFn, encoders: BatchEncoder[] = []): BulkWorkerPort & { sent: BulkToWorker[]; terminated: boolean } {
  const port = {
    sent: [] as BulkToWorker[],
    terminated: false,
    onmessage: null as BulkWorkerPort['onmessage'],
    onerror: null as BulkWorkerPort['onerror'],
    postMessage(message: BulkToWorker) {
      port.sent.push(message);
      handle(structuredClone(message));
    },
    terminate() {
      port.terminated = true;
    },
  };
  const handle = createBulkWorkerHalf((message: BulkFromWorker) => {
    const copy = structuredClone(message);
    queueMicrotask(() => port.onmessage?.({ data: copy }));
  }, fetchFn, encoders);
  return port;
}

const project = (assetCount: number) => ({
  schemaVersion: 1,
  id: 'project_1',
  name: 'Space "Race"',
  scenes: [],
  assets: Array.from({ length: assetCount }, (_, i) => ({ id: `asset_${i}`, src: `data:image/png;base64,${'A'.repeat(i + 1)}` })),
});

/** A host that answers a save with the document it was sent, as an opened project. */
const echoHost: FetchFn = async (url, init) => {
  const args = JSON.parse(await init.body.text()) as { projectPath: string; project: unknown };
  return { ok: true, text: async () => JSON.stringify({ path: `${args.projectPath}#${url}`, project: args.project }) };
};

/** The host's framed form of an answer (the project's assets one by one, each `src` unquoted). */
function framedBytes(answer: { project: { assets: unknown[] } } & Record<string, unknown>): Uint8Array {
  const encoder = new TextEncoder();
  const pieces: Uint8Array[] = [];
  const frame = (kind: string, text: string) => {
    const body = encoder.encode(text);
    pieces.push(encoder.encode(kind + String(body.length).padStart(10, '0')), body);
  };
  frame('S', JSON.stringify({ ...answer, project: { ...answer.project, assets: [] } }));
  for (const asset of answer.project.assets) {
    const { src, ...rest } = asset as { src?: unknown };
    frame('A', JSON.stringify(typeof src === 'string' ? rest : asset));
    if (typeof src === 'string') frame('R', src);
  }
  const whole = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    whole.set(piece, at);
    at += piece.length;
  }
  return whole;
}

/** A response whose body arrives in chunks of `chunkSize` bytes, as a framed answer. */
function framedResponse(bytes: Uint8Array, chunkSize: number, answerNumber: number | null = null) {
  const headers: Record<string, string> = { 'Content-Type': 'application/x-velto-frames' };
  if (answerNumber !== null) headers['X-Velto-Answer'] = String(answerNumber);
  let at = 0;
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (at >= bytes.length) return controller.close();
      controller.enqueue(bytes.slice(at, at + chunkSize));
      at += chunkSize;
    },
  });
  return { ok: true, status: 200, headers: { get: (name: string) => headers[name] ?? null }, body, text: async () => '' };
}

describe('a framed answer', () => {
  const opened = {
    path: '/g/Space "Race".velto',
    project: {
      ...project(3),
      assets: [
        { id: 'a', src: 'data:text/plain;base64,aGk=' },
        { id: 'b', name: 'Naïve — 走る', src: 'data:text/plain,"quoted"\\ and é' },
        { id: 'c', src: 7 },
        { id: 'd', src: '' },
        5,
      ],
    },
  };

  it.each([1, 3, 11, 64, 100000])('is read whole from chunks of %i bytes, split anywhere, even inside a character', async (size) => {
    const bytes = framedBytes(opened);
    const worker = pairedWorker(async () => framedResponse(bytes, size));
    await expect(bulkInvoke('u', { projectPath: opened.path }, worker)).resolves.toEqual(opened);
    expect(worker.terminated).toBe(true);
  });

  it('numbers its assets for the next call and resolves references to the call', async () => {
    const memory = new AnswerMemory();
    const document = project(2);
    const answerBytes = framedBytes({ path: '/g/a.velto', project: { ...document, assets: [{ $sameAsRequest: 0 }, { $sameAsRequest: 1, $with: { sourcePath: 'assets/b.png' } }] } });
    const answer = (await bulkInvoke('u', { projectPath: '/g/a.velto', project: document }, pairedWorker(async () => framedResponse(answerBytes, 7, 12)), undefined, memory)) as {
      project: typeof document;
    };
    expect(answer.project.assets[0]).toBe(document.assets[0]);
    expect(answer.project.assets[1]).toEqual({ ...document.assets[1], sourcePath: 'assets/b.png' });
    expect(memory.references(answer.project.assets)).toEqual([{ $sameAsAnswer: [12, 0] }, { $sameAsAnswer: [12, 1] }]);
  });

  it.each([
    ['cut short in a body', (bytes: Uint8Array) => bytes.slice(0, bytes.length - 3), 'The answer of the Velto host ended in the middle of a frame'],
    ['cut short in a head', (bytes: Uint8Array) => bytes.slice(0, 5), 'The answer of the Velto host ended in the middle of a frame'],
    ['a source with no asset', () => new TextEncoder().encode('S0000000002{}R0000000001x'), 'malformed: a source without its asset'],
    ['an unknown kind', () => new TextEncoder().encode('S0000000002{}Q0000000000'), 'malformed: unknown frame kind "Q"'],
    ['a length that is not digits', () => new TextEncoder().encode('S00000000x2{}'), 'malformed: a frame length is not ten digits'],
    ['an asset before the shell', () => new TextEncoder().encode('A0000000002{}'), 'malformed: an asset before the shell'],
    ['bytes that are not UTF-8', () => new Uint8Array([...new TextEncoder().encode('S0000000001'), 0xff]), 'not valid'],
  ])('%s fails the call and loses nothing sent', async (_what, damage, message) => {
    const worker = pairedWorker(async () => framedResponse(damage(framedBytes(opened)), 4));
    const failure = (await bulkInvoke('u', { projectPath: opened.path }, worker).catch((reason: unknown) => reason)) as Error;
    expect(failure).toBeInstanceOf(Error);
    expect(failure.message).toContain(message);
  });
});

describe('a call over the loopback channel', () => {
  it.each([0, 1, 9])('sends a document of %i assets as one body and rebuilds the answer in order', async (count) => {
    const worker = pairedWorker(echoHost);
    const document = project(count);
    const answer = await bulkInvoke('http://127.0.0.1:1/invoke/t/save_project_file', { projectPath: '/g/a.velto', project: document }, worker);
    expect(answer).toEqual({ path: '/g/a.velto#http://127.0.0.1:1/invoke/t/save_project_file?answer=frames', project: document });
    // The assets travel in batches, never the whole document in one message.
    const assetMessages = worker.sent.filter((message) => message.type === 'assets');
    expect(assetMessages.length).toBe(Math.ceil(count / 2));
    expect(worker.terminated).toBe(true);
  });

  it('helpers that finish in any order still give the assets in order', async () => {
    let calls = 0;
    // The first helper answers late, the second at once.
    const slow: BatchEncoder = (items) => new Promise((resolve) => setTimeout(() => resolve(encodeBatch(items)), 20));
    const fast: BatchEncoder = async (items) => {
      calls += 1;
      return encodeBatch(items);
    };
    const document = project(9);
    const answer = await bulkInvoke('u', { projectPath: '/g/a.velto', project: document }, pairedWorker(echoHost, [slow, fast]));
    expect(answer).toMatchObject({ project: document });
    expect(calls).toBe(2);
  });

  it('a helper that fails fails the call with its reason', async () => {
    const broken: BatchEncoder = async () => {
      throw new Error('helper gone');
    };
    const failure = await bulkInvoke('u', { projectPath: '/g/a.velto', project: project(3) }, pairedWorker(echoHost, [broken])).catch(
      (reason: unknown) => reason,
    );
    expect((failure as Error).message).toBe('helper gone');
  });

  it('assets the host answers by reference are the very records the call sent', async () => {
    // Like a save: the host refreshes asset 1 and refers to the others by their index in the call.
    const refreshing: FetchFn = async (_url, init) => {
      const args = JSON.parse(await init.body.text()) as { projectPath: string; project: { assets: unknown[] } };
      const assets = args.project.assets.map((_asset, index) =>
        index === 1 ? { $sameAsRequest: index, $with: { sourcePath: 'assets/b.png' }, $without: ['src'] } : { $sameAsRequest: index },
      );
      return { ok: true, text: async () => JSON.stringify({ path: args.projectPath, project: { ...args.project, assets } }) };
    };
    const document = project(3);
    const answer = (await bulkInvoke('u', { projectPath: '/g/a.velto', project: document }, pairedWorker(refreshing))) as { project: typeof document };
    expect(answer.project.assets[0]).toBe(document.assets[0]);
    expect(answer.project.assets[2]).toBe(document.assets[2]);
    expect(answer.project.assets[1]).toEqual({ id: 'asset_1', sourcePath: 'assets/b.png' });
    expect(document.assets[1]).toHaveProperty('src');

    const wrong: FetchFn = async () => ({ ok: true, text: async () => JSON.stringify({ path: '/g/a.velto', project: { assets: [{ $sameAsRequest: 5 }] } }) });
    await expect(bulkInvoke('u', { projectPath: '/g/a.velto', project: project(2) }, pairedWorker(wrong))).rejects.toThrow(
      'The Velto host referred to an asset the call did not send (5)',
    );
  });

  /**
   * A host that answers like Velto's: numbers each answer that carries assets, remembers them,
   * resolves a call's references to its last answer, refuses references to any other with 409,
   * and refers back to the call's own assets for those it returns unchanged.
   */
  function rememberingHost() {
    let last: { number: number; assets: unknown[] } | null = null;
    let numbers = 0;
    const bodies: number[] = [];
    const fetchFn: FetchFn = async (_url, init) => {
      const text = await init.body.text();
      bodies.push(text.length);
      const args = JSON.parse(text) as { projectPath: string; project: { assets: unknown[] } };
      const refused = { ok: false, status: 409, text: async () => JSON.stringify('The call refers to assets of an earlier answer') };
      const sent: unknown[] = [];
      for (const asset of args.project.assets) {
        const reference = (asset as { $sameAsAnswer?: [number, number] }).$sameAsAnswer;
        if (!reference) sent.push(asset);
        else if (last === null || reference[0] !== last.number || last.assets[reference[1]] === undefined) return refused;
        else sent.push(last.assets[reference[1]]);
      }
      numbers += 1;
      last = { number: numbers, assets: sent };
      const number = numbers;
      const assets = sent.map((_asset, index) => ({ $sameAsRequest: index }));
      return {
        ok: true,
        status: 200,
        headers: { get: (name: string) => (name === 'X-Velto-Answer' ? String(number) : null) },
        text: async () => JSON.stringify({ path: args.projectPath, project: { ...args.project, assets } }),
      };
    };
    return { fetchFn, bodies, forgetAll: () => (last = null) };
  }

  it('a second save refers to the assets of the first answer and gets the same document back', async () => {
    const host = rememberingHost();
    const memory = new AnswerMemory();
    const big = { ...project(0), assets: Array.from({ length: 4 }, (_, i) => ({ id: `asset_${i}`, src: `data:image/png;base64,${String(i).repeat(5000)}` })) };
    const save = (document: typeof big) =>
      bulkInvokeRemembering('u', { projectPath: '/g/a.velto', project: document }, () => pairedWorker(host.fetchFn), () => undefined, memory) as Promise<{ project: typeof big }>;
    const first = await save(big);
    expect(first.project).toEqual(big);
    // One asset changed since: only it travels in full.
    const edited = { ...first.project, assets: first.project.assets.map((asset, i) => (i === 2 ? { ...asset, src: 'data:image/png;base64,AAAA' } : asset)) };
    const second = await save(edited);
    expect(second.project).toEqual(edited);
    expect(host.bodies[1]).toBeLessThan(host.bodies[0] / 10);

    // A host that lost its answer refuses the references; the call is made again in full.
    host.forgetAll();
    const third = await save(second.project);
    expect(third.project).toEqual(edited);
    expect(host.bodies).toHaveLength(4);
    expect(host.bodies[3]).toBeGreaterThan(host.bodies[0] / 2);
  });

  it('answers without a document pass whole', async () => {
    const worker = pairedWorker(async () => ({ ok: true, text: async () => 'null' }));
    await expect(bulkInvoke('u', { projectPath: '/g/a.velto', name: 'A' }, worker)).resolves.toBeNull();
  });

  it('a refusal rejects with a HostError carrying the host text', async () => {
    const worker = pairedWorker(async () => ({ ok: false, text: async () => JSON.stringify('The project path must be absolute') }));
    const failure = await bulkInvoke('u', { projectPath: 'a.velto', project: project(2) }, worker).catch((reason: unknown) => reason);
    expect(failure).toBeInstanceOf(HostError);
    expect((failure as Error).message).toBe('The project path must be absolute');
    expect(worker.terminated).toBe(true);
  });

  it('a failed connection rejects with an Error naming it, not as the host', async () => {
    const worker = pairedWorker(async () => {
      throw new TypeError('Failed to fetch');
    });
    const failure = await bulkInvoke('u', {}, worker).catch((reason: unknown) => reason);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(HostError);
    expect((failure as Error).message).toBe('Failed to fetch');
  });
});
