/*
 * Seals secrets as text under one 32-byte key and opens them again. load settles the key first,
 * from the environment or from a key file it makes when missing, and hands back a box holding it.
 * seal and open use that key directly, lookup_digest a subkey derived from it. Text sealed under
 * one key cannot be opened with another, so the key has to outlive the data.
 */
#include "security/secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vesk::cloud::security {

namespace {

// Marks the format of sealed text; open refuses text without it.
constexpr std::string_view kPrefix = "sb1:";

// Demands exactly size * 2 digits and a full decode, so a short text or one with a stray character
// is refused instead of leaving part of the key zero.
bool from_hex(std::string_view hex, unsigned char *out, size_t size) {
  size_t written = 0;
  return hex.size() == size * 2 &&
         sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
         written == size;
}

std::optional<std::array<unsigned char, SecretBox::kKeyBytes>>
read_key_file(const std::string &path, std::string &error) {
  std::array<unsigned char, SecretBox::kKeyBytes> key{};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    // Any permission bit for group or others refuses the file: 0640 & 077 is 040, 0600 & 077 is 0.
    // fstat looks at the open descriptor, so the file checked is the file read.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
      ::close(fd);
      char mode[8];
      std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(info.st_mode & 0777));
      error = "the key file " + path + " may be read by other users (mode " + mode +
              "); make it private with: chmod 600 " + path;
      return std::nullopt;
    }
    // Reads the 64 digits and no more, so a line break after them does no harm.
    char hex[SecretBox::kKeyBytes * 2];
    ssize_t n = ::read(fd, hex, sizeof hex);
    ::close(fd);
    if (n == sizeof hex && from_hex(std::string_view(hex, sizeof hex), key.data(), key.size()))
      return key;
    error = "the key file " + path + " does not hold a key of 64 hex digits";
    return std::nullopt;
  }
  // No key yet: make one, readable by the service's user only; O_EXCL keeps a racing start's key.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // A key file that exists but could not be opened for reading ends here too: O_EXCL refuses to
  // replace it, so the old key is not overwritten.
  if (fd < 0) {
    error = "cannot create the key file " + path;
    return std::nullopt;
  }
  crypto_secretbox_keygen(key.data());
  char hex[SecretBox::kKeyBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, key.data(), key.size());
  bool written = ::write(fd, hex, sizeof hex - 1) == static_cast<ssize_t>(sizeof hex - 1);
  ::close(fd);
  if (!written) {
    error = "cannot write the key file " + path;
    return std::nullopt;
  }
  return key;
}

} // namespace

std::optional<SecretBox> SecretBox::load(const std::string &key_file, std::string *error) {
  std::string reason;
  std::optional<std::array<unsigned char, kKeyBytes>> key;
  // An empty variable counts as unset. A malformed one is an error and does not fall back to the
  // file, which would seal under a different key unnoticed.
  if (const char *env = std::getenv("VESK_CLOUD_SECRET_KEY"); env && *env) {
    key.emplace();
    if (!from_hex(env, key->data(), key->size())) {
      key.reset();
      reason = "VESK_CLOUD_SECRET_KEY is not 64 hex digits";
    }
  } else {
    key = read_key_file(key_file, reason);
  }
  if (!key) {
    if (error)
      *error = reason;
    return std::nullopt;
  }
  return SecretBox(*key);
}

std::string SecretBox::lookup_digest(std::string_view text) const {
  // A subkey of its own, so the digest never reuses the sealing key directly.
  std::array<unsigned char, crypto_generichash_KEYBYTES> subkey{};
  // The id 1 and the 8-character context select the subkey; changing either changes the digests,
  // and stored ones would no longer match.
  crypto_kdf_derive_from_key(subkey.data(), subkey.size(), 1, "lookupky", key_.data());
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                     subkey.data(), subkey.size());
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

std::string SecretBox::seal(const std::string &plain) const {
  // Laid out as nonce, MAC, ciphertext. A 5-byte secret takes 24 + 16 + 5 = 45 bytes, so 90 hex
  // digits after the prefix. The fresh nonce makes equal texts seal differently, which is why
  // lookups need lookup_digest.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char *nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char *>(plain.data()), plain.size(), nonce,
                        key_.data());
  // One character more for the terminator sodium_bin2hex writes, dropped again below.
  std::string hex(box.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), box.data(), box.size());
  hex.pop_back();
  return std::string(kPrefix) + hex;
}

std::optional<std::string> SecretBox::open(const std::string &sealed) const {
  if (sealed.compare(0, kPrefix.size(), kPrefix) != 0)
    return std::nullopt;
  std::string_view hex = std::string_view(sealed).substr(kPrefix.size());
  size_t size = hex.size() / 2;
  // Also keeps the subtraction for the plain text's length from wrapping below zero. The shortest
  // valid box, 40 bytes, holds an empty text.
  if (hex.size() % 2 || size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  std::vector<unsigned char> box(size);
  if (!from_hex(hex, box.data(), size))
    return std::nullopt;
  std::string plain(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // The MAC is checked before anything is decrypted, so a wrong key or a changed byte gives
  // nullopt, not garbage.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                 box.data() + crypto_secretbox_NONCEBYTES,
                                 size - crypto_secretbox_NONCEBYTES, box.data(), key_.data()) != 0)
    return std::nullopt;
  return plain;
}

} // namespace vesk::cloud::security
