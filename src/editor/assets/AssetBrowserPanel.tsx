// The "Project / Assets" tab of the bottom dock: type filters, the folder path, search and view,
// import, folders and scripts, the collection of the current folder with selection, drags and a
// context menu, and the dialogs opened over it (folder, physics material, sprite editor).
import { FolderPlus, FilePlus, LayoutGrid, List, RefreshCw, Search, Trash2, Upload } from 'lucide-react';
import { lazy, Suspense, useEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent } from 'react';
import type { AssetData, AssetFolder } from '../../shared/types';
import { readAssetIds } from '../scene-view/dropPayload';
import { useShellStore } from '../shell/shellStore';
import { useEditorStore, type EditorStore } from '../store';
import { Button } from '../ui';
import { AssetCollection } from './AssetCollection';
import { AssetContextMenu, type AssetMenuState } from './AssetContextMenu';
import { FolderDialog } from './FolderDialog';
import { MaterialEditor } from './MaterialEditor';
import { ASSET_FILTERS, assetCollection, assetFolderBreadcrumbs, FOLDER_MEDIA_TYPE, IMPORT_ACCEPT } from './assetBrowserModel';
import { requestOpenScript, useAssetBrowserStore } from './assetBrowserStore';
import './assetBrowser.css';

// The sprite editor is a dialog the browser opens rarely; its code loads on first use.
const SpriteEditorDialog = lazy(() => import('../sprite-editor/SpriteEditorDialog'));

export function hasDesktopBridge(): boolean {
  return typeof window !== 'undefined' && Boolean(window.veltoDesktop);
}

function droppedFiles(event: DragEvent): File[] {
  return Array.from(event.dataTransfer?.files ?? []);
}

export function AssetBrowserPanel({ store = useEditorStore }: { store?: EditorStore }) {
  const assets = store((state) => state.project.assets);
  const folders = store((state) => state.project.assetFolders ?? []) as AssetFolder[];
  const browser = useAssetBrowserStore();
  const [menu, setMenu] = useState<AssetMenuState | null>(null);
  const [fileDragOver, setFileDragOver] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const actions = store.getState;

  const folderId = browser.currentFolderId && folders.some((folder) => folder.id === browser.currentFolderId) ? browser.currentFolderId : null;
  const collection = useMemo(
    () => assetCollection(assets, folders, { folderId, filter: browser.filter, search: browser.search }),
    [assets, folders, folderId, browser.filter, browser.search],
  );
  const crumbs = assetFolderBreadcrumbs(folders, folderId);
  const selected = browser.selected.filter((id) => assets.some((asset) => asset.id === id));
  const canReimport = hasDesktopBridge() && assets.some((asset) => Boolean(asset.sourcePath));

  // Selected ids of assets that are gone (removed elsewhere, undone) are dropped.
  useEffect(() => {
    if (selected.length !== browser.selected.length) browser.setSelection(selected);
  }, [selected.length, browser.selected.length]); // eslint-disable-line react-hooks/exhaustive-deps

  const importInto = (files: File[], target: string | null) => {
    if (files.length > 0) void actions().importAssets(files, target);
  };

  /** Drops onto the panel, a folder or a breadcrumb: files are imported, assets and folders moved. */
  const dropInto = (event: DragEvent, target: string | null) => {
    event.preventDefault();
    event.stopPropagation();
    setFileDragOver(false);
    const files = droppedFiles(event);
    if (files.length > 0) return importInto(files, target);
    const folder = event.dataTransfer.getData(FOLDER_MEDIA_TYPE);
    if (folder) return actions().moveAssetFolder(folder, target);
    const ids = readAssetIds({ types: Array.from(event.dataTransfer.types), getData: (type) => event.dataTransfer.getData(type) });
    if (ids.length > 0) actions().moveAssetsToFolder(ids, target);
  };
  const allowDrop = (event: DragEvent) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = event.dataTransfer.types.includes('Files') ? 'copy' : 'move';
  };

  const removeAssets = (ids: readonly string[]) => {
    if (ids.length === 1) actions().deleteAsset(ids[0]);
    else if (ids.length > 1) actions().deleteAssets(ids);
    browser.setSelection([], null);
  };

  const openAsset = (asset: AssetData) => {
    switch (asset.type) {
      case 'script':
        return requestOpenScript(asset.id);
      case 'physics-material':
        return browser.open({ kind: 'material', assetId: asset.id });
      case 'image':
        return browser.open({ kind: 'sprite-editor', assetId: asset.id });
      case 'animation':
        actions().setActiveAnimatorController(null);
        if (asset.animationClipId) actions().setAnimationPreview({ clipId: asset.animationClipId, time: 0, playing: false });
        return useShellStore.getState().setBottomTab('animation');
      case 'animator-controller':
        if (asset.animatorControllerId) actions().setActiveAnimatorController(asset.animatorControllerId);
        return useShellStore.getState().setBottomTab('animation');
      default:
        return undefined;
    }
  };

  const openMenu = (event: MouseEvent, target: AssetMenuState['target']) => {
    event.preventDefault();
    event.stopPropagation();
    if (target.kind === 'asset' && !selected.includes(target.asset.id)) browser.setSelection([target.asset.id], target.asset.id);
    setMenu({ x: event.clientX, y: event.clientY, target });
  };

  const overlay = browser.overlay;
  return (
    <div
      className={`velto-assets${fileDragOver ? ' is-file-drag' : ''}`}
      onDragOver={(event) => {
        allowDrop(event);
        if (event.dataTransfer.types.includes('Files')) setFileDragOver(true);
      }}
      onDragLeave={(event) => {
        if (event.currentTarget === event.target) setFileDragOver(false);
      }}
      onDrop={(event) => dropInto(event, folderId)}
    >
      <nav className="velto-assets-filters" aria-label="Asset types">
        {ASSET_FILTERS.map((filter) => (
          <button
            key={filter.id}
            type="button"
            className={`velto-assets-filter${browser.filter === filter.id ? ' is-active' : ''}`}
            aria-pressed={browser.filter === filter.id}
            onClick={() => browser.setFilter(filter.id)}
          >
            {filter.label}
          </button>
        ))}
      </nav>
      <section className="velto-assets-main">
        <header className="velto-assets-toolbar">
          <nav className="velto-assets-crumbs" aria-label="Folder path">
            <button type="button" className="velto-assets-crumb" onClick={() => browser.openFolder(null)} onDragOver={allowDrop} onDrop={(event) => dropInto(event, null)}>
              Assets
            </button>
            {crumbs.map((folder) => (
              <span key={folder.id} className="velto-assets-crumb-part">
                <span className="velto-muted" aria-hidden="true">
                  /
                </span>
                <button type="button" className="velto-assets-crumb" onClick={() => browser.openFolder(folder.id)} onDragOver={allowDrop} onDrop={(event) => dropInto(event, folder.id)}>
                  {folder.name}
                </button>
              </span>
            ))}
          </nav>
          <label className="velto-search velto-assets-search">
            <Search size={12} aria-hidden="true" />
            <input aria-label="Filter assets" placeholder="Filter assets" value={browser.search} onChange={(event) => browser.setSearch(event.target.value)} />
          </label>
          <div className="velto-assets-views" role="group" aria-label="View">
            <Button variant="ghost" icon={<LayoutGrid size={13} />} aria-label="Grid view" title="Grid view" aria-pressed={browser.view === 'grid'} onClick={() => browser.setView('grid')} />
            <Button variant="ghost" icon={<List size={13} />} aria-label="List view" title="List view" aria-pressed={browser.view === 'list'} onClick={() => browser.setView('list')} />
          </div>
          <Button icon={<Upload size={13} />} onClick={() => fileInput.current?.click()}>
            Import
          </Button>
          <input
            ref={fileInput}
            type="file"
            multiple
            accept={IMPORT_ACCEPT}
            hidden
            data-testid="asset-import-input"
            onChange={(event) => {
              importInto(Array.from(event.target.files ?? []), folderId);
              event.target.value = '';
            }}
          />
          <Button icon={<FolderPlus size={13} />} onClick={() => browser.open({ kind: 'folder', mode: 'create', folderId: null })}>
            Folder
          </Button>
          <Button icon={<FilePlus size={13} />} onClick={() => useShellStore.getState().openDialog('create-script')}>
            Script
          </Button>
          {canReimport && (
            <Button icon={<RefreshCw size={13} />} onClick={() => void actions().reimportExternalAssets()}>
              Reimport
            </Button>
          )}
          {selected.length > 0 && (
            <Button icon={<Trash2 size={13} />} onClick={() => removeAssets(selected)}>
              {selected.length > 1 ? `Remove (${selected.length})` : 'Remove'}
            </Button>
          )}
        </header>
        <AssetCollection
          assets={assets}
          folders={folders}
          collection={collection}
          searching={browser.search.trim() !== ''}
          onOpenAsset={openAsset}
          onOpenFolder={(id) => browser.openFolder(id)}
          onDropInto={dropInto}
          onMenu={openMenu}
          onRemove={removeAssets}
          onChooseFiles={() => fileInput.current?.click()}
          onNewFolder={() => browser.open({ kind: 'folder', mode: 'create', folderId: null })}
        />
      </section>
      {menu && (
        <AssetContextMenu
          menu={menu}
          store={store}
          selected={selected}
          folderId={folderId}
          onClose={() => setMenu(null)}
          onRemove={removeAssets}
        />
      )}
      {overlay?.kind === 'folder' && (
        <FolderDialog
          mode={overlay.mode}
          initialName={overlay.mode === 'rename' ? (folders.find((folder) => folder.id === overlay.folderId)?.name ?? '') : 'New Folder'}
          onCancel={() => browser.open(null)}
          onConfirm={(name) => {
            if (overlay.mode === 'create') actions().createAssetFolder(name, folderId);
            else if (overlay.folderId) actions().renameAssetFolder(overlay.folderId, name);
            browser.open(null);
          }}
        />
      )}
      {overlay?.kind === 'material' && <MaterialEditor store={store} assetId={overlay.assetId} onClose={() => browser.open(null)} />}
      {overlay?.kind === 'sprite-editor' && (
        <Suspense fallback={null}>
          <SpriteEditorDialog store={store} assetId={overlay.assetId} onClose={() => browser.open(null)} />
        </Suspense>
      )}
    </div>
  );
}

export default AssetBrowserPanel;
