// The code editor and its TypeScript language service, set up once before the first editor is
// made: workers, the theme, the engine's declarations as extra libraries, the compiler options,
// and one text model per script kept in step with the drafts. Loaded with the workspace only.
import * as monaco from 'monaco-editor';
import EditorWorker from 'monaco-editor/esm/vs/editor/editor.worker.js?worker';
import TypeScriptWorker from 'monaco-editor/esm/vs/languages/features/typescript/ts.worker.js?worker';
import { ENGINE_DECLARATIONS } from 'virtual:velto-engine-declarations';
import type { AssetData } from '../../shared/types';
import type { ScriptProblem, ProblemSeverity } from '../scriptEditor/scriptProblems';
import { scriptModelUri } from './scriptModelUri';

export { monaco };

export const THEME = 'velto-dark';

declare global {
  interface Window {
    MonacoEnvironment?: monaco.Environment;
  }
}

let configured = false;

function defineTheme(): void {
  monaco.editor.defineTheme(THEME, {
    base: 'vs-dark',
    inherit: true,
    rules: [
      { token: 'keyword', foreground: 'C5A6E8' },
      { token: 'string', foreground: 'A9D18E' },
      { token: 'number', foreground: 'E6B673' },
      { token: 'type.identifier', foreground: '8FC5C7' },
      { token: 'identifier', foreground: 'D7DDD8' },
      { token: 'comment', foreground: '6F7B72', fontStyle: 'italic' },
    ],
    colors: {
      'editor.background': '#101411',
      'editor.foreground': '#d7ddd8',
      'editorLineNumber.foreground': '#59635b',
      'editorLineNumber.activeForeground': '#aeb8b0',
      'editorCursor.foreground': '#9fe870',
      'editor.selectionBackground': '#344b2f',
      'editor.inactiveSelectionBackground': '#29392a',
      'editor.lineHighlightBackground': '#171d18',
      'editorIndentGuide.background1': '#252d27',
      'editorIndentGuide.activeBackground1': '#465148',
      'editorWidget.background': '#191e1b',
      'editorWidget.border': '#414b43',
      'input.background': '#141815',
      'input.border': '#414b43',
      focusBorder: '#719b58',
    },
  });
}

function configureTypeScript(): void {
  const defaults = monaco.typescript.typescriptDefaults;
  defaults.setExtraLibs(Object.entries(ENGINE_DECLARATIONS).map(([file, content]) => ({ content, filePath: `file:///engine/${file}` })));
  defaults.setCompilerOptions({
    strict: true,
    target: monaco.typescript.ScriptTarget.ESNext,
    module: monaco.typescript.ModuleKind.ESNext,
    moduleResolution: monaco.typescript.ModuleResolutionKind.NodeJs,
    noEmit: true,
    experimentalDecorators: true,
    noUnusedLocals: true,
    noUnusedParameters: false,
    allowNonTsExtensions: true,
    baseUrl: 'file:///engine',
    paths: { '@engine/runtime': ['runtime/index.d.ts'], '@/*': ['*'] },
  });
  defaults.setDiagnosticsOptions({ noSemanticValidation: false, noSyntaxValidation: false, noSuggestionDiagnostics: false });
  defaults.setEagerModelSync(true);
}

export function configureMonaco(): void {
  if (configured) return;
  configured = true;
  // The language service runs in its own worker; everything else in the editor worker.
  window.MonacoEnvironment = {
    getWorker: (_id, label) => (label === 'typescript' || label === 'javascript' ? new TypeScriptWorker() : new EditorWorker()),
  };
  defineTheme();
  configureTypeScript();
}

export const EDITOR_OPTIONS: monaco.editor.IStandaloneEditorConstructionOptions = {
  theme: THEME,
  fontSize: 13,
  lineHeight: 21,
  fontFamily: '"JetBrains Mono", "Fira Code", "SF Mono", Menlo, Consolas, "DejaVu Sans Mono", monospace',
  fontLigatures: true,
  tabSize: 4,
  insertSpaces: true,
  wordWrap: 'off',
  minimap: { enabled: true, maxColumn: 90, renderCharacters: false },
  stickyScroll: { enabled: true, maxLineCount: 3 },
  bracketPairColorization: { enabled: true },
  renderWhitespace: 'selection',
  multiCursorModifier: 'alt',
  cursorBlinking: 'smooth',
  smoothScrolling: true,
  padding: { top: 12, bottom: 12 },
  scrollBeyondLastLine: false,
  automaticLayout: true,
  fixedOverflowWidgets: true,
  // Typing goes through a text area, which the window's shortcuts recognise as a text field
  // (single-letter tool keys must not fire while typing code).
  editContext: false,
};

// ---- Models: one per script, for the whole session, so types resolve across scripts.

interface ScriptModel {
  model: monaco.editor.ITextModel;
  listener: monaco.IDisposable;
}

const models = new Map<string, ScriptModel>();
const assetByUri = new Map<string, string>();

export function scriptModel(assetId: string): monaco.editor.ITextModel | null {
  return models.get(assetId)?.model ?? null;
}

export function assetIdOfModel(model: monaco.editor.ITextModel | null): string | null {
  return model ? assetByUri.get(model.uri.toString()) ?? null : null;
}

/** Creates models of new scripts, disposes those of removed ones and puts drafts into models. */
export function syncScriptModels(scripts: readonly AssetData[], drafts: Readonly<Record<string, string>>, onEdit: (id: string, text: string) => void): void {
  const present = new Set(scripts.map((asset) => asset.id));
  for (const [id, entry] of models) {
    if (present.has(id)) continue;
    assetByUri.delete(entry.model.uri.toString());
    entry.listener.dispose();
    entry.model.dispose();
    models.delete(id);
  }
  for (const asset of scripts) {
    const text = drafts[asset.id] ?? asset.sourceText ?? '';
    const existing = models.get(asset.id);
    if (existing) {
      if (existing.model.getValue() !== text && drafts[asset.id] !== undefined) existing.model.setValue(text);
      continue;
    }
    const uri = monaco.Uri.parse(scriptModelUri(asset.name));
    const model = monaco.editor.getModel(uri) ?? monaco.editor.createModel(text, 'typescript', uri);
    const edits = model.onDidChangeContent(() => onEdit(asset.id, model.getValue()));
    const checks = validatePromptly(model);
    const listener = { dispose: () => (edits.dispose(), checks.dispose()) };
    models.set(asset.id, { model, listener });
    assetByUri.set(uri.toString(), asset.id);
  }
}

// The language service's own checks wait half a second after the last keystroke; this runs the
// same checks 50 ms after typing stops and sets the same markers (under the same owner, so the
// later check replaces them with equal ones), so problems show up while the user still looks.
const PROMPT_CHECK_MILLISECONDS = 50;
const CATEGORY_SEVERITY = [monaco.MarkerSeverity.Warning, monaco.MarkerSeverity.Error, monaco.MarkerSeverity.Hint, monaco.MarkerSeverity.Info];

interface WorkerDiagnostic {
  start?: number;
  length?: number;
  messageText: string | { messageText: string; next?: WorkerDiagnostic['messageText'][] };
  category: number;
  code: number;
  reportsUnnecessary?: unknown;
  reportsDeprecated?: unknown;
}

function flatten(text: WorkerDiagnostic['messageText'], indent = 0): string {
  if (typeof text === 'string') return text;
  const head = `${'  '.repeat(indent)}${text.messageText}`;
  return [head, ...(text.next ?? []).map((next) => flatten(next, indent + 1))].join('\n');
}

function validatePromptly(model: monaco.editor.ITextModel): monaco.IDisposable {
  let timer: number | undefined;
  let run = 0;
  const check = async () => {
    const current = (run += 1);
    const worker = await (await monaco.typescript.getTypeScriptWorker())(model.uri);
    const file = model.uri.toString();
    const lists = await Promise.all([worker.getSyntacticDiagnostics(file), worker.getSemanticDiagnostics(file), worker.getSuggestionDiagnostics(file)]);
    if (model.isDisposed() || current !== run) return;
    const markers = (lists.flat() as WorkerDiagnostic[]).map((diagnostic) => {
      const start = model.getPositionAt(diagnostic.start ?? 0);
      const end = model.getPositionAt((diagnostic.start ?? 0) + (diagnostic.length ?? 1));
      const tags = [
        ...(diagnostic.reportsUnnecessary ? [monaco.MarkerTag.Unnecessary] : []),
        ...(diagnostic.reportsDeprecated ? [monaco.MarkerTag.Deprecated] : []),
      ];
      return {
        severity: CATEGORY_SEVERITY[diagnostic.category] ?? monaco.MarkerSeverity.Info,
        startLineNumber: start.lineNumber,
        startColumn: start.column,
        endLineNumber: end.lineNumber,
        endColumn: end.column,
        message: flatten(diagnostic.messageText),
        code: diagnostic.code.toString(),
        tags,
      };
    });
    monaco.editor.setModelMarkers(model, 'typescript', markers);
  };
  const listener = model.onDidChangeContent(() => {
    window.clearTimeout(timer);
    timer = window.setTimeout(() => void check().catch(() => undefined), PROMPT_CHECK_MILLISECONDS);
  });
  return { dispose: () => (window.clearTimeout(timer), listener.dispose()) };
}

const SEVERITY: Record<number, ProblemSeverity> = {
  [monaco.MarkerSeverity.Error]: 'error',
  [monaco.MarkerSeverity.Warning]: 'warning',
  [monaco.MarkerSeverity.Info]: 'info',
  [monaco.MarkerSeverity.Hint]: 'info',
};

function problemsOf(assetId: string, model: monaco.editor.ITextModel): ScriptProblem[] {
  return monaco.editor.getModelMarkers({ resource: model.uri }).map((marker) => ({
    assetId,
    message: marker.message,
    severity: SEVERITY[marker.severity] ?? 'info',
    startLine: marker.startLineNumber,
    startColumn: marker.startColumn,
    endLine: marker.endLineNumber,
    endColumn: marker.endColumn,
    ...(marker.code !== undefined ? { code: typeof marker.code === 'string' ? marker.code : marker.code.value } : {}),
  }));
}

/** Reports every change of a script's markers as its new problem list. */
export function watchProblems(setProblems: (id: string, list: ScriptProblem[]) => void): monaco.IDisposable {
  return monaco.editor.onDidChangeMarkers((uris) => {
    for (const uri of uris) {
      const id = assetByUri.get(uri.toString());
      const model = id ? models.get(id)?.model : undefined;
      if (id && model) setProblems(id, problemsOf(id, model));
    }
  });
}
