/*
 * Admits and answers API requests in two steps. Admission matches the route, sets its body limit,
 * resolves the bearer token to an identity and checks that identity's rights; the result is stored
 * in the request. Handling admits the request first if that has not been done, then checks the
 * body's size, parses it and calls the route's handler. A store user's write that carries a client
 * reference takes a detour through a transaction that keeps the answer for repeats. Exceptions
 * from either step end as a 503 or 500 answer.
 */
#include "api/service.h"

#include <cctype>
#include <iostream>

#include "api/families.h"
#include "api/json_limits.h"
#include "security/credentials.h"
#include "storage/client_refs.h"
#include "storage/tokens.h"

namespace vesk::cloud::api {

namespace {

// Cut off before the route lookup, so "/api/v1/vendor/settings/whatsapp/messages" is found as
// "/v1/vendor/settings/whatsapp/messages".
constexpr std::string_view kApiRoot = "/api";
// A token's last use is written at most this often, so reads stay reads.
constexpr int64_t kTouchInterval = 60;
// References are kept at least this long: a till may stay offline for a week or more.
constexpr int64_t kClientRefDays = 90;

// A DELETE may carry a body too: its client reference.
bool has_body(const std::string &method) { return method != "GET" && method != "HEAD"; }

bool valid_client_ref(const json &value) {
  // The type check must come first: get_ref throws when the value is not a string.
  if (!value.is_string())
    return false;
  const std::string &text = value.get_ref<const std::string &>();
  if (text.empty() || text.size() > 64)
    return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != ':' &&
        c != '-')
      return false;
  return true;
}

// Thrown to undo a write whose answer is a refusal, so nothing of it stays.
struct Refused {
  // Not a std::exception, so run_once has to catch it by its own type; if it got past there,
  // failure_answer would turn the refusal into a 500.
  http::Response response;
};

} // namespace

Service::Service(storage::Database &db, Settings settings)
    : db_(db), settings_(std::move(settings)) {
  // The table is filled only here. Admitted keeps a pointer to its Route, so routes must not be
  // added or removed while requests are in progress.
  add_auth_routes(routes_);
  add_product_routes(routes_);
  add_classification_routes(routes_);
  add_catalogue_change_routes(routes_);
  add_customer_routes(routes_);
  add_sales_routes(routes_);
  add_cash_routes(routes_);
  add_dashboard_routes(routes_);
  add_settings_routes(routes_);
  add_staff_routes(routes_);
  add_terminal_routes(routes_);
  add_whatsapp_routes(routes_);
  add_platform_routes(routes_);
}

std::variant<Identity, http::Response> Service::identify(const std::string &authorization) {
  constexpr std::string_view scheme = "Bearer ";
  // "<=" also refuses a bare "Bearer " with no token after it. The scheme is compared
  // case-sensitively.
  if (authorization.size() <= scheme.size() || authorization.size() > 512 ||
      authorization.compare(0, scheme.size(), scheme) != 0)
    return fail(401, "Unauthenticated.");
  std::string digest = security::token_digest(authorization.substr(scheme.size()));
  std::optional<storage::TokenOwner> owner;
  {
    // The block gives the read connection back before the writes below.
    auto conn = db_.connection();
    owner = storage::find_token_owner(*conn, digest);
  }
  if (!owner)
    return fail(401, "Unauthenticated.");
  int64_t now = settings_.now_seconds();
  // Checked before the account's status, so an expired token is deleted even when its user is
  // inactive. used_at may lag the real last use by up to 59 seconds: with 1000 stored, a request
  // at 1059 writes nothing, and the idle time still counts from 1000.
  if (now - owner->issued_at >= settings_.token_max_age_seconds ||
      now - owner->used_at >= settings_.token_idle_seconds) {
    db_.write([&](storage::Connection &c) { storage::delete_token(c, digest); });
    return fail(401, "Your session has expired. Please sign in again.");
  }
  if (owner->user_status != "Active")
    return fail(403, "This account is not active.");
  if (owner->store_status && *owner->store_status != "Active")
    return fail(403, "This store is not active.");
  if (now - owner->used_at >= kTouchInterval) {
    // A store user's token is its store's row: the touch waits for no other store's writes.
    auto touch = [&](storage::Connection &c) { storage::touch_token(c, digest, now); };
    if (owner->store_id)
      db_.write_in_store(*owner->store_id, touch);
    else
      db_.write(touch);
  }
  return Identity{owner->user_id, owner->store_id, owner->rank, digest};
}

// Admission reads the caller's token from the database, so it fails as handling does.
std::optional<http::Response> Service::admit(http::Request &request) {
  try {
    return check_admission(request);
  } catch (...) {
    return failure_answer(request);
  }
}

std::optional<http::Response> Service::check_admission(http::Request &request) {
  std::string_view path = request.path;
  if (path.substr(0, kApiRoot.size()) != kApiRoot)
    return fail(404, "Not found.");
  auto match = routes_.find(request.method, std::string(path.substr(kApiRoot.size())));
  if (!match.handler)
    return match.path_known ? fail(405, "Method not allowed.") : fail(404, "Not found.");
  const Route &route = *match.handler;
  // Stored in the request because the HTTP server compares the declared and the received size with
  // it while the body is still arriving.
  request.max_body = route.max_body;

  Admitted admitted{&route, std::move(match.params), {}};
  if (route.access != Access::Anyone) {
    auto who = identify(request.authorization);
    if (auto *refusal = std::get_if<http::Response>(&who))
      return std::move(*refusal);
    admitted.who = std::move(std::get<Identity>(who));
    bool store_route = route.access == Access::StoreUser || route.access == Access::StoreAdmin;
    // Comes before the rank check, so a platform user whose rank is "Admin" is stopped here.
    if (store_route && !admitted.who.store_id)
      return fail(403, "This account does not belong to a store.");
    if (route.access == Access::StoreAdmin && admitted.who.rank != "Admin")
      return fail(403, "Only the store's administrator may do this.");
    // The operator is a platform user: a store's account never passes, whatever its rank says.
    if (route.access == Access::Operator &&
        (admitted.who.rank != "Super Admin" || admitted.who.store_id))
      return fail(403, "Only the platform operator may do this.");
  }
  // Set last, so a refused request stays unadmitted.
  request.admitted = std::move(admitted);
  return std::nullopt;
}

http::Response Service::handle(http::Request &request) {
  try {
    if (!request.admitted.has_value())
      if (auto refusal = check_admission(request))
        return *refusal;
    return dispatch(request);
  } catch (...) {
    return failure_answer(request);
  }
}

http::Response Service::failure_answer(const http::Request &request) {
  try {
    // Rethrows the current exception to sort it by type. Call this only from inside a catch block:
    // with no exception active, "throw;" ends the process.
    throw;
  } catch (const storage::Unavailable &e) {
    // Nothing of the request was kept; a terminal keeps it queued and sends it again.
    std::cerr << "vesk-cloud: " << request.method << ' ' << request.path
              << " answered 503: " << e.what() << '\n';
    return fail(503, "The database is not available at the moment. Please try again shortly.");
  } catch (const std::exception &e) {
    // The reason goes to the log only; the caller gets the general 500 text.
    std::cerr << "vesk-cloud: " << request.method << ' ' << request.path << " failed: " << e.what()
              << '\n';
  } catch (...) {
    std::cerr << "vesk-cloud: " << request.method << ' ' << request.path << " failed\n";
  }
  return fail(500, "Internal server error.");
}

http::Response Service::dispatch(http::Request &request) {
  // The flag is needed besides the size: the server leaves the body empty when it is over the
  // limit, so its size alone would pass.
  if (request.body_too_large || request.body.size() > request.max_body)
    return fail(413, "The request body is too large.");
  auto &admitted = std::any_cast<Admitted &>(request.admitted);
  const Route &route = *admitted.route;

  Call call{request, json::object(), admitted.params, db_, settings_, admitted.who};
  if (has_body(request.method) && !request.body.empty()) {
    // Checked on the raw text, before a tree exists, because writing out a nested value, as
    // run_once does, recurses once per level.
    if (!json_limits::nesting_within(request.body, json_limits::kMaxDepth))
      return fail(400, "The request body is nested too deeply.");
    // With exceptions off, a syntax error gives a discarded value and so a 400; a throw would end
    // as a 500.
    call.body = json::parse(request.body, nullptr, false);
    if (call.body.is_discarded())
      return fail(400, "The request body is not valid JSON.");
    if (!call.body.is_object())
      return fail(400, "The request body must be a JSON object.");
  }
  bool store_write = request.method != "GET" && call.who.store_id && !route.own_duplicate_rule;
  if (store_write && call.body.contains("client_ref")) {
    // A client_ref that is present but null or a number is refused, not treated as absent.
    if (!valid_client_ref(call.body["client_ref"])) {
      Errors errors;
      errors.add("client_ref", "The client reference must be 1 to 64 letters, digits or _.:-");
      return invalid(errors);
    }
    return run_once(call, route, call.body["client_ref"].get<std::string>());
  }
  return route.handler(call);
}

// Applies a referenced write once: the reference is looked up, the write runs and its answer is
// kept, all in one transaction, so a repeat (also one racing this one) gets the kept answer.
http::Response Service::run_once(Call &call, const Route &route, const std::string &client_ref) {
  json unreferenced = call.body;
  unreferenced.erase("client_ref");
  // Object keys are kept sorted, so {"b":1,"a":2} and {"a":2,"b":1} give the same hash and count
  // as the same request.
  std::string body_hash = security::token_digest(unreferenced.dump());
  // The path includes record ids, so a reference used for one customer's reminder is refused for
  // another's.
  std::string target = call.request.method + " " + call.request.path;
  int64_t store = call.store_id();
  try {
    return db_.write([&](storage::Connection &c) -> http::Response {
      if (auto kept = storage::find_client_ref(c, store, client_ref)) {
        if (kept->route != target || kept->body_hash != body_hash)
          throw Refused{fail(422, "This client reference was already used for a different "
                                  "request.")};
        // Only status and text are replayed; headers of the first answer are not kept.
        return http::Response{kept->status, json::object(), kept->answer, {}};
      }
      // Handlers may open a write of their own, as send_reminder does; it has to join this
      // transaction for the reference and the change to stand or fall together.
      http::Response response = route.handler(call);
      // The reference is not kept either, so the client may send it again after a refusal and the
      // handler runs anew.
      if (response.status < 200 || response.status > 299)
        throw Refused{std::move(response)};
      // Written out now so that the first answer and its repeats are the same text. Invalid UTF-8
      // is replaced, since a throw here would undo the finished write.
      if (response.text.empty())
        response.text = response.body.dump(-1, ' ', false, json::error_handler_t::replace);
      int64_t now = settings_.now_seconds();
      storage::delete_old_client_refs(c, now - kClientRefDays * 24 * 3600, 16);
      storage::insert_client_ref(c, store, client_ref,
                                 {target, body_hash, response.status, response.text}, now);
      return response;
    });
  } catch (Refused &refused) {
    // Caught outside write(), after the exception has left the transaction.
    return std::move(refused.response);
  }
}

} // namespace vesk::cloud::api
