// The dashboard's figures: the metrics record the page starts from, and the four cards' texts
// from a metrics record and the signed-in store record.

export const INITIAL_METRICS = Object.freeze({
  today_sales: 0,
  total_sales: 0,
  total_orders: 0,
  total_products: 0,
  total_staffs: 1,
  current_balance: 0,
});

const DEFAULT_CURRENCY = 'Rs.';

function amountOf(value) {
  const number = Number(value ?? 0);
  return Number.isFinite(number) ? number : 0;
}

// "<currency> <value with 2 decimals>"; a missing or unreadable value counts as 0.
export function moneyText(currency, value) {
  return `${currency || DEFAULT_CURRENCY} ${amountOf(value).toFixed(2)}`;
}

// The store record's balance is the drawer's own figure; it gives way to the metrics only when
// the record has none (absent, empty or zero).
export function drawerBalance(store, metrics) {
  const balance = store?.balance;
  const unset =
    balance === undefined || balance === null || balance === '' || Number(balance) === 0;
  return unset ? amountOf(metrics?.current_balance) : amountOf(balance);
}

function countText(value) {
  return String(value ?? 0);
}

export function dashboardCards(metrics, store) {
  const currency = store?.currency;
  return [
    {
      title: "Today's Sales",
      figure: moneyText(currency, metrics.today_sales),
      caption: 'Counter sales revenue today',
    },
    {
      title: 'All-Time Revenue',
      figure: moneyText(currency, metrics.total_sales),
      caption: `${countText(metrics.total_orders)} total completed orders`,
    },
    {
      title: 'Cash Drawer Balance',
      figure: moneyText(currency, drawerBalance(store, metrics)),
      caption: 'Net physical register cash',
    },
    {
      title: 'Active Products',
      figure: countText(metrics.total_products),
      caption: 'Barcoded inventory items',
    },
  ];
}
