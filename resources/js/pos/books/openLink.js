// Outside links (WhatsApp chats) open in a new window that cannot reach back into this page.
export function openInNewWindow(url) {
  window.open(url, '_blank', 'noopener,noreferrer');
}
