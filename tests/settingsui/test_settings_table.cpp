// The settings dialog's tables and rules without a window: the pages, the
// control-to-setting table (every setting reachable, the scale rules in
// both directions, the stores), and the small rules of the fields.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/HTTPCache.h"
#include "core/Language.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "settingsui/SettingsBindings.h"
#include "settingsui/SettingsPages.h"
#include "settingsui/SettingsRules.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test a model of its own on an open library. Tests either set model fields and ask
// what the dialog would show, or save shown values and look at the fields afterwards.
struct SettingsTable : ::testing::Test {
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
        // connection or a half-loaded model.
        ASSERT_TRUE(OpenConnection());
        model = std::make_unique<TSettings>();
        // The constructor reports a failed load through InitFailed, so the flag has to be checked
        // before the model is used.
        ASSERT_FALSE(model->InitFailed) << model->InitMessage.toStdString();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed; resetting an empty pointer does nothing.
        model.reset();
        FreeHTTPCaches();
    }
    const TSettingBinding& B(const char* key)
    {
        const TSettingBinding* b = FindBinding(QLatin1String(key));
        EXPECT_NE(b, nullptr) << key;
        return *b;
    }
    // Converts afresh on each call, so a test can change a field and ask again.
    QVariant Shown(const char* key) { return ShownFromStored(B(key), *model); }
    // Saves one shown value through the table into the model.
    QList<TStoreWrite> Save(const char* key, const QVariant& shown)
    {
        TShownValues values;
        // Shown values are filed under the control's name, not the setting's key; a setting with
        // several controls is represented by its first one.
        values.insert(B(key).firstControl(), shown);
        // Changes the model only. Settings kept elsewhere come back as a list of writes, which
        // reach their store only when the caller passes the list to RunStoreWrites.
        return ApplyShownValues(values, *model);
    }
    std::unique_ptr<TSettings> model;
};

} // namespace

TEST(SettingsPages, ThirtyPagesInSixGroupsAndOneTopLevelPage)
{
    ASSERT_EQ(SettingsPageDefs().size(), 30);
    const QList<TSettingsTreeGroup> tree = BuildSettingsTree();
    int groups = 0, topLevel = 0;
    // A group without a caption stands for pages that sit directly at the top level, so its pages
    // are counted rather than the group.
    for (const TSettingsTreeGroup& g : tree) {
        if (g.Caption.isEmpty())
            topLevel += int(g.Pages.size());
        else
            ++groups;
    }
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(topLevel, 1);
    EXPECT_EQ(tree.first().Caption, QStringLiteral("Einstellungen"));
    // The tree holds indices into SettingsPageDefs, not pages, so reordering the page list changes
    // what the tree's numbers mean.
    EXPECT_EQ(SettingsPageCaption(SettingsPageDefs()[tree.first().Pages.first()]), QStringLiteral("Allgemein"));
    // Callers select pages by their sheet names.
    EXPECT_EQ(QLatin1String(FindSettingsPage(QStringLiteral("tsFilenames"))->Key), QLatin1String("N1"));
    EXPECT_EQ(QLatin1String(FindSettingsPage(QStringLiteral("TabSheetPlayer"))->Key), QLatin1String("W1"));
    // An unknown name gives a null pointer, which callers have to expect.
    EXPECT_EQ(FindSettingsPage(QStringLiteral("nosuchpage")), nullptr);
}

// Checks the table from both sides: no key or control may appear twice, and no model key may be
// without a binding. A new model setting without a row in the table fails here.
TEST_F(SettingsTable, EverySettingHasOneControl)
{
    QSet<QString> keys, controls;
    for (const TSettingBinding& b : SettingBindings()) {
        EXPECT_TRUE(FindSettingsPage(QLatin1String(b.Page))) << b.Key;
        // Derived rows are left out before the uniqueness checks, so they may share a key or
        // control with another row; their page must still exist.
        if (b.Rule == TBindRule::Derived)
            continue;
        EXPECT_FALSE(keys.contains(b.key())) << "twice: " << b.Key;
        keys.insert(b.key());
        for (const QString& c : b.controls()) {
            EXPECT_FALSE(controls.contains(c)) << "control twice: " << c.toStdString();
            controls.insert(c);
        }
        if (b.Caption) {
            // A row with a caption must name its first control "s" plus the key, so UnknownArtist
            // needs sUnknownArtist.
            EXPECT_EQ(b.firstControl(), QStringLiteral("s") + b.key()) << b.Key;
        }
    }
    for (const QString& k : TSettings::KeyNames())
        EXPECT_TRUE(FindBinding(k)) << "no control for " << k.toStdString();
    // These names are listed by hand so that their rows are required whether or not KeyNames
    // contains them.
    for (const char* outside : {"AcoustIDClientKey", "MusicDNSURL", "DiscogsConsumerKey", "DiscogsConsumerSecret", "APIKey", "SharedSecret",
                                "AmazonSecretKey", "AmazonKey", "Root", "ITunesSimulatedLibrary", "Logging", "LogLevel", "Language"})
        EXPECT_TRUE(FindBinding(QLatin1String(outside))) << outside;
    EXPECT_EQ(QLatin1String(B("AcoustIDClientKey").Page), QLatin1String("O9"));
    for (const char* online : {"DiscogsConsumerKey", "DiscogsConsumerSecret", "AmazonSecretKey"})
        EXPECT_EQ(QLatin1String(B(online).Page), QLatin1String("O8")) << online;
    // The secret mark is what makes ShownText print stars, so a key added without it would be
    // shown in the clear.
    for (const char* secret : {"AcoustIDClientKey", "DiscogsConsumerKey", "DiscogsConsumerSecret", "APIKey", "SharedSecret",
                               "AmazonSecretKey", "AmazonKey"})
        EXPECT_TRUE(B(secret).secret()) << secret;
}

// Guards against the two places for defaults, model and table, drifting apart. Comparison is by
// meaning rather than by text, because both sides may write the same value differently.
TEST_F(SettingsTable, ModelDefaultsAreTheTablesDefaults)
{
    // A fresh model shows what the table names as default, except where the
    // table's default is the field's fallback for a text that is no number.
    const QSet<QString> fallbacks = {"MaxDirLen", "FontName", "FontNameMenu", "MaskAlbumSampler", "RatingsIn",
                                     "RatingsOut", "Cachefolder", "PlaylistFormatString", "TargetDir", "Caption", "UnknownArtist",
                                     "UnknownAlbum", "MoveFilesOnCommit", "RenameFilesOnCommit", "Default", "FileTypePrioList",
                                     "ImportFileMode", "PreferQualityMode", "DBCacheSize", "ApplicationDataFolder", "DiscIDToken"};
    for (const TSettingBinding& b : SettingBindings()) {
        // Rows kept outside the model, hot keys, the exceptions above and rows with an empty
        // default have nothing comparable here.
        if (b.Store != TBindStore::Model || b.Rule == TBindRule::HotKey || fallbacks.contains(b.key()) || !*b.Default)
            continue;
        const QString stored = StoredText(b, *model);
        const QString def = QString::fromUtf8(b.Default);
        bool defIsNumber = false, storedIsNumber = false;
        def.toDouble(&defIsNumber);
        stored.toDouble(&storedIsNumber);
        if (b.Kind == TBindKind::Radio && b.Rule != TBindRule::BoolRadio) {
            // A group's default is a button index, not the stored value.
            continue;
        }
        if (stored == QLatin1String("True") || stored == QLatin1String("False")) {
            // The model writes True and False, while the table may say true or 1 for on; any other
            // default counts as off.
            EXPECT_EQ(stored == QLatin1String("True"), def == QLatin1String("true") || def == QLatin1String("1")) << b.Key;
        } else if (b.Rule == TBindRule::NodeHeight || b.Rule == TBindRule::Hundredth || b.Rule == TBindRule::Soundex ||
                   b.Rule == TBindRule::Tenth || (defIsNumber && storedIsNumber)) {
            // A numeric comparison, so that 3 and 3.0 are the same default.
            EXPECT_DOUBLE_EQ(stored.toDouble(), def.toDouble()) << b.Key << " " << stored.toStdString();
        } else if (b.Kind != TBindKind::Radio || b.Rule == TBindRule::Plain) {
            EXPECT_EQ(stored, def) << b.Key;
        }
    }
}

TEST_F(SettingsTable, ScaleRulesBothWays)
{
    // Row height: 3.0 shows 90 and comes back as 2.75.
    model->NodeHeightFactor = 3.0;
    EXPECT_EQ(Shown("NodeHeightFactor").toInt(), 90);
    // Showing and saving are not exact opposites here, so opening the dialog and pressing OK moves
    // 3.0 to 2.75.
    Save("NodeHeightFactor", 90);
    EXPECT_DOUBLE_EQ(model->NodeHeightFactor, 2.75);
    // Fuzzy matching: −0.3 is position 7, position 20 is 1.0.
    model->SoundexFactor = -0.3;
    // Both pairs fit (position - 10) / 10: 7 gives -0.3 and 20 gives 1.0.
    EXPECT_EQ(Shown("SoundexFactor").toInt(), 7);
    Save("SoundexFactor", 20);
    EXPECT_DOUBLE_EQ(model->SoundexFactor, 1.0);
    // Count as played: milliseconds stored, seconds shown, clamped to 10..500.
    model->CountAsPlayedMS = 60000;
    EXPECT_EQ(Shown("CountAsPlayedMS").toString(), QStringLiteral("60"));
    // The limits apply to the seconds before the conversion: 5 is raised to 10 and stored as
    // 10000, 900 is cut to 500 and stored as 500000.
    Save("CountAsPlayedMS", QStringLiteral("5"));
    EXPECT_EQ(model->CountAsPlayedMS, 10000);
    Save("CountAsPlayedMS", QStringLiteral("900"));
    EXPECT_EQ(model->CountAsPlayedMS, 500000);
    // Pictures: the model's one range of 64 to 4096 pixels (a stored 30
    // shows 64, 4096 stays, 5000 shows and saves 4096); a text that is no
    // number keeps the value.
    model->ResizeX = 30;
    EXPECT_EQ(Shown("ResizeX").toString(), QStringLiteral("64"));
    model->ResizeX = 4096;
    EXPECT_EQ(Shown("ResizeX").toString(), QStringLiteral("4096"));
    Save("ResizeX", QStringLiteral("5000"));
    EXPECT_EQ(model->ResizeX, 4096);
    Save("ResizeX", QStringLiteral("63"));
    EXPECT_EQ(model->ResizeX, 64);
    // 800 lies between the limits, so a kept value cannot be mistaken for a clamped 64 or 4096.
    model->ResizeX = 800;
    Save("ResizeX", QStringLiteral("abc"));
    EXPECT_EQ(model->ResizeX, 800);
    // List size: empty 5000, "100" at least 2000.
    Save("MaxTracksInList", QString());
    EXPECT_EQ(model->MaxTracksInList, 5000);
    Save("MaxTracksInList", QStringLiteral("100"));
    EXPECT_EQ(model->MaxTracksInList, 2000);
    // Pre-amplification and the bitrate factor.
    model->PreAmpReplayGain = -2.5;
    // The sliders hold whole numbers: tenths for both pre-amplifiers, so -2.5 is -25 and 7 is 0.7,
    // and hundredths for the bitrate factor, so 0.33 is 33.
    EXPECT_EQ(Shown("PreAmpReplayGain").toInt(), -25);
    Save("PreAmpNonReplayGain", 7);
    EXPECT_DOUBLE_EQ(model->PreAmpNonReplayGain, 0.7);
    model->PreferVBR = 0.33;
    EXPECT_EQ(Shown("PreferVBR").toInt(), 33);
    // Inverted boxes.
    model->AutoFillTree = true;
    // The box states the opposite of the field: true in the model leaves it unchecked, and
    // checking a box stores false.
    EXPECT_FALSE(Shown("AutoFillTree").toBool());
    Save("AddTracksToCompletedAlbums", true);
    EXPECT_FALSE(model->AddTracksToCompletedAlbums);
}

TEST_F(SettingsTable, TheDurationToleranceFallsBackToFivePercent)
{
    // The group and its number field have to be passed together, because the chosen mode only
    // holds if the field contains a number.
    TShownValues v;
    v.insert(QStringLiteral("rCompareDurationAutomatic"), 2);
    v.insert(QStringLiteral("sCompareDurationValue"), QString());
    ApplyShownValues(v, *model);
    // Choice 2 was made, but the empty tolerance sends the mode back to 1 with the value 5.
    EXPECT_EQ(model->CompareDuratioMode, 1);
    EXPECT_EQ(model->CompareDuratioValue, 5);
    // Inserting under the same name replaces the empty text. With 7 in the field the same choice 2
    // is now kept.
    v.insert(QStringLiteral("sCompareDurationValue"), QStringLiteral("7"));
    ApplyShownValues(v, *model);
    EXPECT_EQ(model->CompareDuratioMode, 2);
    EXPECT_EQ(model->CompareDuratioValue, 7);
    model->CompareDuratioMode = 0;
    EXPECT_EQ(Shown("CompareDuratioMode").toInt(), 0);
}

TEST_F(SettingsTable, RadioGroupsOfSeveralFields)
{
    // The button index, followed by the three model fields it must produce.
    struct Case {
        int Shown;
        bool Convert;
        int Mode;
        int Stored;
    };
    // The four multi-disc layouts and what the model stores for them.
    for (const Case& c : {Case{0, false, 0, 0}, Case{1, true, 0, 1}, Case{2, false, 1, 2}, Case{3, false, 2, 3}}) {
        // One index is spread over two fields and also stored itself. Only layout 1 sets the
        // conversion flag; layouts 0 and 1 share disc mode 0, so that flag is what tells them
        // apart when the index is read back.
        Save("UseSubfolderForMultiDiscAlbum", c.Shown);
        EXPECT_EQ(model->ConvertAlbumToDiscNumber, c.Convert) << c.Shown;
        EXPECT_EQ(model->MultiDiscMode, c.Mode) << c.Shown;
        EXPECT_EQ(Shown("UseSubfolderForMultiDiscAlbum").toInt(), c.Shown);
        EXPECT_EQ(model->UseSubfolderForMultiDiscAlbum, c.Stored);
    }
    // Track-number forms: "Titelnummer/AnzahlTitel" stores ID_IncludeTrackCount.
    Save("ID_IncludeTrackCount", 0);
    // Two flags describe one group and at most one is set: button 0 sets the first, button 2 the
    // second. Each save must also clear the other flag, or both would be on after switching.
    EXPECT_TRUE(model->ID_IncludeTrackCount);
    EXPECT_FALSE(model->ID_UserDefTrackCount);
    Save("ID_IncludeTrackCount", 2);
    EXPECT_FALSE(model->ID_IncludeTrackCount);
    EXPECT_TRUE(model->ID_UserDefTrackCount);
    // A double-click action out of range shows the first button and saves 0.
    model->DoubleClickAction = 9;
    EXPECT_EQ(Shown("DoubleClickAction").toInt(), 0);
    Save("DoubleClickAction", -1);
    EXPECT_EQ(model->DoubleClickAction, 0);
    // MD5 sums: both flags follow the one button.
    Save("CalcMD5", 1);
    EXPECT_TRUE(model->CalcMD5);
    EXPECT_TRUE(model->CalcMD5Audio);
    // A quality group without a checked button keeps the stored value.
    model->PreferQualityMode = 3;
    Save("PreferQualityMode", -1);
    // Unlike the double-click action above, where -1 saves 0, no checked button leaves this
    // setting alone.
    EXPECT_EQ(model->PreferQualityMode, 3);
    // The performer separator: the pretty form wins over the user's one.
    model->UsePerformerSortOrder = true;
    model->UseUserdefinedSeparator = true;
    EXPECT_EQ(Shown("UsePerformerSortOrder").toInt(), 1);
}

TEST_F(SettingsTable, ID3FormatShowsVersionFourForUTF8)
{
    // These two settings are read from the registry and not from the model, so writing them after
    // the model was created still changes what Shown returns.
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("ID3V2_Encoding"), 3);
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("ID3V2_Format"), 1);
    EXPECT_EQ(Shown("ID3V2_Encoding").toInt(), 3);
    // The stored version is 1, but encoding 3 is UTF-8 and forces the shown version up to 3.
    EXPECT_EQ(Shown("ID3V2_Format").toInt(), 3);
    const QList<TStoreWrite> writes = Save("ID3V2_Format", 3);
    // Until this call the new version exists only in the returned list. The fallback of -1 below
    // makes a missing value fail instead of passing as 3.
    RunStoreWrites(writes, model.get());
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("ID3V2_Format"), -1), 3);
    // A hidden UTF-8 box saves false.
    TShownValues v;
    v.insert(QStringLiteral("cAutoUTF8"), true);
    // The third argument names the hidden controls; the box is passed as checked, yet being hidden
    // wins.
    ApplyShownValues(v, *model, {QStringLiteral("cAutoUTF8")});
    EXPECT_FALSE(model->AutoUTF8);
}

TEST_F(SettingsTable, SecretsLiveInTheSettingsStoreOnly)
{
    // An older library may hold the key in its table: saving moves it.
    TDBRegistry::WriteDBString(QStringLiteral("Settings"), QStringLiteral("AcoustIDClientKey"), QStringLiteral("old"));
    // Spaces around the key are trimmed, as the next check shows, and the value is stored
    // directly, with no list of writes to run.
    SetStoredText(B("AcoustIDClientKey"), *model, QStringLiteral("  k3y-value "));
    EXPECT_EQ(ReadServiceKey(ServiceKeys::AcoustIDClientKey), QStringLiteral("k3y-value"));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // SQLite's like ignores the case of ASCII letters, so the pattern finds the old row however
    // its name was written. The count covers both the old row and the new value.
    q->SQL = QStringLiteral("select count(*) from registry where regname like '%ACOUSTID%' or ValueStr like '%k3y%'");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), 0);
    EXPECT_EQ(ShownText(B("AcoustIDClientKey"), QStringLiteral("k3y-value")), QStringLiteral("***"));
    // No key shows as empty, not as stars, so the user can tell whether one is set.
    EXPECT_EQ(ShownText(B("AcoustIDClientKey"), QString()), QString());
    EXPECT_EQ(QFile::permissions(SettingsStoreFileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // A failed write never names the value in the log.
    EXPECT_FALSE(GetRecentLogLines(200, 0).contains(QStringLiteral("k3y-value")));
}

TEST_F(SettingsTable, UnsavedModelKeysAreWrittenByTheTable)
{
    // The model's own save leaves these alone; the table writes them.
    const QList<TStoreWrite> writes = Save("YoutubeSearchMode", QStringLiteral("moderate"));
    // Exactly one write must come back; an empty list would mean that the change is lost when the
    // dialog closes.
    ASSERT_EQ(writes.size(), 1);
    RunStoreWrites(writes, model.get());
    // A second model loads from the store, so the value is proven to be saved and not just held in
    // the first model's memory.
    TSettings fresh;
    EXPECT_EQ(fresh.YoutubeSearchMode, QStringLiteral("moderate"));
}

TEST(SettingsRules, Fields)
{
    // The arguments after the text are minimum, maximum and fallback. 5000 is cut to 1999, an
    // empty text gives the fallback 255, and 3 is raised to 10.
    EXPECT_EQ(ClampText(QStringLiteral("5000"), 50, 1999, 255), 1999);
    EXPECT_EQ(ClampText(QString(), 50, 1999, 255), 255);
    EXPECT_EQ(ClampText(QStringLiteral("3"), 10, 500, 10), 10);
    EXPECT_TRUE(NumberFieldAccepts(QLatin1Char('7')));
    // Character 8 is the backspace; a filter that let only digits through would make it impossible
    // to delete.
    EXPECT_TRUE(NumberFieldAccepts(QChar(8)));
    EXPECT_FALSE(NumberFieldAccepts(QLatin1Char('a')));
    EXPECT_FALSE(NumberFieldAccepts(QLatin1Char('-')));
    // Marking and validity are two checks: 60000 is a number and stays unmarked, but it is refused
    // on save, 59999 being the highest value that passes. "x" is no number and is marked.
    EXPECT_FALSE(FadingValueMarked(QStringLiteral("60000")));
    EXPECT_FALSE(FadingValueValid(QStringLiteral("60000")));
    EXPECT_TRUE(FadingValueValid(QStringLiteral("59999")));
    EXPECT_TRUE(FadingValueMarked(QStringLiteral("x")));
    EXPECT_FALSE(PictureSizeValid(QStringLiteral("5")));
    EXPECT_TRUE(PictureSizeValid(QStringLiteral("2000")));
    EXPECT_FALSE(SubfolderNameValid(QStringLiteral("Bil?der")));
    EXPECT_TRUE(SubfolderNameValid(QStringLiteral("Bilder")));
    // A file type is entered as the bare extension, without a leading dot and without wildcards.
    EXPECT_FALSE(FileTypeAcceptable(QStringLiteral(".mp3")));
    EXPECT_FALSE(FileTypeAcceptable(QStringLiteral("*")));
    EXPECT_TRUE(FileTypeAcceptable(QStringLiteral("wv")));
}

// The flag tells the two lists apart: with true a star is a valid owner, as for reading ratings;
// with false it is dropped, as for writing them.
TEST(SettingsRules, RatingOwners)
{
    const QString owner = QStringLiteral("no@email");
    EXPECT_EQ(NormalizeRatingOwners({owner + QStringLiteral("   (MediaMonkey)"), QStringLiteral("*"), QString()}, false), QStringList{owner});
    // If nothing is left after dropping entries, the default owner steps in, so the list never
    // ends up empty in this case.
    EXPECT_EQ(NormalizeRatingOwners({QStringLiteral("*")}, false), QStringList{DefaultRatingOwner()});
    // An entry with a wildcard becomes a plain star; the text around the wildcard is lost.
    EXPECT_EQ(NormalizeRatingOwners({QStringLiteral("Win?")}, true), QStringList{QStringLiteral("*")});
    EXPECT_EQ(NormalizeRatingOwners({QStringLiteral(" a "), QStringLiteral("b")}, true), (QStringList{"a", "b"}));
}

TEST(SettingsRules, ID3VersionAndEncoding)
{
    // The first argument is what the user just changed, the second is the setting that may have to
    // follow. Encoding 3 lifts version 2 to 3, while encoding 1 leaves the version as it is.
    EXPECT_EQ(VersionForEncoding(3, 2), 3);
    EXPECT_EQ(VersionForEncoding(1, 2), 2);
    // The other direction: version 2 cannot keep encoding 3 and falls back to 1, version 3 can.
    EXPECT_EQ(EncodingForVersion(2, 3), 1);
    EXPECT_EQ(EncodingForVersion(3, 3), 3);
    struct Case {
        int Version, Encoding;
        bool V1, UTF8;
    };
    // The ID3v1 box depends on the version alone and is hidden for 2. The UTF-8 box depends on
    // both values: version 0 shows it with encoding 1 but not with 3, and version 3 hides it even
    // with 1.
    for (const Case& c : {Case{2, 1, false, false}, Case{0, 1, true, true}, Case{3, 1, true, false}, Case{0, 3, true, false}}) {
        EXPECT_EQ(ID3V1BoxVisible(c.Version), c.V1) << c.Version << "/" << c.Encoding;
        EXPECT_EQ(UTF8BoxVisible(c.Version, c.Encoding), c.UTF8) << c.Version << "/" << c.Encoding;
    }
}

TEST(SettingsRules, ReadOuts)
{
    // The decimal sign follows the language in use.
    SetLanguage(QStringLiteral("DEU"), false);
    EXPECT_EQ(PreAmpText(-25), QStringLiteral("-2,5 db"));
    SetLanguage(QStringLiteral("ENU"), false);
    EXPECT_EQ(PreAmpText(-25), QStringLiteral("-2.5 db"));
    // Zero carries a plus sign, yet the red warning starts only above zero, at the first tenth.
    EXPECT_EQ(PreAmpText(0), QStringLiteral("+0.0 db"));
    EXPECT_EQ(PreAmpText(1), QStringLiteral("+0.1 db"));
    EXPECT_FALSE(PreAmpRed(0));
    EXPECT_TRUE(PreAmpRed(1));
    // 128 * 1.33 = 170.24, shown without decimals as 170.
    EXPECT_EQ(CBRForVBR(QStringLiteral("128"), 33), QStringLiteral("170"));
    int position = 0;
    // The way back from the two bitrates to the slider: 192 / 128 = 1.5, which is 50 percent more.
    ASSERT_TRUE(PositionForCBR(QStringLiteral("192"), QStringLiteral("128"), position));
    EXPECT_EQ(position, 50);
    // A base of 0 would mean dividing by zero, so the function returns false and gives no
    // position.
    EXPECT_FALSE(PositionForCBR(QStringLiteral("192"), QStringLiteral("0"), position));
    EXPECT_EQ(CBRForVBR(QString(), 33), QString());
    EXPECT_EQ(VBRReadoutText(-5), QStringLiteral("-5.0 %"));
}

TEST(SettingsRules, DatabaseCacheSteps)
{
    // Both are output parameters. The return value only says whether the text was a number;
    // whether anything has to be written is told by changed.
    double mb = 0;
    bool changed = false;
    // The cache in use is passed in bytes, the text is in megabytes. 30 is first raised to 50, and
    // 50 against 100 is a real change. The LL suffix makes the multiplication 64 bits wide.
    ASSERT_TRUE(DatabaseCacheStep(QStringLiteral("30"), 100LL * 1048576, mb, changed));
    EXPECT_EQ(mb, 50);
    EXPECT_TRUE(changed);
    ASSERT_TRUE(DatabaseCacheStep(QStringLiteral("5000"), 100LL * 1048576, mb, changed));
    EXPECT_EQ(mb, 1500);
    // 101 against 100 is within the tolerance of 2 MB, so the number is accepted but nothing needs
    // to be stored.
    ASSERT_TRUE(DatabaseCacheStep(QStringLiteral("101"), 100LL * 1048576, mb, changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(DatabaseCacheStep(QStringLiteral("abc"), 100LL * 1048576, mb, changed));
    // 50 * 1048576 / 4096 = 12800 pages of 4096 bytes.
    EXPECT_EQ(CachePagesForMegabytes(50), 12800);
}

TEST(SettingsRules, HotKeysAsText)
{
    // The modifiers are bits in one number, 2 | 1 = 3, and parsing the text again must return the
    // same key and the same 3.
    EXPECT_EQ(HotKeyText(0x74, 2 | 1), QStringLiteral("Ctrl+Shift+F5"));
    int vk = 0, mods = 0;
    ASSERT_TRUE(ParseHotKeyText(QStringLiteral("Ctrl+Shift+F5"), vk, mods));
    EXPECT_EQ(vk, 0x74);
    EXPECT_EQ(mods, 3);
    ASSERT_TRUE(ParseHotKeyText(QStringLiteral("MediaPlay"), vk, mods));
    EXPECT_EQ(vk, 179);
    // One unknown modifier rejects the whole text, even though F5 alone is known.
    EXPECT_FALSE(ParseHotKeyText(QStringLiteral("Hyper+F5"), vk, mods));
    // This particular list of five types is not shown as it stands; the default list takes its
    // place.
    EXPECT_EQ(PrioListShown({"mp3", "ogg", "mp4", "m4a", "flac"}), DefaultPrioList());
}
