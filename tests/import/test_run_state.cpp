// What one operation of an engine sets up for itself stays with it: a rename
// or move, an undelete or an import that ends early leaves the next import
// of the same engine as it would find a fresh engine with the caller's
// options (the trash rule, the import time, forced names, a file's known
// artist and album); so does a folder scan, and the iTunes id of a list
// entry stays with that entry's file.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace {

using importtest::Column;
using importtest::Exec;
using importtest::Id;

// The import times the rows may carry: the library's first import, the
// caller's engine, or anything else (now, or a time an earlier operation
// left behind).
constexpr double kRunStateSetupTime = 45000.25;
constexpr double kRunStateCallerTime = 45100.5;

struct RunStateTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        song = Tone("song.mp3", "Anna Berg", "Best Of", "Song", 1, 64, 440);
        tune = Tone("tune.mp3", "Anna Berg", "Best Of", "Tune", 2, 64, 550);
        betterTune = Tone("tune-better.mp3", "Anna Berg", "Best Of", "Tune", 2, 128, 660);
        fresh = Tone("fresh.mp3", "Carl Dorn", "Live", "Fresh", 1, 64, 770);
        other = Tone("other.mp3", "Eva Falk", "Second", "Else", 1, 64, 880);
    }

    QString Tone(const char* name, const char* artist, const char* album, const char* title, int track, int bitrate, int freq)
    {
        const QString wav = dir + QStringLiteral("/tone%1.wav").arg(freq);
        if (!QFileInfo::exists(wav))
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(freq)})
                          .exitCode,
                      0);
        const QString out = dir + QLatin1Char('/') + QLatin1String(name);
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", QString::number(bitrate), "--ta", QLatin1String(artist),
                                                        "--tl", QLatin1String(album), "--tt", QLatin1String(title), "--tn",
                                                        QString::number(track), wav, out})
                      .exitCode,
                  0);
        return out;
    }

    // An engine as a caller sets one up: its own import time, no trash rule.
    static std::unique_ptr<TMerge> CallersEngine()
    {
        auto m = std::make_unique<TMerge>();
        m->SetImportTime(kRunStateCallerTime);
        return m;
    }

    // A library of two committed titles of one album ("Song", "Tune") and a
    // third of another artist ("Else").
    void CommittedLibrary()
    {
        for (const char* t : {"title", "album", "artist", "tagrel", "moreartists", "tags"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        TMerge m;
        m.SetImportTime(kRunStateSetupTime);
        for (const QString& f : {song, tune, other})
            ASSERT_TRUE(m.ImportFile(f, nullptr, false));
        for (const char* t : {"artist", "album"})
            Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        Exec(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    }

    static QString RunStateTimes(const QString& column)
    {
        return QStringLiteral("case when %1 = %2 then 'setup' when %1 = %3 then 'caller' else 'other' end")
            .arg(column, QString::number(kRunStateSetupTime, 'f', 6), QString::number(kRunStateCallerTime, 'f', 6));
    }

    // Every title row by its name, file, folder, flags and import times.
    QStringList RunStateRows() const
    {
        QStringList rows = Column(
            QStringLiteral("select t.TrackName, t.sourcefilename, a.folderid, t.main, t.deleted, t.preview, %1, %2 "
                           "from title t left join album a on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 "
                           "order by t.row_id")
                .arg(RunStateTimes(QStringLiteral("t.imported")), RunStateTimes(QStringLiteral("t.replaced"))));
        for (QString& r : rows)
            r.replace(dir + QLatin1Char('/'), QString());
        return rows;
    }

    int TitleId(const char* name) const
    {
        return Id(QStringLiteral("select trackid from title where TrackName = '%1' and main = 1 and deleted = 0")
                      .arg(QLatin1String(name)));
    }
    int AlbumOf(const char* name) const
    {
        return Id(QStringLiteral("select albumid from title where TrackName = '%1' and main = 1 and deleted = 0")
                      .arg(QLatin1String(name)));
    }
    int ArtistOf(const char* name) const
    {
        return Id(QStringLiteral("select artistid from title where TrackName = '%1' and main = 1 and deleted = 0")
                      .arg(QLatin1String(name)));
    }

    QString song, tune, betterTune, fresh, other;
};

TEST_F(RunStateTest, ARenameFollowedByAnImportInTheSameEngineBehavesAsTheImportAlone)
{
    if (!Ready())
        return;
    using Edit = std::function<void(RunStateTest&, TMerge&)>;
    const struct {
        const char* what;
        Edit edit;
    } edits[] = {
        {"a title renamed",
         [](RunStateTest& t, TMerge& m) {
             m.RenameTitle(t.TitleId("Song"), 1, QStringLiteral("Song B"), -1, -1, QString(), QString(), -1);
         }},
        {"a title moved to another album",
         [](RunStateTest& t, TMerge& m) {
             m.ReassignTitle(t.TitleId("Song"), t.AlbumOf("Else"), 1, t.ArtistOf("Else"), false, QString(), QString(), false,
                             true);
         }},
        {"an album renamed",
         [](RunStateTest& t, TMerge& m) {
             m.RenameAlbum(t.ArtistOf("Else"), t.AlbumOf("Else"), 1, QStringLiteral("Second Edition"), false, false, false, false);
         }},
        {"an album moved to another artist",
         [](RunStateTest& t, TMerge& m) {
             m.ReassignAlbum(t.ArtistOf("Else"), t.AlbumOf("Else"), t.ArtistOf("Song"), t.AlbumOf("Else"), 1, false, false);
         }},
        {"an artist merged into another",
         [](RunStateTest& t, TMerge& m) { m.ReassignArtist(t.ArtistOf("Else"), t.ArtistOf("Song"), 1, 1); }},
    };
    // A file better than a title of the library (which the trash rule would
    // record in the trash folder) and a file of a new title (which takes the
    // engine's import time).
    const struct {
        const char* what;
        QString file;
    } imports[] = {{"a better file of a title", betterTune}, {"a new title", fresh}};
    for (const auto& e : edits) {
        for (const auto& i : imports) {
            SCOPED_TRACE(std::string(e.what) + ", then " + i.what);
            CommittedLibrary();
            {
                auto editor = CallersEngine();
                e.edit(*this, *editor);
                auto importer = CallersEngine();
                ASSERT_TRUE(importer->ImportFile(i.file, nullptr, false));
            }
            const QStringList alone = RunStateRows();

            CommittedLibrary();
            auto m = CallersEngine();
            e.edit(*this, *m);
            ASSERT_TRUE(m->ImportFile(i.file, nullptr, false));
            EXPECT_EQ(RunStateRows(), alone);
            EXPECT_FALSE(m->DuplicatesToTrash);
            EXPECT_EQ(m->ImportTime, kRunStateCallerTime);
        }
    }
}

TEST_F(RunStateTest, AFilesKnownArtistAndAlbumStayWithThatFile)
{
    if (!Ready())
        return;
    CommittedLibrary();
    auto m = CallersEngine();
    m->ReuseKnownFileAssignment = true;
    m->CalcMD5 = true;
    // The library's own file: known by its name (its artist and album would
    // be taken) and by its content, so the import ends at once.
    Exec(QStringLiteral("update title set md5sum = '%1' where TrackName = 'Song'").arg(m->GetMD5Sum(song, true)));
    EXPECT_FALSE(m->ImportFile(song, nullptr, false));
    // The next file placed goes by its own names.
    ASSERT_TRUE(m->ReadFileTags(fresh));
    m->ProcessFile(fresh, 1, QString(), false, -1, QString(), false, true);
    EXPECT_EQ(Column(QStringLiteral("select ar.ArtistName, al.AlbumName from title t join artist ar on ar.artistid = t.artistid "
                                    "join album al on al.albumid = t.albumid where t.TrackName = 'Fresh'")),
              QStringList{"Carl Dorn|Live"});
}

TEST_F(RunStateTest, AnUndeletedTitleLeavesTheNextImportItsOwnNamesAndTime)
{
    if (!Ready())
        return;
    CommittedLibrary();
    const int id = TitleId("Song");
    Exec(QStringLiteral("update title set deleted = 1 where trackid = %1").arg(id));
    auto m = CallersEngine();
    m->UndeleteTitle(id, true);
    ASSERT_EQ(Column(QStringLiteral("select TrackName from title where trackid <> %1 and deleted = 0 and preview = 1").arg(id)),
              QStringList{"Song"});
    ASSERT_TRUE(m->ImportFile(fresh, nullptr, false));
    EXPECT_EQ(Column(QStringLiteral("select ar.ArtistName, al.AlbumName, %1 from title t "
                                    "join artist ar on ar.artistid = t.artistid join album al on al.albumid = t.albumid "
                                    "where t.TrackName = 'Fresh'")
                         .arg(RunStateTimes(QStringLiteral("t.imported")))),
              QStringList{"Carl Dorn|Live|caller"});
}

TEST_F(RunStateTest, AScanFollowedByAnImportInTheSameEngineBehavesAsTheImportAlone)
{
    if (!Ready())
        return;
    const QString scanned = dir + QStringLiteral("/scan");
    ASSERT_TRUE(QDir().mkpath(scanned));
    Tone("scan/scanned.mp3", "Gert Horn", "Folder", "Scanned", 1, 64, 990);
    // The caller keeps a replaced title's file in the trash folder.
    auto callersEngine = [] {
        auto m = CallersEngine();
        m->SetDuplicatesToTrash(true);
        m->CommitTargetFolder = mmktest::FreshDir(QStringLiteral("library"));
        return m;
    };
    const struct {
        const char* what;
        QString file;
    } imports[] = {{"a better file of a title", betterTune}, {"a new title", fresh}};
    for (const auto& i : imports) {
        SCOPED_TRACE(std::string("a folder scanned, then ") + i.what);
        CommittedLibrary();
        {
            auto scanner = callersEngine();
            scanner->ScanFolder(scanned, true, 4, 2, 1);
            auto importer = callersEngine();
            ASSERT_TRUE(importer->ImportFile(i.file, nullptr, false));
        }
        const QStringList alone = RunStateRows();
        ASSERT_TRUE(alone.filter(QStringLiteral("Scanned|")).size() == 1) << alone.join(QLatin1Char('\n')).toStdString();

        CommittedLibrary();
        auto m = callersEngine();
        m->ScanFolder(scanned, true, 4, 2, 1);
        ASSERT_TRUE(m->ImportFile(i.file, nullptr, false));
        EXPECT_EQ(RunStateRows(), alone);
        EXPECT_TRUE(m->DuplicatesToTrash);
        EXPECT_EQ(m->ImportTime, kRunStateCallerTime);
    }
}

TEST_F(RunStateTest, TheITunesIdOfAListEntryStaysWithThatEntrysFile)
{
    if (!Ready())
        return;
    for (const char* t : {"title", "album", "artist"})
        Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The list's last file is skipped by the import masks before it is read.
    auto m = CallersEngine();
    m->FileImportMode = 2;
    TSettings* s = GlobalSettings();
    ASSERT_NE(s, nullptr);
    const QString mask = s->ImportFileMask, except = s->ExceptImportFileMask;
    s->ImportFileMask = QStringLiteral("*.mp3");
    s->ExceptImportFileMask = QStringLiteral("other*");
    const QStringList ids{QStringLiteral("1111"), QStringLiteral("2222")};
    m->ImportFileList({{song, 0}, {other, 0}}, 1, 2, 4, &ids);
    ASSERT_TRUE(m->ImportFile(fresh, nullptr, false));
    s->ImportFileMask = mask;
    s->ExceptImportFileMask = except;
    EXPECT_EQ(Column(QStringLiteral("select TrackName, coalesce(iTunesID, '') from title order by row_id")),
              (QStringList{QStringLiteral("Song|1111"), QStringLiteral("Fresh|")}));
}

} // namespace
