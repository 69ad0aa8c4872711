// The request and answer rules every platform list shares.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/call.h"
#include "storage/platform/listing.h"

namespace vesk::cloud::api::platform {

using storage::platform::ListRequest;

// `page` (from 1), `per_page` (1 to 100; `default_per_page` when absent or not a number),
// `search`, `sort_by` and `sort_dir` ("asc" or "desc", else `default_descending`) of the query.
// A search longer than 200 characters is refused with 422.
std::variant<ListRequest, http::Response> read_list(const Call &call, int default_per_page = 10,
                                                    bool default_descending = true);
// The answer of a list: `data`, `total`, and the page it shows.
http::Response listed(json data, int64_t total, const ListRequest &request);

// A filter naming a record by id: nullopt when the query leaves it out or blank.
struct IdFilter {
  std::optional<int64_t> id;
  bool valid = true;
};
IdFilter query_id(const Call &call, const std::string &key);

// The `ids` of a bulk request: a list of at most 1,000 positive whole numbers (or their text).
std::variant<std::vector<int64_t>, http::Response> read_ids(const json &body);

// A bulk request: `action`, one of `actions`, and `ids`. In one transaction `apply` runs for each
// id that names a row of `table` (other ids are left out); the answer counts them as `noun`s.
// With `protect` among the ids, an action other than the first of `actions` is refused whole.
using BulkStep = std::function<void(storage::Connection &, const std::string &action, int64_t id)>;
http::Response bulk_action(Call &call, std::string_view table,
                           const std::vector<std::string> &actions, const std::string &noun,
                           const BulkStep &apply, std::optional<int64_t> protect = std::nullopt);

// 422 for a filter value that cannot name a record.
http::Response bad_filter(const std::string &key);

} // namespace vesk::cloud::api::platform
