// Client references: the first answer to a write a terminal may send more than once, kept per
// store with the request it answered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct ClientRef {
  std::string route;     // method and path
  std::string body_hash; // digest of the request body without the reference
  int status = 0;
  std::string answer; // the answer body as sent
};

std::optional<ClientRef> find_client_ref(Connection &c, int64_t store, const std::string &ref);
void insert_client_ref(Connection &c, int64_t store, const std::string &ref, const ClientRef &kept,
                       int64_t now);
// Forgets references kept since before `before` (seconds since the epoch), a few at a time.
void delete_old_client_refs(Connection &c, int64_t before, int limit);

} // namespace vesk::cloud::storage
