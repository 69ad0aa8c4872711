#include "storage/dashboard.h"

namespace vesk::cloud::storage {

StoreMetrics store_metrics(Connection &c, int64_t store, const std::string &today,
                           double low_stock) {
  StoreMetrics m;
  {
    auto row =
        c.query("SELECT COUNT(*) AS orders, COALESCE(SUM(amount_minor), 0) AS sales, "
                "COALESCE(SUM(CASE WHEN date = ? THEN 1 ELSE 0 END), 0) AS today_orders, "
                "COALESCE(SUM(CASE WHEN date = ? THEN amount_minor ELSE 0 END), 0) AS today_sales "
                "FROM orders WHERE store_id = ?",
                {today, today, store});
    row.next();
    m.total_orders = row.integer("orders");
    m.total_sales = row.integer("sales");
    m.today_orders = row.integer("today_orders");
    m.today_sales = row.integer("today_sales");
  }
  {
    auto row = c.query("SELECT COUNT(*) AS products, COALESCE(SUM(CASE WHEN stock <= ? THEN 1 ELSE "
                       "0 END), 0) AS low FROM products WHERE store_id = ?",
                       {low_stock, store});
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
