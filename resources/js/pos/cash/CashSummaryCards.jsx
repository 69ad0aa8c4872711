// The drawer's three figures.
import { ArrowDownLeft, ArrowUpRight, Wallet } from 'lucide-react';
import SummaryCard from '../books/SummaryCard.jsx';
import { formatMoney } from '../books/money.js';

export default function CashSummaryCards({ summary, cur }) {
  return (
    <div className="grid gap-4 md:grid-cols-3">
      <SummaryCard
        icon={Wallet}
        tone="indigo"
        title="Cash Drawer Balance"
        value={formatMoney(cur, summary.current_balance)}
        caption="Live store register cash"
      />
      <SummaryCard
        icon={ArrowDownLeft}
        tone="green"
        title="Total Inflow (Cash In)"
        value={formatMoney(cur, summary.total_cash_in)}
        caption="Sales + manual cash deposits"
      />
      <SummaryCard
        icon={ArrowUpRight}
        tone="red"
        title="Total Outflow (Cash Out)"
        value={formatMoney(cur, summary.total_cash_out)}
        caption="Store expenses & cash withdrawals"
      />
    </div>
  );
}
