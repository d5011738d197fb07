import { describe, expect, it } from 'vitest';
import { ManualFrameSource } from './frameSource';
import { Game } from './Game';
import { entity, project, scene } from './testing/runtimeFixtures';

describe('Game facade', () => {
  it('starts the chosen scene of a project and stops it', async () => {
    const frames = new ManualFrameSource();
    const loaded: string[] = [];
    const game = new Game({ width: 640, height: 360, callbacks: { onSceneLoaded: (s) => loaded.push(s.name) }, runtime: { frameSource: frames } });
    game.loadProject(project([scene('Title', [entity('Logo')]), scene('Level', [entity('Hero')])]));
    game.loadScene('Level');
    const runtime = await game.start();
    expect(runtime.running).toBe(true);
    expect(loaded).toEqual(['Level']);
    game.stop();
    expect(runtime.running).toBe(false);
    expect(game.runtime).toBeUndefined();
  });

  it('loads a project from its JSON text', async () => {
    const game = new Game({ width: 640, height: 360, runtime: { frameSource: new ManualFrameSource() } });
    game.loadProject(JSON.stringify(project([scene('From Text', [entity('Hero')])])));
    const runtime = await game.start();
    expect(runtime.getScene().name).toBe('From Text');
    game.stop();
  });

  it.each([
    { title: 'text that is not a project', act: (game: Game) => game.loadProject('{"name": 1}'), message: 'This file is not a valid Velto project' },
    { title: 'starting without a project', act: (game: Game) => game.start(), message: 'No project loaded' },
    {
      title: 'an unknown scene',
      act: (game: Game) => {
        game.loadProject(project([scene('Only', [])]));
        game.loadScene('Missing');
      },
      message: 'Scene Missing was not found',
    },
  ])('refuses $title', async ({ act, message }) => {
    const game = new Game({ width: 1, height: 1 });
    await expect(async () => act(game)).rejects.toThrow(message);
  });
});
