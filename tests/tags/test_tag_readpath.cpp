// The facade's read path for MP3 files with an ID3v2.4 tag in format mode 0:
// TagLib serves them without the second back end reading them first, and a
// later format change still hands out a second back end that holds the file.
#include <gtest/gtest.h>

#include "test_ag3_util.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"

using namespace tagtest;
using namespace ag3test;

namespace {

// Checks which back end the facade picks for MP3 files and that the choice doesn't change what a
// caller reads. Each back end first opens the file directly to give reference values, and the
// facade is then compared with them. The first test also switches the format on an open file, and
// the second repeats the choice on files cut short. The comparison here uses non-fatal checks, so
// one run reports each field that differs, labelled with the case.
void ExpectSameValues(const TID3AccessBase& a, const TID3AccessBase& b, const std::string& what)
{
    EXPECT_EQ(a.Valid, b.Valid) << what;
    EXPECT_EQ(a.Title, b.Title) << what;
    EXPECT_EQ(a.Artist, b.Artist) << what;
    EXPECT_EQ(a.Album, b.Album) << what;
    EXPECT_EQ(a.TrackNumber, b.TrackNumber) << what;
    EXPECT_EQ(a.Year, b.Year) << what;
    EXPECT_EQ(a.Bitrate, b.Bitrate) << what;
    EXPECT_EQ(a.SampleRate, b.SampleRate) << what;
    EXPECT_EQ(a.ChannelMode, b.ChannelMode) << what;
    EXPECT_DOUBLE_EQ(a.Duration, b.Duration) << what;
    EXPECT_EQ(a.FileSize, b.FileSize) << what;
    EXPECT_EQ(a.FileDate, b.FileDate) << what;
    EXPECT_EQ(a.FileFormat, b.FileFormat) << what;
}

} // namespace

TEST(TagReadPath, Id3v24Mp3GoesToTaglibAndTheSecondBackEndReadsItOnAFormatChange)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readpath"));
    const QString v24 = MakeFixture(Kind::Mp3, dir, QStringLiteral("v24"));
    const QString v23 = MakeFixture(Kind::Mp3Id3v23, dir, QStringLiteral("v23"));
    if (v24.isEmpty() || v23.isEmpty())
        GTEST_SKIP() << "fixture tools missing";

    TID3AccessTaglib taglib(0, 1);
    taglib.SetFileName(v24);
    const std::unique_ptr<TID3AccessAG3> second = Open(v24);
    ASSERT_TRUE(taglib.Valid);
    ASSERT_TRUE(second->Valid);

    // The second round makes the other back end read a v2.3 file first, so leftovers from it would
    // show up in the checks below.
    for (bool afterOtherFile : {false, true}) {
        const std::string what = afterOtherFile ? "after a v2.3 file" : "first file";
        TID3Access facade(0, 1);
        if (afterOtherFile) {
            facade.SetFileName(v23);
            ASSERT_EQ(facade.GetAccess(), facade.AG3Access.get()) << "ID3v2.3 is read by the second back end";
        }
        facade.SetFileName(v24);
        ASSERT_EQ(facade.GetAccess(), facade.TaglibAccess.get()) << what;
        ExpectSameValues(*facade.GetAccess(), taglib, what);
        EXPECT_FALSE(facade.AG3Access->Active) << what;
        EXPECT_FALSE(facade.AG3Access->Valid) << what << ": no values of an earlier file stay behind";

        // No file name is set again after this call: the facade itself must have the second back
        // end load the current file.
        facade.SetID3V2Format(2);
        ASSERT_EQ(facade.GetAccess(), facade.AG3Access.get()) << what;
        auto* ag3 = static_cast<TID3AccessAG3*>(facade.AG3Access.get());
        EXPECT_EQ(ag3->AudioFileName, v24) << what;
        // The values must be loaded although the back end is not active.
        EXPECT_FALSE(ag3->Active) << what;
        ExpectSameValues(*ag3, *second, what);
    }
}

TEST(TagReadPath, CutFilesGetTheBackEndTheFullChoiceGives)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readpath2"));
    const QString v24 = MakeFixture(Kind::Mp3, dir, QStringLiteral("v24"));
    if (v24.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The ID3v2.4 tag with a little or some of the audio after it: the
    // facade must give what reading the second back end first would give.
    const QByteArray bytes = FileBytes(v24);
    ASSERT_TRUE(bytes.startsWith("ID3"));
    const auto b = reinterpret_cast<const unsigned char*>(bytes.constData());
    // An ID3v2 size is four bytes of 7 bits each and leaves out the 10-byte header. Size bytes 0,
    // 0, 2, 1 give 2 * 128 + 1 = 257, so the audio would start at 267.
    const int tagSize = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    // Runs from a bare tag up to half of what follows it, so the tag stays whole in each cut file.
    for (int audio : {0, 4, 16, 200, 1000, int(bytes.size() - tagSize) / 2}) {
        const QString cut = dir + QStringLiteral("/cut%1.mp3").arg(audio);
        {
            // The inner scope closes the file, so its bytes are written out before a back end
            // opens it.
            QFile f(cut);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes.left(tagSize + audio));
        }
        const std::unique_ptr<TID3AccessAG3> second = Open(cut);
        TID3AccessTaglib taglib(0, 1);
        taglib.SetFileName(cut);
        // The expected choice is computed from the cut file, not fixed per length: TagLib is due
        // only if both back ends accept the file and the second one sees an ID3v2.4 tag.
        const bool expectTaglib = second->Valid && second->IsID3V24() && taglib.Valid;
        TID3Access facade(0, 1);
        facade.SetFileName(cut);
        const std::string what = "audio bytes " + std::to_string(audio);
        EXPECT_EQ(facade.GetAccess() == facade.TaglibAccess.get(), expectTaglib) << what;
        // If TagLib is not due, the facade must report the second back end's verdict, also when
        // that is invalid.
        EXPECT_EQ(facade.GetAccess()->Valid, expectTaglib ? taglib.Valid : second->Valid) << what;
    }
}
