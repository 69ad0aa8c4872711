// Front-end build: two entries (stylesheet and script) with hashed names under assets/, and a
// build manifest naming them, which the native build embeds together with the shell files.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { buildManifest } from './cmake/vite-build-manifest.mjs';

export const entries = {
  app: 'resources/css/app.css',
  main: 'resources/js/main.jsx',
};

export default defineConfig({
  root: import.meta.dirname,
  base: '/build/',
  publicDir: false,
  plugins: [react(), tailwindcss(), buildManifest(entries)],
  build: {
    outDir: 'build',
    emptyOutDir: true,
    assetsDir: 'assets',
    manifest: false,
    // The front-end ships as one ES module served from memory; its size is expected.
    chunkSizeWarningLimit: 2048,
    rollupOptions: { input: entries },
  },
});
