// Encrypts store secrets (payment gateway secret, WhatsApp API token) before they are stored, with
// a key kept outside the database, so a copied database file does not give them away.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace vesk::cloud::security {

class SecretBox {
public:
  static constexpr size_t kKeyBytes = 32;

  explicit SecretBox(const std::array<unsigned char, kKeyBytes> &key) : key_(key) {}

  // The key from VESK_CLOUD_SECRET_KEY (64 hex digits) when set, else from `key_file`, which is
  // created with a new random key (owner-only permissions) when missing. nullopt when neither
  // works, with the reason in `error`; a key file that other users may read is refused.
  static std::optional<SecretBox> load(const std::string &key_file, std::string *error = nullptr);

  // "sb1:" followed by the hex of a random nonce and the authenticated ciphertext.
  std::string seal(const std::string &plain) const;
  // The plain text, or nullopt when the text was not sealed with this key.
  std::optional<std::string> open(const std::string &sealed) const;
  // A keyed digest (hex) of the text, for looking a secret up without storing it: equal texts
  // give equal digests under one key.
  std::string lookup_digest(std::string_view text) const;

private:
  std::array<unsigned char, kKeyBytes> key_;
};

} // namespace vesk::cloud::security
