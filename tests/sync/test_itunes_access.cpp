// The access object itself: settings it reads, album names in the iTunes and
// the library form, the time estimate and status throttling, and the commit
// batching of long runs.
#include "SyncTestUtil.h"

#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "sync/ITunesAccess.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Checks TiTunesAccess inside the test process, on the database connection that the fixture opens
// first. Each test builds its own object, so the registry values it needs have to be written
// before the constructor runs. Time and commits are watched through hooks: a replaceable clock
// drives the progress estimate, and the connection's statement trace shows when a commit goes out.
// Times are fractions of a day, which is why one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;

struct AccessTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
};

TEST_F(AccessTest, SettingsGiveTheXmlFileAndTheBackupFolder)
{
    // Nothing here creates "deep/er", so the later isDir check shows that the constructor makes
    // the whole missing path.
    const QString backups = mmktest::FreshDir(QStringLiteral("b")) + QStringLiteral("/deep/er");
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("iTunesLibrary"), QStringLiteral("/x/lib.xml"));
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("iTunesPlaylistBackupDir"), backups);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("SamplerAlbumFolderID"), 777);
    TiTunesAccess a;
    EXPECT_EQ(a.LibraryXMLFile, QStringLiteral("/x/lib.xml"));
    // The stored value has no trailing slash; the object adds it.
    EXPECT_EQ(a.PlaylistBackupDir, backups + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(backups).isDir());
    // A compilation folder that does not exist falls back to folder 2.
    EXPECT_EQ(a.CompilationFolderID, 2);
    EXPECT_EQ(a.TargetFolderID, 1);
    // An empty folder throws, and the old folder must survive the failed call.
    EXPECT_THROW(a.SetPlaylistBackupDir(QString()), EMelomark);
    EXPECT_EQ(a.PlaylistBackupDir, backups + QLatin1Char('/'));

    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("iTunesPlaylistBackupDir"));
    TiTunesAccess defaults;
    EXPECT_EQ(defaults.PlaylistBackupDir, GetApplicationDataFolder() + QStringLiteral("iTunesPlaylists/"));
    EXPECT_TRUE(QFileInfo(defaults.PlaylistBackupDir).isDir());
}

TEST_F(AccessTest, AlbumNamesInBothForms)
{
    TiTunesAccess a;
    a.SetDiscText(QStringLiteral(" \t CD\r\n"));
    EXPECT_EQ(a.DiscText, QStringLiteral("CD"));
    // UseDiscText is untouched here, so a disc marker is rewritten with the text "CD": "Live -
    // Disc 3" becomes "Live (CD 3)".
    const QList<QPair<QString, QString>> withText = {
        {"Live (disc 2)", "Live (CD 2)"}, {"Live - Disc 3", "Live (CD 3)"}, {"Live", "Live"},
        {"Live (CD 2: The Encore)", "Live (CD 2: The Encore)"},
    };
    for (const auto& c : withText)
        EXPECT_EQ(a.ITunesAlbumName(c.first), c.second) << c.first.toStdString();
    // Without disc text the number goes but a disc title stays, moved behind a colon.
    a.UseDiscText = false;
    EXPECT_EQ(a.ITunesAlbumName(QStringLiteral("Live (disc 2)")), QStringLiteral("Live"));
    EXPECT_EQ(a.ITunesAlbumName(QStringLiteral("Live (CD 2: The Encore)")), QStringLiteral("Live: The Encore"));
    // Disc 1 adds no suffix, and a marker already in the name is replaced by the number passed in.
    EXPECT_EQ(TiTunesAccess::LibraryAlbumName(QStringLiteral("Hits"), 1), QStringLiteral("Hits"));
    EXPECT_EQ(TiTunesAccess::LibraryAlbumName(QStringLiteral("Hits"), 3), QStringLiteral("Hits (disc 3)"));
    EXPECT_EQ(TiTunesAccess::LibraryAlbumName(QStringLiteral("Live (CD 1)"), 2), QStringLiteral("Live (disc 2)"));
}

TEST_F(AccessTest, TheTimeEstimateAndTheThrottledStatus)
{
    TiTunesAccess a;
    double now = 1000.0;
    a.Clock = [&now] { return now; };
    QList<QPair<double, double>> estimates;
    QStringList status;
    QList<QPair<int, int>> progress;
    a.OnTimeEstimate = [&estimates](double e, double r) { estimates << qMakePair(e, r); };
    a.SetOnStatus([&status](const QString& s) { status << s; });
    a.SetOnProgress([&progress](int p, int m) { progress << qMakePair(p, m); });
    a.RunStart = now;
    a.LastStatusRefresh = 0;
    a.SetStatusText(QStringLiteral("Dateien werden importiert..."));
    // Drops whatever SetStatusText reported, so the list holds only what DoProgress sends.
    status.clear();
    now += kSecond;
    a.DoProgress(0, 100);
    ASSERT_EQ(estimates.size(), 1);
    EXPECT_NEAR(estimates[0].first / kSecond, 1.0, 1e-6);
    // One second spent at position 0 of 100 gives 100 seconds to go, shown as 01:40.
    EXPECT_NEAR(estimates[0].second / kSecond, 100.0, 1e-6);
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{0, 100}}));
    EXPECT_EQ(status, QStringList{QStringLiteral("Dateien werden importiert... Verstrichen: 00:01, Verbleibend: 01:40")});
    now += 0.3 * kSecond; // too soon for another status
    a.DoProgress(1, 100);
    EXPECT_EQ(status.size(), 1);
    EXPECT_EQ(estimates.size(), 2);
    // Now 0.6 seconds have passed since the last status, which is enough; 0.3 was not. The
    // estimate callback is not held back this way.
    now += 0.3 * kSecond;
    a.DoProgress(2, 100);
    EXPECT_EQ(status.size(), 2);
    a.ShowTimeInStatus = false;
    now += kSecond;
    a.DoProgress(3, 100);
    EXPECT_EQ(status.size(), 2);
}

TEST_F(AccessTest, LongRunsCommitAfterEvery500Tracks)
{
    TiTunesAccess a;
    int commits = 0;
    GlobalConnection->StatementTrace = [&commits](const QString& s) {
        if (s.trimmed().compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0)
            ++commits;
    };
    QList<int> commitsAt;
    // Counting from 1, the first commit falls on track 500 and the next 501 tracks later, so the
    // loop has to reach 1001.
    a.CommitCounter = 1;
    for (int track = 1; track <= 1001; ++track) {
        // Each track runs a statement, so every commit has a transaction to end.
        GlobalConnection->Execute(QStringLiteral("select 1"));
        const int before = commits;
        a.CountCommit();
        if (commits != before)
            commitsAt << track;
    }
    // The trace captures a local counter by reference and the connection is global, so it must be
    // removed before the test returns.
    GlobalConnection->StatementTrace = nullptr;
    EXPECT_EQ(commitsAt, (QList<int>{500, 1001}));
}

} // namespace
