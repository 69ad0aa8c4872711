import { useEffect, useState } from 'react';
import { qrImageSource } from './qrImage.js';

export default function UpiQrImage({ text, size = 180, alt = 'Scan UPI QR' }) {
  const [image, setImage] = useState({ text: null, src: '' });

  useEffect(() => {
    let current = true;
    qrImageSource(text, size)
      .then((src) => current && setImage({ text, src }))
      .catch((error) => console.warn('QR image failed:', error));
    return () => {
      current = false;
    };
  }, [text, size]);

  if (image.text !== text) {
    return (
      <div style={{ width: size, height: size }} className="animate-pulse rounded bg-slate-100" />
    );
  }
  return <img src={image.src} alt={alt} width={size} height={size} className="rounded" />;
}
