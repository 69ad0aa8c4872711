// Marks a row whose change waits in this device's queue: "Delete pending" until the delete is
// sent (the cloud still has the record), "Sync pending" for a record made or changed here.
const TAGS = {
  delete: { text: 'Delete pending', className: 'bg-red-100 text-red-700' },
  sync: { text: 'Sync pending', className: 'bg-amber-100 text-amber-800' },
};

export default function PendingTag({ state }) {
  const tag = TAGS[state];
  if (!tag) return null;
  return (
    <span
      className={`ml-2 inline-block rounded-full px-2 py-0.5 text-[11px] font-semibold whitespace-nowrap ${tag.className}`}
    >
      {tag.text}
    </span>
  );
}
