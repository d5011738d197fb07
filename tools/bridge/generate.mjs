#!/usr/bin/env node
// Turns the command manifest (host/commands.json) into the two sides of the
// bridge contract: the host's table of declared commands (C++, written into
// the build folder by CMake) and the front end's typed command map
// (src/desktop/hostCommands.ts, kept in the tree so that type checks need no
// build). Adding a command is one manifest entry plus its logic.
//
//   node tools/bridge/generate.mjs --cpp OUT.cpp    the host's table
//   node tools/bridge/generate.mjs --ts [OUT.ts]    the front end's map (default src/desktop/hostCommands.ts)
//   node tools/bridge/generate.mjs --check          fails when the front end's map is out of date
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const MANIFEST_PATH = join(REPO_ROOT, 'host', 'commands.json');
export const TS_OUTPUT_PATH = join(REPO_ROOT, 'src', 'desktop', 'hostCommands.ts');

export const KINDS = ['text', 'boolean', 'number', 'object', 'array', 'any'];
export const WINDOWS = ['main', 'game-preview'];
// main: the GUI thread; task: the task pool; files: the file worker, one command at a time in order.
export const RUNS_ON = ['main', 'task', 'files'];
const CPP_RUNS_ON = { main: 'Main', task: 'Task', files: 'Files' };

const KIND_TYPES = {
  text: 'string',
  boolean: 'boolean',
  number: 'number',
  object: 'Record<string, unknown>',
  array: 'unknown[]',
  any: 'unknown',
};
const CPP_KINDS = {
  text: 'Text',
  boolean: 'Boolean',
  number: 'Number',
  object: 'Object',
  array: 'Array',
  any: 'Any',
};
// Type names that TypeScript knows without an import.
const BUILT_IN_TYPES = new Set(['Record', 'Array', 'Partial', 'Readonly', 'ReadonlyArray']);

export function readManifest(path = MANIFEST_PATH) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

/** Every problem of the manifest as a line of text; empty when it is sound. */
export function manifestProblems(manifest) {
  const problems = [];
  if (!manifest || !Array.isArray(manifest.commands)) return ['the manifest has no "commands" list'];
  const seen = new Set();
  for (const [index, command] of manifest.commands.entries()) {
    const where = typeof command?.name === 'string' ? `command ${command.name}` : `command #${index}`;
    if (typeof command?.name !== 'string' || !/^(shell:)?[a-z][a-z0-9_]*$/.test(command.name)) {
      problems.push(`${where}: the name must be lower case with underscores`);
      continue;
    }
    if (seen.has(command.name)) problems.push(`${where}: declared twice`);
    seen.add(command.name);
    if (!Array.isArray(command.windows) || command.windows.length === 0 || command.windows.some((w) => !WINDOWS.includes(w))) {
      problems.push(`${where}: windows must be a non-empty list of ${WINDOWS.join(', ')}`);
    }
    if (!RUNS_ON.includes(command.runsOn)) problems.push(`${where}: runsOn must be one of ${RUNS_ON.join(', ')}`);
    if (typeof command.result !== 'string' || command.result.trim() === '') problems.push(`${where}: result needs a type`);
    if (!Array.isArray(command.arguments)) {
      problems.push(`${where}: arguments must be a list`);
      continue;
    }
    const names = new Set();
    for (const argument of command.arguments) {
      if (typeof argument?.name !== 'string' || !/^[a-z][A-Za-z0-9]*$/.test(argument.name)) {
        problems.push(`${where}: an argument name must be camel case`);
        continue;
      }
      if (names.has(argument.name)) problems.push(`${where}: argument ${argument.name} declared twice`);
      names.add(argument.name);
      if (!KINDS.includes(argument.kind)) problems.push(`${where}: argument ${argument.name} has no kind among ${KINDS.join(', ')}`);
      if (argument.optional !== undefined && typeof argument.optional !== 'boolean') {
        problems.push(`${where}: argument ${argument.name}: optional must be true or false`);
      }
      if (argument.type !== undefined && typeof argument.type !== 'string') {
        problems.push(`${where}: argument ${argument.name}: type must be text`);
      }
    }
  }
  return problems;
}

function checkedManifest(manifest) {
  const problems = manifestProblems(manifest);
  if (problems.length > 0) throw new Error(`host/commands.json: ${problems.join('; ')}`);
  return manifest;
}

function typeNames(expression) {
  return (expression.match(/\b[A-Z][A-Za-z0-9]*\b/g) ?? []).filter((name) => !BUILT_IN_TYPES.has(name));
}

function argumentType(argument) {
  const type = argument.type ?? KIND_TYPES[argument.kind];
  return argument.optional ? `${type} | null` : type;
}

function argumentsType(command) {
  if (command.arguments.length === 0) return 'Record<string, never>';
  const members = command.arguments.map((a) => `${a.name}${a.optional ? '?' : ''}: ${argumentType(a)}`);
  return `{ ${members.join('; ')} }`;
}

export function renderTypeScript(input) {
  const manifest = checkedManifest(input);
  const imported = new Set();
  for (const command of manifest.commands) {
    for (const name of typeNames(command.result)) imported.add(name);
    for (const argument of command.arguments) for (const name of typeNames(argument.type ?? '')) imported.add(name);
  }
  const lines = [
    '// Generated from host/commands.json by tools/bridge/generate.mjs: edit the manifest, then run',
    '// `node tools/bridge/generate.mjs --ts` (the build does it too).',
  ];
  if (imported.size > 0) {
    lines.push('import type {', ...[...imported].sort().map((name) => `  ${name},`), "} from './bridgeRecords';");
  }
  lines.push('', '/** Each host command: the arguments it takes and the value it answers with. */');
  lines.push('export interface HostCommands {');
  for (const command of manifest.commands) {
    lines.push(`  ${JSON.stringify(command.name)}: { args: ${argumentsType(command)}; result: ${command.result} };`);
  }
  lines.push('}', '');
  lines.push('export type HostCommandName = keyof HostCommands;', '');
  lines.push('/** The windows that may call each command, as the host enforces it. */');
  lines.push('export const HOST_COMMAND_WINDOWS: { readonly [C in HostCommandName]: readonly string[] } = {');
  for (const command of manifest.commands) {
    lines.push(`  ${JSON.stringify(command.name)}: [${command.windows.map((w) => JSON.stringify(w)).join(', ')}],`);
  }
  lines.push('};', '');
  lines.push('/** Commands that run off the GUI thread (file worker or task pool): the page sends them over the loopback channel. */');
  const loopbackCommands = manifest.commands.filter((c) => c.runsOn !== 'main').map((c) => `  ${JSON.stringify(c.name)},`);
  lines.push('export const HOST_LOOPBACK_COMMANDS: readonly HostCommandName[] = [', ...loopbackCommands, '];', '');
  return lines.join('\n');
}

function cppString(text) {
  return JSON.stringify(text);
}

export function renderCpp(input) {
  const manifest = checkedManifest(input);
  const lines = [
    '// Generated from host/commands.json by tools/bridge/generate.mjs at build time.',
    '#include "core/command_manifest.h"',
    '',
    'namespace velto {',
    '',
    'const std::vector<CommandDeclaration>& command_manifest() {',
    '  static const std::vector<CommandDeclaration> declared = {',
  ];
  for (const command of manifest.commands) {
    const args = command.arguments
      .map((a) => `{${cppString(a.name)}, ArgKind::${CPP_KINDS[a.kind]}, ${a.optional === true}}`)
      .join(', ');
    const windows = command.windows.map(cppString).join(', ');
    lines.push(
      `      {${cppString(command.name)}, {${args}}, {${windows}}, RunsOn::${CPP_RUNS_ON[command.runsOn]}, ${cppString(command.result)}},`,
    );
  }
  lines.push('  };', '  return declared;', '}', '', '}  // namespace velto', '');
  return lines.join('\n');
}

function write(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

function main(argv) {
  const manifest = readManifest();
  const [mode, target] = argv;
  if (mode === '--cpp' && target) {
    write(resolve(target), renderCpp(manifest));
  } else if (mode === '--ts') {
    write(resolve(target ?? TS_OUTPUT_PATH), renderTypeScript(manifest));
  } else if (mode === '--check') {
    const expected = renderTypeScript(manifest);
    let actual = '';
    try {
      actual = readFileSync(TS_OUTPUT_PATH, 'utf8');
    } catch {
      // A missing file is out of date too.
    }
    if (actual !== expected) {
      console.error('src/desktop/hostCommands.ts is out of date: run `node tools/bridge/generate.mjs --ts`');
      return 1;
    }
  } else {
    console.error('usage: generate.mjs --cpp OUT.cpp | --ts [OUT.ts] | --check');
    return 2;
  }
  return 0;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
