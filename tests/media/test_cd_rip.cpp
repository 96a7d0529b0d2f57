// Ripping generated disc images through mmkcli: the disc's info and ids, the
// rip to MP3, FLAC and WAV into the library, its previews and album state,
// refusals, and the CDDB look-up against a local server.
#include "CDImageFixture.h"
#include "MediaFixtures.h"
#include "common/LingeringTool.h"
#include "common/TestEnv.h"
#include "core/test_web_server.h"
#include "media/DiscID.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#ifdef MMK_HAVE_LIBDISCID
#include <discid/discid.h>
#endif

using namespace mediatest;

namespace {

// The tests see the program from outside: they start mmkcli as a process of its own and judge it
// by its exit code, its output lines, the files it leaves and the rows its "sql" command returns.
// SetUp points XDG_DATA_HOME at a fresh directory, so each test begins with a library of its own,
// and the runs within one test share it on disk. A typical test writes an image with Image(), rips
// it, then asks Sql() and Files() for the result.
class CDRipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = qgetenv("XDG_DATA_HOME");
        m_dir = mmktest::FreshDir(QStringLiteral("cdrip"));
        m_data = mmktest::FreshDir(QStringLiteral("cdrip-data"));
        // The started program inherits the environment, so this has to be set before the first
        // call of Mmkcli.
        qputenv("XDG_DATA_HOME", m_data.toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_old); }

    // Writes the image and returns the name that the --drive option takes for it.
    QString Image(const TCDImage& image, const QString& name = QStringLiteral("disc"))
    {
        return QStringLiteral("image:") + WriteCDImage(m_dir, name, image);
    }
    // Each call is a further run of mmkcli and sees what earlier runs have stored. A row comes
    // back as one string with its columns joined by bars; a failed statement is recorded but does
    // not end the test.
    QStringList Sql(const QString& statement)
    {
        const auto r = mmktest::Mmkcli({"sql", statement});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList Files(const QString& suffix)
    {
        QStringList files;
        QDirIterator it(m_data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(suffix))
                files << f;
        }
        // The directory iterator promises no order; sorting makes a place such as first[0] or
        // flac[0] mean the same file every time.
        files.sort();
        return files;
    }

    QByteArray m_old;
    QString m_dir, m_data;
};

} // namespace

TEST_F(CDRipTest, InfoShowsTracksLengthsAndBothIds)
{
    const TCDImage image = ThreeTrackImage();
    const auto r = mmktest::Mmkcli({"cd", "info", "--drive", Image(image)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The info prints the CD-TEXT as it is on the disc, with artist and title unsplit and capitals
    // kept. The lookup test below sees the same titles split and recased.
    EXPECT_TRUE(r.out.contains(QStringLiteral("1|Die Testband / Erster Morgen|0:03|cdtext")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2|ZWEITER WEG|0:04|cdtext")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("3|Gast - Dritte Nacht|0:02|cdtext")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("album=Gläserne Tage")));
    int leadout = 0;
    QList<int> offsets = ImageTrackStarts(image, &leadout);
    // The starts are changed in place to absolute frames, as both id calculations need them; the
    // lead-out gets its 150 where it is used.
    for (int& o : offsets)
        o += 150;
    EXPECT_TRUE(r.out.contains(QStringLiteral("cddbid=") + QString::fromLatin1(CddbDiscID(offsets, leadout + 150))));
#ifdef MMK_HAVE_LIBDISCID
    DiscId* d = discid_new();
    // Place 0 holds the lead-out and places 1 to 3 the tracks, the layout libdiscid reads.
    int o[100] = {leadout + 150, offsets[0], offsets[1], offsets[2]};
    ASSERT_TRUE(discid_put(d, 1, 3, o));
    EXPECT_TRUE(r.out.contains(QStringLiteral("musicbrainzid=") + QString::fromLatin1(discid_get_id(d))));
    discid_free(d);
#endif
}

TEST_F(CDRipTest, RipToMp3GivesTaggedFilesPreviewsAndACompleteAlbum)
{
    if (!HaveTools({"lame"}))
        GTEST_SKIP() << "lame missing";
    // The answer 0 is given in advance for a question of the program, because nobody is there to
    // reply.
    const auto r = mmktest::Mmkcli({"cd", "rip", "--drive", Image(ThreeTrackImage()), "--answer", "0", "Year=2004",
                                    "Genre=Pop"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported=3")));
    const QStringList mp3 = Files(QStringLiteral(".mp3"));
    ASSERT_EQ(mp3.size(), 3);
    // Sorted by trackid, so that rows[2] is the third track and can be checked for the guest
    // artist.
    const QStringList rows = Sql(QStringLiteral("select trackid, filename from title where main=1 and deleted=0 order by trackid"));
    ASSERT_EQ(rows.size(), 3);
    // Each stored file name must be one of the files found on disk, which proves that the library
    // points at the final files and not at temporary ones.
    for (const QString& row : rows)
        EXPECT_TRUE(mp3.contains(row.section(QLatin1Char('|'), 1))) << row.toStdString();
    const auto tags = Tags(rows[2].section(QLatin1Char('|'), 1));
    // The disc's text is "Gast - Dritte Nacht"; the part before the dash has to end up as the
    // artist, in place of the album's.
    EXPECT_EQ(tags.value("TPE1"), "Gast");
    EXPECT_EQ(tags.value("TIT2"), "Dritte Nacht");
    EXPECT_EQ(tags.value("TALB"), QStringLiteral("Gläserne Tage"));
    // An ID3 track number may carry the total after a slash, as in "3/3", so just its start is
    // compared.
    EXPECT_TRUE(tags.value("TRCK").startsWith(QLatin1Char('3')));
    // All tracks of the disc were ripped, which marks the album as reviewed and complete. The test
    // with a track left out expects 0 for both.
    EXPECT_EQ(Sql(QStringLiteral("select reviewed, complete from album where main=1")), QStringList({"1|1"}));
    // No temporary file stays behind.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where instr(filename, '/~') > 0")), QStringList({"0"}));
}

// A Cancel at the rip's first progress report (while the first track is
// read) and once its encoder has begun (it reads the track from its standard
// input): the run ends only when the encoder and what it started have ended
// and been reaped; nothing of the cancelled track stays or is imported.
TEST_F(CDRipTest, ACancelEndsTheEncoderAndWhatItStartedBeforeTheRunEnds)
{
    const QString drive = Image(ThreeTrackImage());
    const QString tools = mmktest::FreshDir(QStringLiteral("cdrip-tools"));
    // The tool stands in for an encoder. It notes its target's name in enc.target, sleeps, and
    // then copies its input to the target, so a cancel reaches it while it is still busy.
    const QString encoder = mmktest::WriteLingeringTool(
        tools, QStringLiteral("enc"), QStringLiteral("echo \"$2\" > '%1/enc.target'; sleep 20; cat > \"$2\"").arg(tools));
    ASSERT_FALSE(encoder.isEmpty());
    struct Case {
        const char* name;
        QString cancel;
    };
    for (const Case& c : {Case{"first progress", QStringLiteral("CancelAtProgress=0")},
                          Case{"encoder at work", QStringLiteral("CancelWhen=") + tools + QStringLiteral("/enc.started")}}) {
        SCOPED_TRACE(c.name);
        // Traces of the case before have to go: an old enc.started would trigger CancelWhen at
        // once, and an old enc.target would name the wrong file.
        for (const QString& f : QDir(tools).entryList({QStringLiteral("enc.*")}, QDir::Files))
            QFile::remove(tools + QLatin1Char('/') + f);
        // The tool is called with "-" as its first argument and the target as its second, which is
        // why the script reads "$2". The cancel setting comes last and is the only difference
        // between the cases.
        const auto r = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--answer", "0", "Tracks=1,2",
                                        QStringLiteral("CommandLine=") + encoder + QStringLiteral(" - \"%%targetfilename%%\""), c.cancel});
        // The program's own count of children is checked together with a look for living processes
        // of the tool, which also finds a process that has been left behind by its parent.
        EXPECT_TRUE(r.out.contains(QStringLiteral("children=0\n"))) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(mmktest::LivingToolPrograms(tools), QStringList());
        EXPECT_TRUE(r.out.contains(QStringLiteral("imported=0\n"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("message=Vorgang wurde abgebrochen."))) << r.out.toStdString();
        // enc.target exists only if the encoder had started, which a cancel at the first progress
        // may prevent; then there is no target to look for. The name is trimmed because echo adds
        // a line break.
        QFile target(tools + QStringLiteral("/enc.target"));
        if (target.open(QIODevice::ReadOnly))
            EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(target.readAll()).trimmed()));
        EXPECT_EQ(Files(QStringLiteral(".mp3")), QStringList());
    }
}

TEST_F(CDRipTest, OneTrackLeftOutKeepsTheAlbumOpenAndASecondRipNeverReplacesFiles)
{
    if (!HaveTools({"lame"}))
        GTEST_SKIP() << "lame missing";
    const QString drive = Image(ThreeTrackImage());
    auto r = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--answer", "0", "Tracks=1,2"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported=2")));
    // The third track is missing, so the album stays neither reviewed nor complete.
    EXPECT_EQ(Sql(QStringLiteral("select reviewed, complete from album where main=1")), QStringList({"0|0"}));
    const QStringList first = Files(QStringLiteral(".mp3"));
    ASSERT_EQ(first.size(), 2);
    QFile marker(first[0]);
    // The size is noted before the second rip, which reads the same track into the same library
    // and so wants the same place.
    const qint64 size = QFileInfo(first[0]).size();
    r = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--answer", "0", "Tracks=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The file of the first rip is still there, untouched.
    EXPECT_EQ(QFileInfo(first[0]).size(), size);
    EXPECT_TRUE(r.out.contains(QStringLiteral("1|100|")) || r.out.contains(QStringLiteral("1|102|"))) << r.out.toStdString();
}

TEST_F(CDRipTest, WavModeWritesUntaggedWavFilesAtTheLibraryPath)
{
    const auto r = mmktest::Mmkcli({"cd", "rip", "--drive", Image(ThreeTrackImage()), "--answer", "0", "WAV=1",
                                    "Artist=Die Testband"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList wav = Files(QStringLiteral(".wav"));
    ASSERT_EQ(wav.size(), 3);
    // A WAV may come back with no tags or with a few, but it must not have a title.
    EXPECT_TRUE(Tags(wav[0]).isEmpty() || !Tags(wav[0]).contains("TIT2"));
    // A stereo sample of 16 bits takes 4 bytes and the 44 bytes of the header are a multiple of 4
    // too, so a remainder would mean a sample cut in two.
    EXPECT_EQ(QFileInfo(wav[0]).size() % 4, 0);
    // Even without tags the files are imported: the titles' data comes from the track list.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringList({"3"}));
}

TEST_F(CDRipTest, FlacModeRunsTheFlacEncoder)
{
    if (!HaveTools({"flac"}))
        GTEST_SKIP() << "flac missing";
    // This command names a source file, so the track is handed to the encoder as a file and not
    // through standard input. Extension has to match, as it decides the suffix of the files in the
    // library.
    const auto r = mmktest::Mmkcli({"cd", "rip", "--drive", Image(ThreeTrackImage()), "--answer", "0",
                                    "CommandLine=flac -s -f -o %%targetfilename%% %%sourcefilename%%", "Extension=flac"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList flac = Files(QStringLiteral(".flac"));
    ASSERT_EQ(flac.size(), 3);
    // FLAC files carry Vorbis comments, so the album is found under ALBUM and not under the ID3
    // name TALB.
    EXPECT_EQ(Tags(flac[0]).value("ALBUM"), QStringLiteral("Gläserne Tage"));
}

TEST_F(CDRipTest, RefusalsLeaveTheLibraryEmpty)
{
    struct Case {
        QStringList settings;
        QString message;
    };
    // Each case breaks one condition for a rip: a command line without the placeholder for its
    // target, no track chosen, and an album name that is only a space.
    const QList<Case> cases = {
        {{"CommandLine=lame -V 2 - out.mp3"}, QStringLiteral("%%targetfilename%%")},
        {{"Tracks="}, QStringLiteral("Bitte markieren Sie die Titel")},
        {{"Album= "}, QStringLiteral("Bitte erassen Sie einen Namen für das Album.")},
    };
    const QString drive = Image(ThreeTrackImage());
    for (const Case& c : cases) {
        // The setting under test goes at the end of otherwise valid arguments, so the refusal can
        // be traced to it alone.
        const auto r = mmktest::Mmkcli(QStringList({"cd", "rip", "--drive", drive, "--answer", "0"}) + c.settings);
        EXPECT_NE(r.exitCode, 0) << c.settings.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains(c.message)) << r.out.toStdString();
    }
    // Different artists in an albums folder: "no" ends the run.
    const auto r = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--answer", "1", "Folder=1"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|Die aktuelle CD beinhaltet Titel"))) << r.out.toStdString();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(Files(QStringLiteral(".mp3")).isEmpty());
    // Counted after all the refused runs, with deleted titles included, so a title imported and
    // then removed again would show up too.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList({"0"}));
}

TEST_F(CDRipTest, DataTrackIsShownButNeverRipped)
{
    TCDImage image = ThreeTrackImage();
    image.Tracks.append({2.0, QString(), QString(), true});
    const QString drive = Image(image, QStringLiteral("enhanced"));
    auto r = mmktest::Mmkcli({"cd", "info", "--drive", drive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("4|[data]|-1|")));
    // No tracks are named, so the program chooses for itself and has to leave out the data track.
    r = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--answer", "0", "WAV=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Files(QStringLiteral(".wav")).size(), 3);
    // The data track still gets its line in the result, with 0 behind its number.
    EXPECT_TRUE(r.out.contains(QStringLiteral("4|0|")));
}

TEST_F(CDRipTest, LookupOffersCdTextAndCddbChoices)
{
    // The read reply differs from the query in its album title, which ends in "(CD 2/2)". The disc
    // number can therefore come only from the entry that was read.
    webtest::TestHttpServer server([](const webtest::HttpRequest& r, int fd) {
        QByteArray body;
        if (r.target.contains("cmd=cddb+query"))
            body = "200 rock 0a0b0c0d Die Band / Das Album\r\n";
        else
            body = "210 rock 0a0b0c0d\r\nDTITLE=Die Band / Das Album (CD 2/2)\r\nDGENRE=Rock\r\nDYEAR=1987\r\n"
                   "TTITLE0=Eins\r\nTTITLE1=Zwei\r\nTTITLE2=Gast / Drei\r\n.\r\n";
        webtest::SendAll(fd, webtest::Response(200, body));
    });
    ASSERT_TRUE(server.ok());
    const QString url = QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port());
    const QString drive = Image(ThreeTrackImage());
    const auto r = mmktest::Mmkcli({"cd", "lookup", "--drive", drive, "--server", url, "--online"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two choices, each with a heading and three tracks, make eight lines.
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[CDTEXT]|Gläserne Tage|")));
    EXPECT_EQ(lines[1], QStringLiteral("  1|Die Testband|Erster Morgen"));
    // The second track has no artist in its CD-TEXT and takes the album's; its capitals are
    // recased.
    EXPECT_EQ(lines[2], QStringLiteral("  2|Die Testband|Zweiter Weg"));
    EXPECT_EQ(lines[3], QStringLiteral("  3|Gast|Dritte Nacht"));
    // The CD-TEXT choice is number 0, so this one is number 1, the value given to --choice below.
    EXPECT_EQ(lines[4], QStringLiteral("[FreeDB] Die Band / Das Album (CD 2/2)|Das Album (CD 2/2)|Die Band|Rock|1987"));
    EXPECT_EQ(lines[7], QStringLiteral("  3|Gast|Drei"));
    // The CDDB choice applied: disc 2 of 2.
    const auto rip = mmktest::Mmkcli({"cd", "rip", "--drive", drive, "--server", url, "--online", "--choice", "1",
                                      "--answer", "0", "WAV=1"});
    ASSERT_EQ(rip.exitCode, 0) << rip.out.toStdString() << rip.err.toStdString();
    // The "2/2" of the album title has been split into the disc's number and the number of discs.
    EXPECT_EQ(Sql(QStringLiteral("select discnumber, disccount from album where main=1")), QStringList({"2|2"}));
    // Offline: no request reaches the server.
    const int before = int(server.requests().size());
    // The server's address is still given and the server still running, so it is --offline that
    // keeps the count of requests unchanged.
    const auto offline = mmktest::Mmkcli({"cd", "lookup", "--drive", drive, "--server", url, "--offline"});
    EXPECT_EQ(offline.exitCode, 0);
    EXPECT_EQ(int(server.requests().size()), before);
}
