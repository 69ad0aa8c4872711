// Keeps the text indexes that writes leave to be filled later up to date, in the background: one
// thread adds the rows written since its last pass in batches, each batch one write, so a sale's
// commit carries no index update and many sales share one. Searches find the rows not yet added
// all the same (see Connection::catch_up_text_indexes), so nothing waits for this thread. A pass
// writes only when rows are waiting; on an engine whose indexes are all kept by the writes
// themselves there never are.
#pragma once

#include <chrono>
#include <cstdint>

#include "storage/background_loop.h"
#include "storage/engine.h"

namespace vesk::cloud::storage {

struct TextIndexerOptions {
  std::chrono::milliseconds poll{100}; // the wait after a pass that found the indexes caught up
  int64_t batch = 1000;                // rows per write
};

class TextIndexer {
public:
  explicit TextIndexer(Database &db, TextIndexerOptions options = {});
  ~TextIndexer();
  TextIndexer(const TextIndexer &) = delete;

  void start();
  // Finishes the batch in progress, if any, and stops.
  void stop();

  // Adds every row not yet indexed, batch after batch; answers how many. For a start after a
  // seeding or a stop that left many rows, before requests arrive.
  static int64_t catch_up(Database &db, int64_t batch = TextIndexerOptions{}.batch);

private:
  Database &db_;
  TextIndexerOptions options_;
  BackgroundLoop loop_;
};

} // namespace vesk::cloud::storage
