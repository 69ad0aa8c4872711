/*
 * Stores payout requests, settles them and reads them back with the store's and requester's names.
 * A payout enters through insert_payout, counts towards pending_payouts while its status is
 * 'Pending', and leaves that state through settle_payout. The list and the single lookup share one
 * select, one set of joins and read_payout.
 */
#include "storage/platform/payouts.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"created_at", "p.created_at", true},
    SortKey{"amount", "p.amount_minor"},
    SortKey{"status", "p.status", true},
};

constexpr const char *kSelect =
    "SELECT p.id AS id, p.store_id AS store_id, p.user_id AS user_id, p.amount_minor AS "
    "amount_minor, p.payment_method AS payment_method, p.account_details AS account_details, "
    "p.status AS status, p.processed_by AS processed_by, p.processed_at AS processed_at, "
    "p.created_at AS created_at, s.name AS store_name, s.currency AS store_currency, u.name AS "
    "user_name";
// The requester is joined only from the payout's own store.
constexpr const char *kFrom =
    " FROM payouts p JOIN stores s ON s.id = p.store_id LEFT JOIN users u "
    "ON u.id = p.user_id AND u.store_id = p.store_id";

// The count uses the full joins because the search in list_payouts names `s.name` and `u.name`,
// which a count over payouts alone could not resolve.
constexpr ListQuery kList{kSelect, kFrom, kFrom, kSorts, "p.id"};

Payout read_payout(const Rows &row) {
  // The values fill Payout by position, so a field added or moved in the struct must be matched
  // here.
  return {row.integer("id"),
          row.integer("store_id"),
          row.optional_integer("user_id"),
          row.integer("amount_minor"),
          row.text("payment_method"),
          row.text("account_details"),
          row.text("status"),
          row.optional_integer("processed_by"),
          row.optional_text("processed_at"),
          row.text("created_at"),
          row.text("store_name"),
          row.text("store_currency"),
          row.optional_text("user_name")};
}

} // namespace

// The id and the processed fields of `p` are not written; the new row's id is the result.
int64_t insert_payout(Connection &c, const Payout &p) {
  return c.insert("INSERT INTO payouts (store_id, user_id, amount_minor, payment_method, "
                  "account_details, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {p.store_id, p.user_id, p.amount, p.payment_method, p.account_details, p.status,
                   p.created_at});
}

std::optional<Payout> find_payout(Connection &c, int64_t id) {
  auto row = c.query(std::string(kSelect) + kFrom + " WHERE p.id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return read_payout(row);
}

int64_t pending_payouts(Connection &c, int64_t store) {
  // SUM over no rows is NULL, which COALESCE turns into 0. With pending payouts of 500 and 300 and
  // an approved one of 1000, the answer is 800.
  auto row = c.query("SELECT COALESCE(SUM(amount_minor), 0) AS pending FROM payouts WHERE "
                     "store_id = ? AND status = 'Pending'",
                     {store});
  return row.next() ? row.integer("pending") : 0;
}

bool settle_payout(Connection &c, int64_t id, const std::string &status, int64_t operator_id,
                   const std::string &now) {
  // The status test and the write are one statement, so of two operators settling the same payout
  // the second changes no row and gets false.
  return c.run("UPDATE payouts SET status = ?, processed_by = ?, processed_at = ? WHERE id = ? "
               "AND status = 'Pending'",
               {status, operator_id, now, id}) > 0;
}

Listed<Payout> list_payouts(Connection &c, const PayoutFilter &filter, const ListRequest &request) {
  Where where;
  if (!filter.status.empty())
    where.add("p.status = ?", {filter.status});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 4> columns{"s.name", "u.name", "p.payment_method",
                                                             "p.account_details"};
    where.search(c, "", "p.id", columns, request.search);
  }
  return list<Payout>(c, kList, where, request, read_payout);
}

} // namespace vesk::cloud::storage::platform
