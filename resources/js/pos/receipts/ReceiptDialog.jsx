export default function ReceiptDialog() { return null; }
