/*
 * Gathers a store's headline figures from separate queries: sales totals over all orders and over
 * one date, then counts and sums over products, customers and users.
 */
#include "storage/dashboard.h"

#include "storage/orders.h"

namespace vesk::cloud::storage {

StoreMetrics store_metrics(Connection &c, int64_t store, const std::string &today,
                           double low_stock) {
  StoreMetrics m;
  SalesTotals all = sales_totals(c, store, {});
  OrderFilter todays;
  todays.date = today;
  SalesTotals of_today = sales_totals(c, store, todays);
  m.total_orders = all.orders, m.total_sales = all.amount;
  m.today_orders = of_today.orders, m.today_sales = of_today.amount;
  {
    // Stock equal to the limit counts as low: with a limit of 5, stocks of 3, 5 and 8 give 2. SUM
    // over no rows is NULL, hence the COALESCE.
    auto row = c.query("SELECT COUNT(*) AS products, COALESCE(SUM(CASE WHEN stock <= ? THEN 1 ELSE "
                       "0 END), 0) AS low FROM products WHERE store_id = ?",
                       {low_stock, store});
    // An aggregate without GROUP BY yields one row even when nothing matches, so the result needs
    // no test.
    row.next();
    m.total_products = row.integer("products");
    m.low_stock_count = row.integer("low");
  }
  {
    auto row =
        c.query("SELECT COUNT(*) AS customers, COALESCE(SUM(total_due_minor), 0) AS dues FROM "
                "customers WHERE store_id = ?",
                {store});
    row.next();
    m.total_customers = row.integer("customers");
    m.total_dues = row.integer("dues");
  }
  auto row = c.query("SELECT COUNT(*) AS staffs FROM users WHERE store_id = ?", {store});
  row.next();
  m.total_staffs = row.integer("staffs");
  return m;
}

} // namespace vesk::cloud::storage
