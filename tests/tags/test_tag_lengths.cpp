// The length both back ends read for files as users have them: cut short
// by a failed copy or download (the header still counts the whole), or
// written to a pipe (a WAV whose sizes say 0xFFFFFFFF). The length must be
// what the file's audio holds, as our own decoder plays it; and an ASF
// header whose counts run past the file is refused before TagLib reads a
// million phantom entries from it.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "tags/ID3AccessBase.h"
#include "tags/TagSettings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

using namespace tagtest;

namespace {

bool LenHaveTools()
{
    for (const char* tool : {"sox", "lame", "flac", "oggenc", "ffmpeg"})
        if (!mmktest::HaveProgram(QLatin1String(tool)))
            return false;
    return true;
}

bool LenRun(const QString& program, const QStringList& args)
{
    const mmktest::RunResult r = mmktest::Run(program, args, 120000);
    EXPECT_EQ(r.exitCode, 0) << program.toStdString() << ": " << r.err.toStdString();
    return r.exitCode == 0;
}

// Seconds of audio our own decoder gets out of the file: what plays.
double LenDecodedSeconds(const QString& file)
{
    const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("audio"), QStringLiteral("decode"), file, file + QStringLiteral(".pcm")});
    QFile::remove(file + QStringLiteral(".pcm"));
    const QRegularExpressionMatch frames = QRegularExpression(QStringLiteral("frames=(\\d+)")).match(r.out);
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("rate=(\\d+)")).match(r.out);
    if (r.exitCode != 0 || !frames.hasMatch() || !rate.hasMatch()) {
        ADD_FAILURE() << "decoding " << file.toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return -1;
    }
    return frames.captured(1).toDouble() / rate.captured(1).toDouble();
}

// The first share of the file's bytes, as a copy broken off leaves it.
QString LenCut(const QString& file, double share)
{
    const QByteArray bytes = FileBytes(file);
    const QString cut = file.left(file.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("-cut") + file.mid(file.lastIndexOf(QLatin1Char('.')));
    EXPECT_TRUE(StoreBytes(cut, bytes.left(int(bytes.size() * share))));
    return cut;
}

double LenSeconds(const TID3AccessBase& a) { return a.Duration * 86400.0; }

struct TagLengths : ::testing::Test {
    QString dir;
    QString wav;
    void SetUp() override
    {
        if (!LenHaveTools())
            GTEST_SKIP() << "fixture tools missing";
        SetTagSettings(TTagSettings());
        dir = mmktest::FreshDir(QStringLiteral("lengths"));
        // Noise, as music is: a variable bit rate varies along the file.
        wav = dir + QStringLiteral("/source.wav");
        ASSERT_TRUE(LenRun(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                                   QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("synth"),
                                                   QStringLiteral("8"), QStringLiteral("pinknoise"), QStringLiteral("vol"), QStringLiteral("0.5")}));
    }
    QString Ffmpeg(const QString& name, const QStringList& codec)
    {
        const QString out = dir + QLatin1Char('/') + name;
        QStringList args{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav};
        args << codec << out;
        return LenRun(QStringLiteral("ffmpeg"), args) ? out : QString();
    }
};

} // namespace

// Every kind cut at 40 %: each back end reads the length that the part
// left holds, not the one its header gives (8 s), and the whole file
// still reads as long as it plays.
TEST_F(TagLengths, ACutFileReadsAsLongAsItsAudioPlays)
{
    struct Case {
        const char* name;
        QStringList encode; // program, then its arguments; IN and OUT stand for the files
        double tolerance;   // seconds
        bool secondEngine;  // whether the second engine reads this kind
    } cases[] = {
        {"cbr.mp3", {"lame", "--quiet", "-b", "192", "--tt", "Title", "--add-id3v2", "IN", "OUT"}, 0.06, true},
        {"vbr.mp3", {"lame", "--quiet", "-V", "2", "--tt", "Title", "--add-id3v2", "IN", "OUT"}, 0.06, true},
        {"noxing.mp3", {"lame", "--quiet", "-b", "128", "-t", "IN", "OUT"}, 0.06, true},
        {"t.flac", {"flac", "-s", "-f", "IN", "-o", "OUT"}, 0.1, true},
        {"t.ogg", {"oggenc", "-Q", "-q", "5", "IN", "-o", "OUT"}, 0.1, true},
        {"t.opus", {"ffmpeg", "-loglevel", "error", "-y", "-i", "IN", "-c:a", "libopus", "OUT"}, 0.1, false},
        {"t.wav", {"sox", "IN", "OUT"}, 0.01, true},
        {"t.aiff", {"sox", "IN", "OUT"}, 0.01, true},
        {"t.wma", {"ffmpeg", "-loglevel", "error", "-y", "-i", "IN", "-c:a", "wmav2", "OUT"}, 0.25, true},
        // Written for streaming: the movie atom, with the sample tables,
        // before the media data, so that a cut file still parses.
        {"t.m4a", {"ffmpeg", "-loglevel", "error", "-y", "-i", "IN", "-c:a", "aac", "-movflags", "+faststart", "OUT"}, 0.03, true},
    };
    for (const Case& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        QStringList args = c.encode.mid(1);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^IN$")), wav);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), file);
        ASSERT_TRUE(LenRun(c.encode.first(), args)) << c.name;
        const QString cut = LenCut(file, 0.4);
        const double wholePlays = LenDecodedSeconds(file);
        const double cutPlays = LenDecodedSeconds(cut);
        ASSERT_GT(wholePlays, 7.5) << c.name;
        ASSERT_LT(cutPlays, 4.0) << c.name;
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            if (b == Backend::Second && !c.secondEngine)
                continue;
            const std::string what = std::string(c.name) + " " + BackendName(b);
            auto whole = OpenWith(b, file);
            ASSERT_TRUE(whole->Valid) << what << ": " << whole->GetLastErrorText().toStdString();
            EXPECT_NEAR(LenSeconds(*whole), wholePlays, c.tolerance + 0.05) << what;
            auto part = OpenWith(b, cut);
            ASSERT_TRUE(part->Valid) << what << " cut: " << part->GetLastErrorText().toStdString();
            EXPECT_NEAR(LenSeconds(*part), cutPlays, c.tolerance) << what << " cut";
            EXPECT_GT(part->SampleRate, 0) << what << " cut";
        }
    }
}

// The import stores a cut file with the length its audio holds; one cut
// to less than half of what its headers promise it still refuses as cut.
// (An Ogg stream's headers promise no length: a quarter of one is a
// shorter stream.)
TEST_F(TagLengths, TheImportStoresACutFileWithItsLengthAndRefusesOneCutToAQuarter)
{
    const struct {
        const char* name;
        QStringList encode;
        double tolerance;
        bool promises; // whether the headers give the whole length
    } cases[] = {
        {"cbr.mp3", {"lame", "--quiet", "-b", "192", "IN", "OUT"}, 0.06, true},
        {"vbr.mp3", {"lame", "--quiet", "-V", "2", "IN", "OUT"}, 0.06, true},
        {"t.flac", {"flac", "-s", "-f", "IN", "-o", "OUT"}, 0.1, true},
        {"t.ogg", {"oggenc", "-Q", "-q", "5", "IN", "-o", "OUT"}, 0.1, false},
        {"t.wav", {"sox", "IN", "OUT"}, 0.01, true},
        {"t.m4a", {"ffmpeg", "-loglevel", "error", "-y", "-i", "IN", "-c:a", "aac", "-movflags", "+faststart", "OUT"}, 0.03, true},
    };
    for (const auto& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        QStringList args = c.encode.mid(1);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^IN$")), wav);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), file);
        ASSERT_TRUE(LenRun(c.encode.first(), args)) << c.name;
        const QString cut = LenCut(file, 0.7);
        const double plays = LenDecodedSeconds(cut);
        ASSERT_LT(plays, 6.5) << c.name;
        const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("import"), cut});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err.toStdString() << r.out.toStdString();
        const mmktest::RunResult q = mmktest::Mmkcli(
            {QStringLiteral("sql"), QStringLiteral("select duration * 86400 from title where sourcefilename = '%1' or filename = '%1'").arg(cut)});
        ASSERT_EQ(q.exitCode, 0) << q.err.toStdString();
        EXPECT_NEAR(q.out.trimmed().toDouble(), plays, c.tolerance) << c.name << ": " << q.out.toStdString();

        const QString quarter = dir + QStringLiteral("/quarter-") + QLatin1String(c.name);
        ASSERT_TRUE(StoreBytes(quarter, FileBytes(file).left(int(FileBytes(file).size() / 4))));
        const mmktest::RunResult second = mmktest::Mmkcli({QStringLiteral("import"), quarter});
        const mmktest::RunResult stored = mmktest::Mmkcli(
            {QStringLiteral("sql"), QStringLiteral("select duration * 86400 from title where sourcefilename = '%1' or filename = '%1'").arg(quarter)});
        if (c.promises) {
            EXPECT_TRUE((second.out + second.err).contains(QLatin1String("truncated")))
                << c.name << ": " << second.out.toStdString() << second.err.toStdString();
            EXPECT_EQ(stored.out.trimmed(), QString()) << c.name << ": no title";
        } else {
            EXPECT_NEAR(stored.out.trimmed().toDouble(), LenDecodedSeconds(quarter), c.tolerance)
                << c.name << ": " << second.out.toStdString() << second.err.toStdString();
        }
    }
}

// An Ogg file cut inside its first audio page has no audio a decoder can
// play: it is refused as such, not read with the length of that page.
TEST_F(TagLengths, AnOggFileCutInsideItsFirstAudioPageIsRefused)
{
    const QString ogg = dir + QStringLiteral("/short.ogg");
    ASSERT_TRUE(LenRun(QStringLiteral("oggenc"), {QStringLiteral("-Q"), QStringLiteral("-q"), QStringLiteral("0"), wav, QStringLiteral("-o"), ogg}));
    QByteArray bytes = FileBytes(ogg);
    // The third page is the first of audio (identification and set-up
    // headers come first); keep its header and a few bytes of it.
    int page = -1;
    for (int i = 0, from = 0; i < 3; ++i, from = page + 4)
        page = bytes.indexOf("OggS", from);
    ASSERT_GT(page, 0);
    const QString cut = dir + QStringLiteral("/short-cut.ogg");
    ASSERT_TRUE(StoreBytes(cut, bytes.left(page + 200)));
    // Our decoder finds nothing to play in it.
    const mmktest::RunResult played = mmktest::Mmkcli({QStringLiteral("audio"), QStringLiteral("decode"), cut, cut + QStringLiteral(".pcm")});
    EXPECT_TRUE(played.exitCode != 0 || played.out.contains(QLatin1String("frames=0"))) << played.out.toStdString();
    for (Backend b : {Backend::Taglib, Backend::Second}) {
        auto a = OpenWith(b, cut);
        EXPECT_FALSE(a->Valid) << BackendName(b);
        EXPECT_TRUE(a->GetLastErrorText().contains(QLatin1String("no whole audio page"))) << a->GetLastErrorText().toStdString();
    }
}

// A program writing a WAV to a pipe cannot go back to fill in its sizes and
// leaves 0xFFFFFFFF; the decoder plays such a file to its end. It was
// refused as "holds no audio samples".
TEST_F(TagLengths, AWavWrittenToAPipeIsReadImportedAndPlayed)
{
    // Written to a pipe by ffmpeg, which leaves both sizes open.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"), wav, QStringLiteral("-t"),
                                       QStringLiteral("3"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("pipe:1")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray piped = p.readAllStandardOutput();
    ASSERT_GT(piped.size(), 500000);
    ASSERT_EQ(piped.mid(4, 4), QByteArray("\xff\xff\xff\xff", 4)) << "ffmpeg filled in the sizes";
    // The same made by hand from a file with its sizes: the RIFF size, or
    // the data size, or both open.
    const QByteArray good = FileBytes(wav).left(44 + 44100 * 4 * 3);
    ASSERT_EQ(good.mid(36, 4), QByteArray("data"));
    QByteArray both = good, riff = good, data = good;
    both.replace(4, 4, QByteArray(4, '\xff'));
    both.replace(40, 4, QByteArray(4, '\xff'));
    riff.replace(4, 4, QByteArray(4, '\xff'));
    data.replace(40, 4, QByteArray(4, '\xff'));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"piped.wav", piped}, {"both.wav", both}, {"riff.wav", riff}, {"data.wav", data}};
    for (const auto& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(StoreBytes(file, c.bytes));
        EXPECT_NEAR(LenDecodedSeconds(file), 3.0, 0.001) << c.name;
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            auto a = OpenWith(b, file);
            ASSERT_TRUE(a->Valid) << c.name << " " << BackendName(b) << ": " << a->GetLastErrorText().toStdString();
            EXPECT_NEAR(LenSeconds(*a), 3.0, 0.001) << c.name << " " << BackendName(b);
            EXPECT_EQ(a->SampleRate, 44100) << c.name << " " << BackendName(b);
            EXPECT_EQ(a->Bitrate, 1411) << c.name << " " << BackendName(b);
            EXPECT_EQ(a->ChannelMode, 0) << c.name << " " << BackendName(b) << ": stereo";
            // TagLib has not seen the data chunk: a save would write a RIFF
            // size that ends the file before its audio. The tags are read,
            // never written.
            if (c.name != std::string("riff.wav")) {
                a->SetTitle(QStringLiteral("Changed"));
                EXPECT_FALSE(a->Commit(true)) << c.name << " " << BackendName(b);
                EXPECT_TRUE(a->GetLastErrorText().contains(QLatin1String("RIFF sizes"))) << a->GetLastErrorText().toStdString();
                a.reset();
                EXPECT_EQ(FileBytes(file), c.bytes) << c.name << " " << BackendName(b) << ": the file stays as it is";
            }
        }
    }

    // The import takes it with that length.
    const QString pipedFile = dir + QStringLiteral("/piped.wav");
    const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("import"), pipedFile});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const mmktest::RunResult q = mmktest::Mmkcli(
        {QStringLiteral("sql"), QStringLiteral("select round(duration * 86400, 3) from title where sourcefilename = '%1' or filename = '%1'").arg(pipedFile)});
    ASSERT_EQ(q.exitCode, 0) << q.err.toStdString();
    EXPECT_EQ(q.out.trimmed().toDouble(), 3.0) << q.out.toStdString();
}

// Four kilobytes of ASF header whose extended content description counts
// 20,046 entries and says it is 5.6e18 bytes long: TagLib read every entry
// past the end of the file (over a million allocations a read) and called
// the file invalid only then. A fuzzing round ran out of memory on it. Both
// back ends now refuse it on its header, every time, with the reason.
TEST(TagLengthsAsf, AnAsfHeaderThatRunsPastTheFileIsRefusedOnSight)
{
    const QString seed = mmktest::SourceDir() + QStringLiteral("/fuzz/seeds/fuzz_ag3_read/asf-entries-past-end");
    const QByteArray bytes = FileBytes(seed);
    ASSERT_GT(bytes.size(), 4000);
    const QString file = mmktest::FreshDir(QStringLiteral("asf")) + QStringLiteral("/past-end.wma");
    ASSERT_TRUE(StoreBytes(file, bytes.mid(1))); // the first byte picks the fuzz target's extension
    for (int run = 0; run < 20; ++run) {
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            auto a = OpenWith(b, file);
            ASSERT_FALSE(a->Valid) << BackendName(b);
            ASSERT_TRUE(a->GetLastErrorText().contains(QLatin1String("ASF header does not hold together")))
                << BackendName(b) << ": " << a->GetLastErrorText().toStdString();
        }
    }
    // A sound WMA file still reads.
    const QString wma = MakeFixture(Kind::Wma, mmktest::FreshDir(QStringLiteral("asf-good")));
    if (wma.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    for (Backend b : {Backend::Taglib, Backend::Second})
        EXPECT_TRUE(OpenWith(b, wma)->Valid) << BackendName(b);
}
