// The client's own TLS floor. This program runs under a legacy OpenSSL
// policy that lets TLS 1.1 through (ctest points OPENSSL_CONF at
// permissive-openssl.cnf beside this file), so a server that speaks only
// TLS 1.1 is refused by the game's client and not by the system's policy.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "platform/http/http_client.h"
#include "wallet/tls_test_support.h"

namespace {

using testsupport::PumpUntil;
using testsupport::TlsPeer;

/// The TLS version a bare OpenSSL client of this process, under the policy
/// alone, agrees with the server on port `port`; 0 when the handshake fails.
int PolicyHandshakeVersion(int port) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int version = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) == 1) {
      version = SSL_version(ssl);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
  }
  ::close(fd);
  SSL_CTX_free(ctx);
  return version;
}

platform::HttpClientOptions TrustingTestCa() {
  platform::HttpClientOptions o;
  o.caFile = testsupport::TrustedCerts().caFile;
  o.connectTimeoutSeconds = 5;
  o.stallTimeoutSeconds = 3;
  return o;
}

TEST(TlsFloor, AServerSpeakingOnlyTls11GetsNoPasswordThoughThePolicyAllowsIt) {
  TlsPeer legacy{testsupport::TrustedCerts()};
  SSL_CTX* ctx = legacy.server().ssl_context();
  ASSERT_EQ(SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION), 1);
  ASSERT_EQ(SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION), 1);
  SSL_CTX_set_security_level(ctx, 0);
  ASSERT_EQ(SSL_CTX_set_cipher_list(ctx, "DEFAULT@SECLEVEL=0"), 1);
  std::atomic<int> forms{0};
  legacy.server().Post("/api/v1/auth/login", [&](const httplib::Request&, httplib::Response& res) {
    ++forms;
    res.set_content(R"({"token":"t"})", "application/json");
  });
  const int port = legacy.Start();
  ASSERT_EQ(PolicyHandshakeVersion(port), TLS1_1_VERSION)
      << "the legacy policy is not in force: run through ctest, which sets OPENSSL_CONF";

  platform::HttpClient http{TrustingTestCa()};
  auto r = http.PostForm(legacy.base() + "/api/v1/auth/login",
                         {{"email", "pilot@nimbora.test"}, {"password", "secret"}});
  ASSERT_TRUE(PumpUntil(http, [&] { return r->done(); }));
  EXPECT_TRUE(r->failed());
  EXPECT_NE(r->error().find("version"), std::string::npos) << r->error();
  EXPECT_EQ(forms.load(), 0);

  // The same client, under the same policy, talks to a TLS 1.2 server.
  TlsPeer current{testsupport::TrustedCerts()};
  SSL_CTX_set_min_proto_version(current.server().ssl_context(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(current.server().ssl_context(), TLS1_2_VERSION);
  current.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  current.Start();
  auto ok = http.Get(current.base() + "/hello");
  ASSERT_TRUE(PumpUntil(http, [&] { return ok->done(); }));
  EXPECT_TRUE(ok->ok()) << ok->error();
  EXPECT_EQ(ok->body(), "hello");
}

}  // namespace
