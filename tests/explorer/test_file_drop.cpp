// File drops: files, folders, pictures and links offered as QMimeData,
// imported through the drop's own merge engine; counters, summary, and the
// refusals of bad input.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/QuestionService.h"
#include "core/test_web_server.h"
#include "explorer/FileDragDrop.h"
#include "import/ImportTestUtil.h"

#include "ExplorerFixture.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

using importtest::Column;
using importtest::Scalar;

// Gives exactly size bytes: the 8-byte PNG signature, then filler, so PngBody(900) is 8 signature
// bytes and 892 times 'x'. No picture can be decoded from it; tests may rest only on its
// signature, its length and the content type sent with it. The size must not be below 8.
QByteArray PngBody(int size)
{
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    b.append(QByteArray(size - 8, 'x'));
    return b;
}

// The fixture keeps ownership of the offered data in mime, while a drop gets a plain pointer to
// it. Drops are locals of the test bodies, so they are gone before the fixture and its data are
// destroyed.
struct FileDropTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        // The database file goes before the base SetUp runs, so a test starts without rows left by
        // an earlier one. Counts over the whole title table, such as the 2 previews of the first
        // test, depend on this.
        QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
        ToneLibraryTest::SetUp();
    }
    // DriverPrintsCountersAndSummary frees the connection itself before it starts the tool, so
    // this call must also work when the connection is already gone.
    void TearDown() override { FreeGlobalConnection(); }
    // The files of a test share one tone.wav in the test folder as their source and differ in path
    // and tags alone. The returned string serves the tests as the file's path.
    QString Mp3(const QString& path, const QString& artist, const QString& album, const QString& title, int track)
    {
        return importtest::ToneMp3(dir + QStringLiteral("/tone.wav"), path, artist, album, title, track);
    }
    // Lets ffmpeg draw a single red frame of 64x48. The folder is made first, because ffmpeg does
    // not create it, and -y keeps it from asking when the file exists. The output format follows
    // the ending of path, so a name ending in .png yields a PNG. A failed run is only recorded:
    // the path comes back either way.
    QString Jpeg(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=64x48",
                                                               "-frames:v", "1", path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return path;
    }
    // Offers local paths the way a file manager does, as a list of file URLs. A second call
    // deletes the data of the first, so a drop built on the earlier data must not be used after
    // it.
    QMimeData* Files(const QStringList& files)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        mime.reset(data);
        return data;
    }
    std::unique_ptr<QMimeData> mime;
};

// The tags say X and Y, but the drop is aimed at artist 50 and album 60. Both titles must end up
// under "Dropper", so the target wins over the tags, and the picture must be attached to album 60.
TEST_F(FileDropTest, FolderWithCoverOntoAnAlbum)
{
    if (!Ready())
        return;
    explorertest::Artist(50, QStringLiteral("Dropper"));
    explorertest::Album(60, 50, 1, QStringLiteral("Dropped Album"));
    // Artist 50 and album 60 are committed before the drop names them as its target.
    GlobalConnection->CommitTrans();
    const QString folder = dir + QStringLiteral("/drop");
    Mp3(folder + QStringLiteral("/01.mp3"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("One"), 1);
    Mp3(folder + QStringLiteral("/02.mp3"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Two"), 2);
    Jpeg(folder + QStringLiteral("/cover.jpg"));

    // The numbers after the data are artist, album and folder. Other tests pass -1 where a drop
    // has no such target.
    TFileDragDrop drop(Files({folder}), 50, 60, 1);
    QStringList list;
    drop.GetDroppedFiles(list, true);
    // Two music files and the cover: the dropped folder is replaced by its files and is no entry
    // itself.
    ASSERT_EQ(list.size(), 3);
    // Starts at 0, so the -1 expected below proves both that the progress callback ran and that
    // its last call carried -1 as the end mark.
    int lastPosition = 0;
    EXPECT_TRUE(drop.ImportDroppedFiles(true, true, [&](int p, int) { lastPosition = p; }, true, -1));
    EXPECT_EQ(lastPosition, -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview=1 and deleted=0")), QStringLiteral("2"));
    EXPECT_EQ(Column(QStringLiteral("select distinct a.artistname from title t, artist a where t.artistid=a.artistid and t.preview=1")),
              QStringList({"Dropper"}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData where DataType=2 and albumid=60")), QStringLiteral("1"));
    const TDropCounters& c = drop.Counters();
    // The cover is stored with the album and still counts under UnknownFormat, which is why 3
    // processed files split into 2 imported and 1 unknown. A stored side file does not raise
    // Imported.
    EXPECT_EQ(c.Processed, 3);
    EXPECT_EQ(c.Imported, 2);
    EXPECT_EQ(c.UnknownFormat, 1);
    EXPECT_TRUE(drop.Summary().startsWith(QStringLiteral("Dateien verarbeitet: 3\r\nErfolgreich importierte Dateien: 2\r\n")))
        << drop.Summary().toStdString();
    EXPECT_TRUE(drop.Summary().contains(QStringLiteral("Unbekanntes Dateiformat: 1\r\n")));
    // A counter at zero gets no line: nothing was refused here, so its heading must be absent.
    EXPECT_FALSE(drop.Summary().contains(QStringLiteral("Nicht importiert")));
}

TEST_F(FileDropTest, ExpandPutsAFoldersOwnFilesFirst)
{
    if (!Ready())
        return;
    const QString root = dir + QStringLiteral("/tree");
    QDir().mkpath(root + QStringLiteral("/a/b"));
    // The deepest file is created first, so the expected order cannot come from the order of
    // creation. Each QFile closes at the end of its round and leaves an empty file.
    for (const char* f : {"/a/b/3.txt", "/a/2.txt", "/1.txt"}) {
        QFile file(root + QLatin1String(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList list;
    // The folder's own 1.txt comes first, then those of /a, then those of /a/b: files before
    // subfolders on each level.
    CollectFolderFiles(root, list);
    EXPECT_EQ(list, QStringList({root + "/1.txt", root + "/a/2.txt", root + "/a/b/3.txt"}));
    // Mixes a plain file with a folder. The file stays as it is and the folder is expanded at its
    // place in the list.
    TFileDragDrop drop(Files({root + QStringLiteral("/1.txt"), root + QStringLiteral("/a")}), -1, -1, -1);
    EXPECT_TRUE(drop.HasFilesOrBitmap());
    EXPECT_FALSE(drop.HasURL());
    // The list still holds the three paths of the collector. Three are expected again, not six, so
    // the call must not add to what the caller passes in.
    drop.GetDroppedFiles(list, true);
    EXPECT_EQ(list, QStringList({root + "/1.txt", root + "/a/2.txt", root + "/a/b/3.txt"}));
}

TEST_F(FileDropTest, UnknownFolderAndMissingFile)
{
    if (!Ready())
        return;
    // The constructor itself checks the folder, and its message carries the number. FAIL is
    // reached only if it returned without throwing.
    try {
        TFileDragDrop bad(nullptr, -1, -1, 777);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("folder 777 not found"));
    }
    // Folder 2 is its own compilation folder, while folder 1 below leads to 2 as well. Null data
    // is accepted here, as a drop can get its files through the import call instead.
    TFileDragDrop onCompilations(nullptr, -1, -1, 2);
    EXPECT_EQ(onCompilations.CompilationFolderID(), 2);
    TFileDragDrop drop(nullptr, -1, -1, 1);
    EXPECT_EQ(drop.CompilationFolderID(), 2);
    // One path that does not exist, plus the two directory entries "." and "..", none of which may
    // become a title.
    const QStringList missing = {dir + QStringLiteral("/gone.mp3"), QStringLiteral("."), QStringLiteral("..")};
    // The count is taken beforehand rather than assumed, so titles already in the library do not
    // matter.
    const QString before = Scalar(QStringLiteral("select count(*) from title"));
    EXPECT_FALSE(drop.ImportDroppedFiles(true, false, {}, false, -1, &missing));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), before);
}

// Every file of a drop gets its answer, by the import's kinds, and the
// summary names the files that were not imported with their reasons: a
// music file the tag layer refuses is not imported (not of an unknown
// format), a side file dropped onto no album or artist is skipped, and a
// drop that a missing file ends answers the files it did not reach.
TEST_F(FileDropTest, EveryFileOfADropIsAnsweredAndTheSummaryNamesWhatWasNotImported)
{
    if (!Ready())
        return;
    const QString folder = dir + QStringLiteral("/answers");
    const QString good = Mp3(folder + QStringLiteral("/good.mp3"), QStringLiteral("Ann"), QStringLiteral("Alb"), QStringLiteral("One"), 1);
    const QString noise = folder + QStringLiteral("/noise.mp3"), notes = folder + QStringLiteral("/notes.txt"),
                  list = folder + QStringLiteral("/list.m3u");
    // The first element spells out std::pair to fix the element type for the braced ones after it.
    // noise.mp3 has a music ending but 4096 times 'x' as content, so it can only be refused on
    // reading. Each QFile closes with its round, which flushes the bytes before the import opens
    // the file.
    for (const auto& [file, bytes] : {std::pair{noise, QByteArray(4096, 'x')}, {notes, QByteArray("liner notes\n")},
                                      {list, QByteArray("#EXTM3U\n")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString scan = Jpeg(folder + QStringLiteral("/scan.jpg"));
    GlobalConnection->CommitTrans();
    QStringList shown;
    TFileDragDrop::SetSummaryHandler([&shown](const QString&, const QString& text, int) { shown << text; });
    // The summary handler is static and would outlive this test with a reference to shown. The
    // guard clears it even when an ASSERT leaves early, and being declared after shown it is
    // destroyed first.
    struct Restore {
        ~Restore() { TFileDragDrop::SetSummaryHandler({}); }
    } restore;

    TFileDragDrop drop(nullptr, -1, -1, -1);
    const QStringList files{good, noise, notes, scan, list};
    // The result is true although one file is refused and two are skipped: such files do not fail
    // a drop. The missing file further down does.
    EXPECT_TRUE(drop.ImportDroppedFiles(true, false, {}, false, -1, &files));
    using K = TImportAnswer::TKind;
    // Keyed by path to look answers up regardless of their order. QMap::insert would silently
    // replace an earlier entry, so a repeated file is checked for first; together with the size
    // check this gives exactly one answer per file.
    QMap<QString, QPair<K, QString>> answers;
    for (const TImportAnswer& a : drop.AnswerList()) {
        EXPECT_FALSE(answers.contains(a.File)) << "a second answer for " << a.File.toStdString();
        answers.insert(a.File, {a.Kind, a.Detail});
    }
    EXPECT_EQ(answers.size(), files.size());
    EXPECT_EQ(answers.value(good).first, K::Imported);
    EXPECT_EQ(answers.value(noise).first, K::Refused);
    EXPECT_FALSE(answers.value(noise).second.isEmpty());
    EXPECT_EQ(answers.value(list).first, K::SideFile);
    for (const QString& f : {notes, scan}) {
        EXPECT_EQ(answers.value(f).first, K::Skipped) << f.toStdString();
        EXPECT_EQ(answers.value(f).second, QStringLiteral("Weder einem Album noch einem Interpreten zuzuordnen")) << f.toStdString();
    }
    // The side file appears as "other" in this text: 1 + 1 + 1 + 2 makes the 5 files of the drop.
    EXPECT_EQ(drop.Answers().CountsText(), QStringLiteral("imported=1|refused=1|other=1|skipped=2"));
    EXPECT_EQ(drop.Answers().Answered(), int(files.size()));
    const TDropCounters& c = drop.Counters();
    EXPECT_EQ(c.NotImported, 1);
    EXPECT_EQ(c.UnknownFormat, 1);
    EXPECT_EQ(c.Skipped, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData where deleted = 0")), QStringLiteral("1"));
    // The handler runs once for the whole drop, not per file, and gets the same text that
    // Summary() returns.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), drop.Summary());
    // A leading line break in an expected text pins the entry to the start of a line. For
    // noise.mp3 only the name and the separator are fixed, since the wording of its reason is left
    // open.
    for (const QString& line : {QStringLiteral("Nicht importiert: 1\r\n"), QStringLiteral("Unbekanntes Dateiformat: 1\r\n"),
                                QStringLiteral("Übersprungen: 2\r\n"), QStringLiteral("Nicht importierte Dateien:\r\nnoise.mp3: "),
                                QStringLiteral("\r\nnotes.txt: Weder einem Album noch einem Interpreten zuzuordnen\r\n"),
                                QStringLiteral("\r\nscan.jpg: Weder einem Album noch einem Interpreten zuzuordnen\r\n")})
        EXPECT_TRUE(shown.first().contains(line)) << line.toStdString() << " in\n" << shown.first().toStdString();

    // A missing file ends the drop; it and the files after it are answered
    // and the summary says so.
    const QString second = Mp3(folder + QStringLiteral("/second.mp3"), QStringLiteral("Ann"), QStringLiteral("Alb"), QStringLiteral("Two"), 2);
    const QString gone = folder + QStringLiteral("/gone.mp3");
    const QStringList ended{second, gone, notes};
    // A new drop starts with no answers of its own, while the handler is still set, so shown grows
    // to 2 below.
    TFileDragDrop endedDrop(nullptr, -1, -1, -1);
    EXPECT_FALSE(endedDrop.ImportDroppedFiles(true, false, {}, false, -1, &ended));
    const QList<TImportAnswer>& e = endedDrop.AnswerList();
    // The answers follow the order of the files: second.mp3 was imported before the end and stays
    // so although the call returns false.
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].Kind, K::Imported);
    EXPECT_EQ(e[1].Kind, K::Refused);
    EXPECT_EQ(e[1].File, gone);
    // The answer's detail carries the full path, whereas the summary checked below uses the bare
    // file name.
    EXPECT_TRUE(e[1].Detail.contains(gone)) << e[1].Detail.toStdString();
    EXPECT_EQ(e[2].Kind, K::Skipped);
    EXPECT_EQ(e[2].File, notes);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.last().contains(QStringLiteral("gone.mp3: "))) << shown.last().toStdString();
    // The same notes.txt was skipped above for lack of an album. Here the reason must differ,
    // because the drop never got to it.
    EXPECT_TRUE(shown.last().contains(QStringLiteral("notes.txt: Nicht bearbeitet"))) << shown.last().toStdString();
}

TEST_F(FileDropTest, PicturesBecomeJpegFiles)
{
    if (!Ready())
        return;
    const QString png = dir + QStringLiteral("/pic.png");
    // The .png ending makes ffmpeg write a PNG, so the drop gets a picture that is not yet a JPEG.
    Jpeg(png);
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), f.readAll());
    mime.reset(data);
    TFileDragDrop drop(data, -1, -1, -1);
    EXPECT_TRUE(drop.HasFilesOrBitmap());
    QStringList list;
    drop.GetDroppedFiles(list, false);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().endsWith(QStringLiteral(".jpg")));
    QFile jpg(list.first());
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    // FF D8 is the start marker of a JPEG. The check on the bytes shows that the picture was
    // converted and not merely saved under a .jpg name; a PNG would begin with 89.
    EXPECT_TRUE(jpg.read(2) == QByteArray("\xff\xd8", 2));
    // Not a picture: nothing.
    QStringList none;
    // The name claims a picture and the content does not, so the refusal has to come from reading
    // the file.
    const QString text = dir + QStringLiteral("/no.png");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("plain text");
    // Closing writes the buffered text to disk; otherwise the function could find an empty file.
    t.close();
    EXPECT_FALSE(SaveClipboardBitmap(text, none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(FileDropTest, LinksAreDownloadedIntoTheWorkFolder)
{
    if (!Ready())
        return;
    // Each answer varies one thing. "pic" is a PNG of 5000 bytes whose content type has a
    // parameter that must not hinder its recognition, "page" has the same size but is HTML,
    // "small" is a PNG of only 900 bytes, and "huge" announces 104857600 bytes.
    webtest::TestHttpServer server([](const webtest::HttpRequest& r, int fd) {
        if (r.target.startsWith("/pic"))
            webtest::SendAll(fd, webtest::Response(200, PngBody(5000), "Content-Type: image/png; charset=binary\r\n", "OK"));
        else if (r.target.startsWith("/page"))
            webtest::SendAll(fd, webtest::Response(200, QByteArray(5000, 'h'), "Content-Type: text/html\r\n", "OK"));
        else if (r.target.startsWith("/small"))
            webtest::SendAll(fd, webtest::Response(200, PngBody(900), "Content-Type: image/png\r\n", "OK"));
        else if (r.target.startsWith("/huge")) {
            const qint64 size = qint64(100) * 1024 * 1024;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(size) +
                              "\r\nConnection: close\r\n\r\n";
            // The client may hang up as soon as it has seen the announced length, so a failed send
            // here or in the loop simply ends the answer.
            if (!webtest::SendAll(fd, head))
                return;
            const QByteArray chunk(1024 * 1024, 'x');
            for (qint64 sent = 0; sent < size; sent += chunk.size())
                if (!webtest::SendAll(fd, chunk))
                    return;
        }
    });
    ASSERT_TRUE(server.ok());
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    // file says whether the link yields a file, error whether LastError is set. A page and a tiny
    // picture are passed over silently; the oversized answer is reported.
    struct Case {
        const char* link;
        bool file;
        bool error;
    };
    const Case cases[] = {
        {"pic", true, false}, {"page", false, false}, {"small", false, false}, {"huge", false, true},
    };
    const QString work = GetFiledataFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto* data = new QMimeData;
        data->setText(base + QLatin1String(c.link));
        mime.reset(data);
        TFileDragDrop drop(data, -1, -1, -1);
        EXPECT_TRUE(drop.HasURL());
        // The folder's listing before the download is compared afterwards, so a rejected link must
        // leave no partial file behind.
        const QStringList before = QDir(work).entryList(QDir::Files);
        QStringList list;
        drop.GetDroppedFiles(list, false);
        EXPECT_EQ(list.size(), c.file ? 1 : 0);
        EXPECT_EQ(!drop.LastError().isEmpty(), c.error) << drop.LastError().toStdString();
        if (c.file) {
            EXPECT_TRUE(list.first().startsWith(work));
            // The link ends in "pic" without an extension, so the .png has to come from the
            // server's answer.
            EXPECT_TRUE(list.first().endsWith(QStringLiteral(".png")));
            EXPECT_EQ(QFileInfo(list.first()).size(), 5000);
        } else {
            EXPECT_EQ(QDir(work).entryList(QDir::Files), before);
        }
    }
    // A server that refuses is said to be unreachable, in words.
    {
        auto* refused = new QMimeData;
        // Nothing listens on this port, so the connection is refused at once. Only the end of the
        // message is fixed below, and the technical error name must not show through.
        refused->setText(QStringLiteral("http://127.0.0.1:%1/pic").arg(webtest::ClosedPort()));
        mime.reset(refused);
        TFileDragDrop drop(refused, -1, -1, -1);
        QStringList list;
        drop.GetDroppedFiles(list, false);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_TRUE(drop.LastError().endsWith(QStringLiteral(": 127.0.0.1: Der Server ist nicht erreichbar (Verbindung abgelehnt)")))
            << drop.LastError().toStdString();
        EXPECT_FALSE(drop.LastError().contains(QStringLiteral("SEND_REQUEST_FAILED"))) << drop.LastError().toStdString();
    }
    // Other schemes are refused with a clear error.
    auto* data = new QMimeData;
    // Offered as text, not as a file URL list, so it takes the way of a link. The error has to
    // mention http, and nothing may be listed.
    data->setText(QStringLiteral("file:///etc/passwd"));
    mime.reset(data);
    TFileDragDrop drop(data, -1, -1, -1);
    QStringList list;
    drop.GetDroppedFiles(list, false);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(drop.LastError().contains(QStringLiteral("http"))) << drop.LastError().toStdString();
}

TEST_F(FileDropTest, DriverPrintsCountersAndSummary)
{
    if (!Ready())
        return;
    const QString folder = dir + QStringLiteral("/cli");
    Mp3(folder + QStringLiteral("/01.mp3"), QStringLiteral("Cli Artist"), QStringLiteral("Cli Album"), QStringLiteral("One"), 1);
    GlobalConnection->CommitTrans();
    // The tool runs as a process of its own on the same library, so this process commits its work
    // and lets go of the database first.
    FreeGlobalConnection();
    const auto r = mmktest::Mmkcli({QStringLiteral("drop"), folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported|1\n"))) << r.out.toStdString();
    // The driver prints name and value with a bar between them, and the expected summary line ends
    // in a bare \n, where Summary() itself has \r\n.
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|Dateien verarbeitet: 1\n"))) << r.out.toStdString();
    // Only a non-zero exit code is asked for; the reason must be on the error stream.
    const auto bad = mmktest::Mmkcli({QStringLiteral("drop"), QStringLiteral("file:///etc/passwd")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("http"))) << bad.err.toStdString();
}

} // namespace
