// The two ways messages reach customers, picked by clicking a card.
import { Globe, Server } from 'lucide-react';
import { PROVIDERS } from './whatsappForm.js';

const METHODS = [
  {
    value: PROVIDERS.web,
    icon: Globe,
    title: 'Direct WhatsApp Web / Mobile',
    badge: 'Free / Zero Setup',
    text: 'Opens official WhatsApp chat pre-filled with invoice. 100% reliable, zero server costs or API bans.',
  },
  {
    value: PROVIDERS.cloudApi,
    icon: Server,
    title: 'Custom Cloud / Gateway API',
    badge: 'Automated',
    text: 'Sends automated messages in background via your Meta Cloud API, UltraMsg, or gateway webhook.',
  },
];

export default function DeliveryMethodCards({ value, onChange }) {
  return (
    <div role="radiogroup" aria-label="Delivery Method" className="grid gap-3 md:grid-cols-2">
      {METHODS.map(({ value: method, icon: Icon, title, badge, text }) => {
        const selected = value === method;
        return (
          <button
            key={method}
            type="button"
            role="radio"
            aria-checked={selected}
            onClick={() => onChange(method)}
            className={`rounded-xl border-2 p-4 text-left transition ${
              selected
                ? 'border-emerald-500 bg-emerald-50/60 shadow-sm'
                : 'border-slate-200 bg-white hover:border-slate-300'
            }`}
          >
            <span className="flex items-center justify-between gap-2">
              <span className="flex items-center gap-2 font-bold text-slate-900">
                <Icon className="h-5 w-5 text-emerald-600" aria-hidden="true" />
                {title}
              </span>
              <span className="shrink-0 rounded-full bg-slate-900 px-2 py-0.5 text-[10px] font-bold whitespace-nowrap text-white">
                {badge}
              </span>
            </span>
            <span className="mt-2 block text-xs text-slate-600">{text}</span>
          </button>
        );
      })}
    </div>
  );
}
