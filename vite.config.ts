import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { scriptWorkspaceData } from './src/script-workspace/build/vitePlugin';

const root = fileURLToPath(new URL('.', import.meta.url));

// The editor page. The host embeds `dist/` and serves it under app://localhost/.
export default defineConfig({
  root,
  base: './',
  plugins: [react(), scriptWorkspaceData()],
  resolve: {
    alias: [
      // monaco-vim imports monaco's ESM internals by a path that Monaco's exports map no longer resolves.
      { find: /^monaco-editor\/esm\/vs\//, replacement: `${root}node_modules/monaco-editor/esm/vs/` },
    ],
  },
  build: {
    // The host's web view is Chromium 102.
    target: 'chrome102',
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 8000,
  },
  server: { host: '127.0.0.1' },
  preview: { host: '127.0.0.1' },
  test: {
    include: ['src/**/*.test.{ts,tsx}', 'tools/**/*.test.{ts,mjs}'],
    environment: 'node',
    testTimeout: 20000,
  },
});
