import { useCallback, useEffect, useState } from 'react';

// Keeps the browser's install prompt so the layout can offer its own "Install App" button.
export default function useInstallPrompt() {
  const [promptEvent, setPromptEvent] = useState(null);

  useEffect(() => {
    const keep = (event) => {
      event.preventDefault();
      setPromptEvent(event);
    };
    window.addEventListener('beforeinstallprompt', keep);
    return () => window.removeEventListener('beforeinstallprompt', keep);
  }, []);

  const install = useCallback(async () => {
    if (!promptEvent) return;
    promptEvent.prompt();
    const choice = await promptEvent.userChoice;
    if (choice?.outcome === 'accepted') setPromptEvent(null);
  }, [promptEvent]);

  return { canInstall: promptEvent !== null, install };
}
