#pragma once
// Salted, deliberately slow password hashes (PBKDF2-HMAC-SHA256).
#include <string>

namespace walletdev {

inline constexpr int kDefaultPbkdf2Iterations = 600000;

struct PasswordHash {
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes
  int iterations = kDefaultPbkdf2Iterations;
};

/// Hashes `password` with a fresh random salt. Throws std::runtime_error when
/// the system's random source fails.
PasswordHash HashPassword(const std::string& password, int iterations);
/// Recomputes with the stored salt and count; compares in constant time.
bool VerifyPassword(const std::string& password, const PasswordHash& stored);

/// `bytes` random bytes from the system's random source, as lowercase hex.
std::string RandomHex(int bytes);
/// SHA-256 of `text` as lowercase hex (tokens are stored only this way).
std::string Sha256Hex(const std::string& text);

}  // namespace walletdev
