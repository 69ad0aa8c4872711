#include "storage/catalogue_changes.h"

#include <optional>

namespace vesk::cloud::storage {

namespace {

// These words are stored in the kind column and are part of its conflict key, so changing one
// would cut existing rows off from their records. note_products_referring spells 'product' out in
// its SQL and must match.
const char *kind_name(CatalogueKind kind) {
  switch (kind) {
  case CatalogueKind::Product:
    return "product";
  case CatalogueKind::Category:
    return "category";
  case CatalogueKind::Brand:
    return "brand";
  case CatalogueKind::Customer:
    break;
  }
  return "customer";
}

// What the open write transaction remembered under `key`; nothing outside a transaction.
std::optional<int64_t> recalled(Connection &c, const std::string &key) {
  if (!c.in_transaction())
    return std::nullopt;
  auto &memo = c.transaction_memo();
  auto found = memo.find(key);
  return found == memo.end() ? std::nullopt : std::optional<int64_t>(found->second);
}

void remember(Connection &c, const std::string &key, int64_t value) {
  if (c.in_transaction())
    c.transaction_memo()[key] = value;
}

// A write transaction raises the store's revision once, and every record it changes carries that
// revision: they become visible together at its commit. Raising it per record made large writes
// (a seeding, an upload) quadratic on PostgreSQL, which keeps every version of a row updated
// again by the same transaction until it ends. The raise is run later: the stamps read the
// revision back in their own statements, so a write waits for no answer of the server for it.
void raise_revision(Connection &c, int64_t store) {
  const std::string memo_key = "catalogue_revision:" + std::to_string(store);
  if (recalled(c, memo_key))
    return;
  c.run_later("INSERT INTO catalogue_revisions (store_id, revision) VALUES (?, 1) "
              "ON CONFLICT (store_id) DO UPDATE SET revision = catalogue_revisions.revision + 1",
              {store});
  remember(c, memo_key, 1);
}

// A record's change row, now live again or a tombstone, with the store's current revision. The
// WHERE clause also tells SQLite that ON CONFLICT belongs to the INSERT, not to a join.
constexpr const char *kStamp =
    "INSERT INTO catalogue_changes (store_id, kind, record_id, revision, deleted_at) "
    "SELECT store_id, ?, ?, revision, ? FROM catalogue_revisions WHERE store_id = ? "
    "ON CONFLICT (store_id, kind, record_id) DO UPDATE SET "
    "revision = excluded.revision, deleted_at = excluded.deleted_at";

void clear_old_tombstones(Connection &c, int64_t store, int64_t now_seconds) {
  // With now at 10,000,000 the cutoff is 10,000,000 - 30 * 86,400 = 7,408,000; a tombstone dated
  // exactly then is kept.
  const int64_t cutoff = now_seconds - kTombstoneDays * 86400;
  auto newest = c.query("SELECT MAX(revision) AS newest FROM catalogue_changes WHERE store_id = ? "
                        "AND deleted_at IS NOT NULL AND deleted_at < ?",
                        {store, cutoff});
  // MAX over no rows still returns a row, holding NULL, so the null check is what detects that
  // nothing is old enough.
  if (!newest.next() || newest.is_null("newest"))
    return;
  const int64_t cleared = newest.integer("newest");
  // Must be worked out before the delete removes the rows it is based on. The mark only moves up:
  // clearing tombstones with revisions 4 and 9 turns a mark of 6 into 9, and a till still at 7 can
  // then tell that it may have missed a deletion.
  c.run("UPDATE catalogue_revisions SET cleared_through = CASE WHEN cleared_through < ? THEN ? "
        "ELSE cleared_through END WHERE store_id = ?",
        {cleared, cleared, store});
  c.run("DELETE FROM catalogue_changes WHERE store_id = ? AND deleted_at IS NOT NULL AND "
        "deleted_at < ?",
        {store, cutoff});
}

// The name under which a write remembers that it stamped a record (with its one revision).
std::string stamp_memo_key(int64_t store, CatalogueKind kind, int64_t id) {
  return "catalogue_stamp:" + std::to_string(store) + ":" + kind_name(kind) + ":" +
         std::to_string(id);
}

} // namespace

CatalogueRevision catalogue_revision(Connection &c, int64_t store) {
  auto row = c.query("SELECT revision, cleared_through FROM catalogue_revisions WHERE store_id = ?",
                     {store});
  if (!row.next())
    return {};
  return {row.integer("revision"), row.integer("cleared_through")};
}

// A record changed again by the same write keeps the stamp it got: a category gains a product
// per product a seeding or an upload writes, and stamping it each time walked the same row's
// versions on PostgreSQL as raising the revision did.
void note_changed(Connection &c, int64_t store, CatalogueKind kind, int64_t id) {
  raise_revision(c, store);
  const std::string memo_key = stamp_memo_key(store, kind, id);
  if (recalled(c, memo_key))
    return;
  c.run_later(kStamp, {kind_name(kind), id, nullptr, store});
  remember(c, memo_key, 1);
}

namespace {

// Stamps the store's products that `which` keeps (a condition on the products table, its values
// in `which_params`), run later. A product already stamped with the revision keeps its stamp as
// it is, so a write that changes it again adds no version of the row.
void stamp_products(Connection &c, int64_t store, const std::string &which,
                    const Params &which_params) {
  raise_revision(c, store);
  Params params{store, store};
  params.insert(params.end(), which_params.begin(), which_params.end());
  c.run_later("INSERT INTO catalogue_changes (store_id, kind, record_id, revision, deleted_at) "
              "SELECT store_id, 'product', id, (SELECT revision FROM catalogue_revisions WHERE "
              "store_id = ?), NULL FROM products WHERE store_id = ? AND " +
                  which +
                  " ON CONFLICT (store_id, kind, record_id) DO UPDATE SET revision = "
                  "excluded.revision, deleted_at = NULL WHERE catalogue_changes.revision <> "
                  "excluded.revision OR catalogue_changes.deleted_at IS NOT NULL",
              params);
}

} // namespace

void note_products_referring(Connection &c, int64_t store, CatalogueKind kind, int64_t class_id) {
  stamp_products(c, store, kind == CatalogueKind::Category ? "category_id = ?" : "brand_id = ?",
                 {class_id});
}

void note_products_changed(Connection &c, int64_t store, std::span<const int64_t> ids) {
  if (ids.empty())
    return;
  std::string in = "id IN (";
  Params params;
  for (int64_t id : ids) {
    in += params.empty() ? "?" : ", ?";
    params.emplace_back(id);
  }
  stamp_products(c, store, in + ")", params);
}

void note_deleted(Connection &c, int64_t store, CatalogueKind kind, int64_t id,
                  int64_t now_seconds) {
  clear_old_tombstones(c, store, now_seconds);
  raise_revision(c, store);
  c.run_later(kStamp, {kind_name(kind), id, now_seconds, store});
  c.transaction_memo().erase(stamp_memo_key(store, kind, id));
}

// The column name goes into the SQL as it is, so it must be a fixed name from the code, never
// input. The parameters must be appended at the point where the condition joins the caller's
// query.
Condition changed_after(int64_t store, CatalogueKind kind, std::string_view id_column,
                        int64_t since) {
  return {std::string(id_column) +
              " IN (SELECT record_id FROM catalogue_changes WHERE store_id = ? AND kind = ? AND "
              "revision > ? AND deleted_at IS NULL)",
          {store, kind_name(kind), since}};
}

std::vector<int64_t> deleted_after(Connection &c, int64_t store, CatalogueKind kind,
                                   int64_t since) {
  std::vector<int64_t> ids;
  auto rows = c.query("SELECT record_id FROM catalogue_changes WHERE store_id = ? AND kind = ? "
                      "AND revision > ? AND deleted_at IS NOT NULL ORDER BY record_id",
                      {store, kind_name(kind), since});
  while (rows.next())
    ids.push_back(rows.integer("record_id"));
  return ids;
}

} // namespace vesk::cloud::storage
