/*
 * Reads and writes rows of the stores table over a connection the caller supplies, so several
 * calls can share the caller's transaction. Rows become Store values by column name, while writes
 * bind values by position. The updates report nothing when the id matches no row.
 */
#include "storage/stores.h"

namespace vesk::cloud::storage {

std::optional<Store> find_store(Connection &c, int64_t id) {
  auto row = c.query("SELECT id, name, email, phone, address, currency, balance_minor, "
                     "settings, secrets, status, created_at FROM stores WHERE id = ?",
                     {id});
  if (!row.next())
    return std::nullopt;
  return read_store(row);
}

Store read_store(const Rows &row) {
  return Store{row.integer("id"),
               row.text("name"),
               row.text("email"),
               row.text("phone"),
               row.text("address"),
               row.text("currency"),
               row.integer("balance_minor"),
               row.text("settings"),
               row.text("secrets"),
               row.text("status"),
               row.text("created_at")};
}

// Values follow the column list by position; a new column has to be added at the same place in
// both.
int64_t insert_store(Connection &c, const Store &s) {
  return c.insert("INSERT INTO stores (name, email, phone, address, currency, balance_minor, "
                  "settings, secrets, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {s.name, s.email, s.phone, s.address, s.currency, s.balance, s.settings,
                   s.secrets, s.status, s.created_at});
}

// An unset field binds NULL and COALESCE keeps the old value. An empty string is not NULL, so it
// does clear the field.
void update_store_profile(Connection &c, int64_t id, const StoreProfile &p) {
  c.run("UPDATE stores SET name = COALESCE(?, name), email = COALESCE(?, email), phone = "
        "COALESCE(?, phone), address = COALESCE(?, address), currency = COALESCE(?, currency) "
        "WHERE id = ?",
        {p.name, p.email, p.phone, p.address, p.currency, id});
}

void set_store_settings(Connection &c, int64_t id, const std::string &settings_json) {
  c.run("UPDATE stores SET settings = ? WHERE id = ?", {settings_json, id});
}

void set_store_secrets(Connection &c, int64_t id, const std::string &secrets_json) {
  c.run("UPDATE stores SET secrets = ? WHERE id = ?", {secrets_json, id});
}

// An unknown store also gives 0, like an empty drawer.
int64_t store_balance(Connection &c, int64_t id) {
  auto row = c.query("SELECT balance_minor FROM stores WHERE id = ?", {id});
  return row.next() ? row.integer("balance_minor") : 0;
}

// Stores an absolute amount: to add 250 to 500, read 500 and write 750 in one transaction, or a
// change made in between is lost.
void set_store_balance(Connection &c, int64_t id, int64_t balance) {
  c.run("UPDATE stores SET balance_minor = ? WHERE id = ?", {balance, id});
}

} // namespace vesk::cloud::storage
