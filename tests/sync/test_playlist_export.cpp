// The playlist export: copies named from a template with the position as
// "%sequence%", track numbers set to the position (read back with mutagen),
// the playlist of the copies, transcoding through lame, the error log of
// missing entries, failed copies and encoder errors, names that collide or
// hold characters a file name cannot, and the dialog through mmkcli.
#include "common/LingeringTool.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Registry.h"
#include "media/LameQuality.h"
#include "player/PlaylistTool.h"
#include "sync/PlaylistExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// SetUp looks for mutagen with this same interpreter, so a passed check holds for the helpers that
// read tags.
QString Python() { return QStringLiteral("/usr/bin/python3"); }

using testfiles::Write;

// A file that cannot be opened reads as empty, just like an empty one. Tests that compare with
// known content therefore fail on a missing file without a check of their own.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An easy-name tag item of a file as mutagen reads it ("" when absent).
QString Tag(const QString& file, const char* key)
{
    // The easy interface gives MP3 and FLAC the same key names, so one key such as "title" serves
    // both. File and key are passed as arguments and not pasted into the script, which keeps
    // quotes in a file name from breaking it.
    const auto r = mmktest::Run(Python(), {QStringLiteral("-c"),
                                           QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1], easy=True)\n"
                                                          "v = f.get(sys.argv[2]) if f is not None else None\n"
                                                          "print(v[0] if v else '')\n"),
                                           file, QLatin1String(key)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// A number may be stored with a total: "3/12" gives 3. A missing tag gives an empty text and so 0,
// which no position has, since they start at 1.
int TrackOf(const QString& file) { return Tag(file, "tracknumber").section(QLatin1Char('/'), 0, 0).toInt(); }

// mutagen's class name of the file's format ("MP3", "FLAC").
QString FormatOf(const QString& file)
{
    // Opened without the easy interface, which would report a class of its own such as "EasyMP3".
    // A script that fails prints nothing and so gives an empty name, which no test expects.
    const auto r = mmktest::Run(Python(), {QStringLiteral("-c"),
                                           QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                                                          "print(type(f).__name__ if f is not None else '')\n"),
                                           file});
    return r.out.trimmed();
}

QStringList FilesIn(const QString& dir)
{
    // Hidden files are listed too, so a leftover dot file makes a comparison fail. Subfolders are
    // left out, and the order by name lets the tests compare with fixed lists.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Gives a test a fresh music folder and a fresh target. Mp3, Flac and Playlist fill the music
// folder with tagged tracks made from one generated tone, and Export runs an export of them inside
// the test's own process.
struct PlaylistExportRun : ::testing::Test {
    void SetUp() override
    {
        // A missing program skips the test instead of failing it. After a skip the test body does
        // not run but TearDown still does, so TearDown may not count on anything set up below.
        for (const char* p : {"sox", "lame", "flac"})
            if (!mmktest::HaveProgram(QLatin1String(p)))
                GTEST_SKIP() << p << " missing";
        // Importing the module is the check itself: an installed Python alone does not mean that
        // mutagen is there.
        if (!QFileInfo::exists(Python()) ||
            mmktest::Run(Python(), {QStringLiteral("-c"), QStringLiteral("import mutagen")}).exitCode != 0)
            GTEST_SKIP() << "mutagen missing";
        music = mmktest::FreshDir(QStringLiteral("music"));
        target = mmktest::FreshDir(QStringLiteral("target"));
        wav = music + QStringLiteral("/tone.wav");
        // One second of mono sound at a low sample rate is enough, as the tests look at names,
        // tags and formats; it keeps the many encoder runs short.
        auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", "1", "sine", "440"});
        // A fatal failure here keeps the test body from running without the tone that Mp3 and Flac
        // encode.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    void TearDown() override
    {
        // Without a call of IsolateTempFolder the variable was never touched, and m_oldTmp is
        // empty for that reason alone. Going on would remove a TMPDIR that the caller of the tests
        // had set.
        if (!m_tmpSet)
            return;
        // qgetenv gives an empty value for an unset variable too, so an empty one is restored by
        // removing the variable.
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }
    // A temporary folder of this test, for the tests that look for leftover
    // encoder files there: other tests running at the same time make such
    // files in the shared one.
    void IsolateTempFolder()
    {
        // Call this once in a test and before the export starts. A second call would save the
        // test's own folder as the old value, and TearDown would then restore that.
        m_oldTmp = qgetenv("TMPDIR");
        m_tmpSet = true;
        qputenv("TMPDIR", QFile::encodeName(mmktest::FreshDir(QStringLiteral("tmp"))));
    }
    // Means something only while m_tmpSet is true.
    QByteArray m_oldTmp;
    bool m_tmpSet = false;

    // Encodes the tone to an MP3 with the given tags and returns its full path. The name may
    // contain a subfolder, which is created first.
    QString Mp3(const QString& name, const QString& title, int track, const QString& artist = QStringLiteral("Band"))
    {
        const QString out = music + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        QStringList args{"--quiet", "-b", "64", "--ta", artist, "--tl", "Record", "--tt", title};
        // A track of 0 or less leaves the number out, so the file carries no track tag.
        if (track > 0)
            args << QStringLiteral("--tn") << QString::number(track);
        args << wav << out;
        const auto r = mmktest::Run(QStringLiteral("lame"), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }

    // The counterpart of Mp3 for a format that is not MP3, which is what gives a transcoding test
    // something to convert. Here the track number is always written.
    QString Flac(const QString& name, const QString& title, int track)
    {
        const QString out = music + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        const auto r = mmktest::Run(QStringLiteral("flac"),
                                    {"--silent", "-f", "-o", out, "--tag=ARTIST=Band", "--tag=ALBUM=Record",
                                     QStringLiteral("--tag=TITLE=") + title,
                                     QStringLiteral("--tag=TRACKNUMBER=") + QString::number(track), wav});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }

    // An M3U beside the music with the entries as given (relative ones
    // resolve against the music folder).
    QString Playlist(const QStringList& entries, const QString& name = QStringLiteral("list.m3u"))
    {
        const QString file = music + QLatin1Char('/') + name;
        // An empty list of entries gives the header and a blank line: a playlist that exists but
        // names nothing.
        Write(file, (QStringLiteral("#EXTM3U\n") + entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return file;
    }

    // Other options, such as Transcode or CreatePlaylist, must be set before this call because it
    // starts the run. If CheckStart refuses, the ASSERT returns from here without a run and the
    // test continues marked as failed. The target is the fixture's current one, so a test may
    // replace it between two exports.
    void Export(TPlaylistExport& r, const QString& playlist, const QString& templ)
    {
        r.Options.Playlist = playlist;
        r.Options.Target = target;
        r.Options.Template = templ;
        QString message;
        ASSERT_TRUE(r.CheckStart(message)) << message.toStdString();
        r.Run();
    }

    // wav lies inside music, so a listing of the music folder holds the tone as well until
    // something removes it.
    QString music, target, wav;
};

TEST(PlaylistExportParts, SequenceWidthFromTheTemplate)
{
    struct Case {
        const char* templ;
        bool prefix;
        // The rows show that case and spaces around the parts of $num do not matter, that
        // "%sequenz%" is accepted as well, and that a width that is no number falls back to 2
        // while prefix stays true. Without $num the result is false and 2.
        int width;
    } cases[] = {
        {"$num(%sequence%, 3) - %title%", true, 3},
        {"$NUM( %Sequence% ,4)%title%", true, 4},
        {"$num(%sequenz%,5) %title%", true, 5},
        {"$num(%sequence%,x) %title%", true, 2},
        {"%sequence% - %title%", false, 2},
        {"%title%", false, 2},
    };
    for (const Case& c : cases) {
        // Both results start with values no row expects, so one that SequenceOf left untouched
        // would fail the comparison.
        bool prefix = !c.prefix;
        int width = -1;
        TPlaylistExport::SequenceOf(QString::fromUtf8(c.templ), prefix, width);
        EXPECT_EQ(prefix, c.prefix) << c.templ;
        EXPECT_EQ(width, c.width) << c.templ;
    }
    // The limits are 10 and 259: "5" is raised to 10, and "999" is cut to 259 even though the
    // default passed in is 255. An empty text takes the default, and spaces around a number are
    // ignored.
    EXPECT_EQ(TPlaylistExport::CheckMaxLen(QStringLiteral("5"), 255), 10);
    EXPECT_EQ(TPlaylistExport::CheckMaxLen(QStringLiteral("999"), 255), 259);
    EXPECT_EQ(TPlaylistExport::CheckMaxLen(QString(), 200), 200);
    EXPECT_EQ(TPlaylistExport::CheckMaxLen(QStringLiteral(" 120 "), 200), 120);
}

TEST(PlaylistExportParts, ReadsTheEntriesOfEachPlaylistKind)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("lists"));
    // Blank lines, lines of spaces and lines starting with # are no entries, and spaces around an
    // entry are cut off, which leaves two of the eight lines.
    Write(dir + QStringLiteral("/a.m3u"), "\n  \n#EXTM3U\n#EXTINF:1,x\n one.mp3 \n\n#comment\nsub/two.flac\n");
    Write(dir + QStringLiteral("/b.m3u8"), QByteArray("\xC3\xA4.mp3\n"));
    // The upper-case extension is recognised, "File 2" with a space counts as a key, and the empty
    // File3 is dropped without leaving a gap in the list.
    Write(dir + QStringLiteral("/c.PLS"),
          "[playlist]\nFile1= one.mp3\nFile 2=two.mp3\nFile3=\nFile4=four.mp3\nNumberOfEntries=4\nVersion=2\n");
    // The content would pass as an M3U, but the extension decides the kind. An unknown kind gives
    // an empty list here, just as the file that does not exist does below.
    Write(dir + QStringLiteral("/d.txt"), "one.mp3\n");
    TPlaylistExport r;
    EXPECT_EQ(r.ReadPlaylist(dir + QStringLiteral("/a.m3u")), (QStringList{"one.mp3", "sub/two.flac"}));
    EXPECT_EQ(r.ReadPlaylist(dir + QStringLiteral("/b.m3u8")), QStringList{QString::fromUtf8("\xC3\xA4.mp3")});
    EXPECT_EQ(r.ReadPlaylist(dir + QStringLiteral("/c.PLS")), (QStringList{"one.mp3", "two.mp3", "four.mp3"}));
    EXPECT_TRUE(r.ReadPlaylist(dir + QStringLiteral("/d.txt")).isEmpty());
    EXPECT_TRUE(r.ReadPlaylist(dir + QStringLiteral("/none.m3u")).isEmpty());
}

// The entries of a PLS are the ones it holds: a declared count of a
// billion is no billion slots to look at (the reading lets the window work
// once per entry, so the count of those calls shows what was walked).
TEST(PlaylistExportParts, APlsDeclaringABillionEntriesGivesTheEntriesItHolds)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("hugepls"));
    // The two keys lie almost a billion apart, so neither the declared count nor the highest
    // number can serve as the bound of a loop that has to end quickly.
    Write(dir + QStringLiteral("/huge.pls"),
          "[playlist]\nFile1=one.mp3\nFile999999999=last.mp3\nNumberOfEntries=1000000000\nVersion=2\n");
    TPlaylistExport r;
    int idles = 0;
    r.OnIdle = [&] {
        // A walk over every slot would come here a billion times.
        if (++idles > 1000)
            r.Cancel();
    };
    EXPECT_EQ(r.ReadPlaylist(dir + QStringLiteral("/huge.pls")), (QStringList{"one.mp3", "last.mp3"}));
    // Two entries allow at most two calls.
    EXPECT_LE(idles, 2);
    // The oversized count is not treated as a read error either; the entries are simply taken.
    EXPECT_TRUE(r.ReadError.isEmpty());
}

// A playlist that cannot be read is an error with its reason, not an export
// of nothing reported as a success; the target stays as it was.
TEST_F(PlaylistExportRun, AnUnreadablePlaylistIsAnErrorNotAnEmptySuccess)
{
    // The track that the XSPF list names really exists, so the error can come only from the kind
    // of playlist and not from a missing entry.
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    Write(target + QStringLiteral("/keep.txt"), "kept");
    Write(music + QStringLiteral("/list.xspf"),
          "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList><track>"
          "<location>a.mp3</location></track></trackList></playlist>\n");
    // The length is given because the data contains NUL bytes, at the first of which a plain C
    // string would end: 6 + 5 + 3 = 14. The literal is split before "a.mp3" because the compiler
    // would otherwise read the a as one more hex digit of \x00.
    Write(music + QStringLiteral("/binary.m3u"), QByteArray("PK\x03\x04\x00\x00" "a.mp3\x00\x01\x02", 14));
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"list.xspf", "M3U, M3U8 und PLS"}, {"binary.m3u", "Binärdaten"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TPlaylistExport r;
        // With emptying switched on, keep.txt survives only if the playlist is read, and its
        // failure noticed, before anything in the target is deleted.
        r.Options.EmptyTarget = true;
        r.Options.CreatePlaylist = true;
        r.Options.Playlist = music + QLatin1Char('/') + QLatin1String(c.file);
        r.Options.Target = target;
        QString message;
        // The start check accepts both files, as they exist; it is Run that reads them and throws.
        ASSERT_TRUE(r.CheckStart(message)) << message.toStdString();
        try {
            r.Run();
            // Reached only when Run returns normally, which is the very result this test rules
            // out. The summary shows what the user would have been told.
            ADD_FAILURE() << "the export reported: " << r.SummaryText().toStdString();
        } catch (const EMelomark& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
        EXPECT_EQ(r.ExportedCount, 0);
        // The running state must end on the way out through the exception too.
        EXPECT_FALSE(r.Running());
        EXPECT_EQ(FilesIn(target), QStringList{QStringLiteral("keep.txt")});
    }
}

TEST_F(PlaylistExportRun, NamesTrackNumbersAndTheNewPlaylist)
{
    // The tracks carry the numbers 7, 2 and 3, so the first one shows that the copy takes its
    // position 1 and not the number of its source.
    const QString a = Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 7);
    Flac(QStringLiteral("sub/b.flac"), QStringLiteral("Beta"), 2);
    Mp3(QStringLiteral("c.mp3"), QStringLiteral("Gamma"), 3);
    const QByteArray sourceBytes = Read(a);
    TPlaylistExport r;
    r.Options.CreatePlaylist = true;
    r.Options.PlaylistName = QStringLiteral("copies.m3u");
    // The entries are a plain name, one in a subfolder and an absolute path; all three have to
    // lead to the same flat list of copies.
    Export(r, Playlist({"a.mp3", "sub/b.flac", music + QStringLiteral("/c.mp3")}), QStringLiteral("$num(%sequence%, 3) - %title%"));

    // The width 3 in the template gives "001", and each copy keeps the extension of its source.
    const QStringList names{"001 - Alpha.mp3", "002 - Beta.flac", "003 - Gamma.mp3"};
    EXPECT_EQ(FilesIn(target), QStringList(names) << QStringLiteral("copies.m3u"));
    EXPECT_EQ(r.ExportedCount, 3);
    EXPECT_EQ(r.MissingCount, 0);
    EXPECT_TRUE(r.ErrorLog.isEmpty());
    EXPECT_FALSE(r.SummaryOffersLog());
    EXPECT_EQ(r.SummaryText(), QStringLiteral("Die Playliste wurde erfolgreich exportiert."));
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(TrackOf(target + QLatin1Char('/') + names.at(i)), i + 1) << names.at(i).toStdString();
        // value gives an empty text for an index that is not there, so a list that is too short
        // fails the comparison instead of ending the program.
        EXPECT_EQ(r.ExportedFiles.value(i), target + QLatin1Char('/') + names.at(i));
    }
    // The source keeps its own number and bytes.
    EXPECT_EQ(Read(a), sourceBytes);
    EXPECT_EQ(TrackOf(a), 7);

    // The new playlist names the copies in the order they were made.
    QStringList lines, entries, titles;
    QList<int> seconds;
    // Read back with the player's own functions, so the check is that the player can open the
    // list, whatever form its lines have.
    TPlaylistTool::LoadPlaylistLines(target + QStringLiteral("/copies.m3u"), lines);
    TPlaylistTool::ParseM3ULines(lines, entries, titles, seconds);
    // Fatal, because the loop below indexes the entries.
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TPlaylistTool::ExpandPlaylistEntry(target + QLatin1Char('/'), entries.at(i)), target + QLatin1Char('/') + names.at(i));

    // A second run into the same folder overwrites nothing: the names are
    // taken, so the copies get numbered names.
    const QByteArray first = Read(target + QStringLiteral("/001 - Alpha.mp3"));
    TPlaylistExport again;
    Export(again, Playlist({"a.mp3"}, QStringLiteral("one.m3u")), QStringLiteral("$num(%sequence%, 3) - %title%"));
    // The number goes straight behind the name and before the extension: "001 - Alpha" is taken,
    // so the copy becomes "001 - Alpha1".
    EXPECT_EQ(again.ExportedFiles, QStringList{target + QStringLiteral("/001 - Alpha1.mp3")});
    EXPECT_EQ(Read(target + QStringLiteral("/001 - Alpha.mp3")), first);
}

TEST_F(PlaylistExportRun, TranscodesThroughTheEncoderAndLogsItsFailures)
{
    IsolateTempFolder();
    Flac(QStringLiteral("b.flac"), QStringLiteral("Beta"), 5);
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    TPlaylistExport r;
    r.Options.Transcode = true;
    r.Options.CommandLine = LameCommandLineForQuality(10);
    r.Options.Extension = QStringLiteral("mp3");
    // The FLAC comes first, so a track number of 1 in its MP3 can only be the position: the source
    // carries 5.
    Export(r, Playlist({"b.flac", "a.mp3"}), QStringLiteral("$num(%sequence%,2) %title%"));
    EXPECT_TRUE(r.ErrorLog.isEmpty()) << r.ErrorLog.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilesIn(target), (QStringList{"01 Beta.mp3", "02 Alpha.mp3"}));
    EXPECT_EQ(FormatOf(target + QStringLiteral("/01 Beta.mp3")), QStringLiteral("MP3"));
    EXPECT_EQ(Tag(target + QStringLiteral("/01 Beta.mp3"), "title"), QStringLiteral("Beta"));
    EXPECT_EQ(TrackOf(target + QStringLiteral("/01 Beta.mp3")), 1);
    // Already an MP3: copied as it is (its own number already differs).
    EXPECT_EQ(TrackOf(target + QStringLiteral("/02 Alpha.mp3")), 2);
    // Only the encoded copy was renumbered; the FLAC still has its own number.
    EXPECT_EQ(TrackOf(music + QStringLiteral("/b.flac")), 5);

    // An encoder that fails: the untouched source goes out under its own
    // extension and the log says why; the export still counts as done.
    const QString failing = mmktest::FreshDir(QStringLiteral("bin")) + QStringLiteral("/failenc");
    // The script ignores its arguments, writes to standard error and ends with code 3, so there is
    // a message to log and no output file to pick up.
    Write(failing, "#!/bin/sh\necho 'no luck' >&2\nexit 3\n");
    QFile::setPermissions(failing, QFile::permissions(failing) | QFileDevice::ExeOwner);
    // A second target, because the listing below has to show the copies of this run alone.
    target = mmktest::FreshDir(QStringLiteral("target2"));
    TPlaylistExport bad;
    bad.Options.Transcode = true;
    // The export replaces the two placeholders with the paths of source and output. The quotes
    // around them keep a path with spaces in one piece.
    bad.Options.CommandLine = failing + QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\"");
    bad.Options.Extension = QStringLiteral("ogg");
    Export(bad, Playlist({"b.flac"}, QStringLiteral("one.m3u")), QStringLiteral("%title%"));
    EXPECT_EQ(FilesIn(target), QStringList{"Beta.flac"});
    ASSERT_EQ(bad.ErrorLog.size(), 1);
    EXPECT_TRUE(bad.ErrorLog.at(0).startsWith(music + QStringLiteral("/b.flac: Beim Transcodieren sind folgende Fehler aufgetreten: ")))
        << bad.ErrorLog.at(0).toStdString();
    // A failed encoder is no missing file: the entry was found and went out, so just the log
    // grows.
    EXPECT_EQ(bad.MissingCount, 0);
    // The success sentence is followed by a line break, so the summary goes on with a further
    // remark.
    EXPECT_TRUE(bad.SummaryText().startsWith(QStringLiteral("Die Playliste wurde erfolgreich exportiert.\r\n")));
    // No encoder output is left in the temporary folder.
    EXPECT_TRUE(QDir(GetTempFolder()).entryList({QStringLiteral("~*.ogg")}, QDir::Files).isEmpty());
}

// A cancel while the encoder works: its output is dropped, the entries not
// yet begun are skipped and no target playlist is written.
TEST_F(PlaylistExportRun, CancelDropsTheWorkInHand)
{
    IsolateTempFolder();
    Flac(QStringLiteral("b.flac"), QStringLiteral("Beta"), 5);
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    TPlaylistExport r;
    r.Options.Transcode = true;
    r.Options.CommandLine = LameCommandLineForQuality(10);
    r.Options.CreatePlaylist = true;
    // Cancels from within the run as soon as the first entry is reported. The entry in hand is a
    // FLAC that has to be encoded, so there is work to drop, and the MP3 behind it must not be
    // started.
    r.OnProgress = [&r](int position, int) {
        if (position == 1)
            r.Cancel();
    };
    Export(r, Playlist({"b.flac", "a.mp3"}), QStringLiteral("%title%"));
    EXPECT_TRUE(r.Cancelled());
    EXPECT_EQ(r.ExportedCount, 0);
    // The listing includes hidden files, so a partly written copy under a dot name would be
    // noticed as well.
    EXPECT_TRUE(FilesIn(target).isEmpty());
    EXPECT_TRUE(r.WrittenPlaylist.isEmpty());
    EXPECT_EQ(r.CancelledText(), QStringLiteral("Export abgebrochen, 0 Datei(en) wurden exportiert."));
    EXPECT_TRUE(QDir(GetTempFolder()).entryList({QStringLiteral("~*.mp3")}, QDir::Files).isEmpty());
}

// A Cancel once the encoder has begun its work: the run ends only when the
// encoder and what it started have ended and been reaped; nothing of the
// entry in hand reaches the target.
TEST_F(PlaylistExportRun, ACancelEndsTheEncoderAndWhatItStartedBeforeTheRunEnds)
{
    IsolateTempFolder();
    Flac(QStringLiteral("b.flac"), QStringLiteral("Beta"), 5);
    Flac(QStringLiteral("c.flac"), QStringLiteral("Gamma"), 6);
    const QString tools = mmktest::FreshDir(QStringLiteral("tools"));
    // The sleep keeps the encoder busy long after the cancel. Its copy step would produce an
    // output if the run simply waited for the encoder to finish.
    const QString encoder = mmktest::WriteLingeringTool(tools, QStringLiteral("enc"), QStringLiteral("sleep 20; cp \"$1\" \"$2\""));
    ASSERT_FALSE(encoder.isEmpty());
    // Taken before the export, so that child processes left from elsewhere in the test program are
    // not blamed on this run.
    const QSet<int> before = mmktest::UnreapedChildPids();
    TPlaylistExport r;
    r.Options.Transcode = true;
    r.Options.CommandLine = encoder + QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\"");
    r.Options.Extension = QStringLiteral("ogg");
    r.OnIdle = [&r, tools] {
        // Waiting for the started mark makes sure the cancel meets an encoder that is already
        // running and not the steps before it. The first condition keeps later idle calls from
        // cancelling again.
        if (!r.Cancelled() && QFileInfo::exists(tools + QStringLiteral("/enc.started")))
            r.Cancel();
    };
    Export(r, Playlist({"b.flac", "c.flac"}), QStringLiteral("%title%"));
    EXPECT_TRUE(r.Cancelled());
    // What is new since the start must be gone: an ended child that nobody waited for would still
    // be listed here.
    EXPECT_TRUE(mmktest::UnreapedChildPids().subtract(before).isEmpty());
    EXPECT_EQ(mmktest::LivingToolPrograms(tools), QStringList());
    EXPECT_EQ(r.ExportedCount, 0);
    EXPECT_TRUE(FilesIn(target).isEmpty());
    // The pattern has no extension, so leftover files of any format with the ~ prefix would be
    // found.
    EXPECT_TRUE(QDir(GetTempFolder()).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
}

TEST_F(PlaylistExportRun, MissingEntriesCollisionsAndIllegalCharacters)
{
    // Two tracks share one title, so their names collide once the characters a file name cannot
    // hold have been replaced.
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("AC/DC: Live?"), 1);
    Mp3(QStringLiteral("b.mp3"), QStringLiteral("AC/DC: Live?"), 2);
    Mp3(QStringLiteral("c.mp3"), QStringLiteral("Gamma"), 3);
    // The extension promises music and the content does not, so the refusal has to come from
    // reading the file.
    Write(music + QStringLiteral("/broken.mp3"), "not audio at all");
    // A file of the target with the wanted name is kept as it is.
    Write(target + QStringLiteral("/Gamma.mp3"), "keep");
    TPlaylistExport r;
    r.Options.CreatePlaylist = true;
    // Of the six entries two are missing, one is refused and three are exported, which are the
    // counts checked below.
    Export(r, Playlist({"a.mp3", "gone.mp3", "b.mp3", "c.mp3", "broken.mp3", "gone2.flac"}), QStringLiteral("%title%"));

    EXPECT_EQ(r.MissingCount, 2);
    EXPECT_EQ(r.RefusedCount, 1);
    // The log follows the order of the playlist. A missing file is logged as its bare path, a
    // refused one with the reason after a colon.
    EXPECT_EQ(r.ErrorLog, (QStringList{music + QStringLiteral("/gone.mp3"),
                                       music + QStringLiteral("/broken.mp3: keine Musikdatei, nicht exportiert"),
                                       music + QStringLiteral("/gone2.flac")}));
    EXPECT_EQ(r.ExportedCount, 3);
    EXPECT_EQ(Read(target + QStringLiteral("/Gamma.mp3")), QByteArray("keep"));
    QStringList names;
    for (const QString& f : r.ExportedFiles) {
        const QString name = QFileInfo(f).fileName();
        EXPECT_FALSE(name.contains(QLatin1Char(':')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('\\')))
            << name.toStdString();
        EXPECT_EQ(QFileInfo(f).path(), target);
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        names << name;
    }
    // removeDuplicates returns how many names it took out, so 0 means that they all differ.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // From "AC/DC: Live?" the slash becomes a space, the colon becomes " -" and the question mark
    // disappears.
    EXPECT_EQ(names.at(0), QStringLiteral("AC DC - Live.mp3"));
    // The exact names of the two copies that had to give way are left open; what counts is that
    // they differ from the names already taken.
    EXPECT_NE(names.at(1), names.at(0));
    EXPECT_NE(names.at(2), QStringLiteral("Gamma.mp3"));
    // A file that is no music is not copied.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/broken.mp3")));
    // The numbers choose the wording: two missing files are counted in digits, the single refused
    // entry gets a sentence in the singular. The question at the end offers the log.
    EXPECT_EQ(r.SummaryText(), QStringLiteral("Es konnten nicht alle Titel exportiert werden, 2 Dateien wurden nicht gefunden.\r\n"
                                              "Ein Eintrag der Playliste ist keine Musikdatei und wurde nicht exportiert.\r\n"
                                              "Möchten Sie das Fehlerprotokoll jetzt anzeigen?"));
    // Entries that fail do not keep the playlist of the successful copies from being written.
    EXPECT_TRUE(QFileInfo::exists(r.WrittenPlaylist));

    // The log: UTF-16 little-endian with byte-order mark, CR LF after each line.
    const QString log = r.SaveErrorLog();
    ASSERT_EQ(log, TPlaylistExport::ErrorLogFileName());
    const QByteArray bytes = Read(log);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two bytes of the mark are skipped, and the rest is halved because each UTF-16 unit takes
    // two bytes.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The last line ends with CR LF too, which join alone would not add.
    EXPECT_EQ(text, r.ErrorLog.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(PlaylistExportRun, UntaggedFilesGetThePositionPrefix)
{
    ASSERT_TRUE(QFile::copy(wav, music + QStringLiteral("/x.wav")));
    ASSERT_TRUE(QFile::copy(wav, music + QStringLiteral("/y.wav")));
    TPlaylistExport r;
    Export(r, Playlist({"x.wav", "y.wav"}), QStringLiteral("$num(%sequence%, 3) - %title%"));
    // Without tags the title is empty, so the template cannot give a name. The position in the
    // width of $num and the original file name are used instead: "001 x.wav".
    EXPECT_EQ(FilesIn(target), (QStringList{"001 x.wav", "002 y.wav"}));
}

// A playlist may name any file ("../../../../etc/passwd"): what the tag layer
// does not read as music stays where it is and is reported; music outside
// the playlist's folder is still exported.
TEST_F(PlaylistExportRun, EntriesThatAreNoMusicAreReportedNotCopied)
{
    const QString elsewhere = mmktest::FreshDir(QStringLiteral("elsewhere"));
    const QString song = Mp3(QStringLiteral("song.mp3"), QStringLiteral("Song"), 1);
    // Moves the track out of the music folder, so that the playlist reaches it only by going up
    // and into the neighbouring folder.
    ASSERT_TRUE(QFile::rename(song, elsewhere + QStringLiteral("/song.mp3")));
    Write(elsewhere + QStringLiteral("/secret.txt"), "user:password");
    // More steps up than the folder is deep: a path such as /tmp/t/music has three slashes and
    // gets five steps. Steps beyond the root stay at the root, so the entry always arrives at
    // /etc/passwd.
    const QString up = QStringLiteral("../").repeated(music.count(QLatin1Char('/')) + 2);
    TPlaylistExport r;
    // Relies on both fresh folders having the same parent.
    const QString beside = QStringLiteral("../") + QFileInfo(elsewhere).fileName();
    Export(r, Playlist({up + QStringLiteral("etc/passwd"), beside + QStringLiteral("/song.mp3"), beside + QStringLiteral("/secret.txt")}),
           QStringLiteral("%title%"));
    // The song shows that leaving the playlist's folder is no reason for a refusal; the content
    // decides.
    EXPECT_EQ(r.ExportedCount, 1);
    EXPECT_EQ(r.RefusedCount, 2);
    EXPECT_EQ(FilesIn(target), QStringList{QStringLiteral("Song.mp3")});
    ASSERT_EQ(r.ErrorLog.size(), 2);
    EXPECT_TRUE(r.ErrorLog.at(0).endsWith(QStringLiteral("etc/passwd: keine Musikdatei, nicht exportiert"))) << r.ErrorLog.at(0).toStdString();
    EXPECT_TRUE(r.ErrorLog.at(1).endsWith(QStringLiteral("secret.txt: keine Musikdatei, nicht exportiert")));
    // Nothing is missing, so the sentence about files not found is left out, and two refused
    // entries take the plural form.
    EXPECT_EQ(r.SummaryText(), QStringLiteral("2 Einträge der Playliste sind keine Musikdateien und wurden nicht exportiert.\r\n"
                                              "Möchten Sie das Fehlerprotokoll jetzt anzeigen?"));
}

// A pipe nobody writes to and an endless device are refused without being
// read: the export neither waits nor copies for ever.
TEST_F(PlaylistExportRun, PipesAndDevicesAreRefusedUnread)
{
    // Named like an MP3, so the extension cannot be what rules it out. Opening a pipe for reading
    // normally waits for a writer, and none ever comes here.
    const QString fifo = music + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Mp3(QStringLiteral("song.mp3"), QStringLiteral("Song"), 1);
    TPlaylistExport r;
    // The song stands last, so it is exported only if the run gets past the pipe and the device.
    Export(r, Playlist({QStringLiteral("pipe.mp3"), QStringLiteral("/dev/zero"), QStringLiteral("song.mp3")}), QStringLiteral("%title%"));
    EXPECT_EQ(r.ExportedCount, 1);
    EXPECT_EQ(FilesIn(target), QStringList{QStringLiteral("Song.mp3")});
    // Both refused entries leave a line in the log.
    EXPECT_EQ(r.ErrorLog.size(), 2) << r.ErrorLog.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlaylistExportRun, EmptyingTheTargetKeepsThePlaylistAndItsFiles)
{
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    // A file the playlist does not name, lying beside the tracks: the emptying has to remove it.
    Write(music + QStringLiteral("/old.txt"), "old");
    mmktest::Run(QStringLiteral("mkdir"), {music + QStringLiteral("/keepdir")});
    TPlaylistExport r;
    r.Options.EmptyTarget = true;
    // The options are set by hand because Export would put in the fixture's target; here the
    // source folder is also the target. The playlist is written before Run, so it is in the folder
    // when the emptying begins.
    r.Options.Playlist = Playlist({"a.mp3"});
    r.Options.Target = music;
    r.Options.Template = QStringLiteral("%title%");
    r.Run();
    // The tone the fixtures were made from is no entry: it goes.
    EXPECT_EQ(FilesIn(music), (QStringList{"Alpha.mp3", "a.mp3", "list.m3u"}));
    // Emptying removes files and leaves subfolders alone.
    EXPECT_TRUE(QFileInfo(music + QStringLiteral("/keepdir")).isDir());
}

TEST_F(PlaylistExportRun, AnUnwritableTargetLogsEveryFile)
{
    // The superuser can write to a folder whatever its permission bits say, so the test would
    // prove nothing there. When it has been run again under another user, this process has nothing
    // left to check.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    Mp3(QStringLiteral("b.mp3"), QStringLiteral("Beta"), 2);
    // Reading and entering stay allowed, so the folder passes the start check and the failure
    // comes with the first copy.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TPlaylistExport r;
    r.Options.CreatePlaylist = true;
    Export(r, Playlist({"a.mp3", "b.mp3"}), QStringLiteral("%title%"));
    // The write permission is given back before the checks, so that the folder can be cleared
    // again later.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.ExportedCount, 0);
    // Both sources exist, yet a copy that could not be written is counted here as well.
    EXPECT_EQ(r.MissingCount, 2);
    // Just the first two lines are compared: the log may go on, for instance about the playlist
    // that could not be written either.
    EXPECT_EQ(r.ErrorLog.mid(0, 2), (QStringList{music + QStringLiteral("/a.mp3"), music + QStringLiteral("/b.mp3")}));
    EXPECT_TRUE(FilesIn(target).isEmpty());
    EXPECT_TRUE(r.SummaryOffersLog());
}

// A folder on a portable device (the folder-backed kind): the copies and
// their playlist become objects of the device's folder.
TEST_F(PlaylistExportRun, ExportsOntoAPortableDevice)
{
    const QString root = mmktest::FreshDir(QStringLiteral("devices"));
    // Makes the folder stand in for the place where devices are found. The value is cleared at the
    // end because it is kept outside this fixture.
    RegistryWriteString(QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root);
    // The mark file makes the folder a device. It holds the name "Music Phone", but the target
    // below is addressed by the folder name "Phone".
    Write(root + QStringLiteral("/Phone/.mmk-device"), "Music Phone\n");
    // A track from before, which the emptying has to remove from the device.
    Write(root + QStringLiteral("/Phone/Card/Music/old.mp3"), "old");
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 5);
    Mp3(QStringLiteral("b.mp3"), QStringLiteral("Beta"), 2);
    TPlaylistExport r;
    r.Options.CreatePlaylist = true;
    r.Options.PlaylistName = QStringLiteral("trip.m3u");
    r.Options.EmptyTarget = true;
    r.Options.Playlist = Playlist({"a.mp3", "b.mp3"});
    // A path within the devices and not one of the file system. Export would overwrite it with the
    // local target, so the options are filled in by hand.
    r.Options.Target = QStringLiteral("Phone/Card/Music");
    QString message;
    ASSERT_TRUE(r.CheckStart(message)) << message.toStdString();
    r.Run();
    EXPECT_TRUE(r.TargetIsDevice());
    EXPECT_TRUE(r.ErrorLog.isEmpty()) << r.ErrorLog.join(QLatin1Char('\n')).toStdString();
    const QString folder = root + QStringLiteral("/Phone/Card/Music");
    // No template is set here, so the names show the default one: the position in three digits,
    // then the title.
    EXPECT_EQ(FilesIn(folder), (QStringList{"001 - Alpha.mp3", "002 - Beta.mp3", "trip.m3u"}));
    EXPECT_EQ(TrackOf(folder + QStringLiteral("/001 - Alpha.mp3")), 1);
    EXPECT_EQ(TrackOf(folder + QStringLiteral("/002 - Beta.mp3")), 2);
    EXPECT_EQ(TrackOf(music + QStringLiteral("/a.mp3")), 5);
    const QString list = QString::fromUtf8(Read(folder + QStringLiteral("/trip.m3u")));
    EXPECT_TRUE(list.contains(QStringLiteral("001 - Alpha.mp3")) && list.contains(QStringLiteral("002 - Beta.mp3"))) << list.toStdString();
    // A device cannot follow paths of this computer, so the list may not contain the folder that
    // plays the device.
    EXPECT_FALSE(list.contains(root));
    RegistryWriteString(QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), QString());
}

TEST_F(PlaylistExportRun, StartChecksNameTheTargetAndThePlaylist)
{
    TPlaylistExport r;
    // The playlist exists though it names nothing, so the first refusal can only be about the
    // target.
    r.Options.Playlist = Playlist({});
    r.Options.Target = target + QStringLiteral("/nope");
    QString message;
    EXPECT_FALSE(r.CheckStart(message));
    EXPECT_EQ(message, QStringLiteral("Das angegebene Zielverzeichnis \"%1/nope\" ist ungültig").arg(target));
    // With a valid target the check gets as far as the playlist, and the message names the file
    // instead of the folder.
    r.Options.Target = target;
    r.Options.Playlist = music + QStringLiteral("/none.m3u");
    EXPECT_FALSE(r.CheckStart(message));
    EXPECT_EQ(message, QStringLiteral("Die angegebene Datei \"%1/none.m3u\" existiert nicht.").arg(music));
}

// The driver: the headless command and the dialog, with its settings kept
// from one opening to the next.
TEST_F(PlaylistExportRun, DriverCommandAndDialog)
{
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 4);
    Mp3(QStringLiteral("b.mp3"), QStringLiteral("Beta"), 2);
    // The missing entry stands in the middle, which shows whether the entries behind it keep their
    // positions.
    const QString list = Playlist({"a.mp3", "gone.mp3", "b.mp3"});
    auto r = mmktest::Mmkcli({"playlist", "export", list, target, "--template", "$num(%sequence%,2) %title%", "--create-playlist",
                              "out.m3u", "--log"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("exported|%1/01 Alpha.mp3\n").arg(target))) << r.out.toStdString();
    // Beta is the third entry and stays 03 although just two files are exported: a missing entry
    // uses up its position.
    EXPECT_TRUE(r.out.contains(QStringLiteral("exported|%1/03 Beta.mp3\n").arg(target)));
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|%1/gone.mp3\n").arg(music)));
    // Two exported files and one missing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("counts|2|1\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("targetplaylist|%1/out.m3u\n").arg(target)));
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|Es konnten nicht alle Titel exportiert werden, eine Datei wurde nicht gefunden.\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("log|")));
    // A target that does not exist ends the command with an error code; without the template
    // option this call would otherwise use the default names.
    r = mmktest::Mmkcli({"playlist", "export", list, target + QStringLiteral("/nope")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ist ungültig")));

    const QString target2 = mmktest::FreshDir(QStringLiteral("dialogtarget"));
    // The answer is given in advance because the missing entry makes the dialog ask whether to
    // show the log, and nobody is there to press a button.
    r = mmktest::Mmkcli({"gui", "--answer", "No", "open TExportPlaylistForm " + list, "set sTarget=" + target2,
                         "set \"cbFmtString=%title% (%sequence%)\"", "set cTranscode=0", "press btnOK", "dump exportplaylist"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The name for the new playlist is taken from the file name of the one opened.
    EXPECT_TRUE(r.out.contains(QStringLiteral("targetplaylistname|list.m3u|")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("exported|%1/Alpha (001).mp3\n").arg(target2))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("exported|%1/Beta (003).mp3\n").arg(target2)));
    EXPECT_TRUE(r.out.contains(QStringLiteral("counts|2|1\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie das Fehlerprotokoll jetzt anzeigen?")));
    // The position goes into the tag as well as the name; the source carried the number 2.
    EXPECT_EQ(TrackOf(target2 + QStringLiteral("/Beta (003).mp3")), 3);

    // Opened again: the template, playlist and target of the last start.
    r = mmktest::Mmkcli({"gui", "open TExportPlaylistForm", "dump exportplaylist"});
    // A separate run of the program, so the values shown below must have been stored when the
    // export was started.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("playlist|%1\n").arg(list))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("template|%title% (%sequence%)\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("target|%1\n").arg(target2)));
    // Opening the dialog restores the settings but starts nothing, so there are no exported files
    // to list.
    EXPECT_FALSE(r.out.contains(QStringLiteral("exported|")));

    // The dump belongs to the dialog alone.
    r = mmktest::Mmkcli({"gui", "open TExportDirForm", "dump exportplaylist"});
    // The dialog for folders has an export of its own but none of the state asked for here, and
    // the command must say so instead of printing an empty dump.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no playlist export dialog"))) << r.err.toStdString();
}

} // namespace

namespace {

// The main window's two menu entries: the empty dialog, and the dialog preset
// to the playlist of the player's panel.
TEST_F(PlaylistExportRun, MainWindowMenuEntriesOpenTheDialog)
{
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), 1);
    const QString list = Playlist({"a.mp3"}, QStringLiteral("trip.m3u"));
    // Stored before the window opens, so that no question about saving the playlist holds up the
    // unattended run.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"}).exitCode, 0);
    // The playlist is opened in the player first, because this menu entry takes its preset from
    // there.
    auto r = mmktest::Mmkcli({"gui", "playlist open " + list, "action mnExportCurrentPlaylist", "dump exportplaylist"}, 120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("playlist|%1\n").arg(list))) << r.out.toStdString();
    // The name of the target playlist follows the preset just as it does for a playlist opened in
    // the dialog directly.
    EXPECT_TRUE(r.out.contains(QStringLiteral("targetplaylistname|trip.m3u|")));
    // A new run with no playlist opened, through the entry that gives the dialog no preset.
    r = mmktest::Mmkcli({"gui", "action mnExportPlaylist", "dump exportplaylist"}, 120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("running|0\n")));
    // The list of the first run may not show up here: no export was started there, so it was never
    // stored as the last playlist.
    EXPECT_FALSE(r.out.contains(QStringLiteral("playlist|%1\n").arg(list)));
}

} // namespace
