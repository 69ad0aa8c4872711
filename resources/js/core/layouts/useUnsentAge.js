import { useEffect, useState } from 'react';
import { unsentAge } from './unsentAge.js';

const MINUTE_MS = 60000;

// The age of the oldest unsent sale, kept current minute by minute while the caller is mounted.
export default function useUnsentAge(oldestAt) {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), MINUTE_MS);
    return () => clearInterval(timer);
  }, []);
  return unsentAge(oldestAt, Math.max(now, Date.now()));
}
