#include "http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include <curl/curl.h>

namespace vesk::test {
namespace {

// libcurl may deliver a body in several pieces, hence the append. Returning fewer bytes than were
// offered would abort the transfer.
size_t append_body(char *data, size_t size, size_t count, void *answer) {
  static_cast<HttpAnswer *>(answer)->body.append(data, size * count);
  return size * count;
}

// Gets one header line per call. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html"; the status line and the closing blank line have no colon and are skipped.
size_t append_header(char *data, size_t size, size_t count, void *answer) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n") + 1);
    static_cast<HttpAnswer *>(answer)->headers.emplace(name, value);
  }
  return size * count;
}

} // namespace

std::optional<std::string> HttpAnswer::header(const std::string &lower_name) const {
  auto it = headers.find(lower_name);
  if (it == headers.end())
    return std::nullopt;
  return it->second;
}

HttpAnswer http(uint16_t port, const HttpCall &call) {
  HttpAnswer answer;
  CURL *curl = curl_easy_init();
  std::string url = "http://127.0.0.1:" + std::to_string(port) + call.target;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Stops libcurl from resolving "/../" and "/./" itself, so the server sees the target as the
  // test wrote it.
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(call.timeout.count()));
  // Keeps libcurl from using signals for timeouts, which is needed when several threads make
  // calls.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
  // With a mere custom method name libcurl would wait for the body that Content-Length announces
  // and a HEAD answer never carries.
  if (call.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (call.method != "GET" || !call.body.empty()) {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  }
  if (!call.body.empty()) {
    // libcurl keeps this pointer without copying, so the body must outlive the transfer. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
  }
  curl_slist *headers = nullptr;
  for (const std::string &header : call.headers)
    headers = curl_slist_append(headers, header.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // On a timeout or refused connection the status stays 0, though part of a body may already be
  // stored.
  if (curl_easy_perform(curl) == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return answer;
}

std::string raw_exchange(uint16_t port, const std::string &bytes, std::chrono::milliseconds timeout,
                         std::chrono::milliseconds pause) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return {};
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string received;
  // Waits up to wait_ms for the first data, then drains what is there without waiting. False means
  // the peer closed or the read failed.
  auto read_available = [&](int wait_ms) {
    pollfd poller{fd, POLLIN, 0};
    while (poll(&poller, 1, wait_ms) > 0) {
      char buffer[4096];
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0)
        return false; // closed
      received.append(buffer, n);
      wait_ms = 0;
    }
    return true;
  };
  bool open = true;
  if (pause.count() > 0) {
    for (size_t i = 0; open && i < bytes.size() && std::chrono::steady_clock::now() < deadline;
         ++i) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error; the default signal would
      // end the test program.
      open = send(fd, &bytes[i], 1, MSG_NOSIGNAL) == 1 && read_available(0);
      std::this_thread::sleep_for(pause);
    }
  } else {
    // One send may take only part of the bytes. A failed send leaves `open` true, so an answer
    // sent before the refusal is still read below.
    for (size_t sent = 0; open && sent < bytes.size();) {
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        break;
      sent += n;
    }
  }
  // Slices of 50 ms keep the overrun past the deadline small. A connection the server keeps open
  // lasts the full timeout.
  while (open && std::chrono::steady_clock::now() < deadline)
    open = read_available(50);
  close(fd);
  return received;
}

} // namespace vesk::test
