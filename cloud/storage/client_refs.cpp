/*
 * Stores the answer given to a request under its store and reference, looks it up again, and
 * deletes old ones in batches.
 */
#include "storage/client_refs.h"

namespace vesk::cloud::storage {

std::optional<ClientRef> find_client_ref(Connection &c, int64_t store, const std::string &ref) {
  auto row = c.query("SELECT route, body_hash, status, answer FROM client_refs WHERE store_id = ? "
                     "AND ref = ?",
                     {store, ref});
  if (!row.next())
    return std::nullopt;
  return ClientRef{row.text("route"), row.text("body_hash"),
                   static_cast<int>(row.integer("status")), row.text("answer")};
}

void insert_client_ref(Connection &c, int64_t store, const std::string &ref, const ClientRef &kept,
                       int64_t now) {
  // A plain insert with no conflict clause, so it never overwrites an answer already kept.
  c.run("INSERT INTO client_refs (store_id, ref, route, body_hash, status, answer, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {store, ref, kept.route, kept.body_hash, kept.status, kept.answer, now});
}

void delete_old_client_refs(Connection &c, int64_t before, int limit) {
  // The limit sits in a subquery because a standard SQLite build accepts none on DELETE itself. It
  // spans all stores: 250 old rows with a limit of 100 take three calls.
  c.run("DELETE FROM client_refs WHERE (store_id, ref) IN (SELECT store_id, ref FROM client_refs "
        "WHERE created_at < ? LIMIT ?)",
        {before, limit});
}

} // namespace vesk::cloud::storage
