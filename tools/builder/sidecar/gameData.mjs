// The game data every target carries: project.json, build-config.json and
// the asset files under assets/game.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { assetSourceBytes, checkAssetsPackable, checkKeptSource } from './assetContent.mjs';
import { insidePath, writeInside } from './buildFolder.mjs';
import { claimUniqueName, safeAssetFileName } from './names.mjs';
import { BuildError, fileText, isObject } from './records.mjs';

/** build-config.json: the options without outputDirectory, with portable true. */
export function portableBuildConfig(options) {
  if (!isObject(options)) return options;
  const { outputDirectory: _omitted, ...rest } = options;
  return { ...rest, portable: true };
}

/**
 * Everything about the game data that can fail, done before the build folder
 * is touched: the packing checks, every asset's bytes decoded, kept sources
 * checked and one file name per asset. Returns the rewritten project copy and
 * the files to write under assets/game.
 */
export function prepareGameData(project) {
  checkAssetsPackable(project);
  if (!Array.isArray(project.assets)) throw new BuildError('Project assets are missing');
  const copy = structuredClone(project);
  const files = [];
  const taken = new Set();
  for (const asset of copy.assets) {
    if (!isObject(asset)) throw new BuildError('Invalid asset metadata');
    const isScript = asset.type === 'script';
    const bytes = isScript ? null : assetSourceBytes(asset);
    for (const key of ['sourcePath', 'sourceModifiedAt', 'sourceChanged', 'missing']) delete asset[key];
    if (isScript) {
      asset.src = '';
      for (const key of ['sourceText', 'sourceMap', 'diagnostics']) delete asset[key];
    } else if (bytes) {
      const fileName = claimUniqueName(safeAssetFileName(asset), taken);
      files.push({ fileName, bytes });
      asset.src = `./assets/game/${fileName}`;
    } else {
      checkKeptSource(asset);
    }
  }
  return { project: copy, files };
}

/** Writes the prepared data into `gameDir` (which lies inside `root`). Returns the number of asset records. */
export function writeGameData(root, gameDir, prepared, options) {
  const relativeGame = path.relative(root, gameDir);
  const assetDir = path.join(relativeGame, 'assets', 'game');
  mkdirSync(insidePath(root, assetDir), { recursive: true });
  for (const { fileName, bytes } of prepared.files) writeInside(root, path.join(assetDir, fileName), bytes);
  writeInside(root, path.join(relativeGame, 'project.json'), fileText(prepared.project));
  writeInside(root, path.join(relativeGame, 'build-config.json'), fileText(portableBuildConfig(options)));
  return prepared.project.assets.length;
}
