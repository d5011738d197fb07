import type { AssetFolder } from '../../shared/types/project';

export const DEFAULT_ASSET_FOLDER_NAME = 'New Folder';

/** Every folder below the given one, nearest first; a cycle in stored parents cannot loop. */
export function assetFolderDescendants(folders: readonly AssetFolder[], id: string): AssetFolder[] {
  const found: AssetFolder[] = [];
  const seen = new Set<string>([id]);
  let parents = [id];
  while (parents.length > 0) {
    const next: string[] = [];
    for (const folder of folders) {
      if (folder.parentId !== null && parents.includes(folder.parentId) && !seen.has(folder.id)) {
        seen.add(folder.id);
        found.push(folder);
        next.push(folder.id);
      }
    }
    parents = next;
  }
  return found;
}

/** A folder may move to the root, or under any folder that is neither itself nor below it. */
export function canMoveAssetFolder(folders: readonly AssetFolder[], id: string, parentId: string | null): boolean {
  if (parentId === null) return true;
  if (parentId === id) return false;
  return !assetFolderDescendants(folders, id).some((folder) => folder.id === parentId);
}

/** The desired name, trimmed, or "<name> <k>" with the smallest free k from 2 when a sibling has it (case ignored). */
export function uniqueAssetFolderName(
  folders: readonly AssetFolder[],
  parentId: string | null,
  desired: string = DEFAULT_ASSET_FOLDER_NAME,
  exceptId?: string,
): string {
  const name = desired.trim() || DEFAULT_ASSET_FOLDER_NAME;
  const taken = new Set(
    folders
      .filter((folder) => folder.parentId === parentId && folder.id !== exceptId)
      .map((folder) => folder.name.toLowerCase()),
  );
  if (!taken.has(name.toLowerCase())) return name;
  let k = 2;
  while (taken.has(`${name} ${k}`.toLowerCase())) k += 1;
  return `${name} ${k}`;
}

/** The folders from the top level down to the given one; stops at a folder seen twice. */
export function assetFolderBreadcrumbs(folders: readonly AssetFolder[], id: string | null): AssetFolder[] {
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  const path: AssetFolder[] = [];
  const seen = new Set<string>();
  let current = id === null ? undefined : byId.get(id);
  while (current && !seen.has(current.id)) {
    seen.add(current.id);
    path.unshift(current);
    current = current.parentId === null ? undefined : byId.get(current.parentId);
  }
  return path;
}
