// A change of letter case through the driver, as a user meets it: the
// wording tool writes "Night Drive" over "night drive", the commit renames
// the files and their folders (the artist's folder with every album in it),
// merges into a folder of the new spelling that exists already without
// losing a file, and the next run settles a folder move that was cut short.
// Names differing only in case are different names on this file system.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/AppFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using importtest::Content;
using textlines::Lines;

// The names in a folder as the file system lists them.
QStringList CaseListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void CasePut(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

struct CommitCase : ::testing::Test {
    void SetUp() override
    {
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        // A library of its own, whatever ran before in this program.
        const QString db = GetApplicationDataFolder() + QStringLiteral("Melomark.db3");
        QFile::remove(db);
        QFile::remove(db + QStringLiteral("-journal"));
        src = mmktest::FreshDir(QStringLiteral("case-src"));
        lib = mmktest::FreshDir(QStringLiteral("case-lib"));
        const QString wav = mmktest::TestHome() + QStringLiteral("/case-tone.wav");
        const QStringList files = {importtest::ToneMp3(wav, src + "/a.mp3", "night drive", "city lights", "neon rain", 1),
                                   importtest::ToneMp3(wav, src + "/b.mp3", "night drive", "city lights", "last train", 2),
                                   importtest::ToneMp3(wav, src + "/c.mp3", "night drive", "other roads", "dust", 1)};
        const QString out = Ok(QStringList{"import"} + files);
        ASSERT_EQ(out.count("imported|"), 3) << out.toStdString();
        Ok({"settings", "set", "TargetDir", lib});
        ASSERT_TRUE(Ok({"commit"}).contains("summary|committed=3|failed=0"));
        // The library folder's own name follows the language: taken from
        // where the commit put the first title.
        const QString first = FileOf(1);
        ASSERT_TRUE(first.contains("/night drive/city lights/")) << first.toStdString();
        libFolder = first.left(first.indexOf("/night drive/"));
        cityAlbum = One("select albumid from album where albumname = 'city lights' and main = 1");
        otherAlbum = One("select albumid from album where albumname = 'other roads' and main = 1");
    }

    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    QString One(const QString& sql)
    {
        const QStringList l = Lines(Ok({"sql", sql}));
        return l.value(0);
    }
    QString FileOf(int id) { return One(QStringLiteral("select filename from title where trackid=%1 and main=1 and deleted=0").arg(id)); }
    // Title Case over the album's artist, album and titles, as the menu does.
    void TitleCase(const QString& albumId, bool artist = true)
    {
        const QString out = Ok({"batch", "wording", "--node", "album=" + albumId, QStringLiteral("cArtist=%1").arg(artist ? 1 : 0),
                                "cAlbum=1", "cTitle=1", "rCCCamelcase=1"});
        EXPECT_TRUE(out.contains("summary|changes=")) << out.toStdString();
    }
    // Every title's file is where its target says, and nothing else names it.
    void ExpectTitlesAtTheirTargets()
    {
        for (int id = 1; id <= 3; ++id) {
            const QString target = Ok({"target", QString::number(id)});
            EXPECT_EQ(FileOf(id), target) << id;
            EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
        }
    }

    QString src, lib, libFolder, cityAlbum, otherAlbum;
};

TEST_F(CommitCase, TheFoldersTakeTheNewCaseWithEverythingInThem)
{
    // Files no title names: the user's own, beside the album and the artist's albums.
    CasePut(libFolder + "/night drive/city lights/notes.txt", "mine");
    CasePut(libFolder + "/night drive/bootlegs/live.txt", "live");
    TitleCase(cityAlbum);
    EXPECT_EQ(Ok({"target", "1"}), libFolder + "/Night Drive/City Lights/Night Drive - City Lights - [01] - Neon Rain.mp3");
    // The artist's rename makes its other album wait as well; its row was
    // read before the artist's folder took its new name.
    const QString out = Ok({"commit"});
    EXPECT_TRUE(out.contains("summary|committed=3|failed=0")) << out.toStdString();

    EXPECT_FALSE(CaseListing(libFolder).contains("night drive")) << CaseListing(libFolder).join(',').toStdString();
    EXPECT_TRUE(CaseListing(libFolder).contains("Night Drive"));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive"), QStringList({"City Lights", "bootlegs", "other roads"}));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive/City Lights"),
              QStringList({"Night Drive - City Lights - [01] - Neon Rain.mp3", "Night Drive - City Lights - [02] - Last Train.mp3",
                           "notes.txt"}));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive/other roads"), QStringList({"Night Drive - other roads - [01] - dust.mp3"}));
    EXPECT_EQ(Content(libFolder + "/Night Drive/City Lights/notes.txt"), QByteArray("mine"));
    EXPECT_EQ(Content(libFolder + "/Night Drive/bootlegs/live.txt"), QByteArray("live"));
    ExpectTitlesAtTheirTargets();
    EXPECT_EQ(One("select count(*) from title where instr(filename, '/night drive/') > 0 or instr(sourcefilename, '/night drive/') > 0"), "0");

    // The album alone: the artist's folder stays as it is.
    TitleCase(otherAlbum, false);
    EXPECT_TRUE(Ok({"commit"}).contains("failed=0"));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive"), QStringList({"City Lights", "Other Roads", "bootlegs"}));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive/Other Roads"), QStringList({"Night Drive - Other Roads - [01] - Dust.mp3"}));
    ExpectTitlesAtTheirTargets();
}

TEST_F(CommitCase, PlaylistsOfTheAlbumsThatMoveAlongStillFindEveryFile)
{
    // The other album's title keeps its name: only its folders move.
    const QString dust = FileOf(3);
    const QString dustName = QFileInfo(dust).fileName();
    ASSERT_TRUE(dust.endsWith("/night drive/other roads/" + dustName)) << dust.toStdString();
    const QString lists = libFolder + "/lists";
    const QString inside = libFolder + "/night drive/inside.m3u";
    const struct {
        QString file;
        QByteArray text;
    } playlists[] = {
        {lists + "/relative.m3u", "#EXTM3U\n#EXTINF:1,dust\n../night drive/other roads/" + dustName.toUtf8() + "\n"},
        {lists + "/absolute.m3u8", "#EXTM3U\n#EXTINF:1,dust\n" + dust.toUtf8() + "\n"},
        {lists + "/both.pls", "[playlist]\nFile1=../night drive/other roads/" + dustName.toUtf8() + "\nFile2=" + dust.toUtf8()
                                  + "\nNumberOfEntries=2\nVersion=2\n"},
        // A list that moves with the folder: an entry that leaves the folder
        // and comes back by its old name needs the new one.
        {inside, "other roads/" + dustName.toUtf8() + "\n../night drive/other roads/" + dustName.toUtf8() + "\n"},
    };
    for (const auto& p : playlists) {
        CasePut(p.file, p.text);
        Ok({"playlist", "register", p.file});
    }
    // Registered and committed as the library's lists, naming the title.
    EXPECT_TRUE(Ok({"commit"}).contains("summary|committed=0|failed=0"));

    // The artist's new spelling, committed for the first album only.
    TitleCase(cityAlbum);
    const QString out = Ok({"commit", "CommitSelection=1,2"});
    EXPECT_TRUE(out.contains("summary|committed=2|failed=0")) << out.toStdString();
    EXPECT_FALSE(CaseListing(libFolder).contains("night drive")) << out.toStdString();
    const QString moved = libFolder + "/Night Drive/other roads/" + dustName;
    ASSERT_EQ(FileOf(3), moved);
    ASSERT_TRUE(QFileInfo::exists(moved));

    const QString insideNow = libFolder + "/Night Drive/inside.m3u";
    EXPECT_EQ(One("select filename from metadata where isplaylist = 1 and deleted = 0 and filename like '%inside.m3u'"), insideNow);
    const struct {
        QString file;
        QStringList paths;
    } want[] = {
        {lists + "/relative.m3u", {"../Night Drive/other roads/" + dustName}},
        {lists + "/absolute.m3u8", {moved}},
        {lists + "/both.pls", {"File1=../Night Drive/other roads/" + dustName, "File2=" + moved}},
        {insideNow, {"other roads/" + dustName, "other roads/" + dustName}},
    };
    for (const auto& w : want) {
        // Relative entries stay relative, absolute ones absolute.
        QStringList paths;
        for (const QString& l : QString::fromUtf8(Content(w.file)).split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts))
            if (w.file.endsWith(".pls") ? l.startsWith("File") : !l.startsWith('#'))
                paths << l;
        EXPECT_EQ(paths, w.paths) << w.file.toStdString();
        // Each names the title's file as it is spelled now.
        int entries = 0;
        for (const QString& e : Lines(Ok({"playlist", "read", w.file})))
            if (e.startsWith("entry|")) {
                EXPECT_EQ(e.section('|', 2, 2), moved) << w.file.toStdString();
                EXPECT_EQ(e.section('|', 5, 5), "3") << w.file.toStdString();
                ++entries;
            }
        EXPECT_EQ(entries, w.paths.size()) << w.file.toStdString();
    }
}

TEST_F(CommitCase, AFolderOfTheNewSpellingThatExistsTakesTheFilesAndLosesNone)
{
    // Two folders whose names differ only in case: both are the user's, and
    // the one of the new spelling holds a file of the same name as one in
    // the old folder.
    CasePut(libFolder + "/Night Drive/City Lights/keep.txt", "keep");
    CasePut(libFolder + "/Night Drive/City Lights/cover.txt", "new spelling");
    CasePut(libFolder + "/night drive/city lights/cover.txt", "old spelling");
    TitleCase(cityAlbum);
    const QString out = Ok({"commit"});
    EXPECT_TRUE(out.contains("summary|committed=3|failed=0")) << out.toStdString();

    EXPECT_EQ(CaseListing(libFolder + "/Night Drive/City Lights"),
              QStringList({"Night Drive - City Lights - [01] - Neon Rain.mp3", "Night Drive - City Lights - [02] - Last Train.mp3",
                           "cover.txt", "keep.txt"}));
    EXPECT_EQ(CaseListing(libFolder + "/Night Drive/other roads"), QStringList({"Night Drive - other roads - [01] - dust.mp3"}));
    EXPECT_EQ(Content(libFolder + "/Night Drive/City Lights/cover.txt"), QByteArray("new spelling"));
    EXPECT_EQ(Content(libFolder + "/Night Drive/City Lights/keep.txt"), QByteArray("keep"));
    // The file whose name is taken stays where it was; no title is left there.
    EXPECT_EQ(CaseListing(libFolder + "/night drive"), QStringList({"city lights"}));
    EXPECT_EQ(CaseListing(libFolder + "/night drive/city lights"), QStringList({"cover.txt"}));
    EXPECT_EQ(Content(libFolder + "/night drive/city lights/cover.txt"), QByteArray("old spelling"));
    ExpectTitlesAtTheirTargets();
}

TEST_F(CommitCase, AFolderMoveCutShortIsFollowedByTheNextRun)
{
    const QString list = libFolder + "/lists/cut.m3u";
    CasePut(list, ("#EXTM3U\n../night drive/other roads/" + QFileInfo(FileOf(3)).fileName() + "\n" + FileOf(1) + "\n").toUtf8());
    Ok({"playlist", "register", list});
    EXPECT_TRUE(Ok({"commit"}).contains("summary|committed=0|failed=0"));
    // A run renamed the artist's folder and stopped before the library
    // followed: the journal names the move.
    ASSERT_EQ(::rename(QFile::encodeName(libFolder + "/night drive").constData(),
                       QFile::encodeName(libFolder + "/Night Drive").constData()),
              0);
    const QString journal = mmktest::TestHome() + "/.local/share/MeloMK/commit.journal";
    CasePut(journal, ("folder|" + libFolder + "/night drive|" + libFolder + "/Night Drive\n").toUtf8());
    const QString out = Ok({"commit"});
    EXPECT_TRUE(out.contains("summary|committed=0|failed=0")) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal));
    for (int id = 1; id <= 3; ++id) {
        EXPECT_TRUE(FileOf(id).startsWith(libFolder + "/Night Drive/")) << FileOf(id).toStdString();
        EXPECT_TRUE(QFileInfo::exists(FileOf(id))) << FileOf(id).toStdString();
    }
    // The lists follow with the rows.
    EXPECT_EQ(QString::fromUtf8(Content(list)).split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts),
              QStringList({"#EXTM3U", "../Night Drive/other roads/" + QFileInfo(FileOf(3)).fileName(), FileOf(1)}));
}

} // namespace
