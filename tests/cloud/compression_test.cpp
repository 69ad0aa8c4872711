// Compressed answers over real sockets: large answers go out gzip-compressed to a caller that
// accepts it, small ones and answers to other callers go out as they are.
#include <curl/curl.h>
#include <zlib.h>

#include "cloud_fixture.h"
#include "http/compression.h"

namespace vesk::cloud::testing {
namespace {

// The bytes as they crossed the socket: libcurl is not asked to decode them.
Reply wire_get(const std::string &url, const std::string &token,
               const std::optional<std::string> &accept_encoding) {
  Reply reply;
  CURL *curl = curl_easy_init();
  curl_slist *headers = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
  // Without a value no Accept-Encoding header is sent at all, since libcurl adds none by itself.
  // That is a different case from sending an empty one.
  if (accept_encoding)
    headers = curl_slist_append(headers, ("Accept-Encoding: " + *accept_encoding).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.raw);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // libcurl does not copy the header list, so it may be freed only after the transfer has run.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// Inflates through a fixed buffer until zlib reports something other than Z_OK. A whole stream
// ends with Z_STREAM_END; a truncated one runs out of input, gives Z_BUF_ERROR and fails the check
// after the loop.
std::string gunzip(const std::string &data) {
  z_stream stream{};
  // 15 is the largest window size, and adding 16 makes zlib accept the gzip wrapper only, so a
  // bare zlib stream would fail here.
  inflateInit2(&stream, 15 + 16);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef *>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    // avail_out is the space left over, so the difference is what this round produced; the last
    // round usually fills only part of the buffer.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(status, Z_STREAM_END) << "not a complete gzip stream";
  return out;
}

class CompressionTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    // Forty similar products make the list long enough to reach http::kCompressFrom, which the
    // test asserts before it relies on it.
    for (int i = 0; i < 40; ++i)
      add_product(shop, {{"name", "Basmati rice 5 kg, pack " + std::to_string(i)},
                         {"price", 499.5},
                         {"stock", 12}});
  }
  StoreAccount shop;
};

TEST_F(CompressionTest, LargeAnswersAreCompressedOnlyForCallersThatAcceptGzip) {
  struct Case {
    const char *path;
    std::optional<std::string> accept_encoding;
    bool compressed;
  };
  const Case cases[] = {
      {"/v1/vendor/products", "gzip", true},
      {"/v1/vendor/products", "deflate, gzip;q=0.8, br", true},
      {"/v1/vendor/products", "*", true},
      {"/v1/vendor/products", std::nullopt, false},
      {"/v1/vendor/products", "identity", false},
      {"/v1/vendor/products", "gzip;q=0", false},
      {"/v1/auth/me", "gzip", false}, // well under the threshold
  };
  // The uncompressed answer serves as the reference: compressed answers must unpack to exactly
  // these bytes.
  const Reply plain = wire_get(base_ + "/v1/vendor/products", shop.token, std::nullopt);
  ASSERT_EQ(plain.status, 200);
  ASSERT_GE(plain.raw.size(), http::kCompressFrom) << "the fixture must make a large answer";

  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with " + c.accept_encoding.value_or("no Accept-Encoding"));
    Reply reply = wire_get(base_ + c.path, shop.token, c.accept_encoding);
    EXPECT_EQ(reply.status, 200);
    // Expected on uncompressed answers too, because a shared cache must know that the same URL can
    // be answered differently depending on this header.
    EXPECT_EQ(reply.headers["vary"], "Accept-Encoding");
    // The length must count the bytes on the wire, so for a gzip answer it is the compressed size.
    EXPECT_EQ(reply.headers["content-length"], std::to_string(reply.raw.size()));
    EXPECT_EQ(reply.headers["content-type"], "application/json; charset=utf-8");
    if (c.compressed) {
      EXPECT_EQ(reply.headers["content-encoding"], "gzip");
      // Multiplying by 4 asks for less than a quarter of the plain size.
      EXPECT_LT(reply.raw.size() * 4, plain.raw.size()) << "a list of like records shrinks well";
      EXPECT_EQ(gunzip(reply.raw), plain.raw);
    } else {
      EXPECT_EQ(reply.headers.count("content-encoding"), 0u);
      EXPECT_TRUE(json::accept(reply.raw)) << reply.raw.substr(0, 80);
    }
  }
}

TEST(AcceptEncoding, AllowsGzipOnlyWhenItsQualityIsAboveZero) {
  // Names match whole and in any letter case, so "GZip" passes and "gzipped" does not. A quality
  // of 0.001 still accepts while 0.000 refuses, and empty list items are skipped.
  const std::pair<const char *, bool> cases[] = {
      {"gzip", true},
      {"GZip", true},
      {"x-gzip", true},
      {"gzip, deflate, br, zstd", true},
      {" br ;q=1 , gzip ; q=0.001", true},
      {"*", true},
      {"br, *;q=0.1", true},
      {"", false},
      {"identity", false},
      {"br, deflate", false},
      {"gzip;q=0", false},
      {"gzip;q=0.000", false},
      {"*;q=0", false},
      {"gzip;q=0, *", false}, // named explicitly and refused: the wildcard does not bring it back
      {"gzip;q=abc", false},  // an unreadable quality counts as a refusal
      {"gzipped", false},
      {",,;,gzip", true},
  };
  for (const auto &[value, accepted] : cases)
    EXPECT_EQ(http::accepts_gzip(value), accepted) << '"' << value << '"';
}

TEST(GzipStream, RoundTripsEmptyAndLargeBodies) {
  std::string large;
  // 3 << 20 is 3,145,728 bytes, far more than the 16,384-byte buffer of gunzip, so the large body
  // takes many rounds to unpack.
  for (int i = 0; large.size() < (3 << 20); ++i)
    large += R"({"id":)" + std::to_string(i) + R"(,"name":"Item )" + std::to_string(i * 7) + "\"},";
  // The empty body must still pack into a complete gzip stream, since gunzip insists on reaching
  // the stream's end.
  for (const std::string &body : {std::string(), large}) {
    const auto packed = http::gzip(body);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(gunzip(*packed), body);
  }
}

} // namespace
} // namespace vesk::cloud::testing
