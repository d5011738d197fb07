// Round trips of the bundled MCP server as an assistant's client sees them (SDK client, stdio):
// create_entity on a 2,000-entity project, a 600-frame play_test of the platformer template, and an
// external edit reaching the editor's store on the desktop host.
// Baselines measured in the same run: the bare file work every edit needs (read, parse, write the
// whole document atomically) and the same play-test run in this process without the server.
import { readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { createTransform } from '../../src/engine/components';
import { Scene } from '../../src/engine/core';
import { createStarterProject } from '../../src/engine/project';
import type { ProjectData } from '../../src/shared/types';
import { playTest } from '../../tools/mcp/playTest';
import { startMcpSession, writeWorkspace, type McpSession } from '../../tools/mcp/testing/mcpSession';
import { measureDesktopSync } from './desktopSync';

const ENTITIES = 2000;
const ROUNDS = 30;
const PLAY_FRAMES = 600;
const ROUND_TRIP_TARGET_MS = 50;
const PLAY_TEST_TARGET_MS = 2000;
const EDITOR_SYNC_TARGET_MS = 300;
const SERVER = path.resolve('dist-mcp/velto-mcp.mjs');

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function timed(work: () => Promise<unknown>): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

function largeProject(): ProjectData {
  const project = createStarterProject();
  const scene = new Scene(project.scenes[0]);
  let parent: string | null = null;
  for (let i = scene.serialize().entities.length; i < ENTITIES; i += 1) {
    const entity = scene.createEntity(`Entity ${i}`, i % 10 === 0 ? null : parent, [createTransform({ x: (i % 50) * 40, y: Math.floor(i / 50) * 40 })]);
    if (i % 10 === 0) parent = entity.id;
  }
  project.scenes[0] = scene.serialize();
  return project;
}

function report(label: string, figure: number, baseline: number, baselineLabel: string, target?: number): void {
  const ratio = baseline > 0 ? (figure / baseline).toFixed(2) : 'n/a';
  const verdict = target === undefined ? '' : figure <= target ? `  (target <= ${target} ms)` : `  FAIL: target <= ${target} ms`;
  console.log(`${label}: ${figure.toFixed(1)} ms, ${ratio}x ${baselineLabel} (${baseline.toFixed(1)} ms)${verdict}`);
}

async function call(session: McpSession, name: string, args: Record<string, unknown>): Promise<void> {
  const answer = await session.call(name, args);
  if (answer.isError) throw new Error(`${name} failed: ${answer.text}`);
}

async function bareFileRoundTrip(file: string): Promise<void> {
  const project = JSON.parse(await readFile(file, 'utf8')) as ProjectData;
  await writeFile(`${file}.bench.tmp`, `${JSON.stringify(project, null, 2)}\n`);
  await rename(`${file}.bench.tmp`, file);
}

async function roundTrips(): Promise<void> {
  const project = largeProject();
  const session = await startMcpSession(project, { serverPath: SERVER });
  try {
    const cold = await timed(() => call(session, 'create_entity', { name: 'Cold', position: { x: 1, y: 1 } }));
    const warm: number[] = [];
    const bare: number[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      warm.push(await timed(() => call(session, 'create_entity', { name: `Warm ${round}`, position: { x: round, y: 0 } })));
      bare.push(await timed(() => bareFileRoundTrip(session.projectPath)));
    }
    const baseline = median(bare);
    console.log(`create_entity on a ${ENTITIES}-entity project, ${ROUNDS} warm rounds`);
    report('  cold (first call after start)', cold, baseline, 'bare read+parse+write');
    report('  warm median', median(warm), baseline, 'bare read+parse+write', ROUND_TRIP_TARGET_MS);
  } finally {
    await session.close();
  }
}

async function playTests(): Promise<void> {
  const project = createStarterProject();
  const session = await startMcpSession(project, { serverPath: SERVER });
  try {
    const cold = await timed(() => call(session, 'play_test', { frames: PLAY_FRAMES }));
    const warm: number[] = [];
    const inProcess: number[] = [];
    for (let round = 0; round < 5; round += 1) {
      await writeWorkspace(session.projectPath, project);
      warm.push(await timed(() => call(session, 'play_test', { frames: PLAY_FRAMES })));
      inProcess.push(await timed(() => playTest(project, PLAY_FRAMES)));
    }
    const baseline = median(inProcess);
    console.log(`play_test of ${PLAY_FRAMES} frames on the platformer template`);
    report('  cold (first call after start)', cold, baseline, 'in-process runtime', PLAY_TEST_TARGET_MS);
    report('  warm median', median(warm), baseline, 'in-process runtime', PLAY_TEST_TARGET_MS);
  } finally {
    await session.close();
  }
}

async function desktopSync(): Promise<void> {
  console.log('external edit (update_entity) -> editor store, desktop host under Xvfb');
  try {
    const { cold, warm } = await measureDesktopSync();
    report('  cold median (first edit after each of 3 starts of Live)', median(cold.store), median(cold.answer), 'the tool call answered', EDITOR_SYNC_TARGET_MS);
    report('  warm median', median(warm.store), median(warm.answer), 'the tool call answered', EDITOR_SYNC_TARGET_MS);
  } catch (error) {
    console.log(`  FAIL: the desktop measurement did not run: ${error instanceof Error ? error.message : String(error)}`);
  }
}

await roundTrips();
await playTests();
await desktopSync();
