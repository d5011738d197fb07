// Run in a fresh process by the model benchmark: the first ProjectStorage.parse of the project
// text in the file named by the argument, before the engine has compiled or optimised any of the
// load path. Prints the time in milliseconds as the only output.
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { ProjectStorage } from '../../src/engine/project';

const text = readFileSync(process.argv[2], 'utf8');
const started = performance.now();
const project = ProjectStorage.parse(text);
const elapsed = performance.now() - started;
if (project.scenes.length === 0) throw new Error('the project did not load');
console.log(elapsed.toFixed(3));
