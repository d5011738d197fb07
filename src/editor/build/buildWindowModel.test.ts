import { describe, expect, it } from 'vitest';
import type { BuildTarget } from '../../shared/types';
import { buildingLine, failureText, footerNote, isForeignTarget, sizeFieldValue, successLine } from './buildWindowModel';

describe('build window rules', () => {
  it.each<[BuildTarget, string, boolean]>([
    ['windows', 'darwin', true],
    ['linux', 'darwin', true],
    ['macos', 'darwin', false],
    ['web', 'darwin', false],
    ['android', 'darwin', false],
    ['linux', 'linux', false],
    ['windows', 'win32', false],
    ['macos', 'freebsd', true],
    ['linux', '', true],
  ])('%s on a %j host is foreign: %s', (target, platform, foreign) => {
    expect(isForeignTarget(target, platform)).toBe(foreign);
  });

  it.each([
    ['1280', 'Width', { value: 1280 }],
    [' 320 ', 'Width', { value: 320 }],
    ['319', 'Width', { error: 'Width must be a whole number of at least 320.' }],
    ['', 'Width', { error: 'Width must be a whole number of at least 320.' }],
    ['abc', 'Height', { error: 'Height must be a whole number of at least 180.' }],
    ['720.5', 'Height', { error: 'Height must be a whole number of at least 180.' }],
    ['180', 'Height', { value: 180 }],
  ] as const)('the size field %j (%s) gives %j', (text, label, expected) => {
    expect(sizeFieldValue(text, label)).toEqual(expected);
  });

  it.each<[BuildTarget, string]>([
    ['windows', 'Assembling the portable Windows game'],
    ['macos', 'Assembling the portable macOS app'],
    ['android', 'Compiling the Android APK… First builds can take several minutes.'],
    ['linux', 'Compiling the linux package… First builds can take several minutes.'],
  ])('while building %s it says %j', (target, line) => {
    expect(buildingLine(target)).toBe(line);
  });

  it('counts assets in the result and names the failure', () => {
    const result = (includedAssetCount: number) => ({ target: 'web' as const, outputPath: '/out', includedAssetCount, artifactPaths: [] });
    expect(successLine(result(1)).tail).toBe(' · 1 asset');
    expect(successLine(result(0)).tail).toBe(' · 0 assets');
    expect(failureText(new Error('no space'))).toBe('no space');
    expect(failureText('')).toBe('Build failed');
    expect(failureText(new Error(''))).toBe('Build failed');
    expect(footerNote('macos')).toBe('The portable runner opens directly in Game Mode.');
    expect(footerNote('web')).toBe('Editor UI is not loaded by game exports.');
  });
});
