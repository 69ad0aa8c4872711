import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../css/app.css';

createRoot(document.getElementById('root')).render(
  <StrictMode>
    <main className="min-h-screen grid place-items-center bg-slate-50 text-slate-800">Vesk</main>
  </StrictMode>,
);
