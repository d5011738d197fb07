// "web": the standalone game page from the runtime folder with the game data beside it.
import { existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { buildInStagingFolder, copyDirectoryRecursive, planBuildFolder } from './buildFolder.mjs';
import { prepareGameData, writeGameData } from './gameData.mjs';
import { BuildError, quotedPath } from './records.mjs';

function requireFolder(folder, what) {
  if (!existsSync(folder) || !statSync(folder).isDirectory()) {
    throw new BuildError(`${what} is missing: ${quotedPath(folder)}. Build the editor with “make build” first.`);
  }
}

export function buildWeb(project, options, runtimeFolder) {
  requireFolder(runtimeFolder, 'The game runtime folder');
  if (!existsSync(path.join(runtimeFolder, 'index.html'))) {
    throw new BuildError(`The game runtime folder has no index.html: ${quotedPath(runtimeFolder)}`);
  }
  const prepared = prepareGameData(project);
  const { root } = planBuildFolder(options, project, 'web', [runtimeFolder]);
  const count = buildInStagingFolder(root, (stage) => {
    copyDirectoryRecursive(runtimeFolder, stage);
    return writeGameData(stage, stage, prepared, options);
  });
  return { target: 'web', outputPath: root, includedAssetCount: count, artifactPaths: [path.join(root, 'index.html')] };
}
