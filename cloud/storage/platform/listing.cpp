#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

namespace {

// The largest matching set read through its filters and sorted whole.
constexpr int64_t kSmallSet = 5000;

const SortKey &chosen_sort(const ListQuery &query, const ListRequest &request) {
  for (const SortKey &sort : query.sorts)
    if (sort.key == request.sort_by)
      return sort;
  return query.sorts.front();
}

// The ORDER BY clause; `unindexed` writes the sort expression so no index can serve it.
std::string order_by(const ListQuery &query, const ListRequest &request, bool unindexed) {
  const SortKey &sort = chosen_sort(query, request);
  std::string expression(sort.sql);
  if (unindexed)
    expression = "(" + expression + (sort.text ? " || '')" : " + 0)");
  const char *direction = request.descending ? " DESC" : " ASC";
  return " ORDER BY " + expression + direction + ", " + std::string(query.tie_breaker) + direction;
}

int64_t count_rows(Connection &c, const std::string &from, const std::string &conditions,
                   const Params &params) {
  auto row = c.query("SELECT COUNT(*) AS total" + from + conditions, params);
  return row.next() ? row.integer("total") : 0;
}

// The conditions of `where` and one more.
std::pair<std::string, Params> and_also(const Where &where, const Condition &condition) {
  Params params = where.params();
  params.insert(params.end(), condition.params.begin(), condition.params.end());
  return {where.sql() + (where.empty() ? " WHERE " : " AND ") + condition.sql, std::move(params)};
}

void read_page(Connection &c, const ListQuery &query, const std::string &conditions, Params params,
               const ListRequest &request, bool unindexed,
               const std::function<void(const Rows &)> &each) {
  std::string sql = std::string(query.select) + std::string(query.from) + conditions +
                    order_by(query, request, unindexed) + " LIMIT ? OFFSET ?";
  params.emplace_back(request.limit);
  params.emplace_back(request.offset);
  auto rows = c.query(sql, params);
  while (rows.next())
    each(rows);
}

int64_t list_filtered(Connection &c, const ListQuery &query, const std::string &conditions,
                      const Params &params, const ListRequest &request,
                      const std::function<void(const Rows &)> &each) {
  int64_t total = count_rows(c, std::string(query.count_from), conditions, params);
  if (total == 0 || request.offset >= total)
    return total;
  // A matching set this small is read through its filters' own indexes and then sorted: the
  // sort expression is written so no index can serve it, else walking a large table in the sort
  // order to find a few rows could visit all of it.
  bool small = total <= kSmallSet && !conditions.empty();
  read_page(c, query, conditions, params, request, small, each);
  return total;
}

// The text index is the costly part of a search, so it is read once: a matching set of at most
// kSmallSet rows is then listed by its ids. A larger set is counted from the index alone when
// nothing else narrows it, and its page is found by walking the sort order and testing each row
// against the set; the `+` keeps the set from driving the query, which would read and sort every
// matching row to show a few of them.
int64_t list_searched(Connection &c, const ListQuery &query, const Where &where,
                      const ListRequest &request, const std::function<void(const Rows &)> &each) {
  const IndexedSearch &search = *where.indexed_search();
  std::vector<int64_t> ids;
  {
    Params params = search.ids.params;
    params.emplace_back(kSmallSet + 1);
    auto rows = c.query(search.ids.sql + " LIMIT ?", params);
    while (rows.next())
      ids.push_back(rows.integer("id"));
  }
  if (std::ssize(ids) <= kSmallSet) {
    auto [conditions, params] = and_also(where, id_in(search.key, ids));
    return list_filtered(c, query, conditions, params, request, each);
  }

  const std::string matching = search.key + " IN (" + search.ids.sql + ")";
  int64_t total = 0;
  if (where.empty()) {
    total = count_rows(c, " FROM (" + search.ids.sql + ")", "", search.ids.params);
  } else {
    auto [conditions, params] = and_also(where, {matching, search.ids.params});
    total = count_rows(c, std::string(query.count_from), conditions, params);
  }
  if (total == 0 || request.offset >= total)
    return total;
  auto [conditions, params] = and_also(where, {"+" + matching, search.ids.params});
  read_page(c, query, conditions, std::move(params), request, false, each);
  return total;
}

} // namespace

Where &Where::add(const std::string &sql, Params params) {
  conditions_.push_back(sql);
  for (Value &value : params)
    params_.push_back(std::move(value));
  return *this;
}

Where &Where::search(Connection &c, std::string_view index, std::string_view key,
                     std::span<const std::string_view> columns, const std::string &text) {
  if (std::optional<Condition> ids = c.text_match_ids(index, text))
    indexed_search_ = IndexedSearch{std::string(key), std::move(*ids)};
  else
    add(c.text_contains(index, key, columns, text));
  return *this;
}

std::string Where::sql() const {
  std::string out;
  for (const std::string &condition : conditions_)
    out += (out.empty() ? " WHERE " : " AND ") + condition;
  return out;
}

Condition id_in(std::string_view column, const std::vector<int64_t> &ids) {
  if (ids.empty())
    return {std::string(column) + " IN (NULL)", {}};
  // Padded with repeats to a power of two, so few statement texts are prepared and kept.
  size_t slots = 8;
  while (slots < ids.size())
    slots *= 2;
  Condition in{std::string(column) + " IN (?", {}};
  for (size_t i = 1; i < slots; ++i)
    in.sql += ", ?";
  in.sql += ")";
  for (size_t i = 0; i < slots; ++i)
    in.params.emplace_back(ids[i < ids.size() ? i : 0]);
  return in;
}

std::vector<int64_t> known_ids(Connection &c, std::string_view table,
                               const std::vector<int64_t> &ids) {
  Condition in = id_in("id", ids);
  std::vector<int64_t> known;
  auto rows = c.query("SELECT id FROM " + std::string(table) + " WHERE " + in.sql + " ORDER BY id",
                      in.params);
  while (rows.next())
    known.push_back(rows.integer("id"));
  return known;
}

int64_t list_rows(Connection &c, const ListQuery &query, const Where &where,
                  const ListRequest &request, const std::function<void(const Rows &)> &each) {
  if (where.indexed_search())
    return list_searched(c, query, where, request, each);
  return list_filtered(c, query, where.sql(), where.params(), request, each);
}

} // namespace vesk::cloud::storage::platform
