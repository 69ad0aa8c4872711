import { SECTION_ICONS } from './sectionIcons.js';

// The manual's sections; the chosen one is highlighted.
export default function SectionList({ sections, chosen, onChoose }) {
  return (
    <nav
      aria-labelledby="help-sections-heading"
      className="h-fit rounded-xl border border-slate-200 bg-white p-3 shadow-sm"
    >
      <h3 id="help-sections-heading" className="px-2 pt-1 pb-2 text-xs font-bold text-slate-500">
        Manual Sections
      </h3>
      <ul className="space-y-1">
        {sections.map(({ id, name }) => {
          const Icon = SECTION_ICONS[id];
          const current = id === chosen;
          return (
            <li key={id}>
              <button
                type="button"
                aria-pressed={current}
                onClick={() => onChoose(id)}
                className={`flex w-full items-center gap-2.5 rounded-lg px-3 py-2 text-left text-sm font-medium transition ${
                  current ? 'bg-slate-900 text-white' : 'text-slate-700 hover:bg-slate-100'
                }`}
              >
                {Icon && <Icon className="h-4 w-4 shrink-0" aria-hidden="true" />}
                {name}
              </button>
            </li>
          );
        })}
      </ul>
    </nav>
  );
}
