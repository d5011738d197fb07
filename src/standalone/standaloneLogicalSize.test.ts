import { describe, expect, it } from 'vitest';
import { readBuildOptions, standaloneLogicalSize } from './standaloneLogicalSize';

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

describe('readBuildOptions', () => {
  it.each([
    { config: { width: 640, height: 360, target: 'android' }, size: { x: 640, y: 360 }, target: 'android' },
    { config: null, size: { x: 1280, y: 720 }, target: undefined },
    { config: 42, size: { x: 1280, y: 720 }, target: undefined },
    { config: [640, 360], size: { x: 1280, y: 720 }, target: undefined },
    { config: 'web', size: { x: 1280, y: 720 }, target: undefined },
  ])('a build configuration of $config gives $size.x by $size.y for target $target', ({ config, size, target }) => {
    const options = readBuildOptions(config);
    expect(standaloneLogicalSize(options)).toEqual(size);
    expect(options.target).toBe(target);
  });
});
