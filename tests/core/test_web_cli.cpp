// The web layer as mmkcli reaches it: http and cache commands, web calls.
#include "common/TestEnv.h"
#include "test_web_server.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using mmktest::Mmkcli;
using namespace webtest;

TEST(WebCli, HttpPrintsStatusErrorAndBody)
{
    TestHttpServer s([](const HttpRequest& req, int fd) {
        if (req.method == "POST")
            SendAll(fd, Response(200, "posted " + req.body));
        else if (req.target.startsWith("/missing"))
            SendAll(fd, Response(404, "no such page"));
        else
            SendAll(fd, Response(200, "hello " + req.target));
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(s.port());

    auto r = Mmkcli({QStringLiteral("http"), QStringLiteral("GET"), base + QStringLiteral("/ws?x=1")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("status=200\nerror=OKAY\nmessage=\nhello /ws?x=1\n"));

    r = Mmkcli({QStringLiteral("http"), QStringLiteral("POST"), base + QStringLiteral("/submit"), QStringLiteral("a=1&b=2")});
    EXPECT_EQ(r.out, QStringLiteral("status=200\nerror=OKAY\nmessage=\nposted a=1&b=2\n"));

    r = Mmkcli({QStringLiteral("http"), QStringLiteral("GET"), base + QStringLiteral("/missing")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("status=404\nerror=ERROR_HTTPSTATUS\nmessage=ERROR_HTTPSTATUS: 404\nno such page\n"));

    // Failures before any answer exit non-zero with one line on stderr.
    r = Mmkcli({QStringLiteral("http"), QStringLiteral("GET"), QStringLiteral("http://unknown.invalid/"), QStringLiteral("--resolve"),
                QStringLiteral("music.test=127.0.0.1")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("error=ERROR_NO_DNS"))) << r.out.toStdString();
    EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0);

    r = Mmkcli({QStringLiteral("http"), QStringLiteral("GET"), QStringLiteral("http://music.test:%1/named").arg(s.port()),
                QStringLiteral("--resolve"), QStringLiteral("music.test=127.0.0.1")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("hello /named?\n"))) << r.out.toStdString();

    r = Mmkcli({QStringLiteral("http"), QStringLiteral("FETCH"), base});
    EXPECT_NE(r.exitCode, 0);
}

TEST(WebCli, CachePutGetPurge)
{
    const QString folder = mmktest::FreshDir(QStringLiteral("clicache"));
    ASSERT_EQ(Mmkcli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings/HTTPCACHE"),
                      QStringLiteral("Cachefolder"), folder})
                  .exitCode,
              0);
    auto r = Mmkcli({QStringLiteral("cache"), QStringLiteral("put"), QStringLiteral("general"), QStringLiteral("0A1B.xml"),
                     QStringLiteral("<answer/>")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), folder + QStringLiteral("/0/A/0A1B.xml"));

    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("put"), QStringLiteral("ams"), QStringLiteral("0A1B.xml"), QStringLiteral("zipped")});
    EXPECT_EQ(r.out.trimmed(), folder + QStringLiteral("/AMS/0/A/0A1B.zip"));
    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("get"), QStringLiteral("ams"), QStringLiteral("0A1B.xml")});
    EXPECT_EQ(r.out, QStringLiteral("zipped\n"));

    // A second process scans the folder and finds the entry again.
    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("list"), QStringLiteral("general")});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("0A1B.xml|9|"))) << r.out.toStdString();
    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("purge"), QStringLiteral("general")});
    EXPECT_EQ(r.out, QStringLiteral("entries=1\ntotal=9\n"));

    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("put"), QStringLiteral("general"), QStringLiteral("../escape.xml"), QStringLiteral("x")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/../escape.xml")));

    EXPECT_EQ(Mmkcli({QStringLiteral("cache"), QStringLiteral("clear"), QStringLiteral("general")}).exitCode, 0);
    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("get"), QStringLiteral("general"), QStringLiteral("0A1B.xml")});
    EXPECT_NE(r.exitCode, 0);
    r = Mmkcli({QStringLiteral("cache"), QStringLiteral("contains"), QStringLiteral("ams"), QStringLiteral("0A1B.xml")});
    EXPECT_EQ(r.out, QStringLiteral("True\n"));
}

TEST(WebCli, CallsReachTheWebFunctions)
{
    struct Case { QStringList args; QString out; };
    const Case cases[] = {
        {{"URLEncode", "a b~@"}, "a%20b~%40\n"},
        {{"URLEncodeForm", "a b~@"}, "a%20b%7E@\n"},
        {{"HMACSHA256", "Jefe", "what do ya want for nothing?"}, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843\n"},
        {{"StripTrailingGroup", "Song (Live)", "(", ")"}, "Song\n"},
        {{"SplitURL", "x:\\dir\\file"}, "protocol=\nhost=x:\npath=/dir/file\nquery=\n"},
        {{"TCompressionTools.DecompressFromBase64", "eNrLSM3JyQcABiwCFQ=="}, "hello\n"},
        {{"THTTPCache.IsValidKey", "../x"}, "False\n"},
    };
    for (const Case& c : cases) {
        const auto r = Mmkcli(QStringList{QStringLiteral("call")} + c.args);
        EXPECT_EQ(r.out, c.out) << c.args.join(QLatin1Char(' ')).toStdString() << r.err.toStdString();
    }

    const QString dir = mmktest::FreshDir(QStringLiteral("clizip"));
    const QString zip = dir + QStringLiteral("/a.zip");
    EXPECT_EQ(Mmkcli({QStringLiteral("call"), QStringLiteral("TMiniZip.AddString"), zip, QStringLiteral("one.txt"), QStringLiteral("1"),
                      QStringLiteral("two.txt"), QStringLiteral("2")})
                  .exitCode,
              0);
    EXPECT_EQ(Mmkcli({QStringLiteral("call"), QStringLiteral("TMiniZip.EntryNames"), zip}).out, QStringLiteral("one.txt\ntwo.txt\n"));
    EXPECT_EQ(Mmkcli({QStringLiteral("call"), QStringLiteral("TMiniZip.ExtractToMemory"), zip, QStringLiteral("TWO.TXT")}).out,
              QStringLiteral("2\n"));
}
