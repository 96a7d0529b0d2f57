// The runs as the wizards and mmkcli start them: the settings become the
// engine's options in one place, so a folder scan and a file import under
// the same settings store the same rows, and the commit takes its picture
// rules from the settings.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Settings.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how stored settings become engine options, once from outside and otherwise in memory. The
// first test runs the command line program on one set of files three ways and compares what the
// database holds afterwards; FreshLibrary deletes the database file and its journal before and
// after it. The remaining tests change fields of the settings object the engine uses, pass a new
// TMerge through ConfigureCommitRun or ConfigureImportRun and read its fields back, without
// importing or committing a file. Their fixture reloads the settings after each test, so the
// changes do not carry over.
void FreshLibrary()
{
    const QString db = GetApplicationDataFolder() + QStringLiteral("Melomark.db3");
    QFile::remove(db);
    QFile::remove(db + QStringLiteral("-journal"));
}

// A failing command is reported with its arguments and error text, but ASSERT leaves just this
// helper: the calling test goes on with its next line.
void Ok(const QStringList& args)
{
    const auto r = mmktest::Mmkcli(args);
    ASSERT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
}

// What a run stored, without ids and time stamps.
QStringList StoredRows()
{
    // Titles first, sorted by source file, then one line for each tag with its count. Both queries
    // are ordered, so the lists of two runs can be compared directly.
    QStringList rows;
    for (const char* sql :
         {"select ar.ArtistName || '|' || al.AlbumName || '|' || al.folderid || '|' || t.TrackName || '|' || t.tracknumber "
          "|| '|' || t.preview from title t join album al on al.albumid = t.albumid join artist ar on ar.artistid = t.artistid "
          "where t.deleted = 0 and t.main = 1 order by t.sourcefilename",
          "select g.TagName || '|' || count(*) from tagrel r join tags g on g.tagid = r.tagid where r.deleted = 0 "
          "group by g.TagName order by g.TagName"}) {
        const auto r = mmktest::Mmkcli({QStringLiteral("sql"), QString::fromLatin1(sql)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        rows << r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return rows;
}

TEST(ImportRuns, ScanAndImportOfOneFolderUnderTheSameSettingsStoreTheSameRows)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("runs"));
    const QString wav = mmktest::TestHome() + QStringLiteral("/runs-tone.wav");
    QStringList files;
    // Artist and title are all in lower case, the album is not: the conversion set below has to
    // change the first two and leave the album.
    for (int t = 1; t <= 3; ++t)
        files << importtest::ToneMp3(wav, dir + QStringLiteral("/%1.mp3").arg(t), QStringLiteral("anna berg"),
                                     QStringLiteral("Early Days"), QStringLiteral("song number %1").arg(t), t);
    FreshLibrary();
    // Upper case, but only for names written all in lower case; a user tag
    // for every imported title.
    Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("CaseConvertMode"), QStringLiteral("2")});
    Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("CaseConvertExecMode"), QStringLiteral("1")});
    Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"), QStringLiteral("favourites")});
    // The same three files each time: found by a scan, found by an import of the folder, and named
    // one by one.
    const QList<QStringList> runs = {
        {QStringLiteral("scan"), dir},
        {QStringLiteral("import"), dir},
        QStringList{QStringLiteral("import")} + files,
    };
    QList<QStringList> stored;
    for (const QStringList& run : runs) {
        // An empty library with the same settings.
        Ok({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        Ok(run);
        stored << StoredRows();
    }
    // The next test finds the settings and the library as they were.
    Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("CaseConvertExecMode"), QStringLiteral("0")});
    FreshLibrary();
    // Three titles and one tag line. Asserted, because the next checks take elements by index.
    ASSERT_EQ(stored.at(0).size(), 4) << stored.at(0).join(QLatin1Char('\n')).toStdString();
    // The fields are artist, album, folder id, title, track number and preview. The last 1 says
    // that the row is still a preview, as no run here commits.
    EXPECT_EQ(stored.at(0).at(0), QStringLiteral("ANNA BERG|Early Days|1|SONG NUMBER 1|1|1"));
    EXPECT_EQ(stored.at(0).last(), QStringLiteral("favourites|3"));
    EXPECT_EQ(stored.at(1), stored.at(0)) << "import of the folder";
    EXPECT_EQ(stored.at(2), stored.at(0)) << "import of its files";
}

// The connection and the merge services are set up before the settings are asked for. The settings
// object belongs to the engine: s is borrowed and not deleted here.
struct ConfigureRuns : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        InstallMergeServices();
        s = TMerge::EngineSettings();
        ASSERT_NE(s, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when s may still be null. Load reads the stored
        // values back over the fields a test changed.
        if (s)
            s->Load();
    }
    TSettings* s = nullptr;
};

TEST_F(ConfigureRuns, TheCommitTakesItsPictureRulesFromTheSettings)
{
    struct Case {
        const char* name;
        bool integrate, deletePictures, deleteMax;
        int option, count;
        int pics, maxPics;
        bool removePics;
    };
    // Options 0, 1 and 2 become IntegratePics 3, 1 and 2 when pictures are embedded, and 0 stands
    // for not embedding. The count reaches the engine with option 2 alone: count 3 gives 3, while
    // count 2 under the others gives 1. DeleteMaxPictures matters in the fourth case, but not in
    // the first, where nothing is embedded, nor in the third, where all are.
    const Case cases[] = {
        {"pictures left alone", false, false, true, 1, 2, 0, 1, false},
        {"pictures deleted", false, true, false, 1, 2, 0, 1, true},
        {"all pictures embedded", true, false, true, 0, 2, 3, 1, false},
        {"the first embedded, the others removed", true, false, true, 1, 2, 1, 1, true},
        {"the first three embedded", true, false, false, 2, 3, 2, 3, false},
    };
    for (const Case& c : cases) {
        s->IntegratePictures = c.integrate;
        s->DeletePictures = c.deletePictures;
        s->DeleteMaxPictures = c.deleteMax;
        s->IntegratePicturesOption = c.option;
        s->IntegratePictureCount = c.count;
        TMerge m;
        ConfigureCommitRun(m);
        EXPECT_EQ(m.IntegratePics, c.pics) << c.name;
        EXPECT_EQ(m.MaxIntegratedPics, c.maxPics) << c.name;
        EXPECT_EQ(m.RemovePics, c.removePics) << c.name;
    }
    // The stored false is overridden: renaming without moving makes the engine drop the source
    // name.
    s->MoveFilesOnCommit = false;
    s->RenameFilesOnCommit = true;
    s->DeleteSourceFiles = false;
    TMerge inPlace;
    ConfigureCommitRun(inPlace);
    EXPECT_TRUE(inPlace.DeleteSourceFiles) << "a file renamed in place loses its old name";
}

// The rules between the commit's options hold for every caller: the
// settings, a caller's options over them (the driver's NAME=VALUE) and a
// caller's options alone (the archive rescan, the commit after an import).
TEST_F(ConfigureRuns, NoDuplicatesFileIsDeletedWhileTheFilesAreNotMoved)
{
    struct Case {
        const char* name;
        bool moveSetting, deleteSetting;
        // Applied to the engine as the caller's own choices; an empty function means there are
        // none.
        std::function<void(TMerge&)> options;
        TCommitOptions from;
        bool deleteDuplicates;
    };
    // Says nothing about duplicates. In the third case the settings have already asked for
    // deletion when this turns moving off, and the result must still be false, so the rule has to
    // look at the values after the caller's options.
    const auto keepInPlace = [](TMerge& e) { e.SetMoveFiles(false); };
    const Case cases[] = {
        {"settings that move and delete", true, true, {}, TCommitOptions::FromSettings, true},
        // The wizard stores both boxes as they were ticked.
        {"settings that leave in place and delete", false, true, {}, TCommitOptions::FromSettings, false},
        {"the caller leaves in place over settings that move", true, true, keepInPlace, TCommitOptions::FromSettings, false},
        {"the caller alone leaves in place", true, true, keepInPlace, TCommitOptions::CallersOnly, false},
        {"the caller moves over settings that leave in place", false, true,
         [](TMerge& e) {
             e.SetMoveFiles(true);
             e.SetDeleteDuplicates(true);
         },
         TCommitOptions::FromSettings, true},
    };
    for (const Case& c : cases) {
        s->MoveFilesOnCommit = c.moveSetting;
        s->DeleteDuplicatesOnCommit = c.deleteSetting;
        TMerge m;
        ConfigureCommitRun(m, c.options, c.from);
        EXPECT_EQ(m.DeleteDuplicates, c.deleteDuplicates) << c.name;
    }
    // The rename in place is the wizard's rule, for the settings' options.
    s->MoveFilesOnCommit = true;
    s->RenameFilesOnCommit = true;
    s->DeleteSourceFiles = false;
    TMerge over;
    ConfigureCommitRun(over, [](TMerge& e) { e.SetMoveFiles(false); });
    EXPECT_TRUE(over.DeleteSourceFiles) << "renamed in place by the caller's choice, the old name goes";
    // The same three choices, but all from the caller: the rename rule is not applied, whereas the
    // duplicates rule above holds for both sources.
    TMerge alone;
    ConfigureCommitRun(
        alone,
        [](TMerge& e) {
            e.SetMoveFiles(false);
            e.SetRenameFiles(true);
            e.DeleteSourceFiles = false;
        },
        TCommitOptions::CallersOnly);
    EXPECT_FALSE(alone.DeleteSourceFiles) << "a caller's own options stand";
}

TEST_F(ConfigureRuns, PictureTypesComeFromTheirCommaText)
{
    // Bits 0 to 20, one for each picture type.
    const quint32 all = (1u << 21) - 1;
    // The blank before the 3 is ignored; the mask is 1 + 8 + 1048576 = 1048585.
    EXPECT_EQ(PictureTypeSetFromText(QStringLiteral("0, 3,20")), (1u << 0) | (1u << 3) | (1u << 20));
    EXPECT_EQ(PictureTypeSetFromText(QString()), all);
    // None of the three is a number from 0 to 20. The range has to be checked before shifting, as
    // a shift by -1 or 32 is undefined for a 32-bit value.
    EXPECT_EQ(PictureTypeSetFromText(QStringLiteral("x,-1,32")), all) << "nothing usable: every type";
    s->ValidPictureTyoes = QStringLiteral("3");
    TMerge m;
    ConfigureCommitRun(m);
    EXPECT_EQ(m.PictureTypeSet, 1u << 3);
}

TEST_F(ConfigureRuns, TheImportTakesTheCompilationChoiceAndTheQualityRule)
{
    struct Case {
        bool noDetection, byTag, never, always, verify, extended;
        bool engineNoDetection, engineByTag;
        int engineVerify;
        bool engineExtended;
    };
    // The tag choice switches NoSamplerDetection off in the engine even when it is stored. Either
    // overwrite choice, never or always, clears both quality checks: the fourth and fifth cases
    // store them as true and expect 0 and false.
    const Case cases[] = {
        {false, false, false, false, true, true, false, false, 1, true},
        {true, false, false, false, false, false, true, false, 0, false},
        // Both stored: the tag choice holds.
        {true, true, false, false, true, false, false, true, 1, false},
        // The quality checks only serve "decide by quality".
        {false, false, true, false, true, true, false, false, 0, false},
        {false, false, false, true, true, true, false, false, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        s->NoSamplerDetection = c.noDetection;
        s->useCPIL = c.byTag;
        s->NeverOverwrite = c.never;
        s->AlwaysOverwrite = c.always;
        s->VerifyBitrate = c.verify;
        s->ExtendedQualityCheck = c.extended;
        s->CaseConvertMode = 4;
        TMerge m;
        ConfigureImportRun(m);
        EXPECT_EQ(m.NoSamplerDetection, c.engineNoDetection) << "case " << n;
        EXPECT_EQ(m.SamplerDetectionByTagOnly, c.engineByTag) << "case " << n;
        EXPECT_EQ(m.VerifyBitrate, c.engineVerify) << "case " << n;
        EXPECT_EQ(m.ExtendedQualityCheck, c.engineExtended) << "case " << n;
        EXPECT_EQ(m.CaseConvertMode, 4) << "case " << n;
        ++n;
    }
}

} // namespace
