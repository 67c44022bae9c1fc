// Any bytes a client sends the local services server, as one connection's
// stream over TLS on loopback, are answered with an HTTP status line or the
// connection is closed; the server never fails and goes on answering. The
// server runs in this process, so the sanitizers see its handlers, its form
// and number parsing and its database work for every input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "wallet_server.h"

namespace {

// Silence from the server for this long: it has answered what it could.
constexpr int kQuietMs = 20;

// A throwaway certificate for 127.0.0.1, made in memory: no files or tools
// needed beyond the scratch folder.
void WriteSelfSignedCert(const std::string& certFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  FILE* c = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(c, cert);
  std::fclose(c);
  FILE* k = std::fopen(keyFile.c_str(), "w");
  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
}

struct Served {
  std::unique_ptr<walletdev::WalletServer> server;
  std::thread thread;
  int port = 0;
  SSL_CTX* client = nullptr;
  SSL_SESSION* session = nullptr;  // resumed, so each input is quick
};

Served& Server() {
  static Served* served = [] {
    fuzz::QuietLog();
    std::signal(SIGPIPE, SIG_IGN);
    const auto dir = fuzz::ScratchDir();
    const std::string cert = (dir / "server.crt").string(), key = (dir / "server.key").string();
    WriteSelfSignedCert(cert, key);
    walletdev::WalletServerOptions options;
    options.certFile = cert;
    options.keyFile = key;
    options.dbPath = (dir / "wallet.db").string();
    options.pbkdf2Iterations = 1000;
    options.logRequests = false;
    options.keepAliveSeconds = 1;
    options.deadlines.requestSeconds = 2;
    auto* s = new Served;
    s->server = std::make_unique<walletdev::WalletServer>(options);
    const int64_t id = s->server->db().EnsureAccount("pilot@nimbora.test", "password", 4321, 1000);
    s->server->db().IssueToken(id, 4'000'000'000LL);
    s->port = s->server->Bind(0);
    if (s->port <= 0) std::abort();
    s->thread = std::thread([s] { s->server->Serve(); });
    while (!s->server->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s->client = SSL_CTX_new(TLS_client_method());
    // Reads come back after the server's session tickets instead of waiting
    // for data that may never come.
    SSL_CTX_clear_mode(s->client, SSL_MODE_AUTO_RETRY);
    return s;
  }();
  return *served;
}

// Sends `bytes` on one connection, closes the sending side, and reads the
// answer; false when the server could not be reached.
bool Exchange(Served& s, std::string_view bytes, std::string& answer) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(s.port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = false;
  SSL* ssl = SSL_new(s.client);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    SSL_set_fd(ssl, fd);
    if (s.session) SSL_set_session(ssl, s.session);
    if (SSL_connect(ssl) == 1) {
      ok = true;
      size_t sent = 0;
      while (sent < bytes.size()) {
        const int n = SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // What the server answers at once is read first: the end of the input
      // (TLS's close notice) sent along with the request would sit unseen in
      // the server's TLS buffer through its whole keep-alive wait.
      char buffer[4096];
      int n = 0;
      pollfd p{fd, POLLIN, 0};
      bool closed = false;
      while (SSL_pending(ssl) > 0 || ::poll(&p, 1, kQuietMs) > 0) {
        if ((n = SSL_read(ssl, buffer, sizeof buffer)) > 0) {
          answer.append(buffer, static_cast<size_t>(n));
        } else if (SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ) {
          closed = true;
          break;
        }
      }
      // The end of this input. The server's own close is not waited for: it
      // may sit out its keep-alive first, and the next input finds out
      // whether it still answers.
      if (!closed) SSL_shutdown(ssl);
      if (SSL_SESSION* session = SSL_get1_session(ssl)) {
        SSL_SESSION_free(s.session);
        s.session = session;
      }
    }
  }
  SSL_free(ssl);
  ::close(fd);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Served& s = Server();
  std::string answer;
  if (!Exchange(s, fuzz::Bytes(data, size), answer)) std::abort();  // the server stopped answering
  if (!answer.empty() && answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  return 0;
}
