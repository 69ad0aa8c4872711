/*
 * Records, finds, deletes and lists expenses, whether they belong to a store or to the platform.
 * Finding and listing share one select and one join, so both give an expense with its store's
 * name, read by read_expense.
 */
#include "storage/platform/expenses.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"created_at", "e.created_at", true},
    SortKey{"title", "lower(e.title)", true},
    SortKey{"amount", "e.amount_minor"},
    SortKey{"date", "e.date", true},
};

constexpr const char *kSelect =
    "SELECT e.id AS id, e.store_id AS store_id, e.title AS title, e.amount_minor AS amount_minor, "
    "e.category AS category, e.note AS note, e.date AS date, e.user_id AS user_id, e.created_at "
    "AS created_at, s.name AS store_name";
// The LEFT JOIN keeps platform-wide expenses, which have no store; an inner join would drop them.
// Their store name is absent, hence the optional read below.
constexpr const char *kFrom = " FROM expenses e LEFT JOIN stores s ON s.id = e.store_id";

// The count uses the join too, because the search can test s.name.
constexpr ListQuery kList{kSelect, kFrom, kFrom, kSorts, "e.id"};

// Filled by position: the values must keep the order of Expense's members.
Expense read_expense(const Rows &row) {
  return {row.integer("id"),      row.optional_integer("store_id"),
          row.text("title"),      row.integer("amount_minor"),
          row.text("category"),   row.text("note"),
          row.text("date"),       row.optional_integer("user_id"),
          row.text("created_at"), row.optional_text("store_name")};
}

} // namespace

// The id and store_name of the given expense are not written; the name comes from the join when
// read.
int64_t insert_expense(Connection &c, const Expense &e) {
  return c.insert(
      "INSERT INTO expenses (store_id, title, amount_minor, category, note, date, "
      "user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {e.store_id, e.title, e.amount, e.category, e.note, e.date, e.user_id, e.created_at});
}

std::optional<Expense> find_expense(Connection &c, int64_t id) {
  auto row = c.query(std::string(kSelect) + kFrom + " WHERE e.id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return read_expense(row);
}

// Answers false when no expense had this id.
bool delete_expense(Connection &c, int64_t id) {
  return c.run("DELETE FROM expenses WHERE id = ?", {id}) > 0;
}

Listed<Expense> list_expenses(Connection &c, const ListRequest &request) {
  Where where;
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 4> columns{"e.title", "e.category", "e.note",
                                                             "s.name"};
    where.search(c, "", "e.id", columns, request.search);
  }
  return list<Expense>(c, kList, where, request, read_expense);
}

} // namespace vesk::cloud::storage::platform
