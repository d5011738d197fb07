import { describe, expect, it } from 'vitest';
import type { BulkWorkerPort } from './bulkCall';
import { framedBody } from './bulkFrames';
import { createShellTransport, type ShellHostObject } from './shellTransport';

type Reply = (id: string, ok: boolean, json: string) => void;
type HostEvent = (name: string, payloadJson: string) => void;

/** A channel object like the shell's: calls are queued, tests answer them. */
function fakeChannel() {
  const replies: Reply[] = [];
  const events: HostEvent[] = [];
  const calls: Array<{ id: string; command: string; argsJson: string }> = [];
  const host: ShellHostObject = {
    invoke: (id, command, argsJson) => calls.push({ id, command, argsJson }),
    reply: { connect: (handler) => replies.push(handler) },
    event: { connect: (handler) => events.push(handler) },
  };
  return {
    host,
    calls,
    reply: (id: string, ok: boolean, json: string) => replies.forEach((handler) => handler(id, ok, json)),
    emit: (name: string, payload: string) => events.forEach((handler) => handler(name, payload)),
  };
}

async function settle(): Promise<void> {
  await new Promise((resolve) => setTimeout(resolve, 0));
}

describe('shell transport', () => {
  it('sends arguments as JSON and matches replies to calls by id, whatever their order', async () => {
    const channel = fakeChannel();
    const transport = createShellTransport(Promise.resolve(channel.host));
    const first = transport.invoke('current_project_path');
    const second = transport.invoke('open_project_file', { projectPath: '/g/a.velto' });
    await settle();
    expect(channel.calls.map((call) => [call.command, JSON.parse(call.argsJson)])).toEqual([
      ['current_project_path', {}],
      ['open_project_file', { projectPath: '/g/a.velto' }],
    ]);
    expect(new Set(channel.calls.map((call) => call.id)).size).toBe(2);
    channel.reply(channel.calls[1].id, true, '{"path":"/g/a.velto"}');
    channel.reply(channel.calls[0].id, true, 'null');
    await expect(second).resolves.toEqual({ path: '/g/a.velto' });
    await expect(first).resolves.toBeNull();
  });

  it.each([
    ['a JSON string', '"Unsupported Velto project file"', 'Unsupported Velto project file'],
    ['raw text', 'invalid args', 'invalid args'],
  ])('a failure carrying %s rejects with a host error of that text', async (_label, json, expected) => {
    const channel = fakeChannel();
    const transport = createShellTransport(Promise.resolve(channel.host));
    const call = transport.invoke('open_project_file', { projectPath: 'x' });
    await settle();
    channel.reply(channel.calls[0].id, false, json);
    await expect(call).rejects.toMatchObject({ name: 'HostError', message: expected });
  });

  it('delivers events to the listeners of that name until they unsubscribe', async () => {
    const channel = fakeChannel();
    const transport = createShellTransport(Promise.resolve(channel.host));
    const seen: unknown[] = [];
    const stop = await transport.listen('velto:preview-state', (payload) => seen.push(payload));
    await transport.listen('velto:preview-reload', (payload) => seen.push(['reload', payload]));
    channel.emit('velto:preview-state', '{"state":"playing"}');
    channel.emit('velto:preview-reload', 'null');
    stop();
    channel.emit('velto:preview-state', '{"state":"closed"}');
    expect(seen).toEqual([{ state: 'playing' }, ['reload', null]]);
  });
});

describe('shell transport without a channel', () => {
  it.each<[string, unknown]>([
    ['an error', new Error('The Velto shell channel is not available')],
    ['a text', 'The Velto shell channel is not available'],
  ])('calls and listeners fail with an error of the reason when the channel never comes up with %s', async (_label, reason) => {
    const transport = createShellTransport(Promise.reject(reason));
    const expected = { name: 'Error', message: 'The Velto shell channel is not available' };
    await expect(transport.invoke('current_project_path')).rejects.toMatchObject(expected);
    await expect(transport.listen('velto:preview-state', () => undefined)).rejects.toMatchObject(expected);
  });
});

describe('shell transport with the loopback channel', () => {
  /** A worker stand-in that answers every call with the command's URL, and counts how many were made. */
  function fakeWorkers() {
    const made: BulkWorkerPort[] = [];
    const makeWorker = (): BulkWorkerPort => {
      const port: BulkWorkerPort = {
        onmessage: null,
        onerror: null,
        postMessage(message) {
          if (message.type !== 'send') return;
          void (async () => {
            const chunk = new Uint8Array(await (await framedBody({ via: message.url }, [])).arrayBuffer());
            port.onmessage?.({ data: { type: 'answer', answer: null } });
            port.onmessage?.({ data: { type: 'bytes', chunk } });
            port.onmessage?.({ data: { type: 'end' } });
          })();
        },
        terminate() {},
      };
      made.push(port);
      return port;
    };
    return { made, makeWorker };
  }

  it('sends file commands to the endpoint the shell names, reusing one worker, and the rest over the channel', async () => {
    const channel = fakeChannel();
    const workers = fakeWorkers();
    const transport = createShellTransport(Promise.resolve(channel.host), { makeWorker: workers.makeWorker });
    const first = transport.invoke('save_project_file', { projectPath: '/g/a.velto', project: { schemaVersion: 1, scenes: [], assets: [] } as never });
    await settle();
    expect(channel.calls.map((call) => call.command)).toEqual(['shell:bulk_endpoint']);
    channel.reply(channel.calls[0].id, true, '{"url":"http://127.0.0.1:9/invoke/t/"}');
    await expect(first).resolves.toEqual({ via: 'http://127.0.0.1:9/invoke/t/save_project_file' });
    await expect(transport.invoke('get_recent_projects')).resolves.toEqual({ via: 'http://127.0.0.1:9/invoke/t/get_recent_projects' });
    expect(workers.made).toHaveLength(1);

    const platform = transport.invoke('desktop_platform');
    await settle();
    expect(channel.calls.map((call) => call.command)).toEqual(['shell:bulk_endpoint', 'desktop_platform']);
    channel.reply(channel.calls[1].id, true, '"linux"');
    await expect(platform).resolves.toBe('linux');
  });

  it.each([
    ['names no endpoint', true, 'null'],
    ['fails to answer the endpoint', false, '"no such facility"'],
  ])('keeps file commands on the channel when the shell %s', async (_label, ok, answer) => {
    const channel = fakeChannel();
    const workers = fakeWorkers();
    const transport = createShellTransport(Promise.resolve(channel.host), { makeWorker: workers.makeWorker });
    const opened = transport.invoke('open_project_file', { projectPath: '/g/a.velto' });
    await settle();
    channel.reply(channel.calls[0].id, ok, answer);
    await settle();
    expect(channel.calls.map((call) => call.command)).toEqual(['shell:bulk_endpoint', 'open_project_file']);
    channel.reply(channel.calls[1].id, true, '{"path":"/g/a.velto","project":null}');
    await expect(opened).resolves.toEqual({ path: '/g/a.velto', project: null });
    expect(workers.made).toHaveLength(0);
  });
});
