// One code editor pane: shows a script's model, follows navigation requests, carries the
// workspace's keys and the "Open API Documentation" action, and the Vim layer when it is on.
import { useEffect, useLayoutEffect, useRef } from 'react';
import { initVimMode } from 'monaco-vim';
import { useApiHelpStore } from '../help/apiHelpStore';
import { resolveApiEntry } from '../help/apiReference';
import { wordAndQualifier } from '../help/apiSearch';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';
import { EDITOR_OPTIONS, assetIdOfModel, monaco, scriptModel } from './monacoSetup';

export type PaneRole = 'primary' | 'secondary';

function openDocumentationAt(editor: monaco.editor.ICodeEditor): void {
  const model = editor.getModel();
  const position = editor.getPosition();
  const help = useApiHelpStore.getState();
  if (!model || !position) {
    help.openDocumentation();
    return;
  }
  const found = wordAndQualifier(model.getLineContent(position.lineNumber), position.column);
  if (!found) {
    help.openDocumentation();
    return;
  }
  const entry = resolveApiEntry(found.word, found.qualifier);
  help.openDocumentation(entry ? entry.id : { query: found.word });
}

// The find widget's controls leave the tab order while it is hidden, so Tab never lands on them.
function keepHiddenFindOutOfTabOrder(root: HTMLElement): void {
  const saved = new WeakMap<HTMLElement, string | null>();
  const update = () => {
    const widget = root.querySelector<HTMLElement>('.find-widget');
    if (!widget) return;
    const hidden = !widget.classList.contains('visible');
    for (const control of widget.querySelectorAll<HTMLElement>('textarea, input, [tabindex], .button, .monaco-custom-toggle')) {
      if (hidden) {
        if (!saved.has(control)) saved.set(control, control.getAttribute('tabindex'));
        control.setAttribute('tabindex', '-1');
      } else if (saved.has(control)) {
        const previous = saved.get(control);
        if (previous === null || previous === undefined) control.removeAttribute('tabindex');
        else control.setAttribute('tabindex', previous);
        saved.delete(control);
      }
    }
  };
  const observer = new MutationObserver(update);
  observer.observe(root, { subtree: true, childList: true, attributes: true, attributeFilter: ['class'] });
  update();
}

interface PooledEditor {
  container: HTMLDivElement;
  editor: monaco.editor.IStandaloneCodeEditor;
  asset: { current: string };
}

// Each pane's editor is made once and kept while the workspace is hidden, so showing the
// workspace again reuses it (and its models) instead of building a new editor.
const pool = new Map<PaneRole, PooledEditor>();

function pooledEditor(role: PaneRole, label: string, assetId: string): PooledEditor {
  const existing = pool.get(role);
  if (existing) return existing;
  const container = document.createElement('div');
  container.className = 'velto-code-editor-surface';
  const editor = monaco.editor.create(container, { ...EDITOR_OPTIONS, model: scriptModel(assetId), ariaLabel: label });
  const asset = { current: assetId };
  const scripts = () => useScriptEditorStore.getState();
  const { KeyMod, KeyCode } = monaco;
  editor.addCommand(KeyMod.CtrlCmd | KeyCode.KeyS, () => void scripts().saveScript(asset.current));
  editor.addCommand(KeyMod.CtrlCmd | KeyCode.KeyW, () => scripts().closeScript(asset.current));
  editor.addCommand(KeyMod.CtrlCmd | KeyCode.KeyP, () => scripts().requestQuickOpen());
  editor.addCommand(KeyMod.CtrlCmd | KeyCode.KeyK, () => useApiHelpStore.getState().openCommandPalette());
  editor.addAction({
    id: 'velto.open-api-documentation',
    label: 'Open API Documentation',
    keybindings: [KeyCode.F1],
    contextMenuGroupId: 'navigation',
    contextMenuOrder: 10,
    run: (target) => openDocumentationAt(target),
  });
  // Go to definition into another script makes that script the active one.
  editor.onDidChangeModel(() => {
    if (role !== 'primary') return;
    const id = assetIdOfModel(editor.getModel());
    if (id && id !== asset.current) scripts().openScript(id);
  });
  keepHiddenFindOutOfTabOrder(container);
  const entry = { container, editor, asset };
  pool.set(role, entry);
  return entry;
}

export function CodePane({ role, assetId, label }: { role: PaneRole; assetId: string; label: string }) {
  const host = useRef<HTMLDivElement>(null);
  const status = useRef<HTMLDivElement>(null);
  const editorRef = useRef<monaco.editor.IStandaloneCodeEditor | null>(null);
  const vim = useScriptEditorStore((state) => state.vimModeEnabled);
  const navigation = useScriptEditorStore((state) => state.navigationRequest);

  useLayoutEffect(() => {
    const place = host.current;
    if (!place) return;
    const entry = pooledEditor(role, label, assetId);
    place.appendChild(entry.container);
    editorRef.current = entry.editor;
    entry.editor.layout();
    return () => {
      entry.container.remove();
      editorRef.current = null;
    };
    // The pane keeps its editor for its whole life; the script shown follows below.
  }, [role, label]);

  useEffect(() => {
    const editor = editorRef.current;
    const model = scriptModel(assetId);
    const entry = pool.get(role);
    if (!editor || !model || !entry) return;
    entry.asset.current = assetId;
    if (editor.getModel() !== model) editor.setModel(model);
    editor.focus();
  }, [assetId, role]);

  useEffect(() => {
    const editor = editorRef.current;
    if (!editor || !navigation || navigation.assetId !== assetId) return;
    const position = { lineNumber: navigation.line, column: navigation.column };
    editor.setPosition(position);
    editor.revealPositionInCenter(position, monaco.editor.ScrollType.Smooth);
    editor.focus();
  }, [navigation, assetId]);

  useEffect(() => {
    const editor = editorRef.current;
    if (!editor || !vim || !status.current) return;
    const adapter = initVimMode(editor, status.current);
    editor.focus();
    const line = status.current;
    return () => {
      adapter.dispose();
      line.textContent = '';
    };
  }, [vim]);

  return (
    <div className="velto-code-pane">
      <div ref={host} className="velto-code-editor" data-pane={role} />
      <div ref={status} className="velto-vim-status" aria-label="Vim mode status" role="status" hidden={!vim} />
    </div>
  );
}
