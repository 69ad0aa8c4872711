/*
 * Turns query and body fields into checked list requests, filters and id lists, and shapes the
 * answers. A reader that can refuse returns a variant holding either the value or a finished
 * response, so a route must test for the response first. read_list() sets the limit and offset
 * from which listed() later works out the page numbers, so both must be given the same request.
 * bulk_action() joins the checks on action and ids with one write for all the rows.
 */
#include "api/platform/list.h"

#include <algorithm>

#include "api/input.h"

namespace vesk::cloud::api::platform {

namespace {

constexpr int kMaxPerPage = 100;
constexpr size_t kMaxSearch = 200;
constexpr size_t kMaxBulk = 1000;

// A whole number from the query, or nullopt when it is absent or not one.
std::optional<int64_t> whole(const std::string &text) {
  auto number = input::number(text);
  // The upper bound keeps the offset far from overflow: 1e9 pages of 100 rows is 1e11. A fraction
  // is cut, so 2.7 counts as 2.
  if (!number || *number < 1 || *number > 1e9)
    return std::nullopt;
  return static_cast<int64_t>(*number);
}

} // namespace

std::variant<ListRequest, http::Response> read_list(const Call &call, int default_per_page,
                                                    bool default_descending) {
  ListRequest request;
  int64_t page = whole(call.query("page")).value_or(1);
  request.limit =
      std::min<int64_t>(whole(call.query("per_page")).value_or(default_per_page), kMaxPerPage);
  // Page 3 with 20 per page skips 40 rows.
  request.offset = (page - 1) * request.limit;
  // Wrapped in a small JSON object so the search is trimmed by the same rule as body fields.
  request.search = input::text(json{{"q", call.query("search")}}, "q");
  if (request.search.size() > kMaxSearch) {
    Errors errors;
    errors.add("search", "The search may not be longer than 200 characters.");
    return invalid(errors);
  }
  request.sort_by = call.query("sort_by");
  std::string direction = call.query("sort_dir");
  request.descending = direction == "asc" ? false : direction == "desc" ? true : default_descending;
  return request;
}

// The limit must not be 0, since it divides here. With 41 rows, 20 per page and offset 40, page is
// 3 and last_page is (41 + 19) / 20 = 3. An empty list still has one page.
http::Response listed(json data, int64_t total, const ListRequest &request) {
  int64_t per_page = request.limit;
  return ok({{"data", std::move(data)},
             {"total", total},
             {"page", request.offset / per_page + 1},
             {"per_page", per_page},
             {"last_page", std::max<int64_t>(1, (total + per_page - 1) / per_page)}});
}

// A bad value also gives an empty id, which looks like no filter at all, so callers must check
// valid before they use id.
IdFilter query_id(const Call &call, const std::string &key) {
  input::Reference ref = input::reference(json{{key, call.query(key)}}, key);
  if (!ref.present)
    return {};
  return {ref.valid ? std::optional<int64_t>(ref.id) : std::nullopt, ref.valid};
}

std::variant<std::vector<int64_t>, http::Response> read_ids(const json &body) {
  Errors errors;
  const json ids = body.value("ids", json());
  if (!ids.is_array() || ids.empty() || ids.size() > kMaxBulk) {
    errors.add("ids", "The ids must be a list of 1 to 1000 record ids.");
    return invalid(errors);
  }
  std::vector<int64_t> out;
  for (const json &id : ids) {
    input::Reference ref = input::reference(json{{"id", id}}, "id");
    if (!ref.present || !ref.valid) {
      errors.add("ids", "Every id must be a record id.");
      return invalid(errors);
    }
    out.push_back(ref.id);
  }
  // std::unique drops only equal neighbours, so the ids are sorted first: 7, 3, 7 becomes 3, 7.
  // Each record is then handled and counted once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Everything that can be refused is checked before the write opens. The order of actions matters:
// the first one is the action still allowed on the protected id.
http::Response bulk_action(Call &call, std::string_view table,
                           const std::vector<std::string> &actions, const std::string &noun,
                           const BulkStep &apply, std::optional<int64_t> protect) {
  std::string action = input::text(call.body, "action");
  if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
    std::string names;
    for (const std::string &name : actions)
      names += (names.empty() ? "" : ", ") + name;
    Errors errors;
    errors.add("action", "The action must be one of: " + names + ".");
    return invalid(errors);
  }
  auto read = read_ids(call.body);
  if (auto *refusal = std::get_if<http::Response>(&read))
    return *refusal;
  const auto &ids = std::get<std::vector<int64_t>>(read);
  if (protect && action != actions.front() &&
      std::find(ids.begin(), ids.end(), *protect) != ids.end())
    return fail(422, "You cannot " + action + " your own account.");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The count in the answer is of rows found, so it can be lower than the number of ids sent.
    auto known = storage::platform::known_ids(c, table, ids);
    for (int64_t id : known)
      apply(c, action, id);
    return ok({{"message", std::to_string(known.size()) + " " + noun + "(s) processed"},
               {"affected", known.size()}});
  });
}

http::Response bad_filter(const std::string &key) {
  Errors errors;
  errors.add(key, "The " + key + " filter must be a record id.");
  return invalid(errors);
}

} // namespace vesk::cloud::api::platform
