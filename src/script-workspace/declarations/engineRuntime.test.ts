import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { REPOSITORY_ROOT } from '../build/engineSources';
import { scriptTypeErrors } from '../testing/scriptTypeErrors';

const script = (body: string) => `import { Script, Input, Animator, RuntimeAnimator } from "@engine/runtime";
export default class Door extends Script {
  update() {
    const animator = this.entity.getComponent(Animator) as RuntimeAnimator | undefined;
    if (!Input.isJustPressed('Jump')) return;
    ${body}
  }
}
`;

describe('the animator as scripts see it', () => {
  it.each([
    ['sets a parameter of each kind and reads the playback', "animator?.setBool('Open', true);\n    animator?.setTrigger('Knock');\n    animator?.setFloat('Speed', 1.5);\n    if (animator && animator.currentState === 'Open') animator.speed = animator.normalizedTime;", []],
    ['refuses a text for a bool parameter', "animator?.setBool('Open', 'yes');", [/Argument of type 'string' is not assignable to parameter of type 'boolean'/]],
    ['refuses the animator as a value, which the engine module does not provide', 'void (animator instanceof RuntimeAnimator);', [/'RuntimeAnimator' cannot be used as a value because it was exported using 'export type'/]],
  ])('%s', (_name, body, expected) => {
    const errors = scriptTypeErrors({ [path.join(REPOSITORY_ROOT, '.scripts/Door.ts')]: script(body) });
    expect(errors).toEqual(expected.map((pattern) => expect.stringMatching(pattern)));
  });
});
