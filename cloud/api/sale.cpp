#include "api/sale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <utility>

#include "api/clock.h"
#include "api/customers.h"
#include "api/drawer.h"
#include "api/input.h"
#include "api/money.h"
#include "api/records.h"
#include "messaging/outbox.h"
#include "security/credentials.h"
#include "storage/customers.h"
#include "storage/orders.h"
#include "storage/products.h"

namespace vesk::cloud::api::sale {

using json = nlohmann::json;

namespace {

constexpr size_t kMaxItems = 1000;

std::string first_text(const json &body, std::initializer_list<const char *> keys) {
  for (const char *key : keys)
    if (std::string value = input::text(body, key); !value.empty())
      return value;
  return "";
}

// Reads a number of a line or of the sale into `out`: finite, from 0 to the money bound; absent
// is 0. False when the value is not such a number.
bool bounded(const json &body, const char *key, double &out) {
  out = 0;
  if (!body.is_object() || !input::given(body, key))
    return true;
  auto value = input::number(body, key);
  if (!value || *value < 0 || *value > money::kMaxAmount)
    return false;
  out = *value;
  return true;
}

// The cart lines' sum of price x quantity and the tax on it; errors for a line that is not one.
struct LineTotals {
  double subtotal = 0, tax = 0;
};

LineTotals check_items(const json &items, Errors &errors) {
  LineTotals totals;
  if (!items.is_array() || items.empty()) {
    errors.add("items", "The sale has no items.");
    return totals;
  }
  if (items.size() > kMaxItems) {
    errors.add("items", "The sale has too many items.");
    return totals;
  }
  for (const json &item : items) {
    double quantity = 0, price = 0, tax = 0;
    if (!item.is_object() || !bounded(item, "quantity", quantity) ||
        !bounded(item, "price", price) || !bounded(item, "tax_percent", tax) || quantity <= 0 ||
        tax > 100) {
      errors.add("items", "Every item needs a quantity above 0 and a price of at least 0.");
      return totals;
    }
    totals.subtotal += price * quantity;
    totals.tax += price * quantity * tax / 100;
  }
  return totals;
}

// The amounts of a sale must agree with its lines and with each other, within half a minor unit
// (per line for the lines' sum). Amounts are then kept as minor units with paid + due = amount.
void check_money(const json &body, const LineTotals &lines, size_t line_count, Sale &s,
                 Errors &errors) {
  const char *due_key = input::given(body, "due") ? "due" : "due_amount";
  if (!input::given(body, "amount"))
    errors.add("amount", "The amount field is required.");
  double bill = 0, discount = 0, amount = 0, paid = 0, due = 0;
  for (auto [key, target] : {std::pair{"bill_amount", &bill},
                             {"discount", &discount},
                             {"amount", &amount},
                             {"paid", &paid},
                             {due_key, &due}}) {
    if (!bounded(body, key, *target))
      errors.add(key, std::string("The ") + key + " must be an amount from 0 to 1e12.");
  }
  if (!errors.empty())
    return;
  constexpr double kHalfMinor = 0.005 + 1e-9;
  if (std::abs(lines.subtotal - bill) > kHalfMinor * static_cast<double>(line_count))
    errors.add("bill_amount", "The items do not add up to the bill amount.");
  // The counter takes its discount off the bill with tax, so the tax is allowed for.
  if (discount > bill + lines.tax + kHalfMinor)
    errors.add("discount", "The discount is larger than the bill.");
  if (std::abs(paid + due - amount) > kHalfMinor)
    errors.add("paid", "The paid and due amounts must add up to the amount.");
  if (due > amount + kHalfMinor)
    errors.add("due", "The due cannot be larger than the amount.");
  s.bill_amount = *money::from_number(bill);
  s.discount = *money::from_number(discount);
  s.amount = *money::from_number(amount);
  s.due = std::clamp<int64_t>(*money::from_number(due), 0, s.amount);
  s.paid = s.amount - s.due;
}

std::string order_status(int64_t due) { return due > 0 ? "Due" : "Paid"; }

// The store's product id of a cart line, when the line names one that can be ours.
std::optional<int64_t> product_of(const json &item) {
  input::Reference ref = input::reference(item, "product_id");
  if (!ref.present)
    ref = input::reference(item, "id");
  if (!ref.present || !ref.valid)
    return std::nullopt;
  return ref.id;
}

// The number a sale whose terminal number is taken is stored under.
std::string suffixed_invoice(storage::Connection &c, int64_t store, const std::string &invoice) {
  auto taken = [&](const std::string &candidate) {
    return storage::invoice_taken(c, store, candidate);
  };
  std::string candidate =
      invoice + "-" + std::to_string(storage::next_invoice_suffix(c, store, invoice));
  // Only a number sent with such a suffix by a terminal can hold it; a random suffix is then as
  // good as free. The work stays constant whatever was sent before.
  for (int attempt = 0; attempt < 4 && taken(candidate); ++attempt)
    candidate = invoice + "-R" + security::new_token().substr(0, 8);
  return candidate;
}

// The customer a sale belongs to: the store's own customer by id, else by phone; a customer who
// owes money and is not known yet (for example one registered at an offline counter) is created.
std::optional<int64_t> resolve_customer(storage::Connection &c, int64_t store, const Sale &s) {
  input::Reference ref = input::reference(json{{"id", s.customer_id}}, "id");
  if (ref.present && ref.valid && storage::customer_store(c, ref.id) == store)
    return ref.id;
  std::string phone = s.customer_phone.value_or("");
  if (!phone.empty())
    if (auto found = storage::customer_with_phone(c, store, phone))
      return found;
  // Without a phone only a credit sale needs a customer: its due must land on someone.
  if (phone.empty() && s.due <= 0)
    return std::nullopt;
  bool named = s.customer_name != "Walk-in Customer";
  storage::CustomerFields fields;
  fields.name = named ? s.customer_name : (phone.empty() ? "Walk-in Customer" : phone);
  fields.phone = phone;
  return storage::insert_customer(c, store, fields, clock::now_iso());
}

// The sale applied inside the caller's write of the store (see apply_in_store); with
// `number_free_before`, nothing is looked up under its number.
std::variant<Applied, Errors> apply(storage::Connection &c, int64_t store, int64_t user,
                                    const Sale &s, bool number_free_before) {
  const storage::NumberUse number =
      number_free_before ? storage::NumberUse{}
                         : storage::number_use(c, store, s.invoice, s.amount, s.date, s.time);
  if (number.same_sale)
    if (auto stored = storage::find_order(c, store, *number.same_sale))
      return Applied{std::move(*stored), true, nullptr};
  input::Reference named = input::reference(json{{"id", s.customer_id}}, "id");
  if (named.present && named.valid) {
    auto owner = storage::customer_store(c, named.id);
    if (owner && *owner != store) {
      Errors errors;
      errors.add("customer_id", "The customer does not belong to this store.");
      return errors;
    }
  }

  std::string invoice = number.taken ? suffixed_invoice(c, store, s.invoice) : s.invoice;
  std::optional<int64_t> customer = resolve_customer(c, store, s);
  storage::Order order;
  order.inv_id = invoice, order.client_inv_id = s.invoice, order.offline_id = s.offline_id;
  order.customer_id = customer, order.customer_name = s.customer_name;
  order.customer_phone = s.customer_phone, order.items = s.items_text;
  order.bill_amount = s.bill_amount, order.discount = s.discount, order.amount = s.amount;
  order.paid = s.paid, order.due = s.due, order.payment_method = s.payment_method;
  order.date = s.date, order.time = s.time, order.status = order_status(s.due);
  order.user_id = user, order.created_at = s.created_at;
  std::shared_ptr<const int64_t> order_id = storage::insert_order(c, store, order);

  std::vector<storage::StockTaken> sold;
  for (const json &item : s.items)
    if (auto product = product_of(item))
      sold.push_back({*product, input::number(item, "quantity").value_or(1)});
  storage::take_stock(c, store, sold, clock::now_iso());
  if (customer)
    storage::add_sale_to_customer(c, store, *customer, s.due, s.amount);
  if (s.payment_method == "Cash" && s.paid > 0)
    drawer::record_later(c, store, user, "in", "POS Sale " + invoice, s.paid, s.date);
  // In the sale's transaction: the receipt message is queued exactly when the sale is kept. It
  // goes to the customer's phone, so a sale without one reads no store settings for it.
  if (s.customer_phone) {
    c.settle(); // the message names the order's id
    order.id = *order_id;
    messaging::queue_invoice(c, store_record(c, store), order_json(order, s.items));
  }
  // The answer is the order as written, not read back: the sale's round is shared, and its time
  // is every sale's in it.
  return Applied{std::move(order), false, std::move(order_id)};
}

} // namespace

std::variant<Sale, Errors> read(const json &body) {
  static const std::regex date_form(R"(\d{4}-\d{2}-\d{2})");
  Errors errors;
  Sale s;
  s.invoice = first_text(body, {"inv_id", "offline_id", "id"});
  s.offline_id = first_text(body, {"offline_id", "inv_id", "id"});
  if (s.invoice.empty()) {
    // A sale without any number still gets one, so it can be found and shown.
    s.invoice = "INV-SRV-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
    s.offline_id = s.invoice;
  }
  if (s.invoice.size() > 64)
    errors.add("inv_id", "The invoice number is too long.");
  s.items = body.contains("items") ? body["items"] : json();
  LineTotals lines = check_items(s.items, errors);
  if (errors.empty())
    check_money(body, lines, s.items.size(), s, errors);
  s.payment_method = input::text(body, "payment_method");
  if (s.payment_method.empty())
    s.payment_method = "Cash";
  if (s.payment_method.size() > 32)
    errors.add("payment_method", "The payment method is too long.");
  s.customer_id = body.contains("customer_id") ? body["customer_id"] : json(nullptr);
  s.customer_name = input::text(body, "customer_name");
  if (s.customer_name.empty())
    s.customer_name = "Walk-in Customer";
  if (std::string phone = input::text(body, "customer_phone"); !phone.empty())
    s.customer_phone = phone;
  if (s.customer_name.size() > 255 || s.customer_phone.value_or("").size() > 32)
    errors.add("customer_name", "The customer's name or phone is too long.");
  s.date = input::text(body, "date");
  if (s.date.empty())
    s.date = clock::today();
  if (!std::regex_match(s.date, date_form))
    errors.add("date", "The date must be YYYY-MM-DD.");
  s.time = input::text(body, "time");
  if (s.time.size() > 32)
    errors.add("time", "The time is too long.");
  s.created_at = input::text(body, "created_at");
  if (s.created_at.size() < 10 || s.created_at.size() > 40)
    s.created_at = clock::now_iso();
  if (!errors.empty())
    return errors;
  s.items_text = s.items.dump();
  return s;
}

bool number_seen_free(storage::Connection &c, int64_t store, const Sale &s) {
  return storage::numbers_in_use(c, store, {s.invoice}).empty();
}

std::variant<Applied, Errors> apply_in_store(storage::Database &db, int64_t store, int64_t user,
                                             const Sale &s, bool number_seen_free) {
  auto write = [&](bool number_free) {
    return db.write_in_store(store, [&](storage::Connection &c) {
      // A run after the first (the write met a conflict, or another write of its round failed)
      // may follow an order that took the number: it looks the number up.
      return apply(c, store, user, s, std::exchange(number_free, false));
    });
  };
  if (!number_seen_free)
    return write(false);
  try {
    return write(true);
  } catch (const storage::Unavailable &) {
    throw;
  } catch (const storage::StorageError &) {
    return write(false); // an order took the number since it was seen free
  }
}

json order_json(const storage::Order &o) {
  json items = json::parse(o.items, nullptr, false);
  return order_json(o, items.is_discarded() ? json::array() : std::move(items));
}

json order_json(const storage::Order &o, json items) {
  return {{"id", o.id},
          {"inv_id", o.inv_id},
          {"offline_id", o.offline_id},
          {"client_inv_id", o.client_inv_id},
          {"customer_id", o.customer_id ? json(*o.customer_id) : json(nullptr)},
          {"customer_name", o.customer_name},
          {"customer_phone", o.customer_phone ? json(*o.customer_phone) : json(nullptr)},
          {"items", std::move(items)},
          {"bill_amount", money::to_json(o.bill_amount)},
          {"discount", money::to_json(o.discount)},
          {"amount", money::to_json(o.amount)},
          {"paid", money::to_json(o.paid)},
          {"due", money::to_json(o.due)},
          {"due_amount", money::to_json(o.due)},
          {"payment_method", o.payment_method},
          {"date", o.date},
          {"time", o.time},
          {"status", o.status},
          {"created_at", o.created_at}};
}

json order_json(const Applied &applied, const Sale &sale) {
  if (applied.duplicate)
    return order_json(applied.order);
  json order = order_json(applied.order, sale.items);
  order["id"] = applied.id();
  return order;
}

} // namespace vesk::cloud::api::sale
