// Sales: the counter's checkout, the upload of sales made offline, and the orders list.
#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/messages.h"
#include "api/records.h"
#include "api/sale.h"

namespace vesk::cloud::api {

namespace {

constexpr int kDefaultPerPage = 500;
constexpr int kMaxPerPage = 1000;

std::string whatsapp_for(Call &call, storage::Connection &c, const json &order) {
  if (!order["customer_phone"].is_string())
    return "";
  json store = store_record(c, call.store_id());
  return messages::chat_link(call.settings.whatsapp_chat_url, order["customer_phone"],
                             messages::invoice_message(store, order));
}

http::Response checkout(Call &call) {
  auto parsed = sale::read(call.body);
  if (auto *errors = std::get_if<Errors>(&parsed))
    return invalid(*errors);
  const sale::Sale &s = std::get<sale::Sale>(parsed);
  sale::Applied applied = call.db.write(
      [&](storage::Connection &c) { return sale::apply(c, call.store_id(), call.who.user_id, s); });
  auto conn = call.db.connection();
  std::string link = whatsapp_for(call, *conn, applied.order);
  return ok({{"message",
              applied.duplicate ? "Order was already recorded." : "Order completed successfully."},
             {"order", applied.order},
             {"whatsapp_url", link}});
}

// Each order is applied in its own transaction: one that fails leaves nothing behind and does
// not stop the others. Accepted orders, new or already stored, are listed in `synced` with the
// ids they were sent with, so the terminal can drop them from its queue.
http::Response sync_offline(Call &call) {
  if (!call.body.contains("orders") || !call.body["orders"].is_array()) {
    Errors errors;
    errors.add("orders", "The orders field must be a list.");
    return invalid(errors);
  }
  json synced = json::array(), failed = json::array();
  int created = 0;
  for (const json &order : call.body["orders"]) {
    json sent_ids = {
        {"offline_id", order.is_object() ? order.value("offline_id", json(nullptr)) : json()},
        {"inv_id", order.is_object() ? order.value("inv_id", json(nullptr)) : json()}};
    if (!order.is_object()) {
      failed.push_back(
          {{"offline_id", nullptr}, {"inv_id", nullptr}, {"message", "Not an order."}});
      continue;
    }
    auto parsed = sale::read(order);
    if (auto *errors = std::get_if<Errors>(&parsed)) {
      json entry = sent_ids;
      entry["message"] = invalid(*errors).body["message"];
      entry["errors"] = errors->fields();
      failed.push_back(std::move(entry));
      continue;
    }
    try {
      sale::Applied applied = call.db.write([&](storage::Connection &c) {
        return sale::apply(c, call.store_id(), call.who.user_id, std::get<sale::Sale>(parsed));
      });
      json entry = sent_ids;
      entry["id"] = applied.order["id"];
      entry["stored_inv_id"] = applied.order["inv_id"];
      entry["duplicate"] = applied.duplicate;
      synced.push_back(std::move(entry));
      if (!applied.duplicate)
        ++created;
    } catch (const storage::StorageError &e) {
      json entry = sent_ids;
      entry["message"] = "The order could not be stored.";
      failed.push_back(std::move(entry));
    }
  }
  std::string message = std::to_string(synced.size()) + " offline orders synced";
  return ok({{"message", message},
             {"synced", std::move(synced)},
             {"failed", std::move(failed)},
             {"created", created}});
}

http::Response orders(Call &call) {
  storage::OrderFilter filter;
  filter.search = call.query("search");
  filter.status = call.query("status");
  filter.date = call.query("date");
  int page = std::max(1, static_cast<int>(input::number(call.query("page")).value_or(1)));
  int per_page = static_cast<int>(input::number(call.query("per_page")).value_or(kDefaultPerPage));
  per_page = std::clamp(per_page, 1, kMaxPerPage);
  filter.limit = per_page;
  filter.offset = static_cast<int64_t>(page - 1) * per_page;

  auto conn = call.db.connection();
  storage::OrderPage found = storage::list_orders(*conn, call.store_id(), filter);
  json data = json::array();
  for (const storage::Order &o : found.orders)
    data.push_back(sale::order_json(o));
  json paged = {{"data", data},
                {"total", found.total},
                {"page", page},
                {"per_page", per_page},
                {"last_page", std::max<int64_t>(1, (found.total + per_page - 1) / per_page)}};
  return ok({{"orders", std::move(paged)}});
}

} // namespace

void add_sales_routes(RouteTable &routes) {
  routes.add("POST", "/v1/vendor/pos/checkout", {Access::StoreUser, checkout});
  routes.add("POST", "/v1/vendor/pos/sync-offline", {Access::StoreUser, sync_offline});
  routes.add("GET", "/v1/vendor/orders", {Access::StoreUser, orders});
}

} // namespace vesk::cloud::api
