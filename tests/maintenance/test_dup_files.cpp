// The duplicate actions that touch files: replacing a group's files by one
// version, archiving marked titles, and the same-name track finder. Music
// fixtures are made by sox, lame and flac at test time.
#include "DupTestSupport.h"
#include "common/RichTags.h"
#include "common/TestEnv.h"
#include "maintenance/DuplicateActions.h"
#include "maintenance/DuplicateArchive.h"
#include "maintenance/DuplicateSearch.h"
#include "maintenance/DuplicateTracksFinder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace duptest;

namespace {

// One tone for all tests of this file, made on first use. A failing sox is not reported here; it
// shows when Encode finds nothing to read.
QString Wav()
{
    const QString wav = mmktest::TestHome() + QStringLiteral("/dup-tone.wav");
    if (!QFileInfo::exists(wav))
        mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "1", "sine", "440"});
    return wav;
}

// The extension of the target picks the encoder. For FLAC the bitrate plays no part. Besides the
// title no names are written, so an artist or album found later must come from the code under
// test.
bool Encode(const QString& out, int kbps, const QString& title)
{
    if (out.endsWith(QLatin1String(".flac")))
        return mmktest::Run(QStringLiteral("flac"), {"-s", "-f", "-T", "TITLE=" + title, "-o", out, Wav()}).exitCode == 0;
    return mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", QString::number(kbps), "--tt", title, Wav(), out}).exitCode == 0;
}

// The options make ffprobe print the bare value without section marks or key, so an absent tag
// gives an empty text.
QString Tag(const QString& file, const QString& name)
{
    const auto r = mmktest::Run(QStringLiteral("ffprobe"),
                                {"-v", "quiet", "-show_entries", "format_tags=" + name, "-of", "default=nw=1:nk=1", file});
    return r.out.trimmed();
}

// Asks for the codec of the first audio stream, which tells what the file really holds even if its
// extension says something else.
QString Codec(const QString& file)
{
    const auto r = mmktest::Run(QStringLiteral("ffprobe"), {"-v", "quiet", "-select_streams", "a:0", "-show_entries",
                                                            "stream=codec_name", "-of", "default=nw=1:nk=1", file});
    return r.out.trimmed();
}

struct DupFiles : DupLibraryTest {
    QString dir;
    void SetUp() override
    {
        // The tools are checked before the library is set up, so a machine without one of them
        // skips without doing that work.
        for (const char* p : {"sox", "lame", "flac", "ffprobe"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        DupLibraryTest::SetUp();
        if (HasFatalFailure())
            return;
        dir = mmktest::FreshDir(QStringLiteral("dupfiles"));
        Artist(1, QStringLiteral("Anna"));
        Album(10, 1, 1, QStringLiteral("Erstes"));
        Album(11, 1, 1, QStringLiteral("Zweites"));
        Album(12, 1, 1, QStringLiteral("Drittes"));
    }
    // GTEST_SKIP and a fatal failure in SetUp merely return from it; the tests ask here whether
    // the library and the folder are really in place.
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }
};

// The replaced title keeps its place, its names and its own library values; what it takes over is
// the audio and the values that describe the file. The kept title and its file must come out
// unchanged.
TEST_F(DupFiles, ReplaceByThisVersionPutsTheKeptAudioInTheOthersPlace)
{
    if (!Ready())
        return;
    // The first case keeps the extension, so the copy lands on the old path. The second changes
    // it, so a new file appears and the old one has to be removed.
    struct Case {
        const char* sourceName;
        const char* codec;
    } cases[] = {{"keep.mp3", "mp3"}, {"keep.flac", "flac"}};
    // Each round uses two ids: 1 and 2, then 3 and 4. The lower one is the kept version.
    int id = 1;
    for (const Case& c : cases) {
        const QString src = dir + QLatin1Char('/') + QLatin1String(c.sourceName);
        QDir().mkpath(dir + QStringLiteral("/other"));
        const QString other = dir + QStringLiteral("/other/dup%1.mp3").arg(id);
        ASSERT_TRUE(Encode(src, 128, QStringLiteral("Source title")));
        ASSERT_TRUE(Encode(other, 32, QStringLiteral("Old tag")));
        // Read before the replacement for the comparison afterwards. A file that cannot be opened
        // gives an empty array, which the later comparison with the real content exposes.
        const QByteArray srcBytes = [&] {
            QFile f(src);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Title({id, 1, 10, "Kept", "K", nullptr, 128, false, 1}, src);
        Title({id + 1, 1, 11, "Dupe name", "K", nullptr, 32, false, 1}, other);
        // Lyrics and bpm differ between the two rows, so a value that wrongly moved from one to
        // the other can be seen. The filetype is set because the replaced row has to take it over.
        Exec(QStringLiteral("update title set lyrics = 'Row lyrics', bpm = 99, filetype = ? where trackid = ?"),
             {QString::fromLatin1(c.codec), id});
        Exec(QStringLiteral("update title set lyrics = 'Other lyrics', bpm = 77 where trackid = ?"), {id + 1});
        Commit();
        const QList<TDupGroup> groups = TDupSearch::Read({});
        // Both rows carry the key K and the rows of the round before are marked as deleted, so
        // exactly one group is left.
        ASSERT_EQ(groups.size(), 1);
        TDupActions act(TDupMode::Checksum);
        // The result counts the replaced files, so a group of two gives 1.
        EXPECT_EQ(act.ReplaceByVersion(groups[0], id), 1) << act.Errors.join(QLatin1Char('\n')).toStdString();
        // The folder and base name come from the replaced file, the extension from the kept one:
        // other/dup1.mp3 in the first round, other/dup3.flac in the second.
        const QString target = dir + QStringLiteral("/other/dup%1.").arg(id) + QFileInfo(src).suffix();
        EXPECT_TRUE(QFileInfo::exists(target));
        // One check for both cases: with the same path the file must exist, with a new extension
        // it must be gone.
        EXPECT_EQ(QFileInfo::exists(other), target == other) << "the old file goes when the extension changes";
        EXPECT_TRUE(QFileInfo::exists(src)) << "the kept file stays";
        EXPECT_EQ(Codec(target), QString::fromLatin1(c.codec));
        // The expected names are those of the replaced row. "Source title" would mean that the
        // copy kept its own tags, "Old tag" that the names came from the replaced file.
        EXPECT_EQ(Tag(target, QStringLiteral("title")), QStringLiteral("Dupe name"));
        EXPECT_EQ(Tag(target, QStringLiteral("artist")), QStringLiteral("Anna"));
        EXPECT_EQ(Tag(target, QStringLiteral("album")), QStringLiteral("Zweites"));
        QFile s(src);
        ASSERT_TRUE(s.open(QIODevice::ReadOnly));
        EXPECT_EQ(s.readAll(), srcBytes) << "the kept file is not touched";
        // Both rows: the other keeps its metadata and lyrics, takes the file's properties.
        EXPECT_EQ(Column(QStringLiteral("select filename || '|' || bitrate || '|' || filetype || '|' || lyrics || '|' || bpm || '|' || "
                                        "TrackName || '|' || albumid from title where trackid = ?"),
                         {id + 1}),
                  QStringList{target + QStringLiteral("|128|%1|Other lyrics|77|Dupe name|11").arg(QLatin1String(c.codec))});
        // The kept row still has its own path, lyrics and bpm.
        EXPECT_EQ(Column(QStringLiteral("select filename || '|' || lyrics || '|' || bpm from title where trackid = ?"), {id}),
                  QStringList{src + QStringLiteral("|Row lyrics|99")});
        // No working file may be left beside the target. The names begin with a dot, so the
        // listing needs the Hidden filter to see them.
        EXPECT_TRUE(QDir(dir + QStringLiteral("/other")).entryList({QStringLiteral(".~mmk*")}, QDir::Files | QDir::Hidden).isEmpty());
        id += 2;
        // Takes this round's rows out of the search; the next round uses the key K again and would
        // otherwise find all four titles in one group.
        Exec(QStringLiteral("update title set deleted = 1"));
        Commit();
    }
}

// The kept version takes the other's library values, and where the library
// keeps them in a narrower form than the other's file (an album and an
// artist of 2,048 characters cut to 255), the file's whole names.
TEST_F(DupFiles, TheReplacementKeepsTheLongNamesTheReplacedFileHeld)
{
    if (!Ready())
        return;
    // Asks the same interpreter that writes the tags below, as another Python may have other
    // modules.
    if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    const QString src = dir + QStringLiteral("/keep.mp3");
    QDir().mkpath(dir + QStringLiteral("/other"));
    const QString other = dir + QStringLiteral("/other/dup.mp3");
    ASSERT_TRUE(Encode(src, 128, QStringLiteral("Source title")));
    ASSERT_TRUE(Encode(other, 32, QStringLiteral("Dupe name")));
    // Twelve characters times 171 make 2,052, cut to 2,047 and closed with a Z: 2,048 in all. The
    // Z at the very end shows whether the whole name came through. The artist is built alike from
    // 14 times 147, which is 2,058.
    const QString album = QStringLiteral("Lange Reise ").repeated(171).left(2047) + QLatin1Char('Z');
    const QString artist = QStringLiteral("Das Orchester ").repeated(147).left(2047) + QLatin1Char('Z');
    const auto tagged = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                     {"-c",
                                      "import sys\nfrom mutagen.id3 import ID3, TALB, TPE1\nt = ID3(sys.argv[1])\n"
                                      "t.add(TALB(encoding=3, text=[sys.argv[2]]))\nt.add(TPE1(encoding=3, text=[sys.argv[3]]))\nt.save()",
                                      other, album, artist});
    ASSERT_EQ(tagged.exitCode, 0) << tagged.err.toStdString();
    // The library holds the first 255 characters of each name, so its values are beginnings of
    // those in the file. For the album that is 21 repeats, 252 characters, and "Lan".
    Artist(2, artist.left(255));
    Album(13, 2, 1, album.left(255).trimmed());
    Title({1, 1, 10, "Kept", "K", nullptr, 128, false, 1}, src);
    Title({2, 2, 13, "Dupe name", "K", nullptr, 32, false, 1}, other);
    Commit();
    TDupActions act(TDupMode::Checksum);
    ASSERT_EQ(act.ReplaceByVersion(TDupSearch::Read({}).at(0), 1), 1) << act.Errors.join(QLatin1Char('\n')).toStdString();
    // Both files are MP3, so the copy took the old path and other now names the replacement.
    const QMap<QString, QString> values = richtags::ReadValues(other);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not two texts of 2,048
    // characters.
    EXPECT_TRUE(values.value(QStringLiteral("TALB")) == album) << values.value(QStringLiteral("TALB")).size() << " characters";
    EXPECT_TRUE(values.value(QStringLiteral("TPE1")) == artist) << values.value(QStringLiteral("TPE1")).size() << " characters";
    EXPECT_EQ(values.value(QStringLiteral("TIT2")).toStdString(), "Dupe name");
}

// The replaced file is gone: its row keeps the copy's values whatever
// becomes of the edit that was open (the user's, below the actions' own).
TEST_F(DupFiles, AReplacedFilesRowOutlivesTheRollbackOfTheOpenEdit)
{
    if (!Ready())
        return;
    const QString src = dir + QStringLiteral("/keep.mp3");
    const QString other = dir + QStringLiteral("/dup.mp3");
    ASSERT_TRUE(Encode(src, 128, QStringLiteral("S")));
    ASSERT_TRUE(Encode(other, 32, QStringLiteral("O")));
    Title({1, 1, 10, "Kept", "K", nullptr, 128, false, 1}, src);
    Title({2, 1, 11, "Dupe", "K", nullptr, 32, false, 1}, other);
    // Title 3 has another key and stays out of the group; it merely gives the actions a step that
    // can be undone.
    Title({3, 1, 12, "Other", "L", nullptr, 32, false, 1});
    // Stores the size of the old file, so that the size read at the end can be told from the one
    // before the replacement.
    Exec(QStringLiteral("update title set filesize = ? where trackid = 2"), {QFileInfo(other).size()});
    Commit();
    const QList<TDupGroup> groups = TDupSearch::Read({});
    ASSERT_FALSE(groups.isEmpty());
    // The user's edit, and a step of the actions' own inside it.
    GlobalConnection->BeginTrans();
    Exec(QStringLiteral("update album set AlbumName = 'Bearbeitet' where albumid = 12"));
    TDupActions act(TDupMode::Checksum);
    // Accepting a title makes the actions open a step of their own, so the replacement below runs
    // two levels deep.
    ASSERT_TRUE(act.ApplyToTitle(3, TDupKind::Accept));
    ASSERT_EQ(act.ReplaceByVersion(groups.at(0), 1), 1) << act.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(act.Undo()) << "a replacement is no step to undo";
    // Takes back the inner levels first, then the user's edit itself. The title's row has to
    // survive all of them, since the file it described no longer exists.
    while (GlobalConnection->SavepointDepth > 0)
        GlobalConnection->RollbackTrans();
    GlobalConnection->RollbackTrans();
    GlobalConnection->EnsureTransaction();
    // The size is taken from the disk now, after the replacement, and the bitrate must be the kept
    // version's 128 and not the 32 from before.
    EXPECT_EQ(Scalar(QStringLiteral("select filesize || '|' || bitrate from title where trackid = 2")),
              QStringLiteral("%1|128").arg(QFileInfo(other).size()));
}

TEST_F(DupFiles, AFailingCopyLeavesBothFiles)
{
    // Root may write despite the permission bits, so the case means something only for an ordinary
    // user; when the helper has run the test again as one, this pass ends here.
    if (!Ready() || mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString src = dir + QStringLiteral("/keep.mp3");
    QDir().mkpath(dir + QStringLiteral("/locked"));
    const QString other = dir + QStringLiteral("/locked/dup.mp3");
    ASSERT_TRUE(Encode(src, 128, QStringLiteral("S")));
    ASSERT_TRUE(Encode(other, 32, QStringLiteral("O")));
    Title({1, 1, 10, "Kept", "K", nullptr, 128, false, 1}, src);
    Title({2, 1, 11, "Dupe", "K", nullptr, 32, false, 1}, other);
    Commit();
    const qint64 otherSize = QFileInfo(other).size();
    // Without write permission on the folder no file in it can be created, renamed or removed,
    // although the file itself could still be written.
    QFile::setPermissions(dir + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TDupActions act(TDupMode::Checksum);
    EXPECT_EQ(act.ReplaceByVersion(TDupSearch::Read({}).at(0), 1), 0);
    // Given back before the first fatal check, so that a failure does not leave behind a folder
    // that later runs cannot clear.
    QFile::setPermissions(dir + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(act.Errors.size(), 1);
    // The last four characters, ".mp3", are left out: the message has to name the place, while its
    // ending may differ.
    EXPECT_TRUE(act.Errors[0].contains(other.left(other.size() - 4))) << act.Errors[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(src));
    // Neither the file nor its row may show a half-done replacement.
    EXPECT_EQ(QFileInfo(other).size(), otherSize);
    EXPECT_EQ(Scalar(QStringLiteral("select filename from title where trackid = 2")), other);
}

// A missing source concerns the whole group, so it is thrown. A target that cannot be written, as
// in the test before, is collected in Errors and the call returns.
TEST_F(DupFiles, ReplacingFromAVanishedFileIsAClearError)
{
    if (!Ready())
        return;
    const QString other = dir + QStringLiteral("/dup.mp3");
    ASSERT_TRUE(Encode(other, 32, QStringLiteral("O")));
    Title({1, 1, 10, "Kept", "K", nullptr, 128, false, 1}, dir + QStringLiteral("/gone.mp3"));
    Title({2, 1, 11, "Dupe", "K", nullptr, 32, false, 1}, other);
    Commit();
    TDupActions act(TDupMode::Checksum);
    try {
        act.ReplaceByVersion(TDupSearch::Read({}).at(0), 1);
        // Reached if the call returns normally; without it a silent return would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("gone.mp3")));
    }
    // The title that was to be replaced must keep its file when there is nothing to replace it
    // with.
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(DupFiles, ArchivingGivesCollidingNamesUniqueNamesAndNeverOverwrites)
{
    if (!Ready())
        return;
    QDir().mkpath(dir + QStringLiteral("/a"));
    QDir().mkpath(dir + QStringLiteral("/b"));
    ASSERT_TRUE(Encode(dir + QStringLiteral("/a/song.mp3"), 64, QStringLiteral("A")));
    ASSERT_TRUE(Encode(dir + QStringLiteral("/b/song.mp3"), 96, QStringLiteral("B")));
    const QString dest = dir + QStringLiteral("/archive");
    QDir().mkpath(dest);
    {
        // The block closes the file at its end, so its content is on disk before the archive looks
        // at the folder.
        QFile old(dest + QStringLiteral("/song.mp3"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
    }
    QList<TDupTitle> titles;
    // No file is made for c, so the third title stands for one that vanished.
    for (const char* sub : {"a", "b", "c"}) {
        TDupTitle t;
        t.FileName = dir + QLatin1Char('/') + QLatin1String(sub) + QStringLiteral("/song.mp3");
        t.ArtistName = QStringLiteral("Anna");
        titles << t;
    }
    TDupArchive arch;
    // One failure is enough for false, even though the other two titles were copied.
    EXPECT_FALSE(arch.Run(dest, titles));
    EXPECT_EQ(arch.Copied, 2);
    EXPECT_EQ(arch.Failed, 1) << "the vanished file of c/";
    ASSERT_EQ(arch.Errors.size(), 1);
    // An error entry starts with the source path, followed on a new line by an arrow and the
    // reason.
    EXPECT_TRUE(arch.Errors[0].startsWith(titles[2].FileName + QStringLiteral("\n--> ")));
    QFile old(dest + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep me"));
    // The file that was there before and two copies: all three wanted the name song.mp3, so two
    // had to get another one.
    EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 3);
    // Archiving copies and does not move, so the sources must still be there.
    EXPECT_TRUE(QFileInfo::exists(titles[0].FileName));
    EXPECT_TRUE(QFileInfo::exists(titles[1].FileName));
}

TEST_F(DupFiles, AnArchiveFolderThatCannotBeWrittenListsEveryTitle)
{
    if (!Ready() || mmktest::RunAgainAsOrdinaryUser())
        return;
    ASSERT_TRUE(Encode(dir + QStringLiteral("/song.mp3"), 64, QStringLiteral("A")));
    const QString dest = dir + QStringLiteral("/readonly");
    QDir().mkpath(dest);
    QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TDupTitle t;
    t.FileName = dir + QStringLiteral("/song.mp3");
    TDupArchive arch;
    // With a folder per album the first thing to fail is already the making of that folder, before
    // a byte is copied.
    arch.FolderForAlbum = true;
    t.AlbumName = QStringLiteral("Album");
    // The same title twice: the run must go on after the first failure and report both.
    EXPECT_FALSE(arch.Run(dest, {t, t}));
    QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(arch.Copied, 0);
    EXPECT_EQ(arch.Failed, 2);
    EXPECT_EQ(arch.Errors.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(t.FileName));
    // Neither an album folder nor a partial copy may remain; the filters let the listing show
    // folders and hidden names too.
    EXPECT_TRUE(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(DupFiles, AnArchiveFolderOnAFullFileSystemSaysSoAndLeavesNoPartialCopy)
{
    if (!Ready())
        return;
    // A small tmpfs of its own; where mounting is not allowed the case is skipped.
    const QString mnt = mmktest::FreshDir(QStringLiteral("dupfull"));
    if (mmktest::Run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt}).exitCode != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // The destructor unmounts on each way out of the test, a failed ASSERT included; otherwise the
    // mount would outlive the test.
    struct Unmount {
        QString at;
        ~Unmount() { mmktest::Run(QStringLiteral("umount"), {at}); }
    } unmount{mnt};
    const QString big = dir + QStringLiteral("/big.flac");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 256 KiB cannot fit into 64 KiB. The content is no audio, which does not matter here
        // because archiving copies the bytes as they are.
        f.write(QByteArray(256 * 1024, 'x'));
    }
    ASSERT_TRUE(Encode(dir + QStringLiteral("/small.mp3"), 64, QStringLiteral("S")));
    TDupTitle a, b;
    a.FileName = big;
    b.FileName = dir + QStringLiteral("/small.mp3");
    TDupArchive arch;
    // The large file comes first on purpose: the small one, about 8 KB for a second at 64 kbit/s,
    // fits afterwards only if the partial copy was removed and its space is free again.
    EXPECT_FALSE(arch.Run(mnt, {a, b}));
    EXPECT_EQ(arch.Failed, 1);
    EXPECT_EQ(arch.Copied, 1);
    ASSERT_EQ(arch.Errors.size(), 1);
    EXPECT_TRUE(arch.Errors[0].startsWith(big + QStringLiteral("\n--> ")));
    // The reason has to be the system's own text for a full disk, so the user learns why the copy
    // failed.
    EXPECT_TRUE(arch.Errors[0].endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << arch.Errors[0].toStdString();
    // Only the copy that fitted; the sources stay.
    EXPECT_EQ(QDir(mnt).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"small.mp3"});
    EXPECT_EQ(QFileInfo(big).size(), 256 * 1024);
}

TEST(DupArchivePaths, SubFoldersFollowTheBoxes)
{
    TDupTitle t;
    t.FileName = QStringLiteral("/m/x/07 Lied.mp3");
    // Names that cannot be folder names as they are. From the expected paths: "AC/DC :: more"
    // becomes "AC_DC", with the slash replaced and the part from the colons on dropped; "../Back"
    // becomes "_Back", so an album name cannot lead out of the archive folder.
    t.ArtistName = QStringLiteral("AC/DC :: more");
    t.AlbumName = QStringLiteral("../Back");
    // The last case shows that a compilation gets no artist folder even with both boxes set, which
    // keeps an album of many artists together.
    struct Case {
        bool artist, album, compilation;
        const char* path;
    } cases[] = {
        {false, false, false, "/arch/07 Lied.mp3"},
        {true, false, false, "/arch/AC_DC/07 Lied.mp3"},
        {true, true, false, "/arch/AC_DC/_Back/07 Lied.mp3"},
        {true, true, true, "/arch/_Back/07 Lied.mp3"},
    };
    for (const Case& c : cases) {
        TDupArchive a;
        a.FolderForArtist = c.artist;
        a.FolderForAlbum = c.album;
        t.Compilation = c.compilation;
        // The folder is passed with its final slash, and the path must not contain it twice.
        EXPECT_EQ(a.TargetPath(QStringLiteral("/arch/"), t).toStdString(), c.path);
    }
}

TEST(DupArchivePaths, AnAlbumOfSeveralDiscsSharesOneFolder)
{
    TDupTitle t;
    t.FileName = QStringLiteral("/m/x/07 Lied.mp3");
    TDupArchive a;
    a.FolderForAlbum = true;
    // The disc part is taken off whether it stands in brackets or bare, so the discs end in the
    // folder the plain album name would give.
    struct Case {
        const char* album;
        const char* path;
    } cases[] = {
        {"Live (disc 2)", "/arch/Live/07 Lied.mp3"},
        {"Live CD 2", "/arch/Live/07 Lied.mp3"},
        {"Live", "/arch/Live/07 Lied.mp3"},
        // A number that is no disc part stays.
        {"Live 2", "/arch/Live 2/07 Lied.mp3"},
    };
    for (const Case& c : cases) {
        t.AlbumName = QString::fromUtf8(c.album);
        EXPECT_EQ(a.TargetPath(QStringLiteral("/arch/"), t).toStdString(), c.path) << c.album;
    }
}

// These tests work on rows alone and need no audio tools, so they also run where the tests with
// files are skipped.
struct SameName : DupLibraryTest {};

// Titles 1 to 3 share a name, one of them in small letters, so the comparison must ignore case.
// "Outro" and "Intro (Live)" are different names and have to stay on their albums.
TEST_F(SameName, AnIntroOnThreeAlbumsEndsInOneAlbum)
{
    if (HasFatalFailure())
        return;
    Artist(1, QStringLiteral("Anna"));
    Album(10, 1, 1, QStringLiteral("Erstes"));
    Album(11, 1, 1, QStringLiteral("Zweites"));
    Album(12, 1, 1, QStringLiteral("Drittes"));
    Title({1, 1, 10, "Intro", nullptr, nullptr, 128, false, 60});
    Title({2, 1, 11, "Intro", nullptr, nullptr, 192, false, 60});
    Title({3, 1, 12, "intro", nullptr, nullptr, 128, false, 60});
    Title({4, 1, 12, "Outro", nullptr, nullptr, 128, false, 60});
    Title({5, 1, 11, "Intro (Live)", nullptr, nullptr, 128, false, 60});
    Commit();
    TDuplicateTracksfinder f;
    // The artist is the scope of the search; a finder without a scope refuses to run, as the next
    // test shows.
    f.SetArtistID(1);
    f.Execute();
    EXPECT_TRUE(f.Changed());
    // The merge rules keep one version in the album; a version they do not
    // keep goes to the trash folder.
    EXPECT_EQ(Column(QStringLiteral("select distinct t.albumid from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                    "where lower(t.trackname) = 'intro' and t.main = 1 and t.deleted = 0 and a.folderid <> 3")),
              QStringList{"10"});
    // Album 12 loses its intro but keeps its other title.
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 4 and main = 1 and deleted = 0")), QStringLiteral("12"));
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 5 and main = 1 and deleted = 0")), QStringLiteral("11"));
}

TEST_F(SameName, ProtectedTitlesStayAndAScopeIsNeeded)
{
    if (HasFatalFailure())
        return;
    Artist(1, QStringLiteral("Anna"));
    Album(10, 1, 1, QStringLiteral("Erstes"));
    Album(11, 1, 1, QStringLiteral("Zweites"));
    Title({1, 1, 10, "Intro", nullptr, nullptr, 128, false, 60});
    Title({2, 1, 11, "Intro", nullptr, nullptr, 128, false, 60});
    // Both titles would match by name; the flag on the second must hold it in album 11 whatever
    // becomes of the first.
    Exec(QStringLiteral("update title set IsProtected = 1 where trackid = 2"));
    Commit();
    TDuplicateTracksfinder none;
    // With neither artist nor album set the finder throws and does not fall back to the whole
    // library.
    EXPECT_THROW(none.Execute(), std::exception);
    TDuplicateTracksfinder f;
    f.SetArtistID(1);
    f.Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 2 and main = 1 and deleted = 0")), QStringLiteral("11"));
}

TEST_F(SameName, TwoOfOneNameInOneAlbumGoThroughATemporaryAlbum)
{
    if (HasFatalFailure())
        return;
    Artist(1, QStringLiteral("Anna"));
    Album(10, 1, 1, QStringLiteral("Erstes"));
    Title({1, 1, 10, "Intro", nullptr, nullptr, 128, false, 60});
    // Same name and album as title 1, with a higher bitrate and one second more, so the two still
    // have to count as versions of one title.
    Title({2, 1, 10, "Intro", nullptr, nullptr, 192, false, 61});
    Title({3, 1, 10, "Outro", nullptr, nullptr, 128, false, 60});
    Commit();
    TDuplicateTracksfinder f;
    // The scope is one album this time, so both versions start in the same place and there is no
    // second album to move one of them to.
    f.SetAlbumID(10);
    f.Execute();
    EXPECT_TRUE(f.Changed());
    // One live version outside the trash folder; the join also leaves out titles whose album is
    // deleted.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 "
                                    "where lower(t.trackname) = 'intro' and t.main = 1 and t.deleted = 0 and a.folderid <> 3")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 3 and main = 1 and deleted = 0")), QStringLiteral("10"));
    // Only the album itself is left: the temporary one is gone.
    EXPECT_EQ(Column(QStringLiteral("select albumid from album where artistid = 1 and main = 1 and deleted = 0 and folderid <> 3")),
              QStringList{"10"});
}

TEST_F(SameName, SmallAlbumsOfATouchedArtistAreMergedIntoOne)
{
    if (HasFatalFailure())
        return;
    Artist(1, QStringLiteral("Anna"));
    Artist(2, QStringLiteral("Bert"));
    // Anna: three single-title albums and one of two titles; one album of
    // three titles stays. Bert has only one small album: nothing to merge.
    const char* albums[] = {"Eins", "Zwei", "Drei", "Vier", "Fünf"};
    for (int i = 0; i < 5; ++i)
        Album(10 + i, 1, 1, QString::fromUtf8(albums[i]));
    Album(20, 2, 1, QStringLiteral("Solo"));
    // Titles per album: one each in 10, 11 and 12, two in 13, three in 14 for Anna, and one in 20
    // for Bert.
    const TTitleRow titles[] = {{1, 1, 10, "A", nullptr, nullptr, 128, false, 60}, {2, 1, 11, "B", nullptr, nullptr, 128, false, 60},
                                {3, 1, 12, "C", nullptr, nullptr, 128, false, 60}, {4, 1, 13, "D", nullptr, nullptr, 128, false, 60},
                                {5, 1, 13, "E", nullptr, nullptr, 128, false, 60}, {6, 1, 14, "F", nullptr, nullptr, 128, false, 60},
                                {7, 1, 14, "G", nullptr, nullptr, 128, false, 60}, {8, 1, 14, "H", nullptr, nullptr, 128, false, 60},
                                {9, 2, 20, "I", nullptr, nullptr, 128, false, 60}};
    for (const TTitleRow& t : titles)
        Title(t);
    // Sets the stored counts to what was just inserted: 1, 1, 1, 2 and 3 for Anna's albums, 1 for
    // Bert's.
    Exec(QStringLiteral("update album set trackcount = (select count(*) from title where title.albumid = album.albumid)"));
    Commit();
    for (int artist : {1, 2}) {
        TDuplicateTracksfinder f;
        f.SetArtistID(artist);
        // The limit is inclusive: album 13 with its two titles is still merged, album 14 with
        // three is not.
        f.SetUnifyTrackCount(2);
        f.Execute();
    }
    // The merged album is found by its translated name, so the test asks for the same text through
    // tr and does not depend on the language set.
    const QStringList merged = Column(QStringLiteral("select t.trackid from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                                     "and a.deleted = 0 where a.AlbumName = ? and t.main = 1 and t.deleted = 0 "
                                                     "order by t.trackid"),
                                      {QObject::tr("Unbekanntes Album")});
    // Titles 1 to 5 come from the four small albums, 10 to 13.
    EXPECT_EQ(merged, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(QStringLiteral("select distinct albumid from title where trackid in (6, 7, 8) and main = 1 and deleted = 0")),
              QStringList{"14"});
    // Bert's one small album has no other to be merged with, so title 9 stays in album 20 and is
    // not moved to an unnamed one.
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 9 and main = 1 and deleted = 0")), QStringLiteral("20"));
}

} // namespace
