// Stand-in for a page that has not been built yet: shows the page's name so its route can be
// opened and checked.
export default function PlaceholderPage({ title }) {
  return (
    <section className="p-8">
      <h1 className="text-2xl font-semibold text-slate-800">{title}</h1>
    </section>
  );
}

export function placeholderPage(title) {
  const Page = () => <PlaceholderPage title={title} />;
  Page.displayName = title.replace(/\s+/g, '');
  return Page;
}
