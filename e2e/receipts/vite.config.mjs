// Builds the receipt print harness: the real dialog and the app stylesheet, nothing else.
import path from 'node:path';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const repoRoot = path.resolve(import.meta.dirname, '../..');

export default defineConfig({
  root: repoRoot,
  base: './',
  publicDir: false,
  logLevel: 'warn',
  plugins: [react(), tailwindcss()],
  build: {
    emptyOutDir: true,
    rollupOptions: { input: path.join(import.meta.dirname, 'harness/index.html') },
  },
});
