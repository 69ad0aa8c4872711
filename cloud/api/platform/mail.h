// Outgoing mail with the platform's settings: SMTP through libcurl, the system's sendmail, or the
// service's own log.
#pragma once

#include <optional>
#include <string>

namespace vesk::cloud::api::mail {

struct Server {
  std::string mailer; // "smtp", "sendmail" or "log"
  std::string host;   // a host name or IP address
  int port = 587;
  std::string encryption; // "tls" (STARTTLS required), "ssl" (TLS from the start) or "none"
  std::string username, password;
  std::string from_address, from_name;
};

struct Message {
  std::string to, subject, text;
};

// Sends the message; the reason when it could not be sent.
std::optional<std::string> send(const Server &server, const Message &message);

} // namespace vesk::cloud::api::mail
