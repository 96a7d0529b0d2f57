#pragma once
// A service that takes every request and never answers, on the loopback
// address, and notes what the client does: each request's arrival, and each
// connection the client closes (it ended its request). Both leave a file in
// the server's folder, so that a scripted run waits for them ("await-file")
// instead of for a time.
#include "common/TestEnv.h"
#include "core/test_web_server.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <memory>

namespace mmktest {

class SilentServer {
public:
    SilentServer() : m_dir(FreshDir(QStringLiteral("silent-server")))
    {
        m_server = std::make_unique<webtest::TestHttpServer>([this](const webtest::HttpRequest&, int fd) { Hold(fd); });
    }
    ~SilentServer()
    {
        m_stopping = true;
        m_server.reset();
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Ok() const { return m_server->ok(); }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port()); }
    // Exists once a request has arrived.
    QString AskedFile() const { return m_dir + QStringLiteral("/asked"); }
    // Exists once the client has closed a connection it asked on.
    QString ClosedFile() const { return m_dir + QStringLiteral("/closed"); }
    int Asked() const { return m_asked; }
    int Closed() const { return m_closed; }
    // The requests' paths and queries in arrival order.
    QStringList Targets() const
    {
        QStringList targets;
        for (const webtest::HttpRequest& r : m_server->requests())
            targets << QString::fromUtf8(r.target);
        return targets;
    }

private:
    void Hold(int fd)
    {
        ++m_asked;
        Touch(AskedFile());
        char buf[256];
        while (!m_stopping) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            // Anything the client sends after its request is read and
            // dropped; nothing read means it closed the connection.
            if (::recv(fd, buf, sizeof buf, 0) <= 0) {
                ++m_closed;
                Touch(ClosedFile());
                return;
            }
        }
    }
    static void Touch(const QString& file)
    {
        QFile f(file);
        if (f.open(QIODevice::Append))
            f.close();
    }

    QString m_dir;
    std::atomic<int> m_asked{0};
    std::atomic<int> m_closed{0};
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<webtest::TestHttpServer> m_server;
};

} // namespace mmktest
