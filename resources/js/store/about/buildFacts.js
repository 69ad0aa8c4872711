// What the native build tells the front-end build about itself: the program's version and the
// platform it was built for (see cmake/EmbedAssets.cmake). A front-end built on its own, outside
// the native build, has neither.
export function buildFacts() {
  return {
    version: import.meta.env.VITE_VESK_VERSION ?? '',
    platform: import.meta.env.VITE_VESK_PLATFORM ?? '',
  };
}

// "v2.4.2 (Linux Build)"; a build without the native build's facts says so instead of guessing.
export function releaseVersion({ version, platform }) {
  if (!version) return 'Development Build';
  return platform ? `v${version} (${platform} Build)` : `v${version}`;
}
