// The front-end's own window caption on the desktop: logo, caption, and the three window buttons
// that talk to the host through the bridge. A press on the strip outside its controls moves the
// window.
import { useState } from 'react';
import { Copy, Minus, Square, X } from 'lucide-react';
import { callBridge, hasBridge, startDragUnlessOn } from './desktopBridge.js';

export const TITLEBAR_CONTROLS = 'button, a, input, select';

export default function DesktopTitleBar({
  caption,
  controls = TITLEBAR_CONTROLS,
  fixed = false,
  onCloseWithoutBridge,
}) {
  // The page never learns the real window state; the flag simply flips with each press.
  const [maximized, setMaximized] = useState(false);

  const toggleMaximize = () => {
    callBridge('toggleMaximize');
    setMaximized((v) => !v);
  };
  const close = () => {
    if (!hasBridge() && onCloseWithoutBridge) onCloseWithoutBridge();
    else callBridge('close');
  };

  const position = fixed ? 'fixed inset-x-0 top-0 z-50' : 'relative shrink-0';
  return (
    <div
      data-testid="desktop-titlebar"
      onMouseDown={(event) => startDragUnlessOn(event, controls)}
      className={`${position} flex h-8 items-center justify-between border-b border-slate-700 bg-slate-900 text-slate-200 select-none`}
    >
      <div className="flex min-w-0 items-center gap-2.5 pl-3">
        <img
          src="/img/logo-trans.png"
          alt=""
          className="h-4 w-auto brightness-0 invert"
          draggable="false"
        />
        <span className="truncate text-xs font-medium tracking-wide">{caption}</span>
      </div>
      <div className="flex h-full">
        <TitleButton label="Minimize" width="w-10" onClick={() => callBridge('minimize')}>
          <Minus className="h-3.5 w-3.5" />
        </TitleButton>
        <TitleButton
          label={maximized ? 'Restore' : 'Maximize'}
          width="w-10"
          onClick={toggleMaximize}
        >
          {maximized ? <Copy className="h-3 w-3" /> : <Square className="h-3 w-3" />}
        </TitleButton>
        <TitleButton label="Close" width="w-11" danger onClick={close}>
          <X className="h-4 w-4" />
        </TitleButton>
      </div>
    </div>
  );
}

function TitleButton({ label, width, danger = false, onClick, children }) {
  const hover = danger ? 'hover:bg-red-600 hover:text-white' : 'hover:bg-slate-700';
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      className={`flex h-full ${width} items-center justify-center text-slate-300 transition-colors ${hover}`}
    >
      {children}
    </button>
  );
}
