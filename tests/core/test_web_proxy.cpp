// Proxy resolution from the settings and the environment.
#include "core/ProxyDetection.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using Env = QHash<QString, QString>;

TProxySettings Mode(int mode, const QString& server = {}, int port = 80)
{
    TProxySettings s;
    s.mode = mode;
    s.server = server;
    s.port = port;
    return s;
}

} // namespace

TEST(ProxyDetection, ProxyForURL)
{
    struct Case { const char* what; QByteArray url; TProxySettings settings; Env env; QByteArray proxy; };
    const Env httpEnv{{"http_proxy", "http://user:secret@proxy.lan:3128/"}};
    const Case cases[] = {
        {"none wins over the environment", "http://a.test/", Mode(0), httpEnv, ""},
        {"manual server and port", "http://a.test/", Mode(2, "proxy.corp", 8080), httpEnv, "proxy.corp:8080"},
        {"manual server with its own port", "http://a.test/", Mode(2, "proxy.corp:9000", 8080), {}, "proxy.corp:9000"},
        {"manual without server falls back", "http://a.test/", Mode(2, "", 8080), httpEnv, "proxy.lan:3128"},
        {"credentials never in the answer", "http://a.test/", Mode(1), httpEnv, "proxy.lan:3128"},
        {"https uses https_proxy", "https://a.test/", Mode(1), {{"https_proxy", "sp:1"}, {"http_proxy", "hp:2"}}, "sp:1"},
        {"HTTPS_PROXY upper case", "https://a.test/", Mode(1), {{"HTTPS_PROXY", "up:3"}}, "up:3"},
        {"HTTP_PROXY upper case is ignored", "http://a.test/", Mode(1), {{"HTTP_PROXY", "bad:4"}}, ""},
        {"all_proxy as fallback", "http://a.test/", Mode(1), {{"all_proxy", "http://all:5"}}, "all:5"},
        {"socks cannot be used", "http://a.test/", Mode(1), {{"all_proxy", "socks5://s:1080"}}, ""},
        {"no port: 80", "http://a.test/", Mode(1), {{"http_proxy", "plain.lan"}}, "plain.lan:80"},
        {"IPv6 proxy", "http://a.test/", Mode(1), {{"http_proxy", "http://[::1]:3128"}}, "[::1]:3128"},
        {"no_proxy suffix", "http://x.local.lan/p", Mode(1), {{"http_proxy", "p:1"}, {"no_proxy", "localhost,.local.lan"}}, ""},
        {"no_proxy exact", "http://local.lan:81/p", Mode(1), {{"http_proxy", "p:1"}, {"NO_PROXY", "local.lan"}}, ""},
        {"no_proxy other host", "http://notlocal.lan/", Mode(1), {{"http_proxy", "p:1"}, {"no_proxy", "local.lan"}}, "p:1"},
        {"no_proxy star", "http://a.test/", Mode(1), {{"http_proxy", "p:1"}, {"no_proxy", "*"}}, ""},
        {"nothing set", "http://a.test/", Mode(1), {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProxyForURL(c.url, c.settings, c.env), c.proxy) << c.what;
}

TEST(ProxyDetection, AnswerEntriesHostAndPort)
{
    EXPECT_EQ(SplitProxyAnswer(""), QStringList());
    EXPECT_EQ(SplitProxyAnswer("a:1;b:2"), (QStringList{"a:1", "b:2"}));
    EXPECT_EQ(SplitProxyAnswer("a:1;;b:2;"), (QStringList{"a:1", "", "b:2"}));
    struct Case { QString entry; QString host; int port; };
    const Case cases[] = {
        {"proxy:8080", "proxy", 8080}, {"proxy", "proxy", 0}, {"proxy:x", "proxy", 0}, {"", "", 0}, {"[::1]:3128", "[::1]", 3128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProxyEntryHost(c.entry), c.host) << c.entry.toStdString();
        EXPECT_EQ(ProxyEntryPort(c.entry), c.port) << c.entry.toStdString();
    }
}

TEST(ProxyDetection, ResolveProxyReadsSettingsAndEnvironment)
{
    qunsetenv("http_proxy");
    qunsetenv("all_proxy");
    qunsetenv("ALL_PROXY");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    EXPECT_EQ(ResolveProxy(QStringLiteral("http://a.test/")), "");
    qputenv("http_proxy", "http://envproxy:3128");
    EXPECT_EQ(ResolveProxy(QStringLiteral("http://a.test/")), "envproxy:3128");
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyMode"), 2);
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ProxyServer"), QStringLiteral("manual"));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyPort"), 81);
    EXPECT_EQ(ResolveProxy(QStringLiteral("http://a.test/")), "manual:81");
    // Other mode values are ignored (automatic stays).
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ProxyMode"), 7);
    EXPECT_EQ(ReadProxySettings().mode, 1);
}

TEST(ProxyDetection, SelfFreeingThreadReportsOnTheMainThread)
{
    qputenv("https_proxy", "first:1");
    QString host;
    int port = -1;
    bool onMain = false;
    new TGetProxyThread("https://musicbrainz.test/", [&](TGetProxyThread* t) {
        host = t->GetProxyHost();
        port = t->GetProxyPort();
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QElapsedTimer timer;
    timer.start();
    while (port < 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(host, QStringLiteral("first"));
    EXPECT_EQ(port, 1);
    EXPECT_TRUE(onMain);
}
