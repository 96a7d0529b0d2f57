// The stored choices of the tag selection, the user dictionary's backup file
// and the tag switching window: defaults on an empty store, and that what a
// window stores comes back as it was, under its name in its store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "editing/SearchTypesDao.h"
#include "editing/SwitchTagsOptions.h"
#include "editing/TagSelectOptions.h"
#include "editing/UserDictionaryOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// The tests hold the library connection open while options are saved and loaded again. The
// operator and the backup file are described as table rows of store, section, name, member,
// default and changed value, which a shared helper walks through and a second one clears. The
// switch mapping is an array stored as one value per field, so its test loops over the names c1,
// c2 and so on itself.
struct EditingWindowOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

constexpr auto L = TOptionStore::Library;

} // namespace

TEST_F(EditingWindowOptions, TagSelectionKeepsItsOperatorInTheLibrary)
{
    using O = TTagSelectOptions;
    const std::vector<TOptionRow<O>> rows = {
        {L, QStringLiteral("Settings"), "TagDefaultAndOperator", &O::AndOperator, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}

TEST_F(EditingWindowOptions, DictionaryBackupFileStartsAtTheDefaultFile)
{
    using O = TUserDictionaryOptions;
    // The default comes from the same function the program uses, so the test holds on a machine
    // with other folders. The changed path has an umlaut and a blank to show that both survive
    // storing.
    const std::vector<TOptionRow<O>> rows = {
        {L, QStringLiteral("Settings"), "BackupDictionaryFilename", &O::BackupFile, TSearchTypesDao::DefaultBackupFile(),
         QStringLiteral("/sicherung/wörterbuch 2.txt")},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}

TEST_F(EditingWindowOptions, SwitchMappingIsKeptInTheSettingsStoreFieldByField)
{
    const QString section = QStringLiteral("storage\\SwitchTagsForm");
    for (int r = 0; r < kSwitchFieldCount; ++r)
        mmktest::ClearStoredOption(section, QStringLiteral("c%1").arg(r + 1));

    const TSwitchTagsOptions empty = TSwitchTagsOptions::Load();
    // Without stored values each field maps to itself. The names count from 1 and the values from
    // 0, so c1 gives 0.
    for (int r = 0; r < kSwitchFieldCount; ++r)
        EXPECT_EQ(empty.Mapping[size_t(r)], r) << "c" << r + 1;

    TSwitchTagsOptions changed;
    // Swaps the fields 0 with 1 and 3 with 6 and leaves the others in place, so c1 holds 1, c2
    // holds 0, c4 holds 6 and c7 holds 3.
    changed.Mapping = {1, 0, 2, 6, 4, 5, 3};
    changed.Save();
    for (int r = 0; r < kSwitchFieldCount; ++r) {
        const QString name = QStringLiteral("c%1").arg(r + 1);
        EXPECT_EQ(RegistryReadIntegerDefault(section, name, -1), changed.Mapping[size_t(r)]) << name.toStdString();
        // Unlike the two options above, the mapping must not turn up in the library's settings.
        EXPECT_FALSE(mmktest::InLibrarySettings(section, name)) << name.toStdString();
    }
    EXPECT_EQ(TSwitchTagsOptions::Load().Mapping, changed.Mapping);

    for (int r = 0; r < kSwitchFieldCount; ++r)
        mmktest::ClearStoredOption(section, QStringLiteral("c%1").arg(r + 1));
}
