import { describe, expect, it } from 'vitest';
import type { EntityData } from '../../shared/types';
import { createAnchor, createSpriteRenderer, createTilemap, createTransform } from '../../engine/components';
import { createStarterProject } from '../../engine/project/templates';
import { ADD_COMPONENT_CATALOG, offeredComponents } from './addComponentCatalog';

function entity(...components: EntityData['components']): EntityData {
  return { id: 'e', name: 'E', enabled: true, parentId: null, children: [], components: [createTransform(), ...components] };
}

const labels = (groups: ReturnType<typeof offeredComponents>) => groups.flatMap((group) => group.entries.map((entry) => entry.label));

describe('Add Component browser', () => {
  it('"col" offers the collider buttons and the panel (its words name a column), the Tilemap collider disabled without a Tilemap', () => {
    const bare = entity();
    expect(labels(offeredComponents(bare, ' COL '))).toEqual([
      'Box Collider 2D',
      'Circle Collider 2D',
      'Capsule Collider 2D',
      'Polygon Collider 2D',
      'Edge Collider 2D',
      'Composite Collider 2D',
      'Tilemap Collider 2D',
      'Panel',
    ]);
    const tilemapCollider = ADD_COMPONENT_CATALOG.find((entry) => entry.label === 'Tilemap Collider 2D')!;
    expect(tilemapCollider.disabledReason!(bare)).toBe('Requires Tilemap');
    expect(tilemapCollider.disabledReason!(entity(createTilemap()))).toBeNull();
  });

  it('"zzz" hides every category', () => {
    expect(offeredComponents(entity(), 'zzz')).toEqual([]);
  });

  it('offers one-per-entity components only while absent', () => {
    const offered = labels(offeredComponents(entity(createSpriteRenderer()), ''));
    expect(offered).not.toContain('Sprite Renderer');
    expect(offered).not.toContain('Image (UI)');
    expect(offered).toContain('Box Collider 2D');
  });

  it.each([
    { label: 'Button', given: [createAnchor()], added: ['UIButton'] },
    { label: 'Button', given: [], added: ['UIButton', 'Anchor'] },
    { label: 'Panel', given: [], added: ['UIPanel', 'Anchor'] },
    { label: 'Image (UI)', given: [], added: ['SpriteRenderer', 'Anchor'] },
  ])('"$label" on an entity with $given.length components adds $added', ({ label, given, added }) => {
    const entry = ADD_COMPONENT_CATALOG.find((candidate) => candidate.label === label)!;
    const created = entry.create(entity(...given), createStarterProject());
    expect(created.map((component) => component.type)).toEqual(added);
    if (label === 'Button' && created[1]?.type === 'Anchor') expect(created[1]).toMatchObject({ point: 'center', size: { x: 160, y: 48 } });
    if (label === 'Panel' && created[1]?.type === 'Anchor') expect(created[1].point).toBe('stretch');
  });

  it('a camera takes the project size as its viewport', () => {
    const project = createStarterProject();
    const [camera] = ADD_COMPONENT_CATALOG.find((entry) => entry.label === 'Camera 2D')!.create(entity(), project);
    expect(camera).toMatchObject({ type: 'Camera2D', viewport: { x: project.settings.width, y: project.settings.height } });
  });
});
