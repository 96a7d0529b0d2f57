// The option structs of the maintenance windows (empty folders, the archive
// comparison and its result, renaming and deleting metadata files, the
// same-name track finder): defaults on an empty store, and what they save
// under which name in which store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "maintenance/CompareArchiveOptions.h"
#include "maintenance/DeleteEmptyFoldersOptions.h"
#include "maintenance/DeleteMetadataOptions.h"
#include "maintenance/DuplicateTracksFinderOptions.h"
#include "maintenance/MetaRenameOptions.h"

#include <QDate>
#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Opens the library's database connection for each test and frees it afterwards, as most of the
// options are kept in the library. If opening fails, the ASSERT in SetUp makes googletest skip the
// test body.
struct MaintenanceOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

constexpr auto S = TOptionStore::Settings;
constexpr auto L = TOptionStore::Library;

} // namespace

TEST_F(MaintenanceOptions, EmptyFolderOptionsKeepTheOrphanChoicesOnlyWhileTheyCanBeChosen)
{
    using O = TDeleteEmptyFoldersOptions;
    const QString section = QStringLiteral("Settings\\DeleteEmptyFolders");
    // The default of Path is not fixed: it is whatever folder the caller hands to Load().
    const QString root = QStringLiteral("/musik/sammlung/");
    // Each row names the store, the section, the value's name and the member, then the default and
    // a second value. The second value must differ from the default, or a value that was never
    // saved would go unnoticed.
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "Path", &O::Path, root, QStringLiteral("/musik/sammlung/Rock")},
        {L, section, "DeleteExt", &O::DeleteExt, O::DefaultDeleteExt(), QStringLiteral("JPG,PNG")},
        {L, section, "KeepExt", &O::KeepExt, O::DefaultKeepExt(), QStringLiteral("MP3")},
        {L, section, "OnlyCheck", &O::OnlyCheck, true, false},
        {L, section, "Orphaned", &O::Orphaned, false, true},
        {L, section, "IgnoreReadOnly", &O::IgnoreReadOnly, false, true},
        {L, section, "AllowDelete", &O::AllowDelete, false, true},
        {L, section, "AllowKeep", &O::AllowKeep, true, false},
    };
    // Save(true) stands for the state in which the orphan choices can be made, so that all the
    // rows are written.
    mmktest::ExpectOptionsRoundTrip<O>(
        rows, [&] { return O::Load(root); }, [](const O& o) { o.Save(true); });
    EXPECT_TRUE(O::DefaultDeleteExt().contains(QStringLiteral("JPG")));
    EXPECT_TRUE(O::DefaultKeepExt().contains(QStringLiteral("FLAC")));

    // The round trip left Orphaned, IgnoreReadOnly and AllowDelete stored as true and AllowKeep as
    // false. These four are now set the other way round, so each one shows whether Save(false)
    // wrote it.
    O off = O::Load(root);
    off.Orphaned = false;
    off.IgnoreReadOnly = false;
    off.AllowDelete = false;
    off.AllowKeep = true;
    off.Save(false);
    const O kept = O::Load(root);
    // Orphaned itself is written in either case; the three values below keep what Save(true)
    // stored.
    EXPECT_FALSE(kept.Orphaned);
    EXPECT_TRUE(kept.IgnoreReadOnly);
    EXPECT_TRUE(kept.AllowDelete);
    EXPECT_FALSE(kept.AllowKeep);
}

TEST_F(MaintenanceOptions, ArchiveComparisonOptionsKeepTheChoicesAndTheDayOfTheLastResult)
{
    using O = TCompareArchiveOptions;
    const QString section = QStringLiteral("Settings\\CompArchive");
    // Days are counted from 30 December 1899, so the last day of that year is day 1. The option
    // stores this whole number, not a date text.
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    // The day goes to the settings store while the choices go to the library. With nothing stored,
    // the last check counts as a week old (today - 7).
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "BasePath", &O::BasePath, QString(), QStringLiteral("/archiv/musik"), true},
        {L, section, "CompTags", &O::CompTags, true, false},
        {L, section, "DontCompPreview", &O::DontCompPreview, false, true},
        {L, section, "CheckModificationTS", &O::CheckModificationTS, false, true},
        {S, section, "LastSuccessfulCheck", &O::LastSuccessfulCheck, today - 7, 45000},
    };
    // Saving is split over two methods, so the round trip has to call both to cover every row.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) {
        o.Save();
        o.SaveLastSuccessfulCheck();
    });

    // Starting a comparison leaves the day alone; reaching a result leaves
    // the choices alone.
    O start;
    // The 1 would show up in the store if Save() wrote the day. CompTags is true here against the
    // false stored by the round trip, which proves that Save() did write the choices.
    start.LastSuccessfulCheck = 1;
    start.Save();
    EXPECT_EQ(O::Load().LastSuccessfulCheck, 45000);
    EXPECT_TRUE(O::Load().CompTags);
    O result;
    // The opposite check: this false must not reach the store when only the day is saved.
    result.CompTags = false;
    result.LastSuccessfulCheck = today;
    result.SaveLastSuccessfulCheck();
    EXPECT_TRUE(O::Load().CompTags);
    EXPECT_EQ(O::Load().LastSuccessfulCheck, today);
}

TEST_F(MaintenanceOptions, ArchiveResultOptionsKeepAnActionsChoicesOnlyWhileItCanBeChosen)
{
    using O = TCompareArchiveResultOptions;
    const QString section = QStringLiteral("Settings\\CompArchive");
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "ShowMeta", &O::ShowMeta, true, false},
        {L, section, "ShowPlaylist", &O::ShowPlaylist, true, false},
        {L, section, "DeleteMissing", &O::DeleteMissing, true, false},
        {L, section, "ImportNew", &O::ImportNew, true, false},
        {L, section, "ProcessChanged", &O::ProcessChanged, true, false},
        {L, section, "ImportChanged", &O::ImportChanged, true, false},
        {L, section, "ChangedToPreview", &O::ChangedToPreview, false, true},
    };
    // One flag for each action that can be chosen: deleting missing entries, importing new ones,
    // processing changed ones. All are true here, so each row is written.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) { o.Save(true, true, true); });

    // The defaults are the opposite of what the round trip stored, so a value equal to its default
    // below was written and one that differs was left alone.
    const O defaults;
    defaults.Save(false, true, false);
    const O r = O::Load();
    // The two Show values depend on none of the flags and are written each time.
    EXPECT_TRUE(r.ShowMeta);
    EXPECT_TRUE(r.ShowPlaylist);
    EXPECT_FALSE(r.DeleteMissing);
    // Only the second flag was true, so ImportNew goes back to true while DeleteMissing keeps its
    // stored false.
    EXPECT_TRUE(r.ImportNew);
    // The third flag governs three values at once: ProcessChanged and the two choices that belong
    // to it, ImportChanged and ChangedToPreview.
    EXPECT_FALSE(r.ProcessChanged);
    EXPECT_FALSE(r.ImportChanged);
    EXPECT_TRUE(r.ChangedToPreview);
}

TEST_F(MaintenanceOptions, MetaRenameOptionsKeepTheScopeApart)
{
    using O = TMetaRenameOptions;
    const QString section = QStringLiteral("Settings\\MetaRename");
    // ReplaceMetaGlobally is the one value that lies directly under "Settings" instead of in the
    // section of its own; it is also the one that SaveScope() writes.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "MetaBaseName", &O::MetaBaseName, QStringLiteral("Folder"), QStringLiteral("Cover")},
        {S, section, "ImageExtensions", &O::ImageExtensions, O::DefaultImageExtensions(), QStringLiteral("JPG,PNG")},
        {S, section, "MetaRenameMatching", &O::MetaRenameMatching, true, false},
        {S, section, "MetaRenameMain", &O::MetaRenameMain, true, false},
        {S, section, "MetaRenameOnlyMain", &O::MetaRenameOnlyMain, false, true},
        {S, section, "MetaRenameFilter", &O::MetaRenameFilter, QStringLiteral("Folder*.*"), QStringLiteral("Front*.*")},
        {S, QStringLiteral("Settings"), "ReplaceMetaGlobally", &O::ReplaceMetaGlobally, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) {
        o.Save();
        o.SaveScope();
    });

    // Deleting the value first makes a write visible: if Save() touched the scope, the name would
    // exist again, whatever its value.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("ReplaceMetaGlobally"));
    O o;
    o.ReplaceMetaGlobally = true;
    o.Save();
    EXPECT_FALSE(RegistryValueExists(QStringLiteral("Settings"), QStringLiteral("ReplaceMetaGlobally")));
    // The same test the other way round: SaveScope() must not bring back a value that belongs to
    // Save().
    RegistryDeleteValue(section, QStringLiteral("MetaBaseName"));
    o.SaveScope();
    EXPECT_FALSE(RegistryValueExists(section, QStringLiteral("MetaBaseName")));
    // Shows that SaveScope() did store something, so the absence checked above does not come from
    // a call without effect.
    EXPECT_TRUE(O::Load().ReplaceMetaGlobally);
}

TEST_F(MaintenanceOptions, DeleteMetadataOptionsKeepTheirValuesInTheLibrary)
{
    using O = TDeleteMetadataOptions;
    // These values share the plain "Settings" section with others, so the prefix in their names is
    // what keeps them apart.
    const QString section = QStringLiteral("Settings");
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "MetaDeletePicsDirpath", &O::MetaDeletePicsDirpath, QString(), QStringLiteral("/musik/Bilder/")},
        {L, section, "MetaDeleteFilter", &O::MetaDeleteFilter, QStringLiteral("*.*"), QStringLiteral("*.png")},
        {L, section, "MetaDeletePics", &O::MetaDeletePics, true, false},
        {L, section, "MetaDeletePlaylist", &O::MetaDeletePlaylist, false, true},
        {L, section, "MetaDeleteOther", &O::MetaDeleteOther, false, true},
        {L, section, "MetaDeleteRemoveOnly", &O::MetaDeleteRemoveOnly, false, true},
    };
    // Save() takes no condition here: all six values are written together, so the method can be
    // passed as it is.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
}

TEST_F(MaintenanceOptions, SameNameFinderOptionsNeverGiveAnEmptyAlbumOrNoTitles)
{
    using O = TDuplicateTracksFinderOptions;
    const QString section = QStringLiteral("Settings\\DupTracksFinder");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "Sampler", &O::Sampler, true, false},
        {S, section, "SkipComplete", &O::SkipComplete, true, false},
        {S, section, "SkipReviewed", &O::SkipReviewed, true, false},
        {S, section, "UnifyAlbum", &O::UnifyAlbum, false, true},
        {S, section, "TrackCount", &O::TrackCount, 2, 5},
        {S, section, "AlbumName", &O::AlbumName, O::DefaultAlbumName(), QStringLiteral("Diverse Titel")},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    EXPECT_FALSE(O::DefaultAlbumName().isEmpty());

    // Bad values are written straight to the store, past Save(), because it is Load() that has to
    // mend them.
    RegistryWriteString(section, QStringLiteral("AlbumName"), QString());
    RegistryWriteInteger(section, QStringLiteral("TrackCount"), 0);
    const O o = O::Load();
    EXPECT_EQ(o.AlbumName, O::DefaultAlbumName());
    // A count of 0 is raised to the smallest allowed value, 1, and not replaced by the default of
    // 2. The empty album name, in contrast, does fall back to its default.
    EXPECT_EQ(o.TrackCount, 1);
}
