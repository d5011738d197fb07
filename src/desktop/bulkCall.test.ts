import { describe, expect, it } from 'vitest';
import { HostError } from '../shared/utils/errors';
import { AnswerMemory } from './answerMemory';
import { bulkInvoke, bulkInvokeRemembering, createBulkWorkerHalf, type BulkFromWorker, type BulkToWorker, type BulkWorkerPort, type FetchFn } from './bulkCall';
import { FrameReader, framedBody } from './bulkFrames';
import { attachAssets, detachAssets } from './bulkPieces';

/** Both halves in one thread: messages go through structuredClone as they would between threads. */
function pairedWorker(fetchFn: FetchFn): BulkWorkerPort & { sent: BulkToWorker[]; terminated: boolean } {
  const port = {
    sent: [] as BulkToWorker[],
    terminated: false,
    onmessage: null as BulkWorkerPort['onmessage'],
    onerror: null as BulkWorkerPort['onerror'],
    postMessage(message: BulkToWorker) {
      port.sent.push(message);
      handle(message);
    },
    terminate() {
      port.terminated = true;
    },
  };
  const handle = createBulkWorkerHalf((message: BulkFromWorker) => {
    const copy = structuredClone(message);
    queueMicrotask(() => port.onmessage?.({ data: copy }));
  }, fetchFn);
  return port;
}

const project = (assetCount: number) => ({
  schemaVersion: 1,
  id: 'project_1',
  name: 'Space "Race"',
  scenes: [],
  assets: Array.from({ length: assetCount }, (_, i) => ({ id: `asset_${i}`, src: `data:image/png;base64,${'A'.repeat(i + 1)}` })),
});

async function bytesOf(blob: Blob): Promise<Uint8Array> {
  return new Uint8Array(await blob.arrayBuffer());
}

/** What a host reads from a framed call. */
async function readCall(body: Blob): Promise<Record<string, unknown>> {
  const reader = new FrameReader();
  reader.push(await bytesOf(body));
  const read = reader.finish();
  const detached = detachAssets(read.shell);
  return attachAssets(detached.shell, detached.holder, read.assets) as Record<string, unknown>;
}

/** A response whose framed body arrives in chunks of `chunkSize` bytes. */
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

async function framedAnswer(value: unknown, chunkSize = 64, answerNumber: number | null = null) {
  const detached = detachAssets(value);
  return framedResponse(await bytesOf(await framedBody(detached.shell, detached.assets)), chunkSize, answerNumber);
}

const refusal = (status: number, text: string) => ({ ok: false, status, text: async () => JSON.stringify(text) });

/** A host that answers a save with the document it was sent, as an opened project. */
const echoHost: FetchFn = async (url, init) => {
  const args = (await readCall(init.body)) as { projectPath: string; project: unknown };
  return framedAnswer({ path: `${args.projectPath}#${url}`, project: args.project });
};

describe('frames', () => {
  it('of a large document are written in slices, letting the page draw in between', async () => {
    const big = Array.from({ length: 6 }, (_, i) => ({ id: `a${i}`, src: `data:text/plain;base64,${'QUFB'.repeat(256 * 1024)}` }));
    let drew = false;
    setTimeout(() => (drew = true), 0);
    const body = await framedBody({ assets: [] }, big);
    expect(drew).toBe(true);
    expect(body.size).toBeGreaterThan(6 * 1024 * 1024);
    // A small one is written at once.
    drew = false;
    setTimeout(() => (drew = true), 0);
    await framedBody({ assets: [] }, big.slice(0, 1));
    expect(drew).toBe(false);
  });

  it('carry each data URL as it is, after its asset without it', async () => {
    const body = await framedBody({ project: { assets: [] } }, [{ id: 'a', src: 'x"y' }, { id: 'b', src: 1 }, 'c']);
    expect(await body.text()).toBe('S0000000025{"project":{"assets":[]}}A0000000010{"id":"a"}R0000000003x"yA0000000018{"id":"b","src":1}A0000000003"c"');
  });
});

describe('a call over the loopback channel', () => {
  it.each([0, 1, 9])('sends a document of %i assets as one framed body and rebuilds the answer in order', async (count) => {
    const worker = pairedWorker(echoHost);
    const document = project(count);
    const answer = await bulkInvoke('http://127.0.0.1:1/invoke/t/save_project_file', { projectPath: '/g/a.velto', project: document }, worker);
    expect(answer).toEqual({ path: '/g/a.velto#http://127.0.0.1:1/invoke/t/save_project_file?form=frames', project: document });
    // One message to the worker with the body, made on the page; then every chunk of the answer
    // goes back to be freed.
    expect(worker.sent.filter((message) => message.type === 'send')).toHaveLength(1);
    const released = worker.sent.filter((message) => message.type === 'release').map((message) => (message.type === 'release' ? message.chunk.length : 0));
    const answerBytes = await bytesOf(await framedBody(detachAssets(answer).shell, document.assets));
    expect(released.reduce((sum, size) => sum + size, 0)).toBe(answerBytes.length);
    expect(released.every((size) => size <= 64)).toBe(true);
    expect(worker.terminated).toBe(true);
  });

  const opened = {
    path: '/g/Space "Race".velto',
    project: {
      ...project(0),
      assets: [
        { id: 'a', src: 'data:text/plain;base64,aGk=' },
        { id: 'b', name: 'Naïve — 走る', src: 'data:text/plain,"quoted"\\ and é' },
        { id: 'c', src: 7 },
        { id: 'd', src: '' },
        5,
        // Larger than the reader's first carry buffer.
        { id: 'e', src: `data:text/plain;base64,${'QUJD'.repeat(40000)}` },
      ],
    },
  };

  it.each([1, 3, 11, 64, 7000, 100000])('reads the answer whole from chunks of %i bytes, split anywhere, even inside a character', async (size) => {
    const worker = pairedWorker(async () => framedAnswer(opened, size));
    await expect(bulkInvoke('u', { projectPath: opened.path }, worker)).resolves.toEqual(opened);
    expect(worker.terminated).toBe(true);
  });

  it.each([
    ['cut short in a body', (bytes: Uint8Array) => bytes.slice(0, bytes.length - 3), 'The answer of the Velto host ended in the middle of a frame'],
    ['cut short in a head', (bytes: Uint8Array) => bytes.slice(0, 5), 'The answer of the Velto host ended in the middle of a frame'],
    ['a source with no asset', () => new TextEncoder().encode('S0000000002{}R0000000001x'), 'malformed: a source without its asset'],
    ['an unknown kind', () => new TextEncoder().encode('S0000000002{}Q0000000000'), 'malformed: unknown frame kind "Q"'],
    ['a length that is not digits', () => new TextEncoder().encode('S00000000x2{}'), 'malformed: a frame length is not ten digits'],
    ['an asset before the shell', () => new TextEncoder().encode('A0000000002{}'), 'malformed: an asset before the shell'],
    ['assets without a project', () => new TextEncoder().encode('S0000000002{}A0000000002{}'), 'has assets but no project'],
    ['bytes that are not UTF-8', () => new Uint8Array([...new TextEncoder().encode('S0000000001'), 0xff]), 'not valid'],
  ])('an answer %s fails the call with what is wrong', async (_what, damage, message) => {
    const whole = await bytesOf(await framedBody(detachAssets(opened).shell, opened.project.assets));
    const worker = pairedWorker(async () => framedResponse(damage(whole), 4));
    const failure = (await bulkInvoke('u', { projectPath: opened.path }, worker).catch((reason: unknown) => reason)) as Error;
    expect(failure).toBeInstanceOf(Error);
    expect(failure.message).toContain(message);
  });

  it('assets the host answers by reference are the very records the call sent', async () => {
    // Like a save: the host refreshes asset 1 and refers to the others by their index in the call.
    const refreshing: FetchFn = async (_url, init) => {
      const args = (await readCall(init.body)) as { projectPath: string; project: { assets: unknown[] } };
      const assets = args.project.assets.map((_asset, index) =>
        index === 1 ? { $sameAsRequest: index, $with: { sourcePath: 'assets/b.png' }, $without: ['src'] } : { $sameAsRequest: index },
      );
      return framedAnswer({ path: args.projectPath, project: { ...args.project, assets } });
    };
    const document = project(3);
    const answer = (await bulkInvoke('u', { projectPath: '/g/a.velto', project: document }, pairedWorker(refreshing))) as { project: typeof document };
    expect(answer.project.assets[0]).toBe(document.assets[0]);
    expect(answer.project.assets[2]).toBe(document.assets[2]);
    expect(answer.project.assets[1]).toEqual({ id: 'asset_1', sourcePath: 'assets/b.png' });
    expect(document.assets[1]).toHaveProperty('src');

    const wrong: FetchFn = async () => framedAnswer({ path: '/g/a.velto', project: { assets: [{ $sameAsRequest: 5 }] } });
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
      bodies.push(init.body.size);
      const args = (await readCall(init.body)) as { projectPath: string; project: { assets: unknown[] } };
      const sent: unknown[] = [];
      for (const asset of args.project.assets) {
        const reference = (asset as { $sameAsAnswer?: [number, number] }).$sameAsAnswer;
        if (!reference) sent.push(asset);
        else if (last === null || reference[0] !== last.number || last.assets[reference[1]] === undefined) return refusal(409, 'The call refers to assets of an earlier answer');
        else sent.push(last.assets[reference[1]]);
      }
      numbers += 1;
      last = { number: numbers, assets: sent };
      const assets = sent.map((_asset, index) => ({ $sameAsRequest: index }));
      return framedAnswer({ path: args.projectPath, project: { ...args.project, assets } }, 4096, numbers);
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
    const worker = pairedWorker(async () => framedAnswer(null));
    await expect(bulkInvoke('u', { projectPath: '/g/a.velto', name: 'A' }, worker)).resolves.toBeNull();
  });

  it('a refusal rejects with a HostError carrying the host text', async () => {
    const worker = pairedWorker(async () => refusal(422, 'The project path must be absolute'));
    const failure = await bulkInvoke('u', { projectPath: 'a.velto', project: project(2) }, worker).catch((reason: unknown) => reason);
    expect(failure).toBeInstanceOf(HostError);
    expect((failure as Error).message).toBe('The project path must be absolute');
    expect(worker.terminated).toBe(true);
  });

  it.each([
    ['a failed connection', async () => Promise.reject(new TypeError('Failed to fetch')), 'Failed to fetch'],
    ['a success in another form', async () => ({ ok: true, text: async () => 'null' }), 'The Velto host answered in a form this page cannot read'],
  ] as Array<[string, FetchFn, string]>)('%s rejects with an Error naming it, not as the host', async (_what, fetchFn, message) => {
    const failure = await bulkInvoke('u', {}, pairedWorker(fetchFn)).catch((reason: unknown) => reason);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(HostError);
    expect((failure as Error).message).toBe(message);
  });
});
