// QR images: from the configured QR image service when there is one, else drawn in the page,
// so UPI payments work with no network.
import QRCode from 'qrcode';

export function qrServiceUrl(service, text, size) {
  const joiner = service.includes('?') ? '&' : '?';
  return `${service}${joiner}size=${size}x${size}&data=${encodeURIComponent(text)}`;
}

export async function qrImageSource(text, size, service = import.meta.env.VITE_QR_IMAGE_SERVICE) {
  if (service) return qrServiceUrl(service, text, size);
  return QRCode.toDataURL(text, { width: size, margin: 1, errorCorrectionLevel: 'M' });
}
