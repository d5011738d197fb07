import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import { readRepositorySource, scriptingApiMarkdown } from './scriptingApi';

const root = fileURLToPath(new URL('../..', import.meta.url));
const scriptingApiModule = fileURLToPath(new URL('./scriptingApiText.ts', import.meta.url));

// The installed server has no sources to read: the scripting API text is made here, once, and
// takes the place of the module that would make it at run time.
function bakedScriptingApi(): Plugin {
  return {
    name: 'velto-baked-scripting-api',
    async load(id) {
      if (id !== scriptingApiModule) return null;
      const text = await scriptingApiMarkdown(readRepositorySource);
      return `const text = ${JSON.stringify(text)};\nexport function loadScriptingApiMarkdown() { return Promise.resolve(text); }\n`;
    },
  };
}

// The MCP server as one self-contained ES module for Node.js or Bun: dist-mcp/velto-mcp.mjs,
// staged by the host build as resources/dist-mcp/velto-mcp.mjs.
export default defineConfig({
  root,
  publicDir: false,
  plugins: [bakedScriptingApi()],
  ssr: { noExternal: true, target: 'node' },
  build: {
    ssr: `${root}tools/mcp/main.ts`,
    target: 'node20',
    outDir: `${root}dist-mcp`,
    emptyOutDir: true,
    minify: false,
    sourcemap: false,
    rolldownOptions: {
      output: { format: 'es', entryFileNames: 'velto-mcp.mjs', codeSplitting: false },
    },
  },
});
