import { describe, expect, it } from 'vitest';
import { errorMessage, HostError } from './errors';

describe('errorMessage', () => {
  it.each<[string, unknown, string]>([
    ['an error', new Error('Disk full'), 'Disk full'],
    ['a host error', new HostError('Permission denied'), 'Permission denied'],
    ['an error of a subclass', new TypeError('x is not a function'), 'x is not a function'],
    ['a thrown text', 'player fell off', 'player fell off'],
    ['a thrown number', 42, '42'],
    ['a thrown false', false, 'false'],
    ['an error-like record from another realm', { name: 'Error', message: 'cross-frame' }, 'cross-frame'],
    ['an error without a message', new Error(''), 'fallback'],
    ['an empty text', '', 'fallback'],
    ['undefined', undefined, 'fallback'],
    ['null', null, 'fallback'],
    ['a record without a message', { code: 3 }, 'fallback'],
    ['a record whose message is no text', { message: 7 }, 'fallback'],
  ])('%s', (_label, reason, expected) => {
    expect(errorMessage(reason, 'fallback')).toBe(expected);
  });

  it('a host error is an Error named HostError', () => {
    const error = new HostError('No such file');
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe('HostError');
    expect(String(error)).toBe('HostError: No such file');
  });
});
