// Which back end the facade gives each file, now that the second one exists.
#include <gtest/gtest.h>

#include "test_ag3_util.h"
#include "tags/ID3Access.h"

using namespace tagtest;
using namespace ag3test;

namespace {

// The two possible answers, so that an expected choice can stand in a table and be compared with
// the real one.
enum class Be { TagLib, AG3 };

// Compares addresses: when GetAccess returns the facade's own TagLib object the answer is TagLib,
// and another pointer counts as AG3.
Be Chosen(TID3Access& facade)
{
    return facade.GetAccess() == facade.TaglibAccess.get() ? Be::TagLib : Be::AG3;
}

const char* Name(Be b)
{
    return b == Be::TagLib ? "TagLib" : "AG3";
}

} // namespace

TEST(Ag3Choice, TableOfThePart)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3choice"));
    const QString v24 = MakeFixture(Kind::Mp3, dir, QStringLiteral("v24"));
    const QString v23 = MakeFixture(Kind::Mp3Id3v23, dir, QStringLiteral("v23"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    const QString wma = MakeFixture(Kind::Wma, dir);
    const QString wav = MakeFixture(Kind::Wav, dir);
    // A fixture that could not be made comes back as an empty path. The check stands before the
    // copies, so that none of them starts from an empty source.
    if (v24.isEmpty() || v23.isEmpty() || flac.isEmpty() || wma.isEmpty() || wav.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The same content under an upper-case or mixed-case extension must get the same row as its
    // source, so letter case plays no part in the choice.
    const QString upper23 = Copy(v23, dir + QStringLiteral("/UPPER23.MP3"));
    const QString wmaUpper = Copy(wma, dir + QStringLiteral("/Mixed.Wma"));
    // Other extensions that TagLib opens as MPEG.
    const QString mp2v23 = Copy(v23, dir + QStringLiteral("/v23.mp2"));
    const QString mp2v24 = Copy(v24, dir + QStringLiteral("/v24.mp2"));
    // Unknown extensions: the content decides.
    const QString unknownMp3 = Copy(v23, dir + QStringLiteral("/v23.bin"));
    const QString unknownFlac = Copy(flac, dir + QStringLiteral("/flac.bin"));
    const QString unknownWma = Copy(wma, dir + QStringLiteral("/wma.bin"));

    // One row per file. Modes 1 and 2 share a column because they must give the same answer. In
    // mode 0 the ID3 version in the file decides: the v2.4 file goes to TagLib, the v2.3 file to
    // AG3.
    struct Case {
        QString file;
        Be mode0, mode12, mode3;
    } cases[] = {
        {wma, Be::AG3, Be::AG3, Be::AG3},
        {wmaUpper, Be::AG3, Be::AG3, Be::AG3},
        {wav, Be::AG3, Be::AG3, Be::AG3},
        {v24, Be::TagLib, Be::AG3, Be::TagLib},
        {v23, Be::AG3, Be::AG3, Be::TagLib},
        {upper23, Be::AG3, Be::AG3, Be::TagLib},
        {flac, Be::TagLib, Be::TagLib, Be::TagLib},
        {mp2v23, Be::AG3, Be::AG3, Be::TagLib},
        {mp2v24, Be::TagLib, Be::AG3, Be::TagLib},
        {unknownMp3, Be::AG3, Be::AG3, Be::TagLib},
        {unknownFlac, Be::TagLib, Be::TagLib, Be::TagLib},
        {unknownWma, Be::AG3, Be::AG3, Be::AG3},
    };
    for (const Case& c : cases) {
        // Spreads the three columns so that the index is the mode: the v24 row becomes TagLib,
        // AG3, AG3, TagLib.
        const Be expected[4] = {c.mode0, c.mode12, c.mode12, c.mode3};
        for (int mode = 0; mode <= 3; ++mode) {
            // A new facade for each file and mode, so no choice or open file is left from the
            // round before.
            TID3Access facade(mode, 1);
            // Has to stop the test on failure, because the pointer is dereferenced further down.
            ASSERT_TRUE(facade.AG3Access) << "the second back end exists";
            facade.SetFileName(c.file);
            EXPECT_EQ(Chosen(facade), expected[mode]) << c.file.toStdString() << " mode " << mode << ": got " << Name(Chosen(facade));
            EXPECT_TRUE(facade.GetAccess()->Valid) << c.file.toStdString() << " mode " << mode;
            // The back end not chosen holds no active file.
            TID3AccessBase* other = Chosen(facade) == Be::TagLib ? static_cast<TID3AccessBase*>(facade.AG3Access.get())
                                                                  : static_cast<TID3AccessBase*>(facade.TaglibAccess.get());
            EXPECT_FALSE(other->Active) << c.file.toStdString() << " mode " << mode;
        }
    }
}

TEST(Ag3Choice, FormatChangeSwitchesWithoutOpening)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3switch"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    if (flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TID3Access facade(3, 1);
    facade.SetFileName(flac);
    EXPECT_EQ(Chosen(facade), Be::TagLib);
    // The setter alone moves the choice, without looking at the file again. That is why a FLAC
    // file ends at AG3 here, while SetFileName in mode 2 picks TagLib for it in the table above.
    facade.SetID3V2Format(2);
    EXPECT_EQ(Chosen(facade), Be::AG3);
    EXPECT_FALSE(facade.GetAccess()->Valid) << "nothing was opened on the second back end";
    // The new format also reaches the AG3 object itself, not just the facade.
    EXPECT_EQ(facade.AG3Access->ID3V2Format, 2);
}

TEST(Ag3Choice, FormatAndEncodingComeFromTheSecondBackEnd)
{
    // Format first, encoding second. No file is set, so both values must be there right after
    // construction.
    TID3Access facade(2, 0);
    EXPECT_EQ(facade.ID3V2Format, 2);
    EXPECT_EQ(facade.ID3V2Encoding, 0);
    // UTF-8 needs ID3v2.4: the back end forces the format.
    TID3Access utf8(2, 3);
    // Format 2 was asked for together with encoding 3; the encoding wins and the format becomes 3.
    EXPECT_EQ(utf8.ID3V2Format, 3);
    EXPECT_EQ(utf8.ID3V2Encoding, 3);
}
