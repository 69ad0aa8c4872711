/*
 * Turns storage records into the JSON objects that the platform's answers carry. Lists, the store
 * detail and single-record answers share these builders, so renaming or dropping a key changes all
 * of them at once. Each row nests its store through store_ref, and money goes out through
 * money::to_json. A missing optional value becomes null so that the key is still there; only the
 * store's currency is left out instead.
 */
#include "api/platform/rows.h"

#include "api/money.h"

namespace vesk::cloud::api::platform {

using json = nlohmann::json;

json store_ref(int64_t id, const std::string &name, const std::optional<std::string> &currency) {
  json store = {{"id", id}, {"name", name}};
  if (currency)
    store["currency"] = *currency;
  return store;
}

json user_row(const storage::User &u, const std::optional<std::string> &store_name) {
  // The nested store needs both the id and the name, so a user whose store name was not found
  // still shows store_id beside a null store. has_pin tells only whether a hash is stored.
  return {{"id", u.id},
          {"name", u.name},
          {"email", u.email},
          {"phone", u.phone},
          {"rank", u.rank},
          {"role", u.role},
          {"status", u.status},
          {"store_id", u.store_id ? json(*u.store_id) : json(nullptr)},
          {"store", u.store_id && store_name ? store_ref(*u.store_id, *store_name) : json(nullptr)},
          {"has_pin", u.pin_hash.has_value()},
          {"created_at", u.created_at}};
}

// The tax is worked out, not read: a bill of 1000 less a discount of 100 with an amount of 990
// leaves 90. A negative remainder is shown as 0.
json order_row(const storage::platform::LedgerEntry &e) {
  const storage::Order &o = e.order;
  // Parsing without exceptions turns damaged text into a value that is no array. The order then
  // shows an empty item list, and the rest of the answer is unaffected.
  json items = json::parse(o.items, nullptr, false);
  // The amount is the lines less the discount plus the tax, so the tax is what remains.
  int64_t tax = std::max<int64_t>(0, o.amount - o.bill_amount + o.discount);
  json store = store_ref(e.store_id, e.store_name, e.store_currency);
  store["phone"] = e.store_phone;
  // Some values go out under two keys: order_number and inv_id are the same, as are subtotal and
  // bill_amount. Change both of a pair together.
  return {{"id", o.id},
          {"order_number", o.inv_id},
          {"inv_id", o.inv_id},
          {"offline_id", o.offline_id},
          {"created_at", o.created_at},
          {"date", o.date},
          {"time", o.time},
          {"store_id", e.store_id},
          {"store", std::move(store)},
          {"customer_id", o.customer_id ? json(*o.customer_id) : json(nullptr)},
          {"customer_name", o.customer_name},
          {"customer_phone", o.customer_phone ? json(*o.customer_phone) : json(nullptr)},
          {"user_id", o.user_id ? json(*o.user_id) : json(nullptr)},
          {"user", o.user_id && e.user_name ? json{{"id", *o.user_id}, {"name", *e.user_name}}
                                            : json(nullptr)},
          {"payment_method", o.payment_method},
          {"amount", money::to_json(o.amount)},
          {"subtotal", money::to_json(o.bill_amount)},
          {"bill_amount", money::to_json(o.bill_amount)},
          {"discount", money::to_json(o.discount)},
          {"tax", money::to_json(tax)},
          {"paid", money::to_json(o.paid)},
          {"due", money::to_json(o.due)},
          {"status", o.status},
          {"items", items.is_array() ? items : json::array()}};
}

json product_row(const storage::platform::CatalogueEntry &e) {
  const storage::Product &p = e.product;
  // The category object needs both id and name; with the id alone, category_id is filled and
  // category is null.
  return {{"id", p.id},
          {"name", p.name},
          {"barcode", p.barcode},
          {"sku", p.sku},
          {"store_id", e.store_id},
          {"store", store_ref(e.store_id, e.store_name, e.store_currency)},
          {"category_id", p.category_id ? json(*p.category_id) : json(nullptr)},
          {"category", p.category_id && p.category_name
                           ? json{{"id", *p.category_id}, {"name", *p.category_name}}
                           : json(nullptr)},
          {"price", money::to_json(p.price)},
          {"cost_price", money::to_json(p.cost_price)},
          {"stock", p.stock},
          {"unit", p.unit},
          {"tax_percent", p.tax_percent},
          {"status", p.status},
          {"created_at", e.created_at}};
}

json customer_row(const storage::platform::DirectoryEntry &e) {
  // total_orders and orders_count are the same count, and last_order_date is null when there is no
  // last order.
  return {{"id", e.id},
          {"customer_name", e.name},
          {"customer_phone", e.phone},
          {"email", e.email},
          {"store_id", e.store_id},
          {"store", store_ref(e.store_id, e.store_name, e.store_currency)},
          {"total_orders", e.orders_count},
          {"orders_count", e.orders_count},
          {"total_spent", money::to_json(e.total_spent)},
          {"total_due", money::to_json(e.total_due)},
          {"last_order_date", e.last_order_at ? json(*e.last_order_at) : json(nullptr)}};
}

} // namespace vesk::cloud::api::platform
