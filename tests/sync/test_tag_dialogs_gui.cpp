// "Schlagwort umbenennen" and "Schlagwort löschen" through "mmkcli gui" on the
// offscreen platform: a click acts on the tag at once, inside a transaction
// the user can undo.
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "database/OpenDatabase.h"

#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;

// Drives the rename and delete dialogs through the command line driver and checks both what they
// print and what the database holds afterwards. Each test starts from the same seeded tags, runs
// the dialog with queued inputs or answers, clicks tags and closes it with Cancel. The state is
// read back as text by two queries, one for assignments and one for tags, so a whole state can be
// compared as one string.
QString SqlOutput(const QString& q) { return Cli({QStringLiteral("sql"), q}).out; }

// The expected strings in the tests follow from the rows seeded here, so a change to the seed
// means changing them too. The clean-up spares tag 1 and tags whose name begins with a space.
struct TagDialogs : ::testing::Test {
    void SetUp() override
    {
        // This process gives up its own connection first; from here on the tests reach the
        // database only through Cli.
        CloseConnection();
        // The tests compare German messages, so the language must be set before a dialog opens.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
        // Tags: pop (titles 1, 2), Rock (title 1), jazz (none); library Car (title 3, artist 7's library).
        SqlOutput(QStringLiteral(
            "delete from tagrel; delete from grouprel where groupid = 1 and tagid <> 1; "
            "delete from tags where tagid <> 1 and substr(TagName, 1, 1) <> ' '; delete from artist where artistid = 7; "
            "insert into tags (TagID, TagName, TagKey, preview, deleted) values (101, 'pop', 'POP', 0, 0), (102, 'Rock', 'ROCK', 0, 0), "
            "(103, 'jazz', 'JAZZ', 0, 0), (104, 'Car', 'CAR', 0, 0); "
            "insert into grouprel (groupid, tagid) values (1, 104); "
            "insert into tagrel (trackid, tagid, preview, deleted) values (1, 101, 0, 0), (2, 101, 0, 0), (1, 102, 0, 0), (3, 104, 0, 0); "
            "insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview, libid) "
            "values (7, 'Band', 'BAND', 'BAND', 1, 0, 0, 104)"));
    }
    // Gives one line for each live assignment of a live tag, such as "3:Car". Rows marked as
    // deleted on either side drop out, and the fixed order makes two results comparable.
    static QString Assignments()
    {
        return SqlOutput(QStringLiteral("select r.trackid || ':' || t.TagName from tagrel r join tags t on t.tagid = r.tagid and t.deleted = 0 "
                                        "where r.deleted = 0 order by r.trackid, t.TagName"));
    }
    // Sorts by the upper-case key, so letter case does not affect the order: Car, jazz, ROCK. Tag
    // 1 is left out.
    static QString Tags() { return SqlOutput(QStringLiteral("select TagName from tags where deleted = 0 and tagid <> 1 order by TagKey")); }
};

TEST_F(TagDialogs, CancelledInputOrDeclinedQuestionChangesNothing)
{
    const QString before = Assignments() + Tags();
    // No input is queued, so the name prompt ends as cancelled.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTagRenameForm"), QStringLiteral("tag-click pop"),
                  QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("input|Schlagwort umbenennen|Bezeichnung|cancel\n"))) << r.out.toStdString();
    // The result is 0 in successful runs too, since Cancel closes the dialog there as well; only
    // the changed field tells whether anything was done.
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=0\n"))) << r.out.toStdString();
    // Entering the name the tag already has counts as no change.
    r = Cli({QStringLiteral("gui"), QStringLiteral("--input"), QStringLiteral("pop"), QStringLiteral("open TTagRenameForm"),
             QStringLiteral("tag-click pop"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=0\n"))) << r.out.toStdString();
    r = Cli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open TTagDeleteForm"),
             QStringLiteral("tag-click pop"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=0\n"))) << r.out.toStdString();
    EXPECT_EQ(Assignments() + Tags(), before);
}

TEST_F(TagDialogs, BlankOrInvalidNameIsRefused)
{
    const QString before = Assignments() + Tags();
    struct Case {
        const char* name;
        const char* error;
    };
    // The names are only blanks, one with a space inside and one with a comma. The first message
    // is matched up to its line end, the other two only by their beginning.
    const Case cases[] = {{"   ", "error|Die Bezeichnung eines Schlagworts darf nicht leer sein.\n"},
                          {"hard rock", "error|Ungültiger Schlagwort-Bezeichner."},
                          {"a,b", "error|Ungültiger Schlagwort-Bezeichner."}};
    for (const Case& c : cases) {
        const char* name = c.name;
        const auto r = Cli({QStringLiteral("gui"), QStringLiteral("--input"), QString::fromUtf8(name), QStringLiteral("open TTagRenameForm"),
                            QStringLiteral("tag-click pop"), QStringLiteral("press btnCancel")});
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.error))) << name << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=0\n"))) << name << r.out.toStdString();
    }
    EXPECT_EQ(Assignments() + Tags(), before);
}

// The typed ROCK has the same key as the existing Rock, so renaming pop merges the two tags.
TEST_F(TagDialogs, RenameOntoAnotherTagInOtherLetterCaseMergesAndUndoRestores)
{
    const QString before = Assignments() + Tags();
    // The tag cloud is dumped while the dialog is still open, so it shows the merged state; the
    // database is compared after the run, when the undo has put everything back.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("--input"), QStringLiteral("ROCK"), QStringLiteral("open TTagRenameForm --undo"),
                  QStringLiteral("tag-click pop"), QStringLiteral("dump tagcloud"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=1\n"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("tag|pop|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("tag|ROCK|"))) << r.out.toStdString();
    EXPECT_EQ(Assignments() + Tags(), before);

    // The same rename without the undo option, which can start from the seeded state because the
    // first run restored it.
    r = Cli({QStringLiteral("gui"), QStringLiteral("--input"), QStringLiteral("ROCK"), QStringLiteral("open TTagRenameForm"),
             QStringLiteral("tag-click pop"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=1\n"))) << r.out.toStdString();
    // Title 1 carried both tags: it keeps one assignment.
    EXPECT_EQ(Assignments(), QStringLiteral("1:ROCK\n2:ROCK\n3:Car\n"));
    // The merged tag takes the spelling just typed, not the old Rock, and jazz stays although no
    // title uses it.
    EXPECT_EQ(Tags(), QStringLiteral("Car\njazz\nROCK\n"));
}

TEST_F(TagDialogs, DeleteAsksWithTheCountAndALibraryLeavesItsArtists)
{
    // One Yes is queued for each of the three clicks; a further click that asks would need its own
    // answer.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("--answer"), QStringLiteral("Yes"),
                  QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("open TTagDeleteForm"), QStringLiteral("tag-click jazz"),
                  QStringLiteral("tag-click Car"), QStringLiteral("tag-click pop"), QStringLiteral("dump tagcloud"), QStringLiteral("press btnCancel")});
    // The wording depends on the number of assignments: jazz has none, Car has one (title 3) and
    // pop has two (titles 1 and 2).
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie das Schlagwort \"jazz\" wirklich löschen?"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie das Schlagwort \"Car\" und seine vorhandene Zuordnung wirklich löschen?")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie das Schlagwort \"pop\" und seine 2 vorhandenen Zuordnungen wirklich löschen?")))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("tag|pop|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|changed=1\n"))) << r.out.toStdString();
    // Of the four seeded assignments, both of pop and the one of Car are gone, which leaves Rock
    // on title 1.
    EXPECT_EQ(Assignments(), QStringLiteral("1:Rock\n"));
    EXPECT_EQ(Tags(), QStringLiteral("Rock\n"));
    // The artist pointed to library 104 and must survive with that link cleared; ifnull turns the
    // null into visible text.
    EXPECT_EQ(SqlOutput(QStringLiteral("select ifnull(libid, 'null') from artist where artistid = 7")), QStringLiteral("null\n"));
    // Counts every row, with no filter on a deleted mark, so the library's group entry must really
    // be removed.
    EXPECT_EQ(SqlOutput(QStringLiteral("select count(*) from grouprel where tagid = 104")), QStringLiteral("0\n"));
}

} // namespace
