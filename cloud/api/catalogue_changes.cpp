// The catalogue's change feed: a till that stored the catalogue revision of its last load asks
// for what changed after it (products, categories, brands and customers changed since, and the
// ids of those deleted since) instead of downloading every list again.
//
//   GET /v1/vendor/catalogue/changes?since=<revision>
//
// The answer names the revision to store next. Deletions are remembered for 30 days
// (storage::kTombstoneDays); a till last loaded before the deletions cleared since then, or one
// naming a revision the store never reached (another store's, or a database restored from a
// backup), gets {"reload": true} and loads the full lists again.
#include "storage/catalogue_changes.h"
#include "api/catalogue_records.h"
#include "api/customers.h"
#include "api/families.h"
#include "storage/customers.h"

namespace vesk::cloud::api {

namespace {

using storage::CatalogueKind;

// A revision as the query gives it: decimal digits only, within range.
std::optional<int64_t> read_revision(const std::string &text) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(text);
}

void write_ids(JsonText &w, const std::vector<int64_t> &ids) {
  w.begin_array();
  for (int64_t id : ids)
    w.integer(id);
  w.end_array();
}

void write_document(JsonText &w, const json &document) {
  w.raw(document.dump(-1, ' ', false, json::error_handler_t::replace));
}

http::Response changes(Call &call) {
  const auto since = read_revision(call.query("since"));
  if (!since) {
    Errors errors;
    errors.add("since", "The since field must be a catalogue revision (a whole number).");
    return invalid(errors);
  }
  const int64_t store = call.store_id();
  auto conn = call.db.connection();
  // The revision is read before anything else: a change made while the answer is read has a
  // later revision, so the till gets it again next time even when this answer already has it.
  const storage::CatalogueRevision current = storage::catalogue_revision(*conn, store);
  if (*since > current.revision || *since < current.oldest_answerable)
    return ok({{"reload", true},
               {"revision", current.revision},
               {"message", "The catalogue must be loaded again in full."}});

  std::vector<int64_t> deleted[4];
  const CatalogueKind kinds[4] = {CatalogueKind::Product, CatalogueKind::Category,
                                  CatalogueKind::Brand, CatalogueKind::Customer};
  for (int i = 0; i < 4; ++i)
    deleted[i] = storage::deleted_after(*conn, store, kinds[i], *since);

  http::Response response;
  JsonText w(response.text);
  w.begin_object();
  w.key("status"), w.string("success");
  w.key("revision"), w.integer(current.revision);
  storage::ProductFilter products;
  products.changed_after = *since;
  w.key("products"), w.begin_array();
  storage::for_each_product(*conn, store, products,
                            [&](const storage::Product &p) { write_product(w, p); });
  w.end_array();
  for (auto [key, kind] : {std::pair{"categories", storage::Classification::Category},
                           std::pair{"brands", storage::Classification::Brand}}) {
    json records = json::array();
    for (const auto &record : storage::list_classes(*conn, kind, store, *since))
      records.push_back(class_record_json(record));
    w.key(key), write_document(w, records);
  }
  storage::CustomerFilter customers;
  customers.changed_after = *since;
  json customer_records = json::array();
  for (const storage::Customer &c : storage::list_customers(*conn, store, customers))
    customer_records.push_back(customer_json(c));
  w.key("customers"), write_document(w, customer_records);
  w.key("deleted"), w.begin_object();
  const char *names[4] = {"products", "categories", "brands", "customers"};
  for (int i = 0; i < 4; ++i)
    w.key(names[i]), write_ids(w, deleted[i]);
  w.end_object();
  w.end_object();
  return response;
}

} // namespace

void add_catalogue_change_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/catalogue/changes", {Access::StoreUser, changes});
}

} // namespace vesk::cloud::api
