/*
 * Sends one JSON body over HTTP with a libcurl easy handle and reports a status, an error text and
 * the start of the answer. The call blocks its thread until the transfer ends or a time limit runs
 * out. Meanwhile libcurl hands the answer, piece by piece, to a callback that fills the result.
 */
#include "messaging/gateway_post.h"

#include <curl/curl.h>

#include <memory>

namespace vesk::cloud::messaging {

namespace {

constexpr size_t kKeptAnswerBytes = 512;

// Returns the full n even when bytes are dropped, because libcurl takes a smaller count as a write
// error and aborts the transfer. With 400 bytes kept and 300 arriving, 112 are added and 300
// returned.
size_t keep_start(char *data, size_t size, size_t count, void *out) {
  auto *answer = static_cast<std::string *>(out);
  size_t n = size * count;
  if (answer->size() < kKeptAnswerBytes)
    answer->append(data, std::min(n, kKeptAnswerBytes - answer->size()));
  return n;
}

} // namespace

PostResult post_json(const std::string &url, const std::string &token,
                     const std::string &idempotency_key, const std::string &json_body,
                     const PostLimits &limits) {
  PostResult result;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "libcurl could not start a request";
    return result;
  }
  curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Accept: application/json");
  headers = curl_slist_append(headers, ("Idempotency-Key: " + idempotency_key).c_str());
  if (!token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers,
                                                                          curl_slist_free_all);
  char error[CURL_ERROR_SIZE] = {0};
  CURL *c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, since posts run on a background thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  // libcurl does not copy the body, so json_body must stay alive until the transfer is over.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, json_body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keep_start);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.answer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // A transfer that breaks after the status came in leaves `error` empty; callers then judge by
  // the status.
  if (code != CURLE_OK && result.status == 0)
    result.error = *error ? error : curl_easy_strerror(code);
  return result;
}

} // namespace vesk::cloud::messaging
