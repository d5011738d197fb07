import { describe, expect, it } from 'vitest';
import { COMPONENT_TYPES } from '../../shared/types';
import { createEngineModule, type EngineModuleScope, type EngineModuleServices } from './engineModule';

describe('engine module component tokens', () => {
  const engine = createEngineModule({} as EngineModuleServices, {} as EngineModuleScope);

  it('names every scriptable component type under its own name and no other type', () => {
    const tokens = COMPONENT_TYPES.filter((type) => engine[type] === type);
    expect([...tokens].sort()).toEqual(
      [
        'Rigidbody2D',
        'BoxCollider2D',
        'CircleCollider2D',
        'CapsuleCollider2D',
        'PolygonCollider2D',
        'EdgeCollider2D',
        'CompositeCollider2D',
        'TilemapCollider2D',
        'Animator',
        'Camera2D',
        'AudioSource',
        'SpriteRenderer',
        'TextRenderer',
        'UICanvas',
        'Anchor',
        'UIButton',
        'UIHoverAnimation',
        'UIPanel',
        'DialogueBox',
      ].sort(),
    );
    for (const type of ['Transform', 'Tilemap', 'ParticleEmitter', 'ParallaxLayer', 'Light2D']) expect(engine).not.toHaveProperty(type);
    // The base class keeps its own export under the component type's name.
    expect(engine.Script).not.toBe('Script');
  });
});
