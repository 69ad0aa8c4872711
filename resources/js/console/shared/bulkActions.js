// Bulk actions of a selectable list: each confirms with the number of rows, POSTs {action, ids}
// to the list's bulk path, then clears the selection and reloads.

// `actions`: [{label, action, icon, variant, confirmText(count)}]; without its own confirm text an
// action asks "Are you sure you want to perform '<action>' on <count> <noun>(s)?".
// `failurePrefix` starts the alert of a refused action.
export function bulkActionsFor(
  list,
  { url, noun, actions, failurePrefix = 'Bulk action failed: ' },
) {
  return actions.map(({ label, action, icon, variant, confirmText }) => ({
    label,
    icon,
    variant,
    onClick: async (ids) => {
      const result = await list.writeAndReload({
        confirmText: confirmText
          ? confirmText(ids.length)
          : `Are you sure you want to perform '${action}' on ${ids.length} ${noun}(s)?`,
        request: { method: 'post', url, data: { action, ids } },
        failurePrefix,
      });
      if (result.ok) list.clearSelection();
    },
  }));
}
