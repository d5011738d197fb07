import { describe, expect, it } from 'vitest';
import { standaloneLogicalSize } from './standaloneLogicalSize';

describe('standaloneLogicalSize', () => {
  it.each([
    { options: { width: 640, height: 360 }, size: { x: 640, y: 360 } },
    { options: { width: 100, height: 50 }, size: { x: 100, y: 50 } },
    { options: {}, size: { x: 1280, y: 720 } },
    { options: { width: Number.NaN, height: -4 }, size: { x: 1280, y: 720 } },
  ])('options $options give $size.x by $size.y', ({ options, size }) => {
    expect(standaloneLogicalSize(options)).toEqual(size);
  });
});
