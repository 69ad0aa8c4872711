// Vite plugin writing manifest.json: one member per entry, keyed by its source path, naming the
// hashed output file; the script entry also lists the stylesheet it pulls in.
import path from 'node:path';

function cssEntryFile(bundle, name) {
  const asset = Object.values(bundle).find(
    (file) => file.type === 'asset' && file.names?.includes(`${name}.css`),
  );
  return asset?.fileName;
}

export function buildManifest(entries) {
  return {
    name: 'vesk-build-manifest',
    apply: 'build',
    generateBundle(_options, bundle) {
      const manifest = {};
      for (const [name, src] of Object.entries(entries)) {
        if (path.extname(src) === '.css') {
          manifest[src] = {
            file: cssEntryFile(bundle, name),
            name,
            names: [`${name}.css`],
            src,
            isEntry: true,
          };
        }
      }
      const stylesheets = Object.values(manifest).map((entry) => entry.file);
      for (const [name, src] of Object.entries(entries)) {
        if (path.extname(src) === '.css') continue;
        const chunk = Object.values(bundle).find(
          (file) => file.type === 'chunk' && file.name === name,
        );
        manifest[src] = {
          file: chunk.fileName,
          name,
          src,
          isEntry: true,
          dynamicImports: [src],
          css: stylesheets,
        };
      }
      this.emitFile({
        type: 'asset',
        fileName: 'manifest.json',
        source: JSON.stringify(manifest, null, 2),
      });
    },
  };
}
