// "Schlagwort umbenennen..." and "Schlagwort löschen..." of the main window:
// the dialog's changes wait in the explorer's transaction, so undo takes
// them back.
#include "common/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Seeds a small tag library in a fresh data directory, drives the main window through scripted gui
// steps, and reads the stored tag assignments back as text. SetUp must redirect the XDG
// directories before the first Cli call, since that call already writes settings there.
struct TagEntries : ::testing::Test {
    void SetUp() override
    {
        const QString home = mmktest::FreshDir(QStringLiteral("mwtagdialogs"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // The test compares German dialog texts, so the language is fixed before any window opens.
        Cli({"settings-store", "set", "Settings", "Language", "de"});
        // Title 1 carries both tags and title 2 only 'pop', which gives 'pop' the 2 assignments
        // the delete question has to name.
        Cli({"sql", "insert into tags (TagID, TagName, TagKey, preview, deleted) values (101, 'pop', 'POP', 0, 0), "
                    "(102, 'Rock', 'ROCK', 0, 0); insert into tagrel (trackid, tagid, preview, deleted) values (1, 101, 0, 0), "
                    "(2, 101, 0, 0), (1, 102, 0, 0)"});
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args)
    {
        // A failed call is recorded but doesn't end the test, because the fatal ASSERT macros
        // can't be used in a function that returns a value.
        const auto r = mmktest::Mmkcli(args, 180000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    static QString Assignments()
    {
        return Cli({"sql", "select r.trackid || ':' || t.TagName from tagrel r join tags t on t.tagid = r.tagid and t.deleted = 0 "
                           "where r.deleted = 0 order by r.trackid, t.TagName"})
            .out;
    }
    QByteArray oldData, oldConfig;
};

TEST_F(TagEntries, RenameAndDeleteRunInTheExplorersTransaction)
{
    const QString before = Assignments();
    auto r = Cli({"gui", "--input", "ROCK", "click mnTagRename", "tag-click pop", "press btnCancel", "action acUndo"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("input|Schlagwort umbenennen|Bezeichnung|ROCK\n"))) << r.out.toStdString();
    EXPECT_EQ(Assignments(), before);
    r = Cli({"gui", "--answer", "Yes", "click mnTagDelete", "tag-click pop", "press btnCancel", "action acUndo"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("und seine 2 vorhandenen Zuordnungen"))) << r.out.toStdString();
    EXPECT_EQ(Assignments(), before);
    // Without the undo the rename stays, so this run comes last. The new name meets the existing
    // 'Rock': title 1, which had both tags, ends with one assignment, and the spelling becomes
    // 'ROCK'.
    r = Cli({"gui", "--input", "ROCK", "click mnTagRename", "tag-click pop", "press btnCancel"});
    EXPECT_EQ(Assignments(), QStringLiteral("1:ROCK\n2:ROCK\n"));
}

} // namespace
