// The synchronisation window while the catalogue does not answer: its
// requests wait off the window's thread, so its events keep running (the
// steps of the run act on it meanwhile) and its Cancel ends the wait.
#include "SyncTestSupport.h"

using namespace synctest;
using mmktest::Mmkcli;

namespace {

const QString kUnansweredArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000dd");

// Artist 1's album list is asked and never answered.
class SyncWait : public ServedCatalogue {
protected:
    void SetUp() override
    {
        Serve({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}}}}, kUnansweredArtist,
              {{ReleaseId(1), QStringLiteral("Paper Boats"), QString(), {{QStringLiteral("Fold"), 200, 1}}}}, QStringLiteral("waitcache"));
        m_catalogue->ExtraRoutes.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("/ws/2/release")}, {QStringLiteral("hang"), true}});
        Restart();
    }
};

} // namespace

TEST_F(SyncWait, TheWindowRunsWhileTheCatalogueWaitsAndCancelEndsTheWait)
{
    // "open" loads the selection: the next steps can only run while it waits
    // when the window's events keep running.
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("steps-during-waits"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("dump mbsync-wait"),
                     QStringLiteral("press btcancel"), QStringLiteral("mbsync-idle"), QStringLiteral("dump mbsync-wait"),
                     QStringLiteral("dump mbsync")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList waits = Rows(r.out, QStringLiteral("wait"));
    ASSERT_EQ(waits.size(), 2) << r.out.toStdString();
    // While the request waited: busy, with its Cancel at hand.
    EXPECT_EQ(waits[0], QStringLiteral("wait|1|1")) << r.out.toStdString();
    EXPECT_EQ(waits[1], QStringLiteral("wait|0|0")) << r.out.toStdString();
    // Cancel ended the wait: no further tries, no prompt, no "no albums" warning.
    EXPECT_LE(m_server->RequestsTo(QStringLiteral("/ws/2/release")).size(), 1) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("\nerror|"))) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("status")).contains(QStringLiteral("status|Abgebrochen."))) << r.out.toStdString();
}

TEST_F(SyncWait, TheWindowIsTitledByItsCatalogue)
{
    for (const QString& catalogue : {QString(), QStringLiteral("discogs")}) {
        auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("steps-during-waits"), QStringLiteral("open TMBSyncForm artist 1 ") + catalogue,
                         QStringLiteral("press btcancel"),
                         QStringLiteral("mbsync-idle"), QStringLiteral("dump window")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        const QString title = catalogue.isEmpty() ? QStringLiteral("Abgleich mit MusicBrainz") : QStringLiteral("Abgleich mit Discogs");
        EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMBSyncForm|MBSyncForm|") + title + QLatin1Char('|'))) << r.out.toStdString();
    }
}
