// The stored choices of filling in years and genres, the code page and UTF-8
// conversions and importing tags from file names: defaults on an empty
// store, and that what a window stores comes back as it was.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "editing/CodepageConversionOptions.h"
#include "editing/FillTagsOptions.h"
#include "editing/ImportTagsFromFilenameOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Each test runs with the library connection open and clears its own stored section, so defaults
// are read from an empty place and nothing is left for the next test. It then saves unusual values
// through an options object, loads them into a fresh one and compares the two. Where the stored
// names matter, the single values are also read past the options class. The fill-in switches go
// through a table of rows shared with other option tests, the rest is written out by hand.
struct ConversionImportOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

const QString kCodepageSection = QStringLiteral("Storage/CodepageConversionForm");
const QString kUtf8Section = QStringLiteral("Storage/ConvertTitlesUTF8Form");

} // namespace

TEST_F(ConversionImportOptions, FillTagsKeepsItsThreeSwitchesInTheLibrary)
{
    using O = TFillTagsOptions;
    const QString section = QStringLiteral("Settings");
    constexpr auto L = TOptionStore::Library;
    // Each row gives the default first and then a value that differs from it, so a switch that was
    // not stored at all would show after loading.
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "AdjustYear", &O::AdjustYear, true, false},
        {L, section, "AdjustGenre", &O::AdjustGenre, true, false},
        {L, section, "AdjustForced", &O::AdjustForced, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}

TEST_F(ConversionImportOptions, CodepageConversionKeepsFieldsAndLanguage)
{
    // A section left by an earlier run would hide the defaults, so it goes before the first load
    // and again at the end.
    RegistryDeleteKey(kCodepageSection);
    const TCodepageConversionOptions d = TCodepageConversionOptions::Load(kCodepageSection);
    EXPECT_EQ(d.Fields.On, TWordingFields().On);
    EXPECT_EQ(d.Language, -1);

    TCodepageConversionOptions o;
    // The alternating pattern makes a field that is stored under its neighbour's name come back
    // wrong.
    o.Fields.On = {false, true, false, true, false, true, false, true};
    o.Language = 4;
    o.Save(kCodepageSection);
    const TCodepageConversionOptions back = TCodepageConversionOptions::Load(kCodepageSection);
    EXPECT_EQ(back.Fields.On, o.Fields.On);
    EXPECT_EQ(back.Language, 4);
    EXPECT_EQ(RegistryReadIntegerDefault(kCodepageSection, QStringLiteral("Language"), -1), 4);
    // The default passed here is the opposite of the expected value, so only a value really stored
    // can satisfy the check.
    EXPECT_TRUE(RegistryReadBoolDefault(kCodepageSection, QStringLiteral("CCGenre"), false));
    RegistryDeleteKey(kCodepageSection);
}

TEST_F(ConversionImportOptions, Utf8ConversionLeavesTheGenreUnstored)
{
    RegistryDeleteKey(kUtf8Section);
    const TConvertTitlesUTF8Options d = TConvertTitlesUTF8Options::Load(kUtf8Section);
    EXPECT_EQ(d.On, (std::array<bool, 7>{true, true, true, false, false, false, false}));

    TConvertTitlesUTF8Options o;
    o.On = {false, false, true, true, false, false, true};
    o.Save(kUtf8Section);
    EXPECT_EQ(TConvertTitlesUTF8Options::Load(kUtf8Section).On, o.On);
    // Stored under the names the other wording tools use.
    EXPECT_FALSE(RegistryReadBoolDefault(kUtf8Section, QStringLiteral("CCArtist"), true));
    EXPECT_TRUE(RegistryReadBoolDefault(kUtf8Section, QStringLiteral("CCRemixartist"), false));
    // Asks for the existence of the value, because a read with a default could not tell a missing
    // value from a stored one.
    EXPECT_FALSE(RegistryValueExists(kUtf8Section, QStringLiteral("CCGenre")));
    EXPECT_FALSE(RegistryValueExists(kUtf8Section, QStringLiteral("Language")));
    RegistryDeleteKey(kUtf8Section);
}

TEST_F(ConversionImportOptions, TagsFromFilenameKeepsModeAndGroups)
{
    const QString section = QStringLiteral("Settings\\TagFromFilename");
    RegistryDeleteKey(section);
    const TImportTagsFromFilenameOptions d = TImportTagsFromFilenameOptions::Load();
    EXPECT_EQ(d.Mode, 0);
    EXPECT_EQ(d.Groups, (std::array<int, kFromNameGroups>{}));

    const struct {
        // The second number is the mode expected after loading: 1 and 0 survive, while 2 comes
        // back as 0.
        int mode, modeBack;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}};
    for (const auto& c : cases) {
        TImportTagsFromFilenameOptions o;
        o.Mode = c.mode;
        // Adding the mode gives the groups other numbers in each round, so values left from the
        // round before cannot pass. The last round has mode 2 and stores 2 to 10, which the reads
        // of c0 and c8 after the loop rely on; reordering the cases changes those numbers.
        for (size_t g = 0; g < o.Groups.size(); ++g)
            o.Groups[g] = int(g) + c.mode;
        o.Save();
        const TImportTagsFromFilenameOptions back = TImportTagsFromFilenameOptions::Load();
        EXPECT_EQ(back.Mode, c.modeBack) << c.mode;
        EXPECT_EQ(back.Groups, o.Groups);
    }
    // The groups are stored as c0 … c8.
    EXPECT_EQ(RegistryReadIntegerDefault(section, QStringLiteral("c0"), -1), 2);
    EXPECT_EQ(RegistryReadIntegerDefault(section, QStringLiteral("c8"), -1), 10);
    RegistryDeleteKey(section);
}
