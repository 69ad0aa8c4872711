/*
 * Runs the same queries for categories and brands, with the kind choosing the table and the
 * products column. Every write also records itself in the catalogue changes, and where products
 * refer to the record they are stamped too, because their answers carry its name. These steps are
 * separate statements, so the caller must hold them in one transaction.
 */
#include "storage/classification.h"

#include "storage/catalogue_changes.h"

namespace vesk::cloud::storage {

namespace {

struct Names {
  const char *table;     // categories or brands
  const char *reference; // the products column pointing here
};

CatalogueKind catalogue_kind(Classification kind) {
  return kind == Classification::Category ? CatalogueKind::Category : CatalogueKind::Brand;
}

// SQL cannot bind table or column names as parameters, so they are joined into the text from these
// fixed literals.
Names names(Classification kind) {
  return kind == Classification::Category ? Names{"categories", "category_id"}
                                          : Names{"brands", "brand_id"};
}

// Ends inside the WHERE clause so that callers can add " AND ..." conditions; the store must be
// the first parameter. The product count is taken at query time and not stored.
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

std::vector<ClassRecord> list_classes(Connection &c, Classification kind, int64_t store,
                                      std::optional<int64_t> changed_after) {
  std::string sql = select_sql(kind);
  Params params{store};
  if (changed_after) {
    // The storage:: prefix is needed because the parameter changed_after hides the function of
    // that name. Its parameters follow the store's, matching the order of the placeholders.
    Condition changed = storage::changed_after(store, catalogue_kind(kind), "t.id", *changed_after);
    sql += " AND " + changed.sql;
    params.insert(params.end(), changed.params.begin(), changed.params.end());
  }
  std::vector<ClassRecord> out;
  // The id settles the order of names that differ only in case. At most 10,000 records are
  // returned.
  auto rows = c.query(sql + " ORDER BY lower(t.name), t.id LIMIT 10000", params);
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
  const int64_t id = c.insert(std::string("INSERT INTO ") + names(kind).table +
                                  " (store_id, name, description, created_at) VALUES (?, ?, ?, ?)",
                              {store, name, description, now});
  note_changed(c, store, catalogue_kind(kind), id);
  return id;
}

bool update_class(Connection &c, Classification kind, int64_t store, int64_t id,
                  const std::string &name, const std::string &description) {
  // No row matched means the id is not this store's, and returning here leaves the revision as it
  // was.
  if (c.run(std::string("UPDATE ") + names(kind).table +
                " SET name = ?, description = ? WHERE id = ? AND store_id = ?",
            {name, description, id, store}) == 0)
    return false;
  note_changed(c, store, catalogue_kind(kind), id);
  // This takes a second revision: from 12, the record is stamped 13 and its products 14.
  note_products_referring(c, store, catalogue_kind(kind), id);
  return true;
}

// The products are unlinked before the delete so they can be counted: the delete would unlink them
// too (the foreign key sets them to null). A store's products only point to its own records, so
// nothing is unlinked when the record is not the store's.
std::optional<int64_t> delete_class(Connection &c, Classification kind, int64_t store, int64_t id,
                                    int64_t now_seconds) {
  Names n = names(kind);
  // Must run before the unlinking, because it finds the products through the very column that the
  // next statement sets to null.
  note_products_referring(c, store, catalogue_kind(kind), id);
  int64_t unlinked = c.run(std::string("UPDATE products SET ") + n.reference + " = NULL WHERE " +
                               n.reference + " = ? AND store_id = ?",
                           {id, store});
  if (c.run(std::string("DELETE FROM ") + n.table + " WHERE id = ? AND store_id = ?",
            {id, store}) == 0)
    return std::nullopt;
  // The tombstone replaces the record's live row and gets a later revision than the products: from
  // 12, the products are stamped 13 and the tombstone 14.
  note_deleted(c, store, catalogue_kind(kind), id, now_seconds);
  return unlinked;
}

} // namespace vesk::cloud::storage
