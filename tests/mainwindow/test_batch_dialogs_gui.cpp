// The main window's batch dialogs open on what the user points at: all
// titles of the focused tree node, the titles the list shows under a filter,
// or the selected titles when the list has the focus; and they say which.
#include "MainWindowSessionFixture.h"

namespace {

// Imports two albums of three and two titles, then drives the main window through scripted Gui
// steps and checks the text lines the dumps print. Every run is its own Gui call that selects the
// first album by the path stored in SetUp, focuses the tree or the list, triggers an action and
// awaits the dialog by its class name. The second album is there so that a scope reaching beyond
// the focused node can show.
class BatchDialogsGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        mainwindowtest::MainWindowSession::SetUp();
        // A skip in the base SetUp only leaves that function, so it is asked again here; otherwise
        // the imports would run in a session that was not set up.
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 3);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Lind"), QStringLiteral("Second Album"), 2);
        path = AlbumPath(QStringLiteral("First Album"));
    }
    // Returns the first line with this prefix, or a null string if there is none. Taking sections
    // of that gives empty text, so a missing dump line fails the comparison instead of crashing.
    QString Line(const QString& out, const char* prefix)
    {
        for (const QString& l : out.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String(prefix)))
                return l;
        return QString();
    }
    QString path;
};

} // namespace

TEST_F(BatchDialogsGui, TheDialogsWorkOnTheFocusedNodeOrTheSelectedTitles)
{
    const QStringList album = Sql("select trackid from title t join album b on b.albumid = t.albumid where b.albumname = 'First Album' "
                                  "and t.main = 1 and t.deleted = 0 order by t.trackid");
    ASSERT_EQ(album.size(), 3);
    struct Case {
        const char* action;
        const char* dialog;
    };
    // The batch dialogs of the clean-up menu share the scope dump.
    for (const Case& c : {Case{"acUnifyWording", "TUnifyWordingForm"}, Case{"acRenumTracks", "TRenumTracksForm"},
                          Case{"acConvertCodepage", "TCodepageConversionForm"}, Case{"acCleanTitles", "TCleanUpTitlesForm"},
                          Case{"acUTF8toUnicode", "TConvertTitlesUTF8Form"}}) {
        // The dialog is cancelled after the dump, so each case starts from the same unprocessed
        // titles.
        const auto r = Gui({}, {"select tree " + path, "focus tree", "enable", QStringLiteral("action ") + c.action,
                                QStringLiteral("await ") + c.dialog, "dump batch", "press btnCancel"});
        ASSERT_EQ(r.exitCode, 0) << c.action << r.out.toStdString() << r.err.toStdString();
        // The line reads "scope|ids|sentence": "scope|4,5,6|Es werden..." gives 4, 5 and 6.
        // Skipping empty parts turns an empty scope into an empty list, not a list with one empty
        // string.
        QStringList ids = Line(r.out, "scope|").section(QLatin1Char('|'), 1, 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The ids are sorted as text, so "10" comes before "9". That does no harm, because the
        // expected list is sorted the same way.
        ids.sort();
        QStringList want = album;
        want.sort();
        EXPECT_EQ(ids, want) << c.action;
        // Without an end index the section runs to the end of the line, so the whole sentence is
        // compared.
        EXPECT_EQ(Line(r.out, "scope|").section(QLatin1Char('|'), 2), QStringLiteral("Es werden alle Titel des aktuell markierten Albums verarbeitet."))
            << c.action;
    }
    // With the list focused: exactly the selected rows.
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,2", "enable", "action acUnifyWording", "await TUnifyWordingForm",
                            "dump batch", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Rows 0 and 2 leave out the middle title, so two ids are expected where the tree scope gave
    // three.
    EXPECT_EQ(Line(r.out, "scope|").section(QLatin1Char('|'), 1, 1).split(QLatin1Char(',')).size(), 2) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "scope|").section(QLatin1Char('|'), 2), QStringLiteral("Es werden alle markierten Titel verarbeitet."));
}

TEST_F(BatchDialogsGui, TheFieldToolsOpenOnTheFocusedAlbum)
{
    for (const char* dialog : {"TTagModifyForm", "TSwitchTagsForm", "TImportTagsFromFilenameForm"}) {
        // The last branch takes any name not matched before, so a further dialog in the loop needs
        // a branch of its own.
        const QString action = QLatin1String(dialog) == QLatin1String("TTagModifyForm")    ? QStringLiteral("acTagModify")
                               : QLatin1String(dialog) == QLatin1String("TSwitchTagsForm") ? QStringLiteral("acSwitchTags")
                                                                                          : QStringLiteral("acTagsFromFilename");
        const auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "action " + action, QStringLiteral("await ") + dialog,
                                "dump window", "press btnCancel"});
        ASSERT_EQ(r.exitCode, 0) << dialog << r.out.toStdString() << r.err.toStdString();
        // Only the class name at the start is compared; what the dump prints after it is free to
        // change.
        EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|") + QLatin1String(dialog))) << r.out.toStdString();
    }
    // Nothing was changed by opening and cancelling.
    EXPECT_EQ(Sql("select count(*) from title where trackname like 'Song %' and main = 1 and deleted = 0"), QStringList{"5"});
}

TEST_F(BatchDialogsGui, TheRegexSearchRunsOnTheFocusedAlbumAndListsWhatItFound)
{
    // Two of the album's three titles match; the other album is not searched.
    const auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "action acRegex", "await TRegexForm", "dump fieldpreview",
                            "set \"sMask=Song [12]$\"", "press OK", "focus list", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "regex|").startsWith(QStringLiteral("regex|Es werden alle Titel des aktuell markierten Albums verarbeitet.")))
        << r.out.toStdString();
    // The list's rows ("N|id|states|title|…") after the search.
    QStringList titles;
    // A row starts with its number, which tells it from dump lines that start with a word. In
    // "0|17|...|Song 1|" section 3 is the title.
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        if (!l.isEmpty() && l.at(0).isDigit() && l.contains(QStringLiteral("|Song ")))
            titles << l.section(QLatin1Char('|'), 3, 3);
    EXPECT_EQ(titles, (QStringList{"Song 1", "Song 2"})) << "the quick search lists the titles found: " << r.out.toStdString();
    // The search also leaves a tag with "regex" in its name, related to each of the two titles
    // found.
    EXPECT_EQ(Sql("select count(*) from tagrel r join tags g on g.tagid = r.tagid where g.tagname like '%regex%'"), QStringList{"2"});
}
