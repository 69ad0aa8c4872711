// A page inside its workspace layout. Both may still be loading: the layout's wait shows an empty
// screen, the page's wait an empty page area inside the layout already on screen.
import { Suspense } from 'react';

export default function LayoutPage({ layout: Layout, page: Page }) {
  return (
    <Suspense fallback={null}>
      <Layout>
        <Suspense fallback={null}>
          <Page />
        </Suspense>
      </Layout>
    </Suspense>
  );
}
