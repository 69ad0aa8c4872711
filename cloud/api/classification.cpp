// Categories and brands: two lists of the same shape that products point to.
#include "storage/classification.h"
#include "api/catalogue_records.h"
#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "storage/catalogue_changes.h"

namespace vesk::cloud::api {

// The change feed sends records through this function too, so a key changed here changes for the
// list, the single record and the feed together.
json class_record_json(const storage::ClassRecord &r) {
  return {{"id", r.id},
          {"name", r.name},
          {"description", r.description},
          {"created_at", r.created_at},
          {"products_count", r.products_count}};
}

namespace {

// What differs between the two lists. The handlers below are written once and take their storage
// kind, answer keys and message words from here.
struct Kind {
  storage::Classification storage;
  const char *plural;   // answer key of the list, and the path
  const char *singular; // answer key of one record
  const char *title;    // for messages
};

// The handlers keep references to these two objects and run long after the routes were added, so
// the objects must live as long as the program. A Kind built inside a function would be gone by
// the first request.
constexpr Kind kCategory{storage::Classification::Category, "categories", "category", "Category"};
constexpr Kind kBrand{storage::Classification::Brand, "brands", "brand", "Brand"};

// Reads the record back after a write, so that the answer carries what is stored, including
// created_at and products_count, which the request does not supply.
json load(storage::Connection &c, const Kind &k, int64_t store, int64_t id) {
  auto record = storage::find_class(c, k.storage, store, id);
  return record ? class_record_json(*record) : json(nullptr);
}

// Fills both strings even when it returns false. A missing description becomes an empty string, so
// an update that leaves it out clears the stored one; unlike a customer update, nothing is merged
// with the old record.
bool read_fields(const json &body, std::string &name, std::string &description, Errors &errors) {
  name = input::text(body, "name");
  description = input::text(body, "description");
  if (name.empty())
    errors.add("name", "The name field is required.");
  if (name.size() > 255)
    errors.add("name", "The name may not be longer than 255 characters.");
  return errors.empty();
}

// Returns a handler bound to one kind. The lambda captures the reference k, which refers to the
// object add_kind was given and not to a local copy.
Handler list(const Kind &k) {
  return [&k](Call &call) {
    json out = json::array();
    auto conn = call.db.connection();
    // Read before the list, as the product list does.
    const int64_t revision = storage::catalogue_revision(*conn, call.store_id()).revision;
    for (const storage::ClassRecord &r : storage::list_classes(*conn, k.storage, call.store_id()))
      out.push_back(class_record_json(r));
    return ok({{k.plural, std::move(out)}, {"revision", revision}});
  };
}

Handler create(const Kind &k) {
  return [&k](Call &call) -> http::Response {
    std::string name, description;
    Errors errors;
    if (!read_fields(call.body, name, description, errors))
      return invalid(errors);
    // The insert and the read-back share one write, so the record in the answer is the one just
    // made.
    return call.db.write([&](storage::Connection &c) -> http::Response {
      int64_t id =
          storage::insert_class(c, k.storage, call.store_id(), name, description, clock::now_iso());
      return created({{k.singular, load(c, k, call.store_id(), id)},
                      {"message", std::string(k.title) + " created successfully"}});
    });
  };
}

Handler update(const Kind &k) {
  return [&k](Call &call) -> http::Response {
    auto id = call.path_id();
    if (!id)
      return not_found(k.title);
    std::string name, description;
    Errors errors;
    if (!read_fields(call.body, name, description, errors))
      return invalid(errors);
    return call.db.write([&](storage::Connection &c) -> http::Response {
      // A false result is the only sign that the store has no such record; there is no separate
      // lookup before the update.
      if (!storage::update_class(c, k.storage, call.store_id(), *id, name, description))
        return not_found(k.title);
      return ok({{k.singular, load(c, k, call.store_id(), *id)},
                 {"message", std::string(k.title) + " updated successfully"}});
    });
  };
}

// The answer says how many products were left without the deleted record.
json removal_answer(const Kind &k, int64_t unlinked) {
  std::string message = std::string(k.title) + " deleted successfully";
  // With one product and the brand kind the message ends "1 product no longer has a brand."; with
  // three and the category kind, "3 products no longer have a category." With 0 the sentence is
  // left out, while products_unlinked is still sent.
  if (unlinked > 0)
    message += ". " + std::to_string(unlinked) +
               (unlinked == 1 ? " product no longer has" : " products no longer have") + " a " +
               k.singular + ".";
  return {{"message", message}, {"products_unlinked", unlinked}};
}

Handler remove(const Kind &k) {
  return [&k](Call &call) -> http::Response {
    auto id = call.path_id();
    if (!id)
      return not_found(k.title);
    return call.db.write([&](storage::Connection &c) -> http::Response {
      auto unlinked =
          storage::delete_class(c, k.storage, call.store_id(), *id, call.settings.now_seconds());
      // This tests whether there is a result, not whether the count is zero: a record that no
      // product used gives 0 and is still a successful deletion.
      if (!unlinked)
        return not_found(k.title);
      return ok(removal_answer(k, *unlinked));
    });
  };
}

// The plural doubles as the last part of the path, so changing it moves the routes as well as the
// list's answer key.
void add_kind(RouteTable &routes, const Kind &k) {
  std::string base = std::string("/v1/vendor/") + k.plural;
  routes.add("GET", base, {Access::StoreUser, list(k)});
  routes.add("POST", base, {Access::StoreUser, create(k)});
  routes.add("PUT", base + "/:id", {Access::StoreUser, update(k)});
  routes.add("DELETE", base + "/:id", {Access::StoreUser, remove(k)});
}

} // namespace

void add_classification_routes(RouteTable &routes) {
  add_kind(routes, kCategory);
  add_kind(routes, kBrand);
}

} // namespace vesk::cloud::api
