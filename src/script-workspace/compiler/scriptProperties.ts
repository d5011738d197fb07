// The inspector properties a script declares: class fields decorated with
// `property` (bare or called with an options object), read from the syntax tree
// without evaluating anything. Options and defaults that are not literals are
// simply left out.
import type * as TS from 'typescript';
import type { TypeScriptApi } from './loadTypeScript';
import {
  SCRIPT_PROPERTY_KINDS,
  type PropertyOptions,
  type ScriptPropertyKind,
  type ScriptPropertyMetadata,
  type ScriptPropertyValue,
} from '../../shared/types/scripting';

export type { ScriptPropertyKind, ScriptPropertyMetadata };
type ScriptPropertyDefault = ScriptPropertyValue;

const PROPERTY_DECORATOR = 'property';

function isPropertyKind(value: string): value is ScriptPropertyKind {
  return (SCRIPT_PROPERTY_KINDS as readonly string[]).includes(value);
}

/** "moveSpeed" → "Move Speed", "max_hit-points" → "Max hit points". */
export function readableLabel(name: string): string {
  const spaced = name
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2')
    .replace(/[_-]+/g, ' ')
    .trim();
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

function inferKind(value: ScriptPropertyDefault | undefined): ScriptPropertyKind {
  if (typeof value === 'number') return 'number';
  if (typeof value === 'boolean') return 'boolean';
  if (value !== null && typeof value === 'object') return 'vector2';
  return 'string';
}


/** A numeric literal, or a minus sign directly followed by one. */
function numberOf(ts: TypeScriptApi, node: TS.Expression): number | undefined {
  if (ts.isNumericLiteral(node)) return Number(node.text);
  if (
    ts.isPrefixUnaryExpression(node) &&
    node.operator === ts.SyntaxKind.MinusToken &&
    ts.isNumericLiteral(node.operand)
  ) {
    return -Number(node.operand.text);
  }
  return undefined;
}

/** Property keys with their quotes removed: `type`, `"type"` and `'type'` alike. */
function keyOf(ts: TypeScriptApi, name: TS.PropertyName): string | undefined {
  if (ts.isIdentifier(name) || ts.isStringLiteral(name) || ts.isNumericLiteral(name)) return name.text;
  if (ts.isNoSubstitutionTemplateLiteral(name)) return name.text;
  return undefined;
}

function readOptions(ts: TypeScriptApi, literal: TS.ObjectLiteralExpression): PropertyOptions {
  const options: PropertyOptions = {};
  for (const member of literal.properties) {
    if (!ts.isPropertyAssignment(member)) continue;
    const key = keyOf(ts, member.name);
    const value = member.initializer;
    switch (key) {
      case 'type':
        if (ts.isStringLiteral(value) && isPropertyKind(value.text)) options.type = value.text;
        break;
      case 'label':
        if (ts.isStringLiteral(value)) options.label = value.text;
        break;
      case 'min':
      case 'max':
      case 'step': {
        const number = numberOf(ts, value);
        if (number !== undefined) options[key] = number;
        break;
      }
      case 'options':
        if (ts.isArrayLiteralExpression(value)) {
          options.options = value.elements.filter(ts.isStringLiteral).map((element) => element.text);
        }
        break;
      default:
        break;
    }
  }
  return options;
}

function readVector(ts: TypeScriptApi, literal: TS.ObjectLiteralExpression): { x: number; y: number } | undefined {
  let x: number | undefined;
  let y: number | undefined;
  for (const member of literal.properties) {
    if (!ts.isPropertyAssignment(member)) continue;
    const key = keyOf(ts, member.name);
    if (key === 'x') x = numberOf(ts, member.initializer);
    else if (key === 'y') y = numberOf(ts, member.initializer);
  }
  return x !== undefined && y !== undefined ? { x, y } : undefined;
}

/** The default from a literal initialiser; undefined when there is none to read. */
function readDefault(ts: TypeScriptApi, node: TS.Expression | undefined): ScriptPropertyDefault | undefined {
  if (!node) return undefined;
  const number = numberOf(ts, node);
  if (number !== undefined) return number;
  if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) return node.text;
  switch (node.kind) {
    case ts.SyntaxKind.TrueKeyword:
      return true;
    case ts.SyntaxKind.FalseKeyword:
      return false;
    case ts.SyntaxKind.NullKeyword:
      return null;
    default:
      break;
  }
  if (ts.isObjectLiteralExpression(node)) return readVector(ts, node);
  return undefined;
}

/**
 * The `property` decorator of a declaration: `null` when it has none, else the
 * options literal it was called with (undefined for a bare `@property`).
 */
function propertyDecorator(
  ts: TypeScriptApi,
  node: TS.PropertyDeclaration,
): { options: TS.ObjectLiteralExpression | undefined } | null {
  for (const decorator of ts.getDecorators(node) ?? []) {
    const expression = decorator.expression;
    if (ts.isIdentifier(expression) && expression.text === PROPERTY_DECORATOR) return { options: undefined };
    if (
      ts.isCallExpression(expression) &&
      ts.isIdentifier(expression.expression) &&
      expression.expression.text === PROPERTY_DECORATOR
    ) {
      const first = expression.arguments[0];
      return { options: first && ts.isObjectLiteralExpression(first) ? first : undefined };
    }
  }
  return null;
}

function describeProperty(ts: TypeScriptApi, node: TS.PropertyDeclaration): ScriptPropertyMetadata | null {
  if (!ts.isIdentifier(node.name)) return null;
  const decorator = propertyDecorator(ts, node);
  if (!decorator) return null;
  const options = decorator.options ? readOptions(ts, decorator.options) : {};
  const defaultValue = readDefault(ts, node.initializer);
  const name = node.name.text;
  const entry: ScriptPropertyMetadata = {
    name,
    label: options.label ?? readableLabel(name),
    type: options.type ?? inferKind(defaultValue),
    defaultValue: defaultValue === undefined ? null : defaultValue,
  };
  if (options.min !== undefined) entry.min = options.min;
  if (options.max !== undefined) entry.max = options.max;
  if (options.step !== undefined) entry.step = options.step;
  if (options.options !== undefined) entry.options = options.options;
  return entry;
}

/** Every decorated property of every class in the file, in source order. */
export function collectScriptProperties(ts: TypeScriptApi, sourceFile: TS.SourceFile): ScriptPropertyMetadata[] {
  const found: ScriptPropertyMetadata[] = [];
  const visit = (node: TS.Node): void => {
    if (ts.isPropertyDeclaration(node)) {
      const entry = describeProperty(ts, node);
      if (entry) found.push(entry);
    }
    ts.forEachChild(node, visit);
  };
  visit(sourceFile);
  return found;
}

/** Parses `sourceText` on its own (latest language level) and scans it. */
export function scanScriptProperties(ts: TypeScriptApi, fileName: string, sourceText: string): ScriptPropertyMetadata[] {
  const sourceFile = ts.createSourceFile(fileName, sourceText, ts.ScriptTarget.Latest, true, ts.ScriptKind.TS);
  return collectScriptProperties(ts, sourceFile);
}
