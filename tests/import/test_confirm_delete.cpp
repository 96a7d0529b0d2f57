// The delete confirmation: its texts, options and heights for artists and
// albums (through "mmkcli confirm-delete", offscreen), the details box, and
// the merge engine's window path, which maps the option checked to its answer.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/QuestionService.h"
#include "import/ConfirmDelete.h"
#include "import/Merge.h"

#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

using textlines::Rows;

// Runs the command once for each row. The five positional arguments are the kind (1 artist, 2
// album), the titles, the albums, the empty albums and whether moving is allowed, in the field
// order of TConfirmDeleteRequest.
TEST(ConfirmDeleteForm, TextsOptionsHeightsAndOutcome)
{
    const struct {
        QStringList args;
        // Passed only when set, so a null pointer leaves the choice to the form, which then
        // reports option 1.
        const char* option; // --option, nullptr: the first
        const char* header;
        QStringList captions;
        const char* height;
        // The option checked, then the answer it maps to. Option 3 with 3 empty albums gives
        // "3|3", but with none it is not offered and gives "3|2", the answer of a cancel.
        const char* outcome;
    } cases[] = {
        {{"1", "1", "4", "0", "1"}, nullptr, "Dem zu löschenden Interpreten ist noch ein Titel aus einem Album zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Abbrechen"}, "346", "outcome|1|0"},
        {{"1", "5", "2", "3", "1"}, "3", "Dem zu löschenden Interpreten sind noch 5 Titel aus 2 Alben zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Nur leere Alben löschen", "Abbrechen"}, "412", "outcome|3|3"},
        {{"1", "3", "1", "0", "1"}, "3", "Dem zu löschenden Interpreten sind noch 3 Titel aus einem Album zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Abbrechen"}, "346", "outcome|3|2"},
        {{"2", "1", "0", "0", "1"}, "2", "Das zu löschende Album enthält noch einen Titel",
         {"Album löschen", "Album löschen, Titel verschieben", "Abbrechen"}, "346", "outcome|2|1"},
        {{"2", "7", "0", "0", "1"}, "cancel", "Das zu löschende Album enthält noch 7 Titel",
         {"Album löschen", "Album löschen, Titel verschieben", "Abbrechen"}, "346", "outcome|0|2"},
        // Moving is not allowed: option 2 cannot be chosen, the first stays.
        {{"2", "2", "0", "0", "0"}, "2", "Das zu löschende Album enthält noch 2 Titel",
         {"Album löschen", "Album löschen, Titel verschieben", "Abbrechen"}, "346", "outcome|1|0"},
    };
    for (const auto& c : cases) {
        QStringList args{"confirm-delete"};
        if (c.option)
            args << "--option" << c.option;
        args << c.args;
        const auto r = Mmkcli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(Rows(r.out, "header").value(0), QStringLiteral("header|") + QString::fromUtf8(c.header));
        EXPECT_EQ(Rows(r.out, "description").value(0), QStringLiteral("description|Bitte legen Sie fest, was Sie nun tun möchten:"));
        QStringList captions;
        // Field 2 of an option row, counted from 0, is the caption, and the rows come in display
        // order.
        for (const QString& o : Rows(r.out, "option"))
            captions << o.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(captions, c.captions);
        // The height follows the number of options: 346 with three, 412 once "Nur leere Alben
        // löschen" is added as a fourth.
        EXPECT_EQ(Rows(r.out, "height").value(0), QStringLiteral("height|") + QLatin1String(c.height));
        EXPECT_EQ(Rows(r.out, "details").value(0), QStringLiteral("details|0"));
        EXPECT_EQ(Rows(r.out, "outcome").value(0), QLatin1String(c.outcome)) << r.out.toStdString();
        EXPECT_EQ(Rows(r.out, "caption").value(0), QStringLiteral("caption|Löschen bestätigen"));
    }
    // The enabled flag of the move option follows MOVE.
    const auto r = Mmkcli({"confirm-delete", "2", "2", "0", "0", "0"});
    // value(1) is the second option row, the one for moving. Both of its last two fields are 0
    // here.
    EXPECT_TRUE(Rows(r.out, "option").value(1).endsWith(QStringLiteral("|0|0"))) << r.out.toStdString();
}

// Checks one request twice: through the command for the layout, then through
// ConfirmDeleteDetailsText for the exact lines.
TEST(ConfirmDeleteForm, DetailsShowTenEntriesAndMore)
{
    QStringList args{"confirm-delete", "1", "12", "12", "1", "1"};
    for (int i = 1; i <= 12; ++i)
        args << QStringLiteral("Album %1").arg(i);
    const auto r = Mmkcli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "details").value(0), QStringLiteral("details|1"));
    EXPECT_EQ(Rows(r.out, "height").value(0), QStringLiteral("height|412"));
    // The one empty album from the arguments appears as a count in the third option, in the
    // singular.
    EXPECT_TRUE(Rows(r.out, "option").value(2).contains(QStringLiteral("(1 Album)")));

    TConfirmDeleteRequest q{cdkArtist, 12, 12, 1, true, {}};
    for (int i = 1; i <= 12; ++i)
        q.Details << QStringLiteral("Album %1").arg(i);
    const QStringList lines = ConfirmDeleteDetailsText(q).split(QLatin1Char('\n'));
    // 13 lines are the heading, a blank line, ten entries and the "..." that stands for albums 11
    // and 12.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.first(), QStringLiteral("Folgende Alben sind betroffen:"));
    EXPECT_EQ(lines.at(1), QString());
    EXPECT_EQ(lines.at(2), QStringLiteral("  - Album 1"));
    EXPECT_EQ(lines.at(11), QStringLiteral("  - Album 10"));
    EXPECT_EQ(lines.last(), QStringLiteral("  - ..."));
    // The heading depends on kind and count: one title of an album takes the singular form.
    EXPECT_EQ(ConfirmDeleteDetailsHeading({cdkAlbum, 1, 0, 0, true, {}}), QStringLiteral("Folgender Titel ist betroffen:"));
}

struct ConfirmDeleteEngine : importtest::ToneLibraryTest {};

TEST_F(ConfirmDeleteEngine, TheTaskFallsBackToTheWindowWhichMapsItsOptions)
{
    if (!Ready())
        return;
    // The task dialog cannot be shown: the window answers.
    struct Broken : IQuestionService {
        TQuestionAnswer Ask(const TQuestion&) override { throw EMelomark(QStringLiteral("no dialog")); }
    };
    SetQuestionService(std::make_shared<Broken>());
    // The window callback captures this by reference, so each row sets what the window returns
    // without installing it again.
    int option = 0;
    TConfirmDeleteRequest seen;
    SetConfirmDeleteWindow([&](const TConfirmDeleteRequest& r) {
        seen = r;
        return option;
    });
    TMerge m;
    // Option 1 gives 0 and option 2 gives 1 if moving is allowed. Option 3 gives 3 if there are
    // empty albums. Whatever else comes back, such as 0, 4 or an option that is not offered,
    // becomes 2, which deletes nothing.
    const struct {
        int option;
        bool artist, move;
        int empty, answer;
    } cases[] = {
        {1, true, true, 0, 0}, {2, true, true, 0, 1}, {3, true, true, 2, 3}, {4, true, true, 2, 2}, {3, true, true, 0, 2},
        {0, true, true, 2, 2}, {2, true, false, 0, 2}, {1, false, true, 0, 0}, {2, false, true, 0, 1}, {3, false, true, 0, 2},
        {0, false, true, 0, 2},
    };
    for (const auto& c : cases) {
        option = c.option;
        // The artist call takes the empty albums, the albums and then the titles, and the album
        // call takes only the titles. Both pass 5 titles, so one check of seen.Titles serves both.
        const int answer = c.artist ? m.AskArtistDeleteTask(nullptr, c.move, {QStringLiteral("A")}, c.empty, 2, 5)
                                    : m.AskAlbumDeleteTask(nullptr, c.move, {QStringLiteral("T")}, 5);
        EXPECT_EQ(answer, c.answer) << c.option << c.artist;
        EXPECT_EQ(seen.Kind, c.artist ? cdkArtist : cdkAlbum);
        EXPECT_EQ(seen.Titles, 5);
        EXPECT_EQ(seen.MoveAllowed, c.move);
    }
    // A window that fails deletes nothing.
    SetConfirmDeleteWindow([](const TConfirmDeleteRequest&) -> int { throw EMelomark(QStringLiteral("gone")); });
    EXPECT_EQ(m.AskAlbumDeleteForm(nullptr, true, {}, 2), 2);
    // The window and the question service are set through free functions and outlast this test, so
    // the throwing ones are replaced before other tests run.
    SetConfirmDeleteWindow({});
    SetQuestionService(std::make_shared<TScriptedQuestionService>());
}

} // namespace
