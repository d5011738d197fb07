import { describe, expect, it } from 'vitest';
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
