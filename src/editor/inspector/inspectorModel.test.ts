import { describe, expect, it } from 'vitest';
import type { AssetData, EntityData } from '../../shared/types';
import { createSpriteRenderer, createTextRenderer, createTransform } from '../../engine/components';
import { appendPoint, entityOrder, fontOptions, insertMidpoint, scriptDefaults, shownPropertyValue, vectorValue } from './inspectorModel';

describe('inspector rules', () => {
  it('shows the largest sorting layer as the Order', () => {
    const entity: EntityData = { id: 'e', name: 'E', enabled: true, parentId: null, children: [], components: [createTransform(), { ...createSpriteRenderer(), sortingLayer: 3 }, { ...createTextRenderer(), sortingLayer: 100 }] };
    expect(entityOrder(entity)).toBe(100);
    expect(entityOrder({ ...entity, components: [createTransform()] })).toBeNull();
  });

  it('lists an unknown family first, then project fonts, then the presets with quoted names', () => {
    const font = { id: 'font 1', name: 'Pixel.woff2', type: 'font' } as AssetData;
    const options = fontOptions('Comic', [font]);
    expect(options[0]).toMatchObject({ value: 'Comic', label: 'Comic' });
    expect(options[1]).toMatchObject({ value: 'VeltoFont_font_1', label: 'Pixel', group: 'Project Fonts', fontAssetId: 'font 1' });
    expect(options.find((o) => o.label === 'Segoe UI')?.value).toBe('"Segoe UI", sans-serif');
    expect(options.find((o) => o.label === 'Palatino')?.value).toBe('Palatino, "Palatino Linotype", serif');
    expect(fontOptions('Arial, sans-serif', [])[0].label).toBe('System UI');
  });

  it('shows stored script values, else declared defaults; a non-vector shows (0, 0)', () => {
    const meta = { name: 'speed', label: 'Speed', type: 'number' as const, defaultValue: 3 };
    expect(shownPropertyValue(meta, {})).toBe(3);
    expect(shownPropertyValue(meta, { speed: 7 })).toBe(7);
    expect(vectorValue('oops')).toEqual({ x: 0, y: 0 });
    const asset = { scriptProperties: [meta, { name: 'at', label: 'At', type: 'vector2' as const, defaultValue: { x: 1, y: 2 } }] } as AssetData;
    expect(scriptDefaults(asset)).toEqual({ speed: 3, at: { x: 1, y: 2 } });
    expect(scriptDefaults(undefined)).toEqual({});
  });

  it.each([
    { index: 0, result: [{ x: 0, y: 0 }, { x: 5, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }] },
    { index: 2, result: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 5, y: 5 }] },
  ])('inserts the midpoint after point $index, the last pairing with the first', ({ index, result }) => {
    expect(insertMidpoint([{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], index)).toEqual(result);
  });

  it('appends the last point moved by the step, or the step itself', () => {
    expect(appendPoint([{ x: 1, y: 1 }], { x: 24, y: 0 })).toEqual([{ x: 1, y: 1 }, { x: 25, y: 1 }]);
    expect(appendPoint([], { x: 32, y: 0 })).toEqual([{ x: 32, y: 0 }]);
  });
});
