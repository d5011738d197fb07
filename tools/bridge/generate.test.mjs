// The manifest is sound and both generated sides follow it: the front end's
// command map in the tree is what the generator makes of the manifest now.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { manifestProblems, readManifest, renderCpp, renderTypeScript, TS_OUTPUT_PATH } from './generate.mjs';

const command = (overrides = {}) => ({
  name: 'open_thing',
  windows: ['main'],
  runsOn: 'main',
  arguments: [{ name: 'projectPath', kind: 'text' }],
  result: 'OpenedProject',
  ...overrides,
});

describe('command manifest', () => {
  it('has no problems', () => {
    expect(manifestProblems(readManifest())).toEqual([]);
  });

  it('the checked-in front-end map is up to date (run `node tools/bridge/generate.mjs --ts` after editing host/commands.json)', () => {
    expect(readFileSync(TS_OUTPUT_PATH, 'utf8')).toBe(renderTypeScript(readManifest()));
  });

  it.each([
    ['a name twice', [command(), command()], 'command open_thing: declared twice'],
    ['an unknown window', [command({ windows: ['popup'] })], 'command open_thing: windows must be a non-empty list of main, game-preview'],
    ['an unknown thread', [command({ runsOn: 'gpu' })], 'command open_thing: runsOn must be one of main, task, files'],
    ['an unknown kind', [command({ arguments: [{ name: 'count', kind: 'integer' }] })], 'command open_thing: argument count has no kind among text, boolean, number, object, array, any'],
    ['an argument twice', [command({ arguments: [{ name: 'a', kind: 'text' }, { name: 'a', kind: 'text' }] })], 'command open_thing: argument a declared twice'],
    ['a snake-case argument', [command({ arguments: [{ name: 'project_path', kind: 'text' }] })], 'command open_thing: an argument name must be camel case'],
    ['a missing result', [command({ result: '' })], 'command open_thing: result needs a type'],
    ['a camel-case command', [command({ name: 'openThing' })], 'command openThing: the name must be lower case with underscores'],
  ])('names %s', (_label, commands, problem) => {
    expect(manifestProblems({ commands })).toContain(problem);
    expect(() => renderCpp({ commands })).toThrow(problem);
  });

  it('renders arguments, optional arguments and threads on both sides', () => {
    const manifest = {
      commands: [
        command({
          name: 'save_thing',
          runsOn: 'files',
          windows: ['main', 'game-preview'],
          arguments: [
            { name: 'projectPath', kind: 'text' },
            { name: 'preview', kind: 'object', optional: true, type: 'RecentProjectPreview' },
          ],
        }),
        command({ name: 'shell:window_label', arguments: [], result: 'string' }),
      ],
    };
    const ts = renderTypeScript(manifest);
    expect(ts).toContain('"save_thing": { args: { projectPath: string; preview?: RecentProjectPreview | null }; result: OpenedProject };');
    expect(ts).toContain('"shell:window_label": { args: Record<string, never>; result: string };');
    expect(ts).toContain('  OpenedProject,\n  RecentProjectPreview,\n} from');
    const cpp = renderCpp(manifest);
    expect(cpp).toContain(
      '{"save_thing", {{"projectPath", ArgKind::Text, false}, {"preview", ArgKind::Object, true}}, {"main", "game-preview"}, RunsOn::Files, "OpenedProject"},',
    );
    expect(cpp).toContain('{"shell:window_label", {}, {"main"}, RunsOn::Main, "string"},');
  });
});
