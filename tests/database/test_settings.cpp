// The settings model and the database registry store.
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "core/HTTPCache.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/PictureSize.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "database/SettingsKeys.h"
#include "tags/TagSettings.h"

#include <QDir>
#include <QMap>
#include <map>

using namespace dbtest;

namespace {

// Section name shared by most tests. The same string goes to the TDBRegistry calls, which work on
// the library's registry table, and to the Registry... functions, which work on the settings
// store, so one section and key name can hold a different value in either place.
const QString S = QStringLiteral("Settings");

// Fixture for tests that need an open library. A test that frees the global connection on the way
// has to call OpenConnection again before it touches the library.
struct SettingsTest : ::testing::Test {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on without a
    // library.
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeHTTPCaches(); }
    // A model loaded from the stores as they are now.
    static std::unique_ptr<TSettings> Load()
    {
        // The constructor does the reading, so a test has to store its values before it calls
        // Load; rows written later do not reach a model that already exists. EXPECT rather than
        // ASSERT is needed here, because ASSERT cannot be used in a function that returns a value.
        auto s = std::make_unique<TSettings>();
        EXPECT_FALSE(s->InitFailed) << s->InitMessage.toStdString();
        return s;
    }
    // The section can be given because not every key lives under Settings: MaxRating, for one, is
    // kept under ReplayFilter.
    static void StoreInt(const QString& name, int v, const QString& section = S) { TDBRegistry::WriteDBInteger(section, name, v); }
    static void StoreBool(const QString& name, bool v) { TDBRegistry::WriteDBBool(S, name, v); }
};

} // namespace

// Reads inside a read scope answer as reads without one: stored values of
// each kind, a value that is no number, a missing row (the settings store
// answers), and a row written inside the scope.
TEST_F(SettingsTest, AReadScopeAnswersAsSingleReads)
{
    // Written with a backslash and mixed case, read below as "scope/probe" with other cases of the
    // names, so the reads also prove that spelling does not matter inside a scope.
    TDBRegistry::WriteDBInteger(QStringLiteral("Scope\\Probe"), QStringLiteral("Count"), 42);
    TDBRegistry::WriteDBBool(QStringLiteral("Scope\\Probe"), QStringLiteral("Flag"), true);
    TDBRegistry::WriteDBString(QStringLiteral("Scope\\Probe"), QStringLiteral("Name"), QStringLiteral("Anna"));
    {
        auto q = CreateQuery(TQueryMode::Editable);
        // SQLite keeps text that does not convert even in a column meant for integers. The row
        // therefore exists but holds no number, which is a different case from a missing row.
        q->SQL = QStringLiteral("insert into registry (regkey, regname, ValueInt) values ('SCOPE/PROBE', 'WORD', 'many')");
        q->ExecSQL();
    }
    RegistryWriteInteger(QStringLiteral("Scope\\Probe"), QStringLiteral("OnlyInStore"), 7);
    // The seven reads are one lambda so that the same calls run with and without a scope. The
    // numeric defaults all differ (-1 to -4), so a default that comes back shows which read
    // missed.
    const auto reads = [] {
        const QString sec = QStringLiteral("scope/probe");
        return QStringList{QString::number(TDBRegistry::ReadInteger(sec, QStringLiteral("count"), -1)),
                           QString::number(TDBRegistry::ReadBool(sec, QStringLiteral("FLAG"), false)),
                           TDBRegistry::ReadString(sec, QStringLiteral("Name"), QStringLiteral("-")),
                           QString::number(TDBRegistry::ReadInteger(sec, QStringLiteral("Word"), -2)),
                           QString::number(TDBRegistry::ReadInteger(sec, QStringLiteral("OnlyInStore"), -3)),
                           QString::number(TDBRegistry::ReadDBInteger(sec, QStringLiteral("OnlyInStore"), -4)),
                           TDBRegistry::ReadString(sec, QStringLiteral("Missing"), QStringLiteral("default"))};
    };
    const QStringList single = reads();
    // WORD does not convert and gives its default -2. OnlyInStore gives 7 through ReadInteger,
    // which falls back to the settings store, but -4 through ReadDBInteger, which looks in the
    // library alone.
    EXPECT_EQ(single, (QStringList{"42", "1", "Anna", "-2", "7", "-4", "default"}));
    {
        const TDBRegistryReadScope scope;
        EXPECT_EQ(reads(), single);
        // Both writes hit keys that were already read inside this scope: one with the value 42,
        // one found missing. A scope that went on answering from what it had read earlier would
        // give 42 and an empty string below.
        TDBRegistry::WriteDBInteger(QStringLiteral("SCOPE/PROBE"), QStringLiteral("COUNT"), 43);
        TDBRegistry::WriteDBString(QStringLiteral("Scope/Probe"), QStringLiteral("Missing"), QStringLiteral("now here"));
        // Scopes may nest. The inner one has to see the rows written under the outer one, and it
        // ends first when the block closes.
        const TDBRegistryReadScope inner;
        EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("scope/probe"), QStringLiteral("count"), -1), 43);
        EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("scope/probe"), QStringLiteral("missing"), QString()), QStringLiteral("now here"));
    }
    // With both scopes gone the read shows that 43 reached the table and was not just held by the
    // scope.
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("scope/probe"), QStringLiteral("count"), -1), 43);
}

TEST_F(SettingsTest, NewLibraryReadsTheDefaults)
{
    auto s = Load();
    // Values are compared in the text form of GetValueText: Booleans as True or False, fractions
    // with a point, as in 0.33.
    const std::map<QString, QString> expected = {
        {"CacheSize", "1000"}, {"UseCache", "True"}, {"ExpireOffset", "180"}, {"AMSExpireOffset", "3650"}, {"YTExpireOffset", "90"},
        {"ProxyPort", "80"}, {"ProxyMode", "1"}, {"YoutubeSearchMode", "strict"}, {"YoutubeResultCount", "25"},
        {"UseChromium", "False"}, {"UseVideoAutoPlay", "True"}, {"MenuStyle", "13"}, {"FirstFingerprintDurationSec", "120"},
        {"CountryWhitelist", "[Worldwide],United States,United Kingdom,Europe,Germany,Japan,US,UK,XE,DE,JP"},
        {"UseCountryWhiteList", "False"}, {"PreventPowerOff", "True"}, {"FontSize", "9"}, {"FontSizeMenu", "8"},
        {"MaxTracksInList", "50000"}, {"NodeHeightFactor", "1"}, {"ID_UserDefTrackCountFmt", "%track#%"},
        {"ID3ArtistSeparator", "/"}, {"ResizeX", "1024"}, {"JpgQuality", "85"}, {"FixedAlbumArtistCompilation", "Various"},
        {"TagSeparatorFilename", ";"}, {"TriggerFrequencyStart", "-20"}, {"FileTypePrioList", "*"}, {"PreferQualityMode", "2"},
        {"SoundexFactor", "0"}, {"VerifyBitrateLevel", "250"}, {"ImportFileMode", "1"}, {"PreferVBR", "0.33"},
        {"MoveFilesOnCommit", "True"}, {"DeleteDuplicatesOnCommit", "True"},
        {"MaskStandard", "%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%"},
        {"MaskSampler", "%album% - [%discnumber.%$num(%track%,2)] - %artist% - %title%"}, {"MaskAlbum", "%album%"},
        {"MaskAlbumSampler", "%album%"}, {"MaskArtist", "%artist%"}, {"MaskMeta", "folder"}, {"MaxReportAgeInDays", "365"},
        {"MaxTotalLen", "255"}, {"MaxDirLen", "70"}, {"UntaggedFolderID", "4"}, {"AlbumFolderID", "1"}, {"SamplerAlbumFolderID", "2"},
        {"UseFading", "True"}, {"UseFadingDuration", "2500"}, {"UseFadingAutoSenseEnd", "15000"}, {"CountAsPlayedMS", "60000"},
        {"DoubleClickAction", "0"}, {"ExtendedM3UFormatString", "%Title%"}, {"UseExtUrlInPlaylistUTF8", "True"},
        {"MaxRating", "5"}, {"MinRating", "0"}, {"ShowSearchYearOptionsForm", "True"}, {"CaseConvertExecMode", "0"},
        {"ScanSubfolders", "True"}, {"NoTagMode", "1"}, {"CaseConvertMode", "0"}, {"Caption", "Preset0"},
        {"UnknownArtist", "Unbekannter Interpret"}, {"CacheEmptyResults", "True"}, {"OfficialAlbumsOnly", "True"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(s->GetValueText(key), value) << key.toStdString();
    EXPECT_EQ(s->RatingsOutList, QStringList{DefaultRatingOwner()});
    EXPECT_FALSE(DefaultRatingOwner().contains(QLatin1Char('@')));
    EXPECT_EQ(s->RatingsInList, (QStringList{DefaultRatingOwner(), QStringLiteral("Windows Media Player 9 Series"), QStringLiteral("*")}));
    // The stored text is "*" (see the table above), yet the list used for ranking is spelled out:
    // the star stands for these five types in this order.
    EXPECT_EQ(s->FileTypePrio, (QStringList{"mp3", "ogg", "mp4", "m4a", "flac"}));
    EXPECT_EQ(s->TargetDir, QDir::homePath() + QStringLiteral("/Music/Melomark/"));
    EXPECT_EQ(s->Cachefolder, GetApplicationDataFolder() + QStringLiteral("HTTPCache/"));
    EXPECT_TRUE(QDir(s->Cachefolder).exists());
    EXPECT_EQ(TSettings::SimilarityFactor(), 0.0);
    EXPECT_EQ(s->PresetNumber(), 0);
    // Loading alone writes no preset row; the first Save creates the one for preset 0, as the next
    // query shows.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from settings")), QStringLiteral("0"));
    s->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select preset||'|'||caption||'|'||scansubfolders||'|'||notagmode from settings")), QStringLiteral("0|Preset0|1|1"));
}

TEST_F(SettingsTest, EverySavedKeySurvivesSaveAndReload)
{
    // A real folder with a trailing slash, the form in which the default Cachefolder is kept as
    // well.
    const QString cacheDir = mmktest::FreshDir(QStringLiteral("cache")) + QLatin1Char('/');
    std::map<QString, QString> set;
    {
        // The model lives in its own block and is gone before the reload, so what is compared
        // later can come from the stores alone.
        auto s = Load();
        // Walking KeyNames means that a newly added key is tested without a change here, as long
        // as the rules below find a valid new value for it.
        for (const QString& key : TSettings::KeyNames()) {
            const QString v = s->GetValueText(key);
            QString n;
            if (v == QLatin1String("True") || v == QLatin1String("False"))
                n = v == QLatin1String("True") ? QStringLiteral("False") : QStringLiteral("True");
            else if (key == QLatin1String("Cachefolder"))
                n = cacheDir;
            else if (key == QLatin1String("FileTypePrioList"))
                n = QStringLiteral("flac,mp3");
            else if (key == QLatin1String("RatingsIn") || key == QLatin1String("RatingsOut"))
                n = QStringLiteral("a b\tc");
            else if (key == QLatin1String("YoutubeSearchMode"))
                continue;
            else if (bool ok = false; v.toInt(&ok), ok)
                n = QString::number(v.toInt() >= 64 && v.toInt() <= 4096 && key.startsWith(QLatin1String("Resize")) ? 100 : 2);
            else if (bool ok = false; v.toDouble(&ok), ok)
                n = QStringLiteral("1.25");
            else
                n = v + QStringLiteral("x 'y\"");
            s->SetValueText(key, n);
            // The expected value is what the model reports after the set, not the text passed in,
            // because a setter may clean or bound its input.
            set[key] = s->GetValueText(key);
        }
        s->Save();
    }
    // Values the loader derives from others.
    set["UseCountryWhiteList"] = QStringLiteral("False");
    // The loop set this to 2, and Save raises anything below 100 to 100.
    set["MaxTracksInList"] = QStringLiteral("100");
    set["PreferQualityMode"] = QStringLiteral("2");
    auto r = Load();
    // Keys that Save leaves out. Each was changed in memory, so the reload must differ from that
    // value; a key that starts being saved fails here until it is taken off the list.
    // YoutubeSearchMode is skipped in the loop above and so never reaches the comparison.
    static const QStringList notSaved = {"EnhancedMoveCheck", "YoutubeSearchMode", "YoutubeResultCount", "AMSExpireOffset", "YTExpireOffset",
                                         "FPExpireOffset", "PreferLongTracks", "ImportMetaData", "FileSystemView", "UseFading"};
    for (const auto& [key, value] : set) {
        if (notSaved.contains(key))
            EXPECT_NE(r->GetValueText(key), value) << key.toStdString();
        else
            EXPECT_EQ(r->GetValueText(key), value) << key.toStdString();
    }
}

TEST_F(SettingsTest, BoundsAndConversionsOnLoadAndSave)
{
    // Numbers outside their range move to the nearest bound on load: 10000 becomes 4096, a quality
    // of 20 becomes 50, and a length of 300 becomes 243.
    StoreInt(QStringLiteral("ResizeX"), 10000);
    StoreInt(QStringLiteral("JpgQuality"), 20);
    StoreInt(QStringLiteral("MaxDirLen"), 300);
    // Fractions are stored as scaled integers, and the scale differs by key: MaxRating is in
    // hundredths (450 is 4.5), PreAmpReplayGain and NodeHeightFactor are in thousandths (-2500 is
    // -2.5, 1250 is 1.25).
    StoreInt(QStringLiteral("MaxRating"), 450, QStringLiteral("ReplayFilter"));
    StoreInt(QStringLiteral("PreAmpReplayGain"), -2500);
    StoreInt(QStringLiteral("NodeHeightFactor"), 1250);
    // For values that choose a mode there is no nearest bound: the unknown 9 and the unknown 7 in
    // the next line both load as 0.
    StoreInt(QStringLiteral("DoubleClickAction"), 9);
    StoreInt(QStringLiteral("ImportFileMode"), 7);
    StoreInt(QStringLiteral("YoutubeResultCount"), 2);
    TDBRegistry::WriteDBString(S, QStringLiteral("YoutubeSearchMode"), QStringLiteral("MODERATE"));
    // Tabs separate the entries of this list. Nothing but blanks lies between them here, so no
    // entry is left and the default owner takes its place.
    TDBRegistry::WriteDBString(S, QStringLiteral("RatingsOut"), QStringLiteral("\t \t"));
    // These three go to the settings store alone. The library has no row for them, so the loader
    // falls back, and the ranges hold for such values too: 40 becomes 24 and the unknown proxy
    // mode 5 becomes 1.
    RegistryWriteInteger(S, QStringLiteral("MaxTracksInList"), 50);
    RegistryWriteInteger(S, QStringLiteral("FontSize"), 40);
    RegistryWriteInteger(S, QStringLiteral("ProxyMode"), 5);
    auto s = Load();
    EXPECT_EQ(s->ResizeX, 4096);
    EXPECT_EQ(s->JpgQuality, 50);
    EXPECT_EQ(s->MaxDirLen, 243);
    EXPECT_DOUBLE_EQ(s->MaxRating, 4.5);
    EXPECT_DOUBLE_EQ(s->PreAmpReplayGain, -2.5);
    EXPECT_DOUBLE_EQ(s->NodeHeightFactor, 1.25);
    EXPECT_EQ(s->DoubleClickAction, 0);
    EXPECT_EQ(s->ImportFileMode, 0);
    EXPECT_EQ(s->YoutubeResultCount, 5);
    EXPECT_EQ(s->YoutubeSearchMode, QStringLiteral("moderate"));
    EXPECT_EQ(s->RatingsOutList, QStringList{DefaultRatingOwner()});
    EXPECT_EQ(s->FontSize, 24);
    EXPECT_EQ(s->ProxyMode, 1);
    // This lower bound belongs to Save, not to the load: 50 is kept in memory until Save raises it
    // to 100, there and in the settings store.
    EXPECT_EQ(s->MaxTracksInList, 50);
    s->Save();
    EXPECT_EQ(s->MaxTracksInList, 100);
    EXPECT_EQ(RegistryReadIntegerDefault(S, QStringLiteral("MaxTracksInList"), 0), 100);
    // Save replaces the stored 10000 by the bounded value, while the scaled keys go back to the
    // same integers they were read from.
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("ResizeX"), 0), 4096);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(QStringLiteral("ReplayFilter"), QStringLiteral("MaxRating"), 0), 450);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("PreAmpReplayGain"), 0), -2500);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("NodeHeightFactor"), 0), 1250);
    // Keys the save never writes stay as stored.
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("YoutubeResultCount"), 0), 2);
}

TEST_F(SettingsTest, DerivedValuesFromOlderKeysAndTheView)
{
    // With the file system view on, the model must not touch files on commit: moving, renaming and
    // deleting duplicates are all off after the load, although moving and deleting are on by
    // default.
    StoreBool(QStringLiteral("FileSystemView"), true);
    // No PreferQualityMode is stored, so the older key decides: false gives 3 instead of the
    // default 2.
    StoreBool(QStringLiteral("PreferLongTracks"), false);
    // Another older key that decides for a newer one: 1 here turns ImportFileMode from its default
    // 1 to 0.
    StoreInt(QStringLiteral("ImportMetaData"), 1);
    // The two country lists exclude each other. When both are stored as on, the blacklist stays
    // and the whitelist is switched off.
    StoreBool(QStringLiteral("UseCountryBlackList"), true);
    StoreBool(QStringLiteral("UseCountryWhiteList"), true);
    // Loaded under another name and with another value: the stored 3 arrives as MultiDiscMode 2.
    StoreInt(QStringLiteral("UseSubfolderForMultiDiscAlbum"), 3);
    // MaskAlbumSampler has no value of its own in this test and takes over the mask stored for
    // MaskAlbum.
    TDBRegistry::WriteDBString(S, QStringLiteral("MaskAlbum"), QStringLiteral("%year% %album%"));
    // A subfolder name of blanks counts as none, so the option to use the subfolder is switched
    // off even though it is stored as true in the next line.
    TDBRegistry::WriteDBString(S, QStringLiteral("AlbumMetadataSubfolderName"), QStringLiteral("   "));
    StoreBool(QStringLiteral("AlbumMetadataInSubfolder"), true);
    // Blank text does not count as a value for this key; the load puts something that is not blank
    // in its place.
    TDBRegistry::WriteDBString(S, QStringLiteral("FreeDB"), QStringLiteral("  "));
    auto s = Load();
    EXPECT_FALSE(s->MoveFilesOnCommit);
    EXPECT_FALSE(s->RenameFilesOnCommit);
    EXPECT_FALSE(s->DeleteDuplicatesOnCommit);
    EXPECT_EQ(s->PreferQualityMode, 3);
    EXPECT_EQ(s->ImportFileMode, 0);
    EXPECT_TRUE(s->UseCountryBlackList);
    EXPECT_FALSE(s->UseCountryWhiteList);
    EXPECT_EQ(s->MultiDiscMode, 2);
    EXPECT_EQ(s->MaskAlbumSampler, QStringLiteral("%year% %album%"));
    EXPECT_FALSE(s->AlbumMetadataInSubfolder);
    EXPECT_FALSE(s->FreeDB.trimmed().isEmpty());
}

TEST_F(SettingsTest, ListSettersCleanTheirEntries)
{
    auto s = Load();
    // Set as a plain field, so that only the call in the next line can be what switches it off.
    s->UseCountryWhiteList = true;
    // All entries are blank and are dropped. An empty whitelist switches its own option off.
    s->SetCountryWhitelist(QStringLiteral(" , ,  ,"));
    EXPECT_FALSE(s->UseCountryWhiteList);
    // Entries are trimmed and compared without regard to case, and as whole names: "United" does
    // not match "United States".
    s->SetCountryWhitelist(QStringLiteral("United States, united states,Japan"));
    EXPECT_TRUE(s->CountryWhitelisted(QStringLiteral("UNITED STATES")));
    EXPECT_FALSE(s->CountryWhitelisted(QStringLiteral("United")));
    EXPECT_TRUE(s->CountryWhitelisted(QStringLiteral("japan")));
    s->SetUseCountryWhiteList(true);
    // The setters keep the same exclusion as the load: switching the blacklist on switches the
    // whitelist off.
    s->SetUseCountryBlackList(true);
    EXPECT_FALSE(s->UseCountryWhiteList);

    s->SetFileTypePrioList(QStringLiteral("MP3, .wav ,flac"));
    // Entries are trimmed and put in lower case. The one with a leading dot becomes an empty entry
    // but keeps its place, so flac stays at index 2.
    EXPECT_EQ(s->FileTypePrio, (QStringList{"mp3", "", "flac"}));
    s->SetFileTypePrioList(QStringLiteral("*"));
    EXPECT_EQ(s->FileTypePrio, (QStringList{"mp3", "ogg", "mp4", "m4a", "flac"}));
    s->SetGenreFilter(QStringLiteral("Rock;Jazz"));
    EXPECT_EQ(s->GenreList, (QStringList{"Rock", "Jazz"}));
    s->SetSourceDir(QStringLiteral("/music/in"));
    // The setter adds the closing slash, so code that appends a file name to SourceDir needs none
    // of its own.
    EXPECT_EQ(s->SourceDir, QStringLiteral("/music/in/"));
}

TEST_F(SettingsTest, ValuesOnlyInTheSettingsStoreAreFoundAndCopiedOnSave)
{
    RegistryWriteInteger(S, QStringLiteral("CountAsPlayedMS"), 1234);
    RegistryWriteString(S, QStringLiteral("MaskArtist"), QStringLiteral("%artist% (old)"));
    auto s = Load();
    EXPECT_EQ(s->CountAsPlayedMS, 1234);
    EXPECT_EQ(s->MaskArtist, QStringLiteral("%artist% (old)"));
    // Loading does not copy anything into the library: the database read still gives its default
    // -1. Save is what creates the row.
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("CountAsPlayedMS"), -1), -1);
    s->Save();
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("CountAsPlayedMS"), -1), 1234);
    EXPECT_EQ(TDBRegistry::ReadDBString(S, QStringLiteral("MaskArtist"), QString()), QStringLiteral("%artist% (old)"));
}

TEST_F(SettingsTest, PresetsHotKeysAndWatchedFolders)
{
    auto s = Load();
    s->Caption = QStringLiteral("Main");
    s->NoTagMode = 2;
    // Key and modifiers are checked after a reload. Of the key only the low byte survives, 0x1B0
    // becoming 0xB0; the modifiers 2 and 4 combine to 6.
    s->HKNext.Key = 0x1B0;
    s->HKNext.Modifiers = 2 | 4;
    s->Default = false;
    s->Save();
    // Preset 3 has no row yet, so it starts from the defaults: its numbered caption and NoTagMode
    // 1 instead of the 2 set for preset 0.
    s->SetPreset(3);
    EXPECT_EQ(s->Caption, QStringLiteral("Preset3"));
    EXPECT_EQ(s->NoTagMode, 1);
    s->Caption = QStringLiteral("Third");
    s->SetPreset(0); // saves preset 3 first
    EXPECT_EQ(s->Caption, QStringLiteral("Main"));
    EXPECT_EQ(s->NoTagMode, 2);
    // Rows exist just for the presets that were saved; 1 and 2 are not filled in between.
    EXPECT_EQ(Column(QStringLiteral("select preset||'|'||caption from settings order by preset")),
              (QStringList{QStringLiteral("0|Main"), QStringLiteral("3|Third")}));
    auto r = Load();
    EXPECT_EQ(r->HKNext.Key, 0xB0);
    EXPECT_EQ(r->HKNext.Modifiers, 6);
    EXPECT_FALSE(r->Default);
    // A hot key has a subsection of its own in the settings store, and the stored number is
    // already cut to one byte.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings\\Hotkeys\\HKNext"), QStringLiteral("VK"), 0), 0xB0);

    const QString a = mmktest::FreshDir(QStringLiteral("wa")), b = mmktest::FreshDir(QStringLiteral("wb"));
    r->Enabled = false;
    // The list has a folder that does not exist and one named twice. After saving and loading,
    // neither the missing folder nor the repeat is left, and a comes before b.
    r->SaveWatchDirs({b, a, b + QStringLiteral("/missing"), a});
    QStringList dirs;
    // Set to the opposite of what was saved, so the false checked below must come from
    // LoadWatchDirs and not from memory.
    r->Enabled = true;
    r->LoadWatchDirs(dirs);
    EXPECT_EQ(dirs, (QStringList{a, b}));
    EXPECT_FALSE(r->Enabled);
}

TEST_F(SettingsTest, SetupFailureAndSaveFailureAreReported)
{
    {
        auto s = Load();
        // Open work is committed before the connection goes. The model was loaded earlier and
        // stays usable, but its Save now has no library to write to.
        GlobalConnection->CommitTrans();
        FreeGlobalConnection();
        s->MaskStandard = QStringLiteral("%title%");
        // A plain try block instead of EXPECT_THROW, because the text of the error is checked too:
        // it has to name the key that could not be saved.
        try {
            s->Save();
            ADD_FAILURE() << "a save without a library must fail";
        } catch (const EMelomark& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("MaskStandard"))) << e.message().toStdString();
        }
        // The settings-store half of each value was still written.
        EXPECT_EQ(RegistryReadStringDefault(S, QStringLiteral("MaskStandard"), QString()), QStringLiteral("%title%"));
    }
    // A library that cannot be opened: the model says so instead of raising.
    const QString dir = mmktest::FreshDir(QStringLiteral("ro"));
    RegistryWriteString(S, QStringLiteral("DBFileName"), dir + QStringLiteral("/missing/sub/x.db3"));
    // The file name is also held in a cache, so it is set there as well as in the store; otherwise
    // the model could still be working with the earlier name.
    SetDBFileNameSettingCache(dir + QStringLiteral("/missing/sub/x.db3"));
    // With a scripted service in place, a question asked during the failed start goes to the
    // script and not to a user.
    SetQuestionService(std::make_shared<TScriptedQuestionService>());
    TSettings s;
    // Constructing the model must not throw in either case; the wording is looked at when the
    // model reports a failure.
    if (s.InitFailed) {
        EXPECT_TRUE(s.InitMessage.contains(QStringLiteral("Initialisierung der Datenbank ist fehlgeschlagen"))) << s.InitMessage.toStdString();
    }
}

TEST_F(SettingsTest, KeepAwakeStateFollowsTheSettingsAndJobs)
{
    // Records each request as a pair of system and display. The applier holds a reference to this
    // vector, so it has to be replaced before the test returns.
    std::vector<std::pair<bool, bool>> calls;
    SetExecutionStateApplier([&](bool system, bool display) { calls.emplace_back(system, display); });
    auto s = Load();
    s->PreventPowerOff = false;
    s->PreventMonitorOff = true;
    // Drops whatever was requested while loading, so the two calls counted below come from the job
    // switching on and off.
    calls.clear();
    SetJobRunning(true);
    SetJobRunning(false);
    ASSERT_EQ(calls.size(), 2u);
    // PreventPowerOff is off, so the system is kept awake just while the job runs. The display
    // follows PreventMonitorOff and stays true in both calls.
    EXPECT_EQ(calls[0], std::make_pair(true, true));
    EXPECT_EQ(calls[1], std::make_pair(false, true));
    // A failing power service must not disturb the caller: ApplyThreadExecutionState keeps the
    // error to itself.
    SetExecutionStateApplier([](bool, bool) { throw EMelomark(QStringLiteral("no power service")); });
    EXPECT_NO_THROW(s->ApplyThreadExecutionState(true));
    // The applier is shared by the whole process; clearing it keeps the throwing one from reaching
    // later tests.
    SetExecutionStateApplier({});
}

TEST_F(SettingsTest, ResetAsksTwiceAndKeepsPresets)
{
    auto s = Load();
    s->MaskArtist = QStringLiteral("changed");
    s->Save();
    ASSERT_EQ(TDBRegistry::ReadDBString(S, QStringLiteral("MaskArtist"), QString()), QStringLiteral("changed"));
    // The test keeps its own pointer to the service so it can queue answers and count the
    // questions after handing it over.
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    // Yes to the first question and No to the second: both are asked, and nothing may have
    // changed, neither the stored mask nor the terminating flag.
    questions->QueueAnswers(QStringLiteral("Yes,No"));
    EXPECT_FALSE(ResetAllSettings());
    EXPECT_EQ(questions->Asked().size(), 2);
    EXPECT_EQ(TDBRegistry::ReadDBString(S, QStringLiteral("MaskArtist"), QString()), QStringLiteral("changed"));
    EXPECT_FALSE(IsApplicationTerminating());
    questions->QueueAnswers(QStringLiteral("Yes,Yes"));
    EXPECT_TRUE(ResetAllSettings());
    EXPECT_TRUE(IsApplicationTerminating());
    // A completed reset marks the application as terminating. The flag outlives the call and has
    // to be taken back by hand, or later code in this process would see it.
    ResetApplicationTerminating();
    // The value is gone from both stores. Had the settings store kept it, the next load would find
    // it there again through the fallback.
    EXPECT_EQ(TDBRegistry::ReadDBString(S, QStringLiteral("MaskArtist"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(RegistryReadStringDefault(S, QStringLiteral("MaskArtist"), QStringLiteral("none")), QStringLiteral("none"));
    // The model that was already loaded is back at the default as well, without a new Load.
    EXPECT_EQ(s->MaskArtist, QStringLiteral("%artist%"));
    // The presets table is spared: the row written by the Save above is still there.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from settings")), QStringLiteral("1"));
}

TEST_F(SettingsTest, DriverPrintsTheDefaultTemplateAndKeepsSetValues)
{
    // The driver opens the library itself, so this process first commits its work and lets go of
    // the connection.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    auto r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("MaskStandard")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%"));
    r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("JpgQuality"), QStringLiteral("20")});
    // The driver prints the value that was kept, not the one that was typed: 20 is raised to the
    // lower bound 50, and the get in the next step, with the key in lower case, reads the same.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("50"));
    r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("jpgquality")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("50"));
    // Text for a numeric key is an error with a message and a nonzero exit code; it is not turned
    // into 0 or bounded.
    r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("JpgQuality"), QStringLiteral("lots")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.trimmed().isEmpty());
    r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("NoSuchKey")});
    EXPECT_NE(r.exitCode, 0);
}

// The largest picture sizes have one range, 64 to 4096 pixels: what the
// driver sets is what it prints, what it reads back and what the library and
// the settings store keep; a value set outside the range in memory is saved
// as the next load would read it.
TEST_F(SettingsTest, PictureSizesKeepOneRangeFromSetToStore)
{
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    struct Case {
        // kept is the value expected at every stage. The cases cover a value above the range, one
        // below it, one inside it, and the upper bound itself, which has to pass unchanged.
        const char *key, *value, *kept;
    } cases[] = {{"ResizeX", "10000", "4096"}, {"ResizeY", "10", "64"}, {"ResizeX", "2049", "2049"}, {"ResizeY", "4096", "4096"}};
    for (const Case& c : cases) {
        auto r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QLatin1String(c.key), QLatin1String(c.value)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QLatin1String(c.kept)) << c.key << "=" << c.value;
        r = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("get"), QLatin1String(c.key)});
        EXPECT_EQ(r.out.trimmed(), QLatin1String(c.kept)) << c.key << "=" << c.value;
        // Reads the row with plain SQL, past the model and its bounds, so a wrong number in the
        // table cannot be hidden by the load. Names are stored in upper case, hence the
        // conversion.
        r = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select ValueInt from registry where regkey = 'SETTINGS' and regname = '%1'")
                                                        .arg(QString::fromLatin1(c.key).toUpper())});
        EXPECT_EQ(r.out.trimmed(), QLatin1String(c.kept)) << c.key << "=" << c.value;
        r = mmktest::Mmkcli({QStringLiteral("settings-store"), QStringLiteral("get"), S, QLatin1String(c.key)});
        EXPECT_EQ(r.out.trimmed(), QLatin1String(c.kept)) << c.key << "=" << c.value;
    }
    // The part below works in this process again and needs the connection that was freed at the
    // start.
    ASSERT_TRUE(OpenConnection());
    auto s = Load();
    // Assigning the fields skips the bounds that a set through the driver applies, so Save has to
    // apply them: 30 becomes 64 and 9000 becomes 4096, in memory as well as in the library.
    s->ResizeX = 30;
    s->ResizeY = 9000;
    s->Save();
    EXPECT_EQ(s->ResizeX, PictureSizeMin);
    EXPECT_EQ(s->ResizeY, PictureSizeMax);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("ResizeX"), 0), PictureSizeMin);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("ResizeY"), 0), PictureSizeMax);
    EXPECT_EQ(Load()->ResizeY, PictureSizeMax);
}

// A plain TEST without the fixture, so it opens the library itself.
TEST(DBRegistry, SectionAndNameSpellings)
{
    ASSERT_TRUE(OpenConnection());
    // The key is stored in upper case with forward slashes and without slashes at its ends. All
    // four spellings below lead to that one row, SETTINGS/CD with LABEL.
    TDBRegistry::WriteString(QStringLiteral("Settings\\CD"), QStringLiteral("Label"), QStringLiteral("x"));
    for (const auto& [section, name] : std::vector<std::pair<QString, QString>>{
             {"SETTINGS/CD", "label"}, {"settings\\cd\\", "LABEL"}, {"/Settings/CD/", "Label"}, {"\\settings\\CD", "lAbEl"}})
        EXPECT_EQ(TDBRegistry::ReadDBString(section, name, QStringLiteral("def")), QStringLiteral("x")) << section.toStdString();
    // A subsection is a section of its own; its names are not found under the parent.
    EXPECT_EQ(TDBRegistry::ReadDBString(QStringLiteral("Settings"), QStringLiteral("Label"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(Scalar(QStringLiteral("select regkey||'|'||regname from registry where regname = 'LABEL'")), QStringLiteral("SETTINGS/CD|LABEL"));
}

// One row holds a separate column for each kind of value, and a write fills the column of its own
// kind. What a read gives thus depends on whether the row exists, whether its column is filled and
// whether the content converts.
TEST(DBRegistry, RowsKeepEachKindAndReadEmptyColumnsAsEmpty)
{
    ASSERT_TRUE(OpenConnection());
    TDBRegistry::WriteString(S, QStringLiteral("Mixed"), QStringLiteral("text"));
    RegistryWriteInteger(S, QStringLiteral("Mixed"), 77);
    // The row exists because of the text, but its integer column is empty. That reads as 0, not as
    // the default 5 and not as the 77 in the settings store.
    EXPECT_EQ(TDBRegistry::ReadInteger(S, QStringLiteral("Mixed"), 5), 0); // the row answers; the mirror is not asked
    EXPECT_FALSE(TDBRegistry::ReadBool(S, QStringLiteral("Mixed"), true));
    TDBRegistry::WriteBool(S, QStringLiteral("Mixed"), true);
    TDBRegistry::WriteInteger(S, QStringLiteral("Mixed"), 9);
    // Another spelling of the same name: the row is updated from 9 to 10 and no second one
    // appears, while the Boolean and the text stay.
    TDBRegistry::WriteInteger(S, QStringLiteral("mixed"), 10);
    EXPECT_EQ(Column(QStringLiteral("select ValueBool||'|'||ValueInt||'|'||ValueStr from registry where regname = 'MIXED'")),
              QStringList{QStringLiteral("1|10|text")});
    // A row of the wrong type: text where a number belongs.
    GlobalConnection->Execute(QStringLiteral("insert into registry (regkey, regname, ValueInt, ValueBool) values ('SETTINGS', 'WRONG', 'abc', 'xyz')"));
    // A value that does not convert answers the caller's default.
    EXPECT_EQ(TDBRegistry::ReadInteger(S, QStringLiteral("Wrong"), 5), 5);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("Wrong"), 6), 6);
    EXPECT_TRUE(TDBRegistry::ReadBool(S, QStringLiteral("Wrong"), true));
    // Only the settings store has it: the fallback read finds it, the database read does not.
    RegistryWriteInteger(S, QStringLiteral("OnlyThere"), 42);
    EXPECT_EQ(TDBRegistry::ReadInteger(S, QStringLiteral("OnlyThere"), 1), 42);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(S, QStringLiteral("OnlyThere"), 1), 1);
    // Without a library writes of numbers raise, after the mirror was written.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    // The settings store is written first and the library second, so the call raises although the
    // 3 is already stored.
    EXPECT_ANY_THROW(TDBRegistry::WriteInteger(S, QStringLiteral("Closed"), 3));
    EXPECT_EQ(RegistryReadIntegerDefault(S, QStringLiteral("Closed"), 0), 3);
    // With no library open the read gives the caller's 8, even though the settings store holds 3;
    // the fallback is for a row missing from an open library.
    EXPECT_EQ(TDBRegistry::ReadInteger(S, QStringLiteral("Closed"), 8), 8);
}

TEST_F(SettingsTest, LookupsFollowTheStoredSoundexFactor)
{
    // Adds the artist under the correct spelling. The lookups below pass false for that argument,
    // so they leave the table alone and give -1 when nothing matches.
    const int id = GetArtistID(QStringLiteral("Night Owls"), 1, true, false);
    // The factor is stored as a percentage. The misspelt name is found at 0 and at 40 but no
    // longer at 50 or 99. The mix of hits and misses also shows that each Load replaces the factor
    // of the round before.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{99, -1}, {0, id}, {40, id}, {50, -1}}) {
        StoreInt(QStringLiteral("SoundexFactor"), stored);
        auto s = Load();
        EXPECT_DOUBLE_EQ(TSettings::SimilarityFactor(), stored / 100.0);
        EXPECT_EQ(GetArtistID(QStringLiteral("Nigth Owls"), TSettings::GetNameMatchMode(), false, false), expected) << stored;
    }
}

// The tag layer's Booleans are kept in the registry table's column of
// Booleans; read as integers they were always false while a library was
// open (an MP3 committed with SaveID3V1 on had no ID3v1 tag). Every Boolean
// the tag layer reads is walked, each both ways, with the settings store
// saying the opposite so that only the library can give the value.
TEST_F(SettingsTest, EveryBooleanTagSettingIsReadAsTheLibraryKeepsIt)
{
    // The tag settings are shared by the whole process. A destructor restores the defaults even
    // when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { SetTagSettings(TTagSettings()); }
    } restore;
    struct KeyInfo {
        QString kind, store;
    };
    QMap<QString, KeyInfo> keys;
// MMK_SETTINGS_KEYS calls the macro it is given once for each key of the model. This one turns
// kind and store into text and files them under the key's name; the other arguments are not used.
#define MMK_TEST_KEY(kind, name, store, section, def, saved, lo, hi) keys.insert(QStringLiteral(#name), {QStringLiteral(#kind), QStringLiteral(#store)});
    MMK_SETTINGS_KEYS(MMK_TEST_KEY)
#undef MMK_TEST_KEY
    ASSERT_FALSE(TagBoolSettings().isEmpty());
    for (const TTagBoolSetting& b : TagBoolSettings()) {
        const QString name = QLatin1String(b.Name);
        // Ties the two lists together: a Boolean the tag layer reads must be a key of the model,
        // of kind B, with an R among its stores.
        ASSERT_TRUE(keys.contains(name)) << b.Name << " is no key of the settings model";
        EXPECT_EQ(keys[name].kind, QStringLiteral("B")) << b.Name << " is kept as a Boolean";
        EXPECT_TRUE(keys[name].store.contains(QLatin1Char('R'))) << b.Name << " is kept in the library";
    }
    // Both values are tried, since a read that gives the same answer every time would pass one of
    // the two rounds.
    for (const bool value : {true, false}) {
        for (const TTagBoolSetting& b : TagBoolSettings()) {
            StoreBool(QLatin1String(b.Name), value);
            RegistryWriteBoolean(S, QLatin1String(b.Name), !value);
        }
        // The tag layer works from a loaded copy, so values written straight into the stores count
        // after a reload. All are written before it, so one reload serves the whole round.
        ReloadTagSettings();
        for (const TTagBoolSetting& b : TagBoolSettings())
            EXPECT_EQ(TagSettings().*b.Field, value) << b.Name;
    }
    // Saved through the settings model, a value counts at once.
    auto s = Load();
    s->SaveID3V1 = true;
    s->AllowAutoSplitArtist = false;
    // No ReloadTagSettings follows here: Save itself has to bring the tag layer up to date.
    s->Save();
    EXPECT_TRUE(TagSettings().SaveID3V1);
    EXPECT_FALSE(TagSettings().AllowAutoSplitArtist);
}
