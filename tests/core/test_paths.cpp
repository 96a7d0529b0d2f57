// Path pieces, existence tests, drive answers, file facts and associations.
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace mmktest;

namespace {

// Returns the path so that a call can be used inside an expression. EXPECT is used because gtest's
// ASSERT macros need a function that returns void.
QString WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    return path;
}

} // namespace

TEST(Paths, LongPathPrefixIsIdentity)
{
    // The lengths are 234 and 235 characters, and unc has 6 + 229 = 235. Long names, Windows forms
    // and the empty string must all come back unchanged.
    const QString p234 = QLatin1Char('/') + QString(233, QLatin1Char('a'));
    const QString p235 = QLatin1Char('/') + QString(234, QLatin1Char('a'));
    const QString unc = QStringLiteral("//srv/") + QString(229, QLatin1Char('x'));
    for (const QString& p : {QString(), p234, p235, unc, QStringLiteral("\\\\?\\C:\\x"), QStringLiteral("/music/a.mp3")}) {
        EXPECT_EQ(AddLongPathPrefix(p), p);
        EXPECT_EQ(RemoveLongPathPrefix(p), p);
        // Applying it twice must change nothing either, since callers may pass a path that was
        // already treated.
        EXPECT_EQ(AddLongPathPrefix(AddLongPathPrefix(p)), p);
        EXPECT_EQ(ShortenLongPath(p), p);
    }
}

TEST(Paths, SplitPath)
{
    // The name is what follows the last slash, so a path that ends in one has an empty name. The
    // root keeps its slash as the folder, and colons have no special meaning.
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/music/artist/a.mp3", "a.mp3", "/music/artist"},
        {"/a.mp3", "a.mp3", "/"},
        {"a.mp3", "a.mp3", ""},
        {"/music/", "", "/music"},
        {"", "", ""},
        {"rel/dir/x", "x", "rel/dir"},
        {"/a:b/c:d", "c:d", "/a:b"},
    };
    for (const Case& c : cases) {
        QString name, folder;
        SplitPath(QString::fromUtf8(c.path), name, folder);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        // The two single functions must agree with the combined one in every case.
        EXPECT_EQ(SplitPathGetName(QString::fromUtf8(c.path)), name);
        EXPECT_EQ(SplitPathGetFolder(QString::fromUtf8(c.path)), folder);
    }
}

TEST(Paths, PathPieces)
{
    // Trailing slashes do not count for the last part, but RemoveFileExt leaves them alone. A dot
    // in a folder name is no extension, while ".hidden" counts as one completely, so "/x/.hidden"
    // becomes "/x/". StripDrivePart gives nothing for the relative "ab", and takes the two leading
    // slashes off "//srv".
    struct Case {
        const char* in;
        const char* lastPart;
        const char* stripped;
        const char* noExt;
    } cases[] = {
        {"/music/artist/", "artist", "/music/artist", "/music/artist/"},
        {"/music/artist/a.mp3", "a.mp3", "/music/artist/a.mp3", "/music/artist/a"},
        {"/", "/", "", "/"},
        {"", "", "", ""},
        {"ab", "ab", "", "ab"},
        {"/ab", "ab", "/ab", "/ab"},
        {"/a.b/c", "c", "/a.b/c", "/a.b/c"},
        {"//srv/share/x.flac", "x.flac", "srv/share/x.flac", "//srv/share/x"},
        {"/music///", "music", "/music", "/music///"},
        {"/x/.hidden", ".hidden", "/x/.hidden", "/x/"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(ExtractLastPathPart(in), QString::fromUtf8(c.lastPart)) << c.in;
        EXPECT_EQ(StripDrivePart(in), QString::fromUtf8(c.stripped)) << c.in;
        EXPECT_EQ(RemoveFileExt(in), QString::fromUtf8(c.noExt)) << c.in;
    }
    // Only a doubled slash at the end is removed, and then both go. A single one stays.
    EXPECT_EQ(RemoveTrailingDoubleBackslash(QStringLiteral("/a//")), QStringLiteral("/a"));
    EXPECT_EQ(RemoveTrailingDoubleBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    EXPECT_EQ(RemoveTrailingDoubleBackslash(QString()), QString());
}

TEST(Paths, IsPathInFolder)
{
    // Whole path parts are compared, so "/MusicA" is not in "/Music" although the text begins the
    // same. A folder counts as being in itself, and an empty folder contains nothing, not even the
    // empty path.
    struct Case {
        const char* path;
        const char* folder;
        bool in;
    } cases[] = {
        {"/Music/A", "/Music", true},
        {"/Music/A", "/Music/", true},
        {"/Music", "/Music", true},
        {"/MusicA", "/Music", false},
        {"/Music", "/Music/A", false},
        {"/music/A", "/Music", false}, // different folders on a case-sensitive file system
        {"/Music/A", "", false},
        {"", "", false},
        {"/", "/", true},
        {"/x/y/z.mp3", "/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.in)
            << c.path << " in " << c.folder;
}

TEST(Paths, SafeFileExistsAnswersOnlyForRegularFiles)
{
    const QString dir = FreshDir(QStringLiteral("exists"));
    const QString file = WriteFile(dir + QStringLiteral("/a.mp3"), "x");
    const QString link = dir + QStringLiteral("/link.mp3");
    const QString dangling = dir + QStringLiteral("/dangling.mp3");
    // A link counts by what it points to: one to a regular file exists, one that leads nowhere
    // does not.
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent/zz", QFile::encodeName(dangling).constData()), 0);
    // Up to the zero character this is the name of an existing file. A C call would stop reading
    // there and say yes, so the full name has to be checked first.
    QString withNul = file;
    withNul += QChar(0);
    withNul += QStringLiteral("junk");

    // The very long name is beyond what the system takes as a path, and "/below" treats a plain
    // file as a folder. Both must give a plain no instead of an error.
    struct Case {
        QString name;
        bool exists;
    } cases[] = {
        {file, true},
        {link, true},
        {dangling, false},
        {dir, false},
        {QString(), false},
        {QStringLiteral("   "), false},
        {dir + QStringLiteral("/missing.mp3"), false},
        {withNul, false},
        {QLatin1Char('/') + QString(5000, QLatin1Char('x')), false},
        {file + QStringLiteral("/below"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFileExists(c.name), c.exists) << c.name.left(80).toStdString();
        // GetShortFileName answers for folders too, while SafeFileExists does not. That is why dir
        // is the one name where the two differ.
        EXPECT_EQ(GetShortFileName(c.name).isEmpty(), !(c.exists || c.name == dir)) << c.name.left(80).toStdString();
    }
    EXPECT_EQ(GetLongFileName(dir), dir);
    EXPECT_EQ(GetLongFileName(dir + QStringLiteral("/missing")), QString());
}

TEST(Paths, AllFoldersExist)
{
    const QString a = FreshDir(QStringLiteral("fa"));
    const QString b = FreshDir(QStringLiteral("fb"));
    const QString f = WriteFile(a + QStringLiteral("/file"), "x");
    // Every entry between the semicolons must be an existing folder. An empty or blank entry, even
    // one made by a trailing semicolon, fails the whole list, and so does a plain file.
    struct Case {
        QString list;
        bool ok;
    } cases[] = {
        {a, true},
        {a + QLatin1Char(';') + b, true},
        {a + QStringLiteral(";;") + b, false},
        {a + QStringLiteral("; ;") + b, false},
        {a + QLatin1Char(';'), false},
        {QString(), false},
        {a + QLatin1Char(';') + f, false},
        {a + QStringLiteral(";/nonexistent/q"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllFoldersExist(c.list), c.ok) << c.list.toStdString();
}

TEST(Paths, DrivesAnswerForPosixPaths)
{
    const QString home = TestHome();
    EXPECT_FALSE(IsRemovableDrive(home));
    EXPECT_TRUE(IsVolumeReady(home));
    // A path that does not exist yet still lies on a volume that is ready, so a folder about to be
    // created passes. The free space further down behaves differently and gives 0 for a missing
    // folder.
    EXPECT_TRUE(IsVolumeReady(home + QStringLiteral("/not/yet/created")));
    EXPECT_TRUE(IsVolumeReady(QStringLiteral("relative")));
    EXPECT_TRUE(IsDriveAvailable(home));
    // Without an absolute POSIX path there is no drive to ask about, so the empty string and a
    // Windows path both give 0.
    EXPECT_EQ(GetPathDriveType(QString()), 0);
    EXPECT_EQ(GetPathDriveType(QStringLiteral("C:\\music")), 0);
    EXPECT_EQ(GetPathDriveType(home), 3);

    EXPECT_GT(GetDiskFreeBytes(home), 0);
    EXPECT_EQ(GetDiskFreeBytes(home + QStringLiteral("/missing/folder")), 0);
    EXPECT_EQ(GetDiskFreeBytes(QString()), 0);
}

TEST(Paths, FileDatesAndSizes)
{
    const QString dir = FreshDir(QStringLiteral("facts"));
    const QString file = WriteFile(dir + QStringLiteral("/a.bin"), QByteArray(1234, 'z'));
    const qint64 when = 1700000000; // 2023-11-14 22:13:20 UTC
    // Access and modification time get the same value, so the current time left in either of them
    // cannot confuse the result.
    struct utimbuf times {when, when};
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &times), 0);

    // Dates are day numbers in local time, so the expected value is converted the same way and the
    // test holds in any time zone. The tolerance of 1e-8 days is a little under one millisecond.
    const double expected = DateTimeToDayNumber(QDateTime::fromSecsSinceEpoch(when).toLocalTime());
    EXPECT_NEAR(GetFileDateTime(file), expected, 1e-8);
    EXPECT_NEAR(GetFileDateTimeSafe(file), expected, 1e-8);
    EXPECT_NEAR(FileTimeToLocalDateTime(when, 0), expected, 1e-8);
    // Half a second more is half a second's fraction of a day.
    EXPECT_NEAR(FileTimeToLocalDateTime(when, 500000000) - expected, 0.5 / 86400.0, 1e-8);
    // A time beyond what a date can hold must throw and not wrap round to a wrong date.
    EXPECT_THROW(FileTimeToLocalDateTime(std::numeric_limits<qint64>::max()), EMelomark);

    // The plain function throws for a missing file, while the Safe one returns 0.0. Callers of the
    // latter must therefore read 0.0 as "no date".
    EXPECT_THROW(GetFileDateTime(dir + QStringLiteral("/missing")), EMelomark);
    EXPECT_EQ(GetFileDateTimeSafe(dir + QStringLiteral("/missing")), 0.0);
    EXPECT_EQ(GetFileDateTimeSafe(QString()), 0.0);

    EXPECT_EQ(GetFileSize64(file), 1234);
    // A folder has a size of its own in the file system, but here it counts as 0, just like a
    // missing file.
    EXPECT_EQ(GetFileSize64(dir), 0);
    EXPECT_EQ(GetFileSize64(dir + QStringLiteral("/missing")), 0);
    EXPECT_EQ(GetFileSize64(QString()), 0);
}

TEST(Paths, FileTypeNameAndSize)
{
    const QString dir = FreshDir(QStringLiteral("types"));
    const QString mp3 = WriteFile(dir + QStringLiteral("/song.mp3"), QByteArray(100, '\0'));
    const QString odd = WriteFile(dir + QStringLiteral("/thing.zzqqxx"), QByteArray(10, 'a'));
    // Both start with leftover values, so the checks below prove that they are set anew on each
    // call, also when there is nothing to report.
    QString type = QStringLiteral("stale");
    int size = 77;
    GetFileTypeNameAndSize(mp3, type, size);
    EXPECT_FALSE(type.isEmpty());
    EXPECT_EQ(size, 100);
    GetFileTypeNameAndSize(odd, type, size);
    EXPECT_TRUE(type.isEmpty());
    // The file has 10 bytes, yet its size is given as 0: without a known type neither value is
    // filled in.
    EXPECT_EQ(size, 0);
    GetFileTypeNameAndSize(dir + QStringLiteral("/missing.mp3"), type, size);
    EXPECT_TRUE(type.isEmpty());
    EXPECT_EQ(size, 0);
}

TEST(Paths, RemoveReadOnlyAttrKeepsOtherBits)
{
    const QString dir = FreshDir(QStringLiteral("ro"));
    const QString file = WriteFile(dir + QStringLiteral("/a.mp3"), "x");
    // Read-only for everyone. Only the owner's write bit may be added, which turns 0444 into 0644
    // and leaves group and others as they were.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    RemoveReadOnlyAttr(file);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask takes off the file type, which st_mode carries beside the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    RemoveReadOnlyAttr(dir + QStringLiteral("/missing")); // nothing to do, no error
    RemoveReadOnlyAttr(dir);                               // folders are left alone
}

TEST(Paths, ListAudioFilesTakesOneLevel)
{
    const QString dir = FreshDir(QStringLiteral("list"));
    QDir().mkpath(dir + QStringLiteral("/sub"));
    // A folder whose name ends like a song must not be listed.
    QDir().mkpath(dir + QStringLiteral("/folder.mp3"));
    for (const char* n : {"/a.mp3", "/b.FLAC", "/c.txt", "/sub/d.mp3", "/e.aif", "/noext"})
        WriteFile(dir + QString::fromUtf8(n), "x");
    // The found files are added to what the list already holds, so a caller who wants only the new
    // ones has to empty it first.
    QStringList list{QStringLiteral("kept")};
    ListAudioFiles(dir, list);
    // A folder is not read in a fixed order, so the list is sorted before it is compared.
    list.sort();
    EXPECT_EQ(list, (QStringList{dir + QStringLiteral("/a.mp3"), dir + QStringLiteral("/b.FLAC"),
                                 dir + QStringLiteral("/e.aif"), QStringLiteral("kept")}));
    QStringList none;
    // A missing folder and an empty name add nothing and raise no error.
    ListAudioFiles(dir + QStringLiteral("/missing"), none);
    ListAudioFiles(QString(), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(Paths, CanLoadImageFileByContent)
{
    const QString dir = FreshDir(QStringLiteral("img"));
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir + QStringLiteral("/p.png"), "PNG"));
    ASSERT_TRUE(img.save(dir + QStringLiteral("/j.jpg"), "JPEG"));
    ASSERT_TRUE(img.save(dir + QStringLiteral("/b.bmp"), "BMP"));
    // A picture under a misleading name is still a picture.
    QFile::copy(dir + QStringLiteral("/j.jpg"), dir + QStringLiteral("/cover.txt"));
    QFile jpg(dir + QStringLiteral("/j.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    // These 20 bytes are the true start of a JPEG, but no picture follows. A test of the first
    // bytes alone would accept the file, so the content has to be decoded.
    WriteFile(dir + QStringLiteral("/cut.jpg"), jpg.read(20));
    WriteFile(dir + QStringLiteral("/fake.jpg"), QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(200, '\x01'));
    WriteFile(dir + QStringLiteral("/text.png"), "just some text, not a picture");
    WriteFile(dir + QStringLiteral("/empty.png"), QByteArray());

    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"/p.png", true},     {"/j.jpg", true},     {"/b.bmp", true},      {"/cover.txt", true},
        {"/cut.jpg", false},  {"/fake.jpg", false}, {"/text.png", false},  {"/empty.png", false},
        {"/missing.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanLoadImageFile(dir + QString::fromUtf8(c.name)), c.ok) << c.name;
    // A folder is no picture either, and must be refused without an error.
    EXPECT_FALSE(CanLoadImageFile(dir));
}

TEST(Paths, FileExistsWithRetryAsksUntilCancel)
{
    // The test keeps its own pointer to the service, so that it can queue answers and afterwards
    // read what was asked.
    auto svc = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(svc);
    const QString dir = FreshDir(QStringLiteral("retry"));
    const QString missing = dir + QStringLiteral("/gone.mp3");
    // Retry leads to a second look and, as the file is still missing, to a second question. Cancel
    // then ends it, hence the two questions.
    svc->QueueAnswer(qbRetry);
    svc->QueueAnswer(qbCancel);
    EXPECT_FALSE(FileExistsWithRetry(missing));
    ASSERT_EQ(svc->Asked().size(), 2);
    const TQuestion q = svc->Asked().first();
    EXPECT_EQ(q.Caption, QStringLiteral("Melomark"));
    EXPECT_TRUE(q.Text.contains(QStringLiteral("\"") + missing + QStringLiteral("\"")));
    EXPECT_TRUE(q.Buttons.contains(qbRetry) && q.Buttons.contains(qbCancel));

    // Nobody answers (an unattended run, a closed box): asked once, then cancelled.
    svc->Clear();
    // With no answer queued the question must count as cancelled. If it counted as Retry, the loop
    // would never end.
    EXPECT_FALSE(FileExistsWithRetry(missing));
    EXPECT_EQ(svc->Asked().size(), 1);

    svc->Clear();
    const QString file = WriteFile(dir + QStringLiteral("/here.mp3"), "x");
    EXPECT_TRUE(FileExistsWithRetry(file));
    // A file that is there needs no question at all.
    EXPECT_TRUE(svc->Asked().isEmpty());
}

TEST(Paths, OpenWithCommandsPutTheDefaultFirstOnce)
{
    // The desktop files go where the search for applications looks first for the user's own, so
    // XDG_DATA_HOME must be set for the test.
    const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(apps);
    // The command comes from the main group, so the "other" of the action must not be taken.
    // Placeholders such as %U are cut off, while real options such as --play stay.
    WriteFile(apps + QStringLiteral("/mmkplayer.desktop"),
              "[Desktop Entry]\nType=Application\nName=P\nExec=mmkplayer --play %U\n[Desktop Action x]\nExec=other\n");
    WriteFile(apps + QStringLiteral("/mmkeditor.desktop"), "[Desktop Entry]\nType=Application\nName=E\nExec=mmkeditor %f\n");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir().mkpath(config);
    // The editor stands first among the added ones, but the default must lead the list. The player
    // is named in both groups and may still appear only once.
    WriteFile(config + QStringLiteral("/mimeapps.list"),
              "[Added Associations]\naudio/mpeg=mmkeditor.desktop;mmkplayer.desktop;missing.desktop;\n"
              "[Default Applications]\naudio/mpeg=mmkplayer.desktop\n");

    QStringList list;
    GetOpenWithCommands(QStringLiteral(".mp3"), list);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), QStringLiteral("mmkplayer --play"));
    EXPECT_EQ(list.count(QStringLiteral("mmkplayer --play")), 1);
    EXPECT_TRUE(list.contains(QStringLiteral("mmkeditor")));

    EXPECT_EQ(GetProgIDOpenCommand(QStringLiteral("mmkeditor.desktop")), QStringLiteral("mmkeditor"));
    EXPECT_EQ(GetProgIDOpenCommand(QStringLiteral("missing.desktop")), QString());
    // The id is a file name and not a path. One that climbs out of the applications folder must
    // find nothing.
    EXPECT_EQ(GetProgIDOpenCommand(QStringLiteral("../../etc/passwd")), QString());
    EXPECT_EQ(GetApplicationOpenCommand(QStringLiteral("mmkeditor")), QStringLiteral("mmkeditor"));
    // A name without a desktop file is taken as the command itself.
    EXPECT_EQ(GetApplicationOpenCommand(QStringLiteral("nosuchtool")), QStringLiteral("nosuchtool"));

    const QString song = WriteFile(FreshDir(QStringLiteral("assoc")) + QStringLiteral("/x.mp3"), "x");
    // The answer is the full open command with its options, not just the program's name.
    EXPECT_EQ(GetAssociatedExecutable(song), QStringLiteral("mmkplayer --play"));
    EXPECT_EQ(GetAssociatedExecutable(song + QStringLiteral(".missing")), QString());
    QStringList none;
    GetOpenWithCommands(QString(), none);
    EXPECT_TRUE(none.isEmpty());
}
