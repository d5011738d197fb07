// Which script templates use a reference entry: shown as "Used by editable examples".
import { SCRIPT_TEMPLATES, scriptClassName, type ScriptTemplate } from '../templates/scriptTemplates';
import type { ApiEntry } from './apiReferenceTypes';

const LINK_LIMIT = 8;
const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function uses(source: string, entry: ApiEntry): boolean {
  if (!entry.parentName) return new RegExp(`\\b${escape(entry.name)}\\b`).test(source);
  const member = new RegExp(`\\.${escape(entry.name)}(\\s*\\(|\\b)`).test(source);
  const parent = entry.parentName === 'RuntimeEntity' ? 'Entity' : entry.parentName;
  return member && (source.includes(parent) || source.includes('this.entity') || source.includes('this.transform'));
}

export function templatesUsing(entry: ApiEntry): ScriptTemplate[] {
  return SCRIPT_TEMPLATES.filter((template) => template.id !== 'empty-script')
    .filter((template) => uses(template.generate(scriptClassName(template.defaultName)), entry))
    .slice(0, LINK_LIMIT);
}
