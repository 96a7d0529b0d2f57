#pragma once
// A small HTTP server for the web tests: listens on a loopback address, reads
// each request and hands it to a handler that writes whatever raw answer the
// test needs (slow, broken, redirecting, a proxy's 407…).
#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace webtest {

struct HttpRequest {
    QByteArray method, target, version;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
};

inline bool SendAll(int fd, const QByteArray& data)
{
    qsizetype pos = 0;
    while (pos < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + pos, size_t(data.size() - pos), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        pos += n;
    }
    return true;
}

inline QByteArray Response(int status, const QByteArray& body, const QByteArray& extraHeaders = {},
                           const QByteArray& reason = "X")
{
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

class TestHttpServer {
public:
    using Handler = std::function<void(const HttpRequest& request, int fd)>;

    explicit TestHttpServer(Handler handler, bool ipv6 = false)
        : m_handler(std::move(handler))
    {
        m_fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (ipv6) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_loopback;
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            socklen_t len = sizeof a;
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
            m_port = ntohs(a.sin6_port);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            socklen_t len = sizeof a;
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
            m_port = ntohs(a.sin_port);
        }
        ::listen(m_fd, 16);
        m_thread = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (auto& t : m_workers)
            if (t.joinable())
                t.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool ok() const { return m_fd >= 0; }
    int port() const { return m_port; }
    bool stopping() const { return m_stop; }
    QList<HttpRequest> requests()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_requests;
    }

    // Sleeps in small steps so a stopping server does not wait for it.
    void Pause(int ms) const
    {
        for (int waited = 0; waited < ms && !m_stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    void AcceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            m_workers.emplace_back([this, c] { Serve(c); });
        }
    }

    void Serve(int c)
    {
        QByteArray data;
        char buf[4096];
        qsizetype headerEnd = -1;
        while (headerEnd < 0 && !m_stop) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            data.append(buf, n);
            headerEnd = data.indexOf("\r\n\r\n");
        }
        if (headerEnd < 0) {
            ::close(c);
            return;
        }
        HttpRequest r;
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        r.version = first.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray l = lines[i].trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon > 0)
                r.headers.append({l.left(colon).trimmed(), l.mid(colon + 1).trimmed()});
        }
        r.body = data.mid(headerEnd + 4);
        const qsizetype length = r.header("Content-Length").toLongLong();
        while (r.body.size() < length && !m_stop) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            r.body.append(buf, n);
        }
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_requests.append(r);
        }
        m_handler(r, c);
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    Handler m_handler;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    QList<HttpRequest> m_requests;
};

// A port on which nothing listens.
inline int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace webtest
