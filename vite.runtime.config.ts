import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('.', import.meta.url));

// The standalone game page: a web build's page and the runtime template that the
// host stages as resources/dist-runtime for the builder's web target.
export default defineConfig({
  root: `${root}src/standalone/page`,
  base: './',
  publicDir: false,
  build: {
    // Web builds are also opened by the host's Chromium 102 web view.
    target: 'chrome102',
    outDir: `${root}dist-runtime`,
    emptyOutDir: true,
    chunkSizeWarningLimit: 8000,
  },
});
