/*
 * Derives and checks slow password hashes, and makes the random tokens and plain SHA-256 digests
 * used for sessions. HashPassword stores the salt and iteration count beside the result, so
 * VerifyPassword can repeat the derivation even after the default count changes. Failures of the
 * crypto library become exceptions, so no half-filled buffer is returned.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace walletdev {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string Derive(const std::string& password, const std::string& salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                        reinterpret_cast<unsigned char*>(out.data())) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

std::string RandomBytes(int n) {
  std::string out(static_cast<size_t>(n), '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1) {
    throw std::runtime_error("no random bytes available");
  }
  return out;
}

std::string Hex(const unsigned char* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // High half first, giving two characters per byte: 167 has halves 10 and 7 and becomes "a7".
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

}  // namespace

PasswordHash HashPassword(const std::string& password, int iterations) {
  PasswordHash h;
  h.iterations = iterations;
  h.salt = RandomBytes(kSaltBytes);
  h.hash = Derive(password, h.salt, iterations);
  return h;
}

bool VerifyPassword(const std::string& password, const PasswordHash& stored) {
  // The comparison below reads kHashBytes from both strings, so a stored hash of another length
  // must be turned away first. A count below 1 is no valid PBKDF2 input and simply fails the
  // check.
  if (stored.hash.size() != kHashBytes || stored.iterations < 1) return false;
  std::string candidate = Derive(password, stored.salt, stored.iterations);
  return CRYPTO_memcmp(candidate.data(), stored.hash.data(), kHashBytes) == 0;
}

std::string RandomHex(int bytes) {
  std::string raw = RandomBytes(bytes);
  return Hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Hex(digest, sizeof digest);
}

}  // namespace walletdev
