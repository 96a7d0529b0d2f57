// The scanner program on generated audio, against the reference tools
// (metaflac, vorbisgain, mp3gain) run on copies of the same files in the same
// run (sox noise differs from run to run).
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

using lptest::RunProbe;
using lptest::Tool;

namespace {

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would go on. Use it at the start of a test body, before any
// of the tools is run.
#define NEED_TOOLS(...)                                                                   \
    for (const char* t : {__VA_ARGS__})                                                   \
        if (!mmktest::HaveProgram(QString::fromLatin1(t)))                                \
            GTEST_SKIP() << t << " is not installed";

// Five pink-noise tracks at five levels: t1..t5 + ext, produced by sox
// (`extraSox` before the effects, e.g. {"-b", "24"}) and, for .flac, flac.
QStringList PinkAlbum(const QString& dir, const QString& ext, double seconds = 15, int rate = 44100, int channels = 2,
                      int bits = 16, int count = 5)
{
    // The paths are returned in track order even if sox fails; the failure is recorded and the
    // caller goes on.
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString f = QStringLiteral("%1/t%2.%3").arg(dir).arg(i).arg(ext);
        // The volume is made by joining digits: "0." and i + 2 give 0.3 for t1 up to 0.7 for t5.
        // This holds up to seven tracks; an eighth would get "0.10" and be quieter than the first.
        const QString err = Tool("sox", {"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b",
                                         QString::number(bits), f, "synth", QString::number(seconds), "pinknoise", "vol",
                                         QStringLiteral("0.%1").arg(i + 2)});
        // ADD_FAILURE rather than an ASSERT macro, because those return without a value and so
        // cannot be used in a function that returns a list.
        if (!err.isEmpty())
            ADD_FAILURE() << err.toStdString();
        files << f;
    }
    return files;
}

// Copies the files to <dir>/ref/ and returns metaflac's track gains and, last,
// its album gain.
QList<double> MetaflacGains(const QString& dir, const QStringList& files)
{
    // metaflac writes its gains into the files as tags, so it works on copies and the scanner's
    // input stays untouched.
    QDir(dir).mkpath("ref");
    QStringList copies;
    for (const QString& f : files) {
        const QString c = dir + "/ref/" + QFileInfo(f).fileName();
        // QFile::copy does not overwrite, so a copy from an earlier call has to go first.
        QFile::remove(c);
        QFile::copy(f, c);
        copies << c;
    }
    // All copies go into one call because metaflac forms the album from the files it is given
    // together.
    QString err = Tool("metaflac", QStringList{"--add-replay-gain"} + copies);
    if (!err.isEmpty()) {
        ADD_FAILURE() << err.toStdString();
        // The empty list then fails the size check in ExpectNear instead of being compared value
        // by value.
        return {};
    }
    QList<double> gains;
    QString out;
    for (const QString& c : copies) {
        Tool("metaflac", {"--show-tag=REPLAYGAIN_TRACK_GAIN", c}, &out);
        // The output has the form "REPLAYGAIN_TRACK_GAIN=-6.50 dB": the part after the first "="
        // is taken and the unit removed, leaving "-6.50".
        gains << out.section('=', 1).remove(" dB").trimmed().toDouble();
    }
    // The album gain is the same in every copy, so reading it from the first is enough.
    Tool("metaflac", {"--show-tag=REPLAYGAIN_ALBUM_GAIN", copies[0]}, &out);
    gains << out.section('=', 1).remove(" dB").trimmed().toDouble();
    return gains;
}

// Runs the scanner on the files; returns the track gains and, last, the album
// gain (NAN for "?"), checking the run.
QList<double> ProbeGains(const QString& dir, const QStringList& files, const QMap<QString, QString>& env = {})
{
    // List and result have fixed names, so a second call for the same folder replaces the files of
    // the first.
    const QString list = lptest::WriteList(dir, files, "probe-list.txt");
    const QString result = dir + "/probe-result.txt";
    const lptest::TProbeRun r = RunProbe({list, result}, env);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.err, QString());
    const QHash<QString, double> g = lptest::ResultGains(result);
    QList<double> gains;
    // The gains are put back into the order of the input files. A file without a result line
    // becomes NAN, which fails any later EXPECT_NEAR.
    for (const QString& f : files)
        gains << g.value(f, NAN);
    // The album's gain is stored under the empty file name.
    gains << g.value(QString(), NAN);
    return gains;
}

// Expects both lists in the order tracks first, album last; the last index is labelled as the
// album in messages.
void ExpectNear(const QList<double>& got, const QList<double>& want, double tolerance, const char* what)
{
    // This ASSERT leaves just the helper, not the calling test, but it keeps the loop from
    // indexing past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (int i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << ": " << (i + 1 == got.size() ? "album" : "track ") << i + 1;
}

// Encodes next to the WAVs and returns the new paths in the same order. FLAC is lossless, so the
// gains are those of the WAV samples.
QStringList ToFlac(const QStringList& wavs)
{
    QStringList flacs;
    for (const QString& w : wavs) {
        QString f = w;
        // Anchored at the end so that ".wav" elsewhere in the path stays. A name without that
        // ending would remain unchanged, and source and target would be the same file.
        f.replace(QRegularExpression("\\.wav$"), ".flac");
        const QString err = Tool("flac", {"-s", "-f", "-o", f, w});
        if (!err.isEmpty())
            ADD_FAILURE() << err.toStdString();
        flacs << f;
    }
    return flacs;
}

} // namespace

TEST(LoudprobeReference, FlacAlbumsAgreeWithMetaflac)
{
    NEED_TOOLS("sox", "flac", "metaflac");
    const QString dir = mmktest::FreshDir(QStringLiteral("flac16"));
    const QStringList wavs = PinkAlbum(dir, "wav", 15);
    const QStringList flacs = ToFlac(wavs);
    ExpectNear(ProbeGains(dir, flacs), MetaflacGains(dir, flacs), 0.05, "16-bit");

    // The same album in 24 bits (metaflac takes no album of mixed resolutions).
    const QString dir24 = mmktest::FreshDir(QStringLiteral("flac24"));
    // The 24-bit files are made from the 16-bit WAVs, so the signal is the same and just the
    // sample size differs. They keep their names and therefore need a folder of their own.
    QStringList wavs24;
    for (const QString& w : wavs) {
        wavs24 << dir24 + "/" + QFileInfo(w).fileName();
        ASSERT_EQ(Tool("sox", {w, "-b", "24", wavs24.last()}), QString());
    }
    const QStringList flacs24 = ToFlac(wavs24);
    ExpectNear(ProbeGains(dir24, flacs24), MetaflacGains(dir24, flacs24), 0.05, "24-bit");
}

TEST(LoudprobeReference, OggAlbumAgreesWithVorbisgain)
{
    NEED_TOOLS("sox", "oggenc", "vorbisgain");
    const QString dir = mmktest::FreshDir(QStringLiteral("ogg"));
    QStringList oggs;
    // Vorbis is lossy, but both programs decode the same Ogg files, so the encoding loss affects
    // both sides alike.
    for (const QString& w : PinkAlbum(dir, "wav", 15)) {
        QString o = w;
        o.replace(".wav", ".ogg");
        ASSERT_EQ(Tool("oggenc", {"-Q", "-o", o, w}), QString());
        oggs << o;
    }
    QDir(dir).mkpath("ref");
    QStringList copies;
    for (const QString& o : oggs) {
        copies << dir + "/ref/" + QFileInfo(o).fileName();
        // vorbisgain tags the files it is given, hence the copies, as with metaflac.
        QFile::copy(o, copies.last());
    }
    ASSERT_EQ(Tool("vorbisgain", QStringList{"-q", "-a"} + copies), QString());
    QList<double> want;
    QString out;
    for (const QString& c : copies) {
        Tool("vorbiscomment", {"-l", c}, &out);
        // Vorbis comment names are case-insensitive, so the match is too. The captured group ends
        // before the " dB" unit.
        want << QRegularExpression("REPLAYGAIN_TRACK_GAIN=([-+0-9.]+)", QRegularExpression::CaseInsensitiveOption)
                    .match(out).captured(1).toDouble();
    }
    // After the loop the text still holds the comments of the last copy. With -a vorbisgain treats
    // the files as one album, so the album gain can be read from any of them.
    want << QRegularExpression("REPLAYGAIN_ALBUM_GAIN=([-+0-9.]+)", QRegularExpression::CaseInsensitiveOption)
                .match(out).captured(1).toDouble();
    ExpectNear(ProbeGains(dir, oggs), want, 0.05, "ogg");
}

TEST(LoudprobeReference, MonoAndOtherRatesAgreeWithMetaflac)
{
    NEED_TOOLS("sox", "flac", "metaflac");
    {
        const QString dir = mmktest::FreshDir("mono");
        const QStringList flacs = ToFlac(PinkAlbum(dir, "wav", 10, 44100, 1, 16, 3));
        ExpectNear(ProbeGains(dir, flacs), MetaflacGains(dir, flacs), 0.05, "mono");
    }
    // Analysed as their 44.1-kHz resampling, against metaflac at their rate.
    for (int rate : {48000, 96000, 192000}) {
        const QString dir = mmktest::FreshDir(QStringLiteral("rate%1").arg(rate));
        const QStringList flacs = ToFlac(PinkAlbum(dir, "wav", 5, rate, 2, 16, 3));
        // The tolerance is three times that of the 44.1-kHz cases because the two sides analyse at
        // different rates. The text of qPrintable lives until the end of this statement, which is
        // long enough for the call.
        ExpectNear(ProbeGains(dir, flacs), MetaflacGains(dir, flacs), 0.15, qPrintable(QString::number(rate)));
    }
}

// Narrow-band files: against metaflac's analysis of their 44.1-kHz copies.
TEST(LoudprobeReference, LowRatesAgreeWithMetaflacOnResampledCopies)
{
    NEED_TOOLS("sox", "flac", "metaflac");
    // The noise cases get twice the tolerance of the tones.
    struct Case { int rate; const char* signal; double tolerance; };
    const Case cases[] = {
        {8000, "pinknoise", 0.2},
        {22050, "pinknoise", 0.2},
        {8000, "sine 1000", 0.1},
        {22050, "sine 1000", 0.1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbered by case and not by rate, since each rate occurs twice.
        const QString dir = mmktest::FreshDir(QStringLiteral("low%1").arg(n++));
        const QString wav = dir + "/low.wav", up = dir + "/up.wav";
        QStringList args{"-n", "-r", QString::number(c.rate), "-c", "2", "-b", "16", wav, "synth", "8"};
        // "sine 1000" has to reach sox as two arguments, so the signal is split at the blank.
        args << QString::fromLatin1(c.signal).split(' ') << QStringList{"vol", "0.5"};
        ASSERT_EQ(Tool("sox", args), QString());
        // The reference signal is the same recording brought to 44.1 kHz by sox, not a newly
        // generated one: fresh noise would have a level of its own.
        ASSERT_EQ(Tool("sox", {wav, up, "rate", "-v", "44100"}), QString());
        const QStringList low = ToFlac({wav});
        const QStringList ref = ToFlac({up});
        const double got = ProbeGains(dir, low)[0];
        const double want = MetaflacGains(dir, ref)[0];
        EXPECT_NEAR(got, want, c.tolerance) << c.rate << " " << c.signal;
    }
}

TEST(LoudprobeReference, SixChannelsWithStereoOnTheFrontGetTheStereoGain)
{
    NEED_TOOLS("sox", "flac");
    const QString dir = mmktest::FreshDir("surround");
    const QString st = dir + "/st.wav", six = dir + "/six.wav", silent = dir + "/silent.wav";
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", st, "synth", "5", "pinknoise", "vol", "0.5"}), QString());
    // With -n sox reads endless silence, and trim limits it to the five seconds of the stereo
    // file.
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "4", "-b", "16", silent, "trim", "0", "5"}), QString());
    // -M stacks the channels in input order: the stereo pair becomes channels 1 and 2, the four
    // silent ones 3 to 6.
    ASSERT_EQ(Tool("sox", {"-M", st, silent, six}), QString());
    const QStringList flacs = ToFlac({st, six});
    const QList<double> g = ProbeGains(dir, flacs);
    // Both gains come from the same run. A mix that averaged over six channels would lower the
    // level and raise the second gain far beyond one step of 0.01 dB.
    EXPECT_NEAR(g[1], g[0], 0.01);
}

TEST(LoudprobeReference, Mp3AlbumAgreesWithMp3gain)
{
    NEED_TOOLS("sox", "lame", "mp3gain");
    const QString dir = mmktest::FreshDir("mp3");
    QStringList mp3s;
    for (const QString& w : PinkAlbum(dir, "wav", 10, 44100, 2, 16, 3)) {
        QString m = w;
        m.replace(".wav", ".mp3");
        ASSERT_EQ(Tool("lame", {"--quiet", "-b", "192", w, m}), QString());
        mp3s << m;
    }
    QString out;
    // "-s s" makes mp3gain neither read nor write tags, so it can work on the scanner's own input
    // without copies. "-o" gives tab-separated output for the parsing below.
    ASSERT_EQ(Tool("mp3gain", QStringList{"-s", "s", "-o"} + mp3s, &out), QString());
    // "File MP3gain dBgain …" lines, then "Album" with the album's values.
    QList<double> want;
    for (const QString& line : out.split('\n')) {
        const QStringList f = line.split('\t');
        // Lines with fewer than three fields and the header line, which begins with "File", are
        // skipped. The third field is the gain in dB; the second is in mp3gain's own steps.
        if (f.size() >= 3 && f[0] != "File")
            want << f[2].toDouble();
    }
    // One line per file and one for the album. Checked here so that a change in the output's form
    // shows up with the full text.
    ASSERT_EQ(want.size(), mp3s.size() + 1) << out.toStdString();
    ExpectNear(ProbeGains(dir, mp3s), want, 0.1, "mp3");
}

TEST(LoudprobeReference, ParallelAndSequentialProgramRunsAreIdentical)
{
    NEED_TOOLS("sox", "flac", "lame");
    const QString dir = mmktest::FreshDir("parallel");
    QStringList files = ToFlac(PinkAlbum(dir, "wav", 4, 44100, 2, 16, 4));
    ASSERT_EQ(Tool("sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", dir + "/m.wav", "synth", "3", "sine", "440"}), QString());
    ASSERT_EQ(Tool("lame", {"--quiet", "-b", "128", dir + "/m.wav", dir + "/m.mp3"}), QString());
    // A mono MP3 at another rate and a repeated entry are added, so the six entries differ in
    // decoder, length and channel count, and one path occurs twice.
    files << dir + "/m.mp3" << files[1];
    const QString list = lptest::WriteList(dir, files);
    // The run with one thread is the yardstick; the others read the same list and write to a file
    // of their own.
    const lptest::TProbeRun seq = RunProbe({list, dir + "/seq.txt"}, {{"LOUDPROBE_THREADS", "1"}});
    ASSERT_EQ(seq.exitCode, 0);
    for (const char* threads : {"2", "8", ""}) {
        const lptest::TProbeRun par = RunProbe({list, dir + "/par.txt"}, {{"LOUDPROBE_THREADS", threads}});
        ASSERT_EQ(par.exitCode, 0);
        // Comparing whole texts also checks the order: files that finish early must still be
        // reported in list order. The progress dots are left out of the comparison.
        EXPECT_EQ(lptest::ConsoleLinesWithoutDots(par.out), lptest::ConsoleLinesWithoutDots(seq.out)) << threads;
        EXPECT_EQ(lptest::ReadBytes(dir + "/par.txt"), lptest::ReadBytes(dir + "/seq.txt")) << threads;
    }
}

TEST(LoudprobeReference, NumberFormsFollowTheLocaleEnvironment)
{
    NEED_TOOLS("sox");
    const QString dir = mmktest::FreshDir("locale");
    // A quiet tone: its gain is well above 10 dB, and of a known value.
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/q.wav", "synth", "2", "sine", "1000", "vol", "0.01"}), QString());
    const QString list = lptest::WriteList(dir, {dir + "/q.wav"});
    // LC_ALL goes before LC_NUMERIC, which goes before LANG, and an empty variable counts as
    // unset. The first three cases put the German locale one level lower each time; in the first
    // two a lower variable names a different one.
    struct Case { QMap<QString, QString> env; QChar decimal; };
    const Case cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_NUMERIC", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ','},
        {{{"LC_ALL", ""}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ','},
        {{{"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LANG", "de_DE.UTF-8"}}, ','},
        {{{"LC_ALL", "en_US.UTF-8"}}, '.'},
        {{{"LC_ALL", "C"}}, '.'},
    };
    for (const Case& c : cases) {
        const lptest::TProbeRun r = RunProbe({list, dir + "/r.txt"}, c.env);
        ASSERT_EQ(r.exitCode, 0);
        const QStringList lines = lptest::ResultLines(dir + "/r.txt");
        ASSERT_EQ(lines.size(), 2);
        // The second line is the album's, which holds the gain alone. With one file in the list it
        // equals the track gain, so the same text is expected on the console for the file as well.
        const QString gain = lines[1];
        // The backslash before %1 keeps "." from matching any character. The pattern has no minus
        // sign and no group separator, which fits here: 0.01 lowers a full-scale tone by 40 dB, so
        // its gain of about -14.2 dB rises to about 25.8.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\%1[0-9]{6}$").arg(c.decimal)).match(gain).hasMatch())
            << gain.toStdString();
        EXPECT_TRUE(r.out.contains("Albumgain: " + gain + "\n")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("q.wav... " + gain + "\n") || r.out.contains(" " + gain + "\n"));
    }
}

// The four encodings of the list byte by byte (through xxd, as a reviewer
// would look at them), CR LF after every line including the last.
TEST(LoudprobeReference, ResultBytesForTheFourListEncodings)
{
    NEED_TOOLS("sox", "xxd");
    const QString dir = mmktest::FreshDir("bom");
    const QString wav = dir + "/s.wav";
    // Digital silence: 64.82 dB, whatever the noise of the day.
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "trim", "0", "1"}), QString());
    const QString text = wav + "\r\n";
    const QString resultText = wav + "\t64.820000\r\n64.820000\r\n";
    struct Case { loudprobe::TListEncoding enc; };
    for (loudprobe::TListEncoding enc : {loudprobe::TListEncoding::Ansi, loudprobe::TListEncoding::Utf8Bom,
                                         loudprobe::TListEncoding::Utf16LE, loudprobe::TListEncoding::Utf16BE}) {
        lptest::WriteBytes(dir + "/l.txt", loudprobe::EncodeListText(text, enc));
        // LC_ALL=C fixes the decimal point, which the expected text relies on.
        const lptest::TProbeRun r = RunProbe({dir + "/l.txt", dir + "/r.txt"}, {{"LC_ALL", "C"}});
        ASSERT_EQ(r.exitCode, 0);
        QString got, want;
        Tool("xxd", {dir + "/r.txt"}, &got);
        // The expected file is made with the same encoder the other tests check, so this
        // comparison shows that the program picks the list's encoding. The raw bytes are checked
        // separately after the loop.
        lptest::WriteBytes(dir + "/want.txt", loudprobe::EncodeListText(resultText, enc));
        Tool("xxd", {dir + "/want.txt"}, &want);
        EXPECT_EQ(got, want) << int(enc);
    }
    // The expected bytes themselves, for the UTF-16LE case.
    const QByteArray le = loudprobe::EncodeListText(resultText, loudprobe::TListEncoding::Utf16LE);
    EXPECT_TRUE(le.startsWith("\xFF\xFE"));
    // Given with its length because the sequence contains zero bytes: CR 00 LF 00.
    EXPECT_TRUE(le.endsWith(QByteArray("\r\0\n\0", 4)));
}

TEST(LoudprobeReference, ProgramExitCodesAndTexts)
{
    const QString dir = mmktest::FreshDir("exits");
    lptest::TProbeRun r = RunProbe({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith("usage: scanner <inputfile> <outputfile>\n"));
    EXPECT_EQ(r.out.count('\n'), 3);
    // A folder in place of the list ends like a missing list, with code 1.
    r = RunProbe({dir, dir + "/r.txt"});
    EXPECT_EQ(r.exitCode, 1);
    r = RunProbe({dir + "/missing.txt", dir + "/r.txt"});
    EXPECT_EQ(r.exitCode, 1);

    // An empty list is no error: the album has no blocks, so console and result file both show
    // "?".
    const QString list = lptest::WriteList(dir, {});
    r = RunProbe({list, dir + "/r.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Calculating replayGain for 0 file(s)...\nAlbumgain: ?\nCalculation done, preparing output file...\nfinished.\n");
    EXPECT_EQ(lptest::ReadBytes(dir + "/r.txt"), QByteArray("?\r\n"));
    EXPECT_EQ(r.err, QString());

    // An existing result file is deleted before the work starts; if that fails the program ends
    // with 2 and prints nothing about a calculation.
    r = RunProbe({list, "/proc/version"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "ERROR: cannot delete /proc/version\n");
    r = RunProbe({list, "/dev/null"});
    EXPECT_EQ(r.exitCode, 2);
    // Nothing exists here to delete, so the run gets past that step and fails when the file is to
    // be created, with 3 instead of 2.
    r = RunProbe({list, "/proc/no-such-result.txt"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.contains("FileError: /proc/no-such-result.txt: ")) << r.out.toStdString();
}

// Files that are not audio, or only partly: code 41 for what is no audio,
// a gain for what can be decoded, nothing left behind after a failure.
TEST(LoudprobeReference, BadAudioInput)
{
    NEED_TOOLS("sox", "flac", "metaflac", "convert");
    const QString dir = mmktest::FreshDir("bad");
    // Not audio at all.
    QByteArray random(20000, 0);
    // The bytes look random but are the same in every run, so a failure can be repeated. For i = 8
    // the sum is 63352 + 104729 = 168081, whose low byte is 0x91. With 20000 bytes the sum stays
    // well within an int.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + (i >> 3) * 104729) & 0xFF);
    lptest::WriteBytes(dir + "/random.mp3", random);
    lptest::WriteBytes(dir + "/text.flac", QByteArray("This is no audio file at all.\n").repeated(100));
    ASSERT_EQ(Tool("convert", {"-size", "32x32", "xc:red", dir + "/pic.png"}), QString());
    QFile::copy(dir + "/pic.png", dir + "/pic.mp3");
    QFile::copy(dir + "/pic.png", dir + "/pic.flac");
    // The names claim MP3 or FLAC while the content is something else, so the file extension alone
    // must not decide.
    for (const QString name : {"random.mp3", "text.flac", "pic.mp3", "pic.flac"}) {
        const lptest::TProbeRun r = RunProbe({lptest::WriteList(dir, {dir + "/" + name}), dir + "/r.txt"});
        EXPECT_EQ(r.exitCode, 3) << name.toStdString();
        EXPECT_TRUE(r.out.endsWith(name + "...Exception: Could not create channel for \"" + dir + "/" + name + "\", code=41\n"))
            << r.out.toStdString();
        // A failed run must leave no result file, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(dir + "/r.txt"));
        EXPECT_EQ(r.err, QString());
    }

    // A FLAC cut at half its size is damaged: no gain from its first half.
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/whole.wav", "synth", "10", "pinknoise",
                           "vol", "0.4", ":", "synth", "10", "sine", "500", "vol", "0.05"}), QString());
    const QStringList whole = ToFlac({dir + "/whole.wav"});
    QByteArray bytes = lptest::ReadBytes(whole[0]);
    // The header is kept and still states the full number of samples, more than the remaining data
    // can supply.
    bytes.truncate(bytes.size() / 2);
    lptest::WriteBytes(dir + "/cut.flac", bytes);
    QFile::remove(dir + "/r.txt");
    const lptest::TProbeRun cut = RunProbe({lptest::WriteList(dir, {dir + "/cut.flac"}), dir + "/r.txt"});
    // Damage found while decoding has an exit code of its own, apart from the 3 for a file that
    // cannot be opened.
    EXPECT_EQ(cut.exitCode, int(loudprobe::EXIT_DAMAGED_FILE)) << cut.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/r.txt"));

    // 30 ms: no complete block, "?".
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/short.wav", "synth", "0.03", "sine", "1000"}), QString());
    const QList<double> s = ProbeGains(dir, {dir + "/short.wav"});
    EXPECT_TRUE(std::isnan(s[0]));
    EXPECT_TRUE(std::isnan(s[1]));

    // A float WAV with NaN samples still gets a finite gain.
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "32", "-e", "floating-point", dir + "/f.wav", "synth",
                           "2", "sine", "1000", "vol", "0.5"}), QString());
    QByteArray f = lptest::ReadBytes(dir + "/f.wav");
    // Searched for instead of assumed at a fixed offset, since a float WAV can carry further
    // chunks before its samples.
    const qsizetype data = f.indexOf("data");
    ASSERT_GT(data, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Eight bytes of chunk name and size are skipped. A stereo float frame has 8 bytes, so steps
    // of 4000 hit the first channel of every 500th frame. The step must stay a multiple of 4, or
    // the writes would straddle two samples.
    for (qsizetype at = data + 8 + 4000; at + 4 <= f.size(); at += 4000)
        std::memcpy(f.data() + at, &nan, 4);
    lptest::WriteBytes(dir + "/nan.wav", f);
    const QList<double> n = ProbeGains(dir, {dir + "/nan.wav"});
    EXPECT_TRUE(std::isfinite(n[0]));
    // A single NaN kept in a recursive filter would spoil everything after it. Here the gain has
    // to stay near that of the untouched file.
    EXPECT_NEAR(n[0], ProbeGains(dir, {dir + "/f.wav"})[0], 0.1);
}

TEST(LoudprobeReference, FifoInTheListIsReportedMissing)
{
    NEED_TOOLS("sox");
    const QString dir = mmktest::FreshDir("fifo");
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here;
    // the scanner has to recognise it before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.flac").constData(), 0600), 0);
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/a.wav", "trim", "0", "1"}), QString());
    ::symlink("/nonexistent/target.flac", QFile::encodeName(dir + "/dangling.flac").constData());
    const lptest::TProbeRun r = RunProbe({lptest::WriteList(dir, {dir + "/pipe.flac", dir + "/dangling.flac", dir + "/a.wav"}),
                                          dir + "/r.txt"}, {}, 30000);
    EXPECT_EQ(r.exitCode, 0);
    // The missing entries are reported first, in list order, and are left out of the count. They
    // do not change the exit code as long as the rest succeeds.
    EXPECT_TRUE(r.out.startsWith("ERROR: \"" + dir + "/pipe.flac\" does not exist!\nERROR: \"" + dir
                                 + "/dangling.flac\" does not exist!\nCalculating replayGain for 1 file(s)...\n"))
        << r.out.toStdString();
}

// Permission cases need a user that file modes apply to.
TEST(LoudprobeReference, UnreadableFilesForAnUnprivilegedUser)
{
    NEED_TOOLS("sox", "setpriv");
    const QString dir = mmktest::FreshDir("perm");
    // The other user must reach the folder: open the test home's folders
    // (and only those) to everyone.
    const QString home = mmktest::TestHome();
    // Climbs from the test folder up to and including the test home, because reaching a file takes
    // search permission on each folder above it.
    for (QString p = dir; p.startsWith(home) && p.size() >= home.size(); p = QFileInfo(p).path())
        ::chmod(QFile::encodeName(p).constData(), 0755);
    ::chmod(QFile::encodeName(dir).constData(), 0777);
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/a.wav", "synth", "1", "sine", "300"}), QString());
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/locked.wav", "synth", "1", "sine", "300"}), QString());
    ASSERT_EQ(Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dir + "/c.wav", "synth", "1", "sine", "300"}), QString());
    ::chmod(QFile::encodeName(dir + "/locked.wav").constData(), 0);
    const QString list = lptest::WriteList(dir, {dir + "/a.wav", dir + "/locked.wav", dir + "/c.wav"});
    ::chmod(QFile::encodeName(list).constData(), 0644);
    // The prefix starts the scanner as an ordinary user: for root the file modes set here would
    // have no effect.
    const QStringList asUser = mmktest::OrdinaryUserPrefix();
    lptest::TProbeRun r = RunProbe({list, dir + "/r.txt"}, {}, 60000, lptest::ProbeProgram(), asUser);
    // The locked file stands between two readable ones, so the checks show that the run ends at
    // the first failure: c.wav is not begun and no result is written.
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("locked.wav...Exception: Could not create channel for \"" + dir + "/locked.wav\", code=2\n"))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("c.wav..."));
    EXPECT_FALSE(QFileInfo::exists(dir + "/r.txt"));

    // An unreadable list: FileError, exit 3.
    ::chmod(QFile::encodeName(list).constData(), 0);
    // The list is opened before anything else is printed, so the error is the first text of the
    // output.
    r = RunProbe({list, dir + "/r.txt"}, {}, 60000, lptest::ProbeProgram(), asUser);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.startsWith("FileError: " + list + ": ")) << r.out.toStdString();

    // A result folder the user may not write: FileError, nothing decoded.
    ::chmod(QFile::encodeName(list).constData(), 0644);
    QDir(dir).mkdir("ro");
    ::chmod(QFile::encodeName(dir + "/ro").constData(), 0555);
    r = RunProbe({list, dir + "/ro/r.txt"}, {}, 60000, lptest::ProbeProgram(), asUser);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.contains("FileError: " + dir + "/ro/r.txt: ")) << r.out.toStdString();
    // No file name on the console means that the result path was tried before any decoding, so a
    // long run is not lost to a folder that cannot be written.
    EXPECT_FALSE(r.out.contains("a.wav..."));
}
