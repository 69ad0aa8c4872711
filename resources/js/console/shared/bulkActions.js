// Bulk actions of a selectable list: each confirms with the action's key and the number of rows,
// POSTs {action, ids} to the list's bulk path, then clears the selection and reloads.

// `actions`: [{label, action, icon, variant}]; `noun`: "store", "user", "product".
export function bulkActionsFor(list, { url, noun, actions }) {
  return actions.map(({ label, action, icon, variant }) => ({
    label,
    icon,
    variant,
    onClick: async (ids) => {
      const result = await list.writeAndReload({
        confirmText: `Are you sure you want to perform '${action}' on ${ids.length} ${noun}(s)?`,
        request: { method: 'post', url, data: { action, ids } },
        failurePrefix: 'Bulk action failed: ',
      });
      if (result.ok) list.clearSelection();
    },
  }));
}
