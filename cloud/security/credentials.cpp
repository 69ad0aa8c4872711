/*
 * Wraps libsodium for password hashing, tokens and random values. initialise has to succeed before
 * the other functions are used. Passwords get a slow, salted hash that has to be verified one by
 * one, while a token is 32 random bytes already and gets a fast unsalted digest, the same each
 * time, so it can be looked up.
 */
#include "security/credentials.h"

#include <sodium.h>

#include <array>

namespace vesk::cloud::security {

namespace {

// argon2id with 19 MiB and two passes, the OWASP baseline: strong against offline guessing and
// cheap enough that a busy two-core server signs users in without queueing.
constexpr unsigned long long kOps = 2;
constexpr size_t kMem = 19 * 1024 * 1024;

} // namespace

bool initialise() { return sodium_init() >= 0; }

std::string hash_password(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), kOps, kMem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out.data();
}

bool verify_password(const std::string &hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_dummy(std::string_view password) {
  // Hashed once, on the first call, with the same cost settings as real passwords, so checking
  // against it takes as much work.
  static const std::string dummy = hash_password("unused dummy password");
  verify_password(dummy, password);
}

std::string new_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, 65> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return hex.data();
}

std::string token_digest(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char *>(token.data()), token.size(), nullptr,
                     0);
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

std::string random_password() {
  // Leaves out l, o, I, O, 0 and 1, which are easily misread.
  static constexpr char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  for (int i = 0; i < 16; ++i)
    out += alphabet[randombytes_uniform(sizeof(alphabet) - 1)];
  return out;
}

uint64_t random_between(uint64_t low, uint64_t high) {
  // Needs low <= high and less than the full 64-bit range, where span would wrap to 0.
  uint64_t span = high - low + 1;
  // A multiple of span; values from here up are drawn again, or low remainders would come up more
  // often. For 1 to 6 the top 4 of the 2^64 values are rejected.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t value;
  do
    randombytes_buf(&value, sizeof value);
  while (value >= limit);
  return low + value % span;
}

} // namespace vesk::cloud::security
