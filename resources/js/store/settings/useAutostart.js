// Whether Vesk opens when someone signs in to this computer, as the desktop host reports it. The
// switch shows only what the host answered, so it never claims a state the computer is not in.
import { useCallback, useEffect, useRef, useState } from 'react';
import { askBridge } from '../../core/layouts/desktopBridge.js';

const UNREACHABLE = 'The desktop program did not answer.';

function fromAnswer(answer) {
  return {
    enabled: answer?.enabled === true,
    busy: false,
    error: typeof answer?.error === 'string' ? answer.error : '',
  };
}

export function useAutostart() {
  const [state, setState] = useState({ enabled: false, busy: true, error: '' });
  const mounted = useRef(true);

  const ask = useCallback((...args) => {
    askBridge('autostart', ...args).then(
      (answer) => mounted.current && setState(fromAnswer(answer)),
      (error) =>
        mounted.current &&
        setState((current) => ({ ...current, busy: false, error: error?.message || UNREACHABLE })),
    );
  }, []);

  useEffect(() => {
    mounted.current = true;
    ask();
    return () => {
      mounted.current = false;
    };
  }, [ask]);

  const setEnabled = useCallback(
    (enabled) => {
      setState((current) => ({ ...current, busy: true, error: '' }));
      ask(enabled);
    },
    [ask],
  );

  return { ...state, setEnabled };
}
