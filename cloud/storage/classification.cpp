#include "storage/classification.h"

namespace vesk::cloud::storage {

namespace {

struct Names {
  const char *table;     // categories or brands
  const char *reference; // the products column pointing here
};

Names names(Classification kind) {
  return kind == Classification::Category ? Names{"categories", "category_id"}
                                          : Names{"brands", "brand_id"};
}

std::string select_sql(Classification kind) {
  Names n = names(kind);
  return std::string("SELECT t.id AS id, t.name AS name, t.description AS description, "
                     "t.created_at AS created_at, (SELECT COUNT(*) FROM products p WHERE p.") +
         n.reference + " = t.id AND p.store_id = t.store_id) AS products_count FROM " + n.table +
         " t WHERE t.store_id = ?";
}

ClassRecord record_from(const Rows &row) {
  return {row.integer("id"), row.text("name"), row.text("description"), row.text("created_at"),
          row.integer("products_count")};
}

} // namespace

std::vector<ClassRecord> list_classes(Connection &c, Classification kind, int64_t store) {
  std::vector<ClassRecord> out;
  auto rows = c.query(select_sql(kind) + " ORDER BY lower(t.name), t.id LIMIT 10000", {store});
  while (rows.next())
    out.push_back(record_from(rows));
  return out;
}

std::optional<ClassRecord> find_class(Connection &c, Classification kind, int64_t store,
                                      int64_t id) {
  auto row = c.query(select_sql(kind) + " AND t.id = ?", {store, id});
  if (!row.next())
    return std::nullopt;
  return record_from(row);
}

int64_t insert_class(Connection &c, Classification kind, int64_t store, const std::string &name,
                     const std::string &description, const std::string &now) {
  return c.insert(std::string("INSERT INTO ") + names(kind).table +
                      " (store_id, name, description, created_at) VALUES (?, ?, ?, ?)",
                  {store, name, description, now});
}

bool update_class(Connection &c, Classification kind, int64_t store, int64_t id,
                  const std::string &name, const std::string &description) {
  return c.run(std::string("UPDATE ") + names(kind).table +
                   " SET name = ?, description = ? WHERE id = ? AND store_id = ?",
               {name, description, id, store}) > 0;
}

bool delete_class(Connection &c, Classification kind, int64_t store, int64_t id) {
  return c.run(std::string("DELETE FROM ") + names(kind).table + " WHERE id = ? AND store_id = ?",
               {id, store}) > 0;
}

} // namespace vesk::cloud::storage
