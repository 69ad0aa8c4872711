// The platform operator's side of vesk-cloud: a service with its operator signed in.
#pragma once

#include <string>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {

class PlatformTest : public CloudTest {
protected:
  void SetUp() override;

  // GET of an operator route with a query made of `params` (values are URL-encoded).
  Reply get(const std::string &path, const json &params = json::object());
  // The ids of a list answer's rows, in order.
  static std::vector<int64_t> ids_of(const Reply &list);
  // A sale of `amount` paid with `method` in the store, with one line of a new product.
  void sell(const StoreAccount &store, const std::string &invoice, double amount,
            const std::string &method = "Cash");

  std::string operator_token_;
  int64_t operator_id_ = 0;
};

} // namespace vesk::cloud::testing
