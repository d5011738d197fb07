// Tools for prefabs (snapshots of entity trees) and tilemap painting.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { Scene } from '../../src/engine/core';
import { createPrefab, instantiatePrefab } from '../../src/engine/prefabs';
import { gridCount, setTilemapCells } from '../../src/engine/tilemap';
import type { TilemapComponent } from '../../src/shared/types';
import { changeScene, requireComponent, requireEntity, requireScene } from './sceneAccess';
import { entityIdArg, registerJsonTool, sceneIdArg, vectorArg, type ServerContext } from './toolKit';
import { editWorkspaceProject } from './workspace';

export function registerPrefabTools(server: McpServer, context: ServerContext): void {
  const edit = <T>(change: Parameters<typeof editWorkspaceProject<T>>[1]) => editWorkspaceProject(context.projectPath, change);

  registerJsonTool(
    server,
    'create_prefab',
    "Stores the entity and everything below it as a prefab (named after the entity unless a name is given). Answers {prefabId, name, entityCount}.",
    { entityId: entityIdArg, name: z.string().trim().min(1).optional(), sceneId: sceneIdArg },
    ({ entityId, name, sceneId }) =>
      edit((project) => {
        const prefab = createPrefab(requireScene(project, sceneId), entityId, name);
        project.prefabs = [...(project.prefabs ?? []), prefab];
        return { prefabId: prefab.id, name: prefab.name, entityCount: prefab.entities.length };
      }),
  );

  registerJsonTool(
    server,
    'instantiate_prefab',
    "Adds a copy of the prefab's entity tree (new ids, linked to the prefab) at the top level of the scene, its root at position when given. Answers {id} of the new root.",
    { prefabId: z.string().min(1), position: vectorArg.optional(), sceneId: sceneIdArg },
    ({ prefabId, position, sceneId }) =>
      edit((project) => {
        const prefab = (project.prefabs ?? []).find((candidate) => candidate.id === prefabId);
        if (!prefab) throw new Error(`Prefab ${prefabId} was not found`);
        const scene = requireScene(project, sceneId);
        const id = instantiatePrefab(scene, prefab, position ? { ...position } : undefined);
        // The copy must leave a valid hierarchy; constructing a Scene checks it.
        new Scene(scene);
        return { id };
      }),
  );

  registerJsonTool(
    server,
    'paint_tiles',
    "Sets cells of a Tilemap layer (the map's active layer unless layerId is given) to a tile index of the layer's tileset; tile -1 erases. Cells outside the map are skipped; auto-tiling rules of the layer apply. Answers {layerId, painted}.",
    {
      entityId: entityIdArg,
      tile: z.number().int().min(-1),
      cells: z.array(z.object({ column: z.number().int(), row: z.number().int() }).strict()).min(1),
      layerId: z.string().min(1).optional(),
      sceneId: sceneIdArg,
    },
    ({ entityId, tile, cells, layerId, sceneId }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene, data) => {
          const tilemap = requireComponent(requireEntity(data, entityId), 'Tilemap') as TilemapComponent;
          const layer = layerId ?? tilemap.activeLayerId;
          if (!tilemap.layers.some((candidate) => candidate.id === layer)) throw new Error(`Tilemap layer ${layer} was not found`);
          const columns = gridCount(tilemap.columns);
          const rows = gridCount(tilemap.rows);
          const painted = cells.filter((cell) => cell.column >= 0 && cell.row >= 0 && cell.column < columns && cell.row < rows).length;
          scene.updateComponent(entityId, setTilemapCells(tilemap, layer, cells, tile));
          return { layerId: layer, painted };
        }),
      ),
  );
}
