#include "storage/text_indexer.h"

namespace vesk::cloud::storage {

namespace {

bool behind(Database &db) { return db.connection()->text_indexes_behind(); }

int64_t index_batch(Database &db, int64_t batch) {
  return db.write([batch](Connection &c) { return c.catch_up_text_indexes(batch); });
}

} // namespace

TextIndexer::TextIndexer(Database &db, TextIndexerOptions options) : db_(db), options_(options) {}

TextIndexer::~TextIndexer() { stop(); }

void TextIndexer::start() {
  loop_.start(options_.poll, [this] {
    try {
      // A full batch means more rows may be waiting: the next pass starts at once.
      return behind(db_) && index_batch(db_, options_.batch) == options_.batch;
    } catch (const std::exception &) {
      return false; // the database was busy or failed; the rows stay for the next pass
    }
  });
}

void TextIndexer::stop() { loop_.stop(); }

int64_t TextIndexer::catch_up(Database &db, int64_t batch) {
  int64_t total = 0;
  while (behind(db))
    total += index_batch(db, batch);
  return total;
}

} // namespace vesk::cloud::storage
