// Any reply body from the wallet service is read as its record or as
// nothing, and any stored expiry text as a date or as nothing.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "wallet/wallet_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body = fuzz::Bytes(data, size);
  if (auto signIn = wallet::ServerResponse::FromJson(body); signIn && signIn->token.empty()) {
    std::abort();
  }
  if (auto refusal = wallet::RequestError::FromJson(body); refusal && refusal->message.empty()) {
    std::abort();
  }
  (void)wallet::RequestSuccess::FromJson(body);
  if (auto when = wallet::ParseLocalDateTime(body)) {
    if (!std::isfinite(*when)) std::abort();
    // A date read back from its own text is the same moment.
    auto again = wallet::ParseLocalDateTime(wallet::FormatLocalDateTime(*when));
    if (!again || *again != *when) std::abort();
  }
  return 0;
}
