// The column titles the delimited-text imports remember per target: "*" on
// an empty store, the saved titles back in each import's own section of the
// library's settings, and nothing stored beyond the ninth target.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "media/DelimitedImportMappingOptions.h"

#include <gtest/gtest.h>

namespace {

struct DelimitedImportMappingOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }

    static void Clear(const QString& section)
    {
        for (int t = 1; t <= 10; ++t)
            mmktest::ClearStoredOption(section, QStringLiteral("Last%1").arg(t));
    }
};

} // namespace

TEST_F(DelimitedImportMappingOptions, EachImportKeepsTheTitlesOfItsFirstNineTargets)
{
    using O = TDelimitedImportMappingOptions;
    const QString catalog = QStringLiteral("CSVImport");
    const QString properties = QStringLiteral("CSVImport2");
    Clear(catalog);
    Clear(properties);

    EXPECT_EQ(O::Load(catalog).LastTitles, QStringList(O::kRememberedTargets, QStringLiteral("*")));

    O saved;
    for (int t = 0; t < 10; ++t)
        saved.LastTitles << QStringLiteral("Spalte %1").arg(t + 1);
    saved.Save(catalog);

    const O again = O::Load(catalog);
    EXPECT_EQ(again.LastTitles, saved.LastTitles.mid(0, O::kRememberedTargets));
    EXPECT_TRUE(mmktest::InLibrarySettings(catalog, QStringLiteral("Last9")));
    EXPECT_FALSE(mmktest::InLibrarySettings(catalog, QStringLiteral("Last10")));
    EXPECT_EQ(TDBRegistry::ReadDBString(catalog, QStringLiteral("Last3"), QString()), QStringLiteral("Spalte 3"));
    EXPECT_EQ(O::Load(properties).LastTitles.at(0), QStringLiteral("*"));

    // A page with fewer targets leaves the values of the others as they were.
    O fewer;
    fewer.LastTitles = {QStringLiteral("Titel"), QStringLiteral("Interpret")};
    fewer.Save(catalog);
    const O mixed = O::Load(catalog);
    EXPECT_EQ(mixed.LastTitles.at(1), QStringLiteral("Interpret"));
    EXPECT_EQ(mixed.LastTitles.at(2), QStringLiteral("Spalte 3"));

    Clear(catalog);
    Clear(properties);
}
