// The catalogue's change feed over real sockets: every write to a product, category, brand or
// customer shows in the changes after the revision a till stored, deletions as ids, and a till
// too far behind (or ahead) is told to load the full lists again.
#include <set>
#include <stdexcept>

#include "cloud_fixture.h"
#include "storage/catalogue_changes.h"

namespace vesk::cloud::testing {
namespace {

// In seconds, the unit of the token ages and of the clock the tests move.
constexpr int64_t kDay = 24 * 3600;

// Every test follows the same path: note the store's revision, write something, then ask for the
// changes since that revision and compare ids. SetUp gives the store one category, one brand, two
// products and one customer, so each list of the feed has something to show.
class CatalogueChangesTest : public CloudTest {
protected:
  // The tests move the clock past the time deletions are remembered; the owner stays signed in.
  void adjust(api::Settings &settings) override {
    // One test moves the clock 31 days ahead. Either limit could end the owner's session by then,
    // and the requests that follow would answer 401, so both are raised to a year.
    settings.token_idle_seconds = settings.token_max_age_seconds = 365 * kDay;
  }
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    // The category and the brand come first because the rice refers to their ids.
    category = call("POST", "/v1/vendor/categories", {{"name", "Grocery"}}, shop.token)
                   .body["category"]["id"];
    brand = call("POST", "/v1/vendor/brands", {{"name", "Tata"}}, shop.token).body["brand"]["id"];
    rice = add_product(shop, {{"name", "Rice 5 kg"},
                              {"price", 450},
                              {"stock", 20},
                              {"category_id", category},
                              {"brand_id", brand}});
    // Salt belongs to no category or brand, so a write to it should show in the products alone. It
    // is also the newest product, which the test on reused ids relies on.
    salt = add_product(shop, {{"name", "Salt 1 kg"}, {"price", 25}, {"stock", 50}});
    customer =
        call("POST", "/v1/vendor/customers", {{"name", "Asha"}, {"phone", "98765"}}, shop.token)
            .body["customer"]["id"];
  }

  // Read from the product list rather than from the change feed, so that tests can check one
  // against the other. Reading does not raise the revision.
  int64_t revision() {
    return call("GET", "/v1/vendor/products", nullptr, shop.token).body["revision"];
  }
  // Without an account the request is made as the fixture's own shop.
  Reply changes_since(int64_t since, const StoreAccount *as = nullptr) {
    return call("GET", "/v1/vendor/catalogue/changes?since=" + std::to_string(since), nullptr,
                (as ? *as : shop).token);
  }
  // The ids of one list of a changes answer.
  static std::set<int64_t> ids(const json &records) {
    // Changed records are objects with an "id", while deletions are bare numbers; both shapes are
    // accepted. A set ignores order but also hides duplicates, so a test that cares about repeats
    // must check the list's size as well.
    std::set<int64_t> out;
    for (const json &record : records)
      out.insert(record.is_object() ? record["id"].get<int64_t>() : record.get<int64_t>());
    return out;
  }

  StoreAccount shop;
  int64_t category = 0, brand = 0, rice = 0, salt = 0, customer = 0;
};

TEST_F(CatalogueChangesTest, TellsWhatChangedAndWhatWasDeletedSinceARevision) {
  // Revision 0 lies before every write, so the first answer holds the whole catalogue.
  const Reply first = changes_since(0);
  ASSERT_EQ(first.status, 200) << first.raw;
  EXPECT_EQ(ids(first.body["products"]), (std::set<int64_t>{rice, salt}));
  EXPECT_EQ(ids(first.body["categories"]), std::set<int64_t>{category});
  EXPECT_EQ(ids(first.body["brands"]), std::set<int64_t>{brand});
  EXPECT_EQ(ids(first.body["customers"]), std::set<int64_t>{customer});
  const int64_t stored = first.body["revision"];
  EXPECT_EQ(stored, revision());

  // The given revision is exclusive: records stamped with it are not sent again, and a till that
  // is up to date gets empty lists.
  const Reply nothing = changes_since(stored);
  EXPECT_EQ(nothing.body["revision"], stored);
  for (const char *list : {"products", "categories", "brands", "customers"}) {
    EXPECT_TRUE(nothing.body[list].empty()) << list;
    EXPECT_TRUE(nothing.body["deleted"][list].empty()) << list;
  }

  // One edit and one deletion after the stored revision. The next answer must carry the edited
  // salt as a full record and the customer only as an id under "deleted", with the untouched rice
  // in neither.
  ASSERT_EQ(
      call("PUT", "/v1/vendor/products/" + std::to_string(salt), {{"price", 27.5}}, shop.token)
          .status,
      200);
  ASSERT_EQ(call("DELETE", "/v1/vendor/customers/" + std::to_string(customer), nullptr, shop.token)
                .status,
            200);
  const Reply later = changes_since(stored);
  EXPECT_GT(later.body["revision"].get<int64_t>(), stored);
  // Stops the test here if the list is empty, since the next lines index its first record.
  ASSERT_EQ(later.body["products"].size(), 1u) << later.raw;
  EXPECT_EQ(later.body["products"][0]["id"], salt);
  EXPECT_EQ(later.body["products"][0]["price"], 27.5) << "the record as it is now";
  EXPECT_TRUE(later.body["customers"].empty());
  EXPECT_EQ(ids(later.body["deleted"]["customers"]), std::set<int64_t>{customer});
  EXPECT_TRUE(later.body["deleted"]["products"].empty());
}

// Each way a record changes, through whichever route changes it: a write that does not raise
// the revision leaves tills with a stale copy.
TEST_F(CatalogueChangesTest, EveryWriteToTheCatalogueShowsInTheChanges) {
  const std::string rice_path = "/v1/vendor/products/" + std::to_string(rice);
  const std::string customer_path = "/v1/vendor/customers/" + std::to_string(customer);
  const std::string category_path = "/v1/vendor/categories/" + std::to_string(category);
  const std::string brand_path = "/v1/vendor/brands/" + std::to_string(brand);
  // Sold entirely on credit to a named customer, so that one checkout touches both the rice's
  // stock and the customer's due. A line holds product id, quantity and unit price: 1 * 450 here,
  // 2 * 12.5 = 25 in the upload below. The nested json::array calls make sure the braces become
  // arrays of arrays.
  const json due_sale = sale("INV-0001-000001", 450, json::array({json::array({rice, 1, 450})}),
                             {{"paid", 0},
                              {"due", 450},
                              {"payment_method", "Due"},
                              {"customer_id", customer},
                              {"customer_name", "Asha"}});
  // This sale names no customer, so only the salt is expected to change.
  json uploaded = sale("INV-0001-000002", 25, json::array({json::array({salt, 2, 12.5})}));
  struct Case {
    const char *what;
    std::string method, path;
    json body;
    // The exact ids expected in each list. A record reported without need fails the case just as a
    // missing one does.
    std::set<int64_t> products, categories, brands, customers, deleted_categories;
  };
  // The rows run in order on one store and build on each other, so moving one can break those
  // after it. The due of 450 from the checkout is what the collection of 100 draws on. Renaming
  // the category touches the rice only because the row before moved it back. Renaming the brand
  // touches no product, because the rice left the brand and only its category was restored. The
  // category's deletion has to come last.
  const Case cases[] = {
      {"stock count", "PATCH", rice_path + "/stock", {{"stock", 7}}, {rice}, {}, {}, {}, {}},
      {"sale at the counter (stock, customer's due and spend)",
       "POST",
       "/v1/vendor/pos/checkout",
       due_sale,
       {rice},
       {},
       {},
       {customer},
       {}},
      {"offline sales uploaded",
       "POST",
       "/v1/vendor/pos/sync-offline",
       {{"orders", json::array({uploaded})}},
       {salt},
       {},
       {},
       {},
       {}},
      {"due collected",
       "POST",
       customer_path + "/collect-due",
       {{"amount", 100}, {"payment_method", "Cash"}},
       {},
       {},
       {},
       {customer},
       {}},
      {"customer edited", "PUT", customer_path, {{"name", "Asha V"}}, {}, {}, {}, {customer}, {}},
      {"product moved out of its category and brand (their counts change)",
       "PUT",
       rice_path,
       {{"category_id", nullptr}, {"brand_id", nullptr}},
       {rice},
       {category},
       {brand},
       {},
       {}},
      {"product moved back",
       "PUT",
       rice_path,
       {{"category_id", category}},
       {rice},
       {category},
       {},
       {},
       {}},
      {"category renamed (its products carry the name)",
       "PUT",
       category_path,
       {{"name", "Staples"}},
       {rice},
       {category},
       {},
       {},
       {}},
      {"brand renamed", "PUT", brand_path, {{"name", "Tata Sampann"}}, {}, {}, {brand}, {}, {}},
      {"category deleted (its products leave it)",
       "DELETE",
       category_path,
       nullptr,
       {rice},
       {},
       {},
       {},
       {category}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each row, so the feed shows this row's write and none of the earlier ones.
    const int64_t before = revision();
    const Reply done = call(c.method, c.path, c.body, shop.token);
    // Any 2xx passes, as the routes differ in which one they answer. A refused write would make
    // the checks below meaningless, so the test stops.
    ASSERT_LT(done.status, 300) << done.raw;
    const Reply changed = changes_since(before);
    ASSERT_EQ(changed.status, 200) << changed.raw;
    EXPECT_GT(changed.body["revision"].get<int64_t>(), before);
    EXPECT_EQ(ids(changed.body["products"]), c.products);
    EXPECT_EQ(ids(changed.body["categories"]), c.categories);
    EXPECT_EQ(ids(changed.body["brands"]), c.brands);
    EXPECT_EQ(ids(changed.body["customers"]), c.customers);
    EXPECT_EQ(ids(changed.body["deleted"]["categories"]), c.deleted_categories);
  }
}

TEST_F(CatalogueChangesTest, ARecreatedIdIsAChangedRecordAgainNotADeletion) {
  const int64_t before = revision();
  // Salt was added last, so its id is the one that can be handed out again.
  call("DELETE", "/v1/vendor/products/" + std::to_string(salt), nullptr, shop.token);
  // The newest id is free again once its row is gone, so the next product may take it.
  const int64_t again = add_product(shop, {{"name", "Sugar 1 kg"}, {"price", 48}});
  const Reply changed = changes_since(before);
  EXPECT_EQ(ids(changed.body["products"]), std::set<int64_t>{again});
  // Either outcome is valid. If the id was reused, its tombstone must be gone: a till given the
  // same id as both changed and deleted could drop the new product. If not, the feed lists the new
  // product as changed and the salt as deleted.
  if (again == salt)
    EXPECT_TRUE(changed.body["deleted"]["products"].empty());
  else
    EXPECT_EQ(ids(changed.body["deleted"]["products"]), std::set<int64_t>{salt});
}

TEST_F(CatalogueChangesTest, OtherStoresChangesAreNeverSeen) {
  StoreAccount other = register_store("other@shop.test", "Other Shop");
  // The other store both adds and deletes, so a leak would show either as a record or as a deleted
  // id.
  const int64_t theirs = add_product(other, {{"name", "Their tea"}, {"price", 10}});
  call("DELETE", "/v1/vendor/products/" + std::to_string(theirs), nullptr, other.token);
  const Reply mine = changes_since(0);
  EXPECT_EQ(ids(mine.body["products"]), (std::set<int64_t>{rice, salt}));
  EXPECT_TRUE(mine.body["deleted"]["products"].empty());
  // The other store's own feed does list the deletion. This proves that a tombstone exists, so its
  // absence from the first shop's feed means something.
  const Reply their_feed = changes_since(0, &other);
  EXPECT_TRUE(their_feed.body["products"].empty());
  EXPECT_EQ(ids(their_feed.body["deleted"]["products"]), std::set<int64_t>{theirs});
}

TEST_F(CatalogueChangesTest, ATillTooFarBehindOrAheadIsToldToReload) {
  call("DELETE", "/v1/vendor/products/" + std::to_string(salt), nullptr, shop.token);
  const int64_t after_first_delete = revision();
  // A deletion raises the revision by one, so this is the last revision of a till that has not yet
  // heard of it.
  const int64_t before_first_delete = after_first_delete - 1;
  // While the tombstone is still kept, such a till gets the deletion in the ordinary way.
  EXPECT_EQ(ids(changes_since(before_first_delete).body["deleted"]["products"]),
            std::set<int64_t>{salt});

  // The next deletion, 31 days on, clears the first one's tombstone: a till that has not seen
  // that deletion can no longer be told about it.
  now_->fetch_add(31 * kDay);
  call("DELETE", "/v1/vendor/products/" + std::to_string(rice), nullptr, shop.token);
  const int64_t current = revision();

  struct Case {
    std::string since;
    int status;
    bool reload;
  };
  // The boundary is the first deletion. A till at the revision just before it, or at 0, missed a
  // deletion that is no longer remembered and must reload; a till exactly at it has seen that one
  // and needs only the rice's. The last four values are not usable revisions: empty, negative,
  // with trailing letters, and too large for 64 bits. Their reload flag is never checked.
  const Case cases[] = {
      {std::to_string(before_first_delete), 200, true},
      {"0", 200, true},
      {std::to_string(after_first_delete), 200, false},
      {std::to_string(current), 200, false},
      {std::to_string(current + 1), 200, true}, // a revision this store never reached
      {"", 422, false},
      {"-1", 422, false},
      {"12abc", 422, false},
      {"99999999999999999999999", 422, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("since=" + c.since);
    const Reply r =
        call("GET", "/v1/vendor/catalogue/changes?since=" + c.since, nullptr, shop.token);
    EXPECT_EQ(r.status, c.status) << r.raw;
    // A refused request has neither a flag nor a revision to compare.
    if (c.status != 200)
      continue;
    // An answer without the flag counts as "no reload". The revision is checked even when the till
    // is told to reload.
    EXPECT_EQ(r.body.value("reload", false), c.reload) << r.raw;
    EXPECT_EQ(r.body["revision"], current);
  }
  // Not reloading is only right if the till still learns what it missed: the rice is listed, and
  // the salt, which it already knew of, is not.
  EXPECT_EQ(ids(changes_since(after_first_delete).body["deleted"]["products"]),
            std::set<int64_t>{rice});
}

// A write raises the store's revision once for all the records it changes; a unit of it that is
// undone takes its raise with it, so what the write keeps is never stamped with a revision the
// store does not have; a record deleted and made again by one write ends live.
TEST_F(CatalogueChangesTest, AWriteRaisesTheRevisionOnceForAllItChanges) {
  using storage::CatalogueKind;
  const int64_t before = revision();
  // Calls the storage layer directly, because the test needs to choose exactly which notes share
  // one write. Only the change marks are written; the records themselves stay as they are.
  db_->write([&](storage::Connection &c) {
    storage::note_changed(c, shop.store_id, CatalogueKind::Product, rice);
    storage::note_changed(c, shop.store_id, CatalogueKind::Product, salt);
    storage::note_changed(c, shop.store_id, CatalogueKind::Customer, customer);
  });
  const int64_t stamped = revision();
  // Three notes in one write make one step; a raise for each note would give before + 3.
  EXPECT_EQ(stamped, before + 1);
  Reply changed = changes_since(before);
  EXPECT_EQ(ids(changed.body["products"]), (std::set<int64_t>{rice, salt}));
  EXPECT_EQ(ids(changed.body["customers"]), std::set<int64_t>{customer});

  // The inner write throws and is undone, but the exception is caught inside the outer write,
  // which goes on and is kept.
  db_->write([&](storage::Connection &c) {
    try {
      db_->write([&](storage::Connection &inner) {
        storage::note_changed(inner, shop.store_id, CatalogueKind::Product, rice);
        throw std::runtime_error("refused");
      });
    } catch (const std::runtime_error &) {
    }
    // The inner note had already raised the revision, and that raise was undone with it. This note
    // must therefore raise it again: if the outer write took the raise as done, the salt would
    // carry stamped + 1 while the store stayed at stamped, and the check below would fail.
    storage::note_changed(c, shop.store_id, CatalogueKind::Product, salt);
  });
  EXPECT_EQ(revision(), stamped + 1);
  changed = changes_since(stamped);
  EXPECT_EQ(changed.body["revision"], stamped + 1);
  // The rice is missing because its mark was undone together with the inner write.
  EXPECT_EQ(ids(changed.body["products"]), std::set<int64_t>{salt});

  // Deleted and made again by one write: the record is live, not a tombstone.
  db_->write([&](storage::Connection &c) {
    // The last note decides. The second note_changed has to remove the tombstone that note_deleted
    // left, or the rice would be in the feed both as a record and as a deletion.
    storage::note_changed(c, shop.store_id, CatalogueKind::Product, rice);
    storage::note_deleted(c, shop.store_id, CatalogueKind::Product, rice, now_->load());
    storage::note_changed(c, shop.store_id, CatalogueKind::Product, rice);
  });
  changed = changes_since(stamped + 1);
  EXPECT_EQ(ids(changed.body["products"]), std::set<int64_t>{rice});
  EXPECT_TRUE(changed.body["deleted"]["products"].empty());
}

TEST_F(CatalogueChangesTest, FullListsNameTheRevisionTheyWereReadAt) {
  // A till that loads a full list stores the revision named in it and asks for changes from there.
  // If a list named a later revision than the one it was read at, the writes in between would
  // never reach that till.
  const int64_t current = changes_since(0).body["revision"];
  for (const char *list : {"products", "categories", "brands", "customers"}) {
    const Reply r = call("GET", std::string("/v1/vendor/") + list, nullptr, shop.token);
    EXPECT_EQ(r.body["revision"], current) << list;
    // SetUp put at least one record in each list, so an empty one means the list was not really
    // read.
    EXPECT_FALSE(r.body[list].empty()) << list;
  }
}

} // namespace
} // namespace vesk::cloud::testing
