import { useEffect, useState } from 'react';

// Tile columns by screen width: 2, 3 from small screens (640 px), 4 from extra-large (1280 px).
export function columnsForWidth(width) {
  if (width >= 1280) return 4;
  if (width >= 640) return 3;
  return 2;
}

export function useGridColumns() {
  const [columns, setColumns] = useState(() => columnsForWidth(window.innerWidth));
  useEffect(() => {
    const onResize = () => setColumns(columnsForWidth(window.innerWidth));
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return columns;
}
