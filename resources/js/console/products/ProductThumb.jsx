// The 40-pixel image box of a product row: its image, else a box icon. An image that fails to
// load is hidden, leaving the box empty.
import { useState } from 'react';
import { Package } from 'lucide-react';
import { productImageSource } from './productRules.js';

const BOX =
  'flex h-10 w-10 shrink-0 items-center justify-center overflow-hidden rounded-lg border border-slate-200 bg-slate-50';

export default function ProductThumb({ product }) {
  const source = productImageSource(product);
  const [failed, setFailed] = useState(null);
  if (source && failed === source) return <span className={BOX} />;
  return (
    <span className={BOX}>
      {source ? (
        <img
          src={source}
          alt=""
          className="h-full w-full object-cover"
          onError={() => setFailed(source)}
        />
      ) : (
        <Package className="h-5 w-5 text-slate-400" aria-label="No image" />
      )}
    </span>
  );
}
