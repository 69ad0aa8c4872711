/*
 * Keeps a running balance per store beside a log of entries that each record the balance they
 * left. Adding an entry moves the balance first and then copies it into the new row, so both
 * statements belong in one transaction. The listing and the totals read only the log.
 */
#include "storage/cash.h"

#include "storage/like.h"
#include "storage/stores.h"

namespace vesk::cloud::storage {

// Stores the entry's `balance` as given and leaves the store's balance alone; a caller using this
// keeps the two in step itself.
int64_t insert_cash_entry(Connection &c, int64_t store, const CashEntry &e) {
  return c.insert("INSERT INTO cash_transactions (store_id, user_id, type, reason, amount_minor, "
                  "balance_minor, date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {store, e.user_id, e.type, e.reason, e.amount, e.balance, e.date, e.created_at});
}

CashPage list_cash(Connection &c, int64_t store, const CashFilter &filter) {
  std::string where = " WHERE t.store_id = ?";
  // Values bind by position, so each filter appends its value together with its clause.
  Params params{store};
  if (!filter.type.empty()) {
    where += " AND t.type = ?";
    params.emplace_back(filter.type);
  }
  if (!filter.search.empty()) {
    where += " AND lower(t.reason) LIKE lower(?) ESCAPE '\\'";
    params.emplace_back(contains_pattern(filter.search));
  }
  CashPage page;
  {
    auto row = c.query("SELECT COUNT(*) AS total FROM cash_transactions t" + where, params);
    if (row.next())
      page.total = row.integer("total");
  }
  // Added only after the count, whose SQL has no placeholders for them; `total` therefore covers
  // every match, not just this page.
  params.emplace_back(filter.limit);
  params.emplace_back(filter.offset);
  // The user's name is joined only from the entry's own store.
  auto rows = c.query(
      "SELECT t.id AS id, t.user_id AS user_id, u.name AS user_name, t.type AS "
      "type, t.reason AS reason, t.amount_minor AS amount, t.balance_minor AS "
      "balance, t.date AS date, t.created_at AS created_at FROM cash_transactions t LEFT JOIN "
      "users u ON u.id = t.user_id AND u.store_id = t.store_id" +
          where + " ORDER BY t.id DESC LIMIT ? OFFSET ?",
      params);
  while (rows.next())
    page.entries.push_back({rows.integer("id"), rows.optional_integer("user_id"),
                            rows.optional_text("user_name"), rows.text("type"), rows.text("reason"),
                            rows.integer("amount"), rows.integer("balance"), rows.text("date"),
                            rows.text("created_at")});
  return page;
}

// The balance is kept with the store, moved by each entry in the entry's transaction.
int64_t drawer_balance(Connection &c, int64_t store) { return store_balance(c, store); }

void set_drawer_balance(Connection &c, int64_t store, int64_t balance) {
  set_store_balance(c, store, balance);
}

namespace {

// Moves the drawer by an entry, an out never below 0.00.
void move_drawer_later(Connection &c, int64_t store, const CashEntry &e) {
  // With 500 in the drawer, an out of 800 leaves 0 while its entry still records 800, so the
  // entries' in minus out can differ from the balance. Any type but "out" adds.
  if (e.type == "out")
    c.run_later(
        "UPDATE stores SET balance_minor = CASE WHEN balance_minor > ? THEN balance_minor - "
        "? ELSE 0 END WHERE id = ?",
        {e.amount, e.amount, store});
  else
    c.run_later("UPDATE stores SET balance_minor = balance_minor + ? WHERE id = ?",
                {e.amount, store});
}

// The entry, with the balance the move before it left.
constexpr const char *kEntryAtBalance =
    "INSERT INTO cash_transactions (store_id, user_id, type, reason, amount_minor, balance_minor, "
    "date, created_at) SELECT id, ?, ?, ?, ?, balance_minor, ?, ? FROM stores WHERE id = ?";

// The store comes last because its placeholder is in the WHERE clause, after the selected values.
Params entry_params(int64_t store, const CashEntry &e) {
  return {e.user_id, e.type, e.reason, e.amount, e.date, e.created_at, store};
}

} // namespace

CashMove add_cash_entry(Connection &c, int64_t store, const CashEntry &e) {
  // Must precede the insert, which reads the balance from the store's row: 1000 plus an in of 250
  // is recorded as 1250.
  move_drawer_later(c, store, e);
  auto row = c.query(std::string(kEntryAtBalance) + " RETURNING id, balance_minor",
                     entry_params(store, e));
  // Without a store row the SELECT yields nothing, so no entry is inserted and no id returned.
  if (!row.next())
    throw StorageError("the store is gone");
  return {row.integer("id"), row.integer("balance_minor")};
}

void add_cash_entry_later(Connection &c, int64_t store, const CashEntry &e) {
  move_drawer_later(c, store, e);
  // For a store that is gone this inserts nothing, and no exception is raised for it here.
  c.run_later(kEntryAtBalance, entry_params(store, e));
}

CashTotals cash_totals(Connection &c, int64_t store) {
  auto row =
      c.query("SELECT COALESCE(SUM(CASE WHEN type = 'in' THEN amount_minor END), 0) AS cash_in, "
              "COALESCE(SUM(CASE WHEN type = 'out' THEN amount_minor END), 0) AS cash_out FROM "
              "cash_transactions WHERE store_id = ?",
              {store});
  // An aggregate without GROUP BY gives exactly one row, and COALESCE turns the sums of an empty
  // log into 0.
  row.next();
  return {row.integer("cash_in"), row.integer("cash_out")};
}

} // namespace vesk::cloud::storage
