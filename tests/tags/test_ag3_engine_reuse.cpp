// The second engine reads a file's size, time, Lyrics3 block and encoder
// header through the descriptor it analysed the file with. A save through the
// engine changes the file: what it answers afterwards must be the file as
// written, as a fresh analysis sees it.
#include <gtest/gtest.h>

#include "test_ag3_util.h"
#include "tags/AudioGenie3.h"

#include <QFileInfo>

using namespace tagtest;
using namespace ag3test;

namespace {

// A Lyrics3 v2 block and an ID3v1 tag after the audio of file.
void AppendLyrics3(const QString& file, const QByteArray& lyrics)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    const QByteArray body = "LYRICSBEGIN" + QByteArray("LYR") + QByteArray::number(lyrics.size()).rightJustified(5, '0') + lyrics;
    f.write(body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200");
    QByteArray v1 = "TAG" + QByteArray("Old title").leftJustified(30, '\0') + QByteArray(30 + 30, '\0') + "2001"
        + QByteArray(30, '\0') + char(12);
    ASSERT_EQ(v1.size(), 128);
    f.write(v1);
}

} // namespace

TEST(Ag3EngineReuse, AnswersFollowASaveThroughTheEngine)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3reuse"));
    const QString file = MakeFixture(Kind::Mp3Id3v23, dir, QStringLiteral("lyr"));
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    AppendLyrics3(file, "first line\r\nsecond line");

    TAudioGenie3 e;
    ASSERT_EQ(e.AUDIOAnalyzeFileW(file), 1);
    ASSERT_TRUE(e.AUDIOIsValidFormatW());
    const QFileInfo before(file);
    EXPECT_EQ(e.AUDIOGetFileSizeW(), before.size());
    qint64 seconds = 0, nanoseconds = 0;
    ASSERT_TRUE(e.AUDIOGetFileTimeW(seconds, nanoseconds));
    EXPECT_EQ(seconds * 1000 + nanoseconds / 1000000, before.lastModified().toMSecsSinceEpoch());
    EXPECT_TRUE(e.LYRICSExistsW());
    EXPECT_EQ(e.LYRICSGetLyricsW(), QStringLiteral("first line\r\nsecond line"));
    const bool vbr = e.MPEGIsVBRW();

    // A long title makes the ID3v2 tag, and with it the file, grow.
    e.ID3V2SetTextFrameW("TIT2", QString(6000, QLatin1Char('x')));
    ASSERT_TRUE(e.ID3V2SaveChangesW()) << e.AUDIOGetLastErrorTextW().toStdString();
    const qint64 written = QFileInfo(file).size();
    ASSERT_GT(written, before.size());
    EXPECT_EQ(e.AUDIOGetFileSizeW(), written) << "the size found by the analysis holds no more";
    EXPECT_FALSE(e.AUDIOGetFileTimeW(seconds, nanoseconds)) << "the time found by the analysis holds no more";

    TAudioGenie3 fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFileW(file), 1);
    EXPECT_EQ(fresh.AUDIOGetFileSizeW(), written);
    EXPECT_EQ(e.LYRICSExistsW(), fresh.LYRICSExistsW());
    EXPECT_EQ(e.LYRICSGetLyricsW(), fresh.LYRICSGetLyricsW());
    EXPECT_EQ(e.MPEGIsVBRW(), fresh.MPEGIsVBRW());
    EXPECT_EQ(fresh.MPEGIsVBRW(), vbr);
    EXPECT_EQ(fresh.ID3V2GetTextFrameW("TIT2"), QString(6000, QLatin1Char('x')));

    // The next analysis of the same engine starts from the file as it is.
    ASSERT_EQ(e.AUDIOAnalyzeFileW(file), 1);
    EXPECT_TRUE(e.AUDIOGetFileTimeW(seconds, nanoseconds));
    EXPECT_EQ(e.AUDIOGetFileSizeW(), written);
}

TEST(Ag3EngineReuse, FilesItCannotOpenTakeTheirUsualWay)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3reuse2"));
    TAudioGenie3 e;
    // Missing, a folder, an empty file, a file of no known content.
    EXPECT_EQ(e.AUDIOAnalyzeFileW(dir + QStringLiteral("/missing.mp3")), 0);
    EXPECT_EQ(e.AUDIOGetLastErrorTextW(), QStringLiteral("File does not exist"));
    EXPECT_EQ(e.AUDIOAnalyzeFileW(dir), 0);
    EXPECT_EQ(e.AUDIOGetLastErrorTextW(), QStringLiteral("Not a regular file: a folder"));
    const QString empty = dir + QStringLiteral("/empty.mp3");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(e.AUDIOAnalyzeFileW(empty), 0);
    EXPECT_EQ(e.AUDIOGetLastErrorTextW(), QStringLiteral("File has no valid format: the file is empty"));
    const QString text = dir + QStringLiteral("/notes.ogg");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, no audio at all");
    }
    EXPECT_EQ(e.AUDIOAnalyzeFileW(text), 0);
    EXPECT_EQ(e.AUDIOGetLastErrorNumberW(), 2);
    EXPECT_FALSE(e.AUDIOIsValidFormatW());
    EXPECT_FALSE(e.LYRICSExistsW());
    EXPECT_EQ(e.AUDIOGetFileSizeW(), 31) << "the size comes from the file system when no analysis holds it";
}
