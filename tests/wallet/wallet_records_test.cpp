// Reply records and the stored sign-in's expiry rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/credentials/credential_store.h"
#include "wallet/tls_test_support.h"
#include "wallet/wallet_records.h"

namespace {

using namespace wallet;

// Checks the path from a reply's JSON to a stored sign-in: FromJson yields a record or nothing,
// SaveToPrefs puts the token into a CredentialStore, and HasValidAccessToken judges what is
// stored. Times are plain seconds counted from the local 1970-01-01 and `now` is passed in, so
// results don't hang on the machine's clock. Tests that store something use a new temporary folder
// for each case.
TEST(WalletRecordsTest, ExpiryTextRoundTripsAndForeignTextsAreRejected) {
  // 2024-02-29 13:05:09 local, counted from the local 1970-01-01.
  const double leapDay = 19782.0 * 86400 + 13 * 3600 + 5 * 60 + 9;
  EXPECT_EQ(FormatLocalDateTime(leapDay), "2024-02-29T13:05:09");
  EXPECT_EQ(ParseLocalDateTime("2024-02-29T13:05:09"), leapDay);
  EXPECT_EQ(ParseLocalDateTime(FormatLocalDateTime(leapDay + 90 * 86400.0)),
            leapDay + 90 * 86400.0);
  // The default text is readable but stands for second 0, so it counts as long expired.
  EXPECT_EQ(ParseLocalDateTime(kExpirationDateDefault), 0.0);
  EXPECT_EQ(ParseLocalDateTime("02/29/2024 13:05:09"), leapDay);
  // Among these are 29 February in a year without one, month 13, hour 24, a trailing zone letter,
  // and a day-first date whose 31 can't be a month.
  for (const char* bad : {"", "soon", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                          "2024-01-01T24:00:00", "2024-01-01T00:00:00Z", "31/12/2024"}) {
    EXPECT_FALSE(ParseLocalDateTime(bad)) << bad;
  }
}

TEST(WalletRecordsTest, AccessTokenIsValidOnlyWithATokenAndAFutureExpiry) {
  const double now = 20000.0 * 86400;
  struct Case {
    const char* name;
    std::optional<std::string> token, expiry;
    bool valid;
  };
  // The expiry must lie strictly after `now`: equal fails, one second more passes.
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
    testsupport::TempDir tmp;
    platform::CredentialStore store(tmp.path());
    // An empty optional leaves the key out of the store, which is a different case from storing an
    // empty token.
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
  // Broken JSON, a non-object, a wrong type, an empty token and a misnamed field each give no
  // record.
  for (const char* bad : {"", "{", "[]", R"({"token":5})", R"({"token":""})", R"({"tok":"x"})"}) {
    EXPECT_FALSE(ServerResponse::FromJson(bad)) << bad;
  }

  EXPECT_EQ(RequestSuccess::FromJson(R"({"message":"Mail sent."})")->message, "Mail sent.");
  EXPECT_FALSE(RequestSuccess::FromJson("Mail sent."));

  auto refusal = RequestError::FromJson(R"({"code":403,"message":"Invalid PIN."})");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, 403);
  EXPECT_EQ(refusal->message, "Invalid PIN.");
  // The code may be missing and then reads as 0, but the message is required: a body with just a
  // code is refused below.
  EXPECT_EQ(RequestError::FromJson(R"({"message":"No code."})")->code, 0);
  for (const char* bad :
       {"", "<html>502</html>", R"({"code":500})", R"({"message":""})", R"({"message":7})"}) {
    EXPECT_FALSE(RequestError::FromJson(bad)) << bad;
  }
}

// A token goes into a header and the credential file as it is: one with a
// line break, a NUL, bytes outside printable ASCII or a megabyte of text is
// a failed sign-in, is never stored, and one stored by an older version
// does not count as a sign-in.
TEST(WalletRecordsTest, MalformedTokensAreRefusedStoredOrNot) {
  const double now = 20000.0 * 86400;
  // The NUL case passes its length, 7, because a plain literal would end at "abc". The sizes 4096
  // and 4097 sit on either side of the limit.
  const struct {
    const char* name;
    std::string token;
    bool good;
  } cases[] = {
      {"CR/LF", "abc\r\nX-Evil: 1", false},
      {"LF", "abc\n", false},
      {"NUL", std::string("abc\0def", 7), false},
      {"tab", "a\tb", false},
      {"DEL", "abc\x7F", false},
      {"not ASCII", "t\xC3\xA9", false},
      {"1 MB", std::string(1000 * 1000, 'a'), false},
      {"one byte over 4 KiB", std::string(4097, 'a'), false},
      {"4 KiB", std::string(4096, 'a'), true},
      {"with a space", "Bearer a+b/c=", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // dump() escapes control characters, so the body is valid JSON and a refusal comes from the
    // token check, not from a parse error.
    const std::string body = nlohmann::json{{"token", c.token}}.dump();
    EXPECT_EQ(ServerResponse::FromJson(body).has_value(), c.good);
    testsupport::TempDir tmp;
    platform::CredentialStore store(tmp.path());
    // The record is built directly here, without FromJson, so SaveToPrefs has to refuse a bad
    // token by itself.
    EXPECT_EQ(ServerResponse{c.token}.SaveToPrefs(store, now), c.good);
    EXPECT_EQ(store.Get(kAccessTokenKey).has_value(), c.good);
    EXPECT_EQ(HasValidAccessToken(store, now), c.good);
    // Stored unchecked by an older version: not a sign-in.
    ASSERT_TRUE(store.Set(
        {{kAccessTokenKey, c.token}, {kExpirationDateKey, FormatLocalDateTime(now + 3600)}}));
    // The expiry is now an hour ahead, so the token's own form decides the result.
    EXPECT_EQ(HasValidAccessToken(store, now), c.good);
  }
}

// The service's messages are shown to the player: kept cut and cleaned.
TEST(WalletRecordsTest, MessagesAreCutAndCleanedWhereTheReplyIsRead) {
  const std::string huge(900 * 1024, 'x');
  auto refusal = RequestError::FromJson(nlohmann::json{{"message", huge}}.dump());
  ASSERT_TRUE(refusal);
  // The 921,600-byte message must shrink below 800 bytes in a refusal and below 2,800 in a
  // success, and the success text must keep more.
  EXPECT_LT(refusal->message.size(), 200u * 4);
  auto reset = RequestSuccess::FromJson(nlohmann::json{{"message", huge}}.dump());
  ASSERT_TRUE(reset);
  EXPECT_LT(reset->message.size(), 700u * 4);
  EXPECT_GT(reset->message.size(), refusal->message.size());
  // The NUL vanishes, the CR/LF pair becomes one space and the whole colour sequence goes, "[31m"
  // included.
  EXPECT_EQ(RequestError::FromJson(R"({"message":"No\u0000 such\r\nPIN\u001b[31m"})")->message,
            "No such PIN");
  // Markup characters are kept as text; just the trailing line break is trimmed.
  EXPECT_EQ(RequestSuccess::FromJson(R"({"message":"<b>Sent</b>\n"})")->message, "<b>Sent</b>");
  // A refusal with nothing left once cleaned is no refusal text at all.
  EXPECT_FALSE(RequestError::FromJson(R"({"message":"\u0000\r\n"})"));
}

}  // namespace
