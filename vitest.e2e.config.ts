import { defineConfig } from 'vitest/config';

// End-to-end tests: each file starts the real programs it drives (the built
// page in Debian's chromium, or the real host under Xvfb) and stops them.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 120000,
    hookTimeout: 120000,
    fileParallelism: false,
  },
});
