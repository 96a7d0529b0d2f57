// The export of library titles into a folder or onto a device: the folder
// levels by the node the titles come from, the export masks, the library's
// values written into the copies, the failure file, and the recent folders.
#include "LibrarySyncFixture.h"
#include "common/LingeringTool.h"

#include "core/Registry.h"
#include "sync/DirectoryExport.h"

#include <QStringDecoder>

#include <unistd.h>

using namespace librarysync;

namespace {

struct DirectoryExportTest : SyncTest {
    QMap<QString, QString> SendTo(const QString& to, const QStringList& options, int* exitCode = nullptr)
    {
        const auto r = Cli(QStringList{QStringLiteral("sendto"), to} + options);
        if (exitCode)
            *exitCode = r.exitCode;
        else
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        QMap<QString, QString> rows;
        for (const QString& l : Lines(r.out)) {
            const QString k = l.section(QLatin1Char('|'), 0, 0);
            rows[k] = rows.contains(k) ? rows[k] + QLatin1Char('\n') + l.section(QLatin1Char('|'), 1) : l.section(QLatin1Char('|'), 1);
        }
        return rows;
    }
    QString AlbumId() { return Sql(QStringLiteral("select albumid from album where albumname = 'Drive'")); }
    QString ArtistId() { return Sql(QStringLiteral("select artistid from artist where artistname = 'Anna'")); }
};

QString ProbeTags(const QString& file)
{
    return mmktest::Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags=artist,title,album,track", "-of",
                                                    "default=nw=1", file})
        .out;
}

} // namespace

TEST_F(DirectoryExportTest, TheNodeChoosesTheFolderLevelsAndTheMasksNameTheCopies)
{
    const QString mask = QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%");
    struct Case {
        QString node;
        QStringList extra;
        QStringList files;
    } cases[] = {
        // An album node: only the album level of the folder rules.
        {QStringLiteral("album=") + AlbumId(), {QStringLiteral("ExportNoSubfolder=false")}, {"Drive/01 Road.mp3", "Drive/02 Night.mp3", "Drive/03 Rain.mp3"}},
        // An artist node: artist and album.
        {QStringLiteral("artist=") + ArtistId(), {}, {"Anna/Drive/01 Road.mp3", "Anna/Drive/02 Night.mp3", "Anna/Drive/03 Rain.mp3"}},
        // No sub-folders: every copy directly in the target.
        {QStringLiteral("artist=") + ArtistId(), {QStringLiteral("ExportNoSubfolder=true")}, {"01 Road.mp3", "02 Night.mp3", "03 Rain.mp3"}},
        // A mask with a folder part lays out the folders itself, in place of the folder rules.
        {QStringLiteral("artist=") + ArtistId(),
         {QStringLiteral("ExportNoSubfolder=false"), QStringLiteral("ExportMaskNormal=%artist%/$num(%track%,2)")},
         {"Anna/01.mp3", "Anna/02.mp3", "Anna/03.mp3"}},
    };
    for (const Case& c : cases) {
        const QString to = mmktest::FreshDir(QStringLiteral("export"));
        const auto run = SendTo(to, QStringList{QStringLiteral("--node"), c.node, mask} + c.extra);
        EXPECT_EQ(FilesBelow(to), c.files) << c.node.toStdString() << " " << c.extra.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.contains(QStringLiteral("failed"))) << run.value(QStringLiteral("failed")).toStdString();
    }
}

TEST_F(DirectoryExportTest, TheCopiesCarryTheLibrarysValuesAndAnExistingFileIsReplaced)
{
    Ok({QStringLiteral("sql"), QStringLiteral("update title set trackname = 'Changed' where trackname = 'Road'")});
    const QString to = mmktest::FreshDir(QStringLiteral("export"));
    QDir().mkpath(to);
    QFile old(to + QStringLiteral("/01 Changed.mp3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const auto run = SendTo(to, {QStringLiteral("--node"), QStringLiteral("album=") + AlbumId(), QStringLiteral("ExportNoSubfolder=true"),
                                 QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%")});
    ASSERT_TRUE(QFileInfo(to + QStringLiteral("/01 Changed.mp3")).size() > 1000);
    const QString tags = ProbeTags(to + QStringLiteral("/01 Changed.mp3"));
    EXPECT_TRUE(tags.contains(QStringLiteral("title=Changed"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("artist=Anna"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("album=Drive"))) << tags.toStdString();
    // The source keeps its own tags.
    EXPECT_TRUE(ProbeTags(files[0]).contains(QStringLiteral("title=Road")));
}

TEST_F(DirectoryExportTest, AVanishedSourceIsReportedInTheFailureFileAndTheOthersAreCopied)
{
    ASSERT_TRUE(QFile::remove(files[1]));
    const QString to = mmktest::FreshDir(QStringLiteral("export"));
    const auto run = SendTo(to, {QStringLiteral("--node"), QStringLiteral("album=") + AlbumId(), QStringLiteral("ExportNoSubfolder=true"),
                                 QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%")});
    EXPECT_EQ(FilesBelow(to), QStringList({QStringLiteral("01 Road.mp3"), QStringLiteral("03 Rain.mp3")}));
    EXPECT_TRUE(run.value(QStringLiteral("failed")).startsWith(QStringLiteral("Fehler: Datei konnte nicht kopiert werden.\"") + files[1]))
        << run.value(QStringLiteral("failed")).toStdString();
    EXPECT_TRUE(run.value(QStringLiteral("message")).startsWith(QStringLiteral("1 Titel konnte(n) nicht kopiert werden.")))
        << run.value(QStringLiteral("message")).toStdString();
    QFile f(run.value(QStringLiteral("failures")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray data = f.readAll();
    ASSERT_TRUE(data.startsWith("\xFF\xFE"));
    auto decode = QStringDecoder(QStringDecoder::Utf16LE);
    const QString text = decode(data.mid(2));
    EXPECT_TRUE(text.contains(files[1])) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

TEST_F(DirectoryExportTest, ATargetThatCannotBeWrittenGetsNothingAndEveryTitleIsReported)
{
    const QString to = mmktest::FreshDir(QStringLiteral("locked"));
    // Locked for this process: immutable for root (who passes the permission
    // bits), without its write bit for anybody else.
    const bool root = geteuid() == 0;
    const bool locked = root ? mmktest::Run(QStringLiteral("chattr"), {"+i", to}).exitCode == 0
                             : QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Unlock {
        QString dir;
        bool root;
        ~Unlock()
        {
            if (root)
                mmktest::Run(QStringLiteral("chattr"), {"-i", dir});
            else
                QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    } unlock{to, root};
    QFile probe(to + QStringLiteral("/probe"));
    if (!locked || probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "the folder cannot be locked here";
    }
    const auto run = SendTo(to, {QStringLiteral("--node"), QStringLiteral("album=") + AlbumId(), QStringLiteral("ExportNoSubfolder=true")});
    EXPECT_TRUE(FilesBelow(to).isEmpty());
    EXPECT_TRUE(run.value(QStringLiteral("message")).startsWith(QStringLiteral("3 Titel konnte(n) nicht kopiert werden.")))
        << run.value(QStringLiteral("message")).toStdString();
    QFile f(run.value(QStringLiteral("failures")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(f.readAll().mid(2));
    for (const QString& file : files)
        EXPECT_TRUE(text.contains(file)) << file.toStdString() << "\n" << text.toStdString();
}

TEST_F(DirectoryExportTest, ATitleGoneFromTheLibraryStopsTheRunWithItsId)
{
    const QString to = mmktest::FreshDir(QStringLiteral("export"));
    int exitCode = 0;
    const QString first = Sql(QStringLiteral("select min(trackid) from title"));
    const auto run = SendTo(to, {QStringLiteral("--titles"), first + QStringLiteral(",987654"), QStringLiteral("ExportNoSubfolder=true")}, &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(run.value(QStringLiteral("error")), QStringLiteral("track id=987654 not found (0)"));
    // What was copied before stays.
    EXPECT_EQ(FilesBelow(to).size(), 1);
}

TEST_F(DirectoryExportTest, ADeviceTargetReceivesTheCopiesThroughTheDeviceLayer)
{
    const QString root = mmktest::FreshDir(QStringLiteral("devices"));
    RegistryWriteString(QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root);
    QDir().mkpath(root + QStringLiteral("/Phone/Card/Music"));
    const auto run = SendTo(QStringLiteral("Phone/Card/Music"), {QStringLiteral("--node"), QStringLiteral("album=") + AlbumId(),
                                                                QStringLiteral("ExportNoSubfolder=false"),
                                                                QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%")});
    EXPECT_EQ(FilesBelow(root + QStringLiteral("/Phone/Card/Music")),
              QStringList({QStringLiteral("Drive/01 Road.mp3"), QStringLiteral("Drive/02 Night.mp3"), QStringLiteral("Drive/03 Rain.mp3")}))
        << run.value(QStringLiteral("failed")).toStdString();
    EXPECT_TRUE(ProbeTags(root + QStringLiteral("/Phone/Card/Music/Drive/02 Night.mp3")).contains(QStringLiteral("title=Night")));
}

TEST(DirectoryExportFolders, TheRecentFoldersKeepTheirFirstNineInPlace)
{
    struct Case {
        QStringList before;
        QString used;
        QStringList after;
    } cases[] = {
        {{}, QStringLiteral("&/m"), {"/m"}},
        {{"/a", "/b", "/c"}, QStringLiteral("/b"), {"/a", "/b", "/c"}},
        {{"/a", "/b"}, QStringLiteral("/n"), {"/n", "/a", "/b"}},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}, QStringLiteral("/10"),
         {"/10", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}, QStringLiteral("/new"),
         {"/new", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
    };
    for (const Case& c : cases) {
        QStringList folders = c.before;
        TDirectoryExport::AddRecentFolder(folders, c.used);
        EXPECT_EQ(folders, c.after) << c.used.toStdString();
    }
}

TEST(DirectoryExportFolders, MoreThanFiveEncoderErrorsAreCutToFourAndACount)
{
    TDirectoryExport job;
    EXPECT_EQ(job.ResultMessage(), QString());
    for (int i = 1; i <= 7; ++i)
        job.TranscodeErrors << QStringLiteral("e%1").arg(i);
    const QStringList lines = job.ResultMessage().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("0 Titel konnte(n) nicht kopiert werden."));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              QStringList({QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3"), QStringLiteral("e4"), QStringLiteral("(+ 3 weitere)")}));
}

TEST_F(DirectoryExportTest, TranscodedCopiesReplaceThePlainCopiesAlsoForTheSameType)
{
    const QString album = QStringLiteral("album=") + AlbumId();
    const QString mask = QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%");
    // Decoding to WAV: only the encoded files stay.
    QString to = mmktest::FreshDir(QStringLiteral("export"));
    SendTo(to, {QStringLiteral("--node"), album, mask, QStringLiteral("ExportNoSubfolder=true"), QStringLiteral("TranscodeOnExport=true"),
                QStringLiteral("TranscodeToWavOnExport=true")});
    EXPECT_EQ(FilesBelow(to), QStringList({QStringLiteral("01 Road.wav"), QStringLiteral("02 Night.wav"), QStringLiteral("03 Rain.wav")}));
    // MP3 to MP3 again when asked: the re-encoded file takes the copy's name.
    to = mmktest::FreshDir(QStringLiteral("export"));
    SendTo(to, {QStringLiteral("--node"), album, mask, QStringLiteral("ExportNoSubfolder=true"), QStringLiteral("TranscodeOnExport=true"),
                QStringLiteral("TranscodeToWavOnExport=false"), QStringLiteral("TranscodeMp3OnExport=true")});
    EXPECT_EQ(FilesBelow(to), QStringList({QStringLiteral("01 Road.mp3"), QStringLiteral("02 Night.mp3"), QStringLiteral("03 Rain.mp3")}));
    EXPECT_TRUE(ProbeTags(to + QStringLiteral("/02 Night.mp3")).contains(QStringLiteral("title=Night")));
}

// A Cancel while titles are being encoded: at the first progress (the first
// title handed to its encoder) and once an encoder has begun its work. The
// run reports its end only when every encoder it started has ended and been
// reaped, with what the encoder started itself, and no file of a title in
// hand stays behind (neither the encoder's part nor its input copy).
TEST_F(DirectoryExportTest, ACancelEndsEveryEncoderAndWhatItStartedBeforeTheRunEnds)
{
    const QString album = QStringLiteral("album=") + AlbumId();
    struct Case {
        const char* name;
        QStringList cancel;
    };
    const QString tools = mmktest::FreshDir(QStringLiteral("export-tools"));
    const QString encoder = mmktest::WriteLingeringTool(tools, QStringLiteral("enc"), QStringLiteral("sleep 20; cp \"$1\" \"$2\""));
    ASSERT_FALSE(encoder.isEmpty());
    for (const Case& c : {Case{"first progress", {QStringLiteral("--cancel-at"), QStringLiteral("1")}},
                          Case{"encoder at work", {QStringLiteral("--cancel-when"), tools + QStringLiteral("/enc.started")}}}) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(tools).entryList({QStringLiteral("enc.*")}, QDir::Files))
            QFile::remove(tools + QLatin1Char('/') + f);
        const QString to = mmktest::FreshDir(QStringLiteral("export"));
        const auto rows = SendTo(to, QStringList{QStringLiteral("--node"), album} + c.cancel +
                                         QStringList{QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%"), QStringLiteral("ExportNoSubfolder=true"),
                                                     QStringLiteral("TranscodeOnExport=true"), QStringLiteral("TranscodeToWavOnExport=false"),
                                                     QStringLiteral("TranscodeMp3OnExport=false"),
                                                     QStringLiteral("LAMECommandlineExport=") + encoder +
                                                         QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\""),
                                                     QStringLiteral("LAMECommandlineExportExtension=ogg")});
        EXPECT_EQ(rows.value(QStringLiteral("children")), QStringLiteral("0"));
        EXPECT_EQ(mmktest::LivingToolPrograms(tools), QStringList());
        EXPECT_FALSE(rows.contains(QStringLiteral("exported")));
        EXPECT_EQ(FilesBelow(to), QStringList());
    }
}
