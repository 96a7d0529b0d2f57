// The audio checksum that the library stores with each title: both back ends
// give the same value for a file, and a change of tags alone keeps it.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/AudioGenie3.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"

#include <QFile>

using namespace tagtest;

namespace {

// The results for one file. ag3Valid records whether the second engine accepted the file, so a
// test can leave out the ag3 comparison where it did not.
struct Sums {
    bool ag3Valid = false;
    QByteArray taglib, ag3, file;
};

Sums Checksums(const QString& file)
{
    Sums s;
    TID3AccessTaglib t(0, 1);
    t.SetFileName(file);
    EXPECT_TRUE(t.Valid) << file.toStdString() << ": " << t.GetLastErrorText().toStdString();
    s.taglib = t.GetAudioMD5();
    EXPECT_EQ(t.FileHandle, nullptr) << "the checksum leaves no file open";
    s.file = t.GetFileMD5();
    TID3AccessAG3 g(0, 1);
    g.SetFileName(file);
    // Only recorded, not expected: a format this engine rejects must not fail the test, whereas
    // TagLib has to open every file passed in here.
    s.ag3Valid = g.Valid;
    s.ag3 = g.GetAudioMD5();
    g.SetActive(false);
    return s;
}

} // namespace

TEST(TagChecksum, BothBackEndsAgreeAndTagsDoNotCount)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("checksum"));
    const QString picture = MakePicture(dir, QStringLiteral("cover"), false, 4000);
    for (Kind k : {Kind::Mp3, Kind::Mp3Id3v23, Kind::Mp3Id3v1, Kind::Mp3Ape, Kind::Flac, Kind::Ogg, Kind::Opus, Kind::M4a,
                   Kind::Wma, Kind::Wav}) {
        const std::string name = KindName(k).toStdString();
        const QString file = MakeFixture(k, dir, QStringLiteral("sum"));
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        const Sums before = Checksums(file);
        // An MD5 sum is 16 bytes, hence 32 hex digits. The length has to be settled first, because
        // two empty results would satisfy the later comparison of before and after.
        ASSERT_EQ(before.taglib.size(), 32) << name;
        EXPECT_EQ(before.taglib, before.taglib.toUpper()) << name;
        EXPECT_EQ(before.taglib, AudioDataMD5Hex(file)) << name << ": one definition of the audio checksum";
        EXPECT_NE(before.taglib, before.file) << name << ": the audio checksum leaves the tags out";
        if (before.ag3Valid) {
            EXPECT_EQ(before.ag3, before.taglib) << name << ": stored checksums must not depend on the back end";
        }

        {
            // Longer texts and a picture move the audio within the file.
            TID3AccessTaglib t(0, 1);
            t.SetFileName(file);
            ASSERT_TRUE(t.Valid) << name;
            t.SetTitle(QString(700, QLatin1Char('t')));
            t.SetComment(QStringLiteral("only the tags change"));
            t.SetLyrics(QString(300, QLatin1Char('l')));
            if (k != Kind::Wav)
                t.AddPicture(picture, 3, QStringLiteral("front"));
            ASSERT_TRUE(t.Commit(true)) << name << ": " << t.GetLastErrorText().toStdString();
            // Ends the access before Checksums opens the same file again through both engines.
            t.SetActive(false);
        }
        const Sums after = Checksums(file);
        // Proves that the commit really altered the file. Without this, a save that wrote nothing
        // would pass the checks below.
        EXPECT_NE(after.file, before.file) << name << ": the tags were written";
        EXPECT_EQ(after.taglib, before.taglib) << name << ": only tags changed";
        if (after.ag3Valid) {
            // Measured against the first TagLib value, not before.ag3, so the check also holds for
            // a file that this engine accepts only after the rewrite.
            EXPECT_EQ(after.ag3, before.taglib) << name << ": only tags changed";
        }
    }
}

TEST(TagChecksum, DifferentAudioGivesADifferentChecksum)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("checksum-audio"));
    const QString a = MakeFixture(Kind::Flac, dir, QStringLiteral("a"));
    if (a.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString b = dir + QStringLiteral("/b.flac");
    // With -n sox takes no input file and synthesises half a second of a 523 Hz mono sine. A
    // failure here fails the test instead of skipping it, since the fixture tools have already
    // worked for the first file.
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                   QStringLiteral("-c"), QStringLiteral("1"), b, QStringLiteral("synth"),
                                                   QStringLiteral("0.5"), QStringLiteral("sine"), QStringLiteral("523")})
                  .exitCode,
              0);
    const Sums sa = Checksums(a), sb = Checksums(b);
    ASSERT_EQ(sb.taglib.size(), 32);
    EXPECT_NE(sa.taglib, sb.taglib);
    // Needs a real value from the second engine for at least one file, because two empty results
    // would count as equal.
    EXPECT_NE(sa.ag3, sb.ag3);
}
