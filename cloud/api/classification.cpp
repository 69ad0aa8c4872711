// Categories and brands: two lists of the same shape that products point to.
#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"

namespace vesk::cloud::api {

namespace {

struct Kind {
  const char *table;     // categories or brands
  const char *singular;  // answer key of one record
  const char *title;     // for messages
  const char *reference; // products column pointing here
};

constexpr Kind kCategory{"categories", "category", "Category", "category_id"};
constexpr Kind kBrand{"brands", "brand", "Brand", "brand_id"};

std::string select_sql(const Kind &k) {
  return std::string("SELECT t.id, t.name, t.description, t.created_at, (SELECT COUNT(*) FROM "
                     "products p WHERE p.") +
         k.reference + " = t.id) FROM " + k.table + " t WHERE t.store_id = ?";
}

json record_from(const storage::Statement &row) {
  return {{"id", row.integer(0)},
          {"name", row.text(1)},
          {"description", row.text(2)},
          {"created_at", row.text(3)},
          {"products_count", row.integer(4)}};
}

json load(storage::Connection &c, const Kind &k, int64_t store, int64_t id) {
  auto row = c.query(select_sql(k) + " AND t.id = ?", {store, id});
  return row.next() ? record_from(row) : json(nullptr);
}

bool read_fields(const json &body, std::string &name, std::string &description, Errors &errors) {
  name = input::text(body, "name");
  description = input::text(body, "description");
  if (name.empty())
    errors.add("name", "The name field is required.");
  if (name.size() > 255)
    errors.add("name", "The name may not be longer than 255 characters.");
  return errors.empty();
}

Handler list(const Kind &k) {
  return [&k](Call &call) {
    json out = json::array();
    auto conn = call.db.connection();
    auto rows =
        conn->query(select_sql(k) + " ORDER BY t.name COLLATE NOCASE, t.id", {call.store_id()});
    while (rows.next())
      out.push_back(record_from(rows));
    return ok({{k.table, std::move(out)}});
  };
}

Handler create(const Kind &k) {
  return [&k](Call &call) -> http::Response {
    std::string name, description;
    Errors errors;
    if (!read_fields(call.body, name, description, errors))
      return invalid(errors);
    return call.db.write([&](storage::Connection &c) -> http::Response {
      c.run(std::string("INSERT INTO ") + k.table +
                " (store_id, name, description, created_at) VALUES (?, ?, ?, ?)",
            {call.store_id(), name, description, clock::now_iso()});
      json record = load(c, k, call.store_id(), c.last_insert_id());
      return created(
          {{k.singular, record}, {"message", std::string(k.title) + " created successfully"}});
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
      if (c.run(std::string("UPDATE ") + k.table +
                    " SET name = ?, description = ? WHERE id = ? AND store_id = ?",
                {name, description, *id, call.store_id()}) == 0)
        return not_found(k.title);
      return ok({{k.singular, load(c, k, call.store_id(), *id)},
                 {"message", std::string(k.title) + " updated successfully"}});
    });
  };
}

Handler remove(const Kind &k) {
  return [&k](Call &call) -> http::Response {
    auto id = call.path_id();
    if (!id)
      return not_found(k.title);
    return call.db.write([&](storage::Connection &c) -> http::Response {
      // Products keep existing without the classification (the foreign key sets it to null).
      if (c.run(std::string("DELETE FROM ") + k.table + " WHERE id = ? AND store_id = ?",
                {*id, call.store_id()}) == 0)
        return not_found(k.title);
      return ok({{"message", std::string(k.title) + " deleted successfully"}});
    });
  };
}

void add_kind(RouteTable &routes, const Kind &k) {
  std::string base = std::string("/v1/vendor/") + k.table;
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
