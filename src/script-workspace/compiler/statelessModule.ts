// Whether one evaluation of a compiled script module can serve every instance of the script in a
// running scene without any difference a script could see. The runtime otherwise evaluates the
// module afresh for each instance, so that module-level variables are never shared; a module
// that has none, does nothing when evaluated beyond defining its classes, and whose classes
// reach nothing made for one instance behaves the same either way. Sharing it gives every
// instance the same class, which the script engine can optimise as one.
//
// The judgement is made on the emitted JavaScript, which is what runs. Its top level may only
// hold what the compiler emits for imports of the engine module, the compiler's own helpers,
// `const` bindings of literal values, classes without static members, `property` decorators
// with literal options, and the exports. Inside the classes, no name may lead to a module-level
// binding other than those constants and the engine module's members that every instance shares
// (`ENGINE_MEMBERS_SHARED_BY_INSTANCES`), nor to the module's own parameters other than the
// shared ones and the console's log methods; `this` may only be used to reach members, and
// nothing may reach a class object or a prototype. Anything not recognised counts as state.
import type * as TS from 'typescript';
import {
  ENGINE_MEMBERS_SHARED_BY_INSTANCES,
  ENGINE_MODULE_SPECIFIER,
  SCRIPT_MODULE_PARAMETERS,
  type ScriptModuleParameter,
} from '../../shared/utils/scriptModule';
import type { TypeScriptApi } from './loadTypeScript';

// How a class may use each module parameter: freely (the same value for every instance), only to
// call a log method (the console writes to the script's asset, whichever instance calls it), or
// not at all.
const PARAMETER_USE: Record<ScriptModuleParameter, 'free' | 'log calls' | 'never'> = {
  module: 'never',
  exports: 'never',
  require: 'never',
  __filename: 'never',
  __dirname: 'never',
  Script: 'free',
  Input: 'free',
  SceneManager: 'free',
  instantiate: 'never',
  destroy: 'never',
  console: 'log calls',
  veltoDesktop: 'never',
  __veltoShell: 'never',
  qt: 'never',
  QWebChannel: 'never',
};

const CONSOLE_METHODS = new Set(['log', 'info', 'warn', 'error']);

// The compiler's helpers for decorators and namespace imports: pure functions of their arguments.
const COMPILER_HELPERS = new Set(['__decorate', '__createBinding', '__setModuleDefault', '__importStar']);

// Member names that lead to a class object or a prototype, which every instance would share.
const REFLECTIVE_MEMBERS = new Set(['constructor', 'prototype', '__proto__', 'getPrototypeOf', 'setPrototypeOf']);

const ES_MODULE_MARK = 'Object.defineProperty(exports, "__esModule", { value: true });';

type Binding = 'engine' | 'constant' | 'class' | 'helper';

interface Judgement {
  ts: TypeScriptApi;
  bindings: Map<string, Binding>;
  // Exports given literal values at the top level; the compiler reads exported constants as
  // `exports.NAME`.
  exportedConstants: Set<string>;
  classes: TS.ClassDeclaration[];
}

export function isStatelessModule(ts: TypeScriptApi, compiledSource: string): boolean {
  const file = ts.createSourceFile('module.js', compiledSource, ts.ScriptTarget.ES2022, true, ts.ScriptKind.JS);
  const judgement: Judgement = { ts, bindings: new Map(), exportedConstants: new Set(), classes: [] };
  for (const statement of file.statements) {
    if (!acceptTopLevel(judgement, statement)) return false;
  }
  return judgement.classes.every((declaration) => classIsStateless(judgement, declaration));
}

// --- the top level ---------------------------------------------------------------------------

function acceptTopLevel(judgement: Judgement, statement: TS.Statement): boolean {
  const { ts } = judgement;
  if (ts.isVariableStatement(statement)) return statement.declarationList.declarations.every((declaration) => acceptBinding(judgement, statement, declaration));
  if (ts.isClassDeclaration(statement)) {
    if (!statement.name || judgement.bindings.has(statement.name.text)) return false;
    judgement.bindings.set(statement.name.text, 'class');
    judgement.classes.push(statement);
    return true;
  }
  if (!ts.isExpressionStatement(statement)) return false;
  const expression = statement.expression;
  if (ts.isStringLiteral(expression)) return expression.text === 'use strict';
  if (statement.getText() === ES_MODULE_MARK) return true;
  if (ts.isBinaryExpression(expression) && expression.operatorToken.kind === ts.SyntaxKind.EqualsToken) return acceptExports(judgement, expression);
  if (ts.isCallExpression(expression)) return acceptPropertyDecoration(judgement, expression);
  return false;
}

function acceptBinding(judgement: Judgement, statement: TS.VariableStatement, declaration: TS.VariableDeclaration): boolean {
  const { ts, bindings } = judgement;
  if (!ts.isIdentifier(declaration.name) || bindings.has(declaration.name.text) || !declaration.initializer) return false;
  const name = declaration.name.text;
  const initializer = declaration.initializer;
  if (COMPILER_HELPERS.has(name)) {
    // Emitted as `var __x = (this && this.__x) || <the helper>`.
    const helper = ts.isBinaryExpression(initializer) && initializer.operatorToken.kind === ts.SyntaxKind.BarBarToken;
    if (!helper || initializer.left.getText() !== `(this && this.${name})`) return false;
    bindings.set(name, 'helper');
    return true;
  }
  if (!(statement.declarationList.flags & ts.NodeFlags.Const)) return false;
  if (isEngineRequire(judgement, initializer)) bindings.set(name, 'engine');
  else if (isLiteralValue(judgement, initializer)) bindings.set(name, 'constant');
  else return false;
  return true;
}

// `require("@engine/runtime")`, or the same wrapped for a namespace import.
function isEngineRequire(judgement: Judgement, expression: TS.Expression): boolean {
  const { ts, bindings } = judgement;
  if (!ts.isCallExpression(expression) || expression.arguments.length !== 1) return false;
  const [argument] = expression.arguments;
  if (ts.isIdentifier(expression.expression) && expression.expression.text === '__importStar') {
    return bindings.get('__importStar') === 'helper' && isEngineRequire(judgement, argument);
  }
  return (
    ts.isIdentifier(expression.expression) &&
    expression.expression.text === 'require' &&
    ts.isStringLiteral(argument) &&
    argument.text === ENGINE_MODULE_SPECIFIER
  );
}

// Numbers, texts, booleans, null and undefined, and records and lists made only of them.
function isLiteralValue(judgement: Judgement, expression: TS.Expression, nested = false): boolean {
  const { ts } = judgement;
  if (
    ts.isNumericLiteral(expression) ||
    ts.isBigIntLiteral(expression) ||
    ts.isStringLiteral(expression) ||
    ts.isNoSubstitutionTemplateLiteral(expression)
  ) {
    return true;
  }
  const kind = expression.kind;
  if (kind === ts.SyntaxKind.TrueKeyword || kind === ts.SyntaxKind.FalseKeyword || kind === ts.SyntaxKind.NullKeyword) return true;
  if (ts.isVoidExpression(expression)) return ts.isNumericLiteral(expression.expression);
  if (ts.isPrefixUnaryExpression(expression)) {
    const sign = expression.operator === ts.SyntaxKind.MinusToken || expression.operator === ts.SyntaxKind.PlusToken;
    return sign && ts.isNumericLiteral(expression.operand);
  }
  if (ts.isParenthesizedExpression(expression)) return isLiteralValue(judgement, expression.expression, nested);
  // A module-level record or list is mutable state; inside decorator options it is only read.
  if (!nested) return false;
  if (ts.isIdentifier(expression)) return judgement.bindings.get(expression.text) === 'constant';
  if (ts.isArrayLiteralExpression(expression)) return expression.elements.every((element) => isLiteralValue(judgement, element, true));
  if (ts.isObjectLiteralExpression(expression)) {
    return expression.properties.every(
      (property) =>
        ts.isPropertyAssignment(property) &&
        (ts.isIdentifier(property.name) || ts.isStringLiteral(property.name) || ts.isNumericLiteral(property.name)) &&
        isLiteralValue(judgement, property.initializer, true),
    );
  }
  return false;
}

// `exports.a = exports.b = void 0;` and `exports.name = <class, constant or literal>;`.
function acceptExports(judgement: Judgement, assignment: TS.BinaryExpression): boolean {
  const { ts, bindings } = judgement;
  const names: string[] = [];
  let current: TS.Expression = assignment;
  while (ts.isBinaryExpression(current) && current.operatorToken.kind === ts.SyntaxKind.EqualsToken) {
    const target = current.left;
    if (!ts.isPropertyAccessExpression(target) || !ts.isIdentifier(target.expression) || target.expression.text !== 'exports') {
      return false;
    }
    names.push(target.name.text);
    current = current.right;
  }
  if (isLiteralValue(judgement, current)) {
    for (const name of names) judgement.exportedConstants.add(name);
    return true;
  }
  if (!ts.isIdentifier(current)) return false;
  const binding = bindings.get(current.text);
  return binding === 'class' || binding === 'constant';
}

// `__decorate([(0, engine.property)(<literal options>)], Class.prototype, "field", void 0);`
function acceptPropertyDecoration(judgement: Judgement, call: TS.CallExpression): boolean {
  const { ts, bindings } = judgement;
  if (!ts.isIdentifier(call.expression) || bindings.get(call.expression.text) !== 'helper' || call.expression.text !== '__decorate') {
    return false;
  }
  const [decorators, target, key, descriptor, ...rest] = call.arguments;
  if (rest.length > 0 || !decorators || !target || !key || !descriptor) return false;
  if (!ts.isArrayLiteralExpression(decorators) || !ts.isStringLiteral(key) || !ts.isVoidExpression(descriptor)) return false;
  const onPrototype =
    ts.isPropertyAccessExpression(target) &&
    target.name.text === 'prototype' &&
    ts.isIdentifier(target.expression) &&
    bindings.get(target.expression.text) === 'class';
  if (!onPrototype) return false;
  return decorators.elements.every((element) => {
    if (!ts.isCallExpression(element)) return false;
    const callee = unwrapIndirectCall(ts, element.expression);
    const isProperty =
      ts.isPropertyAccessExpression(callee) &&
      callee.name.text === 'property' &&
      ts.isIdentifier(callee.expression) &&
      bindings.get(callee.expression.text) === 'engine';
    return isProperty && element.arguments.every((argument) => isLiteralValue(judgement, argument, true));
  });
}

// The compiler calls imported functions as `(0, module.name)(...)`.
function unwrapIndirectCall(ts: TypeScriptApi, expression: TS.Expression): TS.Expression {
  let current = expression;
  while (ts.isParenthesizedExpression(current)) current = current.expression;
  if (ts.isBinaryExpression(current) && current.operatorToken.kind === ts.SyntaxKind.CommaToken && ts.isNumericLiteral(current.left)) {
    return current.right;
  }
  return current;
}

// --- inside the classes ----------------------------------------------------------------------

function classIsStateless(judgement: Judgement, declaration: TS.ClassDeclaration): boolean {
  const { ts } = judgement;
  for (const member of declaration.members) {
    if (ts.isClassStaticBlockDeclaration(member)) return false;
    if (ts.canHaveModifiers(member) && ts.getModifiers(member)?.some((modifier) => modifier.kind === ts.SyntaxKind.StaticKeyword)) {
      return false;
    }
  }
  let stateless = true;
  const visit = (node: TS.Node): void => {
    if (!stateless) return;
    if (!nodeIsStateless(judgement, node)) {
      stateless = false;
      return;
    }
    ts.forEachChild(node, visit);
  };
  for (const clause of declaration.heritageClauses ?? []) ts.forEachChild(clause, visit);
  for (const member of declaration.members) visit(member);
  return stateless;
}

function nodeIsStateless(judgement: Judgement, node: TS.Node): boolean {
  const { ts } = judgement;
  if (node.kind === ts.SyntaxKind.ThisKeyword) return thisReachesMember(ts, node);
  if (ts.isMetaProperty(node)) return false;
  if (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword) return false;
  if (ts.isPropertyAccessExpression(node) && REFLECTIVE_MEMBERS.has(node.name.text)) return false;
  if (ts.isElementAccessExpression(node) && ts.isStringLiteralLike(node.argumentExpression)) {
    if (REFLECTIVE_MEMBERS.has(node.argumentExpression.text)) return false;
  }
  if (ts.isIdentifier(node) && isReference(ts, node)) return referenceIsStateless(judgement, node);
  return true;
}

// `this.member` and `this["member"]`; `this` handed on would let others reach the prototype.
function thisReachesMember(ts: TypeScriptApi, node: TS.Node): boolean {
  const parent = node.parent;
  if (ts.isPropertyAccessExpression(parent) && parent.expression === node) return true;
  return ts.isElementAccessExpression(parent) && parent.expression === node && ts.isLiteralExpression(parent.argumentExpression);
}

// Whether an identifier names a binding rather than a member, a key or a declaration.
function isReference(ts: TypeScriptApi, node: TS.Identifier): boolean {
  const parent = node.parent;
  if (ts.isPropertyAccessExpression(parent)) return parent.expression === node;
  if (
    ts.isPropertyAssignment(parent) ||
    ts.isMethodDeclaration(parent) ||
    ts.isPropertyDeclaration(parent) ||
    ts.isGetAccessorDeclaration(parent) ||
    ts.isSetAccessorDeclaration(parent) ||
    ts.isPropertySignature(parent) ||
    ts.isMethodSignature(parent)
  ) {
    return parent.name !== node;
  }
  if (ts.isBindingElement(parent) && parent.propertyName === node) return false;
  if (ts.isLabeledStatement(parent) || ts.isBreakOrContinueStatement(parent)) return false;
  return true;
}

function referenceIsStateless(judgement: Judgement, node: TS.Identifier): boolean {
  const { ts, bindings } = judgement;
  const name = node.text;
  if (name === 'eval') return false;
  const binding = bindings.get(name);
  if (binding === 'constant') return true;
  if (binding === 'engine') return readsSharedEngineMember(ts, node);
  if (binding !== undefined) return false;
  if (name === 'exports') return readsExportedConstant(judgement, node);
  if (!isModuleParameter(name)) return true;
  switch (PARAMETER_USE[name]) {
    case 'free':
      return true;
    case 'log calls':
      return callsLogMethod(ts, node);
    case 'never':
      return false;
    default: {
      const unknownUse: never = PARAMETER_USE[name];
      return unknownUse;
    }
  }
}

function isModuleParameter(name: string): name is ScriptModuleParameter {
  return (SCRIPT_MODULE_PARAMETERS as readonly string[]).includes(name);
}

// `engine.Member` read (or called) for a member every instance shares; never written.
function readsSharedEngineMember(ts: TypeScriptApi, node: TS.Identifier): boolean {
  const access = node.parent;
  if (!ts.isPropertyAccessExpression(access) || access.expression !== node) return false;
  if (!ENGINE_MEMBERS_SHARED_BY_INSTANCES.has(access.name.text)) return false;
  return !isWritten(ts, access);
}

function readsExportedConstant(judgement: Judgement, node: TS.Identifier): boolean {
  const { ts } = judgement;
  const access = node.parent;
  if (!ts.isPropertyAccessExpression(access) || access.expression !== node) return false;
  return judgement.exportedConstants.has(access.name.text) && !isWritten(ts, access);
}

function callsLogMethod(ts: TypeScriptApi, node: TS.Identifier): boolean {
  const access = node.parent;
  if (!ts.isPropertyAccessExpression(access) || access.expression !== node || !CONSOLE_METHODS.has(access.name.text)) return false;
  const call = access.parent;
  return ts.isCallExpression(call) && call.expression === access;
}

function isWritten(ts: TypeScriptApi, node: TS.Expression): boolean {
  let current: TS.Node = node;
  while (ts.isParenthesizedExpression(current.parent)) current = current.parent;
  const parent = current.parent;
  if (ts.isBinaryExpression(parent)) {
    const kind = parent.operatorToken.kind;
    return parent.left === current && kind >= ts.SyntaxKind.FirstAssignment && kind <= ts.SyntaxKind.LastAssignment;
  }
  if (ts.isPrefixUnaryExpression(parent) || ts.isPostfixUnaryExpression(parent)) {
    const operator = parent.operator;
    return operator === ts.SyntaxKind.PlusPlusToken || operator === ts.SyntaxKind.MinusMinusToken;
  }
  return ts.isDeleteExpression(parent);
}
