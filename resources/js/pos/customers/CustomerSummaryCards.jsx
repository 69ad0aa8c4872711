// The three figures above the customer book.
import { IndianRupee, UserCheck, Users } from 'lucide-react';
import SummaryCard from '../books/SummaryCard.jsx';
import { formatMoney, toAmount } from '../books/money.js';

export default function CustomerSummaryCards({ summary, listLength, cur }) {
  const outstanding = summary.total_outstanding_due ?? summary.total_due ?? 0;
  return (
    <div className="grid gap-4 md:grid-cols-3">
      <SummaryCard
        icon={IndianRupee}
        tone="red"
        title="Total Outstanding Due"
        value={formatMoney(cur, outstanding)}
        caption={`Across ${toAmount(summary.customers_with_due)} accounts`}
      />
      <SummaryCard
        icon={UserCheck}
        tone="amber"
        title="Customers with Dues"
        value={toAmount(summary.customers_with_due)}
        caption="Pending settlement"
      />
      <SummaryCard
        icon={Users}
        tone="indigo"
        title="Total Customers"
        value={summary.total_customers ?? listLength}
        caption="Registered in store"
      />
    </div>
  );
}
