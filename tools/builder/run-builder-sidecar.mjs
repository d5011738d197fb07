#!/usr/bin/env node
// The builder sidecar: the host runs it as
//   <runtime> run-builder-sidecar.mjs REQUEST_PATH RESULT_PATH RUNTIME_FOLDER
// It reads the BuildRequest ({project, options}), builds the target named by
// options.target into a managed build folder inside options.outputDirectory,
// writes the BuildResult to RESULT_PATH and exits 0; on failure it writes the
// error to standard error and exits 1. It writes nothing outside the build
// folder except the result file, and refuses asset names and paths that
// would lead out of it: the request carries a whole project from the editor.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildAndroid } from './sidecar/androidTarget.mjs';
import { buildLinux } from './sidecar/linuxTarget.mjs';
import { BuildError, fileText, isObject } from './sidecar/records.mjs';
import { buildWeb } from './sidecar/webTarget.mjs';

const TARGETS = { web: buildWeb, linux: buildLinux, android: buildAndroid };

export function runBuild(request, runtimeFolder, environment = process.env) {
  if (!isObject(request)) throw new BuildError('The build request is not an object');
  const { project, options } = request;
  if (!isObject(project) || project.schemaVersion !== 1 || !Array.isArray(project.scenes)) {
    throw new BuildError('The build project is not a valid Velto project');
  }
  if (!isObject(options)) throw new BuildError('Build options are missing');
  const target = options.target;
  if (typeof target !== 'string') throw new BuildError('Build target is missing');
  const build = Object.hasOwn(TARGETS, target) ? TARGETS[target] : null;
  if (!build) throw new BuildError(`Unsupported build target: ${target}`);
  return build(project, options, runtimeFolder, environment);
}

function writeResult(resultPath, result) {
  const temporary = `${resultPath}.${process.pid}.tmp`;
  writeFileSync(temporary, fileText(result));
  renameSync(temporary, resultPath);
}

export function main(argv) {
  const [requestPath, resultPath, runtimeFolder] = argv;
  if (!requestPath || !resultPath || !runtimeFolder) {
    process.stderr.write('usage: run-builder-sidecar.mjs REQUEST_PATH RESULT_PATH RUNTIME_FOLDER\n');
    return 2;
  }
  try {
    const request = JSON.parse(readFileSync(requestPath, 'utf8'));
    writeResult(resultPath, runBuild(request, runtimeFolder));
    return 0;
  } catch (error) {
    process.stderr.write(`${error instanceof Error ? error.message : String(error)}\n`);
    return 1;
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
