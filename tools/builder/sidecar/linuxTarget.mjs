// "linux": the host executable with its resources and a game folder beside
// it, which the executable's portable start turns into the game.
import { chmodSync, copyFileSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { buildInStagingFolder, copyDirectoryRecursive, planBuildFolder } from './buildFolder.mjs';
import { prepareGameData, writeGameData } from './gameData.mjs';
import { BuildError, quotedPath } from './records.mjs';

export function hostExecutable(runtimeFolder, environment) {
  const named = environment.VELTO_HOST_EXECUTABLE;
  if (typeof named === 'string' && named !== '') return named;
  // The staged layout: <executable folder>/resources/dist-runtime.
  return path.join(path.dirname(path.dirname(path.resolve(runtimeFolder))), 'velto');
}

export function buildLinux(project, options, runtimeFolder, environment) {
  const executable = hostExecutable(runtimeFolder, environment);
  if (!existsSync(executable) || !statSync(executable).isFile()) {
    throw new BuildError(`The Velto executable to package is missing: ${quotedPath(executable)}`);
  }
  const resources = path.join(path.dirname(executable), 'resources');
  const prepared = prepareGameData(project);
  const { root, slug } = planBuildFolder(options, project, 'linux', existsSync(resources) ? [resources] : []);
  const count = buildInStagingFolder(root, (stage) => {
    const packaged = path.join(stage, slug);
    copyFileSync(executable, packaged);
    chmodSync(packaged, statSync(executable).mode & 0o7777);
    if (existsSync(resources)) copyDirectoryRecursive(resources, path.join(stage, 'resources'));
    return writeGameData(stage, path.join(stage, 'game'), prepared, options);
  });
  return { target: 'linux', outputPath: root, includedAssetCount: count, artifactPaths: [path.join(root, slug)] };
}
