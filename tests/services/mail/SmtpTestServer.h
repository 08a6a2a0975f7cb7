/*
 * Puts a real socket and a real TLS handshake behind the mail code under test. A test calls
 * TestCertificate::Make, hands the result to the server together with the one login it accepts,
 * and connects to port(). Serve accepts a client on the background thread and Run answers it line
 * by line, filling a Session as it goes. The finished Session is moved into a list under a mutex,
 * and sessions() copies that list for the test thread. The destructor stops and joins the thread
 * before it releases the socket and the TLS context the thread uses.
 */
#pragma once
// A small SMTP server for tests, on 127.0.0.1 and a free port, one session at a time on its own
// thread: greeting, EHLO, STARTTLS (OpenSSL, with a certificate the test makes at run time),
// AUTH PLAIN, MAIL FROM, RCPT TO, DATA, QUIT. What each session received is kept for the test.
// Header-only so the game's tests can use it too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Base64.h"

namespace quill::test {

// A self-signed certificate and its key, written as PEM files into `dir`.
struct TestCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;

    // `altNames` as in an openssl config: "DNS:localhost,IP:127.0.0.1".
    static TestCertificate Make(const std::filesystem::path& dir, const std::string& stem,
                                const std::string& altNames) {
        // A fresh P-256 key per call, so no private key has to be kept with the tests.
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (!key) throw std::runtime_error("cannot make a test key");
        X509* x = X509_new();
        // X.509 versions count from zero, so 2 means version 3, the version that may carry the
        // extensions added below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago until a day ahead, so a small clock difference does not make the
        // certificate "not yet valid".
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("quill smtp test"), -1,
                                   -1, 0);
        // Issuer equals subject, which makes the certificate self-signed; a client that should
        // accept it has to be given this file as its trusted root.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        // The extension values are plain strings and need no openssl config file, so the context
        // is told that there is none.
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // The alternative names are what a client compares with the host it dialled; CA:TRUE lets
        // the same certificate serve as the root that vouches for itself.
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, altNames},
              std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
            if (!ext) throw std::runtime_error("cannot make a test certificate extension");
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the names, dates and extensions set
        // above; a later change would invalidate it.
        if (X509_sign(x, key, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");
        TestCertificate c{dir / (stem + ".crt"), dir / (stem + ".key")};
        FILE* f = std::fopen(c.certFile.c_str(), "w");
        PEM_write_X509(f, x);
        std::fclose(f);
        f = std::fopen(c.keyFile.c_str(), "w");
        // No cipher is given, so the key is written unencrypted and the server can load it without
        // a passphrase.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(x);
        EVP_PKEY_free(key);
        return c;
    }
};

class SmtpTestServer {
public:
    // Picks the one way in which a server departs from a normal session; fixed for the server's
    // lifetime.
    enum class Mode {
        Normal,
        NoStartTls,  // never offers STARTTLS
        RejectAuth,  // 535 to every login
        RejectData,  // 554 once the message is in
    };

    // What one client did, also kept when it broke off early: fields it never reached hold their
    // defaults.
    struct Session {
        // Set only after the handshake succeeded, so a client that refuses the certificate leaves
        // it false.
        bool tls = false;
        // A client has to ask for the capabilities again after the upgrade, since AUTH is offered
        // only then in the modes with STARTTLS.
        bool ehloAfterTls = false;
        std::string authUser, authPassword;
        // Whole lines, including STARTTLS itself. With NoStartTls an AUTH line lands here too,
        // which lets a test see whether a login went out in clear text.
        std::vector<std::string> clearCommands;  // commands received before TLS
        std::string mailFrom, rcptTo;
        // Empty until the closing "." has arrived; a message answered with 554 is still stored.
        std::optional<std::string> data;  // the message as received, dots undone
    };

    // Throws if the certificate does not load or the port cannot be opened. The thread starts
    // last, when the members it reads are set, and the socket already listens by then, so a client
    // may connect as soon as the constructor returns.
    SmtpTestServer(Mode mode, TestCertificate cert, std::string user, std::string password)
        : mode_(mode),
          cert_(std::move(cert)),
          user_(std::move(user)),
          password_(std::move(password)) {
        // TLS writes to a client that hung up must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(ctx_, cert_.certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, cert_.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("test SMTP server: cannot load its certificate");
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        a.sin_port = 0;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(listen_, 4) != 0)
            throw std::runtime_error("test SMTP server: cannot listen");
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Waits for the thread: about 50 ms when idle, longer while a session runs, since stop_ is
    // looked at only between sessions.
    ~SmtpTestServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
        SSL_CTX_free(ctx_);
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int port() const { return port_; }
    // Returns a copy, so the caller can go through it while the thread adds more. A session shows
    // up here only after its connection was closed.
    std::vector<Session> sessions() const {
        std::lock_guard lock(mutex_);
        return sessions_;
    }

    // A port on which nothing listens (bound, then closed).
    static int ClosedPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }

private:
    struct Connection {
        int fd = -1;
        SSL* ssl = nullptr;
        // Bytes received but not yet returned as lines; one read may bring several lines or half
        // of one.
        std::string buffer;

        bool Write(const std::string& text) {
            // Once ssl is set, traffic goes through TLS. Run sets it between the "220 go ahead"
            // reply and the handshake.
            if (ssl) return SSL_write(ssl, text.data(), int(text.size())) == int(text.size());
            return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
        }
        // Returns the next line without its CRLF and keeps the rest: "NOOP\r\nQU" gives "NOOP" and
        // leaves "QU" for the next read. Empty result on hang-up, error or timeout, and an
        // unfinished line is then dropped.
        std::optional<std::string> ReadLine() {
            for (;;) {
                const size_t end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    std::string line = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    return line;
                }
                char chunk[4096];
                const long n = ssl ? SSL_read(ssl, chunk, sizeof chunk)
                                   : long(::recv(fd, chunk, sizeof chunk, 0));
                if (n <= 0) return std::nullopt;
                buffer.append(chunk, size_t(n));
            }
        }
    };

    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The short wait is what lets the loop notice stop_ when no client comes.
            if (poll(&p, 1, 50) <= 0) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            // A silent client ends its session after ten seconds instead of blocking the thread,
            // and so the destructor, for good. TLS reads use the same socket and share the limit.
            timeval tv{10, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            Connection c;
            c.fd = fd;
            Session s;
            Run(c, s);
            if (c.ssl) {
                SSL_shutdown(c.ssl);
                // SSL_free leaves the descriptor open, because SSL_set_fd does not take it over;
                // hence the separate close.
                SSL_free(c.ssl);
            }
            close(fd);
            std::lock_guard lock(mutex_);
            sessions_.push_back(std::move(s));
        }
    }

    // Answers commands until QUIT, a lost connection or a failed handshake. Each way out is a
    // plain return, and Serve then cleans up and stores the session.
    void Run(Connection& c, Session& s) {
        if (!c.Write("220 smtp.test ESMTP ready\r\n")) return;
        bool authed = false;
        while (auto line = c.ReadLine()) {
            const std::string cmd = Upper(line->substr(0, line->find(' ')));
            if (!s.tls) s.clearCommands.push_back(*line);
            if (cmd == "EHLO" || cmd == "HELO") {
                if (s.tls) s.ehloAfterTls = true;
                std::string reply = "250-smtp.test\r\n";
                // In clear text the client sees either STARTTLS or AUTH, not both: AUTH waits for
                // TLS unless the mode has none. The hyphen after 250 marks a line that is followed
                // by more.
                if (!s.tls && mode_ != Mode::NoStartTls) reply += "250-STARTTLS\r\n";
                if (s.tls || mode_ == Mode::NoStartTls) reply += "250-AUTH PLAIN\r\n";
                reply += "250 8BITMIME\r\n";
                c.Write(reply);
            } else if (cmd == "STARTTLS" && !s.tls && mode_ != Mode::NoStartTls) {
                c.Write("220 go ahead\r\n");
                c.ssl = SSL_new(ctx_);
                SSL_set_fd(c.ssl, c.fd);
                if (SSL_accept(c.ssl) != 1) return;  // the client refused our certificate
                s.tls = true;
                // Drops clear text that arrived ahead of the handshake, so it is not taken for
                // commands sent under TLS.
                c.buffer.clear();
            } else if (cmd == "AUTH") {
                // "AUTH PLAIN " is 11 characters long, so the credentials start at index 11.
                // Without them the server sends 334 and reads them from the next line.
                std::string arg = line->size() > 11 ? line->substr(11) : "";
                if (arg.empty()) {
                    c.Write("334 \r\n");
                    auto next = c.ReadLine();
                    if (!next) return;
                    arg = *next;
                }
                const auto plain = Base64::Decode(arg);
                if (plain) {
                    // The decoded form is identity, NUL, user, NUL, password. For "\0user\0pw" a
                    // is 0 and b is 5, giving "user" (4 characters from index 1) and "pw" (from
                    // index 6). They are recorded even if the login is then refused.
                    const size_t a = plain->find('\0');
                    const size_t b = plain->find('\0', a + 1);
                    if (a != std::string::npos && b != std::string::npos) {
                        s.authUser = plain->substr(a + 1, b - a - 1);
                        s.authPassword = plain->substr(b + 1);
                    }
                }
                authed =
                    mode_ != Mode::RejectAuth && s.authUser == user_ && s.authPassword == password_;
                c.Write(authed ? "235 2.7.0 accepted\r\n" : "535 5.7.8 bad credentials\r\n");
            } else if (cmd == "MAIL") {
                if (!authed) {
                    c.Write("530 5.7.0 authentication required\r\n");
                    continue;
                }
                s.mailFrom = Argument(*line);
                c.Write("250 ok\r\n");
            } else if (cmd == "RCPT") {
                s.rcptTo = Argument(*line);
                c.Write("250 ok\r\n");
            } else if (cmd == "DATA") {
                c.Write("354 end with <CRLF>.<CRLF>\r\n");
                std::string data;
                for (;;) {
                    auto l = c.ReadLine();
                    if (!l) return;
                    if (*l == ".") break;
                    // Undoes the sender's dot stuffing: "..x" becomes ".x". The lone "." was
                    // tested before this, so it still ends the message.
                    if (!l->empty() && (*l)[0] == '.') l->erase(0, 1);
                    data += *l + "\r\n";
                }
                s.data = data;
                c.Write(mode_ == Mode::RejectData ? "554 5.6.0 refused\r\n" : "250 queued\r\n");
            } else if (cmd == "QUIT") {
                c.Write("221 bye\r\n");
                return;
            } else if (cmd == "RSET" || cmd == "NOOP") {
                c.Write("250 ok\r\n");
            } else {
                c.Write("502 not here\r\n");
            }
        }
    }

    static std::string Upper(std::string s) {
        // toupper is undefined for negative values, which a plain char can hold, hence the cast.
        for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    }
    // "MAIL FROM:<a@b>" -> "<a@b>"
    static std::string Argument(const std::string& line) {
        const size_t colon = line.find(':');
        std::string a = colon == std::string::npos ? "" : line.substr(colon + 1);
        const size_t sp = a.find(' ');
        return sp == std::string::npos ? a : a.substr(0, sp);
    }

    Mode mode_;
    TestCertificate cert_;
    std::string user_, password_;
    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    // Written by the destructor's thread and read by the server thread without the mutex, so it
    // has to be atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards sessions_, the list both threads touch; mutable so that the const sessions() can lock
    // it.
    mutable std::mutex mutex_;
    std::vector<Session> sessions_;
};

}  // namespace quill::test
