// Files cut short: a stream that ends before the length its header declares
// (or, for Ogg, without the page that ends it) is an error of that file, with
// its own exit code and message, never a gain measured from the part that is
// left. Fixtures are pink noise encoded by flac, lame and oggenc, then cut.
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

namespace {

struct TCutCase {
    const char* name;
    const char* tool;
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
        error = lptest::Tool("lame", {"--quiet", "-b", "128", wav, out});
    else
        error = lptest::Tool("oggenc", {"--quiet", "-o", out, wav});
    EXPECT_EQ(error, QString());
    return out;
}

} // namespace

TEST(LoudprobeTruncated, AFileCutShortIsAnErrorOfThatFileWithoutAGain)
{
    const TCutCase cases[] = {{"cut.flac", "flac"}, {"cut.mp3", "lame"}, {"cut.ogg", "oggenc"}};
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
