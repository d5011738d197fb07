// The asset browser's context menu: create, folder, sprite, animation and asset sections,
// depending on what was right-clicked and what is selected. It closes on any click or Escape.
import { useEffect, type ReactNode } from 'react';
import type { AssetData, AssetFolder } from '../../shared/types';
import { useShellStore } from '../shell/shellStore';
import type { EditorStore } from '../store';
import { assetMenuPosition } from './assetBrowserModel';
import { useAssetBrowserStore } from './assetBrowserStore';

export interface AssetMenuState {
  x: number;
  y: number;
  target: { kind: 'background' } | { kind: 'folder'; folder: AssetFolder } | { kind: 'asset'; asset: AssetData };
}

interface Props {
  menu: AssetMenuState;
  store: EditorStore;
  selected: readonly string[];
  folderId: string | null;
  onClose(): void;
  onRemove(ids: readonly string[]): void;
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <>
      <div className="velto-menu-title">{title}</div>
      {children}
    </>
  );
}

export function AssetContextMenu({ menu, store, selected, folderId, onClose, onRemove }: Props) {
  const browser = useAssetBrowserStore.getState();
  const actions = store.getState;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    window.addEventListener('click', onClose);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('click', onClose);
      window.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  const position = assetMenuPosition({ x: menu.x, y: menu.y }, { width: window.innerWidth, height: window.innerHeight });
  const item = (label: string, run: () => void) => (
    <button
      type="button"
      role="menuitem"
      className="velto-menu-item"
      onClick={(event) => {
        event.stopPropagation();
        run();
        onClose();
      }}
    >
      {label}
    </button>
  );
  const assets = actions().project.assets;
  const selectedAssets = selected.map((id) => assets.find((asset) => asset.id === id)).filter((asset): asset is AssetData => Boolean(asset));
  const pictures = selectedAssets.filter((asset) => asset.type === 'image' || asset.type === 'sprite-frame').map((asset) => asset.id);
  const target = menu.target;
  const clicked = target.kind === 'asset' ? target.asset : null;
  // Removing acts on the clicked asset when it is not selected, else on the whole selection.
  const removal = clicked && !selected.includes(clicked.id) ? [clicked.id] : [...selected];
  const firstSelectedEntity = () => actions().selectedIds[0];

  return (
    <div
      className="velto-menu velto-floating-menu velto-assets-menu"
      role="menu"
      aria-label="Asset actions"
      style={{ left: position.x, top: position.y, maxHeight: position.maxHeight }}
      onClick={(event) => event.stopPropagation()}
    >
      <Section title="Create">
        {item('Folder', () => browser.open({ kind: 'folder', mode: 'create', folderId: null }))}
        {item('TypeScript Script', () => useShellStore.getState().openDialog('create-script'))}
        {item('Physics Material 2D', () => {
          const id = actions().createPhysicsMaterial();
          actions().moveAssetsToFolder([id], folderId);
          browser.open({ kind: 'material', assetId: id });
        })}
        {item('Animator Controller', () => {
          actions().createAnimatorController(firstSelectedEntity());
          // The controller's asset record is the newest animator-controller asset.
          const created = [...actions().project.assets].reverse().find((asset) => asset.type === 'animator-controller');
          if (created) actions().moveAssetsToFolder([created.id], folderId);
          useShellStore.getState().setBottomTab('animation');
        })}
      </Section>
      {target.kind === 'folder' && (
        <Section title="Folder">
          {item('Rename', () => browser.open({ kind: 'folder', mode: 'rename', folderId: target.folder.id }))}
          {item('Remove folder', () => actions().deleteAssetFolder(target.folder.id))}
        </Section>
      )}
      {clicked?.type === 'image' && <Section title="Sprite">{item('Import Settings / Slice', () => browser.open({ kind: 'sprite-editor', assetId: clicked.id }))}</Section>}
      {pictures.length > 0 && (
        <Section title="Animation">
          {item('Create Animation Clip', () => {
            actions().createSpriteAnimationClip(pictures, firstSelectedEntity());
            // The new clip shows in the Animation tab, not a controller left open there.
            actions().setActiveAnimatorController(null);
            useShellStore.getState().setBottomTab('animation');
          })}
          {item('Create Animations From Names', () => {
            if (actions().createAnimationsFromNamingPattern(pictures).length > 0) useShellStore.getState().setBottomTab('animation');
          })}
          {clicked?.type === 'sprite-frame' && item('Duplicate Frame', () => actions().duplicateSpriteFrame(clicked.id))}
        </Section>
      )}
      {clicked && (
        <Section title="Asset">
          {item(removal.length > 1 ? `Remove Selected (${removal.length})` : 'Remove', () => onRemove(removal))}
        </Section>
      )}
    </div>
  );
}
