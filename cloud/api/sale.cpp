#include "api/sale.h"

#include <chrono>
#include <cmath>
#include <regex>

#include "api/clock.h"
#include "api/customers.h"
#include "api/drawer.h"
#include "api/input.h"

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

// A money field: absent counts as 0; present must be a number of at least 0.
double money_field(const json &body, const char *key, Errors &errors) {
  if (!input::given(body, key))
    return 0;
  auto value = input::number(body, key);
  if (!value || *value < 0) {
    errors.add(key, std::string("The ") + key + " must be a number of at least 0.");
    return 0;
  }
  return input::cents(*value);
}

void check_items(const json &items, Errors &errors) {
  if (!items.is_array() || items.empty()) {
    errors.add("items", "The sale has no items.");
    return;
  }
  if (items.size() > kMaxItems)
    errors.add("items", "The sale has too many items.");
  for (const json &item : items) {
    auto quantity = input::number(item, "quantity");
    auto price = input::number(item, "price");
    if (!item.is_object() || !quantity || *quantity <= 0 || (price && *price < 0) ||
        (input::given(item, "price") && !price)) {
      errors.add("items", "Every item needs a quantity above 0 and a price of at least 0.");
      return;
    }
  }
}

std::string order_status(double due) { return due > 0 ? "Due" : "Paid"; }

// The store's product id of a cart line, when the line names one that can be ours.
std::optional<int64_t> product_of(const json &item) {
  input::Reference ref = input::reference(item, "product_id");
  if (!ref.present)
    ref = input::reference(item, "id");
  if (!ref.present || !ref.valid)
    return std::nullopt;
  return ref.id;
}

std::optional<int64_t> find_duplicate(storage::Connection &c, int64_t store, const Sale &s) {
  auto rows =
      c.query("SELECT id, amount, date, time FROM orders WHERE store_id = ? AND client_inv_id = ?",
              {store, s.invoice});
  while (rows.next())
    if (std::llround(rows.real(1) * 100) == std::llround(s.amount * 100) &&
        rows.text(2) == s.date && rows.text(3) == s.time)
      return rows.integer(0);
  return std::nullopt;
}

std::string free_invoice(storage::Connection &c, int64_t store, const std::string &invoice) {
  auto taken = [&](const std::string &candidate) {
    return c.query("SELECT 1 FROM orders WHERE store_id = ? AND inv_id = ?", {store, candidate})
        .next();
  };
  if (!taken(invoice))
    return invoice;
  for (int n = 2;; ++n)
    if (std::string candidate = invoice + "-" + std::to_string(n); !taken(candidate))
      return candidate;
}

// The customer a sale belongs to: the store's own customer by id, else by phone; a customer who
// owes money and is not known yet (for example one registered at an offline counter) is created.
std::optional<int64_t> resolve_customer(storage::Connection &c, int64_t store, const Sale &s) {
  input::Reference ref = input::reference(json{{"id", s.customer_id}}, "id");
  if (ref.present && ref.valid && !load_customer(c, store, ref.id).is_null())
    return ref.id;
  std::string phone = s.customer_phone.value_or("");
  if (!phone.empty()) {
    auto row =
        c.query("SELECT id FROM customers WHERE store_id = ? AND phone = ? ORDER BY id LIMIT 1",
                {store, phone});
    if (row.next())
      return row.integer(0);
  }
  // Without a phone only a credit sale needs a customer: its due must land on someone.
  if (phone.empty() && s.due <= 0)
    return std::nullopt;
  bool named = s.customer_name != "Walk-in Customer";
  c.run("INSERT INTO customers (store_id, name, phone, created_at) VALUES (?, ?, ?, ?)",
        {store, named ? s.customer_name : (phone.empty() ? "Walk-in Customer" : phone), phone,
         clock::now_iso()});
  return c.last_insert_id();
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
  check_items(s.items, errors);
  s.bill_amount = money_field(body, "bill_amount", errors);
  s.discount = money_field(body, "discount", errors);
  if (!input::given(body, "amount"))
    errors.add("amount", "The amount field is required.");
  s.amount = money_field(body, "amount", errors);
  s.paid = money_field(body, "paid", errors);
  s.due = money_field(body, input::given(body, "due") ? "due" : "due_amount", errors);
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
  return s;
}

Applied apply(storage::Connection &c, int64_t store, int64_t user, const Sale &s) {
  if (auto existing = find_duplicate(c, store, s))
    return {load_order(c, store, *existing), true};

  std::string invoice = free_invoice(c, store, s.invoice);
  std::optional<int64_t> customer = resolve_customer(c, store, s);
  c.run("INSERT INTO orders (store_id, inv_id, client_inv_id, offline_id, customer_id, "
        "customer_name, customer_phone, items, bill_amount, discount, amount, paid, due, "
        "payment_method, date, time, status, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {store, invoice, s.invoice, s.offline_id, customer, s.customer_name, s.customer_phone,
         s.items.dump(), s.bill_amount, s.discount, s.amount, s.paid, s.due, s.payment_method,
         s.date, s.time, order_status(s.due), user, s.created_at});
  int64_t order_id = c.last_insert_id();

  for (const json &item : s.items) {
    auto product = product_of(item);
    if (!product)
      continue;
    double quantity = input::number(item, "quantity").value_or(1);
    c.run("UPDATE products SET stock = MAX(0, stock - ?), updated_at = ? WHERE id = ? AND store_id "
          "= ?",
          {quantity, clock::now_iso(), *product, store});
  }
  if (customer)
    c.run("UPDATE customers SET total_due = ROUND(total_due + ?, 2), total_spent = "
          "ROUND(total_spent + ?, 2) WHERE id = ?",
          {s.due, s.amount, *customer});
  if (s.payment_method == "Cash" && s.paid > 0)
    drawer::record(c, store, user, "in", "POS Sale " + invoice, s.paid, s.date);
  return {load_order(c, store, order_id), false};
}

json load_order(storage::Connection &c, int64_t store, int64_t id) {
  auto row = c.query("SELECT id, inv_id, offline_id, customer_id, customer_name, customer_phone, "
                     "items, bill_amount, discount, amount, paid, due, payment_method, date, time, "
                     "status, created_at, client_inv_id FROM orders WHERE id = ? AND store_id = ?",
                     {id, store});
  if (!row.next())
    return nullptr;
  json items = json::parse(row.text(6), nullptr, false);
  return {{"id", row.integer(0)},
          {"inv_id", row.text(1)},
          {"offline_id", row.text(2)},
          {"client_inv_id", row.text(17)},
          {"customer_id", row.is_null(3) ? json(nullptr) : json(row.integer(3))},
          {"customer_name", row.text(4)},
          {"customer_phone", row.is_null(5) ? json(nullptr) : json(row.text(5))},
          {"items", items.is_discarded() ? json::array() : items},
          {"bill_amount", row.real(7)},
          {"discount", row.real(8)},
          {"amount", row.real(9)},
          {"paid", row.real(10)},
          {"due", row.real(11)},
          {"due_amount", row.real(11)},
          {"payment_method", row.text(12)},
          {"date", row.text(13)},
          {"time", row.text(14)},
          {"status", row.text(15)},
          {"created_at", row.text(16)}};
}

} // namespace vesk::cloud::api::sale
