// Saves and reopens a generated project with 200 image assets (about 50 MB of
// data URLs) through `velto invoke`, and compares both times with copying the
// same bytes with `cp` in the same run.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, statSync, openSync, closeSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { randomBytes } from "node:crypto";

const ASSET_COUNT = 200;
const TOTAL_DATA_URL_BYTES = 50 * 1024 * 1024;
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const velto = resolve(process.env.VELTO_BIN ?? "build/host/velto");

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function makeProject(): object {
  // base64 grows bytes by 4/3; pick raw sizes so the data URLs total ~50 MB.
  const rawBytes = Math.floor(TOTAL_DATA_URL_BYTES / ASSET_COUNT / 4) * 3;
  const assets = [];
  for (let i = 0; i < ASSET_COUNT; i += 1) {
    assets.push({
      id: `asset_${i.toString().padStart(3, "0")}`,
      name: `sprite ${i}.png`,
      type: "image",
      mimeType: "image/png",
      width: 256,
      height: 256,
      src: `data:image/png;base64,${randomBytes(rawBytes).toString("base64")}`,
    });
  }
  return {
    schemaVersion: 1,
    id: "project_bench",
    name: "Save and open benchmark",
    activeSceneId: "scene_1",
    scenes: [{ id: "scene_1", name: "Main", entities: [] }],
    assets,
  };
}

function timeMs(run: () => void): number {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

function invoke(args: string[], stdinFile: string | null, stdoutFile: string): void {
  const input = stdinFile ? openSync(stdinFile, "r") : "ignore";
  const output = openSync(stdoutFile, stdoutFile === "/dev/null" ? "a" : "w");
  const result = spawnSync(velto, ["invoke", ...args], { stdio: [input, output, "pipe"] });
  if (typeof input === "number") closeSync(input);
  closeSync(output);
  if (result.status !== 0) throw new Error(`velto invoke ${args[args.length - 2] ?? ""} failed: ${result.stderr}`);
}

const work = mkdtempSync(join(tmpdir(), "velto-bench-save-open-"));
try {
  const projectFile = join(work, "project", "bench.velto");
  const request = join(work, "save-args.json");
  writeFileSync(request, JSON.stringify({ projectPath: projectFile, project: makeProject() }));
  const requestBytes = statSync(request).size;
  const appData = join(work, "app-data");
  const out = join(work, "out.json");

  const cpTimes: number[] = [];
  const saveTimes: number[] = [];
  const openTimes: number[] = [];
  const saveQuietTimes: number[] = [];
  const openQuietTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    rmSync(join(work, "project"), { recursive: true, force: true });
    cpTimes.push(timeMs(() => execFileSync("cp", [request, join(work, `copy-${round}.json`)])));
    saveTimes.push(timeMs(() => invoke(["--app-data", appData, "save_project_file", "-"], request, out)));
    openTimes.push(
      timeMs(() =>
        invoke(["--app-data", appData, "open_project_file", JSON.stringify({ projectPath: projectFile })], null, out),
      ),
    );
    // The same calls with the printed result discarded: the file work alone.
    rmSync(join(work, "project"), { recursive: true, force: true });
    saveQuietTimes.push(timeMs(() => invoke(["--app-data", appData, "save_project_file", "-"], request, "/dev/null")));
    openQuietTimes.push(
      timeMs(() =>
        invoke(["--app-data", appData, "open_project_file", JSON.stringify({ projectPath: projectFile })], null, "/dev/null"),
      ),
    );
    rmSync(join(work, `copy-${round}.json`));
  }
  const cp = median(cpTimes);
  const save = median(saveTimes);
  const open = median(openTimes);
  const openedBytes = statSync(out).size;
  // The timed runs print results of about the document's size; check one.
  if (openedBytes < requestBytes * 0.9) throw new Error(`open printed only ${openedBytes} bytes`);
  console.log(`project: ${ASSET_COUNT} image assets, ${(requestBytes / 1048576).toFixed(1)} MB of document text`);
  console.log(`rounds: ${ROUNDS} (medians)`);
  console.log(`cp of the same bytes: ${cp.toFixed(1)} ms`);
  console.log(`save_project_file:    ${save.toFixed(1)} ms  (ratio to cp ${(save / cp).toFixed(2)})`);
  console.log(
    `open_project_file:    ${open.toFixed(1)} ms  (ratio to cp ${(open / cp).toFixed(2)}; ${(openedBytes / 1048576).toFixed(1)} MB result)`,
  );
  const saveQuiet = median(saveQuietTimes);
  const openQuiet = median(openQuietTimes);
  console.log(`result discarded:     save ${saveQuiet.toFixed(1)} ms (ratio ${(saveQuiet / cp).toFixed(2)}), open ${openQuiet.toFixed(1)} ms (ratio ${(openQuiet / cp).toFixed(2)})`);
  console.log(`target: both ratios at most 2`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
