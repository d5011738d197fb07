// Plugs the script workspace into the editor's shell: the centre panel while a script is open,
// its dialogs and commands, the save and close seams, the template library for new projects,
// and the window events other panels send. Light on purpose: the code editor, the language
// service and the API reference load with the panel and dialogs that need them.
import { registerCommands, registerDialog, registerPanel, registerScriptTemplateGenerator, useShellStore } from '../editor/shell';
import { useApiHelpStore } from './help/apiHelpStore';
import { isScriptModified, scriptAssets } from './scriptEditor/scriptEditorStore';
import { existingScriptEditorStore, scriptEditorStore, useScriptEditorStore } from './scriptEditor/useScriptEditorStore';
import { SCRIPT_TEMPLATES } from './templates/scriptTemplates';
import { useEditorStore } from '../editor/store';

export const WORKSPACE_LOADING_TEXT = 'Loading TypeScript tools...';

let done = false;

function useWorkspaceActive(): boolean {
  const shown = useShellStore((state) => state.editorShown);
  const active = useScriptEditorStore((state) => state.activeAssetId !== null);
  return shown && active;
}

function wireShell(): void {
  const shell = useShellStore;
  const scripts = scriptEditorStore();
  shell.getState().bindScriptWorkspace({
    hasOpenScript: () => scripts.getState().activeAssetId !== null,
    hasUnsavedDrafts: () => {
      const state = scripts.getState();
      return scriptAssets(useEditorStore.getState().project).some((asset) => isScriptModified(state, asset));
    },
    saveActiveScript: async () => {
      await scripts.getState().saveScript();
    },
    closeActiveScript: () => {
      const id = scripts.getState().activeAssetId;
      if (id) scripts.getState().closeScript(id);
    },
  });
  // Quick open, the palette and the help are shell dialogs; their open flags follow the dialog.
  scripts.subscribe((next, previous) => {
    if (next.quickOpenOpen && !previous.quickOpenOpen) shell.getState().openDialog('quick-open');
  });
  useApiHelpStore.subscribe((next, previous) => {
    if (next.helpOpen && !previous.helpOpen) shell.getState().openDialog('scripting-help');
    if (next.commandPaletteOpen && !previous.commandPaletteOpen) shell.getState().openDialog('command-palette');
  });
  shell.subscribe((next, previous) => {
    if (next.dialog !== previous.dialog) {
      if (previous.dialog === 'quick-open' && scripts.getState().quickOpenOpen) scripts.getState().closeQuickOpen();
      if (previous.dialog === 'scripting-help' && useApiHelpStore.getState().helpOpen) useApiHelpStore.getState().closeDocumentation();
      if (previous.dialog === 'command-palette' && useApiHelpStore.getState().commandPaletteOpen) useApiHelpStore.getState().closeCommandPalette();
      if (next.dialog === 'quick-open' && !scripts.getState().quickOpenOpen) scripts.getState().requestQuickOpen();
      if (next.dialog === 'command-palette' && !useApiHelpStore.getState().commandPaletteOpen) useApiHelpStore.getState().openCommandPalette();
    }
    // The menus open the help through the shell with an entry or a search.
    if (next.dialog === 'scripting-help' && next.helpTarget !== previous.helpTarget && next.helpTarget) {
      const { entry, search } = next.helpTarget;
      useApiHelpStore.getState().openDocumentation(entry || search ? { id: entry, query: search } : undefined);
    }
  });
  window.addEventListener('velto:open-script', (event) => {
    const assetId = (event as CustomEvent<{ assetId?: string }>).detail?.assetId;
    if (typeof assetId === 'string') scripts.getState().openScript(assetId);
  });
  window.addEventListener('velto:open-script-location', (event) => {
    const detail = (event as CustomEvent<{ assetId?: string; line?: number; column?: number }>).detail;
    if (typeof detail?.assetId === 'string') scripts.getState().navigateTo(detail.assetId, detail.line ?? 1, detail.column ?? 1);
  });
}

export function setupScriptWorkspace(): void {
  if (done) return;
  done = true;
  registerScriptTemplateGenerator((templateId, className) => SCRIPT_TEMPLATES.find((entry) => entry.id === templateId)?.generate(className) ?? null);
  registerPanel({
    id: 'script-workspace',
    slot: 'center',
    title: 'Scripts',
    order: 0,
    loadingText: WORKSPACE_LOADING_TEXT,
    useActive: useWorkspaceActive,
    load: () => import('./workspace/ScriptWorkspace'),
  });
  registerDialog('create-script', () => import('./dialogs/CreateScriptDialog'));
  registerDialog('quick-open', () => import('./dialogs/QuickOpenDialog'));
  registerDialog('command-palette', () => import('./dialogs/CommandPalette'));
  registerDialog('scripting-help', () => import('./help/ScriptingHelp'));
  registerCommands([
    {
      id: 'create-script',
      label: 'Create TypeScript Script',
      keywords: 'new code asset',
      perform: () => useShellStore.getState().openDialog('create-script'),
    },
    {
      id: 'reopen-closed-script',
      label: 'Reopen recently closed script',
      enabled: () => (existingScriptEditorStore()?.getState().recentlyClosedAssetIds.length ?? 0) > 0,
      perform: () => existingScriptEditorStore()?.getState().reopenClosedScript(),
    },
  ]);
  // The store is made once a project is shown, so its session meets that project's scripts.
  let wired = false;
  const wireWhenShown = () => {
    if (wired || !useShellStore.getState().editorShown) return;
    wired = true;
    wireShell();
  };
  useShellStore.subscribe(wireWhenShown);
  wireWhenShown();
}
