// The masks of "Ergebnisse durchsuchen" in the library's settings: empty on
// a new prefix, and kept apart per prefix.
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "explorer/DetailSearchOptions.h"

#include <gtest/gtest.h>

namespace {

// Deletes the section from both places, the registry table of the library and the registry itself.
// A value left in either by an earlier run could make a new prefix look used.
void ClearSection(const QString& section)
{
    GlobalConnection->Execute(
        QStringLiteral("delete from registry where regkey = '%1'").arg(TDBRegistry::NormalizeSection(section)));
    RegistryDeleteKey(section);
}

} // namespace

TEST(DetailSearchOptions, EmptyOnANewPrefixAndARoundTripPerPrefix)
{
    // Has to succeed before anything else, because ClearSection works through GlobalConnection. A
    // failed assertion ends the test here.
    ASSERT_TRUE(OpenConnection());
    const QString first = QStringLiteral("OptionsTestDetailSearch");
    const QString second = QStringLiteral("OptionsTest2DetailSearch");
    ClearSection(first);
    ClearSection(second);
    const TDetailSearchOptions d = TDetailSearchOptions::Load(first);
    for (const QString& v : {d.Filename, d.Artist, d.Album, d.Title})
        EXPECT_TRUE(v.isEmpty());

    const struct {
        QString section;
        TDetailSearchOptions masks;
    } cases[] = {
        {first, {QStringLiteral("*.flac"), QStringLiteral("Ab*"), QStringLiteral("?ive"), QStringLiteral("Intro")}},
        {second, {QString(), QStringLiteral("Zed"), QString(), QStringLiteral("Out*")}},
    };
    // Both sections are saved before either is read back. If the prefix were ignored, the second
    // save would overwrite the first and the comparison below would fail.
    for (const auto& c : cases)
        c.masks.Save(c.section);
    for (const auto& c : cases) {
        const TDetailSearchOptions back = TDetailSearchOptions::Load(c.section);
        EXPECT_EQ(back.Filename, c.masks.Filename);
        EXPECT_EQ(back.Artist, c.masks.Artist);
        EXPECT_EQ(back.Album, c.masks.Album);
        EXPECT_EQ(back.Title, c.masks.Title);
        // Reads the value past the class, straight from the library. The default "-" would show up
        // if nothing had been stored there.
        EXPECT_EQ(TDBRegistry::ReadDBString(c.section, QStringLiteral("Artist"), QStringLiteral("-")), c.masks.Artist);
    }
    ClearSection(first);
    ClearSection(second);
}
