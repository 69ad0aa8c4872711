// What the platform's lists share: paging, search text, an order chosen from a list of allowed
// keys, and the filtered count beside one page of rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage::platform {

struct ListRequest {
  int64_t limit = 10, offset = 0;
  std::string search;  // trimmed; empty: no search
  std::string sort_by; // a key of the list's sort table; any other text sorts by the default
  bool descending = true;
};

// A key a list may be sorted by and the SQL expression it sorts by.
struct SortKey {
  std::string_view key;
  std::string_view sql;
  bool text = false; // the expression is text (else a number)
};

// How one list is read. The conditions of a request name only the columns of `count_from`.
struct ListQuery {
  std::string_view select;        // "SELECT o.id AS id, ..."
  std::string_view from;          // " FROM orders o LEFT JOIN ..."
  std::string_view count_from;    // " FROM orders o"
  std::span<const SortKey> sorts; // the first is the default
  std::string_view tie_breaker;   // the listed table's id, e.g. "o.id"
};

// A search answered by a text index: `ids` lists the matching rows' ids, `key` names the listed
// table's id in the query.
struct IndexedSearch {
  std::string key;
  Condition ids;
};

// The WHERE clause of a request, built one condition at a time.
class Where {
public:
  Where &add(const std::string &sql, Params params = {});
  Where &add(Condition condition) { return add(condition.sql, std::move(condition.params)); }
  // Keeps the rows whose `columns` contain `text` in any case; `index` and `key` as for
  // Connection::text_contains. Where the engine has the index, the search is kept apart (see
  // indexed_search) so a list can choose how to use it.
  Where &search(Connection &c, std::string_view index, std::string_view key,
                std::span<const std::string_view> columns, const std::string &text);
  // The clause of the conditions added; an indexed search is not part of it.
  std::string sql() const;
  const Params &params() const { return params_; }
  bool empty() const { return conditions_.empty(); }
  const std::optional<IndexedSearch> &indexed_search() const { return indexed_search_; }

private:
  std::vector<std::string> conditions_;
  Params params_;
  std::optional<IndexedSearch> indexed_search_;
};

// `column IN (...)` over the ids.
Condition id_in(std::string_view column, const std::vector<int64_t> &ids);
// The ids among `ids` that name rows of `table` (a table of ours), in id order.
std::vector<int64_t> known_ids(Connection &c, std::string_view table,
                               const std::vector<int64_t> &ids);

template <typename Row> struct Listed {
  int64_t total = 0; // matching rows across all pages
  std::vector<Row> rows;
};

// Counts the matching rows and reads the requested page, each row through `each`.
int64_t list_rows(Connection &c, const ListQuery &query, const Where &where,
                  const ListRequest &request, const std::function<void(const Rows &)> &each);

template <typename Row, typename Read>
Listed<Row> list(Connection &c, const ListQuery &query, const Where &where,
                 const ListRequest &request, Read read) {
  Listed<Row> out;
  out.total =
      list_rows(c, query, where, request, [&](const Rows &row) { out.rows.push_back(read(row)); });
  return out;
}

} // namespace vesk::cloud::storage::platform
