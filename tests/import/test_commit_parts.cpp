// Pieces of the commit run through the driver: the journal an interrupted
// run leaves, error texts and deletes, pictures scaled to JPEG, metadata
// files whose source vanished or is shared, and a source two titles share.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;
using importtest::Content;

// Each test builds a small library through the command-line driver, brings it into the state under
// test and then runs commit. Ok, One and WriteJournal do this with driver commands, plain SQL rows
// and journal lines, while Mp3 and Picture make the source files. The outcome is read back twice,
// from the database rows and from the files on disk, because a commit has to leave both in
// agreement. Tests that name trackid, artistid or albumid 1 count on their first import getting
// these ids.
struct CommitPartsTest : ::testing::Test {
    void SetUp() override
    {
        src = mmktest::FreshDir(QStringLiteral("src"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
    }
    void NeedTools(const QStringList& tools)
    {
        for (const QString& t : tools)
            if (!mmktest::HaveProgram(t))
                GTEST_SKIP() << t.toStdString() << " missing";
    }
    // Expects rather than asserts, since a gtest ASSERT cannot be used in a function that returns
    // a value: after a failed call the test runs on with whatever was printed. Trimming takes off
    // the final newline, so results compare directly with paths, but it also removes leading
    // blanks.
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // Artist and album are fixed, so all files made here fall into one album. A test that needs a
    // second album has to call lame itself with another --tl.
    QString Mp3(const QString& name, const QString& title, int track)
    {
        return importtest::ToneMp3(mmktest::TestHome() + QStringLiteral("/tone.wav"), src + QLatin1Char('/') + name,
                                   QStringLiteral("Anna Berg"), QStringLiteral("Parts"), title, track);
    }
    // Gives the first line of the result, and an empty string when there is no row. A query for
    // several columns therefore joins them with || '|' || into one line.
    QString One(const QString& sql)
    {
        const QStringList l = Lines(Ok({"sql", sql}));
        return l.isEmpty() ? QString() : l.first();
    }
    // A journal line is row id, source and target with | between them. The driver is asked for the
    // file's name, so the line lands where the next commit looks for it, and appending keeps lines
    // already there.
    void WriteJournal(const QString& line)
    {
        QFile f(Ok({"call", "TMerge.CommitJournalFileName"}));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(line.toUtf8() + '\n');
    }
    // The extension of the name chooses the format. The picture is one plain red frame, so two
    // pictures of the same size and format cannot be relied on to differ in content; tests that
    // must tell pictures apart give them different sizes.
    QString Picture(const QString& name, int w, int h)
    {
        const QString out = src + QLatin1Char('/') + name;
        const auto r = mmktest::Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("color=c=red:s=%1x%2").arg(w).arg(h),
                                               "-frames:v", "1", out});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    // ffprobe prints codec, width and height in its own order, whatever the order asked for, as in
    // "mjpeg,500,500". JPEG files are reported as mjpeg.
    QString Size(const QString& picture)
    {
        return mmktest::Run("ffprobe", {"-v", "error", "-show_entries", "stream=width,height,codec_name", "-of", "csv=p=0", picture})
            .out.trimmed();
    }

    // Both are set anew in SetUp and carry no trailing slash, so a name is joined with "/".
    QString src, lib;
};

TEST_F(CommitPartsTest, AJournalledMoveWithoutItsRowIsFinishedByTheNextRun)
{
    NeedTools({"sox", "lame"});
    const QString file = Mp3("a.mp3", "Journey", 1);
    Ok({"import", file});
    Ok({"settings", "set", "TargetDir", lib});
    // The driver tells the path the commit would choose for title 1. TargetDir has to be set
    // before, or the file planted below would not lie where the commit expects it.
    const QString target = Ok({"target", "1"});
    const QString rowId = One("select row_id from title where trackid=1 and main=1");
    // The interrupted run had moved the file but not yet posted its row.
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::rename(file, target));
    // At this point the file is at its target while the row still names the old place, and only
    // this line links the two. Without it the commit would find a title whose source no longer
    // exists.
    WriteJournal(rowId + "|" + file + "|" + target);
    const auto r = mmktest::Mmkcli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The row must now name the target with preview 0, the state of a title whose commit is
    // complete.
    EXPECT_EQ(One("select filename || '|' || preview from title where trackid=1 and main=1"), target + "|0");
    EXPECT_TRUE(QFileInfo::exists(target));
    // The journal has to be gone after a finished run, or the following commit would take up the
    // same move again.
    EXPECT_FALSE(QFileInfo::exists(Ok({"call", "TMerge.CommitJournalFileName"})));
}

TEST_F(CommitPartsTest, AJournalledUnfinishedCopyIsRemovedAndMadeAgain)
{
    NeedTools({"sox", "lame"});
    const QString file = Mp3("a.mp3", "Copied", 1);
    const QByteArray original = Content(file);
    Ok({"import", file});
    Ok({"settings", "set", "TargetDir", lib});
    const QString target = Ok({"target", "1"});
    const QString rowId = One("select row_id from title where trackid=1 and main=1");
    QDir().mkpath(QFileInfo(target).path());
    // A copy that landed and one still under its temporary name.
    ASSERT_TRUE(QFile::copy(file, target));
    // The temporary name is the target's own name with a dot in front and .mmk-part behind, in the
    // same folder: song.mp3 becomes .song.mp3.mmk-part.
    const QString part = QFileInfo(target).path() + "/." + QFileInfo(target).fileName() + ".mmk-part";
    ASSERT_TRUE(QFile::copy(file, part));
    WriteJournal(rowId + "|" + file + "|" + target);
    const auto r = mmktest::Mmkcli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(One("select filename from title where trackid=1 and main=1"), target);
    EXPECT_FALSE(QFileInfo::exists(part));
    QStringList mp3s;
    // Exactly one MP3 may remain in the library. A second one would mean that the commit took the
    // leftover copy for a foreign file and chose another name beside it. The temporary file does
    // not match *.mp3, which is why it is checked on its own above.
    for (QDirIterator it(lib, {"*.mp3"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        mp3s << it.next();
    EXPECT_EQ(mp3s, QStringList{target});
    // Commit runs here without DeleteSourceFiles, so the source must still be there with the same
    // bytes.
    EXPECT_EQ(Content(file), original);
}

TEST_F(CommitPartsTest, ErrorTextsAndDeletes)
{
    EXPECT_EQ(Ok({"call", "TMerge.FormatOSError", "0"}), "");
    const QString five = Ok({"call", "TMerge.FormatOSError", "5"});
    EXPECT_TRUE(five.startsWith(" (5:") || five.startsWith("(5:")) << five.toStdString();
    EXPECT_TRUE(five.endsWith(")"));
    // Deleting a file that does not exist still answers True; only LastFileError tells it from a
    // real deletion, 2 here against 0 below.
    EXPECT_EQ(Ok({"call", "TMerge.DeleteTrackFile", src + "/none.mp3"}), "True\nLastFileError=2");
    const QString f = src + "/x.mp3";
    QFile(f).open(QIODevice::WriteOnly);
    EXPECT_EQ(Ok({"call", "TMerge.DeleteTrackFile", f}), "True\nLastFileError=0");
    EXPECT_FALSE(QFileInfo::exists(f));
}

TEST_F(CommitPartsTest, PicturesAreScaledOrConvertedToJpeg)
{
    NeedTools({"ffmpeg", "ffprobe"});
    const QString small = Picture("small.jpg", 500, 500);
    // A JPEG that already fits the bounds is not written again: the result is the path of the
    // source itself, and no output name is needed.
    EXPECT_EQ(Ok({"call", "TMerge.ResizePicture", small, "1024", "1024", "", "0"}), small);
    const QString bmp = Picture("small.bmp", 500, 500);
    // A BMP is converted even though it fits and the last argument, which forces JPEG, is 0. The
    // PNG below is kept under the same conditions.
    const QString fromBmp = Ok({"call", "TMerge.ResizePicture", bmp, "1024", "1024", src + "/out1.jpg", "0"});
    EXPECT_EQ(fromBmp, src + "/out1.jpg");
    EXPECT_EQ(Size(fromBmp), "mjpeg,500,500");
    const QString big = Picture("big.jpg", 3000, 2000);
    const QString scaled = Ok({"call", "TMerge.ResizePicture", big, "1024", "1024", src + "/out2.jpg", "0"});
    // The longer side is brought to 1024 and the other follows in proportion: 2000 * 1024 / 3000 =
    // 682.67, rounded to 683.
    EXPECT_EQ(Size(scaled), "mjpeg,1024,683");
    EXPECT_EQ(Size(big), "mjpeg,3000,2000") << "the source stays";
    // Other formats: converted when JPEG is forced, else kept.
    const QString png = Picture("folder.png", 300, 200);
    EXPECT_EQ(Ok({"call", "TMerge.ResizePicture", png, "1024", "1024", "", "0"}), png);
    const QString converted = Ok({"call", "TMerge.ResizePicture", png, "1024", "1024", src + "/out3.jpg", "1"});
    EXPECT_EQ(Size(converted), "mjpeg,300,200");
    EXPECT_EQ(Size(png), "png,300,200");
}

TEST_F(CommitPartsTest, AMetadataFileWhoseSourceVanishedIsMarkedAndReported)
{
    NeedTools({"sox", "lame"});
    Ok({"import", Mp3("a.mp3", "Pictured", 1)});
    Ok({"settings", "set", "TargetDir", lib});
    // No file is ever created under this name, so to the commit the row's source looks as if it
    // had vanished after it was registered.
    const QString cover = src + "/cover.jpg";
    Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted) "
                              "values (900, 2, 1, 1, '', '%1', 1, 0)")
                   .arg(cover)});
    // A vanished picture does not fail the run: the exit code stays 0 and the loss shows only as a
    // log line. The row outlives this run and goes with the next one.
    const auto r = mmktest::Mmkcli({"commit"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("log|101|" + cover + "||Fehler: Datei konnte nicht mehr gefunden werden.")) << r.out.toStdString();
    // The next run removes the row.
    EXPECT_EQ(mmktest::Mmkcli({"commit"}).exitCode, 0);
    EXPECT_EQ(One("select count(*) from metadata where DataID=900"), "0");
}

TEST_F(CommitPartsTest, AnAlbumPictureIsPlacedNextToItsMusic)
{
    NeedTools({"sox", "lame", "ffmpeg"});
    Ok({"import", Mp3("a.mp3", "Pictured", 1)});
    Ok({"settings", "set", "TargetDir", lib});
    const QString cover = Picture("cover.jpg", 50, 50);
    Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted) "
                              "values (901, 2, 1, 1, '', '%1', 1, 0)")
                   .arg(cover)});
    ASSERT_EQ(mmktest::Mmkcli({"commit"}).exitCode, 0);
    const QString music = One("select filename from title where trackid=1 and main=1");
    // In SQL, joining with NULL gives NULL, so coalesce keeps the whole line readable when
    // sourcefilename was cleared. The expected text ends in "|" because that last field is empty.
    const QString placed = One("select filename || '|' || preview || '|' || coalesce(sourcefilename, '') from metadata where DataID=901");
    EXPECT_EQ(placed, QFileInfo(music).path() + "/cover.jpg|0|");
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(music).path() + "/cover.jpg"));
    EXPECT_TRUE(QFileInfo::exists(cover)) << "copied, the source stays";
}

TEST_F(CommitPartsTest, ASourceTwoTitlesShareIsCopiedForTheFirstAndMovedForTheLast)
{
    NeedTools({"sox", "lame"});
    const QString file = Mp3("a.mp3", "Twice", 1);
    Ok({"import", file});
    // A second title of the same source file.
    Ok({"sql", "insert into title (trackid, artistid, albumid, TrackName, tracknumber, sourcefilename, main, deleted, preview) "
               "select 2, artistid, albumid, 'Twice Again', 2, sourcefilename, 1, 0, 1 from title where trackid=1"});
    Ok({"settings", "set", "TargetDir", lib});
    // With DeleteSourceFiles the source may go only after the last title that uses it has its
    // file. If the first title moved it, the second would have nothing left to read.
    const auto r = mmktest::Mmkcli({"commit", "DeleteSourceFiles=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString one = One("select filename from title where trackid=1 and main=1");
    const QString two = One("select filename from title where trackid=2 and main=1");
    EXPECT_NE(one, two);
    EXPECT_TRUE(QFileInfo::exists(one));
    EXPECT_TRUE(QFileInfo::exists(two));
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace

namespace {

TEST_F(CommitPartsTest, TheAlbumPictureIsEmbeddedOnceAsFrontCover)
{
    NeedTools({"sox", "lame", "ffmpeg"});
    Ok({"import", Mp3("a.mp3", "Framed", 1)});
    Ok({"settings", "set", "TargetDir", lib});
    const QString cover = Picture("front.jpg", 40, 40);
    Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted, main) "
                              "values (903, 2, 1, 1, '', '%1', 1, 0, 1)")
                   .arg(cover)});
    // Prints the picture type of each APIC frame, joined with commas. "3" is a single front cover;
    // a second one embedded beside it would show as "3,3".
    auto pictures = [&](const QString& file) {
        return mmktest::Run("/usr/bin/python3", {"-c", "import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                                                       "print(','.join(str(int(f.tags[k].type)) for k in f.tags.keys() if k.startswith('APIC')))\n",
                                                 file})
            .out.trimmed();
    };
    ASSERT_EQ(mmktest::Mmkcli({"commit", "IntegratePics=1"}).exitCode, 0);
    const QString music = One("select filename from title where trackid=1 and main=1");
    EXPECT_EQ(pictures(music), "3");
    EXPECT_EQ(One("select piccount from title where trackid=1 and main=1"), "1");
    // Committed again: the same content is not embedded a second time.
    Ok({"call", "TMerge.SetTitleProperty", "1", "genre", "Pop"});
    // The changed genre gives the commit a reason to write the file once more, so the picture is
    // really offered to a tag that already holds it.
    ASSERT_EQ(mmktest::Mmkcli({"commit", "IntegratePics=1"}).exitCode, 0);
    EXPECT_EQ(pictures(music), "3");
}

} // namespace

namespace {

TEST_F(CommitPartsTest, TwoPicturesOfOneSourceAreBothPlacedAndTheSourceGoesLast)
{
    NeedTools({"sox", "lame", "ffmpeg"});
    const QString wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
    // The returned path is not needed, but the call is: it leaves the tone.wav from which lame
    // makes the second file.
    Mp3("a.mp3", "Left", 1);
    const QString b = src + "/b.mp3";
    ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Other Side", "--tt", "Right", wav, b}).exitCode, 0);
    Ok({"import", src + "/a.mp3", b});
    ASSERT_EQ(One("select count(distinct albumid) from title"), "2");
    Ok({"settings", "set", "TargetDir", lib});
    const QString cover = Picture("shared.jpg", 30, 30);
    // Both places of %1 take the same number, so track 1 gives DataID 911 in the album of title 1,
    // and track 2 gives 912 in the album of title 2. The check below relies on this when it pairs
    // row i with trackid i + 1.
    for (const QString album : {"1", "2"})
        Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted) "
                                  "values (91%1, 2, 1, (select albumid from title where trackid=%1), '', '%2', 1, 0)")
                       .arg(album, cover)});
    const auto r = mmktest::Mmkcli({"commit", "DeleteSourceFiles=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList placed = Lines(Ok({"sql", "select filename from metadata where DataID in (911, 912) order by DataID"}));
    ASSERT_EQ(placed.size(), 2);
    EXPECT_NE(placed.at(0), placed.at(1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QFileInfo(placed.at(i)).path(), QFileInfo(One(QStringLiteral("select filename from title where trackid=%1").arg(i + 1))).path());
        EXPECT_EQ(Content(placed.at(i)).size(), QFileInfo(placed.at(i)).size());
        EXPECT_TRUE(QFileInfo::exists(placed.at(i)));
    }
    // Both albums have their copy by now, so the shared source may go.
    EXPECT_FALSE(QFileInfo::exists(cover));
}

} // namespace

namespace {

// Which album pictures the commit embeds, in which order and as which type:
// the main picture first as front cover, then folder.*, then cover.*, up to
// the limit of the option; a PNG is embedded as JPEG with ForceJpeg and its
// file stays as it was; a JPEG of 2 MiB or more is never embedded.
TEST_F(CommitPartsTest, AlbumPicturesAreEmbeddedInTheirOrderUpToTheLimit)
{
    NeedTools({"sox", "lame", "ffmpeg"});
    Ok({"settings", "set", "TargetDir", lib});
    // The sizes differ on purpose: the reader recognises a picture by the MD5 of its bytes, so
    // these three must not have equal content.
    const QString front = Picture("front.jpg", 10, 10), folder = Picture("folder.jpg", 12, 12), cover = Picture("cover.jpg", 14, 14);
    const QString png = Picture("folder.png", 16, 16);
    // A folder of its own lets this file also be called folder.jpg without replacing the small
    // one.
    const QString big = src + QStringLiteral("/big/folder.jpg");
    QDir().mkpath(QFileInfo(big).path());
    // Random brightness hardly compresses, which brings the JPEG above the limit. The assertion
    // below makes sure of it, since a smaller file would be embedded and the last case would test
    // nothing about size.
    ASSERT_EQ(mmktest::Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "nullsrc=s=2000x2000,geq=random(1)*255:128:128",
                                      "-frames:v", "1", "-q:v", "1", big})
                  .exitCode,
              0);
    ASSERT_GE(QFileInfo(big).size(), 2097152);
    const QByteArray pngBytes = Content(png);

    struct Pic {
        QString file;
        bool main;
    };
    // One row of the table. The text in what also becomes the album title of the case, so it has
    // to differ from row to row.
    struct Case {
        const char* what;
        QStringList options;
        QList<Pic> pictures; // rows of the album, in the order they are registered
        QStringList expected; // "type:name" per embedded picture, in tag order
    };
    // The pictures are registered in the reverse of the expected order, so a commit that simply
    // followed the rows would fail: cover, folder, front must come out as front, folder, cover.
    // The PNG case has no main picture, and its only picture still becomes type 3, the front
    // cover.
    const QList<Case> cases = {
        {"all", {"IntegratePics=3"}, {{cover, false}, {folder, false}, {front, true}}, {"3:front.jpg", "0:folder.jpg", "0:cover.jpg"}},
        {"one", {"IntegratePics=1"}, {{cover, false}, {folder, false}, {front, true}}, {"3:front.jpg"}},
        {"two", {"IntegratePics=2", "MaxIntegratedPics=2"}, {{cover, false}, {folder, false}, {front, true}}, {"3:front.jpg", "0:folder.jpg"}},
        {"png as jpeg", {"IntegratePics=3", "ForceJpeg=1"}, {{png, false}}, {"3:jpeg"}},
        {"big jpeg", {"IntegratePics=3", "ForceJpeg=1"}, {{big, false}}, {}},
    };
    // A picture whose bytes match one of the given files is printed by that file's name, another
    // by the end of its MIME type. The converted PNG has new bytes and so prints "3:jpeg"; left as
    // PNG it would print "3:png".
    const QString script =
        "import sys, hashlib, mutagen\n"
        "f = mutagen.File(sys.argv[1])\n"
        "known = {hashlib.md5(open(p, 'rb').read()).hexdigest(): p.rsplit('/', 1)[1] for p in sys.argv[2:]}\n"
        "for a in f.tags.getall('APIC'):\n"
        "    name = known.get(hashlib.md5(a.data).hexdigest(), a.mime.split('/')[-1])\n"
        "    print('%d:%s' % (int(a.type), name))\n";
    int track = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++track;
        // Each case is an album of its own: pictures never cross albums.
        const QString music = src + QStringLiteral("/m%1.mp3").arg(track);
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone%1.wav").arg(track);
        ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", QString::number(300 + 40 * track)}).exitCode, 0);
        ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", QString::fromUtf8(c.what), "--tt", "Song", wav, music})
                      .exitCode,
                  0);
        Ok({"import", music});
        // Relies on the title just imported having the highest trackid; titles of earlier cases
        // stay in the library.
        const QString trackId = One("select max(trackid) from title");
        // Each case numbers its rows from its own thousand: the PNG is the first picture of the
        // fourth case and gets 4001, the id looked up after the loop.
        int dataId = 1000 * track;
        for (const Pic& p : c.pictures)
            Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted, main) "
                                      "values (%1, 2, (select artistid from title where trackid=%2), (select albumid from title where trackid=%2), "
                                      "'', '%3', 1, 0, %4)")
                           .arg(++dataId)
                           .arg(trackId, p.file)
                           .arg(p.main ? 1 : 0)});
        const auto r = mmktest::Mmkcli(QStringList{"commit"} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const QString placed = One("select filename from title where trackid=" + trackId);
        const auto py = mmktest::Run("/usr/bin/python3", QStringList{"-c", script, placed, front, folder, cover});
        ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
        // For the big JPEG both sides are empty lists: it is registered like the others, but no
        // APIC frame may appear.
        EXPECT_EQ(Lines(py.out), c.expected);
    }
    // The PNG's library file is the picture as it was, not the converted one.
    const QString pngPlaced = One("select filename from metadata where DataID = 4001");
    ASSERT_FALSE(pngPlaced.isEmpty());
    // ForceJpeg concerns only the copy inside the tag, so the file placed in the library must
    // equal the PNG byte for byte.
    EXPECT_EQ(Content(pngPlaced), pngBytes);
}

} // namespace

namespace {

// An album picture the interrupted run had moved before its row named the
// new place: the next run keeps the row and the file, nothing is "gone".
TEST_F(CommitPartsTest, AJournalledPictureMoveWithoutItsRowIsFinishedByTheNextRun)
{
    NeedTools({"sox", "lame", "ffmpeg"});
    Ok({"import", Mp3("a.mp3", "Pictured", 1)});
    Ok({"settings", "set", "TargetDir", lib});
    const QString cover = Picture("front.jpg", 20, 20);
    const QByteArray bytes = Content(cover);
    Ok({"sql", QStringLiteral("insert into metadata (DataID, DataType, artistid, albumid, filename, sourcefilename, preview, deleted, main) "
                              "values (905, 2, 1, 1, '', '%1', 1, 0, 1)")
                   .arg(cover)});
    // The picture belongs beside its music, so its target is the folder planned for title 1 with
    // the picture's own name.
    const QString target = QFileInfo(Ok({"target", "1"})).path() + QStringLiteral("/front.jpg");
    const qint64 rowId = One("select row_id from metadata where DataID=905").toLongLong();
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::rename(cover, target));
    // A picture's row is journalled as -row_id - 1, which sets it apart from the plain row ids of
    // titles: row 1 is written as -2, and even row 0 would come out negative, as -1.
    WriteJournal(QString::number(-rowId - 1) + "|" + cover + "|" + target);
    const auto r = mmktest::Mmkcli({"commit", "DeleteSourceFiles=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // A picture whose source has vanished would normally be reported with a log line. Here the
    // journal explains where it went, so no such line may appear.
    EXPECT_FALSE(r.out.contains("log|")) << r.out.toStdString();
    // The closing 0|0 says that the row is no longer a preview and was not marked deleted.
    EXPECT_EQ(One("select filename || '|' || preview || '|' || deleted from metadata where DataID=905"), target + "|0|0");
    EXPECT_EQ(Content(target), bytes);
    EXPECT_FALSE(QFileInfo::exists(Ok({"call", "TMerge.CommitJournalFileName"})));
}

} // namespace
