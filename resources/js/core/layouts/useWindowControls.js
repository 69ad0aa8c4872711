import { useCallback, useEffect, useState } from 'react';
import { callBridge, hasBridge } from './desktopBridge.js';

// Window buttons of the desktop-software layout: the host's window on the desktop, full-screen
// mode and sign-out in a browser.
export default function useWindowControls(signOut) {
  const [maximized, setMaximized] = useState(false);

  useEffect(() => {
    const follow = () => setMaximized(Boolean(document.fullscreenElement));
    document.addEventListener('fullscreenchange', follow);
    return () => document.removeEventListener('fullscreenchange', follow);
  }, []);

  const minimize = useCallback(() => {
    if (callBridge('minimize')) return;
    if (document.fullscreenElement) ignoreFailure(() => document.exitFullscreen());
  }, []);

  const toggleMaximize = useCallback(() => {
    if (callBridge('toggleMaximize')) {
      setMaximized((v) => !v);
      return;
    }
    if (document.fullscreenElement) ignoreFailure(() => document.exitFullscreen());
    else ignoreFailure(() => document.documentElement.requestFullscreen());
  }, []);

  const close = useCallback(() => {
    if (hasBridge()) callBridge('close');
    else signOut();
  }, [signOut]);

  return { maximized, minimize, toggleMaximize, close };
}

function ignoreFailure(call) {
  try {
    Promise.resolve(call()).catch(() => {});
  } catch {
    // Full-screen mode is refused outside a user gesture or in some embeddings; nothing to do.
  }
}
