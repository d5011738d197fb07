// The 50 MB, 200-asset project that the save and open benchmarks share: image
// assets whose data URLs carry random bytes, so nothing compresses or repeats.
import { randomBytes } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { closeSync, openSync } from 'node:fs';

export const ASSET_COUNT = 200;
export const TOTAL_DATA_URL_BYTES = 50 * 1024 * 1024;

export function makeBigProject(): Record<string, unknown> {
  // base64 grows bytes by 4/3; pick raw sizes so the data URLs total ~50 MB.
  const rawBytes = Math.floor(TOTAL_DATA_URL_BYTES / ASSET_COUNT / 4) * 3;
  const assets = [];
  for (let i = 0; i < ASSET_COUNT; i += 1) {
    assets.push({
      id: `asset_${i.toString().padStart(3, '0')}`,
      name: `sprite ${i}.png`,
      type: 'image',
      mimeType: 'image/png',
      width: 256,
      height: 256,
      src: `data:image/png;base64,${randomBytes(rawBytes).toString('base64')}`,
    });
  }
  return {
    schemaVersion: 1,
    id: 'project_bench',
    name: 'Save and open benchmark',
    activeSceneId: 'scene_1',
    scenes: [{ id: 'scene_1', name: 'Main', entities: [] }],
    assets,
  };
}

export function timeMs(run: () => void): number {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

export interface InvokeRun {
  velto: string;
  /** Extra `velto invoke` options before the command (e.g. --app-data DIR). */
  options?: string[];
  env?: NodeJS.ProcessEnv;
}

/** Runs `velto invoke COMMAND ARGS`, arguments from `stdinFile` when given, the result to `stdoutFile`. */
export function veltoInvoke(run: InvokeRun, command: string, args: string, stdinFile: string | null, stdoutFile: string): void {
  const input = stdinFile ? openSync(stdinFile, 'r') : 'ignore';
  const output = openSync(stdoutFile, stdoutFile === '/dev/null' ? 'a' : 'w');
  const result = spawnSync(run.velto, ['invoke', ...(run.options ?? []), command, args], {
    stdio: [input, output, 'pipe'],
    env: run.env ?? process.env,
  });
  if (typeof input === 'number') closeSync(input);
  closeSync(output);
  if (result.status !== 0) throw new Error(`velto invoke ${command} failed: ${result.stderr}`);
}
