// Checks of the import path from the outside: checksums that must agree on
// every road to a file, and input the engine must store or refuse cleanly.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/ImportTestUtil.h"
#include "import/Merge.h"

#include <QFile>
#include <functional>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using importtest::Column;
using importtest::Scalar;

struct ImportChecks : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        m = std::make_unique<TMerge>();
    }
    void TearDown() override { m.reset(); }
    std::unique_ptr<TMerge> m;
};

// A large file whose tags are open must get the checksum of its size and
// ends, the one commit and later imports compute without opening it:
// otherwise copies of it are never recognised as duplicates.
TEST_F(ImportChecks, LargeFileChecksumDoesNotDependOnOpenTags)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("largetags"));
    const QString wav = dir + QStringLiteral("/a.wav"), mp3 = dir + QStringLiteral("/a.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "--tt", "Big", "--ta", "Huge Band", wav, mp3}).exitCode, 0);
    {
        QFile f(mp3);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(TMerge::LargeFileLimit + 1)); // sparse tail
    }
    const QString cold = m->GetMD5Sum(mp3, true);
    EXPECT_EQ(cold, TMerge::LargeFileMD5(mp3));
    ASSERT_TRUE(m->ReadFileTags(mp3));
    EXPECT_EQ(m->GetMD5Sum(mp3, true), cold) << "the open tags changed the checksum of a large file";
}

// Committed rows whose retirement cannot be written (a full disk, an I/O
// error; here a trigger that refuses the write): the edit fails and the
// committed row is still there, unchanged, also after a rollback.
struct RetireFailure : ImportChecks {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        ImportChecks::SetUp();
        m->SetImportTime(DatabaseNow());
        dir = mmktest::FreshDir(QStringLiteral("retire"));
        const QString wav = dir + QStringLiteral("/a.wav"), mp3 = dir + QStringLiteral("/a.mp3");
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Best Of", "--tt",
                                                        "Song", "--tn", "1", wav, mp3})
                      .exitCode,
                  0);
        ASSERT_TRUE(m->ImportFile(mp3, nullptr, false));
        for (const char* t : {"artist", "album", "MoreArtists", "PlaylistInfo", "MetaData"})
            GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename, genre = ''"));
        before = State();
    }
    void TearDown() override
    {
        if (GlobalConnection)
            for (const char* t : {"title", "album"})
                GlobalConnection->Execute(QStringLiteral("drop trigger if exists refuse_%1").arg(QLatin1String(t)));
        ImportChecks::TearDown();
    }
    static QStringList State()
    {
        return Column(QStringLiteral("select 't', trackid, albumid, TrackName, genre, preview, deleted from title union all "
                                     "select 'a', albumid, folderid, AlbumName, main, preview, deleted from album order by 1, 2, 4"));
    }
    QString dir;
    QStringList before;
};

TEST_F(RetireFailure, EditsFailAndTheCommittedRowStays)
{
    const int track = Scalar(QStringLiteral("select trackid from title")).toInt();
    const int album = Scalar(QStringLiteral("select albumid from album")).toInt();
    const int artist = Scalar(QStringLiteral("select artistid from artist")).toInt();
    GlobalConnection->Execute(QStringLiteral("update artist set defaultGenre = 'Folk', forceDefaultGenre = 0"));
    struct Case {
        const char* name;
        const char* trigger; // refuses the write that retires a committed row
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"RenameTitle",
         "create trigger refuse_title before update of deleted on title when old.preview = 0 and new.deleted = 1 "
         "begin select raise(abort, 'simulated write failure'); end",
         [&] { m->RenameTitle(track, 1, QStringLiteral("New Song"), -1, -1, QString(), QString(), -1); }},
        {"RenameAlbum",
         "create trigger refuse_album before update of deleted on album when old.preview = 0 and new.deleted = 1 "
         "begin select raise(abort, 'simulated write failure'); end",
         [&] { m->RenameAlbum(QVariant(artist), album, 1, QStringLiteral("New Name"), false, false, false, false); }},
        {"ApplyArtistDefaultGenre",
         "create trigger refuse_title before insert on title when new.preview = 0 and new.deleted = 1 "
         "begin select raise(abort, 'simulated write failure'); end",
         [&] { m->ApplyArtistDefaultGenre(artist, -1); }},
        {"SetTitleProperty",
         "create trigger refuse_title before insert on title when new.preview = 0 and new.deleted = 1 "
         "begin select raise(abort, 'simulated write failure'); end",
         [&] {
             QVariant stored;
             m->SetTitleProperty(track, QStringLiteral("genre"), QStringLiteral("Jazz"), stored);
         }},
        {"CopyAlbumToPreview",
         "create trigger refuse_album before insert on album when new.preview = 0 and new.deleted = 1 "
         "begin select raise(abort, 'simulated write failure'); end",
         [&] { TMerge::CopyAlbumToPreview(album); }},
    };
    for (const Case& c : cases) {
        GlobalConnection->Execute(QLatin1String(c.trigger));
        EXPECT_ANY_THROW(c.edit()) << c.name;
        for (const char* t : {"title", "album"})
            GlobalConnection->Execute(QStringLiteral("drop trigger if exists refuse_%1").arg(QLatin1String(t)));
        m->RollbackPreview();
        EXPECT_EQ(State(), before) << c.name;
    }
}

// Side files find the library's artists and albums by their folder: the
// folder is a prefix of the stored path, character for character, so that
// wildcard and LIKE characters of a folder name and folders differing only in
// case find nothing of the others.
TEST_F(ImportChecks, FolderOfSideFilesIsAPrefixAsStored)
{
    const int anna = GetArtistID(QStringLiteral("Anna Berg"), 0, true, true);
    int folder = 1;
    const int album = GetAlbumID(QStringLiteral("Early"), anna, folder, QString(), 0, false, true, false, 0, 0);
    const QString stored[] = {QStringLiteral("/music/Anna Berg/Early/1.mp3"), QStringLiteral("/m/100%_x/a.mp3"),
                              QStringLiteral("/m/st*r?/a.mp3")};
    for (const QString& path : stored) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update title set sourcefilename = ? where trackid = ?");
        q->Params = {path, TMerge::InsertTitleRow(anna, album, QStringLiteral("Song"))};
        q->ExecSQL();
    }
    struct Case {
        const char* file;
        bool found;
    };
    const Case cases[] = {
        {"/music/Anna Berg/Early/cover.jpg", true},
        {"/music/Anna Berg/Early/Scans/back.jpg", true}, // the parent holds the album
        {"/music/anna berg/Early/cover.jpg", false},     // another folder here
        {"/m/100%_x/cover.jpg", true},
        {"/m/100ab_x/cover.jpg", false},
        {"/m/100%Qx/cover.jpg", false},
        {"/m/st*r?/cover.jpg", true},
        {"/m/stxxr!/cover.jpg", false},
        {"/musi?/Anna Berg/Early/x.jpg", false},
    };
    for (const Case& c : cases) {
        QList<QPair<QString, int>> artists, albums;
        TMerge::ArtistsAlbumsUnderFolder(QLatin1String(c.file), artists, albums);
        EXPECT_EQ(!artists.isEmpty(), c.found) << c.file;
        EXPECT_EQ(!albums.isEmpty(), c.found) << c.file;
    }
}

// Splitting many combined artists commits on the way; each of those commits
// is announced, so that callers know their undo covers only what follows.
TEST_F(ImportChecks, ArtistSplitAnnouncesItsIntermediateCommits)
{
    for (int i = 0; i < 205; ++i) {
        const QString name = QStringLiteral("Band %1 feat. Guest %1").arg(i);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (?, ?, ?, 1, 0, 0)");
        q->Params = {i + 1, name, name.toUpper()};
        q->ExecSQL();
    }
    int commits = 0;
    m->OnIntermediateCommit = [&] { ++commits; };
    m->SplitArtistsBySeparator(QStringLiteral(" feat. "), QString(), QString());
    EXPECT_EQ(commits, 2);
}

// Files registered beside albums: a file above 2 GiB is registered with its
// 64-bit size; paths differing only in letter case are two files, so the
// second of two equal pictures becomes a deleted duplicate and the second
// play list a row of its own; the same path twice adds nothing.
TEST_F(ImportChecks, SideFileRegistrationKeepsLargeFilesAndCaseDistinctPaths)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("sidereg"));
    auto write = [&](const QString& name, const QByteArray& content, qint64 size = -1) {
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        if (size > 0) {
            EXPECT_TRUE(f.resize(size)); // sparse
        }
        return f.fileName();
    };
    const QString big = write(QStringLiteral("big.mkv"), "head", 3000000000LL);
    const QString upper = write(QStringLiteral("Cover.jpg"), "picture");
    const QString lower = write(QStringLiteral("cover.jpg"), "picture");
    const QString listUpper = write(QStringLiteral("Set.m3u"), "#EXTM3U\n");
    const QString listLower = write(QStringLiteral("set.m3u"), "#EXTM3U\n");

    const int bigId = m->AppendPlaylistToMetadata(2, QVariant(), 7, big, true, false, false, false);
    EXPECT_GT(bigId, 0);
    EXPECT_EQ(Scalar(QStringLiteral("select filesize || '|' || md5sum from MetaData where DataID = %1").arg(bigId)),
              QStringLiteral("3000000000|") + TMerge::LargeFileMD5(big));

    EXPECT_GT(m->AppendPlaylistToMetadata(2, QVariant(), 7, upper, true, false, false, false), 0);
    EXPECT_EQ(m->AppendPlaylistToMetadata(2, QVariant(), 7, lower, true, false, false, false), -1);
    EXPECT_EQ(m->AppendPlaylistToMetadata(2, QVariant(), 7, upper, true, false, false, false), -1);
    EXPECT_EQ(Column(QStringLiteral("select sourcefilename, deleted from MetaData where sourcefilename like '%over.jpg' "
                                    "order by deleted")),
              (QStringList{upper + QStringLiteral("|0"), lower + QStringLiteral("|1")}));

    EXPECT_GT(m->AppendPlaylistToMetadata(3, QVariant(), QVariant(), listUpper, true, false, false, false), 0);
    EXPECT_GT(m->AppendPlaylistToMetadata(3, QVariant(), QVariant(), listLower, true, false, false, false), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData where isPlaylist = 1 and deleted = 0")), QStringLiteral("2"));
}

// The album of an artist by name: found where it is, created in the first
// folder that holds the artist's albums, and never created for a compilation
// or an artist without albums.
TEST_F(ImportChecks, FindOrCreateAlbumFindsOrCreatesOnlyWhereTheArtistLives)
{
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, deleted) values "
                                             "(5, 0, 'Five', 0), (7, 0, 'Seven', 0)"));
    const int anna = GetArtistID(QStringLiteral("Nina Forsberg"), 0, true, true);
    const int lone = GetArtistID(QStringLiteral("Lone Wolf"), 0, true, true);
    int five = 5, seven = 7;
    const int first = GetAlbumID(QStringLiteral("First"), anna, five, QString(), 0, false, true, false, 0, 0);
    GetAlbumID(QStringLiteral("Second"), anna, seven, QString(), 0, false, true, false, 0, 0);
    const QString albums = QStringLiteral("select count(*) from album");
    const QString before = Scalar(albums);
    struct Case {
        const char* what;
        int artist;
        const char* name;
        bool found;
        int folder; // expected folder, -1 when nothing is found
        bool creates;
    };
    const Case cases[] = {
        {"existing album", anna, "First", true, 5, false},
        {"new album of the artist", anna, "Third", true, 5, true},
        {"unknown compilation", -1, "No Such Sampler", false, -1, false},
        {"artist without albums", lone, "Debut", false, -1, false},
    };
    for (const Case& c : cases) {
        const QString count = Scalar(albums);
        int folder = 0, album = -1;
        EXPECT_EQ(m->FindOrCreateAlbum(c.artist, QLatin1String(c.name), folder, album), c.found) << c.what;
        EXPECT_EQ(folder, c.folder) << c.what;
        if (QLatin1String(c.what) == QLatin1String("existing album")) {
            EXPECT_EQ(album, first);
        }
        EXPECT_EQ(Scalar(albums).toInt() - count.toInt(), c.creates ? 1 : 0) << c.what;
    }
    EXPECT_EQ(Scalar(albums).toInt(), before.toInt() + 1);
}

// Readability: a missing file is an error text of its own and leaves no line
// in the list of unreadable files; a readable file passes with no error.
TEST_F(ImportChecks, CheckFileReadableReportsMissingFilesWithoutListingThem)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readable"));
    const QString there = dir + QStringLiteral("/a 'b' 100%.mp3");
    {
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString missing = dir + QStringLiteral("/gone.mp3");
    EXPECT_FALSE(m->CheckFileReadable(missing));
    EXPECT_EQ(m->LastImportError, QStringLiteral("File does not exist: ") + missing);
    EXPECT_TRUE(m->CheckFileReadable(there));
    EXPECT_TRUE(m->LastImportError.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(GetReportFolder() + QStringLiteral("invalid.txt")));
}

} // namespace
