import { Banknote, Boxes, TrendingUp, Wallet } from 'lucide-react';

const ICONS = [TrendingUp, Banknote, Wallet, Boxes];

export default function FigureCards({ cards }) {
  return (
    <ul className="grid gap-4 sm:grid-cols-2 xl:grid-cols-4" aria-label="Store figures">
      {cards.map(({ title, figure, caption }, index) => {
        const Icon = ICONS[index];
        return (
          <li
            key={title}
            aria-label={title}
            className="rounded-xl border border-slate-200 bg-white p-5 shadow-sm"
          >
            <div className="flex items-center justify-between">
              <h2 className="text-sm font-semibold text-slate-500">{title}</h2>
              <Icon className="h-5 w-5 text-emerald-600" aria-hidden="true" />
            </div>
            <p className="mt-2 text-2xl font-bold text-slate-900" data-figure>
              {figure}
            </p>
            <p className="mt-1 text-xs text-slate-500">{caption}</p>
          </li>
        );
      })}
    </ul>
  );
}
