// A small HTTP server on 127.0.0.1 (port chosen by the system) for the
// client tests: it answers every request with the code chosen for its path
// (200 unless set), an optional Location header and a body (empty unless
// set, with its content type), or not
// at all within the time a path is set to stay silent, and records what it
// received. As a proxy it sees the absolute URL in the request line and
// answers itself. Made with Tls, it speaks https with a certificate of its
// own for 127.0.0.1, which a client trusts through CertificateFile.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class TTestHttpServer {
 public:
  struct Request {
    std::string line;                            // "HEAD /x HTTP/1.1"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                            // as long as its Content-Length says
  };

  enum TMode { Plain, Tls };
  explicit TTestHttpServer(TMode AMode = Plain) {
    if (AMode == Tls) MakeTls();
    fListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fListen < 0 || bind(fListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fListen, 8) != 0 ||
        getsockname(fListen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("test server cannot listen");
    fPort = ntohs(a.sin_port);
    fThread = std::thread([this] { Run(); });
  }
  ~TTestHttpServer() {
    fStop = true;
    fThread.join();
    close(fListen);
    if (fCtx) SSL_CTX_free(fCtx);
    if (!fCertFile.empty()) std::remove(fCertFile.c_str());
  }

  int Port() const { return fPort; }
  std::string Url(const std::string& path) const {
    return (fCtx ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(fPort) + path;
  }
  // The PEM file of the server's certificate, its own authority.
  const std::string& CertificateFile() const { return fCertFile; }
  void SetCode(const std::string& path, int code) {
    std::lock_guard<std::mutex> g(fLock);
    fCodes[path] = code;
  }
  void SetRedirect(const std::string& path, int code, const std::string& location) {
    std::lock_guard<std::mutex> g(fLock);
    fCodes[path] = code;
    fLocations[path] = location;
  }
  // The path answers with the body and, when given, the content type.
  void SetBody(const std::string& path, const std::string& contentType, std::string body) {
    std::lock_guard<std::mutex> g(fLock);
    fBodies[path] = {contentType, std::move(body)};
  }
  // The path answers with these bytes as they are, then closes: a reply
  // cut short, or one that is no HTTP at all.
  void SetRaw(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> g(fLock);
    fRaw[path] = std::move(bytes);
  }
  void SetSilent(const std::string& path, int ms) {
    std::lock_guard<std::mutex> g(fLock);
    fSilent[path] = ms;
  }
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> g(fLock);
    return fRequests;
  }

 private:
  void Run() {
    while (!fStop) {
      pollfd p{fListen, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int c = accept(fListen, nullptr, nullptr);
      if (c < 0) continue;
      SSL* ssl = nullptr;
      if (fCtx) {
        timeval t{2, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        ssl = SSL_new(fCtx);
        SSL_set_fd(ssl, c);
        if (SSL_accept(ssl) <= 0) {
          SSL_free(ssl);
          close(c);
          continue;
        }
      }
      Serve(c, ssl);
      if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
      }
      close(c);
    }
  }

  // A key and a certificate of its own, for the address 127.0.0.1.
  void MakeTls() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE",
                            "keyUsage=critical,digitalSignature,keyCertSign"}) {
      const std::string e(ext);
      const size_t eq = e.find('=');
      X509_EXTENSION* x = X509V3_EXT_conf(nullptr, &v3, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str());
      X509_add_ext(cert, x, -1);
      X509_EXTENSION_free(x);
    }
    X509_sign(cert, key, EVP_sha256());
    fCtx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(fCtx, cert);
    SSL_CTX_use_PrivateKey(fCtx, key);
    char path[] = "/tmp/olvar-test-ca-XXXXXX";
    const int fd = mkstemp(path);
    fCertFile = path;
    FILE* f = fdopen(fd, "w");
    PEM_write_X509(f, cert);
    fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!fCtx) throw std::runtime_error("test server cannot speak TLS");
  }

  ssize_t Receive(int c, SSL* ssl, char* buf, size_t n) {
    if (ssl) return SSL_read(ssl, buf, static_cast<int>(n));
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return -1;
    return recv(c, buf, n, 0);
  }

  void Serve(int c, SSL* ssl) {
    std::string in;
    char buf[4096];
    while (in.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = Receive(c, ssl, buf, sizeof buf);
      if (n <= 0) return;
      in.append(buf, static_cast<size_t>(n));
    }
    Request r;
    size_t eol = in.find("\r\n");
    r.line = in.substr(0, eol);
    for (size_t pos = eol + 2; pos < in.size();) {
      size_t e = in.find("\r\n", pos);
      if (e == pos || e == std::string::npos) break;
      std::string h = in.substr(pos, e - pos);
      size_t colon = h.find(':');
      if (colon != std::string::npos) {
        std::string name = h.substr(0, colon), value = h.substr(colon + 1);
        for (char& ch : name) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        r.headers[name] = value;
      }
      pos = e + 2;
    }
    const size_t start = in.find("\r\n\r\n") + 4;
    const size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    while (in.size() < start + length) {
      ssize_t n = Receive(c, ssl, buf, sizeof buf);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    r.body = in.substr(start, length);
    int code = 200, silent = 0;
    std::string location;
    std::pair<std::string, std::string> body;
    std::string raw;
    bool isRaw = false;
    {
      std::lock_guard<std::mutex> g(fLock);
      std::string target = r.line.substr(r.line.find(' ') + 1);
      target = target.substr(0, target.find(' '));
      size_t slash = target.find("://");
      if (slash != std::string::npos) target = target.substr(target.find('/', slash + 3));  // proxy form
      auto it = fCodes.find(target);
      if (it != fCodes.end()) code = it->second;
      if (fLocations.count(target)) location = fLocations[target];
      if (fSilent.count(target)) silent = fSilent[target];
      if (fBodies.count(target)) body = fBodies[target];
      if (fRaw.count(target)) isRaw = true, raw = fRaw[target];
      fRequests.push_back(r);
    }
    if (silent) {
      // Waits without answering; the client must give up first.
      for (int waited = 0; waited < silent && !fStop; waited += 10) usleep(10000);
      return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(code) + " Test\r\n";
    if (isRaw) out = raw;
    if (!location.empty()) out += "Location: " + location + "\r\n";
    if (!body.first.empty()) out += "Content-Type: " + body.first + "\r\n";
    const bool head = r.line.rfind("HEAD ", 0) == 0;
    if (!isRaw) {
      out += "Content-Length: " + std::to_string(body.second.size()) + "\r\nConnection: close\r\n\r\n";
      if (!head) out += body.second;
    }
    for (size_t sent = 0; sent < out.size();) {
      ssize_t n = ssl ? SSL_write(ssl, out.data() + sent, static_cast<int>(out.size() - sent))
                      : send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the client gave up
      sent += static_cast<size_t>(n);
    }
  }

  SSL_CTX* fCtx = nullptr;
  std::string fCertFile;
  int fListen = -1;
  int fPort = 0;
  std::atomic<bool> fStop{false};
  std::thread fThread;
  std::mutex fLock;
  std::map<std::string, int> fCodes;
  std::map<std::string, std::string> fLocations;
  std::map<std::string, int> fSilent;
  std::map<std::string, std::string> fRaw;
  std::map<std::string, std::pair<std::string, std::string>> fBodies;
  std::vector<Request> fRequests;
};
