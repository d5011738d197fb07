import { describe, expect, it } from 'vitest';
import { AnswerMemory, SAME_AS_ANSWER } from './answerMemory';

const dataUrl = (fill: string) => `data:image/png;base64,${fill.repeat(2000)}`;
const image = (id: string, fill = 'A', extra: Record<string, unknown> = {}) => ({ id, type: 'image', src: dataUrl(fill), size: 4, ...extra });

describe('the memory of the host answer', () => {
  it('sends nothing as a reference before an answer is remembered, or after it is forgotten', () => {
    const memory = new AnswerMemory();
    const assets = [image('a')];
    expect(memory.references(assets)).toBe(assets);
    memory.remember(3, assets);
    memory.forget();
    expect(memory.references(assets)).toBe(assets);
  });

  const changes: Array<[string, (asset: ReturnType<typeof image>) => unknown, boolean]> = [
    ['the same record', (asset) => asset, true],
    ['an equal copy with its own long text', (asset) => ({ ...asset, src: `${asset.src}`.slice(0) + '' }), true],
    ['another data URL of the same length', (asset) => ({ ...asset, src: dataUrl('B') }), false],
    ['a changed short member', (asset) => ({ ...asset, size: 5 }), false],
    ['an added member', (asset) => ({ ...asset, sourcePath: 'assets/a.png' }), false],
    ['a removed member', ({ size: _size, ...rest }) => rest, false],
    ['another id', (asset) => ({ ...asset, id: 'z' }), false],
  ];
  it.each(changes)('%s: sent as a reference %s', (_label, change, referred) => {
    const memory = new AnswerMemory();
    const answered = [image('x', 'C'), image('a')];
    memory.remember(7, answered);
    const [sent] = memory.references([change(answered[1])]);
    if (referred) expect(sent).toEqual({ [SAME_AS_ANSWER]: [7, 1] });
    else expect(sent).toEqual(change(answered[1]));
  });

  it('a record changed in place after the answer is sent in full', () => {
    const memory = new AnswerMemory();
    const frames = { frames: [{ x: 0, y: 0 }] };
    const answered = [image('a', 'A', frames)];
    memory.remember(1, answered);
    frames.frames[0].x = 16;
    answered[0].src = dataUrl('D');
    expect(memory.references(answered)).toEqual(answered);
  });
});
