import { describe, expect, it } from 'vitest';
import { compiledScript, entity, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';
import { AppDataFileSaveBackend, type SaveFileHost } from './AppDataFileSaveBackend';
import { LocalStorageSaveBackend } from './LocalStorageSaveBackend';
import { SaveSystem } from './SaveSystem';
import type { SaveData, SaveStorageBackend } from './saveTypes';

function recordingBackend(initial: SaveData = {}) {
  const persisted: string[] = [];
  const backend: SaveStorageBackend = {
    load: async () => initial,
    persist: (data) => persisted.push(JSON.stringify(data)),
  };
  return { backend, persisted };
}

// A key-value store with the two members of the page's local storage that the backend uses.
function memoryStorage(entries: Record<string, string> = {}) {
  const items = new Map(Object.entries(entries));
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      items.set(key, value);
    },
  };
}

describe('SaveSystem', () => {
  it.each([
    ['an absent key', {}, 5],
    ['a stored null', { level: null }, null],
    ['a stored 0', { level: 0 }, 0],
    ['a stored object', { level: { world: 2 } }, { world: 2 }],
  ])('reading %s with the fallback 5', async (_label, initial, expected) => {
    const save = new SaveSystem(recordingBackend(initial).backend);
    await save.load();
    expect(save.get('level', 5)).toEqual(expected);
    expect(save.has('level')).toBe('level' in initial);
  });

  it('persists the whole record on every change, values by reference', async () => {
    const { backend, persisted } = recordingBackend({ kept: true });
    const save = new SaveSystem(backend);
    await save.load();
    const inventory = { coins: 1 };
    save.set('inventory', inventory);
    inventory.coins = 7;
    save.set('__proto__', 'plain key');
    save.delete('kept');
    expect(save.keys()).toEqual(['inventory', '__proto__']);
    save.clear();
    expect(persisted).toEqual([
      '{"kept":true,"inventory":{"coins":1}}',
      '{"kept":true,"inventory":{"coins":7},"__proto__":"plain key"}',
      '{"inventory":{"coins":7},"__proto__":"plain key"}',
      '{}',
    ]);
    expect(save.get('inventory')).toBeNull();
  });

  it('a backend that fails to load or to persist leaves an empty, working store', async () => {
    const save = new SaveSystem({
      load: () => Promise.reject(new Error('disk gone')),
      persist: () => {
        throw new Error('still gone');
      },
    });
    await save.load();
    save.set('score', 3);
    expect(save.get('score')).toBe(3);
  });

  it('awake already sees the values saved before the game started', async () => {
    const storage = memoryStorage({ 'velto-save:game_1': '{"bestTime":42}' });
    const script = await compiledScript(
      'Best.ts',
      `import { Script, Save, Debug } from '@engine/runtime';
export default class Best extends Script {
  awake() { Debug.log('best', Save.get('bestTime', 0)); Save.set('runs', 1); }
}`,
    );
    const game = project([scene('Main', [entity('Timer', [scriptComponent(script.id)])])], [script]);
    const headless = await startHeadless(game, { systems: { createSave: () => new SaveSystem(new LocalStorageSaveBackend('game_1', storage)) } });
    expect(headless.messages()).toContain('best 42');
    expect(storage.items.get('velto-save:game_1')).toBe('{"bestTime":42,"runs":1}');
  });
});

describe('LocalStorageSaveBackend', () => {
  it.each([
    ['no entry', {}, {}],
    ['a record', { 'velto-save:p': '{"a":1}' }, { a: 1 }],
    ['text that does not parse', { 'velto-save:p': '{"a":' }, {}],
    ['JSON that is no record', { 'velto-save:p': '[1,2]' }, {}],
  ])('loads %s', async (_label, entries, expected) => {
    await expect(new LocalStorageSaveBackend('p', memoryStorage(entries)).load()).resolves.toEqual(expected);
  });

  it('without local storage loads nothing and drops writes; a full storage drops the write', async () => {
    const none = new LocalStorageSaveBackend('p', null);
    await expect(none.load()).resolves.toEqual({});
    expect(() => none.persist({ a: 1 })).not.toThrow();
    const full = new LocalStorageSaveBackend('p', {
      getItem: () => null,
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    });
    expect(() => full.persist({ a: 1 })).not.toThrow();
  });
});

describe('AppDataFileSaveBackend', () => {
  // A host whose writes finish in the reverse order of their starts unless they are queued.
  function slowHost(read: () => Promise<string | null> = async () => null) {
    const written: string[] = [];
    const started: string[] = [];
    let delay = 30;
    const host: SaveFileHost = {
      read,
      write: (text) => {
        started.push(text);
        delay -= 10;
        const wait = delay;
        return new Promise((resolve, reject) =>
          setTimeout(() => {
            if (text.includes('fail')) reject(new Error('disk full'));
            else {
              written.push(text);
              resolve();
            }
          }, wait),
        );
      },
    };
    return { host, written, started };
  }

  it('writes one record at a time, in call order, each as it was when persisted; a failed write is skipped', async () => {
    const { host, written, started } = slowHost();
    const backend = new AppDataFileSaveBackend(host);
    const record: SaveData = { step: 1 };
    backend.persist(record);
    record.step = 'fail';
    backend.persist(record);
    record.step = 3;
    backend.persist(record);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(started).toEqual(['{"step":1}']);
    await backend.flushed();
    expect(written).toEqual(['{"step":1}', '{"step":3}']);
  });

  it.each([
    ['no file', async () => null, {}],
    ['a record', async () => '{"a":[1]}', { a: [1] }],
    ['a corrupt file', async () => '{"a":[1', {}],
    ['a refused read', () => Promise.reject('no access'), {}],
  ])('loads %s', async (_label, read, expected) => {
    await expect(new AppDataFileSaveBackend(slowHost(read as SaveFileHost['read']).host).load()).resolves.toEqual(expected);
  });
});
