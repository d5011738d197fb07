import { describe, expect, it } from 'vitest';
import { Vector2 } from '../math/Vector2';
import { Debug, formatLogValues, swapDebugSink, type DebugSink } from './Debug';

describe('log value text', () => {
  const cyclic: Record<string, unknown> = { name: 'loop' };
  cyclic.self = cyclic;

  it.each([
    { title: 'text as it is', values: ['plain text'], expected: 'plain text' },
    { title: 'numbers, booleans and null as JSON', values: [1.5, true, null], expected: '1.5 true null' },
    { title: 'records as JSON', values: [{ a: 1, b: [2] }], expected: '{"a":1,"b":[2]}' },
    { title: 'vectors through their JSON form', values: [new Vector2(3, 4)], expected: '{"x":3,"y":4}' },
    { title: 'undefined and symbols in their plain form', values: [undefined, Symbol('tag')], expected: 'undefined Symbol(tag)' },
    { title: 'values that cannot be serialised in their plain form', values: [cyclic, 10n], expected: '[object Object] 10' },
    { title: 'errors by name and message', values: [new RangeError('too far')], expected: 'RangeError: too far' },
  ])('writes $title', ({ values, expected }) => {
    expect(formatLogValues(values)).toBe(expected);
  });
});

describe('Debug sink', () => {
  it('sends each level to the current sink with the caller stack and restores the previous one', () => {
    const lines: string[] = [];
    const sink: DebugSink = (level, values, stack) => lines.push(`${level} ${values.join(',')} ${stack ? 'stack' : 'none'}`);
    const previous = swapDebugSink(sink);
    try {
      Debug.log('a', 1);
      Debug.warn('b');
      Debug.error('c');
    } finally {
      expect(swapDebugSink(previous)).toBe(sink);
    }
    expect(lines).toEqual(['info a,1 stack', 'warning b stack', 'error c stack']);
  });
});
