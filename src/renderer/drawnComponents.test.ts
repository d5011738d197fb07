import { describe, expect, it } from 'vitest';
import { collectDrawnComponents, emptyDrawnComponents } from './drawnComponents';
import { entity } from './testing/sceneFixtures';

describe('drawn components of an entity', () => {
  it.each([
    { name: 'the first sprite counts, even when it is disabled', components: [{ type: 'SpriteRenderer' as const, enabled: false }, { type: 'SpriteRenderer' as const }], sprite: false, canvas: false },
    { name: 'an enabled first sprite is picked', components: [{ type: 'SpriteRenderer' as const }], sprite: true, canvas: false },
    { name: 'any enabled canvas is noted, not only the first', components: [{ type: 'UICanvas' as const, enabled: false }, { type: 'UICanvas' as const }], sprite: false, canvas: true },
    { name: 'a disabled canvas is not', components: [{ type: 'UICanvas' as const, enabled: false }], sprite: false, canvas: false },
  ])('$name', ({ components, sprite, canvas }) => {
    const drawn = collectDrawnComponents(entity('e', components), emptyDrawnComponents());
    expect(drawn.sprite !== undefined).toBe(sprite);
    expect(drawn.canvas).toBe(canvas);
  });

  it('a reused record keeps nothing from the entity before', () => {
    const drawn = emptyDrawnComponents();
    collectDrawnComponents(entity('hud', [{ type: 'UICanvas' }, { type: 'SpriteRenderer' }]), drawn);
    collectDrawnComponents(entity('plain', []), drawn);
    expect(drawn).toMatchObject({ sprite: undefined, canvas: false });
    expect(drawn.transform).toBeDefined();
  });
});
