// The options of the import and commit wizards and their stores: every
// option goes to its setting and comes back, the rules of the radio groups,
// masks, source texts and number edits, the picture-type sets and the checks
// before a run.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "tags/ID3Access.h"
#include "import/Merge.h"
#include "import/PictureTypeSet.h"
#include "import/WizardOptions.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the options of the import and commit wizards through the engine's settings object and
// checks both what is stored and what comes back. The fixture opens the database and reloads the
// settings before each of its tests, and its two RoundTrip overloads push an options struct
// through store, reload and load. The two big tests are tables: a row changes one option, the loop
// round-trips it, and two predicates check the setting and the reloaded option. The settings
// object is shared, so the tests that write to its fields directly end by loading it again. The
// plain tests below need no fixture and check free functions for paths, masks, texts and picture
// types.
struct WizardOptionsTest : ::testing::Test {
    // A failed ASSERT here makes the test framework skip the test body, so the bodies can use the
    // connection and s without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        // The settings come from the engine itself, so a test looks at the same object the
        // wizards' functions are given. The fixture only borrows the pointer and does not delete
        // it.
        s = TMerge::EngineSettings();
        ASSERT_NE(s, nullptr);
        // Field values that an earlier test left in the shared object are replaced by the stored
        // ones, so a test starts from what the stores hold.
        s->Load();
    }
    // Stores, saves, loads the settings again from their stores.
    TImportWizardOptions RoundTrip(const TImportWizardOptions& o)
    {
        // The order matters: the options go into the fields of s, Save writes them out, and Load
        // reads them back. Without the Load the test would only see the fields just set, and a
        // setting that is not written to its store would go unnoticed.
        StoreImportWizardOptions(o, *s);
        s->Save();
        s->Load();
        return LoadImportWizardOptions(*s);
    }
    // Unlike the import overload there is no Save between storing and loading.
    // StoreCommitWizardOptions has to reach the stores on its own, or Load would bring back the
    // old values and the rows would fail.
    TCommitWizardOptions RoundTrip(const TCommitWizardOptions& o)
    {
        StoreCommitWizardOptions(o, *s);
        s->Load();
        return LoadCommitWizardOptions(*s);
    }
    // Borrowed from the engine in SetUp and null until then.
    TSettings* s = nullptr;
};

// ---- import wizard --------------------------------------------------------------

struct ImportRow {
    // Goes into the failure message through SCOPED_TRACE, since all rows share the same two EXPECT
    // lines.
    const char* name;
    // Edits options that were just loaded, so everything the row does not touch keeps its current
    // value.
    std::function<void(TImportWizardOptions&)> change;
    // Looks at the settings after they were saved and reloaded. Rows whose option has no field to
    // look at ignore the argument and read the registry instead.
    std::function<bool(const TSettings&)> stored;
    // Looks at the options built from the reloaded settings. This can differ from what change set,
    // for example when a value is out of range or is not meant to be loaded.
    std::function<bool(const TImportWizardOptions&)> loaded;
};

// The rows build on each other: the loop starts each row from the settings the previous one left,
// with no reset in between. A row may therefore rely on an earlier one, and moving or removing
// rows can change results.
TEST_F(WizardOptionsTest, EveryImportOptionRoundTripsThroughItsSetting)
{
    // The path has no slash at its end. The first row adds one and expects both the setting and
    // the reloaded option to be without it.
    const QString src = mmktest::FreshDir(QStringLiteral("src"));
    using O = TImportWizardOptions;
    // Order counts here. The row for no selected folder stores -1 and expects 7, the id the
    // AlbumFolderID row stored before it. Execution mode 9 is expected as 0, although the row
    // before stored 3, so an unknown mode is reset and not ignored. SoundExLevel 0 leaves the
    // factor at 0 and comes back as 10, the level of factor 0. Masks are trimmed for the store and
    // return with one leading blank, and the item for all files is stored as an empty mask even in
    // upper case.
    const ImportRow rows[] = {
        {"SourceDir", [&](O& o) { o.SourceDir = src + QLatin1Char('/'); }, [&](const TSettings& t) { return t.SourceDir == src; },
         [&](const O& o) { return o.SourceDir == src; }},
        {"ScanSubfolders", [](O& o) { o.ScanSubfolders = false; }, [](const TSettings& t) { return !t.ScanSubfolders; },
         [](const O& o) { return !o.ScanSubfolders; }},
        {"AutoDetectFolder", [](O& o) { o.AutoDetectFolder = true; }, [](const TSettings& t) { return t.AutoDetectFolder; },
         [](const O& o) { return o.AutoDetectFolder; }},
        {"AlbumFolderID", [](O& o) { o.AlbumFolderID = 7; }, [](const TSettings& t) { return t.AlbumFolderID == 7; },
         [](const O& o) { return o.AlbumFolderID == 7; }},
        {"SamplerAlbumFolderID", [](O& o) { o.SamplerAlbumFolderID = 8; }, [](const TSettings& t) { return t.SamplerAlbumFolderID == 8; },
         [](const O& o) { return o.SamplerAlbumFolderID == 8; }},
        {"UntaggedFolderID", [](O& o) { o.UntaggedFolderID = 9; }, [](const TSettings& t) { return t.UntaggedFolderID == 9; },
         [](const O& o) { return o.UntaggedFolderID == 9; }},
        {"no folder selected keeps the id", [](O& o) { o.AlbumFolderID = -1; }, [](const TSettings& t) { return t.AlbumFolderID == 7; },
         [](const O& o) { return o.AlbumFolderID == 7; }},
        {"SamplerOff", [](O& o) { o.SamplerMode = O::SamplerOff; },
         [](const TSettings& t) { return t.NoSamplerDetection && !t.useCPIL; }, [](const O& o) { return o.SamplerMode == O::SamplerOff; }},
        {"SamplerByTag", [](O& o) { o.SamplerMode = O::SamplerByTag; },
         [](const TSettings& t) { return !t.NoSamplerDetection && t.useCPIL; }, [](const O& o) { return o.SamplerMode == O::SamplerByTag; }},
        {"CaseConvertMode", [](O& o) { o.CaseConvertMode = 5; }, [](const TSettings& t) { return t.CaseConvertMode == 5; },
         [](const O& o) { return o.CaseConvertMode == 5; }},
        {"CaseConvertExecMode", [](O& o) { o.CaseConvertExecMode = 3; }, [](const TSettings& t) { return t.CaseConvertExecMode == 3; },
         [](const O& o) { return o.CaseConvertExecMode == 3; }},
        {"CaseConvertExecMode out of range", [](O& o) { o.CaseConvertExecMode = 9; },
         [](const TSettings& t) { return t.CaseConvertExecMode == 0; }, [](const O& o) { return o.CaseConvertExecMode == 0; }},
        {"NoTagMode copy", [](O& o) { o.CopyUntagged = true; }, [](const TSettings& t) { return t.NoTagMode == 1; },
         [](const O& o) { return o.CopyUntagged; }},
        {"NoTagMode ignore", [](O& o) { o.CopyUntagged = false; }, [](const TSettings& t) { return t.NoTagMode == 0; },
         [](const O& o) { return !o.CopyUntagged; }},
        {"ImportAlbumArtist", [](O& o) { o.ImportAlbumArtist = true; }, [](const TSettings& t) { return t.ImportAlbumArtist; },
         [](const O& o) { return o.ImportAlbumArtist; }},
        {"UseMD5 writes both", [](O& o) { o.UseMD5 = true; }, [](const TSettings& t) { return t.CalcMD5 && t.CalcMD5Audio; },
         [](const O& o) { return o.UseMD5; }},
        {"CreateDupsOnDurationDiff", [](O& o) { o.DupDurationDiff = false; }, [](const TSettings& t) { return !t.CreateDupsOnDurationDiff; },
         [](const O& o) { return !o.DupDurationDiff; }},
        {"CreateDupsOnYearDiff", [](O& o) { o.DupYearDiff = true; }, [](const TSettings& t) { return t.CreateDupsOnYearDiff; },
         [](const O& o) { return o.DupYearDiff; }},
        {"CreateDupsOnMD5Diff", [](O& o) { o.DupMD5Diff = true; }, [](const TSettings& t) { return t.CreateDupsOnMD5Diff; },
         [](const O& o) { return o.DupMD5Diff; }},
        {"CreateDupsOnPUIDDiff", [](O& o) { o.DupPUIDDiff = true; }, [](const TSettings& t) { return t.CreateDupsOnPUIDDiff; },
         [](const O& o) { return o.DupPUIDDiff; }},
        {"ConsiderTracknumber", [](O& o) { o.DupTracknumber = true; }, [](const TSettings& t) { return t.ConsiderTracknumber; },
         [](const O& o) { return o.DupTracknumber; }},
        {"AllowDuplicatesInDifferentFolders", [](O& o) { o.AllowDuplicatesInDifferentFolders = false; },
         [](const TSettings& t) { return !t.AllowDuplicatesInDifferentFolders; }, [](const O& o) { return !o.AllowDuplicatesInDifferentFolders; }},
        {"ExtendedQualityCheck", [](O& o) { o.ExtendedCheck = true; }, [](const TSettings& t) { return t.ExtendedQualityCheck; },
         [](const O& o) { return o.ExtendedCheck; }},
        {"VerifyBitrate", [](O& o) { o.VerifyBitrate = false; }, [](const TSettings& t) { return !t.VerifyBitrate; },
         [](const O& o) { return !o.VerifyBitrate; }},
        {"OnlyOneTrackPerArtist", [](O& o) { o.OneTrackPerArtist = true; }, [](const TSettings& t) { return t.OnlyOneTrackPerArtist; },
         [](const O& o) { return o.OneTrackPerArtist; }},
        {"OnlyOneTrackPerArtistIgnoreSampler", [](O& o) { o.OneTrackPerArtistSampler = true; },
         [](const TSettings& t) { return t.OnlyOneTrackPerArtistIgnoreSampler; }, [](const O& o) { return o.OneTrackPerArtistSampler; }},
        {"NeverOverwrite", [](O& o) { o.Overwrite = O::OverwriteNever; },
         [](const TSettings& t) { return t.NeverOverwrite && !t.AlwaysOverwrite; }, [](const O& o) { return o.Overwrite == O::OverwriteNever; }},
        {"AlwaysOverwrite", [](O& o) { o.Overwrite = O::OverwriteAlways; },
         [](const TSettings& t) { return !t.NeverOverwrite && t.AlwaysOverwrite; }, [](const O& o) { return o.Overwrite == O::OverwriteAlways; }},
        {"decide by quality", [](O& o) { o.Overwrite = O::OverwriteDecide; },
         [](const TSettings& t) { return !t.NeverOverwrite && !t.AlwaysOverwrite; }, [](const O& o) { return o.Overwrite == O::OverwriteDecide; }},
        {"SoundExLevel is the run's own", [](O& o) { o.SoundExLevel = 0; }, [](const TSettings& t) { return t.SoundexFactor == 0; },
         [](const O& o) { return o.SoundExLevel == 10; }},
        {"ExtractPictures", [](O& o) { o.ExtractPictures = true; }, [](const TSettings& t) { return t.ExtractPictures; },
         [](const O& o) { return o.ExtractPictures; }},
        {"ImportPlaylists", [](O& o) { o.ImportPlaylists = false; }, [](const TSettings& t) { return !t.ImportPlaylists; },
         [](const O& o) { return !o.ImportPlaylists; }},
        {"ImportFileMode music", [](O& o) { o.FileKind = O::FilesMusic; }, [](const TSettings& t) { return t.ImportFileMode == 1; },
         [](const O& o) { return o.FileKind == O::FilesMusic; }},
        {"ImportFileMode masks", [](O& o) { o.FileKind = O::FilesByMask; }, [](const TSettings& t) { return t.ImportFileMode == 2; },
         [](const O& o) { return o.FileKind == O::FilesByMask; }},
        {"ImportFileMask", [](O& o) { o.FileMask = QStringLiteral(" *.flac;*.ogg "); },
         [](const TSettings& t) { return t.ImportFileMask == QLatin1String("*.flac;*.ogg"); },
         [](const O& o) { return o.FileMask == QLatin1String(" *.flac;*.ogg"); }},
        {"ImportFileMask item 0", [](O& o) { o.FileMask = QLatin1Char(' ') + ImportMaskAllItem().toUpper(); },
         [](const TSettings& t) { return t.ImportFileMask.isEmpty(); }, [](const O& o) { return o.FileMask == QLatin1Char(' ') + ImportMaskAllItem(); }},
        {"ExceptImportFileMask", [](O& o) { o.ExceptMask = QStringLiteral(" *.mp3"); },
         [](const TSettings& t) { return t.ExceptImportFileMask == QLatin1String("*.mp3"); },
         [](const O& o) { return o.ExceptMask == QLatin1String(" *.mp3"); }},
        {"UserTags", [](O& o) { o.UserTags = QStringLiteral("rock,jazz"); }, [](const TSettings& t) { return t.UserTags == QLatin1String("rock,jazz"); },
         [](const O& o) { return o.UserTags == QLatin1String("rock,jazz"); }},
        {"DeltaMode", [](O& o) { o.DeltaMode = true; }, [](const TSettings& t) { return t.DeltaMode; }, [](const O& o) { return o.DeltaMode; }},
        {"power suspend is stored, not loaded", [](O& o) { o.PowerAction = O::PowerSuspend; },
         [](const TSettings&) {
             // The defaults are the opposite of what is expected: false where true must be stored,
             // true where false must be. A value missing from the registry therefore fails the row
             // instead of passing by its default.
             return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuspendAftertImport"), false) &&
                    !RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShutdownAftertImport"), true);
         },
         [](const O& o) { return o.PowerAction == O::PowerNone; }},
        {"power shutdown", [](O& o) { o.PowerAction = O::PowerShutdown; },
         [](const TSettings&) {
             // Same opposed defaults as in the suspend row. That row left suspend on, so this one
             // also proves that choosing shutdown clears the other flag.
             return !RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuspendAftertImport"), true) &&
                    RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShutdownAftertImport"), false);
         },
         [](const O& o) { return o.PowerAction == O::PowerNone; }},
    };
    // One pass per row, in table order. EXPECT is used and not ASSERT, so a failing row is
    // reported and the later ones still run.
    for (const ImportRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Loaded anew for each row, which carries the earlier rows' stored changes along. Options
        // that are not loaded back, such as the power action, start again from their load value.
        TImportWizardOptions o = LoadImportWizardOptions(*s);
        r.change(o);
        const TImportWizardOptions back = RoundTrip(o);
        // Must come after the round trip, because s then holds the reloaded values and not the
        // ones the store function put there.
        EXPECT_TRUE(r.stored(*s));
        EXPECT_TRUE(r.loaded(back));
    }
}

// Writes contradictory and out-of-range values straight into the fields and loads the options
// without saving, so only the load rules are tested and the stores stay as they were.
TEST_F(WizardOptionsTest, ImportLoadRulesOfStoredValues)
{
    // Two stored choices of one radio group: the one set last stays.
    s->NoSamplerDetection = true;
    s->useCPIL = true;
    // Both overwrite flags are set as well, a state the store function does not produce in the
    // rows above. Always is expected to win over never.
    s->NeverOverwrite = true;
    s->AlwaysOverwrite = true;
    // Only 1 is known to mean copying. The 7 must load as not copying, just as 0 does.
    s->NoTagMode = 7;
    // Out of range, so it must load as mode 0, while the 5 in the table above survives.
    s->CaseConvertMode = 9;
    // Levels run from 0 to 20 for factors from -1 to 1, so the level is (factor + 1) * 10,
    // rounded. Here 1.54 * 10 = 15.4, which gives 15.
    s->SoundexFactor = 0.54;
    TImportWizardOptions o = LoadImportWizardOptions(*s);
    EXPECT_EQ(o.SamplerMode, TImportWizardOptions::SamplerByTag);
    EXPECT_EQ(o.Overwrite, TImportWizardOptions::OverwriteAlways);
    EXPECT_FALSE(o.CopyUntagged);
    EXPECT_EQ(o.CaseConvertMode, 0);
    EXPECT_EQ(o.SoundExLevel, 15);
    EXPECT_EQ(o.PowerAction, TImportWizardOptions::PowerNone);
    // Throws away the values set above, which were not saved, so the shared object matches its
    // stores again.
    s->Load();

    // Factors outside -1 to 1 are clamped: 5.0 gives 20 and -3.0 gives 0. The last row fixes the
    // rounding of a half: (0.25 + 1) * 10 = 12.5 must give 13, where cutting off or rounding to
    // even would give 12.
    const struct {
        double factor;
        int level;
    } levels[] = {{-1.0, 0}, {0.0, 10}, {1.0, 20}, {5.0, 20}, {-3.0, 0}, {0.25, 13}};
    for (const auto& l : levels)
        EXPECT_EQ(SoundExLevelOfFactor(l.factor), l.level) << l.factor;
    // The way back is level / 10 - 1. The two ends and the middle are checked: 0 gives -1, 20
    // gives 1 and 10 gives 0.
    EXPECT_DOUBLE_EQ(SimilarityFactorOfLevel(0), -1.0);
    EXPECT_DOUBLE_EQ(SimilarityFactorOfLevel(20), 1.0);
    EXPECT_DOUBLE_EQ(SimilarityFactorOfLevel(10), 0.0);
}

// The registry holds whether the hint is shown, the options hold whether it is skipped, so the
// value is inverted on the way: skipping is stored as 0, showing as -1.
TEST_F(WizardOptionsTest, WelcomePageHintValues)
{
    for (const char* form : {"WizardImportForm", "WizardCommitForm"}) {
        const QString f = QLatin1String(form);
        // The two forms use different value names, ShowHint2 for the import form and ShowHint for
        // the commit form.
        const QString value = f == QLatin1String("WizardImportForm") ? QStringLiteral("ShowHint2") : QStringLiteral("ShowHint");
        // Removes what an earlier run may have left, so the next line tests the case of a missing
        // value, which must mean that the page is shown.
        RegistryDeleteValue(QStringLiteral("Storage\\") + f, value);
        EXPECT_FALSE(ReadWizardSkipWelcome(f, value));
        WriteWizardSkipWelcome(f, value, true);
        // The default 5 is neither of the two stored values, so a write that did not happen shows
        // up as 5 and cannot pass as 0 or -1.
        EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Storage\\") + f, value, 5), 0);
        EXPECT_TRUE(ReadWizardSkipWelcome(f, value));
        WriteWizardSkipWelcome(f, value, false);
        EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Storage\\") + f, value, 5), -1);
    }
    // The loop ends with the commit form set to not skipping, and the loaded commit options must
    // say the same.
    EXPECT_TRUE(LoadCommitWizardOptions(*s).SkipWelcome == false);
}

// A source text is one folder or several separated by semicolons. It is valid only if each part is
// an absolute path of an existing folder.
TEST(WizardSource, SourceTexts)
{
    // Two real folders are needed, so that the invalid rows fail for their own reason and not
    // because the base folder is missing.
    const QString a = mmktest::FreshDir(QStringLiteral("srcA"));
    const QString b = mmktest::FreshDir(QStringLiteral("srcB"));
    // One missing folder spoils a whole list, and a semicolon at the end leaves an empty part and
    // is refused too. "./" names a folder that exists but is relative, so it is refused like the
    // other relative paths.
    const struct {
        QString text;
        bool valid;
    } rows[] = {
        {a, true},
        {a + QLatin1Char('/'), true},
        {a + QLatin1Char(';') + b, true},
        {a + QLatin1Char(';') + b + QStringLiteral("/gone"), false},
        {QString(), false},
        {QStringLiteral("\\x"), false},
        {QStringLiteral("\\\\x"), false},
        {QStringLiteral("/x-not-there"), false},
        {QStringLiteral(".x"), false},
        {QStringLiteral("./"), false},
        {QStringLiteral("relative/folder"), false},
        {a + QStringLiteral("/missing"), false},
        {a + QLatin1Char(';'), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ImportSourceTextValid(r.text), r.valid) << r.text.toStdString();
    // A single folder loses its slash at the end.
    EXPECT_EQ(ImportSourceToStore(a + QLatin1Char('/')), a);
    // A list is stored exactly as typed, so the slash after its last folder stays. Code that reads
    // the setting must cope with both forms.
    EXPECT_EQ(ImportSourceToStore(a + QStringLiteral(";") + b + QLatin1Char('/')), a + QStringLiteral(";") + b + QLatin1Char('/'));
}

// Covers both directions between a stored mask and the text in the combo box, and the check made
// on the two masks together.
TEST(WizardMasks, MaskChecksAndComboTexts)
{
    // At least one of the two masks must hold more than blanks, and a bad one spoils the pair even
    // if the other is fine. An opening bracket needs its closing one, while a lone closing bracket
    // is accepted. In "[a;b]" the semicolon separates two masks, which leaves "[a" unclosed.
    const struct {
        const char* mask;
        const char* except;
        bool valid;
    } rows[] = {
        {"*.mp3", "", true}, {"", "*.flac", true}, {"*[ab].mp3", "", true}, {"]x", "", true}, {"[a;b]", "", false}, {"  ", " ", false}, {"", "", false}, {"[", "", false}, {"*.mp3", "[", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ImportMasksValid(QLatin1String(r.mask), QLatin1String(r.except)), r.valid) << r.mask << " / " << r.except;
    // An empty mask is shown as the given item. The combo text starts with one blank, for items
    // and for masks alike.
    EXPECT_EQ(ImportMaskComboText(QString(), ImportMaskAllItem()), QLatin1Char(' ') + ImportMaskAllItem());
    EXPECT_EQ(ImportMaskComboText(QStringLiteral("*.mp3"), ImportMaskAllItem()), QStringLiteral(" *.mp3"));
    // Blanks at both ends are dropped, so the blank added for display does not get into the
    // setting.
    EXPECT_EQ(ImportMaskFromComboText(QStringLiteral("  *.mp3 "), ImportMaskAllItem()), QStringLiteral("*.mp3"));
    // The reverse of showing an empty mask: the item's text must not be stored as if it were a
    // mask.
    EXPECT_EQ(ImportMaskFromComboText(QLatin1Char(' ') + ImportMaskNoneItem(), ImportMaskNoneItem()), QString());
}

// The check runs on names the user is still typing, so it must not leave new rows in the tags
// table.
TEST_F(WizardOptionsTest, UserTagNamesAreCheckedWithoutMakingTags)
{
    // Counted before the first check and compared after the last one. Two of the names are meant
    // to be new, so a check that created tags would raise the count.
    const int before = importtest::Id(QStringLiteral("select count(*) from tags"));
    QString error;
    EXPECT_TRUE(ImportUserTagsValid(QStringLiteral("newtag1,newtag2"), &error));
    EXPECT_TRUE(ImportUserTagsValid(QString(), &error));
    // A blank separates two names, as the tag lists read them.
    EXPECT_TRUE(ImportUserTagsValid(QStringLiteral("my tag"), &error));
    // A plus sign is allowed in a name, a slash is not.
    EXPECT_TRUE(ImportUserTagsValid(QStringLiteral("a+b"), &error));
    // One bad name refuses the whole list, even when the name before it is valid.
    EXPECT_FALSE(ImportUserTagsValid(QStringLiteral("rock,a/b"), &error));
    // The message is the one TTagSupport gives, so the wizard reports an invalid name in the same
    // words.
    EXPECT_EQ(error, TTagSupport::InvalidTagMessage());
    EXPECT_EQ(importtest::Id(QStringLiteral("select count(*) from tags")), before);
}

// ---- commit wizard --------------------------------------------------------------

struct CommitRow {
    // Shown with a failure, as in the import table.
    const char* name;
    // Edits a copy of the defaults and not the result of the row before.
    std::function<void(TCommitWizardOptions&)> change;
    // Sees the settings after Load has read them again, so it fails for a value that only reached
    // the field and not the store.
    std::function<bool(const TSettings&)> stored;
    // Sees the options made from those settings, including corrected numbers and options that are
    // not loaded back.
    std::function<bool(const TCommitWizardOptions&)> loaded;
};

// Here the rows are independent of each other, because the defaults are stored again after each
// one.
TEST_F(WizardOptionsTest, EveryCommitOptionRoundTripsThroughItsStore)
{
    const QString target = mmktest::FreshDir(QStringLiteral("target"));
    using O = TCommitWizardOptions;
    // File handling is two flags: move sets both, copy only MoveFilesOnCommit, leaving in place
    // neither. Number edits are texts: "abc" keeps 1024, and a quality of 10 is raised to 50. The
    // picture types are a bit set: bits 0 and 3 make 1 + 8 = 9, stored as "0, 3". Switching
    // SaveTags off has no effect while its box is hidden.
    const CommitRow rows[] = {
        {"TargetDir", [&](O& o) { o.TargetDir = target; }, [&](const TSettings& t) { return t.TargetDir == target; },
         [&](const O& o) { return o.TargetDir == target; }},
        {"move", [](O& o) { o.FileMode = O::FilesMove; }, [](const TSettings& t) { return t.DeleteSourceFiles && t.MoveFilesOnCommit; },
         [](const O& o) { return o.FileMode == O::FilesMove; }},
        {"copy", [](O& o) { o.FileMode = O::FilesCopy; }, [](const TSettings& t) { return !t.DeleteSourceFiles && t.MoveFilesOnCommit; },
         [](const O& o) { return o.FileMode == O::FilesCopy; }},
        {"leave in place", [](O& o) { o.FileMode = O::FilesKeep; }, [](const TSettings& t) { return !t.DeleteSourceFiles && !t.MoveFilesOnCommit; },
         [](const O& o) { return o.FileMode == O::FilesKeep; }},
        {"IgnoreReadOnlyFlag", [](O& o) { o.IgnoreReadOnly = true; }, [](const TSettings& t) { return t.IgnoreReadOnlyFlag; },
         [](const O& o) { return o.IgnoreReadOnly; }},
        {"DeleteComments", [](O& o) { o.DeleteComment = true; }, [](const TSettings& t) { return t.DeleteComments; },
         [](const O& o) { return o.DeleteComment; }},
        {"DeleteUrls", [](O& o) { o.DeleteURL = true; }, [](const TSettings& t) { return t.DeleteUrls; }, [](const O& o) { return o.DeleteURL; }},
        {"RenameFilesOnCommit", [](O& o) { o.DontRename = true; }, [](const TSettings& t) { return !t.RenameFilesOnCommit; },
         [](const O& o) { return o.DontRename; }},
        {"DeleteDuplicatesOnCommit", [](O& o) { o.DeleteDuplicates = false; }, [](const TSettings& t) { return !t.DeleteDuplicatesOnCommit; },
         [](const O& o) { return !o.DeleteDuplicates; }},
        {"OnlyProcessReviewedAlbums", [](O& o) { o.OnlyProcessReviewedAlbums = true; },
         [](const TSettings& t) { return t.OnlyProcessReviewedAlbums; }, [](const O& o) { return o.OnlyProcessReviewedAlbums; }},
        {"SaveTags hidden stays on", [](O& o) { o.SaveTags = false; }, [](const TSettings& t) { return t.SaveTags; },
         [](const O& o) { return o.SaveTags && !o.SaveTagsVisible; }},
        {"StatusBackup", [](O& o) { o.DontSaveStatus = true; }, [](const TSettings& t) { return !t.StatusBackup; },
         [](const O& o) { return o.DontSaveStatus; }},
        {"NoFolderInfo", [](O& o) { o.NoFolderInfo = true; }, [](const TSettings& t) { return t.NoFolderInfo; }, [](const O& o) { return o.NoFolderInfo; }},
        {"ResizeImages", [](O& o) { o.Resize = false; }, [](const TSettings& t) { return !t.ResizeImages; }, [](const O& o) { return !o.Resize; }},
        {"ResizeX", [](O& o) { o.MaxX = QStringLiteral("640"); }, [](const TSettings& t) { return t.ResizeX == 640; },
         [](const O& o) { return o.MaxX == QLatin1String("640"); }},
        {"ResizeY bad number keeps", [](O& o) { o.MaxY = QStringLiteral("abc"); }, [](const TSettings& t) { return t.ResizeY == 1024; },
         [](const O& o) { return o.MaxY == QLatin1String("1024"); }},
        {"JpgQuality", [](O& o) { o.JpgQuality = QStringLiteral("70"); }, [](const TSettings& t) { return t.JpgQuality == 70; },
         [](const O& o) { return o.JpgQuality == QLatin1String("70"); }},
        {"JpgQuality clamped", [](O& o) { o.JpgQuality = QStringLiteral("10"); }, [](const TSettings& t) { return t.JpgQuality == 50; },
         [](const O& o) { return o.JpgQuality == QLatin1String("50"); }},
        {"ForceJpeg", [](O& o) { o.ForceJpeg = true; }, [](const TSettings& t) { return t.ForceJpeg; }, [](const O& o) { return o.ForceJpeg; }},
        {"ValidPictureTyoes", [](O& o) { o.PictureTypes = (1u << 0) | (1u << 3); },
         [](const TSettings& t) { return t.ValidPictureTyoes == QLatin1String("0, 3"); }, [](const O& o) { return o.PictureTypes == 9u; }},
        {"UseValidPictureTypes", [](O& o) { o.ValidTypesOnly = true; }, [](const TSettings& t) { return t.UseValidPictureTypes; },
         [](const O& o) { return o.ValidTypesOnly; }},
        {"pictures delete", [](O& o) { o.Pictures = O::PicturesDelete; },
         [](const TSettings& t) { return !t.IgnorePictures && t.DeletePictures && !t.IntegratePictures; },
         [](const O& o) { return o.Pictures == O::PicturesDelete; }},
        {"pictures integrate", [](O& o) { o.Pictures = O::PicturesIntegrate; },
         [](const TSettings& t) { return !t.IgnorePictures && !t.DeletePictures && t.IntegratePictures; },
         [](const O& o) { return o.Pictures == O::PicturesIntegrate; }},
        {"pictures ignore", [](O& o) { o.Pictures = O::PicturesIgnore; },
         [](const TSettings& t) { return t.IgnorePictures && !t.DeletePictures && !t.IntegratePictures; },
         [](const O& o) { return o.Pictures == O::PicturesIgnore; }},
        {"AudoExpotITunes kept", [](O& o) { o.ExportITunes = true; }, [](const TSettings& t) { return t.AudoExpotITunes; },
         [](const O& o) { return o.ExportITunes; }},
        {"DeleteMaxPictures", [](O& o) { o.RemoveMaxPics = true; }, [](const TSettings& t) { return t.DeleteMaxPictures; },
         [](const O& o) { return o.RemoveMaxPics; }},
        {"DeleteIntegratedPictures", [](O& o) { o.DeleteIntegratedPics = true; }, [](const TSettings& t) { return t.DeleteIntegratedPictures; },
         [](const O& o) { return o.DeleteIntegratedPics; }},
        {"IntegratePicturesForCommittedFilesAll", [](O& o) { o.IntegrateForCommitted = true; },
         [](const TSettings& t) { return t.IntegratePicturesForCommittedFilesAll; }, [](const O& o) { return o.IntegrateForCommitted; }},
        {"IntegratePicturesOption all", [](O& o) { o.IntegrateOption = O::IntegrateAll; },
         [](const TSettings& t) { return t.IntegratePicturesOption == 0; }, [](const O& o) { return o.IntegrateOption == O::IntegrateAll; }},
        {"IntegratePicturesOption max", [](O& o) { o.IntegrateOption = O::IntegrateMax; },
         [](const TSettings& t) { return t.IntegratePicturesOption == 2; }, [](const O& o) { return o.IntegrateOption == O::IntegrateMax; }},
        {"IntegratePicturesOption main", [](O& o) { o.IntegrateOption = O::IntegrateMain; },
         [](const TSettings& t) { return t.IntegratePicturesOption == 1; }, [](const O& o) { return o.IntegrateOption == O::IntegrateMain; }},
        {"IntegratePictureCount", [](O& o) { o.PicCount = QStringLiteral("5"); }, [](const TSettings& t) { return t.IntegratePictureCount == 5; },
         [](const O& o) { return o.PicCount == QLatin1String("5"); }},
        {"IntegratePictureCount bad number writes nothing", [](O& o) { o.PicCount = QStringLiteral("x"); },
         [](const TSettings& t) { return t.IntegratePictureCount == 2; }, [](const O& o) { return o.PicCount == QLatin1String("2"); }},
        {"NormalizeOnCommit kept", [](O& o) { o.Normalize = 2; }, [](const TSettings& t) { return t.NormalizeOnCommit == 2; },
         [](const O& o) { return o.Normalize == 2; }},
        {"power suspend", [](O& o) { o.PowerAction = TImportWizardOptions::PowerSuspend; },
         [](const TSettings&) {
             // The defaults again contradict the expected values, so a missing entry fails the
             // row. The action is stored but loads as none.
             return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuspendAftertCommit"), false) &&
                    !RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShutdownAftertCommit"), true);
         },
         [](const O& o) { return o.PowerAction == TImportWizardOptions::PowerNone; }},
    };
    // Taken once before the loop. These are the values found in the stores, and the rows for bad
    // numbers expect 1024 and 2 among them.
    const TCommitWizardOptions defaults = LoadCommitWizardOptions(*s);
    for (const CommitRow& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh copy for each row, so only the row's own change differs from the defaults.
        TCommitWizardOptions o = defaults;
        r.change(o);
        const TCommitWizardOptions back = RoundTrip(o);
        EXPECT_TRUE(r.stored(*s));
        EXPECT_TRUE(r.loaded(back));
        // Puts the defaults back for the next row. The count row stores 5, and the row after it
        // enters "x" and expects 2, which only holds because 2 was written back here.
        RoundTrip(defaults);
    }
}

// Sets fields directly and loads the options without storing, to test which value wins when
// settings are empty or contradict each other.
TEST_F(WizardOptionsTest, CommitLoadRules)
{
    // With no target set, the source folder is offered instead. The path need not exist, as
    // loading only hands the text on.
    s->TargetDir = QString();
    s->SourceDir = QStringLiteral("/music/in");
    EXPECT_EQ(LoadCommitWizardOptions(*s).TargetDir, QStringLiteral("/music/in"));
    // A lone backslash counts as no target, so the source folder is used again.
    s->TargetDir = QStringLiteral("\\");
    EXPECT_EQ(LoadCommitWizardOptions(*s).TargetDir, QStringLiteral("/music/in"));
    // "Leave in place" is checked after "move" and wins.
    s->DeleteSourceFiles = true;
    // With deleting on and moving off, neither the move nor the copy combination is met in full,
    // and the files must stay where they are.
    s->MoveFilesOnCommit = false;
    EXPECT_EQ(LoadCommitWizardOptions(*s).FileMode, TCommitWizardOptions::FilesKeep);
    s->DeletePictures = true;
    // Both picture flags are on, and integrating must win over deleting.
    s->IntegratePictures = true;
    EXPECT_EQ(LoadCommitWizardOptions(*s).Pictures, TCommitWizardOptions::PicturesIntegrate);
    // Tag backups allowed: the box shows the setting.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AllowTagBackup"), 1);
    // In the table above the box was hidden and SaveTags stayed on. With AllowTagBackup at 1 the
    // box is visible, and the false set here must come through.
    s->SaveTags = false;
    TCommitWizardOptions o = LoadCommitWizardOptions(*s);
    EXPECT_TRUE(o.SaveTagsVisible);
    EXPECT_FALSE(o.SaveTags);
    // The registry value outlives this test. Left in place, it would make the SaveTags box visible
    // elsewhere and break the row that expects it hidden. The checks above are EXPECTs, so this
    // line is reached even if one fails.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("AllowTagBackup"));
    // Drops the field values set above, which were not stored.
    s->Load();
}

// Checks the title for a number of marked tracks and the space calculation before a commit.
TEST(CommitWizardTexts, TitlesAndSpace)
{
    // Zero marked tracks means that everything is committed, so the title carries no count.
    EXPECT_EQ(CommitWizardTitle(0), QStringLiteral("Änderungen übernehmen"));
    EXPECT_EQ(CommitWizardTitle(1), QStringLiteral("Nur Markierte übernehmen (1 Titel)"));
    // The count is written with the locale's digit grouping, so the expected text is built with
    // QLocale and holds on machines with other separators.
    EXPECT_EQ(CommitWizardTitle(1234), QStringLiteral("Nur Markierte übernehmen (%1 Titel)").arg(QLocale().toString(1234)));
    // The files' size plus one percent plus a fixed 15 MiB: 100000000 + 1000000 + 15728640 =
    // 116728640.
    EXPECT_EQ(CommitSpaceRequired(100000000), 101000000 + 15728640);
    // With nothing to write, only the fixed part is left.
    EXPECT_EQ(CommitSpaceRequired(0), 15728640);
    // An empty text means no question. The limit is exact: 116728640 free bytes are enough, one
    // byte less brings the question.
    EXPECT_FALSE(CommitSpaceQuestion(CommitSpaceRequired(100000000), 110000000).isEmpty());
    EXPECT_TRUE(CommitSpaceQuestion(CommitSpaceRequired(100000000), 116728640).isEmpty());
    EXPECT_FALSE(CommitSpaceQuestion(CommitSpaceRequired(100000000), 116728639).isEmpty());
    // Several levels of this path do not exist, yet the free space must still be found.
    const QString deep = mmktest::FreshDir(QStringLiteral("free")) + QStringLiteral("/not/yet/there");
    EXPECT_GT(CommitTargetFreeBytes(deep), 0);
    // Asking for the free space must not create the folder, since the user may still choose
    // another one.
    EXPECT_FALSE(QDir(deep).exists());
}

// The check tries to make the folder, so a successful call leaves it on disk.
TEST(CommitTarget, FoldersThatCanAndCannotBeMade)
{
    const QString base = mmktest::FreshDir(QStringLiteral("targets"));
    EXPECT_TRUE(CheckCommitTargetFolder(base + QStringLiteral("/new/deep")));
    // Both missing levels must have been made, not just reported as possible.
    EXPECT_TRUE(QDir(base + QStringLiteral("/new/deep")).exists());
    EXPECT_FALSE(CheckCommitTargetFolder(QStringLiteral("relative")));
    EXPECT_FALSE(CheckCommitTargetFolder(QString()));
    // A plain file where a folder would be needed: no subfolder can be made below it. ASSERT is
    // used because without the file the last path could be created and the test would fail for the
    // wrong reason.
    QFile file(base + QStringLiteral("/afile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(CheckCommitTargetFolder(base + QStringLiteral("/afile/sub")));
}

// ---- picture types ------------------------------------------------------------

TEST(PictureTypeSets, ClassMethods)
{
    EXPECT_EQ(PictureTypesAllText(), QStringLiteral("0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"));
    // One bit for each type from 0 to 20, so 21 bits: 2^21 - 1 = 0x1FFFFF.
    EXPECT_EQ(PictureTypesAllSet(), 0x1FFFFFu);
    // Numbers may be separated by commas, blanks or both, and words are skipped. Reading accepts 0
    // to 23: "23 22" sets both bits, while 24, 25 and -1 are ignored. "3, 4, word, 25" gives 8 +
    // 16 = 24.
    const struct {
        const char* text;
        quint32 set;
    } parse[] = {{"3, 4, word, 25", (1u << 3) | (1u << 4)}, {"", 0}, {"3,4", 24}, {"23 22", (1u << 22) | (1u << 23)},
                 {"-1,24", 0}, {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", 0x1FFFFFu}};
    for (const auto& p : parse)
        EXPECT_EQ(PictureTypeTextToSet(QLatin1String(p.text)), p.set) << p.text;
    // Writing is narrower than reading: only types 0 to 20 appear, so a set with just bit 22 gives
    // an empty text. A set with such bits does not survive the way to text and back.
    const struct {
        quint32 set;
        const char* text;
    } toText[] = {{0, ""}, {9, "0, 3"}, {1u << 22, ""}, {0x1FFFFFu, "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"}};
    for (const auto& t : toText)
        EXPECT_EQ(PictureTypeSetToText(t.set), QLatin1String(t.text)) << t.set;
    EXPECT_EQ(PictureTypeSetToDisplayText(0x1FFFFFu), QStringLiteral("Alle"));
    // Bits 21 to 23 are set as well, and the text is still the one for all types, so it is enough
    // that the 21 known bits are present.
    EXPECT_EQ(PictureTypeSetToDisplayText(0xFFFFFFu), QStringLiteral("Alle"));
    EXPECT_EQ(PictureTypeSetToDisplayText(0), QStringLiteral("Keine"));
    // The set is not empty, so it does not get the word for none, but it has no type that can be
    // named, and the text stays empty.
    EXPECT_EQ(PictureTypeSetToDisplayText(1u << 22), QString());
    // Bits 0 and 3 give the two type names in ascending order, joined by a comma and a blank.
    EXPECT_EQ(PictureTypeSetToDisplayText(9), GetPictureTypeName(0) + QStringLiteral(", ") + GetPictureTypeName(3));
}

} // namespace
