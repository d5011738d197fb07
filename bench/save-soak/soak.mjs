#!/usr/bin/env node
// Kill-during-save soak of the host's project save: saves a project with
// several asset files through `velto invoke save_project_file`, ends the
// process with SIGKILL at a random moment of the save, and checks what is
// left on disk. After every kill the project file must parse as a project and
// open, and every asset file must hold the whole bytes of one of the saves;
// after a last, complete save no temporary file may remain. Every other kill
// is aimed at the moment the save writes its files.
//
//   bench/save-soak/soak.mjs [N]      N kills, 200 by default
//
// Not part of `make bench` (it is not named `run`): 200 kills take a minute
// or two. VELTO_BIN picks the executable (default build/host/velto).
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, watch } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const bin = process.env.VELTO_BIN ?? path.join(repo, 'build/host/velto');
const kills = Number(process.argv[2] ?? 200);
const work = mkdtempSync(path.join(tmpdir(), 'velto-save-soak-'));
const folder = path.join(work, 'game');
const projectPath = path.join(folder, 'game.velto');
const hostFolders = ['--app-data', path.join(work, 'data'), '--cache', path.join(work, 'cache')];

const IMAGE_BYTES = 384 * 1024;
const SCRIPT_CHARS = 96 * 1024;

// The content of every asset in save number `version`: distinct per version,
// so that every save rewrites every file.
function imageBytes(index, version) {
  const bytes = Buffer.alloc(IMAGE_BYTES);
  for (let i = 0; i < bytes.length; i += 1) bytes[i] = (i * 31 + index * 7 + version * 13) & 0xff;
  return bytes;
}
function scriptText(index, version) {
  return `// save ${version}\n` + `export const value${index} = ${version};\n`.repeat(SCRIPT_CHARS / 32);
}

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex');
const wholeContents = new Map(); // file name -> hashes of every version's bytes

function withVersion(base, version) {
  const project = structuredClone(base);
  project.name = `Soak ${version}`;
  project.assets.forEach((asset, index) => {
    if (asset.type === 'image') {
      const bytes = imageBytes(index, version);
      asset.src = `data:image/png;base64,${bytes.toString('base64')}`;
      remember(asset, index, bytes);
    } else {
      asset.sourceText = scriptText(index, version);
      remember(asset, index, Buffer.from(asset.sourceText, 'utf8'));
    }
  });
  return project;
}

function fileNameOf(asset) {
  return asset.sourcePath ? path.basename(asset.sourcePath) : `${asset.id}-${asset.name}`;
}

function remember(asset, _index, bytes) {
  const name = fileNameOf(asset);
  if (!wholeContents.has(name)) wholeContents.set(name, new Set());
  wholeContents.get(name).add(hash(bytes));
}

function firstProject() {
  const assets = [];
  for (let i = 0; i < 4; i += 1) assets.push({ id: `img_${i}`, name: `tile${i}.png`, type: 'image', mimeType: 'image/png', src: '' });
  for (let i = 4; i < 6; i += 1) assets.push({ id: `scr_${i}`, name: `Actor${i}.ts`, type: 'script', mimeType: 'text/typescript', src: '', compiledSource: 'x', sourceText: '' });
  return { schemaVersion: 1, name: 'Soak', scenes: [{ id: 'scene_1', entities: [] }], assets };
}

function invokeSync(command, args) {
  const run = spawnSync(bin, ['invoke', ...hostFolders, command, '-'], { input: JSON.stringify(args), maxBuffer: 1 << 30 });
  return { ok: run.status === 0, out: run.stdout.toString('utf8'), err: run.stderr.toString('utf8').trim() };
}

// Starts a save and kills it: after `delay` ms, or (with `onWrite`) a random
// moment of at most 3 ms after the save first touches the asset folder, which
// puts the kill in the middle of the file writes. Resolves whether the kill
// met a running save.
function killedSave(project, delay, onWrite) {
  return new Promise((resolve) => {
    const child = spawn(bin, ['invoke', ...hostFolders, 'save_project_file', '-'], { stdio: ['pipe', 'ignore', 'ignore'] });
    let exited = false;
    let fired = false;
    let watcher = null;
    const kill = () => {
      if (fired) return;
      fired = true;
      watcher?.close();
      const hit = !exited && child.kill('SIGKILL');
      if (exited) resolve(false);
      else child.on('close', () => resolve(hit));
    };
    child.on('exit', () => {
      exited = true;
    });
    child.stdin.on('error', () => {});
    if (onWrite) {
      watcher = watch(path.join(folder, 'assets'), () => {
        if (!fired) setTimeout(kill, Math.random() * 3);
      });
    }
    child.stdin.end(JSON.stringify({ projectPath, project }));
    setTimeout(kill, delay);
  });
}

// Any temporary file a writer leaves beside the files it replaces.
function isTemporary(name) {
  return name.endsWith('.tmp');
}

function temporaryFiles() {
  let count = 0;
  for (const dir of [folder, path.join(folder, 'assets')]) {
    if (existsSync(dir)) count += readdirSync(dir).filter(isTemporary).length;
  }
  return count;
}

function projectFileIsWhole() {
  try {
    const document = JSON.parse(readFileSync(projectPath, 'utf8'));
    return document.schemaVersion === 1 && Array.isArray(document.scenes);
  } catch {
    return false;
  }
}

function cutShortAssets() {
  let count = 0;
  const dir = path.join(folder, 'assets');
  for (const name of readdirSync(dir)) {
    if (isTemporary(name)) continue;
    const known = wholeContents.get(name);
    if (!known || !known.has(hash(readFileSync(path.join(dir, name))))) count += 1;
  }
  return count;
}

function open() {
  const opened = invokeSync('open_project_file', { projectPath });
  return opened.ok ? JSON.parse(opened.out).project : null;
}

async function main() {
  if (!existsSync(bin)) {
    console.log(`FAIL the Velto executable is missing: ${bin} (run make build first)`);
    return;
  }
  let version = 0;
  const first = invokeSync('save_project_file', { projectPath, project: withVersion(firstProject(), version) });
  if (!first.ok) throw new Error(`the first save failed: ${first.err}`);
  let base = JSON.parse(first.out).project;
  for (const asset of base.assets) remember(asset, 0, Buffer.alloc(0));

  // One whole save's duration sets the range of kill moments.
  const started = process.hrtime.bigint();
  version += 1;
  const timed = invokeSync('save_project_file', { projectPath, project: withVersion(base, version) });
  if (!timed.ok) throw new Error(`a save failed: ${timed.err}`);
  const saveMs = Number(process.hrtime.bigint() - started) / 1e6;
  base = JSON.parse(timed.out).project;

  let done = 0;
  let corrupt = 0;
  let cutShort = 0;
  const soakStart = Date.now();
  while (done < kills) {
    version += 1;
    // Every other kill lands during the file writes; the rest anywhere in the save.
    const duringWrites = version % 2 === 0;
    const delay = duringWrites ? saveMs * 3 : Math.random() * saveMs * 1.1;
    const hit = await killedSave(withVersion(base, version), delay, duringWrites);
    if (!hit) {
      const reopened = open();
      if (reopened) base = reopened;
      continue;
    }
    done += 1;
    const whole = projectFileIsWhole();
    const reopened = whole ? open() : null;
    if (!whole || !reopened) corrupt += 1;
    cutShort += cutShortAssets();
    if (reopened) base = reopened;
  }
  // A last save, not ended early, must clear what the killed ones left.
  version += 1;
  const last = invokeSync('save_project_file', { projectPath, project: withVersion(base, version) });
  if (!last.ok) corrupt += 1;
  const leftovers = temporaryFiles();

  console.log(`save-soak: one whole save takes ${saveMs.toFixed(0)} ms; ${done} kills in ${((Date.now() - soakStart) / 1000).toFixed(1)} s`);
  console.log(`${done} kills, ${corrupt} corrupt project files, ${cutShort} cut-short assets, ${leftovers} leftover temporary files`);
  if (corrupt + cutShort + leftovers > 0) console.log('FAIL a killed save left a damaged or untidy project');
}

try {
  await main();
} finally {
  rmSync(work, { recursive: true, force: true });
}
