// The action buttons of a row that can be blocked, edited and deleted; `children` come first
// after the block button (a link to the record, for instance).
import { Ban, Pencil, Trash2, Unlock } from 'lucide-react';
import { IconButton } from './ui.jsx';

// `titles`: {block, unblock, edit, remove}.
export default function RowActions({ blocked, titles, onToggle, onEdit, onDelete, children }) {
  return (
    <div className="flex items-center gap-1">
      {blocked ? (
        <IconButton icon={Unlock} title={titles.unblock} tone="green" onClick={onToggle} />
      ) : (
        <IconButton icon={Ban} title={titles.block} tone="amber" onClick={onToggle} />
      )}
      {children}
      <IconButton icon={Pencil} title={titles.edit} onClick={onEdit} />
      <IconButton icon={Trash2} title={titles.remove} tone="red" onClick={onDelete} />
    </div>
  );
}
