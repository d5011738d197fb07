// The scripting API text. Run from the sources it is made from them on first use; the bundle
// replaces this module with the text made at build time (see vite.config.ts).
import { readRepositorySource, scriptingApiMarkdown } from './scriptingApi';

let text: Promise<string> | null = null;

export function loadScriptingApiMarkdown(): Promise<string> {
  text ??= scriptingApiMarkdown(readRepositorySource);
  return text;
}
