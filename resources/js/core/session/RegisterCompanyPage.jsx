// Company registration: creates a store and its owner in the cloud, then opens the store.
import { useRef, useState } from 'react';
import { Link, Navigate, useNavigate } from 'react-router';
import { motion } from 'framer-motion';
import { Building2, Lock, Mail, MapPin, Phone, Rocket, User } from 'lucide-react';
import { leaveTotalOfflineMode } from '../offline/localKeys.js';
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
import { pathAfterRegistration, pathFromRegisterWhenSignedIn } from './landing.js';
import { CURRENCY_OPTIONS, EMPTY_REGISTRATION, registrationProblem } from './registrationForm.js';
import { registrationErrorText } from './sessionAnswer.js';

export default function RegisterCompanyPage() {
  const { user, registerCompany } = useAuth();
  const navigate = useNavigate();
  const [onDesktop] = useState(isDesktop);
  const [form, setForm] = useState(EMPTY_REGISTRATION);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const registering = useRef(false);

  if (user && !registering.current)
    return <Navigate to={pathFromRegisterWhenSignedIn(user)} replace />;

  const set = (key) => (event) => setForm((f) => ({ ...f, [key]: event.target.value }));

  const submit = async (event) => {
    event.preventDefault();
    setError('');
    const problem = registrationProblem(form);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    registering.current = true;
    try {
      leaveTotalOfflineMode();
      await registerCompany(form);
      navigate(pathAfterRegistration());
    } catch (err) {
      registering.current = false;
      setError(registrationErrorText(err));
    } finally {
      setBusy(false);
    }
  };

  const field = (key, label, { required = false, icon, span = 'md:col-span-3', ...inputProps }) => (
    <div className={span}>
      <FieldLabel htmlFor={`register-${key}`} required={required}>
        {label}
      </FieldLabel>
      <IconInput
        icon={icon}
        id={`register-${key}`}
        required={required}
        value={form[key]}
        onChange={set(key)}
        {...inputProps}
      />
    </div>
  );

  return (
    <div className="min-h-screen bg-gradient-to-br from-slate-100 via-slate-50 to-teal-50">
      {onDesktop && <DesktopTitleBar caption="Vesk Suite — Register Company" fixed />}
      <main className={`flex justify-center px-4 pb-10 ${onDesktop ? 'pt-16' : 'pt-10'}`}>
        <motion.div
          initial={{ opacity: 0, y: 8 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.2 }}
          className="w-full max-w-2xl rounded-2xl border border-slate-200 bg-white p-8 shadow-xl shadow-slate-200/60"
        >
          <Logo className="h-12" />
          <h1 className="mt-4 text-center text-2xl font-bold tracking-tight text-slate-900">
            Register Your Company
          </h1>
          <p className="mt-1 text-center text-sm text-slate-500">
            Set up your store in seconds and start managing sales effortlessly
          </p>
          <div className="mt-5">
            <ErrorBanner text={error} />
          </div>
          <form onSubmit={submit} className="mt-5 grid grid-cols-1 gap-4 md:grid-cols-6">
            {field('company_name', 'Store / Company Name', {
              required: true,
              icon: Building2,
              placeholder: 'e.g. Metro Mart',
            })}
            {field('name', 'Owner Full Name', {
              required: true,
              icon: User,
              placeholder: 'e.g. Asha Verma',
              autoComplete: 'name',
            })}
            {field('email', 'Email Address', {
              required: true,
              icon: Mail,
              type: 'email',
              placeholder: 'owner@metromart.com',
              autoComplete: 'email',
            })}
            {field('phone', 'Phone Number', {
              icon: Phone,
              type: 'tel',
              placeholder: '+91 9876543210',
              autoComplete: 'tel',
            })}
            <div className="md:col-span-2">
              <FieldLabel htmlFor="register-currency">Currency</FieldLabel>
              <select
                id="register-currency"
                value={form.currency}
                onChange={set('currency')}
                className={inputClass}
              >
                {CURRENCY_OPTIONS.map((c) => (
                  <option key={c.value} value={c.value}>
                    {c.label}
                  </option>
                ))}
              </select>
            </div>
            {field('address', 'Store Address / City', {
              icon: MapPin,
              span: 'md:col-span-4',
              placeholder: 'e.g. 12 Market Street, Central City',
            })}
            {field('password', 'Password', {
              required: true,
              icon: Lock,
              type: 'password',
              placeholder: 'At least 6 characters',
              autoComplete: 'new-password',
            })}
            {field('password_confirmation', 'Confirm Password', {
              required: true,
              icon: Lock,
              type: 'password',
              placeholder: 'Re-enter password',
              autoComplete: 'new-password',
            })}
            <div className="pt-2 md:col-span-6">
              <SubmitButton busy={busy}>
                {!busy && <Rocket className="h-4 w-4" aria-hidden="true" />}
                Create Account &amp; Start Free
              </SubmitButton>
              <p className="mt-4 text-center text-sm text-slate-500">
                Already have an account?{' '}
                <Link to="/login" className="font-semibold text-teal-700 hover:underline">
                  Sign In
                </Link>
              </p>
            </div>
          </form>
        </motion.div>
      </main>
    </div>
  );
}
