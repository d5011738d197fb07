// The game data every target carries: project.json, build-config.json and
// the asset files under assets/game.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { assetSourceBytes, checkAssetsPackable, checkKeptSource } from './assetContent.mjs';
import { insidePath, writeInside } from './buildFolder.mjs';
import { safeAssetFileName } from './names.mjs';
import { BuildError, fileText, isObject } from './records.mjs';

/** build-config.json: the options without outputDirectory, with portable true. */
export function portableBuildConfig(options) {
  if (!isObject(options)) return options;
  const { outputDirectory: _omitted, ...rest } = options;
  return { ...rest, portable: true };
}

/**
 * Writes project.json, build-config.json and assets/game/* into `gameDir`
 * (which lies inside `root`). Returns the number of asset records.
 */
export function writeGameData(root, gameDir, project, options) {
  checkAssetsPackable(project);
  if (!Array.isArray(project.assets)) throw new BuildError('Project assets are missing');
  const copy = structuredClone(project);
  const relativeGame = path.relative(root, gameDir);
  mkdirSync(insidePath(root, path.join(relativeGame, 'assets', 'game')), { recursive: true });
  for (const asset of copy.assets) {
    if (!isObject(asset)) throw new BuildError('Invalid asset metadata');
    const isScript = asset.type === 'script';
    const bytes = isScript ? null : assetSourceBytes(asset);
    const fileName = safeAssetFileName(asset);
    for (const key of ['sourcePath', 'sourceModifiedAt', 'sourceChanged', 'missing']) delete asset[key];
    if (isScript) {
      asset.src = '';
      for (const key of ['sourceText', 'sourceMap', 'diagnostics']) delete asset[key];
    } else if (bytes) {
      writeInside(root, path.join(relativeGame, 'assets', 'game', fileName), bytes);
      asset.src = `./assets/game/${fileName}`;
    } else {
      checkKeptSource(asset);
    }
  }
  writeInside(root, path.join(relativeGame, 'project.json'), fileText(copy));
  writeInside(root, path.join(relativeGame, 'build-config.json'), fileText(portableBuildConfig(options)));
  return copy.assets.length;
}
