/*
 * Holds the database schema as an ordered list of numbered SQL steps and reports which of them a
 * database has on record. Each step carries a SQLite text and, where PostgreSQL needs other
 * statements, a second text; sql_for picks between them for a given dialect. migration_states
 * reads schema_migrations, matches its rows to the list by version number and adds the recorded
 * versions that the list lacks. migration_name gives known and unknown versions the same printed
 * form. The functions here do not run the steps or write to schema_migrations; they hand out the
 * list, the text and the state.
 */
#include "storage/migrations.h"

#include <array>
#include <cstdio>
#include <map>

#include "storage/engine.h"

#include "storage/postgres/schema.h"

namespace vesk::cloud::storage {

namespace {

// An entry's values are version, SQLite text, name and, where given, PostgreSQL text. Steps that
// move data fill the new place before they drop the old one: step 2 adds each _minor column with a
// default of 0, as SQLite wants a non-null default for a NOT NULL column added to a table, then
// copies the value, then drops the source column. ROUND comes before CAST because CAST cuts off
// the fraction: 0.29 * 100 is 28.999999999999996 in floating point, stored as 29 with ROUND and as
// 28 without. std::array deduces its length, so a new step needs only one more entry.
constexpr std::array kMigrations{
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
)sql",
              "core_tables", postgres::kCoreTables},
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
)sql",
              "money_in_minor_units"},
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
)sql",
              "sessions_references_terminals", postgres::kSessionsReferencesTerminals},
    Migration{4, R"sql(
CREATE TABLE message_outbox (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  order_id INTEGER REFERENCES orders(id) ON DELETE SET NULL,
  customer_id INTEGER,
  recipient TEXT NOT NULL,
  text TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('pending', 'sending', 'sent', 'failed')),
  attempts INTEGER NOT NULL DEFAULT 0,
  next_attempt_ms INTEGER NOT NULL,
  last_error TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  sent_at TEXT
);
CREATE INDEX message_outbox_due ON message_outbox(status, next_attempt_ms);
CREATE INDEX message_outbox_store ON message_outbox(store_id, id);
CREATE UNIQUE INDEX message_outbox_order ON message_outbox(order_id, kind);
)sql",
              "message_outbox"},
    // The sales totals of a store (count, amount, paid, due), all-time or of one day, read from
    // the index alone.
    Migration{5, R"sql(
DROP INDEX orders_date;
CREATE INDEX orders_date_totals ON orders(store_id, date, amount_minor, paid_minor, due_minor);
)sql",
              "orders_totals_index"},
    Migration{6, R"sql(
ALTER TABLE users ADD COLUMN pin_sealed TEXT;
CREATE TABLE payouts (
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  user_id INTEGER,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  payment_method TEXT NOT NULL,
  account_details TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'Pending',
  processed_by INTEGER,
  processed_at TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX payouts_created ON payouts(created_at);
CREATE INDEX payouts_status ON payouts(status, created_at);
CREATE INDEX payouts_store ON payouts(store_id, status);
CREATE TABLE expenses (
  id INTEGER PRIMARY KEY,
  store_id INTEGER REFERENCES stores(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  category TEXT NOT NULL DEFAULT 'General',
  note TEXT NOT NULL DEFAULT '',
  date TEXT NOT NULL,
  user_id INTEGER,
  created_at TEXT NOT NULL
);
CREATE INDEX expenses_created ON expenses(created_at);
CREATE INDEX expenses_date ON expenses(date);
CREATE INDEX expenses_store ON expenses(store_id, date);
-- The audit trail outlives the stores and users it names, so it keeps their ids and the
-- initiator's name as they were.
CREATE TABLE audit_log (
  id INTEGER PRIMARY KEY,
  action TEXT NOT NULL,
  details TEXT NOT NULL DEFAULT '',
  user_id INTEGER,
  user_name TEXT,
  store_id INTEGER,
  ip_address TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX audit_log_created ON audit_log(created_at);
CREATE INDEX audit_log_action ON audit_log(action, created_at);
CREATE TABLE platform_settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at TEXT NOT NULL
) WITHOUT ROWID;

-- Each customer's number of orders and latest order, kept by the triggers below for every way an
-- order is written or removed, so the platform's customer directory sorts without aggregating.
ALTER TABLE customers ADD COLUMN orders_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE customers ADD COLUMN last_order_at TEXT;
UPDATE customers SET
  orders_count = (SELECT COUNT(*) FROM orders o WHERE o.customer_id = customers.id),
  last_order_at = (SELECT MAX(o.created_at) FROM orders o WHERE o.customer_id = customers.id);
CREATE TRIGGER orders_count_insert AFTER INSERT ON orders WHEN new.customer_id IS NOT NULL
BEGIN
  UPDATE customers SET orders_count = orders_count + 1,
    last_order_at = CASE WHEN last_order_at IS NULL OR last_order_at < new.created_at
                    THEN new.created_at ELSE last_order_at END
  WHERE id = new.customer_id;
END;
CREATE TRIGGER orders_count_delete AFTER DELETE ON orders WHEN old.customer_id IS NOT NULL
BEGIN
  UPDATE customers SET orders_count = orders_count - 1,
    last_order_at = (SELECT MAX(created_at) FROM orders WHERE customer_id = old.customer_id)
  WHERE id = old.customer_id;
END;
CREATE TRIGGER orders_count_move AFTER UPDATE OF customer_id ON orders
  WHEN old.customer_id IS NOT new.customer_id
BEGIN
  UPDATE customers SET orders_count = orders_count - 1,
    last_order_at = (SELECT MAX(created_at) FROM orders WHERE customer_id = old.customer_id)
  WHERE id = old.customer_id;
  UPDATE customers SET orders_count = orders_count + 1,
    last_order_at = (SELECT MAX(created_at) FROM orders WHERE customer_id = new.customer_id)
  WHERE id = new.customer_id;
END;
)sql",
              "platform_console", postgres::kPlatformConsole},
    Migration{7, R"sql(
-- Text indexes (trigram: any part of three characters or more) behind the platform's searches.
CREATE VIRTUAL TABLE orders_search USING fts5(inv_id, customer_name, customer_phone,
  content = 'orders', content_rowid = 'id', tokenize = 'trigram');
CREATE TRIGGER orders_search_insert AFTER INSERT ON orders BEGIN
  INSERT INTO orders_search (rowid, inv_id, customer_name, customer_phone)
  VALUES (new.id, new.inv_id, new.customer_name, new.customer_phone);
END;
CREATE TRIGGER orders_search_delete AFTER DELETE ON orders BEGIN
  INSERT INTO orders_search (orders_search, rowid, inv_id, customer_name, customer_phone)
  VALUES ('delete', old.id, old.inv_id, old.customer_name, old.customer_phone);
END;
CREATE TRIGGER orders_search_update AFTER UPDATE OF inv_id, customer_name, customer_phone ON orders
BEGIN
  INSERT INTO orders_search (orders_search, rowid, inv_id, customer_name, customer_phone)
  VALUES ('delete', old.id, old.inv_id, old.customer_name, old.customer_phone);
  INSERT INTO orders_search (rowid, inv_id, customer_name, customer_phone)
  VALUES (new.id, new.inv_id, new.customer_name, new.customer_phone);
END;
INSERT INTO orders_search (orders_search) VALUES ('rebuild');
CREATE VIRTUAL TABLE products_search USING fts5(name, barcode, sku,
  content = 'products', content_rowid = 'id', tokenize = 'trigram');
CREATE TRIGGER products_search_insert AFTER INSERT ON products BEGIN
  INSERT INTO products_search (rowid, name, barcode, sku) VALUES (new.id, new.name, new.barcode, new.sku);
END;
CREATE TRIGGER products_search_delete AFTER DELETE ON products BEGIN
  INSERT INTO products_search (products_search, rowid, name, barcode, sku)
  VALUES ('delete', old.id, old.name, old.barcode, old.sku);
END;
CREATE TRIGGER products_search_update AFTER UPDATE OF name, barcode, sku ON products BEGIN
  INSERT INTO products_search (products_search, rowid, name, barcode, sku)
  VALUES ('delete', old.id, old.name, old.barcode, old.sku);
  INSERT INTO products_search (rowid, name, barcode, sku) VALUES (new.id, new.name, new.barcode, new.sku);
END;
INSERT INTO products_search (products_search) VALUES ('rebuild');
CREATE VIRTUAL TABLE customers_search USING fts5(name, phone, email,
  content = 'customers', content_rowid = 'id', tokenize = 'trigram');
CREATE TRIGGER customers_search_insert AFTER INSERT ON customers BEGIN
  INSERT INTO customers_search (rowid, name, phone, email) VALUES (new.id, new.name, new.phone, new.email);
END;
CREATE TRIGGER customers_search_delete AFTER DELETE ON customers BEGIN
  INSERT INTO customers_search (customers_search, rowid, name, phone, email)
  VALUES ('delete', old.id, old.name, old.phone, old.email);
END;
CREATE TRIGGER customers_search_update AFTER UPDATE OF name, phone, email ON customers BEGIN
  INSERT INTO customers_search (customers_search, rowid, name, phone, email)
  VALUES ('delete', old.id, old.name, old.phone, old.email);
  INSERT INTO customers_search (rowid, name, phone, email) VALUES (new.id, new.name, new.phone, new.email);
END;
INSERT INTO customers_search (customers_search) VALUES ('rebuild');

-- The platform lists' sort orders and filters.
CREATE INDEX orders_created ON orders(created_at);
CREATE INDEX orders_store_created ON orders(store_id, created_at);
CREATE INDEX orders_payment ON orders(payment_method, created_at);
CREATE INDEX orders_status ON orders(status, created_at);
CREATE INDEX orders_amount ON orders(amount_minor);
CREATE INDEX orders_inv ON orders(inv_id);
CREATE INDEX orders_phone ON orders(customer_phone);
CREATE INDEX orders_summary ON orders(date, payment_method, amount_minor, discount_minor);
CREATE INDEX orders_methods ON orders(payment_method, amount_minor, discount_minor);
CREATE INDEX products_created ON products(created_at);
CREATE INDEX products_name ON products(lower(name));
CREATE INDEX products_status ON products(status, created_at);
CREATE INDEX products_price ON products(price_minor);
CREATE INDEX products_cost ON products(cost_price_minor);
CREATE INDEX products_stock ON products(stock);
CREATE INDEX customers_last_order ON customers(last_order_at);
CREATE INDEX customers_orders ON customers(orders_count);
CREATE INDEX customers_spent ON customers(total_spent_minor);
CREATE INDEX customers_due ON customers(total_due_minor);
CREATE INDEX customers_name ON customers(lower(name));
CREATE INDEX customers_store_last_order ON customers(store_id, last_order_at);
)sql",
              "platform_search_indexes", postgres::kPlatformSearchIndexes},
    // What a till needs to fetch only the catalogue changes since its last load: each store's
    // revision, raised by every change to its products, categories, brands and customers, and per
    // record the revision of its last change; a deleted record's row stays as a tombstone
    // (deleted_at set) for a time. cleared_through is the newest revision of a tombstone cleared
    // away: a till older than that may have missed a deletion and loads the full lists.
    Migration{8, R"sql(
CREATE TABLE catalogue_revisions (
  store_id INTEGER PRIMARY KEY REFERENCES stores(id) ON DELETE CASCADE,
  revision INTEGER NOT NULL,
  cleared_through INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE catalogue_changes (
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  record_id INTEGER NOT NULL,
  revision INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (store_id, kind, record_id)
);
CREATE INDEX catalogue_changes_revision ON catalogue_changes(store_id, kind, revision);
CREATE INDEX catalogue_changes_deleted ON catalogue_changes(store_id, deleted_at);
)sql",
              "catalogue_changes", postgres::kCatalogueChanges},
    // Each payment method's sales of a date range added up from the index alone, and the lists
    // kept in creation order without sorting their tables.
    Migration{9, R"sql(
CREATE INDEX orders_method_date ON orders(payment_method, date, amount_minor, discount_minor);
CREATE INDEX customers_created ON customers(created_at);
CREATE INDEX stores_created ON stores(created_at);
CREATE INDEX users_created ON users(created_at);
)sql",
              "platform_list_indexes"},
    // The store pages at scale: the customer book in name order and the drawer's totals are read
    // from indexes instead of sorting or scanning a busy store's rows.
    Migration{10, R"sql(
CREATE INDEX customers_store_name ON customers(store_id, lower(name), id);
CREATE INDEX cash_transactions_totals ON cash_transactions(store_id, type, amount_minor);
)sql",
              "store_book_indexes"},
    // Orders of one payment method in amount order, as the console lists them (amount, then id),
    // read straight from an index in that order instead of sorting each run of equal amounts.
    // The index it replaces gave the business summary nothing the method-and-date index does not.
    Migration{11, R"sql(
DROP INDEX orders_methods;
CREATE INDEX orders_method_amount ON orders(payment_method, amount_minor, id);
)sql",
              "orders_method_amount_index"},
    // The orders' text index is filled in batches after the writes that add orders, so a sale's
    // commit carries no index update; indexed_through is the newest order id it holds, and a
    // search reads the orders after that from the table itself. Invoice numbers are indexed apart
    // from customers' names and phones: a number's common trigrams ("INV", "-00") are then not
    // also those of every phone. An order that takes an id the index has passed (the newest
    // order was deleted and its id given out again), and a change to an indexed order, reach the
    // index at once. PostgreSQL's trigram indexes are kept by each write: nothing changes there.
    Migration{12, R"sql(
DROP TRIGGER orders_search_insert;
DROP TRIGGER orders_search_delete;
DROP TRIGGER orders_search_update;
DROP TABLE orders_search;
CREATE TABLE text_index_progress (
  name TEXT PRIMARY KEY,
  indexed_through INTEGER NOT NULL
);
CREATE VIRTUAL TABLE orders_number_search USING fts5(inv_id,
  content = 'orders', content_rowid = 'id', tokenize = 'trigram');
CREATE VIRTUAL TABLE orders_customer_search USING fts5(customer_name, customer_phone,
  content = 'orders', content_rowid = 'id', tokenize = 'trigram');
INSERT INTO orders_number_search (orders_number_search) VALUES ('rebuild');
INSERT INTO orders_customer_search (orders_customer_search) VALUES ('rebuild');
INSERT INTO text_index_progress (name, indexed_through)
  VALUES ('orders', (SELECT COALESCE(MAX(id), 0) FROM orders));
CREATE TRIGGER orders_search_insert AFTER INSERT ON orders
WHEN new.id <= (SELECT indexed_through FROM text_index_progress WHERE name = 'orders') BEGIN
  INSERT INTO orders_number_search (rowid, inv_id) VALUES (new.id, new.inv_id);
  INSERT INTO orders_customer_search (rowid, customer_name, customer_phone)
  VALUES (new.id, new.customer_name, new.customer_phone);
END;
CREATE TRIGGER orders_search_delete AFTER DELETE ON orders
WHEN old.id <= (SELECT indexed_through FROM text_index_progress WHERE name = 'orders') BEGIN
  INSERT INTO orders_number_search (orders_number_search, rowid, inv_id)
  VALUES ('delete', old.id, old.inv_id);
  INSERT INTO orders_customer_search (orders_customer_search, rowid, customer_name, customer_phone)
  VALUES ('delete', old.id, old.customer_name, old.customer_phone);
END;
CREATE TRIGGER orders_search_update AFTER UPDATE OF inv_id, customer_name, customer_phone ON orders
WHEN old.id <= (SELECT indexed_through FROM text_index_progress WHERE name = 'orders') BEGIN
  INSERT INTO orders_number_search (orders_number_search, rowid, inv_id)
  VALUES ('delete', old.id, old.inv_id);
  INSERT INTO orders_customer_search (orders_customer_search, rowid, customer_name, customer_phone)
  VALUES ('delete', old.id, old.customer_name, old.customer_phone);
  INSERT INTO orders_number_search (rowid, inv_id) VALUES (new.id, new.inv_id);
  INSERT INTO orders_customer_search (rowid, customer_name, customer_phone)
  VALUES (new.id, new.customer_name, new.customer_phone);
END;
)sql",
              "orders_text_index_in_batches", "SELECT 1"},
    // A sale's look-up of the same sale stored before reads the store's sales sent under its
    // number, in id order, and compares their amount, date and time itself.
    Migration{13, R"sql(
DROP INDEX orders_same_sale;
CREATE INDEX orders_same_sale ON orders(store_id, client_inv_id, id);
)sql",
              "orders_same_sale_by_number"},
};

} // namespace

// The span views kMigrations without copying it. The array and the string literals it points to
// live as long as the program, so callers may keep the span or pointers to its elements. Elements
// come in version order, 1 to 13, and have to be applied in that order because later steps change
// what earlier ones made: step 5 drops the orders_date index of step 1, step 12 drops the search
// table and triggers of step 7, and step 13 drops and remakes the orders_same_sale index of step
// 3.
std::span<const Migration> migrations() { return kMigrations; }

// Chooses the text to run for one step. The PostgreSQL text is returned when the dialect is
// Postgres and the step has one; every other case gets the common text. The result is the pointer
// stored in the step, so nothing is allocated and the caller must not free it.
const char *Migration::sql_for(Dialect dialect) const {
  // A null second text means that the statements are shared: step 2, which gives none, yields the
  // same text for both dialects. A step with nothing to do on PostgreSQL therefore needs a
  // statement without effect rather than null, which is why step 12 passes SELECT 1. With null
  // there, PostgreSQL would be handed the fts5 virtual tables, which it does not have.
  return dialect == Dialect::Postgres && postgres ? postgres : sql;
}

// Joins the version, zero-padded to four digits, an underscore and the step's own name, so step 1
// becomes 0001_core_tables and step 13 becomes 0013_orders_same_sale_by_number. The padding makes
// plain text order agree with version order up to 9999; 10000 still prints in full but sorts
// before 9999 as text. Only version and name are read, so migration_states can pass a temporary
// step that has no SQL.
std::string migration_name(const Migration &m) {
  // The longest result fits: a 32-bit int prints as at most 11 characters with its sign, and the
  // underscore and the closing zero byte bring that to 13 of the 16 bytes.
  char number[16];
  // Width 4 is a minimum and not a limit: 7 gives 0007_ and 12345 gives 12345_.
  std::snprintf(number, sizeof number, "%04d_", m.version);
  // One side has to be a std::string, because the buffer and the name are both C strings and
  // adding two pointers does not compile. A step without a name gets the word migration, for
  // example 0014_migration, since a std::string must not be built from a null pointer.
  return number + std::string(m.name ? m.name : "migration");
}

// Joins the steps of this build with the rows recorded in the database. The result starts with one
// state for each step in list order, its batch and applied_at left empty if no row has that
// version, and ends with the rows whose version no step has, in rising order. With rows 1, 2 and
// 15, steps 1 and 2 come back with their batch and time, 3 to 13 come back as not applied, and 15
// comes last. The function only reads, and the schema_migrations table has to exist before it is
// called.
std::vector<MigrationState> migration_states(Connection &conn) {
  // Keyed by version so that a step can find its row by number, and ordered, so that the leftovers
  // come out in rising version order without a sort. At first it holds all recorded versions; the
  // loop over the steps then takes out those it can match.
  std::map<int, MigrationState> applied;
  // No ORDER BY is given, so the rows may arrive in any sequence; the map puts them in order. Only
  // the version ties a row to a step: changing the name or the SQL of a step that already has a
  // row does not make it show as pending again.
  auto rows = conn.query("SELECT version, applied_at, batch FROM schema_migrations");
  // An empty table never enters the body, so the map stays empty and the report shows each step of
  // the list as not applied.
  while (rows.next()) {
    // Narrowed to int to fit the map's key and the number that migration_name prints. Each row is
    // given the newer-build name at first, even for a version in the list, because nothing has
    // been compared yet: a row for 15 becomes 0015_applied_by_a_newer_build, and for known
    // versions that name is thrown away later. If two rows had the same version, the one read last
    // would replace the other.
    int version = static_cast<int>(rows.integer("version"));
    // A version this build does not know was applied by a newer build of the service.
    applied[version] = {version, migration_name({version, "", "applied_by_a_newer_build"}),
                        rows.integer("batch"), rows.text("applied_at")};
  }
  // Filled in two passes, known steps first and unmatched rows after them. The second pass relies
  // on the first having removed its matches from the map, so the two cannot change places.
  std::vector<MigrationState> states;
  // Walking the list rather than the rows is what makes pending steps appear, as a step with no
  // row still gets a state. It also carries the list's order over to the result.
  for (const Migration &m : migrations()) {
    // Starts out as not applied: both optional fields are empty, and that is how a caller can tell
    // a pending step. The name is taken from the step itself, so a recorded step 3 shows as
    // 0003_sessions_references_terminals and not under the placeholder name held in the map.
    MigrationState state{m.version, migration_name(m), std::nullopt, std::nullopt};
    // The condition keeps the iterator, so one lookup serves both to read the row and to remove
    // it. When the version is not in the map, the state goes on with its empty fields.
    if (auto it = applied.find(m.version); it != applied.end()) {
      // Only the batch and the time are taken from the row, because its name is the placeholder.
      // Both have to be read before the erase below, which destroys the entry the iterator points
      // to.
      state.batch = it->second.batch, state.applied_at = it->second.applied_at;
      // Removal is what separates the two groups: whatever is still in the map after this loop has
      // a version the list lacks. Without it a recorded step 3 would be reported twice, once under
      // its own name and once as applied by a newer build. The iterator is invalid from here on.
      // The loop runs over the list of steps and not over this map, so erasing does not disturb
      // it.
      applied.erase(it);
    }
    // Reached for each step, matched or not, so the first part of the result has as many entries
    // as the list. The state is local to this pass and built anew in the next, so its contents can
    // be moved instead of copied.
    states.push_back(std::move(state));
  }
  // The leftovers come from rows and so carry a batch and a time: they read as applied although
  // the list has no SQL for them. The binding is a non-const reference so that the states can be
  // moved out, which leaves emptied states in a map that is not read again. Rows for 15 and 14
  // come out as 14, then 15, whichever was read first.
  for (auto &[version, state] : applied)
    states.push_back(std::move(state));
  // The length is the number of steps plus the number of recorded versions the list lacks. With 13
  // steps, an empty table gives 13 entries and rows 1 to 15 give 15. A caller looking for pending
  // work therefore has to check the optional fields, not the length.
  return states;
}

} // namespace vesk::cloud::storage
