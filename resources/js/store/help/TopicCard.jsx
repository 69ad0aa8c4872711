import { CircleCheck } from 'lucide-react';

// One topic of the manual: title, description and, when it has any, its steps.
export default function TopicCard({ topic }) {
  return (
    <article className="rounded-xl border border-slate-200 bg-white p-5 shadow-sm">
      <h3 className="flex items-start gap-2 text-base font-bold text-slate-900">
        <CircleCheck className="mt-0.5 h-5 w-5 shrink-0 text-emerald-600" aria-hidden="true" />
        {topic.title}
      </h3>
      <p className="mt-2 text-sm leading-relaxed text-slate-600">{topic.description}</p>
      {topic.steps.length > 0 && (
        <div className="mt-4 rounded-lg border border-slate-200 bg-slate-50 p-4">
          <p className="text-xs font-bold text-slate-500">Step-by-Step Instructions:</p>
          <ul className="mt-2 list-disc space-y-1.5 pl-5 text-sm leading-relaxed text-slate-700">
            {topic.steps.map((step) => (
              <li key={step}>{step}</li>
            ))}
          </ul>
        </div>
      )}
    </article>
  );
}
