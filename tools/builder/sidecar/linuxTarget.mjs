// "linux": the host executable with its resources and a game folder beside
// it, which the executable's portable start turns into the game.
import { chmodSync, copyFileSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { buildFolder, copyDirectoryRecursive } from './buildFolder.mjs';
import { writeGameData } from './gameData.mjs';
import { BuildError } from './records.mjs';

export function hostExecutable(runtimeFolder, environment) {
  const named = environment.VELTO_HOST_EXECUTABLE;
  if (typeof named === 'string' && named !== '') return named;
  // The staged layout: <executable folder>/resources/dist-runtime.
  return path.join(path.dirname(path.dirname(path.resolve(runtimeFolder))), 'velto');
}

export function buildLinux(project, options, runtimeFolder, environment) {
  const executable = hostExecutable(runtimeFolder, environment);
  if (!existsSync(executable) || !statSync(executable).isFile()) {
    throw new BuildError(`The Velto executable to package is missing: ${executable}`);
  }
  const resources = path.join(path.dirname(executable), 'resources');
  const { root, slug } = buildFolder(options, project, 'linux');
  const packaged = path.join(root, slug);
  copyFileSync(executable, packaged);
  chmodSync(packaged, statSync(executable).mode & 0o7777);
  if (existsSync(resources)) copyDirectoryRecursive(resources, path.join(root, 'resources'));
  const count = writeGameData(root, path.join(root, 'game'), project, options);
  return { target: 'linux', outputPath: root, includedAssetCount: count, artifactPaths: [packaged] };
}
