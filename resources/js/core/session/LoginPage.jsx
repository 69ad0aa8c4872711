// Sign-in page: the operator picks the terminal's operating mode, then either starts the
// total-offline terminal or signs in to the cloud.
import { useRef, useState } from 'react';
import { Link, Navigate, useNavigate } from 'react-router';
import { AnimatePresence, LazyMotion, m } from 'framer-motion';
import { ArrowRight, HardDrive, Lock, Mail, Server, ShieldCheck } from 'lucide-react';
import { getCloudApiUrl, leaveTotalOfflineMode, setCloudApiUrl } from '../offline/localKeys.js';
import { loadOfflineStore } from '../offline/onDemand.js';
import DesktopTitleBar from '../layouts/DesktopTitleBar.jsx';
import { isDesktop } from '../layouts/desktopBridge.js';
import { useAuth } from './AuthContext.jsx';
import {
  ErrorBanner,
  FieldLabel,
  IconInput,
  Logo,
  SubmitButton,
  inputClass,
} from './formParts.jsx';
import {
  pathAfterCloudSignIn,
  pathAfterOfflineSignIn,
  pathFromLoginWhenSignedIn,
} from './landing.js';
import { cloudAddressProblem } from './cloudAddress.js';
import { loginErrorText } from './sessionAnswer.js';

const MODES = { OFFLINE: 'offline', CLOUD: 'cloud' };
export const NO_NETWORK_TEXT =
  'No network connection. Connect to a network to sign in to the cloud, or use Total Offline mode.';

const panelMotion = {
  initial: { opacity: 0, y: 4 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: -4 },
  transition: { duration: 0.15 },
};

const loadMotionFeatures = () => import('./motionFeatures.js').then((module) => module.default);

function initialCloudUrl() {
  return getCloudApiUrl() || window.veskDefaultCloudUrl || '/api';
}

export default function LoginPage() {
  const { user, login, loginOffline } = useAuth();
  const navigate = useNavigate();
  const [onDesktop] = useState(isDesktop);
  const [mode, setMode] = useState(onDesktop ? MODES.OFFLINE : MODES.CLOUD);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  // While this page's own sign-in runs, it navigates itself; the signed-in redirect stays out.
  const signingIn = useRef(false);

  if (user && !signingIn.current) return <Navigate to={pathFromLoginWhenSignedIn(user)} replace />;

  const chooseMode = (next) => {
    setMode(next);
    setError('');
  };

  const run = async (signIn, describeError) => {
    setError('');
    setBusy(true);
    signingIn.current = true;
    try {
      await signIn();
    } catch (err) {
      signingIn.current = false;
      setError(describeError(err));
    } finally {
      setBusy(false);
    }
  };

  const startOffline = () =>
    run(
      async () => {
        try {
          await (await loadOfflineStore()).seedDefaultOfflineData();
        } catch (err) {
          console.warn('Seeding offline data error:', err);
        }
        await loginOffline();
        navigate(pathAfterOfflineSignIn());
      },
      (err) => err?.message || String(err),
    );

  const signInToCloud = ({ email, password, cloudUrl }) => {
    if (!navigator.onLine) {
      setError(NO_NETWORK_TEXT);
      return;
    }
    const problem = onDesktop ? cloudAddressProblem(cloudUrl) : null;
    if (problem) {
      setError(problem);
      return;
    }
    run(async () => {
      // The address is used from this very sign-in on; a token only ever goes back to the
      // address that issued it.
      if (onDesktop) setCloudApiUrl(cloudUrl.trim());
      leaveTotalOfflineMode();
      const answer = await login(email, password);
      navigate(pathAfterCloudSignIn(answer?.user));
    }, loginErrorText);
  };

  return (
    <div className="flex min-h-screen flex-col bg-gradient-to-br from-slate-100 via-slate-50 to-teal-50">
      {onDesktop && (
        <DesktopTitleBar
          caption="Vesk Suite — Terminal Access"
          controls="button, a, input, textarea, select"
        />
      )}
      <main className="flex flex-1 items-center justify-center px-4 py-8">
        <LazyMotion features={loadMotionFeatures} strict>
          <div className="w-full max-w-md rounded-2xl border border-slate-200 bg-white p-8 shadow-xl shadow-slate-200/60">
            <Logo className="h-14" />
            <h1 className="mt-4 text-center text-2xl font-bold tracking-tight text-slate-900">
              Vesk Retail Terminal
            </h1>
            <p className="mt-1 text-center text-sm text-slate-500">
              Select your terminal operating mode to proceed
            </p>

            <ModeSwitch mode={mode} onChange={chooseMode} />

            <div className="mt-4 space-y-4">
              <ErrorBanner text={error} />
              <AnimatePresence mode="wait" initial={false}>
                {mode === MODES.OFFLINE ? (
                  <m.div key="offline" {...panelMotion}>
                    <OfflinePanel busy={busy} onSubmit={startOffline} />
                  </m.div>
                ) : (
                  <m.div key="cloud" {...panelMotion}>
                    <CloudPanel busy={busy} onDesktop={onDesktop} onSubmit={signInToCloud} />
                  </m.div>
                )}
              </AnimatePresence>
            </div>
          </div>
        </LazyMotion>
      </main>
    </div>
  );
}

function ModeSwitch({ mode, onChange }) {
  const option = (value, label, Icon) => {
    const active = mode === value;
    return (
      <button
        type="button"
        role="tab"
        aria-selected={active}
        onClick={() => onChange(value)}
        className={`flex flex-1 items-center justify-center gap-2 rounded-md px-3 py-2 text-sm font-semibold transition ${
          active ? 'bg-white text-slate-900 shadow-sm' : 'text-slate-500 hover:text-slate-700'
        }`}
      >
        <Icon className={`h-4 w-4 ${active ? 'text-teal-600' : ''}`} aria-hidden="true" />
        {label}
      </button>
    );
  };
  return (
    <div
      role="tablist"
      aria-label="Operating mode"
      className="mt-6 flex gap-1 rounded-lg bg-slate-100 p-1"
    >
      {option(MODES.OFFLINE, '1. Total Offline', HardDrive)}
      {option(MODES.CLOUD, '2. Semi-Offline', Server)}
    </div>
  );
}

function OfflinePanel({ busy, onSubmit }) {
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
      className="space-y-4"
    >
      <div className="rounded-xl border border-teal-200 bg-teal-50/70 p-4">
        <div className="flex items-center gap-2 text-sm font-semibold text-teal-900">
          <ShieldCheck className="h-4 w-4 text-teal-600" aria-hidden="true" />
          Pure Offline Mode (Zero Online Data Transmission)
        </div>
        <p className="mt-2 text-xs leading-relaxed text-teal-800">
          Every sale, product and customer stays on this computer. Nothing is sent to the cloud, so
          the counter works without any network.
        </p>
      </div>
      <SubmitButton busy={busy}>
        <HardDrive className="h-4 w-4" aria-hidden="true" />
        Launch Offline POS Terminal
      </SubmitButton>
    </form>
  );
}

function CloudPanel({ busy, onDesktop, onSubmit }) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [cloudUrl, setCloudUrl] = useState(initialCloudUrl);
  const [showUrl, setShowUrl] = useState(false);

  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit({ email, password, cloudUrl });
      }}
      className="space-y-4"
    >
      <div>
        <FieldLabel htmlFor="login-email">Email Address</FieldLabel>
        <IconInput
          icon={Mail}
          id="login-email"
          type="email"
          required
          autoComplete="username"
          placeholder="owner@yourstore.com"
          value={email}
          onChange={(e) => setEmail(e.target.value)}
        />
      </div>
      <div>
        <FieldLabel htmlFor="login-password">Password</FieldLabel>
        <IconInput
          icon={Lock}
          id="login-password"
          type="password"
          required
          autoComplete="current-password"
          placeholder="••••••••••••"
          value={password}
          onChange={(e) => setPassword(e.target.value)}
        />
      </div>
      {onDesktop && (
        <div>
          <button
            type="button"
            onClick={() => setShowUrl((v) => !v)}
            className="text-xs font-medium text-teal-700 underline-offset-2 hover:underline"
          >
            {showUrl ? 'Hide Cloud Server URL' : 'Configure Cloud Server URL'}
          </button>
          {showUrl && (
            <div className="mt-2">
              <FieldLabel htmlFor="login-cloud-url">Cloud API Base URL</FieldLabel>
              <input
                id="login-cloud-url"
                type="text"
                spellCheck="false"
                placeholder="http://localhost:8000/api"
                value={cloudUrl}
                onChange={(e) => setCloudUrl(e.target.value)}
                className={`${inputClass} font-mono text-xs`}
              />
            </div>
          )}
        </div>
      )}
      <SubmitButton busy={busy}>
        Sign In to Cloud
        {!busy && <ArrowRight className="h-4 w-4" aria-hidden="true" />}
      </SubmitButton>
      <p className="text-center text-sm text-slate-500">
        Don&apos;t have a store account?{' '}
        <Link to="/register" className="font-semibold text-teal-700 hover:underline">
          Register your Company
        </Link>
      </p>
    </form>
  );
}
