// Tag backup files: export format, purge, restore and broken files.
#include "TagTestUtil.h"

#include "common/TestEnv.h"
#include "core/QuestionService.h"
#include "core/WideStringHashMap.h"
#include "database/DBRegistry.h"
#include "database/LibraryLists.h"

#include <QDir>

using namespace dbtest;
using namespace tagtest;

namespace {

// Builds the expected file content byte by byte: UTF-16 with the low byte first, whatever the byte
// order of the machine, and no byte order mark. For example "Ä", U+00C4, becomes C4 00.
QByteArray Utf16(const QString& text)
{
    QByteArray b;
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The assertion needs a function returning void; on failure it leaves this helper, not the calling
// test. The file is closed when f goes out of scope.
void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Points the TargetDir setting at a fresh folder, from which GetTagMarkerFileName derives the
// backup folder, so each test starts without backup files. A scripted question service records the
// messages, which lets tests check whether the user was told something.
class TagBackup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        ClearTagTables();
        // The trailing slash belongs to the setting: the export test appends the folder name
        // directly to m_target.
        m_target = mmktest::FreshDir(QStringLiteral("music")) + QLatin1Char('/');
        TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TargetDir"), m_target);
        m_questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(m_questions);
    }
    void TearDown() override
    {
        SetQuestionService(nullptr);
        FreeGlobalConnection();
    }
    QString m_target;
    std::shared_ptr<TScriptedQuestionService> m_questions;
};

} // namespace

TEST_F(TagBackup, ExportWritesOneUtf16FilePerTag)
{
    // Tag 17 has a committed and a preview assignment, and both are exported. Tag 19 sits on a
    // deleted title and on one that is not main, so its file has a header but no paths. Tag 20 has
    // just a removed assignment and gets no file. That makes three files.
    AddTag(17, QStringLiteral("live"));
    AddTag(18, QStringLiteral(" Party"));
    TTagSupport::AddTagToGroup(18, 1);
    AddTag(19, QStringLiteral("only-deleted"));
    AddTag(20, QStringLiteral("no-live-assignment"));
    AddTitle(1, QStringLiteral("/music/a.mp3"));
    // With no file name of its own, the title is exported under the path in its other field.
    AddTitle(2, QString(), 1, 1, 1, 0, 1, QStringLiteral("/in/Ä b.flac"));
    AddTitle(3, QStringLiteral("/music/gone.mp3"), 1, 1, 0, 1);
    AddTitle(4, QStringLiteral("/music/variant.mp3"), 1, 1, 0, 0, 0);
    Assign(1, 17);
    Assign(2, 17, 1);
    Assign(2, 18);
    Assign(3, 19);
    Assign(4, 19);
    Assign(1, 20, 0, 1);
    const QString folder = GetTagMarkerFileName();
    EXPECT_EQ(folder, m_target + QStringLiteral(".Melomk.tag"));
    // Nothing has been exported yet, so asking for the folder name is what creates the folder.
    EXPECT_TRUE(QDir(folder).exists());
    QStringList written;
    // Switched off first, so that the check further down shows the full export switching it on.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("IncrementalTagBackup"), false);
    TTagSupport::ExportTaggedFiles(folder, nullptr, &written);
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/$TG17.mmk")),
              Utf16(QStringLiteral("#TAG=live\r\n#SYS=0\r\n/music/a.mp3\r\n/in/Ä b.flac\r\n")));
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/$TG18.mmk")), Utf16(QStringLiteral("#TAG= Party\r\n#SYS=1\r\n/in/Ä b.flac\r\n")));
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/$TG19.mmk")), Utf16(QStringLiteral("#TAG=only-deleted\r\n#SYS=0\r\n")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/$TG20.mmk")));
    EXPECT_TRUE(GetIncrementalTagBackup());

    // A selected export leaves the flag alone.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("IncrementalTagBackup"), false);
    // The selection works by id; the name may stay empty.
    TTagList selected{{QString(), 17}};
    written.clear();
    TTagSupport::ExportTaggedFiles(folder, &selected, &written);
    EXPECT_EQ(written, QStringList{folder + QStringLiteral("/$TG17.mmk")});
    EXPECT_FALSE(GetIncrementalTagBackup());
}

TEST_F(TagBackup, ExportRecreatesAVanishedTagRow)
{
    AddTitle(1, QStringLiteral("/music/a.mp3"));
    // Assigns a tag id that has no row in tags. The export has to create the row under a made-up
    // name in braces, since the file needs a name in its header.
    Assign(1, 9);
    const QString folder = GetTagMarkerFileName();
    TTagSupport::ExportTaggedFiles(folder, nullptr, nullptr);
    const QString name = Scalar(QStringLiteral("select TagName from tags where TagID = 9"));
    EXPECT_TRUE(name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}'))) << name.toStdString();
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/$TG9.mmk")), Utf16(QStringLiteral("#TAG=") + name + QStringLiteral("\r\n#SYS=0\r\n/music/a.mp3\r\n")));
}

TEST_F(TagBackup, PurgeDeletesFilesOfTagsWithoutRow)
{
    AddTag(1, QStringLiteral("kept"));
    AddTag(2, QStringLiteral("marked"), 0, 1);
    const QString folder = GetTagMarkerFileName() + QLatin1Char('/');
    for (int id : {1, 2, 3})
        WriteBytes(folder + QStringLiteral("$TG%1.mmk").arg(id), Utf16(QStringLiteral("#TAG=x\r\n#SYS=0\r\n")));
    WriteBytes(folder + QStringLiteral("notes.txt"), "keep");
    // What counts is whether a tag row exists at all: the file of tag 2 stays although its row is
    // marked deleted, and the file of tag 3 goes. Files that do not follow the backup naming are
    // left alone.
    TTagSupport::PurgeTagBackupFiles();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("$TG1.mmk")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("$TG2.mmk")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("$TG3.mmk")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.txt")));
}

TEST_F(TagBackup, RoundTripBringsEveryAssignmentBackAsPreview)
{
    AddTag(1, QStringLiteral(" Hauptsammlung"));
    TTagSupport::AddTagToGroup(1, 1);
    AddTag(5, QStringLiteral("rock"));
    AddTag(6, QStringLiteral("100% live"));
    AddTag(7, QStringLiteral(" PLAYLIST"));
    TTagSupport::AddTagToGroup(7, 2);
    for (int t = 1; t <= 4; ++t)
        AddTitle(t, QStringLiteral("/music/Track %1.mp3").arg(t));
    Assign(1, 1);
    Assign(2, 1);
    Assign(1, 5);
    Assign(3, 5, 1);
    Assign(4, 6);
    Assign(2, 7);
    // Pairs each track with the tag name rather than the tag id, because the restored tags may get
    // other ids.
    const QStringList before = Column(QStringLiteral("select t.trackid || ':' || g.TagName from tagrel t, tags g where "
                                                     "g.TagID = t.tagid and t.deleted = 0 order by 1"));
    const QString folder = GetTagMarkerFileName();
    TTagSupport::ExportTaggedFiles(folder, nullptr, nullptr);

    // A new library: the same files under other ids and in another letter case.
    Exec(QStringLiteral("delete from tagrel"));
    Exec(QStringLiteral("delete from tags"));
    Exec(QStringLiteral("delete from grouprel"));
    // New track ids and upper-case paths mean that a match can come about only through the file
    // name, compared without regard to case.
    Exec(QStringLiteral("update title set trackid = trackid + 100, filename = upper(filename)"));
    // Must be loaded after the update, as it connects the file names with the track ids now valid.
    auto map = LoadTrackFileNameMap(1.0);
    // The result counts restored tags, one per file. Subtracting 100 below makes the pairs
    // comparable with those from before.
    EXPECT_EQ(TTagSupport::RestoreTagBackups(folder, *map, true), 4);
    EXPECT_EQ(Column(QStringLiteral("select (t.trackid - 100) || ':' || g.TagName from tagrel t, tags g where "
                                    "g.TagID = t.tagid and t.deleted = 0 order by 1")),
              before);
    // Even assignments that were committed before the backup come back as previews and wait for a
    // commit.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tagrel where preview <> 1 or deleted <> 0")), QStringLiteral("0"));
    // The group membership was deleted as well, so the library and the playlist tag must each
    // regain their own group through the restore.
    TTagList libs, system;
    TTagSupport::GetTagsOfGroup(1, libs);
    TTagSupport::GetTagsOfGroup(2, system);
    ASSERT_EQ(libs.size(), 1);
    EXPECT_EQ(libs[0].Name, QStringLiteral(" Hauptsammlung"));
    ASSERT_EQ(system.size(), 1);
    EXPECT_EQ(system[0].Name, QStringLiteral(" PLAYLIST"));
}

TEST_F(TagBackup, EmptyFolderTellsTheUserAndChangesNothing)
{
    AddTag(5, QStringLiteral("rock"));
    Assign(1, 5);
    auto map = LoadTrackFileNameMap(1.0);
    const QString empty = mmktest::FreshDir(QStringLiteral("empty"));
    EXPECT_EQ(TTagSupport::RestoreTagBackups(empty, *map, false), 0);
    ASSERT_EQ(m_questions->Asked().size(), 1);
    EXPECT_EQ(m_questions->Asked().first().Text,
              QStringLiteral("Das gewählte Verzeichnis enthält keine Daten, die rückgesichert werden können."));
    EXPECT_EQ(TagRelRows(), QStringList{QStringLiteral("1:5:0:0")});
    // With the last argument true the same result comes without a message, so the number of
    // questions stays at 1.
    EXPECT_EQ(TTagSupport::RestoreTagBackups(empty, *map, true), 0);
    EXPECT_EQ(m_questions->Asked().size(), 1);
}

TEST_F(TagBackup, BrokenFilesAreSkippedAndNeverCostTheTags)
{
    AddTag(5, QStringLiteral("rock"));
    AddTitle(1, QStringLiteral("/music/a.mp3"));
    Assign(1, 5);
    auto map = LoadTrackFileNameMap(1.0);
    const QString dir = mmktest::FreshDir(QStringLiteral("broken")) + QLatin1Char('/');
    // Each file breaks one rule: no tag line, single-byte text, a byte order mark in front, a
    // system flag that is not a number, a blank name, and no content at all.
    WriteBytes(dir + QStringLiteral("$TG1.mmk"), Utf16(QStringLiteral("#SYS=0\r\n/music/a.mp3\r\n")));
    WriteBytes(dir + QStringLiteral("$TG2.mmk"), QByteArray("#TAG=utf8\r\n#SYS=0\r\n/music/a.mp3\r\n"));
    WriteBytes(dir + QStringLiteral("$TG3.mmk"), QByteArray("\xFF\xFE") + Utf16(QStringLiteral("#TAG=bom\r\n#SYS=0\r\n")));
    WriteBytes(dir + QStringLiteral("$TG4.mmk"), Utf16(QStringLiteral("#TAG=x\r\n#SYS=yes\r\n/music/a.mp3\r\n")));
    WriteBytes(dir + QStringLiteral("$TG5.mmk"), Utf16(QStringLiteral("#TAG=   \r\n#SYS=0\r\n")));
    WriteBytes(dir + QStringLiteral("$TG6.mmk"), QByteArray());
    // With no usable file the existing tags must stay untouched; they are not cleared in advance.
    EXPECT_EQ(TTagSupport::RestoreTagBackups(dir, *map, false), 0);
    EXPECT_EQ(TagRelRows(), QStringList{QStringLiteral("1:5:0:0")});
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("5:rock:0:0")});
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Tagname not provided in file ") + dir + QStringLiteral("$TG1.mmk")));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("TTagSupport.RestoreTagFromFile failed")));

    // One good file among them: the broken ones are skipped, the good one restored.
    WriteBytes(dir + QStringLiteral("$TG7.mmk"), Utf16(QStringLiteral("#Tag=jazz\n\n#sys=0\nunknown.mp3\n/MUSIC/A.MP3")));
    EXPECT_EQ(TTagSupport::RestoreTagBackups(dir, *map, true), 1);
    // The list no longer contains rock: a restore that succeeds replaces the earlier assignments
    // instead of adding to them.
    EXPECT_EQ(Column(QStringLiteral("select t.trackid || ':' || g.TagName || ':' || t.preview from tagrel t, tags g where g.TagID = t.tagid")),
              QStringList{QStringLiteral("1:jazz:1")});
    // The main library is there again after a restore.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grouprel where tagid = 1 and groupid = 1")), QStringLiteral("1"));
}
