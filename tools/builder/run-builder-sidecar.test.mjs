import { spawnSync } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  lstatSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readlinkSync,
  readdirSync,
  rmSync,
  statSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { missingAndroidTools, parseJavaVersion } from './sidecar/androidTarget.mjs';
import { assetSourceBytes, checkAssetsPackable } from './sidecar/assetContent.mjs';
import { MANAGED_MARKER_TEXT, insidePath } from './sidecar/buildFolder.mjs';
import { portableBuildConfig, prepareGameData } from './sidecar/gameData.mjs';
import { effectiveAppName, portableSlug, safeAssetFileName } from './sidecar/names.mjs';
import { BuildError } from './sidecar/records.mjs';

const SCRIPT = fileURLToPath(new URL('./run-builder-sidecar.mjs', import.meta.url));
const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

let work;
beforeEach(() => {
  work = mkdtempSync(path.join(tmpdir(), 'velto-builder-'));
});
afterEach(() => {
  rmSync(work, { recursive: true, force: true });
});

function project(assets = []) {
  return { schemaVersion: 1, name: 'Space: The Game', scenes: [{ id: 'scene_1', entities: [] }], assets };
}

function runtimeFolder() {
  const folder = path.join(work, 'resources', 'dist-runtime');
  mkdirSync(path.join(folder, 'assets'), { recursive: true });
  writeFileSync(path.join(folder, 'index.html'), '<div id="game-root"></div>');
  writeFileSync(path.join(folder, 'assets', 'standalone.js'), 'console.log(1)');
  return folder;
}

function runSidecar(request, { runtime = runtimeFolder(), env = {} } = {}) {
  const requestPath = path.join(work, 'request.json');
  const resultPath = path.join(work, 'result.json');
  writeFileSync(requestPath, JSON.stringify(request));
  const run = spawnSync(process.execPath, [SCRIPT, requestPath, resultPath, runtime], {
    encoding: 'utf8',
    env: { PATH: process.env.PATH, ...env },
  });
  const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : null;
  return { status: run.status, stderr: run.stderr.trim(), result };
}

// One table of cases for the rules the host's portable export applies too;
// the host's test suite runs the same file.
const RULES = JSON.parse(readFileSync(new URL('./shared-cases/build-rules.json', import.meta.url), 'utf8'));

describe('shared build rules', () => {
  it.each(RULES.effectiveAppName)('the app name of $options and $project is $expected', ({ options, project, expected }) => {
    expect(effectiveAppName(options, project)).toBe(expected);
  });

  it.each(RULES.portableSlug)('the slug of $text is $expected', ({ text, expected }) => {
    expect(portableSlug(text)).toBe(expected);
  });

  it.each(RULES.portableBuildConfig)('$options is stored as $expected', ({ options, expected }) => {
    expect(portableBuildConfig(options)).toEqual(expected);
  });

  it.each(RULES.assetsPackable)('assets $assets: $error', ({ assets, error }) => {
    const check = () => checkAssetsPackable({ assets });
    if (error === null) expect(check).not.toThrow();
    else expect(check).toThrow(new BuildError(error));
  });

  it.each(RULES.assetSourceBytes)('the bytes of $asset', ({ asset, base64, error }) => {
    if (error !== undefined) {
      expect(() => assetSourceBytes(asset)).toThrow(new BuildError(error));
      return;
    }
    const bytes = assetSourceBytes(asset);
    expect(bytes === null ? null : bytes.toString('base64')).toBe(base64);
  });

  it.each(RULES.safeAssetFileName)('the packaged file name of $asset is $expected', ({ asset, expected }) => {
    expect(safeAssetFileName(asset)).toBe(expected);
  });

  it.each(RULES.packagedFileNames)('every packaged asset gets its own file (%#)', ({ assets, names }) => {
    const prepared = prepareGameData({ schemaVersion: 1, scenes: [], assets: assets.map((a) => ({ type: 'image', ...a })) });
    const written = prepared.project.assets.map((asset) =>
      typeof asset.src === 'string' && asset.src.startsWith('./assets/game/') ? asset.src.slice('./assets/game/'.length) : null,
    );
    expect(written).toEqual(names);
    expect(prepared.files.map((file) => file.fileName)).toEqual(names.filter((name) => name !== null));
  });
});

describe('paths stay inside the build folder', () => {
  it.each(['../escape', '/etc/passwd', 'a/../../b', ''])('%j is refused', (relative) => {
    expect(() => insidePath('/tmp/build', relative)).toThrow('Refusing to write outside the build folder');
  });

  it('a nested relative path is allowed', () => {
    expect(insidePath('/tmp/build', 'game/assets/x.png')).toBe('/tmp/build/game/assets/x.png');
  });
});

describe('web builds', () => {
  it('copies the runtime page and writes project, build config and asset files beside it', () => {
    const assets = [
      { id: 'img_1', name: 'hero.png', type: 'image', mimeType: 'image/png', src: `data:image/png;base64,${PIXEL}`, sourcePath: 'assets/hero.png', sourceModifiedAt: 5 },
      { id: 'script_1', name: 'Player.ts', type: 'script', src: 'data:,x', sourceText: 'let a = 1', compiledSource: 'var a = 1;', diagnostics: [] },
      { id: 'img_2', name: 'remote', type: 'image', src: 'https://example.invalid/a.png' },
    ];
    const out = path.join(work, 'out');
    const { status, result, stderr } = runSidecar({ project: project(assets), options: { target: 'web', outputDirectory: out, width: 640 } });
    expect(stderr).toBe('');
    expect(status).toBe(0);
    const root = path.join(out, 'space-the-game-web');
    expect(result).toEqual({ target: 'web', outputPath: root, includedAssetCount: 3, artifactPaths: [path.join(root, 'index.html')] });
    expect(readFileSync(path.join(root, 'assets', 'standalone.js'), 'utf8')).toBe('console.log(1)');
    expect(readFileSync(path.join(root, '.velto-build'), 'utf8')).toBe(MANAGED_MARKER_TEXT);
    const written = JSON.parse(readFileSync(path.join(root, 'project.json'), 'utf8'));
    expect(written.assets[0]).toEqual({ id: 'img_1', name: 'hero.png', type: 'image', mimeType: 'image/png', src: './assets/game/img_1-hero.png' });
    expect(written.assets[1]).toEqual({ id: 'script_1', name: 'Player.ts', type: 'script', src: '', compiledSource: 'var a = 1;' });
    expect(written.assets[2].src).toBe('https://example.invalid/a.png');
    expect(readFileSync(path.join(root, 'assets', 'game', 'img_1-hero.png')).equals(Buffer.from(PIXEL, 'base64'))).toBe(true);
    expect(JSON.parse(readFileSync(path.join(root, 'build-config.json'), 'utf8'))).toEqual({ target: 'web', width: 640, portable: true });
  });

  it('a second build replaces its own managed folder', () => {
    const out = path.join(work, 'out');
    const request = { project: project(), options: { target: 'web', outputDirectory: out } };
    expect(runSidecar(request).status).toBe(0);
    writeFileSync(path.join(out, 'space-the-game-web', 'stale.txt'), 'old');
    expect(runSidecar(request).status).toBe(0);
    expect(existsSync(path.join(out, 'space-the-game-web', 'stale.txt'))).toBe(false);
  });

  it('never replaces a folder the user owns', () => {
    const out = path.join(work, 'out');
    const mine = path.join(out, 'space-the-game-web');
    mkdirSync(mine, { recursive: true });
    writeFileSync(path.join(mine, 'notes.txt'), 'keep me');
    const { status, stderr, result } = runSidecar({ project: project(), options: { target: 'web', outputDirectory: out } });
    expect(status).toBe(1);
    expect(stderr).toBe(`Refusing to overwrite an unmanaged directory: ${mine}`);
    expect(result).toBeNull();
    expect(readdirSync(mine)).toEqual(['notes.txt']);
  });

  it('a failing build keeps the previous good build whole and leaves no staging folder', () => {
    const out = path.join(work, 'out');
    const good = { project: project([{ id: 'a', name: 'a.json', type: 'json', sourceText: '{"v":1}' }]), options: { target: 'web', outputDirectory: out } };
    expect(runSidecar(good).status).toBe(0);
    const root = path.join(out, 'space-the-game-web');
    const before = readdirSync(root).sort();
    const broken = project([
      { id: 'a', name: 'a.json', type: 'json', sourceText: '{"v":2}' },
      { id: 'b', name: 'b.png', type: 'image', src: 'data:image/png;base64,bad' },
    ]);
    const { status, stderr } = runSidecar({ project: broken, options: good.options });
    expect(status).toBe(1);
    expect(stderr).toBe('Invalid base64 length 3');
    expect(readdirSync(root).sort()).toEqual(before);
    expect(readFileSync(path.join(root, 'assets', 'game', 'a-a.json'), 'utf8')).toBe('{"v":1}');
    expect(readdirSync(out)).toEqual(['space-the-game-web']);
  });

  it('removes staging folders that an ended build left behind', () => {
    const out = path.join(work, 'out');
    const dead = spawnSync('true').pid;
    const stale = path.join(out, `.space-the-game-web.${dead}-0123456789abcdef.tmp`);
    mkdirSync(stale, { recursive: true });
    writeFileSync(path.join(stale, '.velto-build'), MANAGED_MARKER_TEXT);
    const mine = path.join(out, `.space-the-game-web.${dead}-0123456789abcdef.tmp.notes`);
    mkdirSync(mine);
    expect(runSidecar({ project: project(), options: { target: 'web', outputDirectory: out } }).status).toBe(0);
    expect(readdirSync(out).sort()).toEqual([path.basename(mine), 'space-the-game-web']);
  });

  it('refuses an output folder inside the runtime folder it copies', () => {
    const runtime = runtimeFolder();
    const out = path.join(runtime, 'out');
    const { status, stderr } = runSidecar({ project: project(), options: { target: 'web', outputDirectory: out } }, { runtime });
    expect(status).toBe(1);
    expect(stderr).toBe(`The build output folder must not lie inside the files the build copies: ${path.join(out, 'space-the-game-web')}`);
    expect(existsSync(out)).toBe(false);
  });

  it('a marker that is a link does not make a folder ours', () => {
    const out = path.join(work, 'out');
    const mine = path.join(out, 'space-the-game-web');
    mkdirSync(mine, { recursive: true });
    writeFileSync(path.join(work, 'real-marker'), MANAGED_MARKER_TEXT);
    symlinkSync(path.join(work, 'real-marker'), path.join(mine, '.velto-build'));
    writeFileSync(path.join(mine, 'notes.txt'), 'keep me');
    const { status, stderr } = runSidecar({ project: project(), options: { target: 'web', outputDirectory: out } });
    expect(status).toBe(1);
    expect(stderr).toBe(`Refusing to overwrite an unmanaged directory: ${mine}`);
    expect(readFileSync(path.join(mine, 'notes.txt'), 'utf8')).toBe('keep me');
  });

  it.each([
    ['../../outside.png', 'Invalid asset path: ../../outside.png'],
    ['/etc/passwd', 'Invalid asset path: /etc/passwd'],
    ['./a/./b.png', 'Invalid asset path: ./a/./b.png'],
  ])('refuses a kept asset path %j that would leave the game folder', (src, message) => {
    const assets = [{ id: 'a', name: 'a.png', type: 'image', src }];
    const { status, stderr } = runSidecar({ project: project(assets), options: { target: 'web', outputDirectory: path.join(work, 'out') } });
    expect(status).toBe(1);
    expect(stderr).toBe(message);
  });

  it('writes hostile asset names inside the game folder only', () => {
    const assets = [{ id: '../../..', name: '../../evil.sh', type: 'json', sourceText: '{}' }];
    const out = path.join(work, 'out');
    expect(runSidecar({ project: project(assets), options: { target: 'web', outputDirectory: out } }).status).toBe(0);
    expect(readdirSync(path.join(out, 'space-the-game-web', 'assets', 'game'))).toEqual(['asset-evil.sh']);
    expect(existsSync(path.join(work, 'evil.sh'))).toBe(false);
  });

  it.each([
    [{ schemaVersion: 2, scenes: [] }, { target: 'web', outputDirectory: 'x' }, 'The build project is not a valid Velto project'],
    [project(), { target: 'web' }, 'Choose a build output directory'],
    [project(), { target: 'web', outputDirectory: '   ' }, 'Choose a build output directory'],
    [project(), { outputDirectory: 'x' }, 'Build target is missing'],
    [project(), { target: 'ios', outputDirectory: 'x' }, 'Unsupported build target: ios'],
    [project([{ name: 'Hero', type: 'image', missing: true }]), { target: 'web', outputDirectory: 'x' }, 'Cannot build while asset source files are missing: Hero'],
    [project([{ name: 'P.ts', type: 'script', compiledSource: 'x', diagnostics: [{ severity: 'warning' }] }]), { target: 'web', outputDirectory: 'x' }, 'Cannot build while script has errors: P.ts'],
    [project([{ name: 'P.ts', type: 'script', compiledSource: 'x', sourceChanged: true }]), { target: 'web', outputDirectory: 'x' }, 'Cannot build script changed outside the editor: P.ts. Reimport and save the project first.'],
  ])('a bad request fails with its message (%#)', (badProject, options, message) => {
    const resolved = typeof options.outputDirectory === 'string' && options.outputDirectory.trim() ? { ...options, outputDirectory: path.join(work, options.outputDirectory) } : options;
    const { status, stderr, result } = runSidecar({ project: badProject, options: resolved });
    expect(status).toBe(1);
    expect(stderr).toBe(message);
    expect(result).toBeNull();
  });

  it('quotes at most 300 characters of a long path', () => {
    const src = `deep/${'x'.repeat(400)}/../a.png`;
    const { status, stderr } = runSidecar({ project: project([{ id: 'a', name: 'a.png', type: 'image', src }]), options: { target: 'web', outputDirectory: path.join(work, 'out') } });
    expect(status).toBe(1);
    expect(stderr).toBe(`Invalid asset path: ${src.slice(0, 300)}\u2026`);
  });

  it('refuses an output path that is a file', () => {
    const file = path.join(work, 'out-file');
    writeFileSync(file, 'x');
    const { status, stderr } = runSidecar({ project: project(), options: { target: 'web', outputDirectory: file } });
    expect(status).toBe(1);
    expect(stderr).toBe(`Build output path is not a directory: ${file}`);
    expect(readFileSync(file, 'utf8')).toBe('x');
  });

  it('fails clearly when the runtime folder was never built', () => {
    const missing = path.join(work, 'nowhere', 'dist-runtime');
    const { status, stderr } = runSidecar({ project: project(), options: { target: 'web', outputDirectory: path.join(work, 'out') } }, { runtime: missing });
    expect(status).toBe(1);
    expect(stderr).toContain(`The game runtime folder is missing: ${missing}`);
  });
});

describe('linux builds', () => {
  it('packages the host executable with its resources and a game folder beside it', () => {
    const runtime = runtimeFolder();
    const executable = path.join(work, 'velto');
    writeFileSync(executable, '#!/bin/sh\necho game\n');
    chmodSync(executable, 0o755);
    mkdirSync(path.join(work, 'resources', 'scripts'), { recursive: true });
    symlinkSync('../dist-runtime/index.html', path.join(work, 'resources', 'scripts', 'page-link'));
    const out = path.join(work, 'out');
    const { status, stderr, result } = runSidecar(
      { project: project([{ id: 't', name: 'map.json', type: 'tilemap', sourceText: '[]' }]), options: { target: 'linux', outputDirectory: out, appName: 'Cave Run' } },
      { runtime, env: { VELTO_HOST_EXECUTABLE: executable } },
    );
    expect(stderr).toBe('');
    expect(status).toBe(0);
    const root = path.join(out, 'cave-run-linux');
    expect(result).toEqual({ target: 'linux', outputPath: root, includedAssetCount: 1, artifactPaths: [path.join(root, 'cave-run')] });
    expect(statSync(path.join(root, 'cave-run')).mode & 0o777).toBe(0o755);
    expect(readFileSync(path.join(root, 'resources', 'dist-runtime', 'index.html'), 'utf8')).toContain('game-root');
    expect(lstatSync(path.join(root, 'resources', 'scripts', 'page-link')).isSymbolicLink()).toBe(true);
    expect(readlinkSync(path.join(root, 'resources', 'scripts', 'page-link'))).toBe('../dist-runtime/index.html');
    expect(readFileSync(path.join(root, 'game', 'assets', 'game', 't-map.json'), 'utf8')).toBe('[]');
    expect(JSON.parse(readFileSync(path.join(root, 'game', 'build-config.json'), 'utf8'))).toEqual({ target: 'linux', appName: 'Cave Run', portable: true });
  });

  it('names the missing executable', () => {
    const missing = path.join(work, 'no-velto');
    const { status, stderr } = runSidecar({ project: project(), options: { target: 'linux', outputDirectory: path.join(work, 'out') } }, { env: { VELTO_HOST_EXECUTABLE: missing } });
    expect(status).toBe(1);
    expect(stderr).toBe(`The Velto executable to package is missing: ${missing}`);
  });
});

describe('android builds', () => {
  function fakeJava(version) {
    const bin = path.join(work, `jdk-${version}`, 'bin');
    mkdirSync(bin, { recursive: true });
    writeFileSync(path.join(bin, 'java'), `#!/bin/sh\necho 'openjdk version "${version}" 2024-01-01' >&2\n`);
    chmodSync(path.join(bin, 'java'), 0o755);
    return path.dirname(bin);
  }

  it.each([
    ['nothing installed', () => ({ PATH: '/nonexistent' }), ['the Android SDK', 'JDK 21']],
    ['an SDK with an old JDK', () => ({ ANDROID_HOME: work, JAVA_HOME: fakeJava('17.0.2'), PATH: '/nonexistent' }), ['JDK 21']],
    ['a JDK 21 without SDK', () => ({ JAVA_HOME: fakeJava('21.0.1'), PATH: '/nonexistent' }), ['the Android SDK']],
    ['both', () => ({ ANDROID_HOME: work, JAVA_HOME: fakeJava('21.0.1'), PATH: '/nonexistent' }), []],
  ])('with %s the missing tools are %j', (_label, environment, expected) => {
    const missing = missingAndroidTools(environment());
    expect(missing.length).toBe(expected.length);
    expected.forEach((name, index) => expect(missing[index]).toContain(name));
  });

  it('exits non-zero naming the missing tool chain and writes no package', () => {
    const out = path.join(work, 'out');
    const { status, stderr, result } = runSidecar({ project: project(), options: { target: 'android', outputDirectory: out } }, { env: { PATH: '/nonexistent' } });
    expect(status).toBe(1);
    expect(stderr).toContain('Android SDK');
    expect(stderr).toContain('JDK 21');
    expect(result).toBeNull();
    expect(existsSync(out)).toBe(false);
  });

  it.each([
    ['openjdk version "21.0.1" 2023-10-17', 21],
    ['java version "1.8.0_391"', 8],
    ['no banner', null],
  ])('reads the Java version from %j', (banner, major) => {
    expect(parseJavaVersion(banner)).toBe(major);
  });
});
