// The lyrics page through "mmkcli gui": it follows the focused title, edits
// and deletes are previews that a commit can write and the rollback takes
// back, and the read-only mode keeps the page from changing anything.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

// Each test runs against a library holding one imported album of two titles, both with the same
// two-line lyrics.
class LyricsPanel : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        // A skip in the base SetUp returns only from that function, so the import and the SQL must
        // be left out here as well.
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
        // Clearing every preview flag gives the tests a zero point: a later count of preview = 1
        // finds only what the page itself did. Both titles get the text, and char(10) is the line
        // break that the dump shows as " / ".
        Sql(QStringLiteral("update title set preview = 0, lyrics = 'Erste Zeile' || char(10) || 'zweite Zeile'; "
                           "update album set preview = 0; update artist set preview = 0"));
        path = AlbumPath(QStringLiteral("Erstes"));
    }
    QStringList Open() const { return {"select tree " + path, "focus list", "select list 0"}; }
    // Finds the "action|" line whose field 2 is the name and returns its field 5. Without a match
    // it returns "?", which equals neither "0" nor "1", so an absent action fails the comparison.
    static QString Action(const QString& out, const char* name)
    {
        for (const QString& l : Lines(out, "action|"))
            if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String(name))
                return l.section(QLatin1Char('|'), 5, 5);
        return QStringLiteral("?");
    }
    QString path;
};

} // namespace

TEST_F(LyricsPanel, DeletingAsksNothingEmptiesThePageAndTheRollbackBringsTheTextBack)
{
    // The prepared "Yes" is for the question of acRollback; the first query has to stand before
    // that action, while the deletion is still a preview.
    const auto r = Gui({"--answer", "Yes"},
                       Open() + QStringList{"dump lyrics", "press btDeleteLyrics", "dump lyrics", "dump actions",
                                            "query select count(*) from title where preview = 1 and coalesce(lyrics, '') = ''",
                                            "action acRollback", "query select count(*) from title where lyrics like 'Erste Zeile%'"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList shown = Lines(r.out, "lyrics|");
    ASSERT_EQ(shown.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("|btEditLyrics=1|btDeleteLyrics=1|btCopyLyrics=1|Erste Zeile / zweite Zeile"))) << shown[0].toStdString();
    // Nothing follows the last bar, so the page is empty.
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("|btCopyLyrics=1|"))) << shown[1].toStdString();
    for (const QString& q : Lines(r.out, "question|"))
        EXPECT_TRUE(q.contains(QStringLiteral("Änderungen"))) << "only the rollback asks: " << q.toStdString();
    EXPECT_EQ(Action(r.out, "acCommit"), QStringLiteral("1")) << "the deletion can be committed";
    // One preview without text before the rollback, since one of the two titles was selected;
    // afterwards both titles carry the old text again. The coalesce counts NULL and an empty
    // string alike as deleted.
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|2"})) << r.out.toStdString();
}

TEST_F(LyricsPanel, AnEditedTextIsShownAndBecomesAPreviewOfTheFocusedTitleOnly)
{
    auto r = Gui({}, Open() + QStringList{"press btEditLyrics", "set \"mLyrics=Neuer Text\"", "press OK", "dump lyrics", "dump actions",
                                          "query select count(*) from title where preview = 1 and lyrics = 'Neuer Text'",
                                          "query select count(*) from title where preview = 1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList shown = Lines(r.out, "lyrics|");
    ASSERT_EQ(shown.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("|Neuer Text"))) << shown[0].toStdString();
    EXPECT_EQ(Action(r.out, "acCommit"), QStringLiteral("1")) << "the edit can be committed";
    // The second count proves the "only": had the edit reached the other title too, it would be 2.
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|1"})) << r.out.toStdString();
}

TEST_F(LyricsPanel, SeveralSelectedTitlesOrTheReadOnlyModeLeaveNothingToEdit)
{
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "dump lyrics"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(Lines(r.out, "lyrics|").size(), 1) << r.out.toStdString();
    // With two titles selected even copying is off.
    EXPECT_TRUE(Lines(r.out, "lyrics|")[0].contains(QStringLiteral("btEditLyrics=0|btDeleteLyrics=0|btCopyLyrics=0"))) << r.out.toStdString();

    // The read-only mode switched on (same password twice), then the title shown.
    r = Gui({"--input", "a", "--input", "a"}, QStringList{"action acReadOnlyMode"} + Open() + QStringList{"dump lyrics"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(Lines(r.out, "lyrics|").size(), 1) << r.out.toStdString();
    // Copying stays on in the read-only mode because it changes nothing.
    EXPECT_TRUE(Lines(r.out, "lyrics|")[0].contains(QStringLiteral("btEditLyrics=0|btDeleteLyrics=0|btCopyLyrics=1"))) << r.out.toStdString();
}
