// TWebRequest against local servers; every name is resolved by the test, so
// no request leaves the loopback interface.
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "core/WebRequest.h"
#include "core/curl/CurlLoader.h"
#include "test_web_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

using namespace webtest;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TWebRequest::SetHostResolver([this](const QByteArray& host, QByteArray& address) {
            asked << host;
            if (host == "127.0.0.1" || host == "music.test" || host == "secure.test") {
                address = "127.0.0.1";
                return true;
            }
            if (host == "v6.test") {
                address = "[::1]";
                return true;
            }
            return false;
        });
    }
    void TearDown() override { TWebRequest::SetHostResolver(nullptr); }

    static void Prepare(TWebRequest& r, const TestHttpServer& s, const QByteArray& path, const QByteArray& query = {})
    {
        r.SetServerName("127.0.0.1");
        r.SetServerPort(s.port());
        r.SetServerFilename(path);
        r.SetRequestString(query);
    }

    QList<QByteArray> asked;
};

bool CurlMappedInProcess()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl.so");
}

} // namespace

// libcurl (with the two dozen libraries it brings along) is loaded by the
// first request, not at program start.
TEST_F(WebRequestTest, CurlIsLoadedByTheFirstRequestOnly)
{
    ASSERT_FALSE(CurlMappedInProcess()) << "libcurl was loaded at program start";
    ASSERT_FALSE(mmkcurl::CurlLoaded());
    TestHttpServer s([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "hello")); });
    TWebRequest r;
    Prepare(r, s, "/first");
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ResponseString(), "hello");
    EXPECT_TRUE(CurlMappedInProcess());
    EXPECT_TRUE(mmkcurl::CurlLoaded());
    EXPECT_FALSE(mmkcurl::SetCurlLibraryForTesting("libcurl-other.so.4")) << "the library cannot change once loaded";

    if (!mmktest::HaveProgram(QStringLiteral("readelf")))
        return;
    for (const char* name : {"mmkcli", "MeloMK", "loudprobe"}) {
        const QString program = mmktest::BinDir() + QStringLiteral("/") + QLatin1String(name);
        if (!QFileInfo::exists(program))
            continue;
        const mmktest::RunResult dyn = mmktest::Run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
        ASSERT_EQ(dyn.exitCode, 0) << name << ": " << dyn.err.toStdString();
        EXPECT_FALSE(dyn.out.contains(QLatin1String("libcurl"))) << name << " needs libcurl at start";
    }
}

// Without libcurl a request fails with the loader's reason, and nothing that
// only frees or sets up needs the library.
TEST_F(WebRequestTest, AMissingCurlLibraryIsAClearError)
{
    const char* missing = "libcurl-not-installed.so.4";
    ASSERT_TRUE(mmkcurl::SetCurlLibraryForTesting(missing));
    curl_slist_free_all(nullptr);
    TestHttpServer s([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "never")); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        TWebRequest r;
        Prepare(r, s, "/any");
        EXPECT_FALSE(r.Execute()) << attempt;
        EXPECT_EQ(r.ErrorCode(), ERROR_INTERNET_OPEN) << attempt;
        EXPECT_TRUE(r.ErrorMessage().contains(missing)) << r.ErrorMessage().constData();
    }
    QString why;
    EXPECT_FALSE(mmkcurl::LoadCurl(&why));
    EXPECT_TRUE(why.contains(QLatin1String(missing))) << why.toStdString();
    EXPECT_FALSE(mmkcurl::CurlLoaded());
    EXPECT_TRUE(s.requests().isEmpty());
}

TEST_F(WebRequestTest, DefaultsAndSetters)
{
    TWebRequest r;
    EXPECT_EQ(r.ServerPort(), 80);
    EXPECT_EQ(r.AcceptTypes(), "text/*");
    EXPECT_EQ(r.ContentTypePost(), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.MethodType(), TWebMethodType::GET);
    EXPECT_EQ(r.ErrorCode(), OKAY);
    r.SetProtocol(TWebProtocol::https);
    EXPECT_EQ(r.ServerPort(), 443);
    r.SetServerPort(0);
    r.SetServerPort(-5);
    EXPECT_EQ(r.ServerPort(), 443);
    r.SetProtocol(TWebProtocol::http);
    EXPECT_EQ(r.ServerPort(), 80);
    r.SetServerFilename("/a");
    r.SetServerFilename("c:/b");
    EXPECT_EQ(r.ServerFilename(), "/a");

    // A refused name leaves the old (empty) one: no network access at all.
    r.SetServerName("server:8080");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), SERVERNAME_NOT_SPECIFIED);
    EXPECT_EQ(r.ErrorMessage(), "SERVERNAME_NOT_SPECIFIED");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(WebErrorName(ERROR_NO_DNS), QStringLiteral("ERROR_NO_DNS"));
    EXPECT_EQ(WebErrorName(ERROR_HTTPSTATUS), QStringLiteral("ERROR_HTTPSTATUS"));
}

TEST_F(WebRequestTest, MalformedHostNamesAreNotSent)
{
    for (const char* host : {"bad host", "user@evil.test", "a#b", "x?y", "tab\there", "a\\b", "100%"}) {
        TWebRequest r;
        r.SetServerName(host);
        r.SetServerFilename("/");
        EXPECT_FALSE(r.Execute()) << host;
        EXPECT_EQ(r.ErrorCode(), ERROR_OPEN_REQUEST) << host;
        EXPECT_TRUE(r.ErrorMessage().startsWith("ERROR_OPEN_REQUEST: ")) << host;
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(WebRequestTest, GetReadsBodyAndHeaders)
{
    QByteArray big;
    for (int i = 0; i < 60000; ++i)
        big.append(char(i % 251));
    TestHttpServer s([&](const HttpRequest& req, int fd) {
        SendAll(fd, Response(200, req.target.startsWith("/big") ? big : "hello", "Content-Type: text/xml\r\n", "OK"));
    });
    TWebRequest r;
    Prepare(r, s, "/ws/2/artist", "query=a%20b&fmt=xml");
    r.SetUserAgent("Melomark-Test/1.0");
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ErrorCode(), OKAY);
    EXPECT_EQ(r.ErrorMessage(), "");
    EXPECT_EQ(r.PlainErrorCode(), "200");
    EXPECT_EQ(r.ResponseString(), "hello");
    EXPECT_TRUE(r.FullResponseHeader().startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(r.FullResponseHeader().toLower().contains("content-type: text/xml\r\n"));
    EXPECT_TRUE(r.FullResponseHeader().endsWith("\r\n\r\n"));

    // An empty query still sends the "?"; the body is binary-safe and may
    // span many read blocks.
    Prepare(r, s, "/big");
    ASSERT_TRUE(r.Execute());
    EXPECT_EQ(r.ResponseString(), big);

    const QList<HttpRequest> reqs = s.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].target, "/ws/2/artist?query=a%20b&fmt=xml");
    EXPECT_EQ(reqs[0].header("User-Agent"), "Melomark-Test/1.0");
    EXPECT_EQ(reqs[0].header("Accept"), "text/*");
    EXPECT_EQ(reqs[0].header("Pragma"), "no-cache");
    EXPECT_EQ(reqs[1].target, "/big?");
}

TEST_F(WebRequestTest, PostSendsBodyWithContentType)
{
    TestHttpServer s([](const HttpRequest& req, int fd) { SendAll(fd, Response(200, "got " + req.body)); });
    TWebRequest r;
    Prepare(r, s, "/v2/lookup", "client=abc&meta=recordings");
    r.SetMethodType(TWebMethodType::POST);
    ASSERT_TRUE(r.Execute());
    EXPECT_EQ(r.ResponseString(), "got client=abc&meta=recordings");
    const HttpRequest req = s.requests().value(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.target, "/v2/lookup");
    EXPECT_EQ(req.header("Content-type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(req.header("Expect").isEmpty());
}

TEST_F(WebRequestTest, StatusErrorsKeepTheBody)
{
    TestHttpServer s([](const HttpRequest& req, int fd) {
        if (req.target.startsWith("/old"))
            SendAll(fd, Response(302, "", "Location: /new\r\n"));
        else if (req.target.startsWith("/new"))
            SendAll(fd, Response(200, "moved here"));
        else if (req.target.startsWith("/gone"))
            SendAll(fd, Response(404, "<html>not found</html>"));
        else
            SendAll(fd, Response(204, ""));
    });
    struct Case { QByteArray path; QByteArray status; TWebError error; QByteArray message; QByteArray body; };
    const Case cases[] = {
        {"/gone", "404", ERROR_HTTPSTATUS, "ERROR_HTTPSTATUS: 404", "<html>not found</html>"},
        {"/old", "200", OKAY, "", "moved here"},
        {"/nothing", "204", ERROR_HTTPSTATUS, "ERROR_HTTPSTATUS: 204", ""},
    };
    for (const Case& c : cases) {
        TWebRequest r;
        Prepare(r, s, c.path);
        EXPECT_TRUE(r.Execute()) << c.path.constData();
        EXPECT_EQ(r.PlainErrorCode(), c.status) << c.path.constData();
        EXPECT_EQ(r.ErrorCode(), c.error) << c.path.constData();
        EXPECT_EQ(r.ErrorMessage(), c.message) << c.path.constData();
        EXPECT_EQ(r.ResponseString(), c.body) << c.path.constData();
    }
}

TEST_F(WebRequestTest, NonHttpAnswersAndForeignRedirects)
{
    TestHttpServer s([](const HttpRequest& req, int fd) {
        if (req.target.startsWith("/garbage"))
            SendAll(fd, "this is no HTTP answer\r\n\r\n");
        else
            SendAll(fd, Response(302, "", "Location: file:///etc/passwd\r\n"));
    });
    TWebRequest r;
    Prepare(r, s, "/garbage");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_HTTPQUERYINFO);
    EXPECT_TRUE(r.ErrorMessage().startsWith("ERROR_HTTPQUERYINFO: ")) << r.ErrorMessage().constData();

    // Redirects lead to HTTP and HTTPS only.
    Prepare(r, s, "/to-file");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_OPEN_REQUEST) << r.ErrorMessage().constData();
    EXPECT_TRUE(r.ResponseString().isEmpty());
}

TEST_F(WebRequestTest, RefusedConnectionAndUnknownHost)
{
    TWebRequest r;
    r.SetServerName("127.0.0.1");
    r.SetServerPort(ClosedPort());
    r.SetServerFilename("/x");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), SEND_REQUEST_FAILED);
    EXPECT_TRUE(r.ErrorMessage().startsWith("SEND_REQUEST_FAILED.2: ")) << r.ErrorMessage().constData();
    EXPECT_EQ(r.PlainErrorCode(), "");

    // The old results stay when a later request fails before any answer.
    TestHttpServer s([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "kept")); });
    Prepare(r, s, "/x");
    ASSERT_TRUE(r.Execute());
    r.SetServerName("no-such-host.invalid");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_NO_DNS);
    EXPECT_TRUE(r.ErrorMessage().startsWith("SEND_REQUEST_FAILED.2: ")) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ResponseString(), "kept");
    EXPECT_TRUE(asked.contains("no-such-host.invalid"));

    // A name the resolver knows reaches the local server under that name.
    r.SetServerName("music.test");
    ASSERT_TRUE(r.Execute());
    EXPECT_EQ(s.requests().last().header("Host"), "music.test:" + QByteArray::number(s.port()));
}

TEST_F(WebRequestTest, IPv6Loopback)
{
    TestHttpServer s([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "six")); }, true);
    if (!s.ok())
        GTEST_SKIP() << "no IPv6 loopback here";
    TWebRequest r;
    r.SetServerName("v6.test");
    r.SetServerPort(s.port());
    r.SetServerFilename("/");
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ResponseString(), "six");
}

TEST_F(WebRequestTest, TimeOutsAndBrokenTransfers)
{
    TestHttpServer* self = nullptr;
    TestHttpServer s([&](const HttpRequest& req, int fd) {
        if (req.target.startsWith("/silent")) {
            self->Pause(5000);
        } else if (req.target.startsWith("/stall")) {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(3000, 'a'));
            self->Pause(5000);
        } else if (req.target.startsWith("/cut")) {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(3000, 'b'));
        } else {
            SendAll(fd, Response(200, QByteArray(5000, 'c')));
        }
    });
    self = &s;

    TWebRequest r;
    r.ReceiveTimeoutMs = 1000;
    r.TotalTimeoutMs = 1500;
    Prepare(r, s, "/silent");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), SEND_REQUEST_FAILED);

    Prepare(r, s, "/stall");
    EXPECT_TRUE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_WHILE_READING_RESPONSE);
    EXPECT_TRUE(r.ErrorMessage().startsWith("ERROR_WHILE_READING_RESPONSE: "));
    EXPECT_EQ(r.ResponseString(), QByteArray(3000, 'a'));
    EXPECT_EQ(r.PlainErrorCode(), "200");

    Prepare(r, s, "/cut");
    EXPECT_TRUE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_WHILE_READING_RESPONSE);
    EXPECT_EQ(r.ResponseString(), QByteArray(3000, 'b'));

    // A body beyond the allowed size is not kept at all.
    r.MaxResponseSize = 1000;
    Prepare(r, s, "/big");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(r.ErrorMessage(), "ERROR_OUT_OF_MEMORY");
}

TEST_F(WebRequestTest, ACancelEndsAWaitingTransferAndErrorsReadInWords)
{
    std::atomic<int> arrived{0};
    TestHttpServer* self = nullptr;
    TestHttpServer s([&](const HttpRequest&, int) {
        ++arrived;
        while (!self->stopping())
            self->Pause(20);
    });
    self = &s;
    TWebRequest r;
    std::atomic<bool> cancel{false};
    r.CancelFlag = &cancel;
    // No time limit could end this request: only the cancel does.
    r.ReceiveTimeoutMs = 0;
    r.TotalTimeoutMs = 0;
    Prepare(r, s, "/silent");
    std::thread canceller([&] {
        QDeadlineTimer cap(60000);
        while (arrived.load() == 0 && !cap.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancel = true;
    });
    EXPECT_FALSE(r.Execute());
    canceller.join();
    EXPECT_EQ(arrived.load(), 1);
    EXPECT_EQ(r.ErrorCode(), SEND_REQUEST_FAILED);
    EXPECT_EQ(r.UserErrorText(), QCoreApplication::translate("TWebRequest", "Abgebrochen"));

    // A refused connection: the log's name stays in the message, the user's
    // text has none.
    r.CancelFlag = nullptr;
    r.SetServerPort(ClosedPort());
    EXPECT_FALSE(r.Execute());
    EXPECT_TRUE(r.ErrorMessage().startsWith("SEND_REQUEST_FAILED.2: ")) << r.ErrorMessage().constData();
    EXPECT_FALSE(r.UserErrorText().isEmpty());
    EXPECT_FALSE(r.UserErrorText().contains(QStringLiteral("SEND_REQUEST_FAILED"))) << r.UserErrorText().toStdString();
}

// An owner whose cancel is no flag (a thread's terminate request) is asked on
// the requesting thread while the server keeps silent; its yes ends the
// request as a cancel, no server failure, and a check that says yes before
// the request leaves sends nothing.
TEST_F(WebRequestTest, ACancelCheckEndsAWaitingTransferOnTheRequestingThread)
{
    std::atomic<int> arrived{0};
    TestHttpServer* self = nullptr;
    TestHttpServer s([&](const HttpRequest&, int) {
        ++arrived;
        while (!self->stopping())
            self->Pause(20);
    });
    self = &s;
    TWebRequest r;
    // Only a limit far beyond the test's patience, so that a check that
    // never ends the request fails the test instead of hanging it.
    r.ReceiveTimeoutMs = 0;
    r.TotalTimeoutMs = 120000;
    Prepare(r, s, "/silent");
    const std::thread::id requesting = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    r.CancelCheck = [&] {
        if (std::this_thread::get_id() != requesting)
            elsewhere = true;
        return arrived.load() > 0;
    };
    EXPECT_FALSE(r.Execute());
    EXPECT_FALSE(r.TimedOut());
    EXPECT_EQ(arrived.load(), 1);
    EXPECT_FALSE(elsewhere.load());
    EXPECT_TRUE(r.Cancelled());
    EXPECT_FALSE(r.ConnectionFailed());
    EXPECT_EQ(r.UserErrorText(), QCoreApplication::translate("TWebRequest", "Abgebrochen"));

    r.CancelCheck = [] { return true; };
    EXPECT_FALSE(r.Execute());
    EXPECT_TRUE(r.Cancelled());
    EXPECT_EQ(arrived.load(), 1);
    EXPECT_EQ(s.requests().size(), 1);
}

TEST_F(WebRequestTest, ValuesCannotSplitTheRequest)
{
    TestHttpServer s([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "ok")); });
    TWebRequest r;
    Prepare(r, s, "/a b\r\nX-Injected 1", "q=1\r\nX-Other: 2#frag");
    r.SetUserAgent("agent\r\nX-Agent: 3");
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    const HttpRequest req = s.requests().value(0);
    EXPECT_EQ(req.target, "/a%20b%0D%0AX-Injected%201?q=1%0D%0AX-Other:%202%23frag");
    EXPECT_TRUE(req.header("X-Injected").isEmpty());
    EXPECT_TRUE(req.header("X-Other").isEmpty());
    EXPECT_TRUE(req.header("X-Agent").isEmpty());
}

namespace {

// A forward proxy that wants user "melo" with password "mark".
void ProxyHandler(const HttpRequest& req, int fd)
{
    const QByteArray expected = "Basic " + QByteArray("melo:mark").toBase64();
    if (req.header("Proxy-Authorization") != expected) {
        SendAll(fd, Response(407, "auth needed", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"));
        return;
    }
    SendAll(fd, Response(200, "proxied " + req.target));
}

} // namespace

TEST_F(WebRequestTest, ProxyAuthentication)
{
    TestHttpServer proxy(ProxyHandler);
    const QByteArray proxyAddr = "127.0.0.1:" + QByteArray::number(proxy.port());

    TWebRequest r;
    r.SetServerName("example.invalid"); // the proxy, not this side, resolves it
    r.SetServerFilename("/x");
    r.SetProxyServerAndPort(proxyAddr);
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_NOPROXYPASSWORD);
    EXPECT_EQ(r.ErrorMessage(), "ERROR_NOPROXYPASSWORD");
    EXPECT_EQ(r.PlainErrorCode(), "407");
    EXPECT_FALSE(asked.contains("example.invalid"));

    r.SetProxyUserName("melo");
    r.SetProxyPassword("mark");
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ErrorCode(), OKAY);
    EXPECT_EQ(r.PlainErrorCode(), "200"); // the resent request's own status
    EXPECT_EQ(r.ResponseString(), "proxied http://example.invalid/x");

    r.SetProxyPassword("wrong");
    EXPECT_TRUE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_HTTPSTATUS);
    EXPECT_EQ(r.ErrorMessage(), "ERROR_HTTPSTATUS: 407");
    EXPECT_EQ(r.PlainErrorCode(), "407");
}

TEST_F(WebRequestTest, ProxyTunnelAndUnknownProxy)
{
    // HTTPS goes through a tunnel; a proxy that refuses to open it without
    // credentials is a 407 as well.
    TestHttpServer proxy([](const HttpRequest& req, int fd) {
        EXPECT_EQ(req.method, "CONNECT");
        EXPECT_EQ(req.target, "secure.invalid:443");
        SendAll(fd, Response(407, "", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"));
    });
    TWebRequest r;
    r.SetServerName("secure.invalid");
    r.SetProtocol(TWebProtocol::https);
    r.SetServerFilename("/api");
    r.SetProxyServerAndPort("127.0.0.1:" + QByteArray::number(proxy.port()));
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_NOPROXYPASSWORD);
    EXPECT_EQ(r.PlainErrorCode(), "407");

    r.SetProxyServerAndPort("proxy.invalid:3128");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), ERROR_NO_DNS);
    EXPECT_TRUE(asked.contains("proxy.invalid"));
    EXPECT_FALSE(asked.contains("secure.invalid"));
}

TEST_F(WebRequestTest, SystemProxyFromSettings)
{
    TestHttpServer proxy([](const HttpRequest& req, int fd) { SendAll(fd, Response(200, "via " + req.target)); });
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyMode"), 2);
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ProxyServer"), QStringLiteral("127.0.0.1"));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyPort"), proxy.port());
    TWebRequest r;
    r.SetServerName("musicbrainz.invalid");
    r.SetServerFilename("/ws");
    r.SetUseProxyPreconfig(true);
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ResponseString(), "via http://musicbrainz.invalid/ws");

    // An explicit proxy counts only without the system's configuration;
    // with neither, the request goes direct even when the environment names
    // a proxy.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyMode"), 0);
    TestHttpServer direct([](const HttpRequest&, int fd) { SendAll(fd, Response(200, "direct")); });
    Prepare(r, direct, "/d");
    ASSERT_TRUE(r.Execute());
    EXPECT_EQ(r.ResponseString(), "direct");
    r.SetUseProxyPreconfig(false);
    ASSERT_TRUE(r.Execute());
    EXPECT_EQ(r.ResponseString(), "direct");
}

TEST(SplitURL, Cases)
{
    struct Case { QByteArray url, protocol, host, path, query; };
    const Case cases[] = {
        {"https://api.discogs.com/database/search?q=a&type=release", "https", "api.discogs.com", "/database/search", "q=a&type=release"},
        {"http://host", "http", "host", "", ""},
        {"http://host/", "http", "host", "/", ""},
        {"http://server:8080/p?x", "http", "server:8080", "/p", "x"},
        {"http://server:8080?x=1&y=a/b", "http", "server:8080", "", "x=1&y=a/b"},
        {"http://127.0.0.1:9?", "http", "127.0.0.1:9", "", ""},
        {"x:\\dir\\file", "", "x:", "/dir/file", ""},
        {"host/path?a?b", "", "host", "/path", "a?b"},
        {"HTTPS://H/P", "HTTPS", "H", "/P", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        QByteArray p, h, path, q;
        SplitURL(c.url, p, h, path, q);
        EXPECT_EQ(p, c.protocol) << c.url.constData();
        EXPECT_EQ(h, c.host) << c.url.constData();
        EXPECT_EQ(path, c.path) << c.url.constData();
        EXPECT_EQ(q, c.query) << c.url.constData();
    }
}

namespace {

// A one-shot HTTPS server (Python's ssl over a certificate made here) that
// answers every request with "secure " and the path.
struct TlsServer {
    QProcess process;
    int port = 0;
    QString cert;
    bool Start(const QString& dir)
    {
        cert = dir + QStringLiteral("/cert.pem");
        const QString key = dir + QStringLiteral("/key.pem");
        const auto gen = mmktest::Run(QStringLiteral("openssl"),
                                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                                       QStringLiteral("-subj"), QStringLiteral("/CN=secure.test"), QStringLiteral("-addext"),
                                       QStringLiteral("subjectAltName=DNS:secure.test")});
        if (gen.exitCode != 0)
            return false;
        const QString script = QStringLiteral(
            "import socket,ssl,sys\n"
            "ctx=ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
            "ctx.load_cert_chain(sys.argv[1],sys.argv[2])\n"
            "s=socket.socket();s.bind(('127.0.0.1',0));s.listen(4);s.settimeout(20)\n"
            "print(s.getsockname()[1],flush=True)\n"
            "while True:\n"
            "  try: c,_=s.accept()\n"
            "  except Exception: break\n"
            "  try:\n"
            "    t=ctx.wrap_socket(c,server_side=True)\n"
            "    d=b''\n"
            "    while b'\\r\\n\\r\\n' not in d: d+=t.recv(4096)\n"
            "    p=d.split(b' ')[1]\n"
            "    b=b'secure '+p\n"
            "    t.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: %d\\r\\nConnection: close\\r\\n\\r\\n'%len(b)+b)\n"
            "    t.close()\n"
            "  except Exception: c.close()\n");
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, cert, key});
        if (!process.waitForReadyRead(10000))
            return false;
        port = process.readLine().trimmed().toInt();
        return port > 0;
    }
    ~TlsServer()
    {
        process.kill();
        process.waitForFinished(2000);
    }
};

} // namespace

TEST_F(WebRequestTest, HttpsVerifiesTheServer)
{
    if (!mmktest::HaveProgram(QStringLiteral("openssl")))
        GTEST_SKIP() << "openssl is needed to make a certificate";
    TlsServer server;
    ASSERT_TRUE(server.Start(mmktest::FreshDir(QStringLiteral("tls"))));
    TWebRequest r;
    r.SetServerName("secure.test");
    r.SetProtocol(TWebProtocol::https);
    r.SetServerPort(server.port);
    r.SetServerFilename("/api");
    // A certificate nobody vouches for is refused.
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(r.ErrorCode(), SEND_REQUEST_FAILED);
    EXPECT_TRUE(r.ErrorMessage().contains("certificate")) << r.ErrorMessage().constData();

    r.CAFile = server.cert;
    ASSERT_TRUE(r.Execute()) << r.ErrorMessage().constData();
    EXPECT_EQ(r.ErrorCode(), OKAY);
    EXPECT_EQ(r.ResponseString(), "secure /api?");
}

// A server that is not reached is told apart from one that answers with an
// error: the failure names its cause, an answer of any status names none.
TEST_F(WebRequestTest, AServerNotReachedIsToldApartFromAnErrorAnswer)
{
    TestHttpServer* self = nullptr;
    TestHttpServer s([&](const HttpRequest& req, int fd) {
        if (req.target.startsWith("/hang"))
            self->Pause(5000);
        else if (req.target.startsWith("/close"))
            return;
        else if (req.target.startsWith("/missing"))
            SendAll(fd, Response(404, "no such page"));
        else if (req.target.startsWith("/busy"))
            SendAll(fd, Response(503, "later"));
        else if (req.target.startsWith("/stall")) {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(3000, 'a'));
            self->Pause(5000);
        } else
            SendAll(fd, Response(200, "fine"));
    });
    self = &s;
    struct Case {
        const char* host;
        bool closedPort;
        const char* path;
        TWebFailure failure;
        const char* cause; // in the user's text; empty: none
    } cases[] = {
        {"no-such-host.invalid", false, "/", TWebFailure::HostNotFound, "Name no-such-host.invalid nicht gefunden"},
        {"127.0.0.1", true, "/", TWebFailure::Refused, "Verbindung abgelehnt"},
        {"127.0.0.1", false, "/hang", TWebFailure::TimedOut, "keine Antwort in der vorgesehenen Zeit"},
        {"127.0.0.1", false, "/close", TWebFailure::NoAnswer, "Verbindung ohne Antwort beendet"},
        {"127.0.0.1", false, "/missing", TWebFailure::None, ""},
        {"127.0.0.1", false, "/busy", TWebFailure::None, ""},
        {"127.0.0.1", false, "/stall", TWebFailure::None, ""},
        {"127.0.0.1", false, "/ok", TWebFailure::None, ""},
    };
    for (const Case& c : cases) {
        TWebRequest r;
        r.ReceiveTimeoutMs = 1000;
        r.TotalTimeoutMs = 1500;
        r.SetServerName(c.host);
        r.SetServerPort(c.closedPort ? ClosedPort() : s.port());
        r.SetServerFilename(c.path);
        r.Execute();
        EXPECT_EQ(int(r.Failure()), int(c.failure)) << c.path << " " << r.ErrorMessage().constData();
        EXPECT_EQ(r.ConnectionFailed(), c.failure != TWebFailure::None) << c.path;
        if (*c.cause)
            EXPECT_EQ(r.UnreachableText(QStringLiteral("MusicBrainz")),
                      QStringLiteral("MusicBrainz: Der Server ist nicht erreichbar (%1)").arg(QString::fromUtf8(c.cause)))
                << c.path;
    }

    // A cancel is the user's doing, not the server's.
    TWebRequest r;
    std::atomic<bool> cancel{true};
    r.CancelFlag = &cancel;
    Prepare(r, s, "/hang");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(int(r.Failure()), int(TWebFailure::None));
}

TEST_F(WebRequestTest, AnUntrustedCertificateIsAFailedSecureConnection)
{
    if (!mmktest::HaveProgram(QStringLiteral("openssl")))
        GTEST_SKIP() << "openssl is needed to make a certificate";
    TlsServer server;
    ASSERT_TRUE(server.Start(mmktest::FreshDir(QStringLiteral("tls-failure"))));
    TWebRequest r;
    r.SetServerName("secure.test");
    r.SetProtocol(TWebProtocol::https);
    r.SetServerPort(server.port);
    r.SetServerFilename("/api");
    EXPECT_FALSE(r.Execute());
    EXPECT_EQ(int(r.Failure()), int(TWebFailure::Secure)) << r.ErrorMessage().constData();
    EXPECT_EQ(r.UnreachableText(QStringLiteral("Discogs")),
              QStringLiteral("Discogs: Der Server ist nicht erreichbar (sichere Verbindung fehlgeschlagen)"));
}
