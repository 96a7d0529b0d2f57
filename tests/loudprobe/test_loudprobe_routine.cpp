// The main routine with an injected decoder: command line, exit codes, list
// handling, console order, result and progress files.
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <sys/stat.h>
#include <thread>

using namespace loudprobe;
using lptest::TFakeDecoder;
using lptest::TStringConsole;

namespace {

// The usage tests compare this with the entire console text, so a usage error must print these
// three lines and nothing before or after them.
const QString kUsage = QStringLiteral(
    "usage: scanner <inputfile> <outputfile>\n"
    "inputfile: A file that contains the audiofiles for ONE album, one filename per line\n"
    "outputfile: A file that will be created, containing all files and their trackgain (tab-separated). Last line is the album gain.\n");

// What one run leaves behind. The exit code starts at -1, a value that no test expects, so a
// result that was never filled in cannot pass for a real one.
struct TRun {
    int exitCode = -1;
    QString console;
};

// Runs the whole routine in-process against a console that collects its text. The caller keeps its
// own pointer to the decoder and can ask it afterwards which files were opened. The defaults, one
// thread and the C locale, make the order of decoding fixed and give the gains a decimal point.
TRun RunWith(const std::shared_ptr<TFakeDecoder>& decoder, const QStringList& args, int threads = 1,
             const QLocale& locale = QLocale::c())
{
    TStringConsole console;
    TLoudprobeOptions o;
    o.decoder = decoder;
    o.locale = locale;
    o.threads = threads;
    TRun r;
    r.exitCode = RunLoudprobe(args, console, o);
    r.console = console.Text();
    return r;
}

// Builds a decoder that knows its files by bare name, while the lists hold full paths and Opened()
// reports full paths. The names are read as UTF-8, which the test with umlauts needs.
std::shared_ptr<TFakeDecoder> Album(std::initializer_list<std::pair<const char*, lptest::TFakeFile>> files)
{
    auto d = std::make_shared<TFakeDecoder>();
    for (const auto& f : files)
        d->files.insert(QString::fromUtf8(f.first), f.second);
    return d;
}

// One second is long enough for a gain. Tests that want a "?" instead pass 0.03 s or less, which
// is too short to fill a single analysis block.
lptest::TFakeFile Tone(double amplitude, double seconds = 1.0)
{
    lptest::TFakeFile f;
    f.amplitude = amplitude;
    f.seconds = seconds;
    return f;
}

// Expected gains go through the program's own plain formatter, so these tests check which gain
// stands where, not how its digits are made. It fits C locale output and the progress form, but
// not German results.
QString G(double gain)
{
    return FormatGainPlain(gain);
}

} // namespace

TEST(LoudprobeRoutine, WrongVersionAndFailingInitComeBeforeTheArguments)
{
    auto wrong = std::make_shared<TFakeDecoder>();
    wrong->version = false;
    // An empty command line would give exit code 1 and the usage text, so getting 6 here shows
    // that the version is checked first.
    TRun r = RunWith(wrong, {});
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_EQ(r.console, QStringLiteral("An incorrect version of BASS.DLL was loaded\n"));

    auto noInit = std::make_shared<TFakeDecoder>();
    noInit->init = false;
    // A single argument is a usage error too; exit code 3 shows that initialisation is tried
    // before the arguments are looked at.
    r = RunWith(noInit, {"a"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.console, QStringLiteral("Exception: Bass_init failed\n"));
}

TEST(LoudprobeRoutine, CommandLineChecks)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("args"));
    // A list without entries is still a valid list file, so the refusals below come from the
    // arguments and not from the list's content.
    const QString list = lptest::WriteList(dir, {});
    ::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600);
    QDir(dir).mkdir(QStringLiteral("sub"));
    struct Case { const char* name; QStringList args; };
    // Each case breaks the command line in one way, and all must end alike. The FIFO has to be
    // refused by its type: opening it for reading would block, as nothing ever writes to it.
    const Case cases[] = {
        {"none", {}},
        {"one", {list}},
        {"three", {list, dir + "/r.txt", dir + "/x.txt"}},
        {"empty list argument", {QString(), dir + "/r.txt"}},
        {"empty result argument", {list, QString()}},
        {"missing list", {dir + "/missing.txt", dir + "/r.txt"}},
        {"list is a folder", {dir, dir + "/r.txt"}},
        {"list is a FIFO", {dir + "/fifo", dir + "/r.txt"}},
        {"result without folder part", {list, "r.txt"}},
        {"result folder missing", {list, dir + "/nope/r.txt"}},
        {"result folder is a file", {list, list + "/r.txt"}},
    };
    for (const Case& c : cases) {
        const TRun r = RunWith(std::make_shared<TFakeDecoder>(), c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.console, kUsage) << c.name;
    }
    // Several of the refused command lines name this very path as their result, so its absence
    // shows that a usage error creates no file.
    EXPECT_FALSE(QFileInfo::exists(dir + "/r.txt"));
    // A folder part "." or "/" is a folder part.
    QDir::setCurrent(dir);
    // The bare "r.txt" was refused above, but "./r.txt" is accepted and resolves against the
    // current folder, hence the setCurrent before it.
    EXPECT_EQ(RunWith(std::make_shared<TFakeDecoder>(), {list, "./r.txt"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(dir + "/r.txt"));
}

TEST(LoudprobeRoutine, ConsoleOrderResultAndMissingEntries)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("order"));
    auto d = Album({{"a.flac", Tone(0.5)}, {"b.flac", Tone(0.25)}, {"short.flac", Tone(0.5, 0.03)}});
    const QStringList f = lptest::Touch(dir, {"a.flac", "b.flac", "short.flac"});
    QDir(dir).mkdir("folder.flac");
    // Eight entries, of which four remain: the comment and the blank line vanish silently, the
    // missing file and the folder are reported, and the first path counts despite the blanks and
    // tab around it. Its repetition at the end counts as a file of its own.
    const QString list = lptest::WriteList(dir, {"# album", "  " + f[0] + " \t", "", dir + "/gone.flac", f[1], dir + "/folder.flac", f[2], f[0]});
    const TRun r = RunWith(d, {list, dir + "/r.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.console.toStdString();
    // The album gain equals ga because ReplayGain goes by the loudest few percent of the blocks.
    // a.flac is in the list twice, so about two thirds of the blocks are at the louder level and
    // the quiet tone does not move the result.
    const double ga = lptest::SineGain(0.5), gb = lptest::SineGain(0.25);
    // The album: three tones (two loud ones) and a title without a block.
    TGainAnalysis album;
    album.InitGainAnalysis(44100);
    // Both errors come before the count, and the count no longer includes them. The arguments are
    // filled in together in one pass, so a percent sign in the folder's name could not be taken
    // for a placeholder.
    EXPECT_EQ(r.console, QStringLiteral("ERROR: \"%1/gone.flac\" does not exist!\n"
                                        "ERROR: \"%1/folder.flac\" does not exist!\n"
                                        "Calculating replayGain for 4 file(s)...\n"
                                        "a.flac... %2\n"
                                        "b.flac... %3\n"
                                        "short.flac... ?\n"
                                        "a.flac... %2\n"
                                        "Albumgain: %2\n"
                                        "Calculation done, preparing output file...\n"
                                        "finished.\n")
                             .arg(dir, G(ga), G(gb)));
    // The placeholders are numbered differently from the console text: %3 and %4 are the gains
    // here, %5 the short file. Entries that do not exist get no line, and the album gain stands
    // alone without a path or tab.
    EXPECT_EQ(lptest::ReadBytes(dir + "/r.txt"),
              QStringLiteral("%1\t%3\r\n%2\t%4\r\n%5\t?\r\n%1\t%3\r\n%3\r\n").arg(f[0], f[1], G(ga), G(gb), f[2]).toUtf8());
    // The duplicate was decoded twice.
    EXPECT_EQ(d->Opened(), (QStringList{f[0], f[1], f[2], f[0]}));
}

TEST(LoudprobeRoutine, EmptyListAndOnlyShortFiles)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("empty"));
    const QString list = lptest::WriteList(dir, {"# nothing", "", "   "});
    // No files is not an error: the run succeeds and the result holds just the album line, with
    // "?" for the gain.
    TRun r = RunWith(std::make_shared<TFakeDecoder>(), {list, dir + "/r.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.console, QStringLiteral("Calculating replayGain for 0 file(s)...\nAlbumgain: ?\n"
                                        "Calculation done, preparing output file...\nfinished.\n"));
    EXPECT_EQ(lptest::ReadBytes(dir + "/r.txt"), QByteArray("?\r\n"));

    auto d = Album({{"s.flac", Tone(0.5, 0.03)}});
    const QStringList f = lptest::Touch(dir, {"s.flac"});
    // The same result path is used again, so this run also has to replace the result of the one
    // before.
    r = RunWith(d, {lptest::WriteList(dir, f), dir + "/r.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(lptest::ReadBytes(dir + "/r.txt"), (f[0] + "\t?\r\n?\r\n").toUtf8());
}

// A result for the normaliser's own list (UTF-16LE with mark), read back with
// its rules: last line the album gain, "path TAB gain" lines, "?" as -100.
TEST(LoudprobeRoutine, NormaliserReadsTheResultOfItsUtf16List)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("normaliser"));
    auto d = Album({{"Ä 1.flac", Tone(0.5)}, {"ß 2.flac", Tone(0.5, 0.02)}});
    const QStringList f = lptest::Touch(dir, {"Ä 1.flac", "ß 2.flac"});
    const QString listText = f.join("\r\n") + "\r\n";
    lptest::WriteBytes(dir + "/l.txt", EncodeListText(listText, TListEncoding::Utf16LE));
    const QLocale de(QLocale::German, QLocale::Germany);
    ASSERT_EQ(RunWith(d, {dir + "/l.txt", dir + "/r.txt"}, 1, de).exitCode, 0);

    const QByteArray bytes = lptest::ReadBytes(dir + "/r.txt");
    // The result takes over the encoding of the list, including the byte order mark FF FE.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and halves the rest to get the number of UTF-16 units. The
    // cast reads them in the byte order of the machine, so it expects a little-endian one.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    ASSERT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Parsing with the German locale mirrors the reader's side. "?" is not a number, so ok is
    // false and the gain becomes -100, as for the 0.02 s file below.
    auto toGain = [&](const QString& s) { bool ok; const double v = de.toDouble(s, &ok); return ok ? v : -100.0; };
    const double ga = lptest::SineGain(0.5);
    EXPECT_NEAR(toGain(lines.last()), ga, 1e-9);
    EXPECT_EQ(lines[0].section('\t', 0, 0), f[0]);
    EXPECT_NEAR(toGain(lines[0].section('\t', 1, 1)), ga, 1e-9);
    EXPECT_EQ(lines[1].section('\t', 0, 0), f[1]);
    EXPECT_EQ(toGain(lines[1].section('\t', 1, 1)), -100.0);
    EXPECT_TRUE(lines[0].contains(','));
}

TEST(LoudprobeRoutine, UndeletableResultsAreLeftAloneAndNothingIsAnalysed)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("undeletable"));
    auto d = Album({{"a.flac", Tone(0.5)}});
    const QString list = lptest::WriteList(dir, lptest::Touch(dir, {"a.flac"}));
    ::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600);
    QDir(dir).mkdir("folder");
    // Four kinds of path that are no regular file. Deleting the device or the FIFO could well
    // succeed with enough rights, so the refusal must not depend on a failing delete.
    for (const QString& result : {QStringLiteral("/proc/version"), QStringLiteral("/dev/null"), dir + "/fifo", dir + "/folder"}) {
        const TRun r = RunWith(d, {list, result});
        EXPECT_EQ(r.exitCode, 2) << result.toStdString();
        EXPECT_EQ(r.console, "ERROR: cannot delete " + result + "\n");
    }
    // This must be checked before the successful runs further down, which do open the file.
    EXPECT_TRUE(d->Opened().isEmpty());
    struct stat st {};
    // It is not enough that the paths still exist: the file type shows that they were not deleted
    // and replaced by a regular result file.
    ASSERT_EQ(::stat(QFile::encodeName(dir + "/fifo").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir + "/folder").isDir());
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A result path that names one of the album's files would delete it.
    const TRun same = RunWith(d, {list, dir + "/a.flac"});
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_EQ(same.console, "ERROR: cannot delete " + dir + "/a.flac\n");
    EXPECT_EQ(lptest::ReadBytes(dir + "/a.flac"), QByteArray("x"));
    // A link to an album file is refused like the file itself, so the comparison has to look
    // through links. The link to target.txt below is accepted because its target is not in the
    // list.
    QFile::link(dir + "/a.flac", dir + "/alias.flac");
    EXPECT_EQ(RunWith(d, {list, dir + "/alias.flac"}).exitCode, 2);
    EXPECT_TRUE(QFileInfo::exists(dir + "/a.flac"));
    EXPECT_TRUE(d->Opened().isEmpty());

    // An old regular result goes, and so does a link (not its target).
    lptest::WriteBytes(dir + "/old.txt", "old");
    lptest::WriteBytes(dir + "/target.txt", "target");
    QFile::link(dir + "/target.txt", dir + "/link.txt");
    EXPECT_EQ(RunWith(d, {list, dir + "/old.txt"}).exitCode, 0);
    EXPECT_TRUE(lptest::ReadBytes(dir + "/old.txt").endsWith("\r\n"));
    EXPECT_EQ(RunWith(d, {list, dir + "/link.txt"}).exitCode, 0);
    // Writing through the link would have overwritten the target. Its unchanged text, and a
    // link.txt that is no longer a link, show that the link itself was removed first.
    EXPECT_EQ(lptest::ReadBytes(dir + "/target.txt"), QByteArray("target"));
    EXPECT_FALSE(QFileInfo(dir + "/link.txt").isSymLink());
}

// An error during a file follows its "name..." and ends the run: no later
// file is decoded, no album gain, and no progress lines are left behind.
TEST(LoudprobeRoutine, AFileThatCannotBeOpenedEndsTheRun)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("failing"));
    // The console text must be the same for one and for four threads, although in parallel c.flac
    // may already be decoding when the error of bad.mp3 comes up.
    for (int threads : {1, 4}) {
        lptest::TFakeFile bad;
        bad.failCode = 41;
        auto d = Album({{"a.flac", Tone(0.5)}, {"bad.mp3", bad}, {"c.flac", Tone(0.5)}});
        const QStringList f = lptest::Touch(dir, {"a.flac", "bad.mp3", "c.flac"});
        const TRun r = RunWith(d, {lptest::WriteList(dir, f), dir + "/r.txt"}, threads);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.console, QStringLiteral("Calculating replayGain for 3 file(s)...\n"
                                            "a.flac... %1\n"
                                            "bad.mp3...Exception: Could not create channel for \"%2\", code=41\n")
                                 .arg(G(lptest::SineGain(0.5)), f[1]));
        EXPECT_FALSE(QFileInfo::exists(dir + "/r.txt")) << threads;
        // Only a sequential run fixes which files were opened; with four threads c.flac may have
        // been started before the run ended.
        if (threads == 1) {
            EXPECT_EQ(d->Opened(), (QStringList{f[0], f[1]}));
        }
    }
}

TEST(LoudprobeRoutine, UnwritableResultAndUnreadableList)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("unwritable"));
    auto d = Album({{"a.flac", Tone(0.5)}});
    const QString list = lptest::WriteList(dir, lptest::Touch(dir, {"a.flac"}));
    // The folder /proc exists, so the path passes the argument check, but no file can be created
    // there. The failure therefore comes with exit code 3, after the count line and before any
    // decoding.
    const TRun r = RunWith(d, {list, "/proc/loudprobe-result.txt"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.console.startsWith("Calculating replayGain for 1 file(s)...\nFileError: /proc/loudprobe-result.txt: "))
        << r.console.toStdString();
    EXPECT_TRUE(d->Opened().isEmpty());
}

TEST(LoudprobeRoutine, ProgressFileHoldsTheFinishedFiles)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("progress"));
    lptest::TFakeFile held = Tone(0.5);
    // The decoder stops inside this file until Release() is called, which keeps the progress file
    // still while the test reads it.
    held.hold = true;
    auto d = Album({{"a.flac", Tone(0.5)}, {"b.flac", Tone(0.25)}, {"c.flac", held}, {"s.flac", Tone(0.5, 0.01)}});
    const QStringList f = lptest::Touch(dir, {"a.flac", "b.flac", "c.flac", "s.flac"});
    // A file without a gain has a "?" line in the progress form too.
    const QString list = lptest::WriteList(dir, {f[0], f[1], f[3], f[2]});
    const QString result = dir + "/r.txt";
    TRun r;
    // German numbers on the console and in the result; the progress form
    // always has a point.
    std::thread run([&] { r = RunWith(d, {list, result}, 1, QLocale(QLocale::German, QLocale::Germany)); });
    QElapsedTimer t;
    t.start();
    while (!d->IsHolding() && t.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_TRUE(d->IsHolding());
    const QString expected = f[0] + "\t" + G(lptest::SineGain(0.5)) + "\r\n" + f[1] + "\t" + G(lptest::SineGain(0.25)) + "\r\n"
                             + f[3] + "\t?\r\n";
    const QByteArray progress = lptest::ReadBytes(result);
    QByteArray utf16;
    // The progress form is UTF-16 with the low byte first and no mark, whatever the list's
    // encoding: "a" (U+0061) becomes 61 00.
    for (QChar c : expected) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    EXPECT_EQ(progress, utf16);
    d->Release();
    // The other thread writes r, so it may only be read after the join.
    run.join();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(lptest::ReadBytes(result).contains(QLocale(QLocale::German).toString(lptest::SineGain(0.5), 'f', 6).toUtf8()));
}

// Parallel runs hand the files on in list order: console lines, result bytes
// and album gain as a sequential run's, whichever file finishes first.
TEST(LoudprobeRoutine, ParallelRunsEqualSequentialRuns)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("parallel"));
    auto d = std::make_shared<TFakeDecoder>();
    QStringList names;
    for (int i = 0; i < 9; ++i) {
        // Files 0, 3 and 6 are six times as long as the others, so in parallel runs later files
        // tend to finish before them and have to wait for their turn.
        lptest::TFakeFile f = Tone(0.05 + 0.1 * i, i % 3 == 0 ? 3.0 : 0.5);
        f.frequency = 200.0 * (i + 1);
        // One mono file at 48 kHz takes the conversion path, and file 7 is too short for a gain,
        // so both special cases are part of the comparison.
        if (i == 4) { f.rate = 48000; f.channels = 1; }
        if (i == 7) f.seconds = 0.01;
        const QString name = QStringLiteral("t%1.flac").arg(i);
        d->files.insert(name, f);
        names << name;
    }
    QStringList paths = lptest::Touch(dir, names);
    paths << paths[2];
    const QString list = lptest::WriteList(dir, paths);
    const TRun seq = RunWith(d, {list, dir + "/seq.txt"}, 1);
    ASSERT_EQ(seq.exitCode, 0);
    for (int threads : {2, 3, 8}) {
        const TRun par = RunWith(d, {list, dir + "/par.txt"}, threads);
        ASSERT_EQ(par.exitCode, 0);
        // Progress dots depend on timing and are taken out on both sides; all else must match.
        EXPECT_EQ(lptest::ConsoleLinesWithoutDots(par.console), lptest::ConsoleLinesWithoutDots(seq.console)) << threads;
        EXPECT_EQ(lptest::ReadBytes(dir + "/par.txt"), lptest::ReadBytes(dir + "/seq.txt")) << threads;
    }
}

TEST(LoudprobeRoutine, ThreadsFromTheEnvironment)
{
    qputenv("LOUDPROBE_THREADS", "3");
    EXPECT_EQ(ScannerThreadsFromEnvironment(), 3);
    // Zero, negative numbers, text and an empty value all fall back to the number of cores, and
    // never below one thread.
    for (const char* bad : {"0", "-2", "x", ""}) {
        qputenv("LOUDPROBE_THREADS", bad);
        EXPECT_EQ(ScannerThreadsFromEnvironment(), std::max(1, QThread::idealThreadCount())) << bad;
    }
    qunsetenv("LOUDPROBE_THREADS");
}

// Full-scale float samples reach the analysis as +-32767, and samples that
// are not finite count as silence.
TEST(LoudprobeRoutine, DecoderScalesAndCleansSamples)
{
    // Serves raw samples in place of a generated tone. Open() reads rate and samples anew on each
    // call, which lets the second half of the test change them between two files.
    struct TRaw : lptest::TFakeDecoder {
        std::vector<float> samples;
        int rate = 44100;
        mmkaudio::TAudioStreamPtr Open(const QString&, int&) override
        {
            mmkaudio::TPcmSource src;
            src.rate = rate;
            src.channels = 2;
            // Shared, so that copies of the pull function advance one common position.
            auto pos = std::make_shared<size_t>(0);
            src.pull = [this, pos](float* out, qint64 count) -> qint64 {
                // Counts are in stereo frames, samples in single floats. With six floats and a
                // request for 1,000 frames, n is 3 and the position moves to 6; the next call
                // returns 0, which ends the stream.
                const size_t n = std::min<size_t>(size_t(count), (samples.size() - *pos) / 2);
                std::copy(samples.begin() + long(*pos), samples.begin() + long(*pos + n * 2), out);
                *pos += n * 2;
                return qint64(n);
            };
            return mmkaudio::CreatePcmStream(src);
        }
    };
    auto d = std::make_shared<TRaw>();
    d->samples = {1.0f, -1.0f, NAN, INFINITY, 0.5f, -INFINITY};
    TBassAccess bass(d);
    std::vector<std::pair<double, double>> got;
    int blocks = 0;
    bass.OnSamplesDecoded = [&](quint32 n, const TDoubleArray& l, const TDoubleArray& r) {
        ++blocks;
        // The arrays keep their full size of 1,000 even when fewer frames are valid, so a receiver
        // must go by n and not by size().
        EXPECT_EQ(l.size(), 1000u);
        for (quint32 i = 0; i < n; ++i)
            got.emplace_back(l[i], r[i]);
    };
    QString done;
    bass.OnFileDone = [&](const QString& p) { done = p; };
    EXPECT_TRUE(bass.ConvertToWavMixer("x.wav"));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(32767.0, -32767.0));
    EXPECT_EQ(got[1], std::make_pair(0.0, 0.0));
    // 0.5 * 32767 is 16383.5: samples are scaled without rounding to whole numbers.
    EXPECT_EQ(got[2], std::make_pair(16383.5, 0.0));
    EXPECT_EQ(blocks, 2); // the samples, then the empty block at the end
    EXPECT_EQ(done, QStringLiteral("x.wav"));

    // Not 44,100 Hz: through the mixer, 44,100 Hz stereo.
    d->rate = 22050;
    // One second of stereo at a constant level, so about 44,100 frames must come out after the
    // conversion.
    d->samples.assign(22050 * 2, 0.25f);
    size_t frames = 0;
    got.clear();
    bass.OnSamplesDecoded = [&](quint32 n, const TDoubleArray& l, const TDoubleArray&) {
        frames += n;
        // Leaves out the empty last block and short remainders, in which index 50 might not be
        // valid.
        if (n > 100)
            got.emplace_back(l[50], 0);
    };
    EXPECT_TRUE(bass.ConvertToWavMixer("y.wav"));
    EXPECT_NEAR(double(frames), 44100.0, 50.0);
    ASSERT_FALSE(got.empty());
    // The middle block is far from the start and end, where resampling can disturb the constant
    // level of 0.25 * 32767 = 8191.75.
    EXPECT_NEAR(got[got.size() / 2].first, 0.25 * 32767, 1.0);
}

// Dots while a file decodes: at most one per 0.5 s, none for a quick file;
// in parallel runs only for the file whose line is open.
TEST(LoudprobeRoutine, ProgressDotsAreSpacedByHalfASecond)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("dots"));
    lptest::TFakeFile slow = Tone(0.5, 1.0);
    slow.delayMs = 30; // 45 reads of 1,000 frames: about 1.4 s
    auto d = Album({{"slow.flac", slow}, {"quick.flac", Tone(0.5, 1.0)}});
    const QStringList f = lptest::Touch(dir, {"slow.flac", "quick.flac"});
    for (int threads : {1, 2}) {
        const TRun r = RunWith(d, {lptest::WriteList(dir, f), dir + "/r.txt"}, threads);
        ASSERT_EQ(r.exitCode, 0);
        const QStringList lines = r.console.split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[1].startsWith("slow.flac..")) << lines[1].toStdString();
        // Takes off the four points of "slow.flac..." and the decimal point of the gain. A line
        // with seven points thus has 7 - 4 - 1 = 2 progress dots.
        const int dots = int(lines[1].count('.')) - int(QStringLiteral("slow.flac...").count('.')) - 1; // the gain's own point
        EXPECT_GE(dots, 1) << lines[1].toStdString();
        // About 1.4 s of decoding gives two dots at 0.5 s each; the range from one to three leaves
        // room for uneven timing.
        EXPECT_LE(dots, 3) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "quick.flac... " + G(lptest::SineGain(0.5))) << threads;
    }
}
