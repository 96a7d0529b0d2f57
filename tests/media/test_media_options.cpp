// The option structs of the CD import, the delimited-text imports and the
// random library: defaults on an empty store, and what they save under which
// name in which store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "media/CDRipOptions.h"
#include "media/DelimitedImportOptions.h"
#include "media/RandomLibraryOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Checks option structs by describing each field as a table row: store, section, key, member,
// expected default and a second value. Each test hands its rows, with a load and a save function,
// to ExpectOptionsRoundTrip. The first two tests then write raw values past the structs with the
// registry functions, to see how Load and the save methods correct them. Every test runs on a
// connection of its own, opened before it and freed after it.
struct MediaOptions : ::testing::Test {
    // A fatal failure here makes googletest skip the test body, so no test touches the stores
    // without a connection. TearDown still runs.
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

// The CD import and the random library both use this section name. The delimited imports are given
// their section by the caller.
const QString kSettings = QStringLiteral("Settings");

} // namespace

TEST_F(MediaOptions, CDImportOptionsKeepTheirValuesWhereTheDialogKeptThem)
{
    using O = TCDRipOptions;
    // Half of the CD options live in one store and half in the other, under the same section name.
    // The store column is therefore the only thing that tells them apart, and moving a key means
    // changing its row.
    const auto S = TOptionStore::Settings;
    const auto L = TOptionStore::Library;
    // The last value of a row has to differ from the default before it. Otherwise a field that is
    // never saved would still load as expected.
    const std::vector<TOptionRow<O>> rows = {
        {S, kSettings, "LastCDDrive", &O::LastCDDrive, 0, 2},
        {S, kSettings, "CDImportTargetFolder", &O::CDImportTargetFolder, 1, 7},
        {S, kSettings, "UseFreeDB", &O::UseFreeDB, true, false},
        {S, kSettings, "LAMEQuality", &O::LAMEQuality, 3, 7},
        {S, kSettings, "EncoderSettings", &O::EncoderSettings, 0, 1},
        {S, kSettings, "EncoderCommandLine", &O::EncoderCommandLine, O::DefaultEncoderCommandLine(),
         QStringLiteral("oggenc -q 5 \"%%sourcefilename%%\" -o \"%%targetfilename%%\"")},
        {S, kSettings, "EncoderExtension", &O::EncoderExtension, QStringLiteral("mp3"), QStringLiteral("ogg")},
        {S, kSettings, "CDRipSpeed", &O::CDRipSpeed, 0xFFFF, 1411},
        {L, kSettings, "CDImportWAV", &O::CDImportWAV, false, true},
        {L, kSettings, "CDImportReplayGain", &O::CDImportReplayGain, false, true},
        {L, kSettings, "CDImportMP3Gain", &O::CDImportMP3Gain, false, true},
        {L, kSettings, "CDImportSearchCover", &O::CDImportSearchCover, false, true},
        {L, kSettings, "CDImportIntegrateCover", &O::CDImportIntegrateCover, false, true},
        {L, kSettings, "CDImportKeepCoverFiles", &O::CDImportKeepCoverFiles, false, true},
        {L, kSettings, "CDImportFormatString", &O::CDImportFormatString, QStringLiteral("%album%"),
         QStringLiteral("%artist% - %album%")},
        {L, kSettings, "CDImportGetLyrics", &O::CDImportGetLyrics, false, true},
    };
    // Saving is split into three methods and the rows cover the fields of all of them, so all
    // three must be called. SaveImport gets true because the rows include CDRipSpeed, which it
    // leaves alone when given false.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) {
        o.SaveDriveAndFolder();
        o.SaveLookup();
        o.SaveImport(true);
    });
    // Only the end of the default command is compared; what precedes the quality switch is left
    // open.
    EXPECT_TRUE(O::DefaultEncoderCommandLine().endsWith(QStringLiteral(" -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"")));

    // Without a list of speeds the stored speed stays; the quality is kept in
    // 0..10 and the extension loses its dot.
    RegistryWriteInteger(kSettings, QStringLiteral("CDRipSpeed"), 2822);
    // The struct holds 1411 and the store 2822, so the check below can tell a kept value from an
    // overwritten one. The fallback of 0 would also show a deleted key.
    O o;
    o.CDRipSpeed = 1411;
    // Both the leading blank and the dot have to go: " .flac" is stored as "flac".
    o.EncoderExtension = QStringLiteral(" .flac");
    o.SaveImport(false);
    EXPECT_EQ(RegistryReadIntegerDefault(kSettings, QStringLiteral("CDRipSpeed"), 0), 2822);
    EXPECT_EQ(RegistryReadStringDefault(kSettings, QStringLiteral("EncoderExtension"), QString()), QStringLiteral("flac"));
    // The upper bound is applied on loading: a stored 14 comes back as 10.
    RegistryWriteInteger(kSettings, QStringLiteral("LAMEQuality"), 14);
    EXPECT_EQ(O::Load().LAMEQuality, 10);
}

TEST_F(MediaOptions, DelimitedImportFileOptionsKeepTheirValuesInTheImportsSection)
{
    using O = TDelimitedImportFileOptions;
    const auto S = TOptionStore::Settings;
    // The section is an argument of Load and Save because the key names are the same for each
    // import.
    const QString section = QStringLiteral("CSVImport2");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "SeparatorIndex", &O::SeparatorIndex, 1, 0},
        {S, section, "QuoteIndex", &O::QuoteIndex, 1, 2},
        {S, section, "Separator", &O::Separator, QString(), QStringLiteral("|")},
        {S, section, "Quote", &O::Quote, QString(), QStringLiteral("#")},
        {S, section, "Filename", &O::Filename, QString(), QStringLiteral("/data/katalog.csv")},
        {S, section, "Header", &O::Header, true, false},
        {S, section, "FullImport", &O::FullImport, true, false},
    };
    // Written before the round trip under the same key in the neighbouring section. If Save
    // ignored its argument and wrote there, this file name would be lost.
    RegistryWriteString(QStringLiteral("CSVImport"), QStringLiteral("Filename"), QStringLiteral("/other/import.csv"));
    mmktest::ExpectOptionsRoundTrip<O>(
        rows, [&] { return O::Load(section); }, [&](const O& o) { o.Save(section); });
    EXPECT_EQ(O::Load(QStringLiteral("CSVImport")).Filename, QStringLiteral("/other/import.csv")) << "each import has its own section";

    // Out-of-range indexes and longer characters are cut to what the page offers.
    RegistryWriteInteger(section, QStringLiteral("SeparatorIndex"), 9);
    // The lower bound is -1, not 0, so -5 becomes -1, while a separator index of 9 becomes 3. Of
    // the separator ";;" the first character is kept.
    RegistryWriteInteger(section, QStringLiteral("QuoteIndex"), -5);
    RegistryWriteString(section, QStringLiteral("Separator"), QStringLiteral(";;"));
    const O cut = O::Load(section);
    EXPECT_EQ(cut.SeparatorIndex, 3);
    EXPECT_EQ(cut.QuoteIndex, -1);
    EXPECT_EQ(cut.Separator, QStringLiteral(";"));
}

TEST_F(MediaOptions, RandomLibraryOptionsKeepTheirValuesInTheLibrary)
{
    using O = TRandomLibraryOptions;
    const auto L = TOptionStore::Library;
    // The three limits are kept as text, so their defaults are strings such as "50". Several keys
    // carry a RandomLib suffix that the member names lack; the key string is what must stay stable
    // for stored values to be found.
    const std::vector<TOptionRow<O>> rows = {
        {L, kSettings, "MaxRandomTracks", &O::MaxRandomTracks, QStringLiteral("50"), QStringLiteral("120")},
        {L, kSettings, "MaxRandomTracksSize", &O::MaxRandomTracksSize, QStringLiteral("0"), QStringLiteral("700")},
        {L, kSettings, "MaxRandomDuration", &O::MaxRandomDuration, QStringLiteral("0"), QStringLiteral("80")},
        {L, kSettings, "AlwaysOverwriteRandomLib", &O::AlwaysOverwrite, false, true},
        {L, kSettings, "LimitTracksRandomLib", &O::LimitTracks, true, false},
        {L, kSettings, "LimitSizeRandomLib", &O::LimitSize, false, true},
        {L, kSettings, "LimitDurationRandomLib", &O::LimitDuration, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
}
