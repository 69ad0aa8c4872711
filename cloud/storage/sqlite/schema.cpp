/*
 * Holds the SQLite schema as a list of numbered SQL scripts and brings a database up to a chosen
 * version. The scripts build on each other: the first creates the tables, the second turns money
 * columns into integers, and the third adds token times, PIN lookups and the tables for client
 * references, terminals and invoice suffixes. The runner goes through the list in order, asks the
 * caller whether a version is recorded, and runs each unrecorded script together with its ledger
 * row in one transaction. It reaches the database only through the two callbacks, which must
 * therefore use the same connection.
 */
#include "storage/sqlite/schema.h"

#include <array>

#include "storage/engine.h"

namespace vesk::cloud::storage::sqlite {

namespace {

// One step of the schema. A database that has recorded a step does not run it again, so editing an
// old script changes new databases only; a change meant for existing ones needs a new entry.
struct Migration {
  // The key in schema_migrations, so it must be unique and must keep its meaning once a database
  // has recorded it.
  int version;
  // Several statements in one text, run inside the transaction the runner opens, so a script must
  // not contain its own BEGIN or COMMIT.
  const char *sql;
};

// Entries stay in ascending version order, because the runner stops at the first version above its
// limit. In version 2 each amount is copied before its old column is dropped, and ROUND comes
// before CAST because CAST truncates: 0.29 * 100 is 28.999999999999996 in floating point, which
// would become 28 instead of 29. In version 3 used_at is copied from issued_at, so issued_at must
// be filled first; a created_at that strftime cannot read gives 0. Users without a pin_lookup do
// not collide in the unique index, since SQLite treats NULLs there as distinct.
constexpr std::array migrations{
    Migration{1, R"sql(
CREATE TABLE stores (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  currency TEXT NOT NULL DEFAULT '₹',
  balance REAL NOT NULL DEFAULT 0,
  settings TEXT NOT NULL DEFAULT '{}',
  secrets TEXT NOT NULL DEFAULT '{}',
  status TEXT NOT NULL DEFAULT 'Active',
  created_at TEXT NOT NULL
);
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  store_id INTEGER REFERENCES stores(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  phone TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  pin_hash TEXT,
  rank TEXT NOT NULL,
  role TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'Active',
  created_at TEXT NOT NULL
);
CREATE INDEX users_store ON users(store_id);
CREATE TABLE tokens (
  hash BLOB PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_user ON tokens(user_id);
CREATE TABLE categories (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX categories_store ON categories(store_id);
CREATE TABLE brands (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX brands_store ON brands(store_id);
CREATE TABLE products (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
  brand_id INTEGER REFERENCES brands(id) ON DELETE SET NULL,
  sku TEXT NOT NULL DEFAULT '',
  barcode TEXT NOT NULL DEFAULT '',
  hsn_code TEXT NOT NULL DEFAULT '',
  price REAL NOT NULL DEFAULT 0,
  cost_price REAL NOT NULL DEFAULT 0,
  tax_percent REAL NOT NULL DEFAULT 0,
  stock REAL NOT NULL DEFAULT 0,
  unit TEXT NOT NULL DEFAULT 'Pcs',
  status TEXT NOT NULL DEFAULT 'Active',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX products_store ON products(store_id, id);
CREATE INDEX products_barcode ON products(store_id, barcode);
CREATE INDEX products_category ON products(category_id);
CREATE INDEX products_brand ON products(brand_id);
CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  total_due REAL NOT NULL DEFAULT 0,
  total_spent REAL NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX customers_store ON customers(store_id, id);
CREATE INDEX customers_phone ON customers(store_id, phone);
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  inv_id TEXT NOT NULL,
  client_inv_id TEXT NOT NULL,
  offline_id TEXT NOT NULL DEFAULT '',
  customer_id INTEGER,
  customer_name TEXT NOT NULL DEFAULT '',
  customer_phone TEXT,
  items TEXT NOT NULL DEFAULT '[]',
  bill_amount REAL NOT NULL DEFAULT 0,
  discount REAL NOT NULL DEFAULT 0,
  amount REAL NOT NULL DEFAULT 0,
  paid REAL NOT NULL DEFAULT 0,
  due REAL NOT NULL DEFAULT 0,
  payment_method TEXT NOT NULL DEFAULT 'Cash',
  date TEXT NOT NULL,
  time TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  user_id INTEGER,
  created_at TEXT NOT NULL,
  UNIQUE (store_id, inv_id)
);
CREATE INDEX orders_client_inv ON orders(store_id, client_inv_id);
CREATE INDEX orders_date ON orders(store_id, date);
CREATE INDEX orders_customer ON orders(customer_id);
CREATE TABLE due_payments (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  customer_id INTEGER NOT NULL REFERENCES customers(id) ON DELETE CASCADE,
  amount REAL NOT NULL,
  payment_method TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  user_id INTEGER,
  created_at TEXT NOT NULL
);
CREATE INDEX due_payments_customer ON due_payments(customer_id);
CREATE TABLE cash_transactions (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  user_id INTEGER,
  type TEXT NOT NULL CHECK (type IN ('in', 'out')),
  reason TEXT NOT NULL,
  amount REAL NOT NULL,
  balance REAL NOT NULL,
  date TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX cash_transactions_store ON cash_transactions(store_id, id);
)sql"},
    Migration{2, R"sql(
ALTER TABLE stores ADD COLUMN balance_minor INTEGER NOT NULL DEFAULT 0;
UPDATE stores SET balance_minor = CAST(ROUND(balance * 100) AS INTEGER);
ALTER TABLE stores DROP COLUMN balance;
ALTER TABLE products ADD COLUMN price_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE products ADD COLUMN cost_price_minor INTEGER NOT NULL DEFAULT 0;
UPDATE products SET price_minor = CAST(ROUND(price * 100) AS INTEGER),
  cost_price_minor = CAST(ROUND(cost_price * 100) AS INTEGER);
ALTER TABLE products DROP COLUMN price;
ALTER TABLE products DROP COLUMN cost_price;
ALTER TABLE customers ADD COLUMN total_due_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE customers ADD COLUMN total_spent_minor INTEGER NOT NULL DEFAULT 0;
UPDATE customers SET total_due_minor = CAST(ROUND(total_due * 100) AS INTEGER),
  total_spent_minor = CAST(ROUND(total_spent * 100) AS INTEGER);
ALTER TABLE customers DROP COLUMN total_due;
ALTER TABLE customers DROP COLUMN total_spent;
ALTER TABLE orders ADD COLUMN bill_amount_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN discount_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN amount_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN paid_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN due_minor INTEGER NOT NULL DEFAULT 0;
UPDATE orders SET bill_amount_minor = CAST(ROUND(bill_amount * 100) AS INTEGER),
  discount_minor = CAST(ROUND(discount * 100) AS INTEGER),
  amount_minor = CAST(ROUND(amount * 100) AS INTEGER),
  paid_minor = CAST(ROUND(paid * 100) AS INTEGER),
  due_minor = CAST(ROUND(due * 100) AS INTEGER);
ALTER TABLE orders DROP COLUMN bill_amount;
ALTER TABLE orders DROP COLUMN discount;
ALTER TABLE orders DROP COLUMN amount;
ALTER TABLE orders DROP COLUMN paid;
ALTER TABLE orders DROP COLUMN due;
ALTER TABLE due_payments ADD COLUMN amount_minor INTEGER NOT NULL DEFAULT 0;
UPDATE due_payments SET amount_minor = CAST(ROUND(amount * 100) AS INTEGER);
ALTER TABLE due_payments DROP COLUMN amount;
ALTER TABLE cash_transactions ADD COLUMN amount_minor INTEGER NOT NULL DEFAULT 0;
ALTER TABLE cash_transactions ADD COLUMN balance_minor INTEGER NOT NULL DEFAULT 0;
UPDATE cash_transactions SET amount_minor = CAST(ROUND(amount * 100) AS INTEGER),
  balance_minor = CAST(ROUND(balance * 100) AS INTEGER);
ALTER TABLE cash_transactions DROP COLUMN amount;
ALTER TABLE cash_transactions DROP COLUMN balance;
)sql"},
    Migration{3, R"sql(
ALTER TABLE tokens ADD COLUMN issued_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tokens ADD COLUMN used_at INTEGER NOT NULL DEFAULT 0;
UPDATE tokens SET issued_at = COALESCE(CAST(strftime('%s', created_at) AS INTEGER), 0);
UPDATE tokens SET used_at = issued_at;
CREATE INDEX tokens_issued ON tokens(issued_at);
CREATE INDEX tokens_used ON tokens(used_at);
ALTER TABLE users ADD COLUMN pin_lookup TEXT;
CREATE UNIQUE INDEX users_pin_lookup ON users(store_id, pin_lookup);
CREATE TABLE client_refs (
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  ref TEXT NOT NULL,
  route TEXT NOT NULL,
  body_hash TEXT NOT NULL,
  status INTEGER NOT NULL,
  answer TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (store_id, ref)
) WITHOUT ROWID;
CREATE INDEX client_refs_age ON client_refs(created_at);
CREATE TABLE terminals (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  device_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  code TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (store_id, device_id),
  UNIQUE (store_id, seq)
);
CREATE TABLE invoice_suffixes (
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  client_inv_id TEXT NOT NULL,
  last INTEGER NOT NULL,
  PRIMARY KEY (store_id, client_inv_id)
) WITHOUT ROWID;
DROP INDEX orders_client_inv;
CREATE INDEX orders_same_sale ON orders(store_id, client_inv_id, amount_minor, date, time);
)sql"},
};

} // namespace

// Can be run again on a database at any version: recorded steps are passed over and the rest are
// applied. If version 2 fails on an empty database, version 1 stays committed, version 2 is undone
// and version 3 is not tried, so the next run resumes at 2.
void apply_migrations(const std::function<void(const std::string &)> &script,
                      const std::function<bool(int)> &applied, int last) {
  // Must come before the loop, as the ledger has to exist before a version can be recorded in it.
  // IF NOT EXISTS leaves the rows of earlier runs alone.
  script("CREATE TABLE IF NOT EXISTS schema_migrations ("
         "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
  for (const Migration &m : migrations) {
    // The limit is inclusive: with last at 2, versions 1 and 2 are applied and 3 is left pending.
    if (m.version > last)
      break;
    // IMMEDIATE takes the write lock at once rather than at the first write. Of two processes
    // starting together, the second cannot begin until the first has finished, and then finds the
    // version recorded.
    script("BEGIN IMMEDIATE");
    try {
      // The ledger row travels with the script, so neither is kept without the other. The leading
      // semicolon ends the script's last statement even if it has none of its own. When the
      // version is already recorded nothing runs, and the COMMIT below closes an empty
      // transaction.
      if (!applied(m.version))
        script(std::string(m.sql) +
               "; INSERT INTO schema_migrations (version, applied_at) VALUES (" +
               std::to_string(m.version) + ", strftime('%Y-%m-%dT%H:%M:%fZ', 'now'));");
      script("COMMIT");
    } catch (...) {
      // Undoes the tables and columns the script had already changed, since SQLite's schema
      // changes are transactional too, and ends the transaction so the connection can begin
      // another.
      script("ROLLBACK");
      // Passes the original exception on unchanged, which also ends the loop, so later scripts
      // never run on a schema that lacks this one.
      throw;
    }
  }
}

} // namespace vesk::cloud::storage::sqlite
