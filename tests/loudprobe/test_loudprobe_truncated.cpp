// Files cut short: a stream that ends before the length its header declares
// (for Ogg, without the page that ends it; for MPEG audio without a declared
// length, inside its last frame) is an error of that file, with
// its own exit code and message, never a gain measured from the part that is
// left. Fixtures are pink noise encoded by flac, lame and oggenc, then cut.
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

namespace {

struct TCutCase {
    const char* name;
    const char* tool;
    QStringList options;
};

QString Encode(const QString& dir, const TCutCase& c)
{
    const QString wav = dir + QStringLiteral("/noise.wav");
    if (!QFileInfo::exists(wav)) {
        EXPECT_EQ(lptest::Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "20", "pinknoise", "vol", "0.4"}), QString());
    }
    const QString out = dir + QLatin1Char('/') + QLatin1String(c.name);
    QString error;
    if (QLatin1String(c.tool) == QLatin1String("flac"))
        error = lptest::Tool("flac", {"--silent", "-f", "-o", out, wav});
    else if (QLatin1String(c.tool) == QLatin1String("lame"))
        error = lptest::Tool("lame", QStringList{"--quiet", "-b", "128"} + c.options + QStringList{wav, out});
    else
        error = lptest::Tool("oggenc", {"--quiet", "-o", out, wav});
    EXPECT_EQ(error, QString());
    return out;
}

} // namespace

TEST(LoudprobeTruncated, AFileCutShortIsAnErrorOfThatFileWithoutAGain)
{
    // "-t": an MP3 without the Xing/LAME frame, so without a declared length.
    const TCutCase cases[] = {{"cut.flac", "flac", {}}, {"cut.mp3", "lame", {}}, {"cut-plain.mp3", "lame", {"-t"}}, {"cut.ogg", "oggenc", {}}};
    const QString dir = mmktest::FreshDir(QStringLiteral("truncated"));
    for (const TCutCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QString::fromLatin1(c.tool)))
            continue;
        const QString whole = Encode(dir, c);
        const QByteArray bytes = lptest::ReadBytes(whole);
        ASSERT_GT(bytes.size(), 100000);

        // The whole file is measured.
        const QString result = dir + QStringLiteral("/result.txt");
        lptest::TProbeRun r = lptest::RunProbe({lptest::WriteList(dir, {whole}), result}, {{"LC_ALL", "C.UTF-8"}});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();

        // Cut after its first 20,000 bytes, and by its last few bytes.
        for (const qsizetype keep : {qsizetype(20000), bytes.size() - 5000}) {
            SCOPED_TRACE(keep);
            const QString cut = dir + QStringLiteral("/short-") + QLatin1String(c.name);
            lptest::WriteBytes(cut, bytes.left(keep));
            QFile::remove(result);
            r = lptest::RunProbe({lptest::WriteList(dir, {cut}), result}, {{"LC_ALL", "C.UTF-8"}});
            EXPECT_EQ(r.exitCode, int(loudprobe::EXIT_DAMAGED_FILE)) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("Exception: The stream of \"%1\" ends after ").arg(cut))) << r.out.toStdString();
            EXPECT_FALSE(r.out.contains(QLatin1String("Albumgain"))) << r.out.toStdString();
            EXPECT_FALSE(QFileInfo::exists(result));
            EXPECT_EQ(lptest::ReadBytes(cut), bytes.left(keep));
        }
    }
}

// The end-of-stream check of Ogg alone: a complete last page with the flag,
// one without it, one cut inside.
TEST(LoudprobeTruncated, OggEndsWholeOnlyWithItsFlaggedLastPage)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("oggpages"));
    auto page = [](quint8 flags, int bodySize) {
        QByteArray p("OggS");
        p += char(0);
        p += char(flags);
        p += QByteArray(20, '\0');
        p += char(1);
        p += char(bodySize);
        p += QByteArray(bodySize, 'x');
        return p;
    };
    const QString file = dir + QStringLiteral("/pages.ogg");
    lptest::WriteBytes(file, page(0x02, 30) + page(0x00, 40) + page(0x04, 50));
    EXPECT_TRUE(loudprobe::OggFileEndsWhole(file));
    lptest::WriteBytes(file, page(0x02, 30) + page(0x00, 40));
    EXPECT_FALSE(loudprobe::OggFileEndsWhole(file));
    lptest::WriteBytes(file, page(0x02, 30) + page(0x04, 50).left(60));
    EXPECT_FALSE(loudprobe::OggFileEndsWhole(file));
    lptest::WriteBytes(file, QByteArray());
    EXPECT_FALSE(loudprobe::OggFileEndsWhole(file));
}

// The frame walk of MPEG audio without a declared length: whole files with
// tags before and after the audio, junk between frames, cuts at a frame
// boundary (a shorter file, nothing to see) and inside a frame.
TEST(LoudprobeTruncated, MpegAudioEndsWholeOnlyWithACompleteLastFrame)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("mpegframes"));
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "fixture tools missing";
    const QString wav = dir + QStringLiteral("/tone.wav");
    ASSERT_EQ(lptest::Tool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3", "sine", "440"}), QString());
    const QString mp3 = dir + QStringLiteral("/plain.mp3");
    // 128 kbit/s at 44.1 kHz: frames of 417 or 418 bytes, each starting with FF FB.
    ASSERT_EQ(lptest::Tool("lame", {"--quiet", "-t", "-b", "128", wav, mp3}), QString());
    const QByteArray audio = lptest::ReadBytes(mp3);
    ASSERT_TRUE(audio.startsWith("\xFF\xFB"));
    // The frames' padding bit adds the 418th byte.
    qsizetype lastFrame = 0;
    for (qsizetype at = 0; at + 4 <= audio.size(); at += 417 + ((quint8(audio[at + 2]) >> 1) & 1)) {
        ASSERT_EQ(quint8(audio[at]), 0xFF) << at;
        lastFrame = at;
    }
    ASSERT_GT(lastFrame, 10000);

    QByteArray id3v2("ID3\x03\x00\x00\x00\x00\x00\x20", 10);
    id3v2 += QByteArray(0x20, '\0');
    const QByteArray id3v1 = QByteArray("TAG") + QByteArray(125, ' ');
    QByteArray ape("APETAGEX", 8);
    ape += QByteArray("\xD0\x07\x00\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16); // version 2000, size 32: footer only
    ape += QByteArray(8, '\0');
    struct TCase {
        const char* what;
        QByteArray bytes;
        bool whole;
    };
    const TCase cases[] = {
        {"as encoded", audio, true},
        {"between tags", id3v2 + audio + ape + id3v1, true},
        {"junk before the audio", QByteArray(700, '\x11') + audio, true},
        {"cut at a frame boundary", audio.left(lastFrame), true},
        {"cut inside the last frame", audio.left(lastFrame + 200), false},
        {"cut inside a frame, tag after it", id3v2 + audio.left(20000) + id3v1, false},
        {"cut inside a header", audio.left(lastFrame + 2), false},
    };
    const QString file = dir + QStringLiteral("/case.mp3");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        lptest::WriteBytes(file, c.bytes);
        EXPECT_EQ(loudprobe::MpegAudioFileEndsWhole(file), c.whole);
    }
}
