// Reply records and the stored sign-in's expiry rule.
#include <gtest/gtest.h>

#include "platform/credentials/credential_store.h"
#include "wallet/tls_test_support.h"
#include "wallet/wallet_records.h"

namespace {

using namespace wallet;

TEST(WalletRecordsTest, ExpiryTextRoundTripsAndForeignTextsAreRejected) {
  // 2024-02-29 13:05:09 local, counted from the local 1970-01-01.
  const double leapDay = 19782.0 * 86400 + 13 * 3600 + 5 * 60 + 9;
  // The day count already holds the leap day: 19723 days lead to 2024-01-01 and 59 more to 29
  // February.
  EXPECT_EQ(FormatLocalDateTime(leapDay), "2024-02-29T13:05:09");
  EXPECT_EQ(ParseLocalDateTime("2024-02-29T13:05:09"), leapDay);
  // Ninety days on is 2024-05-29 at the same 13:05:09, so the count crosses months of 31 and 30
  // days with no daylight-saving shift.
  EXPECT_EQ(ParseLocalDateTime(FormatLocalDateTime(leapDay + 90 * 86400.0)),
            leapDay + 90 * 86400.0);
  // An empty optional never equals 0.0, so the default text has to parse, and to the very start of
  // the count, which any present-day clock has passed.
  EXPECT_EQ(ParseLocalDateTime(kExpirationDateDefault), 0.0);
  EXPECT_EQ(ParseLocalDateTime("02/29/2024 13:05:09"), leapDay);
  // Near misses: 29 February in a common year, month 13, hour 24, a trailing zone letter, and a
  // day-first date without a time.
  for (const char* bad : {"", "soon", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                          "2024-01-01T24:00:00", "2024-01-01T00:00:00Z", "31/12/2024"}) {
    EXPECT_FALSE(ParseLocalDateTime(bad)) << bad;
  }
}

TEST(WalletRecordsTest, AccessTokenIsValidOnlyWithATokenAndAFutureExpiry) {
  // Midnight of a whole day, so one second either way survives the text form, which holds whole
  // seconds.
  const double now = 20000.0 * 86400;
  struct Case {
    const char* name;
    std::optional<std::string> token, expiry;
    bool valid;
  };
  // The rows one second before, at and one second after `now` pin the comparison as strict: an
  // expiry equal to `now` has already run out.
  const Case cases[] = {
      {"nothing stored", std::nullopt, std::nullopt, false},
      {"token, no expiry", "t", std::nullopt, false},
      {"token, expiry in the past", "t", FormatLocalDateTime(now - 1), false},
      {"token, expiry exactly now", "t", FormatLocalDateTime(now), false},
      {"empty token, future expiry", "", FormatLocalDateTime(now + 3600), false},
      {"token, unreadable expiry", "t", "next week", false},
      {"token, future expiry", "t", FormatLocalDateTime(now + 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps one row's token from reaching the next.
    testsupport::TempDir tmp;
    platform::CredentialStore store(tmp.path());
    // Missing values are not written at all, which keeps "never stored" apart from "stored but
    // empty".
    if (c.token) {
      ASSERT_TRUE(store.Set({{kAccessTokenKey, *c.token}}));
    }
    if (c.expiry) {
      ASSERT_TRUE(store.Set({{kExpirationDateKey, *c.expiry}}));
    }
    EXPECT_EQ(HasValidAccessToken(store, now), c.valid);
  }
}

TEST(WalletRecordsTest, RepliesAreReadByFieldNameOrNotAtAll) {
  EXPECT_EQ(ServerResponse::FromJson(R"({"expires_at":1,"token":"a+b/c="})")->token, "a+b/c=");
  for (const char* bad : {"", "{", "[]", R"({"token":5})", R"({"token":""})", R"({"tok":"x"})"}) {
    EXPECT_FALSE(ServerResponse::FromJson(bad)) << bad;
  }

  EXPECT_EQ(RequestSuccess::FromJson(R"({"message":"Mail sent."})")->message, "Mail sent.");
  EXPECT_FALSE(RequestSuccess::FromJson("Mail sent."));

  auto refusal = RequestError::FromJson(R"({"code":403,"message":"Invalid PIN."})");
  // Stops the test here on an empty result, before the lines below dereference it.
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, 403);
  EXPECT_EQ(refusal->message, "Invalid PIN.");
  // The code may be missing and then reads as 0; the message may not, as the list below shows.
  EXPECT_EQ(RequestError::FromJson(R"({"message":"No code."})")->code, 0);
  for (const char* bad :
       {"", "<html>502</html>", R"({"code":500})", R"({"message":""})", R"({"message":7})"}) {
    EXPECT_FALSE(RequestError::FromJson(bad)) << bad;
  }
}

}  // namespace
