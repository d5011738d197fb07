// "android": without an Android tool chain the build stops and names what is missing.
import { spawnSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { BuildError } from './records.mjs';

function javaMajorVersion(java) {
  // `java -version` prints its banner to standard error.
  const run = spawnSync(java, ['-version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  return run.error ? null : parseJavaVersion(`${run.stderr ?? ''}${run.stdout ?? ''}`);
}

export function parseJavaVersion(banner) {
  const match = /version "(\d+)(?:\.(\d+))?/.exec(banner);
  if (!match) return null;
  const major = Number(match[1]);
  return major === 1 && match[2] ? Number(match[2]) : major;
}

function findJava(environment) {
  if (environment.JAVA_HOME) {
    const java = path.join(environment.JAVA_HOME, 'bin', 'java');
    if (existsSync(java)) return java;
  }
  for (const folder of (environment.PATH ?? '').split(':')) {
    const java = path.join(folder, 'java');
    if (folder && existsSync(java) && statSync(java).isFile()) return java;
  }
  return null;
}

/** What an Android build lacks on this machine, as readable names. */
export function missingAndroidTools(environment) {
  const missing = [];
  const sdk = environment.ANDROID_HOME || environment.ANDROID_SDK_ROOT;
  if (!sdk || !existsSync(sdk) || !statSync(sdk).isDirectory()) {
    missing.push('the Android SDK (set ANDROID_HOME or ANDROID_SDK_ROOT)');
  }
  const java = findJava(environment);
  const major = java ? javaMajorVersion(java) : null;
  if (major === null || major < 21) missing.push('JDK 21 (set JAVA_HOME or put java on PATH)');
  return missing;
}

export function buildAndroid(project, options, _runtimeFolder, environment) {
  const missing = missingAndroidTools(environment);
  if (missing.length > 0) {
    throw new BuildError(`Android builds need the Android tool chain, which is not installed: missing ${missing.join(' and ')}.`);
  }
  // With a tool chain present we still do not make a fake package.
  throw new BuildError('Android packaging is not available in this version of Velto; build for web or Linux instead.');
}
