// Windows closed while their service is asked and does not answer: the
// synchronisation windows (MusicBrainz, Discogs) and the research window,
// each opened from the main window as a user opens it, then closed by
// Escape, by the window's close (its close button, Alt+F4) or by closing
// the main window. Closing ends the request under way (the server sees the
// connection closed, and no second one), the window asks and says nothing
// more, and the program runs on: its timers' turn comes (the window clock
// steps past the window's delayed starts) and the next steps run.
//
// The main window's own waits (the commands that ask a service with the
// status bar's Cancel at hand: the manual artist assignment, the best-albums
// job and its artist search, the shop's product and album searches, the
// problem report's upload, the Last.fm entry of the artist's tools): closing
// the main window meanwhile ends the request (as cancelled, not by its time
// limit) and then the program, which stores its values as on any close and
// opens no page.
#include "SyncTestSupport.h"
#include "common/SilentServer.h"
#include "core/Logging.h"

#include <QFile>

#include <ostream>

using namespace synctest;
using mmktest::Mmkcli;

namespace {

struct WaitingWindow {
    const char* Name;
    // What the command needs besides the library and the service's address
    // (root: the silent server's address); none for most.
    void (*Prepare)(const QString& root);
    // From the main window, with the library's artist focused in the tree:
    // what opens the window and starts its request.
    QStringList Open;
    // What closes it while the request waits.
    QString Close;
    // The main window goes with it: the program ends after the close.
    bool ProgramEnds;
};

void PrintTo(const WaitingWindow& w, std::ostream* out) { *out << w.Name; }

const QStringList kMusicBrainzSync{QStringLiteral("keys Ctrl+M"), QStringLiteral("await TMBSyncForm")};
const QStringList kDiscogsSync{QStringLiteral("keys Ctrl+D"), QStringLiteral("await TMBSyncForm")};
// Search > "Online research...", a name typed, Return.
const QStringList kResearch{QStringLiteral("action MusicbrainzonlineSuche1"), QStringLiteral("await TMBResearchForm"),
                            QStringLiteral("set sArtist=Lanterns"), QStringLiteral("key Return sArtist")};

// The main window's own waits, started from the tree's artist or album
// ("enable": the entries follow the focus the steps set).
const QStringList kManualArtist{QStringLiteral("enable"), QStringLiteral("action acSelectMusicBrainzArtist")};
const QStringList kBestAlbums{QStringLiteral("enable"), QStringLiteral("action acCompressAlbums")};
const QStringList kProductSearch{QStringLiteral("select tree Alben/The Lanterns/Paper Boats"), QStringLiteral("enable"),
                                 QStringLiteral("action acSelectASIN")};
const QStringList kShopAlbumData{QStringLiteral("select tree Alben/The Lanterns/Paper Boats"), QStringLiteral("enable"),
                                 QStringLiteral("action acSearchAmazon")};
const QStringList kReportUpload{QStringLiteral("enable"), QStringLiteral("action FTPUpload1")};
// The artist's tools (Ctrl+Shift+T), the first: "Suche Interpret bei last.fm".
const QStringList kLastFmTool{QStringLiteral("enable"), QStringLiteral("keys Ctrl+Shift+T"), QStringLiteral("keys Down"),
                              QStringLiteral("keys Return")};

const QString kEscape = QStringLiteral("keys Escape");
// The steps' window: the window opened, else the main window (its close
// button, Alt+F4).
const QString kWindowClose = QStringLiteral("close");
const QString kMainWindowClose = QStringLiteral("action acExitProgram");

// The artist has its catalogue id: the best-albums job asks for its
// releases at once, without the artist search first.
void ArtistHasItsCatalogueId(const QString&)
{
    onlinetest::Sql(QStringLiteral("update artist set mbid = '0a000000-0000-4000-8000-0000000000ee' where artistid = 1"));
}

void ShopAccount(const QString& root)
{
    const QString s = QStringLiteral("Settings");
    RegistryWriteString(s, QStringLiteral("AmazonURL"), root + QStringLiteral("%s/onca/xml"));
    RegistryWriteString(s, QStringLiteral("AmazonAccessKey"), QStringLiteral("AKIATESTKEY000000001"));
    RegistryWriteString(s, QStringLiteral("AmazonSecretKey"), QStringLiteral("test-secret"));
    RegistryWriteString(s, QStringLiteral("AmazonAssociateTag"), QStringLiteral("test-21"));
}

// With the album's product id the shop is asked for the album's data.
void ShopAccountAndProductId(const QString& root)
{
    ShopAccount(root);
    onlinetest::Sql(QStringLiteral("update album set asin = 'B000TEST01' where albumid = 10"));
}

void ReportAddress(const QString& root)
{
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("BugReportURL"), root + QStringLiteral("reports"));
}

void LastFmAccount(const QString& root)
{
    const QString s = QStringLiteral("Settings\\LastFM");
    RegistryWriteString(s, QStringLiteral("APIURL"), root + QStringLiteral("2.0/"));
    RegistryWriteString(s, QStringLiteral("APIKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    RegistryWriteString(s, QStringLiteral("SharedSecret"), QStringLiteral("fedcba9876543210fedcba9876543210"));
}

const WaitingWindow kWaitingWindows[] = {
    {"MusicBrainzSyncByEscape", nullptr, kMusicBrainzSync, kEscape, false},
    {"MusicBrainzSyncByItsClose", nullptr, kMusicBrainzSync, kWindowClose, false},
    {"MusicBrainzSyncWithTheMainWindow", nullptr, kMusicBrainzSync, kMainWindowClose, true},
    {"DiscogsSyncByEscape", nullptr, kDiscogsSync, kEscape, false},
    {"DiscogsSyncWithTheMainWindow", nullptr, kDiscogsSync, kMainWindowClose, true},
    {"ResearchByItsClose", nullptr, kResearch, kWindowClose, false},
    {"ResearchByEscape", nullptr, kResearch, kEscape, false},
    {"ResearchWithTheMainWindow", nullptr, kResearch, kMainWindowClose, true},
    {"MainWindowInItsManualArtistAssignment", nullptr, kManualArtist, kWindowClose, true},
    {"MainWindowInTheArtistSearchOfTheBestAlbums", nullptr, kBestAlbums, kWindowClose, true},
    {"MainWindowInTheBestAlbumsJob", ArtistHasItsCatalogueId, kBestAlbums, kWindowClose, true},
    {"MainWindowInTheShopsProductSearch", ShopAccount, kProductSearch, kWindowClose, true},
    {"MainWindowInTheShopsAlbumData", ShopAccountAndProductId, kShopAlbumData, kWindowClose, true},
    {"MainWindowInTheReportUpload", ReportAddress, kReportUpload, kWindowClose, true},
    {"MainWindowInItsLastFmTool", LastFmAccount, kLastFmTool, kWindowClose, true},
};

// A desktop opener stand-in ("xdg-open") first on the PATH: it notes what
// it was asked to open in the file record.
QString RecordingOpener(QString& record)
{
    const QString bin = mmktest::FreshDir(QStringLiteral("closing-opener"));
    record = bin + QStringLiteral("/opened.txt");
    QFile f(bin + QStringLiteral("/xdg-open"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(record).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return bin;
}

// The program's log (UTF-16) of the run.
QString ClosingRunLog()
{
    QFile f(LogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray raw = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

class ClosingWaitingWindows : public ::testing::TestWithParam<WaitingWindow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Ok());
        qputenv("MMK_LOOPBACK_ONLY", "1");
        m_path = qgetenv("PATH");
        qputenv("PATH", RecordingOpener(m_opened).toUtf8() + ':' + m_path);
        CreateLibrary({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}}}});
        FreeGlobalConnection();
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server.Root());
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), m_server.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 5);
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("closingcache")));
        if (GetParam().Prepare)
            GetParam().Prepare(m_server.Root());
        // What the window's end stores is written by this run.
        RegistryDeleteKey(QStringLiteral("Storage\\Explorer"));
        QFile::remove(LogFileName());
    }
    void TearDown() override
    {
        qunsetenv("MMK_LOOPBACK_ONLY");
        qputenv("PATH", m_path);
    }
    mmktest::SilentServer m_server;
    QByteArray m_path;
    // What the program asked the desktop to open.
    QString m_opened;
};

TEST_P(ClosingWaitingWindows, EndsTheRequestAndTheProgramRunsOn)
{
    const WaitingWindow& w = GetParam();
    QStringList steps{QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("steps-during-waits"),
                      QStringLiteral("expandall"), QStringLiteral("select tree Alben/The Lanterns"), QStringLiteral("focus tree")};
    steps << w.Open << QStringLiteral("await-file ") + m_server.AskedFile() << w.Close;
    if (!w.ProgramEnds) {
        // Still running: the server sees the request end, the windows' timers
        // and delayed starts get their turn, the wait returns, and the main
        // window answers.
        steps << QStringLiteral("await-file ") + m_server.ClosedFile() << QStringLiteral("wait 20000") << QStringLiteral("await-waits-end")
              << QStringLiteral("dump caption") << QStringLiteral("dump toplevels");
    } else {
        // The program ends by itself once the wait has returned: these steps
        // do not run any more.
        steps << QStringLiteral("await-waits-end") << QStringLiteral("dump caption");
    }
    const auto r = Mmkcli(steps, 120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // One request, ended by the close: neither a second try nor another
    // request after it.
    EXPECT_EQ(m_server.Asked(), 1) << m_server.Targets().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_server.Closed(), 1);
    // A closed window says nothing more: no error, no warning that the
    // service was not reached or found nothing.
    EXPECT_TRUE(Rows(r.out, QStringLiteral("error")).isEmpty()) << r.out.toStdString();
    for (const QString& q : Rows(r.out, QStringLiteral("question")))
        EXPECT_FALSE(q.startsWith(QStringLiteral("question|warning|")) || q.startsWith(QStringLiteral("question|error|"))) << q.toStdString();
    // Nor does it open a page with what it found or did not find.
    if (QFile opened(m_opened); opened.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "opened: " << opened.readAll().toStdString();
    // The request was ended, not given up at its time limit.
    const QString log = ClosingRunLog();
    QStringList failed;
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Request to ")) && line.contains(QStringLiteral(" failed: ")))
            failed << line.trimmed();
    EXPECT_FALSE(failed.isEmpty()) << log.toStdString();
    for (const QString& line : std::as_const(failed))
        EXPECT_TRUE(line.endsWith(QStringLiteral("Cancelled"))) << line.toStdString();
    if (w.ProgramEnds) {
        EXPECT_TRUE(Rows(r.out, QStringLiteral("caption")).isEmpty()) << "the program did not end:\n" << r.out.toStdString();
        // The program's end went its whole way after the request and stored
        // the window's values.
        const qsizetype ended = log.lastIndexOf(QStringLiteral("Cancelled"));
        const qsizetype destroyed = log.indexOf(QStringLiteral("-->FormDestroy"), ended);
        EXPECT_GT(destroyed, ended) << log.toStdString();
        EXPECT_GT(log.indexOf(QStringLiteral("<--FormDestroy"), destroyed), destroyed) << log.toStdString();
        EXPECT_TRUE(RegistryValueExists(QStringLiteral("Storage\\Explorer"), QStringLiteral("EditHeight")));
    } else {
        EXPECT_EQ(Rows(r.out, QStringLiteral("caption")).size(), 1) << r.out.toStdString();
        // The closed window is gone, the main window is there.
        const QStringList windows = Rows(r.out, QStringLiteral("toplevel"));
        EXPECT_EQ(windows, QStringList{QStringLiteral("toplevel|TMainForm|MainForm|Melomark - Meine Musik")}) << r.out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosingWaitingWindows, ::testing::ValuesIn(kWaitingWindows),
                         [](const ::testing::TestParamInfo<WaitingWindow>& info) { return std::string(info.param.Name); });

} // namespace
