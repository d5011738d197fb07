import { describe, expect, it } from 'vitest';
import { COMPONENT_TYPES } from '../../shared/types';
import { ENGINE_MEMBERS_SHARED_BY_INSTANCES } from '../../shared/utils/scriptModule';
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

describe('engine module members shared by instances', () => {
  // Two instances of one scene: the same services, scopes of their own.
  const services = { input: {}, time: {}, save: {}, dialogue: {}, audio: {}, sceneManager: {} } as unknown as EngineModuleServices;
  const scope = () =>
    ({ timer: {}, events: {}, scene: {}, physics2D: {}, instantiate: () => {}, destroy: () => {} }) as unknown as EngineModuleScope;
  const first = createEngineModule(services, scope());
  const second = createEngineModule(services, scope());

  it('hold one value for every instance, and every other member is the instance\'s own', () => {
    for (const member of Object.keys(first)) {
      expect([member, first[member] === second[member]]).toEqual([member, ENGINE_MEMBERS_SHARED_BY_INSTANCES.has(member)]);
    }
  });
});
