// Password hashing (argon2id), bearer tokens (random, stored only as a digest) and random values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cloud::security {

// Prepares libsodium; false when the library cannot start. Safe to call more than once.
bool initialise();

// argon2id string with its own salt and parameters; empty when memory could not be had.
std::string hash_password(std::string_view password);
bool verify_password(const std::string &hash, std::string_view password);
// Spends the same time as a real verification, for sign-ins with an unknown e-mail.
void verify_dummy(std::string_view password);

// 32 random bytes as 64 lower-case hex digits.
std::string new_token();
// Hex digest under which a token is stored and looked up.
std::string token_digest(std::string_view token);

// Readable random password for generated accounts.
std::string random_password();
// Uniform integer in [low, high].
uint64_t random_between(uint64_t low, uint64_t high);

} // namespace vesk::cloud::security
