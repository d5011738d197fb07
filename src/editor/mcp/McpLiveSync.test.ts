import { describe, expect, it } from 'vitest';
import type { McpLiveState, McpProjectChangedPayload, McpSyncResult } from '../../desktop/types';
import type { ProjectData } from '../../shared/types';
import { driveStore, sampleProject } from '../store/testing/storeDriver';
import { McpLiveSync, type McpLiveBridge } from './McpLiveSync';

const WORKSPACE = '/data/mcp/active-project.velto.json';

/** The project as the host's watcher hands it over: parsed from a file written with sorted keys. */
function asHostSends(project: ProjectData): ProjectData {
  const sort = (value: unknown): unknown => {
    if (Array.isArray(value)) return value.map(sort);
    if (value === null || typeof value !== 'object') return value;
    return Object.fromEntries(Object.keys(value).sort().map((key) => [key, sort((value as Record<string, unknown>)[key])]));
  };
  return sort(JSON.parse(JSON.stringify(project))) as ProjectData;
}

// The host side of Live as the editor meets it: the live flag, the workspace text and the listeners.
function liveHost(initiallyActive = false) {
  let active = initiallyActive;
  const listeners = new Set<(payload: McpProjectChangedPayload) => void>();
  const host = {
    synced: [] as ProjectData[],
    failNextSync: null as string | null,
    bridge: {
      getMcpLiveState: async (): Promise<McpLiveState> => ({ active, projectPath: WORKSPACE }),
      setMcpLive: async (enabled: boolean, project?: ProjectData | null): Promise<McpLiveState> => {
        if (enabled && project) host.synced.push(project);
        active = enabled;
        return { active, projectPath: WORKSPACE };
      },
      syncMcpProject: async (project: ProjectData): Promise<McpSyncResult> => {
        if (host.failNextSync) {
          const message = host.failNextSync;
          host.failNextSync = null;
          throw new Error(message);
        }
        if (!active) return { synced: false };
        host.synced.push(project);
        return { synced: true, projectPath: WORKSPACE };
      },
      onMcpProjectChanged: (listener: (payload: McpProjectChangedPayload) => void) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    } satisfies McpLiveBridge,
    emit(project: unknown) {
      for (const listener of listeners) listener({ path: WORKSPACE, project: project as ProjectData });
    },
  };
  return host;
}

// Timers the test fires by hand.
function manualTimers() {
  const pending = new Map<number, { callback: () => void; ms: number }>();
  let next = 1;
  return {
    pending,
    setTimer: (callback: () => void, ms: number) => {
      pending.set(next, { callback, ms });
      return next++;
    },
    clearTimer: (handle: unknown) => void pending.delete(handle as number),
    fireAll() {
      const due = [...pending.values()];
      pending.clear();
      for (const timer of due) timer.callback();
    },
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function setup(initiallyActive = false) {
  const driver = driveStore({ project: sampleProject() });
  const host = liveHost(initiallyActive);
  const timers = manualTimers();
  const sync = new McpLiveSync(driver.store, host.bridge, timers);
  const unmount = sync.mount();
  const messages = () => driver.store.getState().consoleEntries.filter((entry) => entry.source === 'MCP').map((entry) => `${entry.level}: ${entry.message}`);
  const rename = (id: string, name: string) => driver.store.getState().updateEntity(id, { name });
  const entityId = (name: string) => driver.store.getState().project.scenes[0].entities.find((entity) => entity.name === name)?.id as string;
  return { driver, host, timers, sync, unmount, messages, rename, entityId };
}

describe('MCP Live', () => {
  it('starts with the current project, stops, and reports both in the console', async () => {
    const { driver, host, sync, messages } = setup();
    await settle();
    expect(sync.getSnapshot()).toEqual({ active: false, busy: false });
    const toggling = sync.toggle();
    expect(sync.getSnapshot().busy).toBe(true);
    await toggling;
    expect(sync.getSnapshot()).toEqual({ active: true, busy: false });
    expect(host.synced).toEqual([driver.store.getState().project]);
    await sync.toggle();
    expect(sync.getSnapshot().active).toBe(false);
    expect(messages()).toEqual(['info: MCP Live started for the active project', 'info: MCP Live stopped']);
  });

  it('takes the host\'s live state on mount', async () => {
    const { sync } = setup(true);
    await settle();
    expect(sync.getSnapshot().active).toBe(true);
  });

  it('sends editor changes once after the debounce, with the latest project, and nothing while offline', async () => {
    const { driver, host, timers, sync, rename, entityId } = setup();
    rename(entityId('Other'), 'Offline edit');
    expect(timers.pending.size).toBe(0);
    await sync.toggle();
    host.synced.length = 0;
    rename(entityId('Offline edit'), 'First');
    rename(entityId('First'), 'Second');
    expect([...timers.pending.values()].map((timer) => timer.ms)).toEqual([500]);
    timers.fireAll();
    await settle();
    expect(host.synced).toHaveLength(1);
    expect(host.synced[0]).toBe(driver.store.getState().project);
    // Nothing changed since: a later timer sends nothing again.
    driver.store.getState().selectEntity(entityId('Second'));
    timers.fireAll();
    await settle();
    expect(host.synced).toHaveLength(1);
  });

  it('loads an external change, logs where it came from, and does not send it back', async () => {
    const { driver, host, timers, sync, messages, entityId } = setup();
    await sync.toggle();
    const external = structuredClone(driver.store.getState().project);
    external.scenes[0].entities.find((entity) => entity.name === 'Other')!.name = 'Assistant';
    host.emit(asHostSends(external));
    expect(entityId('Assistant')).toBeTruthy();
    expect(driver.store.getState().canUndo).toBe(false);
    expect(messages()).toContain(`info: MCP Live loaded external changes from ${WORKSPACE}`);
    timers.fireAll();
    await settle();
    expect(host.synced).toHaveLength(1);
  });

  it('ignores the report of its own last write, even after newer edits (no roll-back)', async () => {
    const { driver, host, timers, sync, messages, rename, entityId } = setup();
    await sync.toggle();
    rename(entityId('Other'), 'Sent');
    timers.fireAll();
    await settle();
    const sent = host.synced.at(-1) as ProjectData;
    rename(entityId('Sent'), 'Newer');
    host.emit(asHostSends(sent));
    expect(entityId('Newer')).toBeTruthy();
    expect(messages().filter((line) => line.includes('loaded external changes'))).toEqual([]);
  });

  it('does nothing for a report equal to the current project, whatever its key order', async () => {
    const { driver, host, sync, messages } = setup();
    await sync.toggle();
    const before = driver.store.getState().project;
    const same = asHostSends(before);
    same.name = before.name;
    host.emit(same);
    expect(driver.store.getState().project).toBe(before);
    expect(messages()).toEqual(['info: MCP Live started for the active project']);
  });

  it('logs a project the loader rejects and keeps the editor\'s project', async () => {
    const { driver, host, sync, messages } = setup();
    await sync.toggle();
    const before = driver.store.getState().project;
    host.emit({ ...asHostSends(before), scenes: [] });
    host.emit({ schemaVersion: 1 });
    expect(driver.store.getState().project).toBe(before);
    expect(messages().slice(1)).toEqual(['error: A project must contain at least one scene', 'error: This file is not a valid Velto project']);
  });

  it('logs a failed sync and stops listening when unmounted', async () => {
    const { host, timers, sync, messages, rename, entityId, unmount, driver } = setup();
    await sync.toggle();
    host.failNextSync = 'disk full';
    rename(entityId('Other'), 'Lost');
    timers.fireAll();
    await settle();
    expect(messages().at(-1)).toBe('error: disk full');
    unmount();
    const external = structuredClone(driver.store.getState().project);
    external.name = 'Elsewhere';
    host.emit(external);
    expect(driver.store.getState().project.name).not.toBe('Elsewhere');
  });
});
