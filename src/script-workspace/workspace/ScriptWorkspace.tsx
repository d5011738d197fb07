// The script workspace in the centre of the editor: tabs, toolbar, one or two code panes, the
// problems list and the status bar. It reads the script editor store and calls its actions.
import { useEffect, useMemo, useState } from 'react';
import { Code2, Columns2, History, Rows2, Save, Search, X } from 'lucide-react';
import { Kbd } from '../../editor/ui';
import { useEditorStore } from '../../editor/store';
import type { AssetData } from '../../shared/types';
import { isScriptModified } from '../scriptEditor/scriptEditorStore';
import { countLabel, sortedProblems } from '../scriptEditor/scriptProblems';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';
import { CodePane } from './CodePane';
import { configureMonaco, syncScriptModels, watchProblems } from './monacoSetup';
import { ProblemsList } from './ProblemsList';
import './scriptWorkspace.css';

configureMonaco();

const actions = () => useScriptEditorStore.getState();

function useScripts(): AssetData[] {
  const assets = useEditorStore((state) => state.project.assets);
  return useMemo(() => assets.filter((asset) => asset.type === 'script'), [assets]);
}

/** Keeps one model per script in step with the drafts, and the problems with the markers. */
function useModels(scripts: readonly AssetData[]): void {
  const drafts = useScriptEditorStore((state) => state.drafts);
  // During render, so the panes' effects (which run before this component's) find the models.
  useMemo(() => syncScriptModels(scripts, drafts, (id, text) => actions().updateDraft(id, text)), [scripts, drafts]);
  useEffect(() => {
    const watch = watchProblems((id, list) => actions().setProblems(id, list));
    return () => watch.dispose();
  }, []);
}

function ScriptTabs({ scripts }: { scripts: readonly AssetData[] }) {
  const open = useScriptEditorStore((state) => state.openAssetIds);
  const active = useScriptEditorStore((state) => state.activeAssetId);
  const closed = useScriptEditorStore((state) => state.recentlyClosedAssetIds);
  const marks = useScriptEditorStore((state) => state);
  const [dragged, setDragged] = useState<number | null>(null);
  const byId = new Map(scripts.map((asset) => [asset.id, asset]));
  return (
    <div className="velto-script-tabs">
      <div role="tablist" aria-label="Open scripts" className="velto-script-tablist">
        {open.map((id, index) => {
          const asset = byId.get(id);
          if (!asset) return null;
          const modified = isScriptModified(marks, asset);
          return (
            <div
              key={id}
              role="tab"
              tabIndex={id === active ? 0 : -1}
              aria-selected={id === active}
              className="velto-script-tab"
              data-active={id === active}
              draggable
              onDragStart={() => setDragged(index)}
              onDragOver={(event) => event.preventDefault()}
              onDrop={() => {
                if (dragged !== null) actions().reorderTabs(dragged, index);
                setDragged(null);
              }}
              onClick={() => actions().openScript(id)}
              onKeyDown={(event) => {
                if (event.key === 'Enter' || event.key === ' ') actions().openScript(id);
              }}
            >
              <span className="velto-ts-badge">TS</span>
              <span className="velto-script-tab-name">{asset.name}</span>
              {modified && <span className="velto-unsaved-dot" title="Unsaved changes" />}
              <span
                role="button"
                tabIndex={0}
                aria-label={`Close ${asset.name}`}
                className="velto-script-tab-close"
                onClick={(event) => {
                  event.stopPropagation();
                  actions().closeScript(id);
                }}
                onKeyDown={(event) => {
                  if (event.key === 'Enter' || event.key === ' ') {
                    event.preventDefault();
                    event.stopPropagation();
                    actions().closeScript(id);
                  }
                }}
              >
                <X size={12} aria-hidden="true" />
              </span>
            </div>
          );
        })}
      </div>
      <button
        type="button"
        className="velto-button velto-button-ghost velto-icon-button"
        title="Reopen recently closed script"
        aria-label="Reopen recently closed script"
        disabled={closed.length === 0}
        onClick={() => actions().reopenClosedScript()}
      >
        <History size={14} aria-hidden="true" />
      </button>
    </div>
  );
}

function Toolbar({ asset }: { asset: AssetData }) {
  const state = useScriptEditorStore((s) => s);
  const modified = isScriptModified(state, asset);
  const split = state.splitAssetId !== null ? state.splitDirection : null;
  return (
    <div className="velto-script-toolbar" role="toolbar" aria-label="Script tools">
      <button type="button" className="velto-button velto-button-ghost" onClick={() => actions().showScene()}>
        <Code2 size={13} aria-hidden="true" /> Scene
      </button>
      <span className="velto-script-path">
        scripts / {asset.name}
        {modified && <span className="velto-script-modified">Modified</span>}
      </span>
      <span className="velto-toolbar-spacer" />
      <button type="button" className="velto-button velto-button-ghost" onClick={() => actions().requestQuickOpen()}>
        <Search size={13} aria-hidden="true" /> Quick Open <Kbd>⌘P</Kbd>
      </button>
      {(['vertical', 'horizontal'] as const).map((direction) => (
        <button
          key={direction}
          type="button"
          className="velto-button velto-button-ghost velto-icon-button"
          title={`Split editor ${direction}ly`}
          aria-label={`Split editor ${direction}ly`}
          aria-pressed={split === direction}
          data-on={split === direction}
          onClick={() => (split === direction ? actions().closeSplit() : actions().openSplit(direction))}
        >
          {direction === 'vertical' ? <Columns2 size={14} aria-hidden="true" /> : <Rows2 size={14} aria-hidden="true" />}
        </button>
      ))}
      <button
        type="button"
        className="velto-button velto-button-ghost velto-vim-toggle"
        title={`${state.vimModeEnabled ? 'Disable' : 'Enable'} Vim keybindings`}
        aria-pressed={state.vimModeEnabled}
        data-on={state.vimModeEnabled}
        onClick={() => actions().setVimModeEnabled(!state.vimModeEnabled)}
      >
        VIM
      </button>
      <button type="button" className="velto-button velto-button-primary" onClick={() => void actions().saveScript(asset.id)}>
        <Save size={13} aria-hidden="true" /> Save <Kbd>⌘S</Kbd>
      </button>
    </div>
  );
}

function SplitPane({ scripts, assetId }: { scripts: readonly AssetData[]; assetId: string }) {
  return (
    <div className="velto-split-pane">
      <div className="velto-split-header">
        <select
          className="velto-input"
          aria-label="Split editor script"
          value={assetId}
          onChange={(event) => actions().setSplitAsset(event.target.value)}
        >
          {scripts.map((asset) => (
            <option key={asset.id} value={asset.id}>
              {asset.name}
            </option>
          ))}
        </select>
        <button type="button" className="velto-button velto-button-ghost velto-icon-button" aria-label="Close split editor" title="Close split editor" onClick={() => actions().closeSplit()}>
          <X size={13} aria-hidden="true" />
        </button>
      </div>
      <CodePane role="secondary" assetId={assetId} label="Split TypeScript editor" />
    </div>
  );
}

function StatusBar() {
  const problems = useScriptEditorStore((state) => state.problems);
  const vim = useScriptEditorStore((state) => state.vimModeEnabled);
  const total = sortedProblems(problems).length;
  return (
    <div className="velto-script-status" role="status" aria-label="Script status">
      <span>TypeScript</span>
      <span>{total === 0 ? 'No problems' : countLabel(total, 'problem')}</span>
      <span className="velto-toolbar-spacer" />
      <span>F12 Definition</span>
      <span>⇧F12 References</span>
      <span>F2 Rename</span>
      <span>UTF-8</span>
      <span>Spaces: 4</span>
      <span>{vim ? 'Vim enabled' : 'Standard keys'}</span>
    </div>
  );
}

export default function ScriptWorkspace() {
  const scripts = useScripts();
  useModels(scripts);
  const activeId = useScriptEditorStore((state) => state.activeAssetId);
  const splitId = useScriptEditorStore((state) => state.splitAssetId);
  const direction = useScriptEditorStore((state) => state.splitDirection);
  const active = scripts.find((asset) => asset.id === activeId);
  const split = scripts.find((asset) => asset.id === splitId);
  useEffect(() => {
    performance.mark('velto:script-workspace-ready');
  }, []);
  if (!active) return <div className="velto-script-workspace" />;
  return (
    <section className="velto-script-workspace" aria-label="Script workspace" data-testid="script-workspace">
      <ScriptTabs scripts={scripts} />
      <Toolbar asset={active} />
      <div className="velto-script-panes" data-direction={direction}>
        <CodePane role="primary" assetId={active.id} label="TypeScript editor" />
        {split && <SplitPane scripts={scripts} assetId={split.id} />}
      </div>
      <ProblemsList scripts={scripts} />
      <StatusBar />
    </section>
  );
}

