// The scripting API reference served as velto://scripting-api: Markdown made from the runtime's
// public declarations (their signatures and the comments above them), so it always matches the
// engine it ships with. The bundle carries the text made at build time; run from the sources it
// is made on first use.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import type * as TS from 'typescript';
import { loadTypeScript, type TypeScriptApi } from '../../src/script-workspace/compiler/loadTypeScript';
import { commentText } from '../../src/script-workspace/build/commentText';

/** What a script imports from "@engine/runtime", by the declaration that describes it. */
export const SCRIPTING_API_DECLARATIONS: readonly { name: string; file: string; importedAs?: string }[] = [
  { name: 'Script', file: 'src/runtime/scripting/Script.ts' },
  { name: 'RuntimeEntity', file: 'src/runtime/core/RuntimeEntity.ts', importedAs: 'Entity, RuntimeEntity' },
  { name: 'RuntimeTransform', file: 'src/runtime/core/RuntimeTransform.ts', importedAs: 'this.transform, entity.transform' },
  { name: 'Vector2', file: 'src/runtime/math/Vector2.ts' },
  { name: 'Math2D', file: 'src/runtime/math/Math2D.ts' },
  { name: 'Debug', file: 'src/runtime/scripting/Debug.ts' },
  { name: 'property', file: 'src/runtime/scripting/property.ts' },
  { name: 'InputReader', file: 'src/runtime/runtimeSystems.ts', importedAs: 'Input, this.input' },
  { name: 'TimeApi', file: 'src/runtime/time/Time.ts', importedAs: 'Time' },
  { name: 'TimerApi', file: 'src/runtime/time/Timer.ts', importedAs: 'Timer, this.timer' },
  { name: 'OwnedEvents', file: 'src/runtime/events/Events.ts', importedAs: 'Events, this.events' },
  { name: 'SceneQuery', file: 'src/runtime/scene/SceneQuery.ts', importedAs: 'Scene' },
  { name: 'RuntimeSceneManager', file: 'src/runtime/core/RuntimeSceneManager.ts', importedAs: 'SceneManager, this.sceneManager' },
  { name: 'Physics2DApi', file: 'src/runtime/physics/Physics2D.ts', importedAs: 'Physics2D' },
  { name: 'LayerMask', file: 'src/runtime/physics/LayerMask.ts' },
  { name: 'Collider2D', file: 'src/runtime/scripting/Collider2D.ts', importedAs: 'entity.getComponent(BoxCollider2D) and the other colliders' },
  { name: 'TriggerEvent2D', file: 'src/runtime/scripting/collisionEvents.ts', importedAs: 'onTriggerEnter(event) and the other trigger callbacks' },
  { name: 'CollisionEvent2D', file: 'src/runtime/scripting/collisionEvents.ts', importedAs: 'onCollisionEnter(event) and the other collision callbacks' },
  { name: 'SaveApi', file: 'src/runtime/save/saveTypes.ts', importedAs: 'Save' },
  { name: 'DialogueApi', file: 'src/runtime/dialogue/DialogueSystem.ts', importedAs: 'Dialogue' },
];

const INTRODUCTION = `# Velto scripting API

Game scripts are TypeScript files. Each imports what it uses from "@engine/runtime" and exports a
default class that extends \`Script\`. Fields marked with the \`@property()\` decorator appear in the
inspector (and in a Script component's \`properties\`, by field name). The script host calls the
lifecycle methods (\`awake\`, \`start\`, \`update(delta)\`, \`fixedUpdate(delta)\`, ...) of every enabled
Script component; errors inside them are logged with the script's file, line and column and never
stop the game.

\`\`\`ts
import { Script, Debug, property } from "@engine/runtime";

export default class Mover extends Script {
    @property() speed = 120;

    start() {
        Debug.log("Mover started on", this.entity.name);
    }

    update(delta: number) {
        this.transform.translate({ x: this.speed * delta, y: 0 });
    }
}
\`\`\`
`;

interface Member {
  signature: string;
  comment: string;
}

function commentAbove(ts: TypeScriptApi, source: TS.SourceFile, node: TS.Node): string {
  const ranges = ts.getLeadingCommentRanges(source.text, node.getFullStart()) ?? [];
  return commentText(ranges.map((range) => source.text.slice(range.pos, range.end)));
}

function isHidden(ts: TypeScriptApi, node: TS.Node): boolean {
  const modifiers = ts.canHaveModifiers(node) ? (ts.getModifiers(node) ?? []) : [];
  // Protected members stay: scripts are subclasses and call them.
  if (modifiers.some((modifier) => modifier.kind === ts.SyntaxKind.PrivateKeyword)) return true;
  const name = (node as { name?: TS.Node }).name;
  return !name || ts.isPrivateIdentifier(name) || name.getText().startsWith('_');
}

function callSignature(node: TS.SignatureDeclarationBase, name: string): string {
  const parameters = node.parameters.map((parameter) => parameter.getText()).join(', ');
  const type = node.type ? `: ${node.type.getText()}` : '';
  return `${name}(${parameters})${type}`;
}

function memberOf(ts: TypeScriptApi, source: TS.SourceFile, node: TS.Node): Member | null {
  if (isHidden(ts, node) || ts.isConstructorDeclaration(node)) return null;
  const name = (node as unknown as { name: TS.Node }).name.getText();
  const modifiers = ts.canHaveModifiers(node) ? (ts.getModifiers(node) ?? []) : [];
  const prefix = modifiers.some((modifier) => modifier.kind === ts.SyntaxKind.StaticKeyword) ? 'static ' : '';
  let signature: string | null = null;
  if (ts.isMethodDeclaration(node) || ts.isMethodSignature(node)) signature = callSignature(node, name);
  else if (ts.isGetAccessorDeclaration(node) || ts.isPropertyDeclaration(node) || ts.isPropertySignature(node)) {
    signature = `${name}${node.type ? `: ${node.type.getText()}` : ''}`;
  }
  return signature ? { signature: prefix + signature, comment: commentAbove(ts, source, node) } : null;
}

function declarationSection(ts: TypeScriptApi, source: TS.SourceFile, name: string, file: string, importedAs?: string): string {
  const lines: string[] = [];
  const functions: Member[] = [];
  let found = false;
  for (const statement of source.statements) {
    const declared = (statement as { name?: TS.Node }).name?.getText();
    if ((ts.isClassDeclaration(statement) || ts.isInterfaceDeclaration(statement)) && declared === name) {
      found = true;
      const kind = ts.isClassDeclaration(statement) ? 'class' : 'interface';
      lines.push(`## ${name}`, '', `*${kind}* · ${importedAs ? `used as \`${importedAs}\` · ` : ''}\`${file}\``, '');
      const comment = commentAbove(ts, source, statement);
      if (comment) lines.push(comment, '');
      for (const member of statement.members as readonly TS.Node[]) {
        const entry = memberOf(ts, source, member);
        if (entry) lines.push(`- \`${entry.signature}\`${entry.comment ? ` — ${entry.comment}` : ''}`);
      }
    } else if (ts.isFunctionDeclaration(statement) && statement.name && (declared === name || name === 'Math2D')) {
      if (declared === name) found = true;
      functions.push({ signature: callSignature(statement, statement.name.text), comment: commentAbove(ts, source, statement) });
    }
  }
  if (!found && functions.length > 0) {
    lines.push(`## ${name}`, '', `*functions* · \`${file}\``, '');
    for (const entry of functions) lines.push(`- \`${name}.${entry.signature}\`${entry.comment ? ` — ${entry.comment}` : ''}`);
  } else if (found && functions.length > 0 && lines.length === 0) {
    lines.push(`## ${name}`, '', `*function* · \`${file}\``, '');
    for (const entry of functions) lines.push(`- \`${entry.signature}\`${entry.comment ? ` — ${entry.comment}` : ''}`);
  }
  return lines.join('\n');
}

/** The reference as Markdown from the given source texts (path → text). */
export async function scriptingApiMarkdown(readSource: (file: string) => Promise<string>): Promise<string> {
  const ts = await loadTypeScript();
  const sections: string[] = [INTRODUCTION];
  for (const { name, file, importedAs } of SCRIPTING_API_DECLARATIONS) {
    const source = ts.createSourceFile(file, await readSource(file), ts.ScriptTarget.Latest, true);
    const section = declarationSection(ts, source, name, file, importedAs);
    if (section) sections.push(section);
  }
  return `${sections.join('\n\n')}\n`;
}

export const REPOSITORY_ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

export function readRepositorySource(file: string): Promise<string> {
  return readFile(path.join(REPOSITORY_ROOT, file), 'utf8');
}
