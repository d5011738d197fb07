// Makes the scripting API reference from the runtime's public declarations: every export of the
// engine module and of the shared project types, with its members, signature, documentation,
// examples and source position. Runs at build time (see vite.config.ts).
import ts from 'typescript';
import type { ApiCategory, ApiEntry, ApiEntryKind, ApiParameter, ApiReference } from '../help/apiReferenceTypes';
import { ENGINE_RUNTIME_ENTRY, PATHFINDING_ENTRY, REPOSITORY_ROOT, SHARED_TYPES_ENTRY, engineProgram, repositoryPath } from './engineSources';
import path from 'node:path';
import { commentText } from './commentText';

export const ENGINE_VERSION = '0.5.0';
const RELATED_LIMIT = 6;

// The category of a declaration, by the file it lives in and its name.
const CATEGORY_RULES: readonly [RegExp, ApiCategory][] = [
  [/physics|collider|collision|rigidbody|layermask|raycast|contact/i, 'Physics'],
  [/animat/i, 'Animation'],
  [/audio|sound/i, 'Audio'],
  [/input|touch/i, 'Input'],
  [/save|storage/i, 'Storage'],
  [/render|sprite|text|camera|light|particle|parallax|canvas|anchor|uibutton|uipanel|uihover|tilemap|color/i, 'Graphics'],
  [/scene|navigation|pathfind|dialogue|prefab|entity|project/i, 'Scene'],
];

function categoryOf(file: string, name: string): ApiCategory {
  const probe = `${path.basename(file)} ${name}`;
  return CATEGORY_RULES.find(([pattern]) => pattern.test(probe))?.[1] ?? 'Core';
}

function leadingComment(source: ts.SourceFile, node: ts.Node): string {
  const ranges = ts.getLeadingCommentRanges(source.text, node.getFullStart()) ?? [];
  return commentText(ranges.map((range) => source.text.slice(range.pos, range.end)), { dropTags: true });
}

function examplesOf(node: ts.Node): string[] {
  return ts
    .getJSDocTags(node)
    .filter((tag) => tag.tagName.text === 'example')
    .map((tag) => (typeof tag.comment === 'string' ? tag.comment : ts.getTextOfJSDocComment(tag.comment) ?? '').trim())
    .filter(Boolean);
}

function parameterDescriptions(node: ts.Node): Map<string, string> {
  const result = new Map<string, string>();
  for (const tag of ts.getJSDocTags(node)) {
    if (ts.isJSDocParameterTag(tag) && ts.isIdentifier(tag.name)) {
      const text = typeof tag.comment === 'string' ? tag.comment : ts.getTextOfJSDocComment(tag.comment) ?? '';
      result.set(tag.name.text, text.replace(/^-\s*/, '').trim());
    }
  }
  return result;
}

function isHidden(node: ts.Node): boolean {
  const modifiers = ts.canHaveModifiers(node) ? (ts.getModifiers(node) ?? []) : [];
  if (modifiers.some((modifier) => modifier.kind === ts.SyntaxKind.PrivateKeyword)) return true;
  const name = (node as { name?: ts.Node }).name;
  return !name || ts.isPrivateIdentifier(name) || ts.isComputedPropertyName(name) || name.getText().startsWith('_');
}

interface Context {
  checker: ts.TypeChecker;
  entries: ApiEntry[];
  seen: Set<string>;
}

function sourcePosition(node: ts.Node): { file: string; line: number } {
  const source = node.getSourceFile();
  return { file: repositoryPath(source.fileName), line: source.getLineAndCharacterOfPosition(node.getStart()).line + 1 };
}

function parametersOf(node: ts.SignatureDeclarationBase): ApiParameter[] {
  const described = parameterDescriptions(node);
  return node.parameters.map((parameter) => {
    const name = parameter.name.getText();
    return { name, type: parameter.type?.getText() ?? 'unknown', description: described.get(name) ?? '' };
  });
}

function addEntry(context: Context, entry: ApiEntry): void {
  if (context.seen.has(entry.id)) return;
  context.seen.add(entry.id);
  context.entries.push(entry);
}

function memberEntry(parent: string, category: ApiCategory, node: ts.Node): ApiEntry | null {
  if (isHidden(node) || ts.isConstructorDeclaration(node) || ts.isIndexSignatureDeclaration(node)) return null;
  const name = (node as unknown as { name: ts.Node }).name.getText().replace(/^['"]|['"]$/g, '');
  const source = node.getSourceFile();
  const isStatic = ts.canHaveModifiers(node) && (ts.getModifiers(node) ?? []).some((m) => m.kind === ts.SyntaxKind.StaticKeyword);
  const qualifiedName = `${parent}.${name}`;
  const base = {
    id: qualifiedName,
    name,
    qualifiedName,
    parentName: parent,
    category,
    examples: examplesOf(node),
    since: ENGINE_VERSION,
    source: sourcePosition(node),
    related: [],
  };
  const comment = leadingComment(source, node);
  if (ts.isMethodDeclaration(node) || ts.isMethodSignature(node)) {
    const returnType = node.type?.getText() ?? 'void';
    const parameters = parametersOf(node);
    const list = node.parameters.map((parameter) => parameter.getText().replace(/\s+/g, ' ')).join(', ');
    return {
      ...base,
      kind: 'method',
      description: comment || `${qualifiedName} runtime operation.`,
      signature: `${isStatic ? 'static ' : ''}${qualifiedName}(${list}): ${returnType}`,
      parameters,
      returnType,
    };
  }
  if (ts.isPropertyDeclaration(node) || ts.isPropertySignature(node) || ts.isGetAccessorDeclaration(node)) {
    const type = node.type?.getText().replace(/\s+/g, ' ') ?? 'unknown';
    return {
      ...base,
      kind: 'property',
      description: comment || `${qualifiedName} runtime value.`,
      signature: `${isStatic ? 'static ' : ''}${qualifiedName}: ${type}`,
      type,
      parameters: [],
    };
  }
  return null;
}

function addMembers(context: Context, parent: string, category: ApiCategory, members: readonly ts.Node[]): void {
  for (const member of members) {
    const entry = memberEntry(parent, category, member);
    if (entry) addEntry(context, entry);
  }
}

function topLevel(name: string, kind: ApiEntryKind, node: ts.Node, signature: string, category: ApiCategory): ApiEntry {
  return {
    id: name,
    name,
    qualifiedName: name,
    kind,
    category,
    description: leadingComment(node.getSourceFile(), node) || `${name} scripting API.`,
    signature,
    parameters: [],
    examples: examplesOf(node),
    since: ENGINE_VERSION,
    source: sourcePosition(node),
    related: [],
  };
}

/** One exported declaration (under the name it is exported as) and its members. */
function addDeclaration(context: Context, name: string, declaration: ts.Declaration): void {
  const file = declaration.getSourceFile().fileName;
  const category = categoryOf(file, name);
  if (ts.isClassDeclaration(declaration)) {
    addEntry(context, topLevel(name, 'class', declaration, `class ${name}`, category));
    addMembers(context, name, category, declaration.members);
  } else if (ts.isInterfaceDeclaration(declaration)) {
    addEntry(context, topLevel(name, 'interface', declaration, `interface ${name}`, category));
    addMembers(context, name, category, declaration.members);
  } else if (ts.isTypeAliasDeclaration(declaration)) {
    const text = declaration.type.getText().replace(/\s+/g, ' ');
    addEntry(context, topLevel(name, 'type', declaration, `type ${name} = ${text.length > 120 ? `${text.slice(0, 117)}...` : text}`, category));
  } else if (ts.isFunctionDeclaration(declaration)) {
    const list = declaration.parameters.map((parameter) => parameter.getText().replace(/\s+/g, ' ')).join(', ');
    const returnType = declaration.type?.getText() ?? 'void';
    addEntry(context, {
      ...topLevel(name, 'function', declaration, `function ${name}(${list}): ${returnType}`, category),
      parameters: parametersOf(declaration),
      returnType,
    });
  } else if (ts.isVariableDeclaration(declaration)) {
    const statement = declaration.parent.parent;
    const typeText = declaration.type?.getText() ?? context.checker.typeToString(context.checker.getTypeAtLocation(declaration));
    addEntry(context, { ...topLevel(name, 'object', statement, `const ${name}: ${typeText}`, category), type: typeText });
    // An object's members are those of its declared type.
    const type = context.checker.getTypeAtLocation(declaration);
    // Component type names are string constants: they have no members of their own.
    if (!(type.flags & ts.TypeFlags.Object)) return;
    for (const property of type.getProperties()) {
      const member = property.declarations?.[0];
      // Members the language gives every array or record (keys, length, ...) are not the engine's.
      if (member && !member.getSourceFile().isDeclarationFile) {
        const entry = memberEntry(name, category, member);
        if (entry) addEntry(context, entry);
      }
    }
  }
}

function addModuleExports(context: Context, entry: string, accept: (name: string) => boolean = () => true): void {
  const program = engineProgram();
  const source = program.getSourceFile(path.join(REPOSITORY_ROOT, entry));
  const moduleSymbol = source && context.checker.getSymbolAtLocation(source);
  if (!moduleSymbol) throw new Error(`${entry} could not be read`);
  for (const exported of context.checker.getExportsOfModule(moduleSymbol)) {
    if (!accept(exported.name)) continue;
    const symbol = exported.flags & ts.SymbolFlags.Alias ? context.checker.getAliasedSymbol(exported) : exported;
    const declaration = symbol.declarations?.find((node) => !ts.isModuleDeclaration(node));
    if (declaration) addDeclaration(context, exported.name, declaration);
  }
}

// Component records are also listed under their component type ("Transform" for TransformComponent),
// the name the inspector's help buttons and scripts use.
function addComponentAliases(context: Context): void {
  const source = engineProgram().getSourceFile(path.join(REPOSITORY_ROOT, 'src/shared/types/components.ts'));
  if (!source) return;
  for (const statement of source.statements) {
    if (!ts.isInterfaceDeclaration(statement) || !/^[A-Z]\w*Component$/.test(statement.name.text)) continue;
    const name = statement.name.text.replace(/Component$/, '');
    if (name === 'Engine' || name.endsWith('Base')) continue;
    addDeclaration(context, name, statement);
  }
}

function fillRelated(entries: ApiEntry[]): void {
  const byParent = new Map<string, ApiEntry[]>();
  const byCategory = new Map<string, ApiEntry[]>();
  for (const entry of entries) {
    if (entry.parentName) byParent.set(entry.parentName, [...(byParent.get(entry.parentName) ?? []), entry]);
    else byCategory.set(entry.category, [...(byCategory.get(entry.category) ?? []), entry]);
  }
  for (const entry of entries) {
    const pool = entry.parentName ? byParent.get(entry.parentName) ?? [] : byCategory.get(entry.category) ?? [];
    entry.related = pool.filter((other) => other.id !== entry.id).slice(0, RELATED_LIMIT).map((other) => other.id);
  }
}

export function buildApiReference(): ApiReference {
  const program = engineProgram();
  const context: Context = { checker: program.getTypeChecker(), entries: [], seen: new Set() };
  addModuleExports(context, ENGINE_RUNTIME_ENTRY);
  addComponentAliases(context);
  addModuleExports(context, SHARED_TYPES_ENTRY, (name) => /^[A-Z]/.test(name));
  addModuleExports(context, PATHFINDING_ENTRY);
  const entries = context.entries.sort(
    (a, b) => a.category.localeCompare(b.category) || a.id.toLowerCase().localeCompare(b.id.toLowerCase()),
  );
  fillRelated(entries);
  return { schemaVersion: 1, engineVersion: ENGINE_VERSION, entries };
}
