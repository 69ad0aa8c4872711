// Entry of the web front-end: providers around the route table, then the service worker.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import '../css/app.css';
import { loadHttpClient } from './core/api/apiClient.js';
import { loadOfflineApiRouter, loadOfflineStore } from './core/offline/onDemand.js';
import { AuthProvider } from './core/session/AuthContext.jsx';
import { SyncProvider } from './core/sync/SyncContext.jsx';
import { ThemeProvider } from './core/theme/ThemeContext.jsx';
import AppRoutes from './routes/AppRoutes.jsx';
import { preloadAfterLoad, preloadInBackground } from './routes/lazyModules.js';
import { registerServiceWorker } from './routes/serviceWorker.js';
import { warmStart } from './routes/warmStart.js';

warmStart(window.location.pathname);

createRoot(document.getElementById('root')).render(
  <StrictMode>
    <BrowserRouter>
      <AuthProvider>
        <ThemeProvider>
          <SyncProvider>
            <AppRoutes />
          </SyncProvider>
        </ThemeProvider>
      </AuthProvider>
    </BrowserRouter>
  </StrictMode>,
);

registerServiceWorker();
// Everything a signed-in terminal needs once the network is gone.
[loadHttpClient, loadOfflineStore, loadOfflineApiRouter].forEach(preloadInBackground);
preloadAfterLoad();
