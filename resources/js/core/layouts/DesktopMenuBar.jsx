// The desktop-software layout's menu bar: logo, seven menus and the window buttons. A press on
// the bar's empty space moves the window on the desktop.
import { useState } from 'react';
import { Copy, Minus, Square, X } from 'lucide-react';
import { DESKTOP_MENUS } from './desktopMenus.js';
import { startDragUnlessOn } from './desktopBridge.js';

const MENU_BAR_CONTROLS = 'button, input, a, select';

export default function DesktopMenuBar({ onItem, windowControls }) {
  const [openMenu, setOpenMenu] = useState(null);

  const choose = (item) => {
    setOpenMenu(null);
    onItem(item);
  };

  return (
    <>
      {openMenu && (
        <div
          data-testid="menu-dismiss-layer"
          className="fixed inset-0 z-40"
          onMouseDown={() => setOpenMenu(null)}
        />
      )}
      <div
        onMouseDown={(event) => startDragUnlessOn(event, MENU_BAR_CONTROLS)}
        className="relative z-50 flex h-8 shrink-0 items-center justify-between border-b border-slate-300 bg-white"
      >
        <div className="flex h-full items-center">
          <img
            src="/img/logo-trans.png"
            alt="Vesk"
            className="mr-2 ml-2.5 h-4 w-auto"
            draggable="false"
          />
          <div role="menubar" className="flex h-full items-center">
            {DESKTOP_MENUS.map((menu) => (
              <Menu
                key={menu.title}
                menu={menu}
                open={openMenu === menu.title}
                onToggle={() =>
                  setOpenMenu((current) => (current === menu.title ? null : menu.title))
                }
                onChoose={choose}
              />
            ))}
          </div>
        </div>
        <WindowButtons {...windowControls} />
      </div>
    </>
  );
}

function Menu({ menu, open, onToggle, onChoose }) {
  return (
    <div className="relative h-full">
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={onToggle}
        className={`h-full px-2.5 text-xs ${open ? 'bg-blue-600 text-white' : 'text-slate-700 hover:bg-slate-100'}`}
      >
        {menu.title}
      </button>
      {open && (
        <div
          role="menu"
          aria-label={menu.title}
          className="absolute top-full left-0 z-50 min-w-60 border border-slate-300 bg-white py-1 text-xs shadow-lg"
        >
          {menu.items.map((item, i) =>
            item.separator ? (
              <div key={`sep-${i}`} role="separator" className="my-1 border-t border-slate-200" />
            ) : (
              <MenuItem key={item.label} item={item} onChoose={onChoose} />
            ),
          )}
        </div>
      )}
    </div>
  );
}

function MenuItem({ item, onChoose }) {
  const tone = item.disabled
    ? 'cursor-not-allowed text-slate-400'
    : item.highlighted
      ? 'bg-blue-50 font-semibold text-blue-700 hover:bg-blue-600 hover:text-white'
      : 'text-slate-700 hover:bg-blue-600 hover:text-white';
  return (
    <button
      type="button"
      role="menuitem"
      disabled={item.disabled}
      onClick={() => onChoose(item)}
      className={`flex w-full items-center justify-between gap-6 px-3 py-1.5 text-left ${tone}`}
    >
      <span className="flex items-center gap-2">
        {item.label}
        {item.tag && (
          <span className="rounded bg-slate-100 px-1 py-px text-[9px] font-semibold tracking-wide text-slate-500 uppercase">
            {item.tag}
          </span>
        )}
      </span>
      {item.hint && <span className="opacity-60">{item.hint}</span>}
    </button>
  );
}

function WindowButtons({ maximized, minimize, toggleMaximize, close }) {
  const base = 'flex h-full items-center justify-center text-slate-600 transition-colors';
  return (
    <div className="flex h-full">
      <button
        type="button"
        title="Minimize"
        aria-label="Minimize"
        onClick={minimize}
        className={`${base} w-8 hover:bg-slate-200`}
      >
        <Minus className="h-3.5 w-3.5" />
      </button>
      <button
        type="button"
        title={maximized ? 'Restore' : 'Maximize'}
        aria-label={maximized ? 'Restore' : 'Maximize'}
        onClick={toggleMaximize}
        className={`${base} w-8 hover:bg-slate-200`}
      >
        {maximized ? <Copy className="h-3 w-3" /> : <Square className="h-3 w-3" />}
      </button>
      <button
        type="button"
        title="Close / Exit"
        aria-label="Close / Exit"
        onClick={close}
        className={`${base} w-9 hover:bg-red-600 hover:text-white`}
      >
        <X className="h-4 w-4" />
      </button>
    </div>
  );
}
