// `make install` puts the built editor under a prefix with a desktop entry and
// the project file type, so the desktop's own lookup (xdg-mime) names Velto
// for ".velto" files; `make uninstall` leaves the prefix exactly as it was,
// whether it was empty or already held another application's entries.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdir, mkdtemp, readdir, readFile, rm, lstat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { REPO_ROOT } from './support/desktop-host';

function run(command: string, args: string[], env: Record<string, string> = {}) {
  const result = spawnSync(command, args, { cwd: REPO_ROOT, env: { ...process.env, ...env }, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} failed: ${result.stderr}${result.stdout}`);
  return result.stdout;
}

/** Every path under the folder with a digest of each file's bytes (or link target). */
async function snapshot(folder: string): Promise<Record<string, string>> {
  const entries: Record<string, string> = {};
  const walk = async (dir: string) => {
    for (const name of await readdir(dir)) {
      const full = path.join(dir, name);
      const relative = path.relative(folder, full);
      const info = await lstat(full);
      if (info.isDirectory()) {
        entries[relative + '/'] = 'dir';
        await walk(full);
      } else {
        entries[relative] = createHash('sha256').update(await readFile(full)).digest('hex');
      }
    }
  };
  await walk(folder);
  return entries;
}

async function otherApplication(prefix: string): Promise<void> {
  const applications = path.join(prefix, 'share', 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, 'other.desktop'),
    '[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\nMimeType=text/x-other;\n',
  );
  const packages = path.join(prefix, 'share', 'mime', 'packages');
  await mkdir(packages, { recursive: true });
  await writeFile(
    path.join(packages, 'other.xml'),
    '<?xml version="1.0"?>\n<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">\n  <mime-type type="text/x-other"><glob pattern="*.other"/></mime-type>\n</mime-info>\n',
  );
  run('update-mime-database', [path.join(prefix, 'share', 'mime')]);
  run('update-desktop-database', [applications]);
}

describe('make install and make uninstall', () => {
  it.each([
    ['an empty prefix', async () => undefined],
    ['a prefix that holds another application', otherApplication],
  ])('installs Velto as the handler of project files into %s and removes exactly that', async (_name, prepare) => {
    const root = await mkdtemp(path.join(os.tmpdir(), 'velto-install-'));
    const prefix = path.join(root, 'prefix');
    const config = path.join(root, 'config');
    await mkdir(prefix);
    await mkdir(config);
    try {
      await prepare(prefix);
      const before = await snapshot(prefix);

      run('make', ['--no-print-directory', 'install', `PREFIX=${prefix}`]);
      const env = { XDG_DATA_HOME: path.join(prefix, 'share'), XDG_DATA_DIRS: path.join(root, 'none'), XDG_CONFIG_HOME: config, XDG_CONFIG_DIRS: config };
      expect(run('xdg-mime', ['query', 'default', 'application/x-velto-project'], env).trim()).toBe('dev.velto.editor.desktop');
      const entry = await readFile(path.join(prefix, 'share', 'applications', 'dev.velto.editor.desktop'), 'utf8');
      expect(entry).toContain(`Exec="${prefix}/bin/velto" %f`);
      expect(entry).toContain('MimeType=application/x-velto-project;');
      // The installed program runs from its link and finds its resources beside the real executable.
      expect(run(path.join(prefix, 'bin', 'velto'), ['invoke', 'desktop_platform']).trim()).toContain('linux');
      const staged = await readdir(path.join(prefix, 'lib', 'velto', 'resources'));
      expect(staged).toEqual(expect.arrayContaining(['dist-runtime', 'scripts']));

      run('make', ['--no-print-directory', 'uninstall', `PREFIX=${prefix}`]);
      expect(await snapshot(prefix)).toEqual(before);
    } finally {
      await rm(root, { recursive: true, force: true });
    }
  });
});
