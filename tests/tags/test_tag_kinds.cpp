// Format codes of the less common kinds, defaults of missing items, and the
// MPEG save with the ID3v1 choice.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/TagSettings.h"
#include <QFileInfo>

using namespace tagtest;

// Runs files of many kinds through the TID3Access facade and checks the values it reports and what
// a save leaves behind. Each test works in a fresh folder, names the file first and only then asks
// GetAccess for the reader, because the format mode and the file decide which back end answers.
// Changes go through the setters and Commit, and are then checked on the same object, through
// mutagen and the raw bytes, or through a second facade. The tag settings outlive a facade, so the
// test that changes them puts the defaults back.
TEST(TagKinds, FormatCodesOfOtherKinds)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("kinds"));
    const QString wav = MakeFixture(Kind::Wav, dir);
    if (wav.isEmpty() || !mmktest::HaveProgram(QStringLiteral("sox")))
        GTEST_SKIP() << "fixture tools missing";
    const QString aiff = dir + QStringLiteral("/t.aiff");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {wav, aiff}).exitCode, 0);
    const QString oggFlac = dir + QStringLiteral("/t.oga");
    ASSERT_EQ(mmktest::Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("--ogg"), wav, QStringLiteral("-o"), oggFlac}).exitCode, 0);
    const QString tta = dir + QStringLiteral("/t.tta");
    const QString wv = dir + QStringLiteral("/t.wv");
    // The exit codes of the two ffmpeg runs are not looked at: where ffmpeg makes no file, the
    // loop below passes that case over.
    mmktest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav, tta});
    mmktest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav, wv});
    struct Case { QString file; int format; } cases[] = {{aiff, 0}, {oggFlac, 0}, {wav, 5}, {tta, 10}, {wv, 11}};
    for (const auto& c : cases) {
        if (!QFileInfo::exists(c.file))
            continue;
        TID3Access facade;
        facade.SetFileName(c.file);
        TID3AccessBase* a = facade.GetAccess();
        EXPECT_TRUE(a->Valid) << c.file.toStdString() << ": " << a->GetLastErrorText().toStdString();
        EXPECT_EQ(a->FileFormat, c.format) << c.file.toStdString();
        a->SetTitle(QStringLiteral("written"));
        a->SetRating(60);
        EXPECT_TRUE(a->Commit(true)) << c.file.toStdString();
        // Compared on the object that did the save, not on a file opened anew: the commit must
        // succeed and leave the title in place.
        EXPECT_EQ(a->Title, QStringLiteral("written")) << c.file.toStdString();
    }
}

TEST(TagKinds, MissingItemsGiveTheirDefaults)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("defaults"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    const QString mp3 = MakeFixture(Kind::Mp3Id3v23, dir);
    if (flac.isEmpty() || mp3.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TID3Access facade;
    facade.SetFileName(flac);
    TID3AccessBase* a = facade.GetAccess();
    EXPECT_EQ(a->DiscNumber, 1) << "a FLAC file without DISCNUMBER is disc 1";
    EXPECT_EQ(a->Rating, 0);
    // With no gain in the file the value is -100, the same number that a save takes as none.
    EXPECT_FLOAT_EQ(float(a->GetTrackGain()), -100.0f);
    EXPECT_EQ(a->BPM, 0);
    // An MP3 without a popularimeter: each back end has its own "no rating".
    // The second back end (which serves ID3v2.3 files in format mode 0) gives
    // -1, none read; TagLib (format mode 3) gives 0.
    struct { int format; bool taglib; int rating; } modes[] = {{0, false, -1}, {3, true, 0}};
    for (const auto& m : modes) {
        TID3Access f(m.format, 1);
        f.SetFileName(mp3);
        // The pointer now belongs to f and is good only for this round of the loop.
        a = f.GetAccess();
        // Comparing addresses tells which back end answered. It has to hold before the rating is
        // checked, since the expected rating differs between the two.
        ASSERT_EQ(a == f.TaglibAccess.get(), m.taglib) << "format " << m.format;
        EXPECT_EQ(a->Title, QStringLiteral("Start")) << "an ID3v2.3 tag is read; format " << m.format;
        EXPECT_EQ(a->OrigYear, -1) << "format " << m.format;
        EXPECT_EQ(a->Rating, m.rating) << "format " << m.format;
        EXPECT_FALSE(a->IsVBR) << "format " << m.format;
        EXPECT_EQ(a->ChannelMode, 3) << "format " << m.format;
        EXPECT_GT(a->Bitrate, 0) << "format " << m.format;
    }
}

TEST(TagKinds, SaveWithIdv1AndGainLimits)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("idv1"));
    const QString mp3 = MakeFixture(Kind::Mp3, dir);
    if (mp3.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TTagSettings s;
    s.SaveID3V1 = true;
    SetTagSettings(s);
    {
        // The block ends the facade's life before mutagen and the byte checks read the file.
        TID3Access facade;
        facade.SetFileName(mp3);
        TID3AccessBase* a = facade.GetAccess();
        a->SetTitle(QStringLiteral("Both tags"));
        // The two gains sit on either side of the limit: -99.5 is still a real gain and must be
        // written, while -100 must leave no item.
        a->SetTrackGain(-99.5f);
        a->SetAlbumGain(-100.0f);
        ASSERT_TRUE(a->Commit(true));
    }
    SetTagSettings(TTagSettings());
    const auto t = MutagenTags(mp3);
    EXPECT_EQ(t.value(QStringLiteral("HASID3V1")), QStringLiteral("1"));
    EXPECT_EQ(t.value(QStringLiteral("TIT2")), QStringLiteral("Both tags"));
    EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-99.500000"));
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:REPLAYGAIN_ALBUM_GAIN"))) << "a gain of -100 means none and is never written";
    const QByteArray bytes = FileBytes(mp3);
    // An ID3v1 tag is the last 128 bytes of the file: the three letters TAG, then 30 bytes of
    // title. The test looks only at how the title begins, so the padding behind it does not
    // matter.
    EXPECT_EQ(bytes.right(128).left(3), QByteArray("TAG"));
    EXPECT_TRUE(bytes.right(128).mid(3, 30).startsWith("Both tags"));
}

TEST(TagKinds, ClearedTextsLeaveTheFile)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("cleared"));
    for (Kind k : {Kind::Mp3, Kind::Flac, Kind::M4a, Kind::Wma}) {
        const QString file = MakeFixture(k, dir);
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        {
            TID3Access facade;
            facade.SetFileName(file);
            TID3AccessBase* a = facade.GetAccess();
            a->SetOrchestra(QStringLiteral("O"));
            a->SetConductor(QStringLiteral("C"));
            a->SetLyrics(QStringLiteral("L"));
            a->SetComposer(QStringLiteral("W"));
            // This first save puts the four texts into the file. Without it the check at the end
            // would also pass on a file that never had them.
            ASSERT_TRUE(a->Commit(true));
            a->SetOrchestra(QString());
            a->SetConductor(QString());
            a->SetLyrics(QString());
            a->SetComposer(QString());
            ASSERT_TRUE(a->Commit(true));
        }
        // A new facade reads the file again. The object that cleared the texts could show them
        // empty even if they were still in the file.
        TID3Access facade;
        facade.SetFileName(file);
        TID3AccessBase* a = facade.GetAccess();
        EXPECT_TRUE(a->Orchestra.isEmpty()) << KindName(k).toStdString();
        EXPECT_TRUE(a->Conductor.isEmpty()) << KindName(k).toStdString();
        EXPECT_TRUE(a->Lyrics.isEmpty()) << KindName(k).toStdString();
        EXPECT_TRUE(a->Composer.isEmpty()) << KindName(k).toStdString();
    }
}
