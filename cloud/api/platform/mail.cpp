/*
 * Builds one plain-text message and hands it to the route the server settings name: libcurl's SMTP
 * client, a spawned sendmail process or the service's error stream. Both delivering routes take
 * their bytes from the same composing step, so headers and line endings come out alike. The public
 * entry point picks the route, and each route returns nothing on success or a readable reason on
 * failure. No state outlives a call, and the caller waits until the delivery has ended.
 */
#include "api/platform/mail.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string_view>

#include "security/credentials.h"

extern char **environ;

namespace vesk::cloud::api::mail {

namespace {

constexpr const char *kSendmail = "/usr/sbin/sendmail";

// Quotes and backslashes count as not plain because name_header puts the text between double
// quotes, where either would need escaping. Control characters fail too, so a line break in a
// subject or sender name gets encoded and cannot start a new header. An empty text passes.
bool plain_ascii(const std::string &text) {
  for (unsigned char c : text)
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
      return false;
  return true;
}

// A header text as an RFC 2047 encoded word, for text that is not plain ASCII.
std::string encoded_word(const std::string &text) {
  // The encoded length counts the closing NUL, which the resize below drops again. For "é", two
  // bytes, the buffer is 5 long and ends as the 4 characters "w6k=", giving "=?UTF-8?B?w6k=?=".
  std::string encoded(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(std::strlen(encoded.c_str()));
  return "=?UTF-8?B?" + encoded + "?=";
}

std::string subject_header(const std::string &text) {
  return plain_ascii(text) ? text : encoded_word(text);
}

std::string name_header(const std::string &text) {
  return plain_ascii(text) ? "\"" + text + "\"" : encoded_word(text);
}

// The whole message with its headers, lines ended with CRLF.
std::string compose(const Server &server, const Message &m) {
  char date[64];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  // Without an '@', find gives npos and npos + 1 wraps to 0, so the whole address becomes the
  // domain part of the Message-ID.
  std::string domain = server.from_address.substr(server.from_address.find('@') + 1);
  std::string out = "Date: " + std::string(date) + "\r\nTo: <" + m.to +
                    ">\r\nFrom: " + name_header(server.from_name) + " <" + server.from_address +
                    ">\r\nMessage-ID: <" + security::new_token().substr(0, 24) + "@" + domain +
                    ">\r\nSubject: " + subject_header(m.subject) +
                    "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                    "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Bare line feeds become CRLF; a line of a single dot is doubled so it does not end the data.
  std::string line;
  // The index runs one past the end so that the last line is written even when no line feed
  // follows it. "a\nb" gives "a" and "b", each with CRLF; an empty text still gives one empty
  // line.
  for (size_t i = 0; i <= m.text.size(); ++i) {
    if (i == m.text.size() || m.text[i] == '\n') {
      // Text that already uses CRLF loses its carriage return here, otherwise the line would end
      // in CR CR LF.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      out += (line.rfind('.', 0) == 0 ? "." : "") + line + "\r\n";
      line.clear();
    } else {
      line += m.text[i];
    }
  }
  return out;
}

// libcurl calls this repeatedly for the next piece of the message. The view behind `source`
// shrinks by what was copied, so it doubles as the read position, and the 0 returned once it is
// empty tells libcurl that the upload is complete.
size_t read_payload(char *buffer, size_t size, size_t count, void *source) {
  auto *rest = static_cast<std::string_view *>(source);
  size_t n = std::min(size * count, rest->size());
  std::memcpy(buffer, rest->data(), n);
  rest->remove_prefix(n);
  return n;
}

std::optional<std::string> send_smtp(const Server &server, const Message &m) {
  std::string host =
      server.host.find(':') != std::string::npos ? "[" + server.host + "]" : server.host;
  std::string url = (server.encryption == "ssl" ? "smtps://" : "smtp://") + host + ":" +
                    std::to_string(server.port);
  std::string payload = compose(server, m);
  // The view only points into `payload`, which therefore has to stay alive and unchanged until the
  // transfer is over.
  std::string_view rest = payload;
  char error[CURL_ERROR_SIZE] = {};
  CURL *curl = curl_easy_init();
  if (!curl)
    return "the mail client could not start";
  curl_slist *recipients = curl_slist_append(nullptr, ("<" + m.to + ">").c_str());
  std::string from = "<" + server.from_address + ">";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for its timeouts, which does not work well in a process with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // Caps the whole transfer at 30 seconds, connecting included, so a stalled mail server cannot
  // hold the caller longer than that.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // "tls" insists on STARTTLS: the password is never sent over a connection left in the clear.
  if (server.encryption == "tls")
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!server.username.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  // libcurl copies the string options but not this list, so it may be freed only after the
  // transfer.
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_payload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &rest);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (rc == CURLE_OK)
    return std::nullopt;
  // The buffer starts out empty, so an empty one means libcurl left no detail and the general text
  // for the code is used.
  return *error ? std::string(error) : std::string(curl_easy_strerror(rc));
}

// The system's sendmail, run without a shell; the recipient comes after "--" so it can never be
// read as an option.
std::optional<std::string> send_sendmail(const Server &server, const Message &m) {
  if (access(kSendmail, X_OK) != 0)
    return std::string(kSendmail) + " is not installed on the service's machine";
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the child. If sendmail held a copy of it, its input
  // would never reach the end. The duplicate made on standard input does not carry the flag and
  // survives the exec.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0)
    return "a pipe to sendmail could not be made";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  std::string from = server.from_address, to = m.to;
  // "-i" stops a line with a single dot from ending the input, and "-f" sets the envelope sender.
  char *argv[] = {const_cast<char *>(kSendmail),
                  const_cast<char *>("-i"),
                  const_cast<char *>("-f"),
                  from.data(),
                  const_cast<char *>("--"),
                  to.data(),
                  nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, kSendmail, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's read end closed, writing to a sendmail that has exited fails instead of
  // filling the pipe and blocking.
  close(pipe_fds[0]);
  if (spawned != 0) {
    close(pipe_fds[1]);
    return std::string("sendmail could not be started: ") + std::strerror(spawned);
  }
  // A sendmail that exits early must not end the service with SIGPIPE: the signal is held back
  // in this thread while writing, and one raised meanwhile is taken before it is let through.
  sigset_t pipe_signal, saved;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &saved);
  std::string payload = compose(server, m);
  // A pipe may accept only part of the data, so the loop goes on from `sent`. A failed write just
  // ends it; the exit status below decides the result.
  for (size_t sent = 0; sent < payload.size();) {
    ssize_t n = write(pipe_fds[1], payload.data() + sent, payload.size() - sent);
    if (n <= 0)
      break;
    sent += static_cast<size_t>(n);
  }
  // Closing the write end is what tells sendmail the message is complete. It has to come before
  // waitpid, or both processes would wait for each other.
  close(pipe_fds[1]);
  timespec no_wait{0, 0};
  sigtimedwait(&pipe_signal, nullptr, &no_wait);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return std::nullopt;
  // A sendmail ended by a signal has no exit status and is reported as -1.
  return "sendmail refused the message (exit status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
}

} // namespace

std::optional<std::string> send(const Server &server, const Message &message) {
  if (server.mailer == "log") {
    std::cerr << "vesk-cloud: mail (log driver) from " << server.from_address << " to "
              << message.to << ", subject \"" << message.subject << "\":\n"
              << message.text << '\n';
    return std::nullopt;
  }
  if (server.mailer == "sendmail")
    return send_sendmail(server, message);
  // Any mailer other than "log" and "sendmail" goes out by SMTP, not just "smtp".
  return send_smtp(server, message);
}

} // namespace vesk::cloud::api::mail
