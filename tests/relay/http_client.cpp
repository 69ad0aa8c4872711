#include "http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vesk::relay::testing {
namespace {

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

size_t append_body(char *data, size_t size, size_t count, void *user) {
  static_cast<std::string *>(user)->append(data, size * count);
  return size * count;
}

size_t append_header(char *data, size_t size, size_t count, void *user) {
  auto *headers = static_cast<Headers *>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/"))
    headers->clear(); // a new answer (interim 100 Continue)
  if (auto colon = line.find(':'); colon != std::string_view::npos) {
    auto value = line.substr(colon + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    value = value.substr(0, value.find_last_not_of("\r\n") + 1);
    headers->emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return size * count;
}

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

struct UploadSource {
  size_t remaining;
  size_t sent = 0;
};

size_t fill_upload(char *buffer, size_t size, size_t count, void *user) {
  auto *source = static_cast<UploadSource *>(user);
  const size_t bytes = std::min(size * count, source->remaining);
  std::memset(buffer, 'x', bytes);
  source->remaining -= bytes;
  source->sent += bytes;
  return bytes;
}

} // namespace

std::string HttpResult::header(std::string_view name) const {
  for (const auto &[key, value] : headers)
    if (same_name(key, name))
      return value;
  return {};
}

bool HttpResult::has_header(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto &header) { return same_name(header.first, name); });
}

HttpResult http_request(const std::string &url, const std::string &method, const Headers &headers,
                        const std::string &body) {
  HttpResult result;
  CURL *curl = curl_easy_init();
  curl_slist *lines = nullptr;
  for (const auto &[name, value] : headers)
    lines = curl_slist_append(lines, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (!body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  if (curl_easy_perform(curl) == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_slist_free_all(lines);
  curl_easy_cleanup(curl);
  return result;
}

UploadResult http_upload(const std::string &url, size_t size, bool chunked) {
  UploadSource source{size};
  CURL *curl = curl_easy_init();
  curl_slist *lines = chunked ? curl_slist_append(nullptr, "Transfer-Encoding: chunked") : nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 60000L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, fill_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &source);
  if (!chunked)
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_perform(curl);
  UploadResult result{0, source.sent};
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  if (result.status < 200) // an interim "100 Continue" is no answer
    result.status = 0;
  curl_slist_free_all(lines);
  curl_easy_cleanup(curl);
  return result;
}

} // namespace vesk::relay::testing
