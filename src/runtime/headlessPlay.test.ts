import { describe, expect, it } from 'vitest';
import { compileScriptAsset } from '../script-workspace/compiler/compileScriptAsset';
import { getTransform } from '../shared/utils/transforms';
import { entity, project, scene, scriptAssetRecord, scriptComponent, startHeadless } from './testing/runtimeFixtures';

// A whole game from TypeScript source: compiled like the editor compiles it, then played headless
// through two scenes and stopped.
describe('headless play of a TypeScript project', () => {
  it('compiles, starts, updates, logs with locations, switches scenes and stops', async () => {
    const sources = {
      'scripts/Walker.ts': `import { Script, Debug, SceneManager, property } from '@engine/runtime';
import { stepFor } from './math';

export default class Walker extends Script {
  @property() speed = 1;
  @property({ type: 'string' }) next = '';

  update(delta: number): void {
    this.transform.translate({ x: stepFor(this.speed, delta), y: 0 });
    if (this.transform.position.x >= 2 && this.next !== '') {
      Debug.warn('leaving for', this.next);
      SceneManager.loadScene(this.next);
    }
  }
}
`,
      'scripts/math.ts': `export function stepFor(speed: number, delta: number): number {\n  return Math.round(speed * delta * 60);\n}\n`,
    };
    const assets = await Promise.all(
      Object.entries(sources).map(([name, sourceText]) => compileScriptAsset(scriptAssetRecord(name, { sourceText }))),
    );
    const walker = assets[0];
    const first = scene('Meadow', [entity('Walker', [scriptComponent(walker.id, { speed: 1, next: 'Cave' })])]);
    const second = scene('Cave', [entity('Walker', [scriptComponent(walker.id, { speed: 3 })])]);
    const game = await startHeadless(project([first, second], assets));
    game.frames.frames(3);
    expect(game.runtime.getScene().name).toBe('Cave');
    const warning = game.logs.find((line) => line.level === 'warning');
    expect(warning).toMatchObject({ message: 'leaving for Cave', location: { file: 'scripts/Walker.ts', line: 11 } });
    game.frames.frames(2);
    // Three frames in the cave at 3 px each: the switch frame and two more.
    expect(getTransform(game.runtime.getScene().entities[0])?.position.x).toBe(9);
    game.runtime.stop();
    expect(game.messages()).toEqual([
      'Scene Meadow loaded',
      'leaving for Cave',
      'Scene Cave loaded',
      'Play Mode stopped. Editor scene restored',
    ]);
  });
});
