// Importing one file: new titles, duplicates by MD5 and by name, replacement
// by a better copy, protected titles, untagged files, disc numbers, bad input
// and names that must reach the library verbatim. Fixtures are MP3 files made
// by sox and lame at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>


namespace {

using importtest::Column;
using importtest::Scalar;

// Each callback of the importer is flattened into one string in events, such as "present|new
// file|existing file". A test can then compare what was reported, how often and in which order
// with a plain QStringList, next to its checks on the table rows.
struct ImportTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        // When Ready() is false, m stays null and no callback is set, so nothing that uses m may
        // be moved above this check.
        if (!Ready())
            return;
        m = std::make_unique<TMerge>();
        // Mode 1 gives an untagged file a row built from its path; UntaggedFilesFollowNoTagMode
        // switches the mode itself.
        m->NoTagMode = 1;
        m->SetImportTime(DatabaseNow());
        // Only the file name goes into the event, not the folder, so the expected strings don't
        // depend on the test's directory.
        m->OnTitleImported = [this](const QString& artist, const QString& album, const QString& title, const QString& f) {
            events << QStringLiteral("imported|%1|%2|%3|%4").arg(QFileInfo(f).fileName(), artist, album, title);
        };
        m->OnFileImported = [this](const QString& f, const QString& e) {
            events << QStringLiteral("present|%1|%2").arg(QFileInfo(f).fileName(), QFileInfo(e).fileName());
        };
        // The existing file comes first in this callback, the reverse of OnFileImported. The
        // string is still written with the new file first, so that "replaced" and "present" read
        // alike.
        m->OnDuplicateFile = [this](const QString& e, const QString& f, bool) {
            events << QStringLiteral("replaced|%1|%2").arg(QFileInfo(f).fileName(), QFileInfo(e).fileName());
        };
        // The message text is dropped here and in OnNotImported; a test sees which file failed but
        // not the wording.
        m->OnImportError = [this](const QString& f, const QString&) { events << QStringLiteral("error|") + QFileInfo(f).fileName(); };
        m->OnUnknownFormat = [this](const QString& f) { events << QStringLiteral("unknown|") + QFileInfo(f).fileName(); };
        m->OnNoTagInfo = [this](const QString& f) { events << QStringLiteral("notag|") + QFileInfo(f).fileName(); };
        m->OnNotImported = [this](const QString& f, const QString&) { events << QStringLiteral("refused|") + QFileInfo(f).fileName(); };
    }

    // A sine of some seconds as MP3 with the given ID3 fields (lame options).
    QString Mp3(const QString& name, const QStringList& tagOptions, int kbps = 128, int seconds = 4, int freq = 440)
    {
        // Duration and frequency make up the name, for example "4s440.wav", so files with equal
        // sound share one wave and sox runs once for each pair in a test directory.
        // BadInputLeavesNoRow reads the wave by this name.
        const QString wav = dir + QStringLiteral("/%1s%2.wav").arg(seconds).arg(freq);
        if (!QFileInfo::exists(wav)) {
            const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth",
                                                                QString::number(seconds), "sine", QString::number(freq)});
            // EXPECT is needed because gtest's ASSERT macros return without a value and can't be
            // used in a function that returns a QString.
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        const QString out = dir + QLatin1Char('/') + name;
        // The name may carry subfolders, as in "a/s1.mp3", which lame would not create.
        QDir().mkpath(QFileInfo(out).path());
        QStringList args{"--quiet", "-b", QString::number(kbps)};
        args << tagOptions << wav << out;
        const auto r = mmktest::Run(QStringLiteral("lame"), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    static QStringList Tags(const QString& artist, const QString& album, const QString& title, int track = 0)
    {
        QStringList t{"--ta", artist, "--tl", album, "--tt", title};
        // Track 0 stands for "no track number": the option is left out instead of writing a zero
        // into the tag.
        if (track > 0)
            t << "--tn" << QString::number(track);
        return t;
    }

    QStringList events;
    // Declared after events, so it is destroyed first. The callbacks capture this and write to
    // events, which must outlive the importer.
    std::unique_ptr<TMerge> m;
};

TEST_F(ImportTest, ThreeFilesOfOneAlbumBecomeThreePreviewTitles)
{
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(m->ImportFile(Mp3(QStringLiteral("s%1.mp3").arg(i), Tags("Anna Berg", "Best Of", QStringLiteral("Song %1").arg(i), i)),
                                  nullptr, false));
    EXPECT_EQ(events, (QStringList{"imported|s1.mp3|Anna Berg|Best Of|Song 1", "imported|s2.mp3|Anna Berg|Best Of|Song 2",
                                   "imported|s3.mp3|Anna Berg|Best Of|Song 3"}));
    // A fresh import is a preview: preview and main are 1 and deleted is 0 for each row. Column
    // joins the fields of a row with "|".
    EXPECT_EQ(Column(QStringLiteral("select TrackName, tracknumber, preview, main, deleted from title order by trackid")),
              (QStringList{"Song 1|1|1|1|0", "Song 2|2|1|1|0", "Song 3|3|1|1|0"}));
    // The three files share one album row in folder 1, and its trackcount has followed each import
    // up to 3.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, folderid, trackcount from album")), QStringList{"Best Of|1|3"});
    EXPECT_EQ(Column(QStringLiteral("select ArtistName from artist")), QStringList{"Anna Berg"});
    // A preview title knows just its source path; filename is still empty.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where sourcefilename like '%s1.mp3' and filename = ''")), QStringLiteral("1"));
}

TEST_F(ImportTest, IdenticalCopyIsPresentAndRecordedAsDeletedTwinInTheTrash)
{
    m->CalcMD5 = true;
    const QString a = Mp3(QStringLiteral("a/s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1));
    ASSERT_TRUE(m->ImportFile(a, nullptr, false));
    const QString b = dir + QStringLiteral("/copy.mp3");
    ASSERT_TRUE(QFile::copy(a, b));
    // An MD5 match makes ImportFile return false, whereas a duplicate found by name returns true,
    // as SameQualityDuplicateIsReportedAndKeptInTheTrash shows.
    EXPECT_FALSE(m->ImportFile(b, nullptr, false));
    EXPECT_EQ(events.last(), QStringLiteral("present|copy.mp3|s1.mp3"));
    // The path is pasted in as a quoted literal, so it must not contain an apostrophe. The
    // expected row "1|1|3" is the twin: it takes over track id 1 of the original, is marked
    // deleted and sits in an album of folder 3.
    EXPECT_EQ(Column(QStringLiteral("select t.trackid, t.deleted, a.folderid from title t join album a on a.albumid = t.albumid "
                                    "where t.sourcefilename = ?").replace(QLatin1String("?"), QStringLiteral("'%1'").arg(b))),
              QStringList{"1|1|3"});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("1"));

    // Only the audio counts: a copy with another title tag is the same file.
    const QString c = dir + QStringLiteral("/retagged.mp3");
    ASSERT_TRUE(QFile::copy(a, c));
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {"-c", "import sys\nfrom mutagen.id3 import ID3, TIT2\nt = ID3(sys.argv[1])\n"
                                       "t.add(TIT2(encoding=3, text='Other'))\nt.save()",
                                 c});
    // The skip comes after the checks on the plain copy, so those still count where mutagen is not
    // installed.
    if (r.exitCode != 0)
        GTEST_SKIP() << "mutagen missing: " << r.err.toStdString();
    // The hashes are compared first, so a failure shows whether the hash or the duplicate search
    // is at fault.
    EXPECT_EQ(m->GetMD5Sum(c, true), m->GetMD5Sum(a, true));
    EXPECT_FALSE(m->ImportFile(c, nullptr, false));
    EXPECT_EQ(events.last(), QStringLiteral("present|retagged.mp3|s1.mp3"));
}

TEST_F(ImportTest, ImportingTheSameFileAgainOnlyReportsIt)
{
    const QString f = Mp3(QStringLiteral("s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1));
    // The first pass finds the file again without hashes, the second with CalcMD5 on. The row from
    // the first pass stays in the table, so the passes can't be swapped or separated.
    for (bool md5 : {false, true}) {
        m->CalcMD5 = md5;
        // In the second pass the file is already in the library, so its first import may return
        // false; "|| md5" accepts either result there and insists on true only in the first pass.
        ASSERT_TRUE(m->ImportFile(f, nullptr, false) || md5);
        events.clear();
        m->ImportFile(f, nullptr, false);
        EXPECT_EQ(events, QStringList{"present|s1.mp3|s1.mp3"}) << md5;
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("1")) << "no record of it in the trash";
        // The row was imported without a hash. Storing the real one here lets the second pass
        // match by MD5.
        GlobalConnection->Execute(QStringLiteral("update title set md5sum = '%1'").arg(m->GetMD5Sum(f, true)));
    }
}

TEST_F(ImportTest, SameQualityDuplicateIsReportedAndKeptInTheTrash)
{
    m->CalcMD5 = true;
    const QString a = Mp3(QStringLiteral("a/s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1));
    ASSERT_TRUE(m->ImportFile(a, nullptr, false));
    // 660 Hz instead of 440 gives other audio with the same tags, length and bit rate. The MD5
    // search therefore finds nothing and the match has to come from the names.
    const QString b = Mp3(QStringLiteral("b/s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1), 128, 4, 660);
    events.clear();
    EXPECT_TRUE(m->ImportFile(b, nullptr, false));
    EXPECT_EQ(events, QStringList{"present|s1.mp3|s1.mp3"});
    // This duplicate has deleted = 0 and points to the title it doubles through refid 1, unlike
    // the MD5 twin, which has deleted = 1 and shares the track id.
    EXPECT_EQ(Column(QStringLiteral("select t.refid, t.deleted, a.folderid from title t join album a on a.albumid = t.albumid "
                                    "where t.sourcefilename = '%1'").arg(b)),
              QStringList{"1|0|3"});
}

TEST_F(ImportTest, BetterCopyReplacesTheTitleUnlessItIsProtected)
{
    const QString low = Mp3(QStringLiteral("low.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1), 128);
    ASSERT_TRUE(m->ImportFile(low, nullptr, false));
    // Turns the preview into a committed title by hand: preview goes to 0 and filename is filled.
    // Without this, the import of high.mp3 would meet a preview row and not a committed one.
    GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    const QString high = Mp3(QStringLiteral("high.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1), 320);
    ASSERT_TRUE(m->ImportFile(high, nullptr, false));
    EXPECT_EQ(events.last(), QStringLiteral("replaced|high.mp3|low.mp3"));
    // Both rows have track id 1, so row_id has to fix the order. The old row comes first with
    // preview 0 and deleted 1, then the new one with preview 1 and deleted 0.
    EXPECT_EQ(Column(QStringLiteral("select trackid, preview, deleted, main from title order by row_id")),
              (QStringList{"1|0|1|1", "1|1|0|1"}))
        << "the committed row is retired under the same track id";

    // The retired row is left out; the protection is set on the live row, which now belongs to
    // high.mp3.
    GlobalConnection->Execute(QStringLiteral("update title set IsProtected = 1 where deleted = 0"));
    const QString again = Mp3(QStringLiteral("again.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1), 320, 4);
    EXPECT_TRUE(m->ImportFile(again, nullptr, false));
    EXPECT_EQ(Column(QStringLiteral("select t.refid, t.deleted, a.folderid from title t join album a on a.albumid = t.albumid "
                                    "where t.sourcefilename like '%again.mp3'")),
              QStringList{"1|0|3"});
    // Track 1 still comes from high.mp3, so the third file was filed beside it and did not take
    // its place.
    EXPECT_EQ(Scalar(QStringLiteral("select sourcefilename from title where trackid = 1 and deleted = 0")), high);
}

TEST_F(ImportTest, InTrashModeTheOldFileGoesToTheTrashAndLendsItsValues)
{
    QStringList lowTags = Tags("Anna Berg", "Best Of", "Song 1", 1);
    // lame's --tv writes a single ID3v2 frame. Only the low file gets a composer, so "Composer X"
    // in the row of the high file can only have come from the old title.
    lowTags << "--tv" << "TCOM=Composer X";
    const QString low = Mp3(QStringLiteral("low.mp3"), lowTags, 128);
    ASSERT_TRUE(m->ImportFile(low, nullptr, false));
    m->SetDuplicatesToTrash(true);
    const QString high = Mp3(QStringLiteral("high.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1), 320);
    ASSERT_TRUE(m->ImportFile(high, nullptr, false));
    // The better file takes over track id 1 in folder 1, together with the composer that its own
    // tag lacks.
    EXPECT_EQ(Column(QStringLiteral("select t.trackid, t.deleted, t.composer, a.folderid from title t join album a on "
                                    "a.albumid = t.albumid where t.sourcefilename = '%1'").arg(high)),
              QStringList{"1|0|Composer X|1"});
    // The old file keeps a row of its own in folder 3, with refid 1 leading to the title that
    // replaced it.
    EXPECT_EQ(Column(QStringLiteral("select t.refid, t.deleted, a.folderid from title t join album a on a.albumid = t.albumid "
                                    "where t.sourcefilename = '%1' and a.folderid = 3").arg(low)),
              QStringList{"1|0|3"});
}

TEST_F(ImportTest, DuplicateSearchUsesADurationWindowOfFifteenSeconds)
{
    QStringList statements;
    // The trace holds a reference to the local list, so it must be reset before the test ends;
    // otherwise a later statement would write to a dead object.
    GlobalConnection->StatementTrace = [&](const QString& s) { statements << s; };
    // The tag fields are set by hand and ProcessFile is called directly, so no x.mp3 has to exist
    // on disk.
    m->SetFileArtist(QStringLiteral("A"));
    m->SetFileAlbum(QStringLiteral("B"));
    m->SetFID3Title(QStringLiteral("T"));
    // Durations are stored as fractions of a day, hence the division by 86400 seconds.
    m->FID3Duration = 200.4 / 86400.0;
    m->ProcessFile(dir + QStringLiteral("/x.mp3"), 1, QString(), false, -1, QString(), false, true);
    GlobalConnection->StatementTrace = nullptr;
    // 200.4 seconds count as 200, so the window runs from 185 to 215 seconds, not from 185.4 to
    // 215.4. As day fractions with eight decimals that is 0.00214120 to 0.00248843, and the text
    // must match the SQL digit for digit.
    const QString expected = QStringLiteral("(duration between %1 and %2)")
                                 .arg(QString::number(185 / 86400.0, 'f', 8), QString::number(215 / 86400.0, 'f', 8));
    EXPECT_TRUE(statements.filter(expected).size() >= 1) << statements.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ImportTest, UseLibAddsTheLibraryOncePerCall)
{
    // The tag is created under id 3 first, so that SetUseLib(3) can turn the number into the name
    // "Vinyl".
    TTagSupport::CreateTagWithID(3, QStringLiteral("Vinyl"));
    m->SetUseLib(3);
    EXPECT_EQ(m->Library, 3);
    EXPECT_EQ(m->UserTags, QStringList{"Vinyl"});
    // -1 selects no library: it adds no tag, but it doesn't take back "Vinyl" either.
    m->SetUseLib(-1);
    EXPECT_EQ(m->UserTags, QStringList{"Vinyl"});
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1)), nullptr, false));
    // The link between title and tag is a preview row too, like the title itself.
    EXPECT_EQ(Column(QStringLiteral("select trackid, tagid, preview from tagrel")), QStringList{"1|3|1"});
}

TEST_F(ImportTest, UntaggedFilesFollowNoTagMode)
{
    // Mode 0 must leave no row. Mode 1 must build one from "Anna Berg/Best Of/03 - Song.mp3":
    // title "Song", track 3, album "Best Of" in folder 4, artist "Anna Berg".
    struct Case {
        int mode;
        QStringList rows;
    } cases[] = {{0, {}}, {1, {"Song|3|Best Of|4|Anna Berg"}}};
    for (const Case& c : cases) {
        // Clears the titles of the previous pass, since the query below reads the whole table.
        GlobalConnection->Execute(QStringLiteral("delete from title"));
        events.clear();
        m->NoTagMode = c.mode;
        const QString f = Mp3(QStringLiteral("Anna Berg/Best Of/03 - Song.mp3"), {});
        // The result is true in both modes, so it doesn't tell whether a row was written; the
        // query does.
        EXPECT_TRUE(m->ImportFile(f, nullptr, false));
        // "notag" is the sole event, even in mode 1, where a title is added without an "imported"
        // report.
        EXPECT_EQ(events, QStringList{"notag|03 - Song.mp3"}) << c.mode;
        EXPECT_EQ(Column(QStringLiteral("select t.TrackName, t.tracknumber, a.AlbumName, a.folderid, r.ArtistName from title t "
                                        "join album a on a.albumid = t.albumid join artist r on r.artistid = t.artistid")),
                  c.rows)
            << c.mode;
    }
}

TEST_F(ImportTest, DiscNumberOfTheTagGoesIntoTheAlbumName)
{
    QStringList tags = Tags("Anna Berg", "Live", "Encore", 1);
    // TPOS "2/3" means disc 2 of 3. The 2 ends up both in the name, "Live (disc 2)", and in
    // discnumber; the 3 goes to disccount only.
    tags << "--tv" << "TPOS=2/3";
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("d.mp3"), tags), nullptr, false));
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, discnumber, disccount from album")), QStringList{"Live (disc 2)|2|3"});
}

TEST_F(ImportTest, BadInputLeavesNoRow)
{
    const QString good = Mp3(QStringLiteral("good.mp3"), Tags("A", "B", "C", 1));
    const QByteArray bytes = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Reads the wave that Mp3 left behind for good.mp3 with its defaults of 4 seconds and 440 Hz.
    // It has to run after that call, and a change to those defaults or to the naming there must be
    // made here too.
    const QByteArray wave = [&] {
        QFile f(dir + QStringLiteral("/4s440.wav"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Stops the test if the wave could not be read; an empty array would turn the wave.mp3 case
    // into a second zero.mp3.
    ASSERT_TRUE(wave.startsWith("RIFF"));
    // Content that isn't recognised as audio gives "unknown". Content that is recognised but cut
    // short, or doesn't fit the file's extension, gives "error".
    struct Case {
        const char* name;
        QByteArray content;
        const char* event;
    } cases[] = {
        {"zero.mp3", QByteArray(), "unknown|zero.mp3"},
        {"trunc.mp3", bytes.left(3000), "error|trunc.mp3"},
        {"text.mp3", QByteArray("this is a text file, not music\n"), "unknown|text.mp3"},
        {"cover.jpg", QByteArray("\xff\xd8\xff\xe0 not really", 14), "unknown|cover.jpg"},
        // Audio of another format than the name says.
        {"wave.mp3", wave, "error|wave.mp3"},
        {"mpeg.flac", bytes, "error|mpeg.flac"},
    };
    for (const Case& c : cases) {
        const QString f = dir + QLatin1Char('/') + QLatin1String(c.name);
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        // Closing flushes the buffer, so the importer sees the full content.
        out.close();
        events.clear();
        QStringList others;
        EXPECT_FALSE(m->ImportFile(f, &others, false)) << c.name;
        // Comparing the whole list also proves that a bad file is reported just once.
        EXPECT_EQ(events, QStringList{QLatin1String(c.event)}) << c.name;
    }
    // The shared pointer is kept so that Asked() can be read after the import has thrown.
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    EXPECT_THROW(m->ImportFile(dir + QStringLiteral("/missing.mp3"), nullptr, false), EFileNotFoundException);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked().first().Buttons, (TQuestionButtons{qbRetry, qbCancel}));
    // Retry after the file came back imports it.
    struct BringBack : IQuestionService {
        QString from, to;
        TQuestionAnswer Ask(const TQuestion&) override
        {
            // The file appears while the question is open, so the Retry answer leads to a second
            // look that succeeds.
            QFile::rename(from, to);
            return {qbRetry, false};
        }
    };
    auto back = std::make_shared<BringBack>();
    const QString late = dir + QStringLiteral("/late.mp3");
    back->from = good;
    back->to = late;
    SetQuestionService(back);
    EXPECT_TRUE(m->ImportFile(late, nullptr, false));
    // The file was moved, not copied, which proves that the question was really asked.
    EXPECT_FALSE(QFileInfo::exists(good));
    // late.mp3 is the one valid import here. With its row removed, a count of 0 means that no bad
    // file left a title behind.
    GlobalConnection->Execute(QStringLiteral("delete from title where sourcefilename = '%1'").arg(late));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
}

TEST_F(ImportTest, ImportMasksFilterInModeTwo)
{
    GlobalSettings()->ImportFileMask = QStringLiteral("*.mp3");
    GlobalSettings()->ExceptImportFileMask = QStringLiteral("*demo*");
    // The masks look at the file name alone: "/x/demo/b.mp3" passes although its folder is called
    // demo, while "my demo.mp3" is held back by the except mask in spite of matching "*.mp3".
    struct Case {
        const char* name;
        bool passes;
    } cases[] = {{"a.mp3", true}, {"a.flac", false}, {"my demo.mp3", false}, {"/x/demo/b.mp3", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TMerge::PassesImportFileMasks(QLatin1String(c.name)), c.passes) << c.name;
    m->FileImportMode = 2;
    EXPECT_FALSE(m->ImportFile(Mp3(QStringLiteral("my demo.mp3"), Tags("A", "B", "C", 1)), nullptr, false));
    // A file held back by the masks is passed over silently, with no error, "unknown" or "refused"
    // event.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(m->ImportFile(Mp3(QStringLiteral("a.mp3"), Tags("A", "B", "C", 1)), nullptr, false));
}

TEST_F(ImportTest, NamesReachTheLibraryVerbatim)
{
    // An apostrophe ends an SQL literal, the second name would end the whole statement, and % and
    // _ are wildcards in LIKE. Each must be stored as plain text.
    const QString names[] = {QStringLiteral("O'Brien"), QStringLiteral("'); drop table title; --"), QStringLiteral("100%_Pure")};
    int i = 0;
    for (const QString& n : names)
        ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("n%1.mp3").arg(++i), Tags(n, n, n, 1)), nullptr, false));
    // The check waits until all three are imported, so a name that had been matched to another
    // one's artist or album would show up here.
    for (const QString& n : names) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid join artist r on "
                                "r.artistid = t.artistid where t.TrackName = ? and a.AlbumName = ? and r.ArtistName = ?");
        // Bound values keep the check independent of any quoting, so a count of 1 means an exact
        // match in all three tables.
        q->Params = {n, n, n};
        q->Open();
        EXPECT_EQ(q->Fields(0)->AsInteger(), 1) << n.toStdString();
    }
}

TEST_F(ImportTest, RollbackPreviewUndoesAnImport)
{
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("s1.mp3"), Tags("Anna Berg", "Best Of", "Song 1", 1)), nullptr, false));
    m->RollbackPreview();
    // The table name can't be a bound parameter, so it is put into the text from this fixed list.
    for (const char* t : {"title", "album", "artist"})
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1 where preview = 1").arg(QLatin1String(t))), QStringLiteral("0")) << t;
}

TEST(ImportRunLog, ListsTheOptionsOfTheRun)
{
    // There is no fixture here, so the test opens the database connection itself.
    ASSERT_TRUE(OpenConnection());
    TMerge m;
    m.CalcMD5 = true;
    // The tags are split at the space and come out sorted: "Rock Jazz" is logged as "Jazz Rock".
    m.SetUserTags(QStringLiteral("Rock Jazz"));
    m.LogImportRun(QStringLiteral("/music/in"));
    const QString log = GetRecentLogLines(60, 0);
    // A true option is logged as -1. The padding before the colon is part of the match, so a
    // change to the log's column width breaks these strings.
    for (const char* line : {"Import-run initiated", "Source-Folder               : /music/in",
                             "Calc MD5                    : -1", "UserTags                    : Jazz Rock",
                             "TargetFolder                : 1", "UntaggedFolder              : 4"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
}

TEST(GuessTags, FromPathParts)
{
    ASSERT_TRUE(OpenConnection());
    SetActiveSimilarityFactor(1.0);
    TMerge m;
    // What the file name says wins over the folders: ".../X/Y/(07) Artist - Title.mp3" yields
    // "Artist", not "X", but album "Y", as the name holds none. With three text parts, as in
    // "Artist - Album - 05 - Title", the album comes from the name too. Track numbers are dropped,
    // and underscores count as spaces.
    struct Case {
        const char* path;
        const char* artist;
        const char* album;
        const char* title;
    } cases[] = {
        {"/Music/Anna Berg/Best Of/03 - Anna Berg - Song Title.mp3", "Anna Berg", "Best Of", "Song Title"},
        {"/Music/Anna Berg/Best Of/Song.mp3", "Anna Berg", "Best Of", "Song"},
        {"/Music/X/Y/(07) Artist - Title.mp3", "Artist", "Y", "Title"},
        {"/Music/X/Y/Artist_-_Title.flac", "Artist", "Y", "Title"},
        {"/Music/X/Y/Artist - Album - 05 - Title.ogg", "Artist", "Album", "Title"},
    };
    for (const Case& c : cases) {
        QString a, b, t;
        m.GuessTagsFromFileName(QLatin1String(c.path), a, b, t);
        EXPECT_EQ(a, QLatin1String(c.artist)) << c.path;
        EXPECT_EQ(b, QLatin1String(c.album)) << c.path;
        EXPECT_EQ(t, QLatin1String(c.title)) << c.path;
    }
    // Makes the artist known to the library. The path below is the first case again, so the
    // leading "*" can only come from this step.
    GetArtistID(QStringLiteral("Anna Berg"), TMerge::NameKeyMode(), true, false);
    QString a, b, t;
    m.GuessTagsFromFileName(QStringLiteral("/Music/Anna Berg/Best Of/03 - Anna Berg - Song Title.mp3"), a, b, t);
    EXPECT_EQ(a, QStringLiteral("*Anna Berg")) << "a known artist is marked as sure";
}

TEST(Driver, CallRunsOneOperationAndRollbackRestores)
{
    // The inserted row outlives the command: later calls see it until "rollback" is run, which is
    // why the order of the calls in this test matters.
    const auto ins = mmktest::Mmkcli({"call", "TMerge.InsertTitleRow", "-1", "5", "O'Brien"});
    ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select TrackName, preview from title"}).out.trimmed(), QStringLiteral("O'Brien|1"));
    // The argument is not a plain list of ids, so the command must fail instead of passing the
    // text on into a condition.
    const auto bad = mmktest::Mmkcli({"call", "TMerge.GetFullySelectedAlbums", "1) or (1=1"});
    EXPECT_NE(bad.exitCode, 0);
    const auto set = mmktest::Mmkcli({"call", "TMerge.GetDuplicatesToTrash", "--set", "DuplicatesToTrash=1"});
    EXPECT_EQ(set.out.trimmed(), QStringLiteral("True"));
    // InFileLoop overrides the option: with both set to 1 the getter answers False.
    const auto loop = mmktest::Mmkcli({"call", "TMerge.GetDuplicatesToTrash", "--set", "DuplicatesToTrash=1", "--set", "InFileLoop=1"});
    EXPECT_EQ(loop.out.trimmed(), QStringLiteral("False"));
    // The options may also stand before the operation's name.
    const auto before = mmktest::Mmkcli({"call", "--set", "DuplicatesToTrash=1", "TMerge.GetDuplicatesToTrash"});
    EXPECT_EQ(before.out.trimmed(), QStringLiteral("True")) << before.err.toStdString();
    // A single file's import asks about a missing file; an import batch (the
    // default of the command) reports it without a question.
    const auto missing = mmktest::Mmkcli({"import", "--answer", "1", "UseImportCaches=0", "/nowhere/x.mp3"});
    EXPECT_EQ(missing.out,
              QStringLiteral("question|Die angegebene Datei \"/nowhere/x.mp3\" existiert nicht.|Retry,Cancel\n"
                             "error|/nowhere/x.mp3|Die angegebene Datei \"/nowhere/x.mp3\" existiert nicht.\n"
                             "summary|total=1|imported=0|expected=1|refused=1\n"));
    const auto batch = mmktest::Mmkcli({"import", "/nowhere/x.mp3"});
    // A missing file in a batch is reported as a line of output, not as a failure of the command.
    EXPECT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    EXPECT_FALSE(batch.out.contains(QStringLiteral("question|"))) << batch.out.toStdString();
    EXPECT_TRUE(batch.out.startsWith(QStringLiteral("error|/nowhere/x.mp3|")) || batch.out.startsWith(QStringLiteral("unknown|/nowhere/x.mp3")))
        << batch.out.toStdString();
    // Still 1, the O'Brien row: neither import of the missing file added a title.
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select count(*) from title"}).out.trimmed(), QStringLiteral("1"));
    ASSERT_EQ(mmktest::Mmkcli({"rollback"}).exitCode, 0);
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select count(*) from title"}).out.trimmed(), QStringLiteral("0"));
}

// A title without a file (the list's "new title") names its missing file
// type in the user's language, as the list shows it.
TEST(Driver, ANewTitlesFileTypeIsInTheUsersLanguage)
{
    for (const auto& [language, none] : {std::pair{"DEU", "(keine)"}, std::pair{"EN", "(none)"}}) {
        // Must exist before the command starts and lasts for one pass of the loop, so each
        // language is in force for its own insert and query.
        const mmktest::StoredLanguage stored(language);
        const auto ins = mmktest::Mmkcli({"call", "TMerge.InsertTitleRow", "-1", "5", "Neu"});
        ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
        // The insert prints the new track id, which picks out this pass's row; the row of the
        // first language is still in the table.
        EXPECT_EQ(mmktest::Mmkcli({"sql", "select filetype from title where trackid = " + ins.out.trimmed()}).out.trimmed(), QLatin1String(none))
            << language;
    }
    // One rollback after the loop removes the rows of both passes.
    ASSERT_EQ(mmktest::Mmkcli({"rollback"}).exitCode, 0);
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select count(*) from title"}).out.trimmed(), QStringLiteral("0"));
}

} // namespace
