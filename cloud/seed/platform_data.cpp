/*
 * Fills the database with whole stores, either four for a demo or any number for benchmarks. Both
 * ways go through write_store, which derives names, e-mails, prices and orders from the store's
 * number. The owner's e-mail marks a store as present, which works because a store is committed
 * whole or not at all. The demo is one transaction; the benchmark uses a series of them, so a
 * stopped run loses the current batch and the next run carries on after the last committed store.
 * A stop travels as the Stopped exception out of db.write, which undoes the batch.
 */
#include "seed/platform_data.h"

#include <array>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/clock.h"
#include "api/money.h"
#include "api/platform/pins.h"
#include "security/credentials.h"
#include "storage/customers.h"
#include "storage/orders.h"
#include "storage/platform/audit_log.h"
#include "storage/platform/expenses.h"
#include "storage/platform/payouts.h"
#include "storage/products.h"
#include "storage/stores.h"
#include "storage/users.h"

namespace vesk::cloud::seed {

namespace {

using json = nlohmann::json;

// Towns and trades are both picked by store number, which gives 30 pairs before they repeat; the
// number in the store's name keeps names unique after that.
constexpr std::array kTowns{"Riverside", "Hillview", "Lakeshore", "Old Town", "Harbour", "Maple"};
constexpr std::array kTrades{"Grocers", "Pharmacy", "Bakery", "Electronics", "Stationers"};
// Taken in turn by order index, so one order in four is on credit.
constexpr std::array kMethods{"Cash", "UPI", "Card", "Due"};
constexpr std::array kItems{"Rice 5kg",      "Green Tea", "Notebook", "Bread",
                            "Phone Charger", "Milk 1L",   "Soap",     "Pen Set"};
constexpr std::array kNames{"Anil Kumar", "Beena Thomas", "Chetan Rao",  "Divya Menon",
                            "Farhan Ali", "Gita Pillai",  "Hari Prasad", "Isha Kapoor"};

// What one seeded store gets.
struct StorePlan {
  int number = 0;     // from 1, makes names, e-mails and numbers unique
  int64_t orders = 0; // spread over the last `days` days
  int days = 30;
  int customers = 8;
  // With orders to write, products and customers must both be at least 1, because write_store
  // picks from them by modulo.
  int products = 8;
  std::string email_domain;  // e.g. "demo-platform.local"
  std::string password_hash; // shared by the seeded users
  bool with_pins = false;    // seals a store PIN and staff PINs (slow hashing: few stores only)
};

// format must hold exactly one conversion, for a long long, such as %04lld. Text beyond 63
// characters is cut off.
std::string numbered(const char *format, int64_t n) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<long long>(n));
  return text;
}

std::string store_email(const std::string &domain, int number) {
  return numbered("store%04lld@", number) + domain;
}

// `pin` is used when the plan gives PINs.
int64_t add_user(storage::Connection &c, const api::Settings &settings, const StorePlan &plan,
                 int64_t store, const std::string &name, const std::string &rank,
                 const std::string &email, const std::string &pin, const std::string &now) {
  storage::User user;
  user.store_id = store, user.name = name, user.email = email;
  user.phone = numbered("+91 90000%05lld", plan.number);
  user.password_hash = plan.password_hash;
  user.rank = rank, user.role = rank == "Admin" ? "Owner" : "Cashier", user.created_at = now;
  // Without a secret box a PIN could not be sealed, so the user then gets no PIN at all, not even
  // the hash.
  if (plan.with_pins && settings.secret_box) {
    user.pin_hash = security::hash_password(pin);
    api::pins::seal_user_pin(settings, user, pin);
  }
  return storage::insert_user(c, user);
}

// Thrown out of a seeding transaction to undo it when a stop is asked for in its middle.
struct Stopped {};

// Writes one store with its owner, a cashier, products, customers and orders; answers its id.
// `stop` is asked every thousand orders; when it answers true, Stopped is thrown.
int64_t write_store(
    storage::Connection &c, const api::Settings &settings, const StorePlan &plan,
    const std::function<bool()> &stop = [] { return false; }) {
  std::string now = api::clock::now_iso();
  std::string town = kTowns[plan.number % kTowns.size()];
  storage::Store record;
  record.name = town + " " + kTrades[plan.number % kTrades.size()] + numbered(" %lld", plan.number);
  record.email = store_email(plan.email_domain, plan.number);
  record.phone = numbered("+91 98000%05lld", plan.number);
  record.address = numbered("%lld Market Road, ", plan.number) + town;
  record.currency = "₹";
  // The test for 9 comes first, so store 63 is Blocked although 7 divides it as well. Stores 1 to
  // 6 are Active.
  record.status = plan.number % 9 == 0 ? "Blocked" : plan.number % 7 == 0 ? "Pending" : "Active";
  record.settings = json{{"vat_percent", 5}, {"receipt_header", record.name}}.dump();
  if (plan.with_pins && settings.secret_box)
    record.secrets = api::pins::with_store_pin(settings, "{}", api::pins::random_pin());
  // Each store is an hour older than the one numbered before it: store 1 was created an hour ago,
  // store 24 a day ago.
  record.created_at = api::clock::iso_at(settings.now_seconds() - plan.number * 3600L);
  int64_t store = storage::insert_store(c, record);
  // One PIN signs in one person of a store (the store refuses a second holder), so the cashier's
  // is drawn again until it differs from the owner's.
  const std::string owner_pin = api::pins::random_pin();
  std::string cashier_pin = api::pins::random_pin();
  while (cashier_pin == owner_pin)
    cashier_pin = api::pins::random_pin();
  // The id is kept because the orders are booked on the owner. The cashier's name is taken 3
  // places further on in the list of 8, so the two differ.
  int64_t owner =
      add_user(c, settings, plan, store, kNames[plan.number % kNames.size()], "Admin",
               numbered("owner%04lld@", plan.number) + plan.email_domain, owner_pin, now);
  add_user(c, settings, plan, store, kNames[(plan.number + 3) % kNames.size()], "Staff",
           numbered("cashier%04lld@", plan.number) + plan.email_domain, cashier_pin, now);

  std::vector<std::pair<std::string, int64_t>> products;
  for (int i = 0; i < plan.products; ++i) {
    storage::ProductFields p;
    p.name = kItems[i % kItems.size()];
    // Each store has a block of 100 numbers for its products: product 5 of store 2 is SKU-000205.
    // More than 100 products would run into the next store's block.
    p.sku = numbered("SKU-%06lld", plan.number * 100 + i);
    p.barcode = numbered("8900%09lld", plan.number * 100 + i);
    // Prices are in minor units and rise by 1750 a product. The cost is cut to a whole unit: 4250
    // gives 3187.
    p.price = 2500 + i * 1750, p.cost_price = p.price * 3 / 4, p.stock = 10 + i * 3;
    // The last product is inactive, so that both states occur; it stays in the list the orders
    // draw from.
    p.status = i == plan.products - 1 ? "Inactive" : "Active";
    storage::insert_product(c, store, p, now);
    products.emplace_back(p.name, p.price);
  }
  struct Buyer {
    int64_t id;
    std::string name, phone;
  };
  std::vector<Buyer> buyers;
  for (int i = 0; i < plan.customers; ++i) {
    // Each store has a block of 1000 numbers for its customers: customer 5 of store 2 gets
    // 9700002005.
    std::string phone = numbered("97%08lld", plan.number * 1000 + i);
    std::string name = kNames[(plan.number + i) % kNames.size()];
    buyers.push_back({storage::insert_customer(c, store, {name, phone, "", ""}, now), name, phone});
  }

  // Adds up what was paid by any method, so UPI and card count too, unlike in the cash drawer of
  // write_demo_sale.
  int64_t balance = 0;
  // Read once, so that the orders are all placed back from the same moment. Three orders over 30
  // days fall 22.5, 15 and 7.5 days ago, never right at either end of the period.
  int64_t seconds_now = settings.now_seconds();
  for (int64_t k = 0; k < plan.orders; ++k) {
    // First asked at order 999, so a store with fewer than 1000 orders is written without asking;
    // ensure_platform asks between batches for those.
    if (k % 1000 == 999 && stop())
      throw Stopped{};
    const auto &[item, price] = products[k % products.size()];
    int64_t quantity = 1 + k % 3, bill = price * quantity;
    // Every fifth order gets 500 off. The cheapest bill is 2500, so amount stays above zero. With
    // 20 products, order 5 sells 3 at 11250: 33750 less 500 is 33250.
    int64_t discount = k % 5 == 0 ? 500 : 0, amount = bill - discount;
    std::string method = kMethods[k % kMethods.size()];
    bool credit = method == "Due";
    // Spread over the period, newest last.
    int64_t at = seconds_now - (plan.days * 86400L * (plan.orders - k)) / (plan.orders + 1);
    std::string created = api::clock::iso_at(at);
    storage::Order order;
    order.inv_id = numbered("INV-%04lld-01-", plan.number) + numbered("%06lld", k + 1);
    order.client_inv_id = order.inv_id, order.offline_id = order.inv_id;
    // Every third order names a buyer. As 3 shares no factor with 8 or 50, the customer counts
    // used here, these steps reach each buyer once there are enough orders.
    if (k % 3 == 0) {
      const Buyer &buyer = buyers[k % buyers.size()];
      order.customer_id = buyer.id, order.customer_name = buyer.name;
      order.customer_phone = buyer.phone;
    } else {
      order.customer_name = "Walk-in Customer";
    }
    order.items = json::array({{{"name", item},
                                {"price", api::money::to_json(price)},
                                {"quantity", quantity},
                                {"total", api::money::to_json(bill)}}})
                      .dump();
    order.bill_amount = bill, order.discount = discount, order.amount = amount;
    order.paid = credit ? 0 : amount, order.due = credit ? amount : 0;
    order.payment_method = method, order.status = credit ? "Due" : "Paid";
    // Cut from the ISO text, characters 0 to 9 for the date and 11 to 15 for HH:MM, so they cannot
    // disagree with created_at.
    order.date = created.substr(0, 10), order.time = created.substr(11, 5);
    order.user_id = owner, order.created_at = created;
    storage::insert_order(c, store, order);
    // Walk-in orders have no customer_id and therefore no totals to raise.
    if (order.customer_id)
      storage::add_sale_to_customer(c, store, *order.customer_id, order.due, amount);
    balance += order.paid;
  }
  // Written once after the loop instead of with each order, which saves an update per order.
  storage::set_store_balance(c, store, balance);
  return store;
}

// The random password is dropped after hashing, so nobody knows it. One hash serves all the users
// of a run, since a slow hash for each would dominate the seeding.
std::string shared_password_hash() { return security::hash_password(security::random_password()); }

} // namespace

void ensure_demo_platform(storage::Database &db, const api::Settings &settings, std::ostream &log) {
  const std::string domain = "demo-platform.local";
  // The first owner stands for the whole demo, because everything below is written in one
  // transaction.
  if (storage::email_taken(*db.connection(), "owner0001@" + domain))
    return;
  StorePlan plan;
  plan.email_domain = domain, plan.password_hash = shared_password_hash(), plan.with_pins = true;
  plan.days = 7;
  db.write([&](storage::Connection &c) {
    std::vector<int64_t> stores;
    for (int number = 1; number <= 4; ++number) {
      // Gives the four stores 16, 20, 24 and 28 orders.
      plan.number = number, plan.orders = 12 + number * 4;
      stores.push_back(write_store(c, settings, plan));
    }
    std::string now = api::clock::now_iso();
    int64_t at = settings.now_seconds();
    static constexpr std::array kChannels{"Bank Transfer", "UPI"};
    // The first payout is approved and from today; the others are pending, each a day older and
    // 25000 larger than the one before.
    for (size_t i = 0; i < stores.size(); ++i) {
      storage::platform::Payout payout;
      payout.store_id = stores[i], payout.amount = 50000 + static_cast<int64_t>(i) * 25000;
      payout.payment_method = kChannels[i % kChannels.size()];
      payout.account_details = numbered("A/C XXXX%04lld", 1200 + i);
      payout.status = i == 0 ? "Approved" : "Pending";
      payout.created_at = api::clock::iso_at(at - static_cast<int64_t>(i) * 86400);
      storage::platform::insert_payout(c, payout);
    }
    struct DemoExpense {
      const char *title, *category;
      int64_t amount;
      // True books the expense on the first store; otherwise store_id is left unset.
      bool per_store;
    };
    static constexpr std::array kExpenses{
        DemoExpense{"Server Hosting", "Operations", 450000, false},
        DemoExpense{"Support Staff", "Payroll", 1200000, false},
        DemoExpense{"Printer Repair", "Maintenance", 80000, true}};
    for (size_t i = 0; i < kExpenses.size(); ++i) {
      storage::platform::Expense expense;
      if (kExpenses[i].per_store)
        expense.store_id = stores[0];
      expense.title = kExpenses[i].title, expense.category = kExpenses[i].category;
      expense.amount = kExpenses[i].amount;
      expense.date = api::clock::date_at(at - static_cast<int64_t>(i) * 86400);
      expense.created_at = now;
      storage::platform::insert_expense(c, expense);
    }
    // Sample texts for the log; the events they tell of are not carried out here.
    static constexpr std::array kEvents{
        std::pair{"STORE_CREATED", "Store created by the platform operator"},
        std::pair{"SYNC_SUCCESSFUL", "6 synced (6 new, 0 already stored), 0 refused"},
        std::pair{"PRODUCT_STATUS_CHANGED", "Product 'Soap' status 'Active' -> 'Inactive'"},
        std::pair{"STORE_UPDATED", "Store status 'Active' -> 'Blocked'"}};
    // The oldest comes first: event 0 is dated 16 days back, event 3 four days.
    for (size_t i = 0; i < kEvents.size(); ++i) {
      storage::platform::AuditEntry entry;
      entry.action = kEvents[i].first, entry.details = kEvents[i].second;
      entry.store_id = stores[i % stores.size()], entry.user_name = "Platform Operator";
      entry.ip_address = "127.0.0.1";
      // Four days apart, so the demo log spans two weeks and a purge of old entries has work.
      entry.created_at =
          api::clock::iso_at(at - static_cast<int64_t>(kEvents.size() - i) * 4 * 86400);
      storage::platform::insert_audit_entry(c, entry);
    }
  });
  log << "vesk-cloud: demo platform added (4 stores with staff, payouts, expenses and log)\n";
}

// False means stopped before the end; true means that the stores asked for are there, whether
// written now or earlier.
bool ensure_platform(storage::Database &db, const api::Settings &settings, const PlatformSize &size,
                     std::ostream &log, const std::function<bool()> &stop) {
  const int stores = size.stores;
  const int64_t orders = size.orders;
  // Also keeps orders_of from dividing by zero.
  if (stores < 1)
    return true;
  const std::string domain = "bench-platform.local";
  StorePlan plan;
  plan.email_domain = domain;
  plan.days = 365, plan.customers = 50, plan.products = 20;
  // The remainder goes to the first stores: 10 orders over 3 stores are 4, 3 and 3. The share
  // depends on both totals, so a later run has to be given the same size to carry on with the same
  // shares.
  auto orders_of = [&](int number) {
    return orders / stores + (number <= orders % stores ? 1 : 0);
  };
  // Stores are written whole, in number order, so the first owner missing is where to go on.
  int first = 1;
  {
    // The surrounding block lets go of this connection before the writing starts.
    auto conn = db.connection();
    while (first <= stores && storage::email_taken(*conn, numbered("owner%04lld@", first) + domain))
      ++first;
  }
  if (first > stores)
    return true;
  if (first > 1)
    log << "vesk-cloud: benchmark platform has " << first - 1 << " of " << stores
        << " stores; adding the rest\n";
  // Hashed only once it is clear that stores are missing, and outside the transactions.
  plan.password_hash = shared_password_hash();
  auto start = std::chrono::steady_clock::now();
  int number = first;
  while (number <= stores) {
    int last = number;
    // Adds stores until the batch is full. Each counts as its orders plus one, so stores without
    // orders fill a batch too. With a batch of 20000 and 300 orders a store, 66 stores make 19866,
    // so a 67th is added. A batch has at least one store, however large.
    for (int64_t in_batch = orders_of(number) + 1;
         last < stores && in_batch < size.orders_per_batch;)
      in_batch += orders_of(++last) + 1;
    try {
      // Asked before each batch, and thrown so that a stop here ends in the same handler as one in
      // the middle of a store.
      if (stop())
        throw Stopped{};
      // A stop in the middle undoes the transaction: only whole ones are kept.
      db.write([&](storage::Connection &c) {
        for (int n = number; n <= last; ++n) {
          plan.number = n;
          plan.orders = orders_of(n);
          write_store(c, settings, plan, stop);
        }
      });
    } catch (const Stopped &) {
      // number still names the first store of the batch that was undone, so number - 1 stores are
      // complete.
      log << "vesk-cloud: benchmark seeding stopped after " << number - 1 << " of " << stores
          << " stores; the next start with --seed-platform carries on\n";
      return false;
    }
    // Moves on only after db.write has returned, which is what makes the count in the handler
    // right.
    number = last + 1;
  }
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
          .count();
  // The first count is what this run added, the figures in brackets the whole platform with
  // earlier runs included.
  log << "vesk-cloud: benchmark platform added: " << stores - first + 1 << " stores with their "
      << "orders (" << orders << " orders for " << stores << " stores in all) in " << seconds
      << " s\n";
  return true;
}

} // namespace vesk::cloud::seed
