// Any reply body from the wallet service is read as its record or as
// nothing, a token only when it can go into a header as it is, a message
// only cut and cleaned; and any stored expiry text as a date or as nothing.
#include <cmath>
#include <cstdlib>

#include "engine/outside_text.h"
#include "fuzz_support.h"
#include "wallet/wallet_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body = fuzz::Bytes(data, size);
  if (auto signIn = wallet::ServerResponse::FromJson(body);
      signIn && !engine::IsStorableToken(signIn->token)) {
    std::abort();
  }
  if (auto refusal = wallet::RequestError::FromJson(body);
      refusal && (refusal->message.empty() ||
                  refusal->message !=
                      engine::CleanOutsideText(refusal->message, engine::OutsideTextUse::kLine))) {
    std::abort();
  }
  if (auto reset = wallet::RequestSuccess::FromJson(body);
      reset && reset->message !=
                   engine::CleanOutsideText(reset->message, engine::OutsideTextUse::kParagraph)) {
    std::abort();
  }
  if (auto when = wallet::ParseLocalDateTime(body)) {
    if (!std::isfinite(*when)) std::abort();
    // A date read back from its own text is the same moment.
    auto again = wallet::ParseLocalDateTime(wallet::FormatLocalDateTime(*when));
    if (!again || *again != *when) std::abort();
  }
  return 0;
}
