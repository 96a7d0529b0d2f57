// Windows closed while their service is asked and does not answer: the
// synchronisation windows (MusicBrainz, Discogs) and the research window,
// each opened from the main window as a user opens it, then closed by
// Escape, by the window's close (its close button, Alt+F4) or by closing
// the main window. Closing ends the request under way (the server sees the
// connection closed, and no second one), the window asks and says nothing
// more, and the program runs on: its timers' turn comes (the window clock
// steps past the window's delayed starts) and the next steps run.
#include "SyncTestSupport.h"
#include "common/SilentServer.h"

#include <ostream>

using namespace synctest;
using mmktest::Mmkcli;

namespace {

struct WaitingWindow {
    const char* Name;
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

const QString kEscape = QStringLiteral("keys Escape");
const QString kWindowClose = QStringLiteral("close");
const QString kMainWindowClose = QStringLiteral("action acExitProgram");

const WaitingWindow kWaitingWindows[] = {
    {"MusicBrainzSyncByEscape", kMusicBrainzSync, kEscape, false},
    {"MusicBrainzSyncByItsClose", kMusicBrainzSync, kWindowClose, false},
    {"MusicBrainzSyncWithTheMainWindow", kMusicBrainzSync, kMainWindowClose, true},
    {"DiscogsSyncByEscape", kDiscogsSync, kEscape, false},
    {"DiscogsSyncWithTheMainWindow", kDiscogsSync, kMainWindowClose, true},
    {"ResearchByItsClose", kResearch, kWindowClose, false},
    {"ResearchByEscape", kResearch, kEscape, false},
    {"ResearchWithTheMainWindow", kResearch, kMainWindowClose, true},
};

class ClosingWaitingWindows : public ::testing::TestWithParam<WaitingWindow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Ok());
        qputenv("MMK_LOOPBACK_ONLY", "1");
        CreateLibrary({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}}}});
        FreeGlobalConnection();
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server.Root());
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), m_server.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 5);
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("closingcache")));
    }
    void TearDown() override { qunsetenv("MMK_LOOPBACK_ONLY"); }
    mmktest::SilentServer m_server;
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
    if (w.ProgramEnds) {
        EXPECT_TRUE(Rows(r.out, QStringLiteral("caption")).isEmpty()) << "the program did not end:\n" << r.out.toStdString();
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
