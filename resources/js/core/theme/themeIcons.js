import { LayoutDashboard, MonitorCog, Calculator } from 'lucide-react';

export const THEME_ICONS = {
  web: LayoutDashboard,
  csharp: MonitorCog,
  tally: Calculator,
};
