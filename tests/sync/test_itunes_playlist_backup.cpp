// The playlist backup: iTunes playlists saved as playlist files, flat with
// unique names or in folders that mirror iTunes, M3U, M3U8 or PLS by what
// their paths need, over the simulated iTunes.
#include "SyncTestUtil.h"

#include "common/TestEnv.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesPlaylistBackup.h"
#include "sync/ITunesPlaylistExporter.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TPlaylist;
using synctest::TTrack;

// Saves playlists of a simulated iTunes through TITunesPlaylistBackup and checks the names,
// extensions and contents of the files. SetUp writes a library of three tracks, two folders and
// four playlists, and loads it into an exporter whose entries the tests hand to the backup. A test
// sets the options first, then calls BeginRun with the target, then SavePlaylistFile for each
// playlist; the backup collects its errors in Messages instead of throwing. The last test covers
// the splitting of iTunes paths and needs no library.
struct PlaylistBackup : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("itbackup"));
        auto track = [](int id, const QString& path) {
            TTrack t;
            t.ID = id;
            // Fourteen fixed digits and the id in two make the sixteen of a persistent id.
            t.PersistentID = QStringLiteral("00000000ABCD00%1").arg(id, 2, 10, QLatin1Char('0'));
            t.Name = QStringLiteral("Song %1").arg(id);
            t.Path = path;
            return t;
        };
        auto list = [](int id, const QString& name, const QString& parent, QList<int> items, bool folder = false) {
            TPlaylist p;
            p.ID = id;
            p.PersistentID = QStringLiteral("00000000000000%1").arg(id, 2, 10, QLatin1Char('0'));
            p.Name = name;
            // parent is the two-digit id of a folder, so "10" gives the persistent id that list()
            // made for folder 10.
            p.ParentPersistentID = parent.isEmpty() ? QString() : QStringLiteral("00000000000000%1").arg(parent);
            p.Folder = folder;
            p.Items = items;
            return p;
        };
        // The Greek Omega decides the file type: a list with this path does not stay a plain M3U,
        // while the é of Café.mp3 does no harm.
        unicodePath = QStringLiteral("/music/\u03A9mega/b.mp3");
        const QList<TTrack> tracks{track(1, QStringLiteral("/music/a.mp3")), track(2, unicodePath), track(3, QStringLiteral("/music/Café.mp3"))};
        // The two playlists named Rock clash only when folders are not mirrored, and playlist 14
        // has a name of blanks only.
        const QList<TPlaylist> playlists{list(10, QStringLiteral("Top"), QString(), {}, true),
                                         list(11, QStringLiteral("Other"), QString(), {}, true),
                                         list(12, QStringLiteral("Rock"), QStringLiteral("10"), {1}),
                                         list(13, QStringLiteral("Rock"), QStringLiteral("11"), {3}),
                                         list(14, QStringLiteral("  "), QString(), {1}),
                                         list(15, QStringLiteral("Uni"), QString(), {1, 2})};
        const QString sim = dir + QStringLiteral("/sim/iTunes Library.xml");
        QDir().mkpath(QFileInfo(sim).path());
        synctest::WriteFile(sim, synctest::LibraryXml(tracks, playlists));
        synctest::UseSimulatedLibrary(sim);
        model = std::make_unique<TITunesPlaylistExporter>();
        model->LoadFolders();
        target = dir + QStringLiteral("/backup");
    }
    // The look-up is not checked for null, so id must be one of the entries from SetUp.
    const TItunesFolderData& entry(int id) { return *model->FolderAccess->FindByID(id); }
    // The files written for the playlists, relative to the target.
    QStringList saveAll(TITunesPlaylistBackup& b)
    {
        // Must come before the first file, as it sets the target and clears the names used so far.
        b.BeginRun(target);
        QStringList files;
        // The order matters: playlist 12 takes the name Rock first, so 13 is the one that gets a
        // number.
        for (int id : {12, 13, 14, 15})
            files << QDir(target).relativeFilePath(b.SavePlaylistFile(entry(id)));
        return files;
    }
    QString dir, target, unicodePath;
    std::unique_ptr<TITunesPlaylistExporter> model;
};

TEST_F(PlaylistBackup, FlatNamesAreUniqueAndTheExtensionFollowsThePaths)
{
    TITunesPlaylistBackup b;
    b.KeepFolderStructure = false;
    // A name of blanks is replaced by (leer), and only the list with the Omega path becomes M3U8.
    EXPECT_EQ(saveAll(b), (QStringList{QStringLiteral("Rock.m3u"), QStringLiteral("Rock (1).m3u"), QStringLiteral("(leer).m3u"),
                                       QStringLiteral("Uni.m3u8")}));
    EXPECT_TRUE(b.Messages.isEmpty()) << b.Messages.join('\n').toStdString();
    // Every list is UTF-8 without a mark, whatever its extension.
    EXPECT_EQ(synctest::ReadFile(target + QStringLiteral("/Rock (1).m3u")), QStringLiteral("/music/Café.mp3\r\n").toUtf8());
    EXPECT_EQ(synctest::ReadFile(target + QStringLiteral("/Uni.m3u8")), (QStringLiteral("/music/a.mp3\r\n") + unicodePath + QStringLiteral("\r\n")).toUtf8());
    // A new run forgets the names of the last one.
    b.BeginRun(target);
    // Rock.m3u still lies in the target from saveAll, yet the name is free again: names are
    // compared within the run, not with the files on disk. The extension is not part of this name
    // yet.
    EXPECT_EQ(b.MakePlaylistFileName(entry(12)), target + QStringLiteral("/Rock"));
}

TEST_F(PlaylistBackup, MirroredFoldersAndARealPlsFile)
{
    TITunesPlaylistBackup b;
    // Without UTF8 the list with the Omega path becomes a PLS file instead of M3U8. The folders
    // are mirrored by default, so both lists named Rock keep their name.
    b.UTF8 = false;
    EXPECT_EQ(saveAll(b), (QStringList{QStringLiteral("Top/Rock.m3u"), QStringLiteral("Other/Rock.m3u"), QStringLiteral("(leer).m3u"),
                                       QStringLiteral("Uni.pls")}));
    const QStringList pls = QString::fromUtf8(synctest::ReadFile(target + QStringLiteral("/Uni.pls"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // value() gives an empty string for a missing line, so an empty file fails the check without a
    // crash.
    EXPECT_EQ(pls.value(0), QStringLiteral("[playlist]"));
    EXPECT_TRUE(pls.contains(QStringLiteral("File1=/music/a.mp3"))) << pls.join('\n').toStdString();
    EXPECT_TRUE(pls.contains(QStringLiteral("File2=") + unicodePath)) << pls.join('\n').toStdString();
    EXPECT_TRUE(pls.contains(QStringLiteral("NumberOfEntries=2"))) << pls.join('\n').toStdString();
}

TEST_F(PlaylistBackup, ACancelledPlaylistWritesNoFile)
{
    TITunesPlaylistBackup b;
    b.Cancelled = [] { return true; };
    b.BeginRun(target);
    // An empty result stands for no file, and not even the target folder is made.
    EXPECT_EQ(b.SavePlaylistFile(entry(15)), QString());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(PlaylistBackup, AFolderThatCannotBeMadeIsReportedAndTheOthersAreWritten)
{
    // A file where the folder "Top" must go.
    QDir().mkpath(target);
    synctest::WriteFile(target + QStringLiteral("/Top"), "not a folder");
    TITunesPlaylistBackup b;
    b.BeginRun(target);
    EXPECT_EQ(b.SavePlaylistFile(entry(12)), QString());
    EXPECT_EQ(b.SavePlaylistFile(entry(13)), target + QStringLiteral("/Other/Rock.m3u"));
    // One failed playlist leaves two messages, first for the folder and then for the file that
    // could not go into it. Playlist 13 adds none.
    ASSERT_EQ(b.Messages.size(), 2) << b.Messages.join('\n').toStdString();
    EXPECT_TRUE(b.Messages.at(0).startsWith(QStringLiteral("Das Verzeichnis \"") + target + QStringLiteral("/Top\" konnte nicht angelegt werden")))
        << b.Messages.at(0).toStdString();
    EXPECT_TRUE(b.Messages.at(1).startsWith(QStringLiteral("Die Datei \"") + target + QStringLiteral("/Top/Rock.m3u\" konnte nicht angelegt werden")))
        << b.Messages.at(1).toStdString();
}

TEST(PlaylistBackupNames, AnITunesPathSplitsAtItsSeparatorsOnly)
{
    struct Case {
        QString path;
        QStringList names;
    };
    const Case cases[] = {
        {QStringLiteral("\\\\Rock\\\\Classic"), {QStringLiteral("Rock"), QStringLiteral("Classic")}},
        // An escaped backslash at the end of a name is no separator.
        {QStringLiteral("\\\\AC^\\\\\\DC"), {QStringLiteral("AC^\\"), QStringLiteral("DC")}},
        {QStringLiteral("\\\\a^^b\\\\AC^\\DC"), {QStringLiteral("a^^b"), QStringLiteral("AC^\\DC")}},
        {QStringLiteral("\\\\"), {QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TITunesPlaylistBackup::SplitITunesPath(c.path), c.names) << c.path.toStdString();
}

} // namespace
