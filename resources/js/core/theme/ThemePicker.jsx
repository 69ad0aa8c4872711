// Drop-down for switching the store layout theme; the upcoming theme is listed but inert.
import { useEffect, useRef, useState } from 'react';
import { Check, ChevronDown, Palette } from 'lucide-react';
import { useTheme } from './ThemeContext.jsx';
import { UPCOMING_THEME } from './themes.js';
import { THEME_ICONS } from './themeIcons.js';

export default function ThemePicker({ compact = false }) {
  const { theme, setTheme, THEMES } = useTheme();
  const [open, setOpen] = useState(false);
  const rootRef = useRef(null);
  const themes = Object.values(THEMES);
  const current = themes.find((t) => t.id === theme) ?? themes[0];
  const CurrentIcon = THEME_ICONS[current.id] ?? Palette;

  useEffect(() => {
    if (!open) return undefined;
    const closeOnOutsidePress = (event) => {
      if (rootRef.current && !rootRef.current.contains(event.target)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOnOutsidePress);
    return () => document.removeEventListener('mousedown', closeOnOutsidePress);
  }, [open]);

  const choose = (id) => {
    setTheme(id);
    setOpen(false);
  };

  const height = compact ? 'h-8 text-xs' : 'h-9 text-sm';
  return (
    <div className="relative" ref={rootRef}>
      <button
        type="button"
        title="Switch Layout Theme"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className={`flex ${height} items-center gap-2 rounded-lg border border-slate-200 bg-white px-2.5 font-medium text-slate-700 shadow-sm transition hover:border-slate-300 hover:bg-slate-50`}
      >
        <CurrentIcon className="h-4 w-4 text-teal-600" aria-hidden="true" />
        <span className="hidden lg:inline">{current.name}</span>
        <span className="rounded bg-slate-100 px-1.5 py-0.5 text-[10px] font-semibold tracking-wide text-slate-500 uppercase">
          Theme
        </span>
        <ChevronDown className="h-3.5 w-3.5 text-slate-400" aria-hidden="true" />
      </button>
      {open && (
        <div
          role="listbox"
          aria-label="Select Application Theme"
          className="absolute right-0 z-50 mt-2 w-72 rounded-xl border border-slate-200 bg-white p-2 text-left shadow-xl"
        >
          <p className="px-2 pt-1 pb-2 text-[11px] font-semibold tracking-wide text-slate-400 uppercase">
            Select Application Theme
          </p>
          {themes.map((t) => {
            const Icon = THEME_ICONS[t.id] ?? Palette;
            const active = t.id === current.id;
            return (
              <button
                key={t.id}
                type="button"
                role="option"
                aria-selected={active}
                onClick={() => choose(t.id)}
                className={`mb-1 flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left transition ${
                  active ? 'bg-slate-900 text-white' : 'text-slate-700 hover:bg-slate-100'
                }`}
              >
                <Icon
                  className={`h-5 w-5 shrink-0 ${active ? 'text-teal-300' : 'text-slate-500'}`}
                  aria-hidden="true"
                />
                <span className="min-w-0 flex-1">
                  <span className="block text-sm font-semibold">{t.name}</span>
                  <span className={`block text-xs ${active ? 'text-slate-300' : 'text-slate-500'}`}>
                    {t.description}
                  </span>
                </span>
                {active && <Check className="h-4 w-4 text-teal-300" aria-label="Current theme" />}
              </button>
            );
          })}
          <UpcomingThemeEntry />
        </div>
      )}
    </div>
  );
}

function UpcomingThemeEntry() {
  const Icon = THEME_ICONS[UPCOMING_THEME.id];
  return (
    <div
      aria-disabled="true"
      className="flex items-center gap-3 rounded-lg border border-dashed border-slate-300 px-3 py-2.5 opacity-60"
    >
      <Icon className="h-5 w-5 shrink-0 text-slate-400" aria-hidden="true" />
      <span className="min-w-0 flex-1">
        <span className="flex items-center gap-2 text-sm font-semibold text-slate-600">
          {UPCOMING_THEME.name}
          <span className="rounded bg-amber-100 px-1.5 py-0.5 text-[10px] font-semibold text-amber-700 uppercase">
            Upcoming
          </span>
        </span>
        <span className="block text-xs text-slate-500">Under active development</span>
      </span>
    </div>
  );
}
