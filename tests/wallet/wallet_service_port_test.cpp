// The local services server and the port it is given: a port another server
// already serves is refused, so two servers never share one port's
// connections (each with its own certificate and data).
#include <gtest/gtest.h>

#include "wallet/local_server.h"

namespace {

TEST(WalletServicePort, ASecondServerOnAServedPortIsRefused) {
  testsupport::TempDir dir;
  testsupport::LocalServer first((dir.path() / "first.db").string());
  const int port = std::stoi(first.base().substr(first.base().rfind(':') + 1));

  walletdev::WalletServer second(
      testsupport::TestServerOptions((dir.path() / "second.db").string()));
  EXPECT_EQ(second.Bind(port), -1);
}

}  // namespace
