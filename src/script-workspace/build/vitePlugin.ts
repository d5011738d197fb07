// Serves the build-time data of the script workspace as modules: the engine's declaration files
// for the code editor and the scripting API reference. Both are made from the sources once per
// build (or per test run), so they cannot drift from the runtime.
import type { Plugin } from 'vite';

export const ENGINE_DECLARATIONS_MODULE = 'virtual:velto-engine-declarations';
export const API_REFERENCE_MODULE = 'virtual:velto-api-reference';

export function scriptWorkspaceData(): Plugin {
  const resolved = new Map([ENGINE_DECLARATIONS_MODULE, API_REFERENCE_MODULE].map((id) => [`\0${id}`, id]));
  return {
    name: 'velto-script-workspace-data',
    resolveId(id) {
      return resolved.has(`\0${id}`) ? `\0${id}` : null;
    },
    async load(id) {
      const name = resolved.get(id);
      if (name === ENGINE_DECLARATIONS_MODULE) {
        const { engineDeclarationFiles } = await import('./engineSources');
        return `export const ENGINE_DECLARATIONS = ${JSON.stringify(engineDeclarationFiles())};\n`;
      }
      if (name === API_REFERENCE_MODULE) {
        const { buildApiReference } = await import('./apiReferenceBuilder');
        return `export const API_REFERENCE = ${JSON.stringify(buildApiReference())};\n`;
      }
      return null;
    },
  };
}
