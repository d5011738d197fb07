import { describe, expect, it } from 'vitest';
import { choosePageRole } from './pageRole';
import { FakeShell, type CommandHandler } from './testing/fakeShell';
import { projectFixture } from './testing/projectFixture';

const game = { project: projectFixture(), buildOptions: { target: 'macos', width: 800, height: 600, fullscreen: false, resizable: true, portable: true } };

type RoleCase = [label: string, search: string, insideShell: boolean, handlers: Record<string, CommandHandler>, expected: string];

const cases: RoleCase[] = [
  ['the preview query parameter', '?velto-preview=1', false, {}, 'preview'],
  ['the preview query parameter with another value', '?velto-preview=0', false, {}, 'editor'],
  ['a plain browser', '', false, {}, 'editor'],
  ['the preview window label', '', true, { 'shell:window_label': () => 'game-preview' }, 'preview'],
  ['the main window without a game', '', true, { 'shell:window_label': () => 'main', get_portable_game: () => null }, 'editor'],
  ['the main window with a portable game', '', true, { 'shell:window_label': () => 'main', get_portable_game: () => game }, 'standalone'],
  [
    'a failing portable game lookup',
    '',
    true,
    {
      'shell:window_label': () => 'main',
      get_portable_game: () => {
        throw 'poisoned lock: another task failed inside';
      },
    },
    'editor',
  ],
];

describe('choosePageRole', () => {
  it.each(cases)('%s gives the %s role', async (_label, search, insideShell, handlers, expected) => {
    const shell = new FakeShell(handlers);
    const role = await choosePageRole({ search, insideShell, invoke: shell.invoke });
    expect(role.kind).toBe(expected);
    if (role.kind === 'standalone') expect(role.game).toEqual(game);
    // The preview never asks for a portable game, and a plain browser asks nothing.
    if (expected === 'preview' || !insideShell) expect(shell.callsOf('get_portable_game')).toEqual([]);
  });
});
