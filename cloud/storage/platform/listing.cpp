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

} // namespace

Where &Where::add(const std::string &sql, Params params) {
  conditions_.push_back(sql);
  for (Value &value : params)
    params_.push_back(std::move(value));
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
  const std::string conditions = where.sql();
  int64_t total = 0;
  {
    auto row = c.query("SELECT COUNT(*) AS total" + std::string(query.count_from) + conditions,
                       where.params());
    if (row.next())
      total = row.integer("total");
  }
  if (total == 0 || request.offset >= total)
    return total;

  // A matching set this small is read through its filters' own indexes and then sorted: the
  // sort expression is written so no index can serve it, else walking a large table in the sort
  // order to find a few rows could visit all of it.
  bool small = total <= kSmallSet && !conditions.empty();
  std::string sql = std::string(query.select) + std::string(query.from) + conditions +
                    order_by(query, request, small) + " LIMIT ? OFFSET ?";
  Params params = where.params();
  params.emplace_back(request.limit);
  params.emplace_back(request.offset);
  auto rows = c.query(sql, params);
  while (rows.next())
    each(rows);
  return total;
}

} // namespace vesk::cloud::storage::platform
