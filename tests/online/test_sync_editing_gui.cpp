// The synchronisation window's in-place editing, the dropping of catalogue
// tracks onto local rows and its research command, driven through mmkcli
// over a library artist and its catalogue on the fixture server.
#include "SyncTestSupport.h"

#include "core/Registry.h"
#include "online/ui/MBSyncForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>

using namespace onlinetest;
using namespace synctest;
using mmktest::Mmkcli;

namespace {

const QString kEditedArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000cc");

// The rows a dump printed after the n-th time it printed that kind's first row.
QStringList Section(const QString& out, const QString& kind, int n)
{
    QList<QStringList> sections;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (!line.startsWith(kind + QLatin1Char('|')))
            continue;
        if (line.startsWith(kind + QStringLiteral("|0|")) || sections.isEmpty())
            sections.append(QStringList());
        sections.last() << line;
    }
    return sections.value(n);
}

// The fields of a dumped row.
QStringList RowFields(const QString& row) { return row.split(QLatin1Char('|')); }

void Click(QTreeWidget* view, int row, int column)
{
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    const QPointF global = QPointF(view->viewport()->mapToGlobal(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), global, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
}

void Click(QWidget* w)
{
    const QPoint at = w->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

void Key(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// "Paper Boats" (Fold, Sink Slowly) and "Signal Fires" (Ember) against four
// catalogue albums; "Harbour Lights" and "Quiet Rooms" fit no local album by
// name, so the loading leaves their tracks unread.
class SyncEditing : public ServedCatalogue {
protected:
    void SetUp() override
    {
        Serve({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Sink Slowly"), 180, 2}}},
               {QStringLiteral("Signal Fires"), {{QStringLiteral("Ember"), 200, 1}}}},
              kEditedArtist,
              {{ReleaseId(1), QStringLiteral("Paper Boats"), QStringLiteral("1991-04-22"),
                {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Bonus"), 300, 2}, {QStringLiteral("Sink Slowly"), 180, 3}}},
               {ReleaseId(2), QStringLiteral("Signal Fires"), QString(), {{QStringLiteral("Ember"), 200, 1}}},
               {ReleaseId(3), QStringLiteral("Harbour Lights"), QString(), {{QStringLiteral("Sink Slowly"), 180, 1}, {QStringLiteral("Fold"), 200, 2}}},
               {ReleaseId(4), QStringLiteral("Quiet Rooms"), QString(), {{QStringLiteral("Dust"), 100, 1}}}},
              QStringLiteral("synccache"));
    }
    mmktest::RunResult Gui(const QStringList& steps, const QStringList& options = {})
    {
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + QStringList{QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-focus 0")}
                      + steps);
    }
};

} // namespace

TEST_F(SyncEditing, EditedNamesAreRematchedAndSaved)
{
    auto r = Gui({QStringLiteral("dump mbsync"), QStringLiteral("mbsync-edit list 2 0 \"Sink Slowly (Live)\""), QStringLiteral("dump mbsync"),
                  QStringLiteral("mbsync-edit tree 0 0 \"Paper Boats (Remastered)\""), QStringLiteral("dump mbsync-edit"), QStringLiteral("action acSave"),
                  QStringLiteral("dump mbsync-edit")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList before = RowFields(Section(r.out, QStringLiteral("track"), 0).value(2));
    const QStringList after = RowFields(Section(r.out, QStringLiteral("track"), 1).value(2));
    ASSERT_EQ(before.size(), 11) << r.out.toStdString();
    ASSERT_EQ(after.size(), 11) << r.out.toStdString();
    EXPECT_EQ(before[2], QStringLiteral("Sink Slowly"));
    EXPECT_EQ(before[8], QStringLiteral("78%"));
    // Re-matched under the new name: still the catalogue's "Sink Slowly",
    // with a lower score; the edit took the track's mark.
    EXPECT_EQ(after[2], QStringLiteral("Sink Slowly (Live)"));
    EXPECT_EQ(after[5], QStringLiteral("Sink Slowly"));
    EXPECT_NE(after[8], before[8]);
    EXPECT_EQ(after[9], QStringLiteral("0"));
    const QStringList modified = Rows(r.out, QStringLiteral("modified"));
    ASSERT_EQ(modified.size(), 2) << r.out.toStdString();
    EXPECT_EQ(modified[0], QStringLiteral("modified|1"));
    EXPECT_EQ(modified[1], QStringLiteral("modified|0"));
    EXPECT_TRUE(Rows(r.out, QStringLiteral("albumstate")).contains(QStringLiteral("albumstate|0|1|0|1"))) << r.out.toStdString();
    // The save wrote the edited names (not the catalogue's) into the library.
    EXPECT_EQ(Sql(QStringLiteral("select TrackName from title where main=1 and deleted=0 order by TrackName")),
              QStringLiteral("Ember\nFold\nSink Slowly (Live)"));
    EXPECT_EQ(Sql(QStringLiteral("select AlbumName from album where main=1 and deleted=0 order by AlbumName")),
              QStringLiteral("Paper Boats (Remastered)\nSignal Fires"));
}

TEST_F(SyncEditing, ANameChangedElsewhereShowsAndTheWindowsOwnEditStays)
{
    // An unsaved edit in the window, then the album renamed in its dialog:
    // the window shows the new name by itself and keeps the edit and the
    // album's catalogue side and mark.
    auto r = Gui({QStringLiteral("mbsync-edit list 2 0 \"Sink Slowly (Live)\""), QStringLiteral("dump mbsync"), QStringLiteral("open TAlbumPropertiesForm 10"),
                  QStringLiteral("set sNameA=Papierboote"), QStringLiteral("press btnOK"), QStringLiteral("await-dump mbsync |Papierboote| 60000"),
                  QStringLiteral("dump mbsync-edit")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList before = RowFields(Section(r.out, QStringLiteral("album"), 0).value(0));
    const QStringList after = RowFields(Section(r.out, QStringLiteral("album"), 1).value(0));
    ASSERT_EQ(after.size(), 11) << r.out.toStdString();
    EXPECT_EQ(before[2], QStringLiteral("Paper Boats"));
    EXPECT_EQ(after[2], QStringLiteral("Papierboote"));
    EXPECT_EQ(after.mid(3), before.mid(3)) << "the catalogue side and the mark stay";
    EXPECT_EQ(Section(r.out, QStringLiteral("track"), 1), Section(r.out, QStringLiteral("track"), 0)) << "the edited track stays as edited";
    EXPECT_EQ(Rows(r.out, QStringLiteral("modified")), QStringList{QStringLiteral("modified|1")});
}

TEST_F(SyncEditing, EditingToTheLoadedValueChangesNothing)
{
    auto r = Gui({QStringLiteral("dump mbsync"), QStringLiteral("mbsync-edit list 0 0 Fold"), QStringLiteral("mbsync-edit tree 0 0 \"Paper Boats\""),
                  QStringLiteral("dump mbsync"), QStringLiteral("dump mbsync-edit")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Section(r.out, QStringLiteral("track"), 1), Section(r.out, QStringLiteral("track"), 0));
    EXPECT_EQ(Rows(r.out, QStringLiteral("modified")), QStringList{QStringLiteral("modified|0")});
    // Placeholders and local rows take no editor where the window has none.
    for (const QString& cell : {QStringLiteral("list 1 0 x"), QStringLiteral("list 0 3 x"), QStringLiteral("tree 0 1 x")}) {
        auto refused = Gui({QStringLiteral("mbsync-edit ") + cell});
        EXPECT_NE(refused.exitCode, 0) << cell.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("takes no editor"))) << refused.err.toStdString();
    }
}

TEST_F(SyncEditing, AnotherCatalogueAlbumIsReadAndMatched)
{
    const QString path = QStringLiteral("/ws/2/release/") + ReleaseId(3);
    auto r = Gui({QStringLiteral("dump mbsync"), QStringLiteral("mbsync-edit tree 0 2 \"Harbour Lights\""), QStringLiteral("dump mbsync"),
                  QStringLiteral("dump mbsync-edit")},
             {QStringLiteral("--answer"), QStringLiteral("No")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(m_server->RequestsTo(path).size(), 1);
    const QStringList album = RowFields(Section(r.out, QStringLiteral("album"), 1).value(0));
    ASSERT_EQ(album.size(), 11) << r.out.toStdString();
    EXPECT_EQ(album[4], QStringLiteral("Harbour Lights"));
    EXPECT_EQ(album[6], QStringLiteral("2"));
    // Both local tracks now stand beside the other album's tracks, with its
    // numbers; no placeholder is left.
    const QStringList tracks = Section(r.out, QStringLiteral("track"), 1);
    ASSERT_EQ(tracks.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(tracks[0].startsWith(QStringLiteral("track|0|Fold|1|03:20|Fold|2|03:20|"))) << tracks[0].toStdString();
    EXPECT_TRUE(tracks[1].startsWith(QStringLiteral("track|1|Sink Slowly|2|03:00|Sink Slowly|1|03:00|"))) << tracks[1].toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("modified")), QStringList{QStringLiteral("modified|1")});
}

TEST_F(SyncEditing, ACatalogueTrackDroppedOnALocalRow)
{
    auto r = Gui({QStringLiteral("mbsync-drop 1 2 0"), QStringLiteral("mbsync-drop 0 1"), QStringLiteral("dump mbsync-edit"), QStringLiteral("mbsync-drop 1 2"),
                  QStringLiteral("dump mbsync"), QStringLiteral("dump mbsync-edit")},
             {QStringLiteral("--answer"), QStringLiteral("No")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Dragged by a local column: no drag; dropped on a placeholder: refused.
    EXPECT_EQ(Rows(r.out, QStringLiteral("drag")), QStringList{QStringLiteral("drag|refused")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("drop")), (QStringList{QStringLiteral("drop|refused"), QStringLiteral("drop|accepted")}));
    EXPECT_EQ(Rows(r.out, QStringLiteral("modified")), (QStringList{QStringLiteral("modified|0"), QStringLiteral("modified|1")}));
    // "Sink Slowly" took the bonus track's name and number and was matched
    // to it; the catalogue's "Sink Slowly" is a placeholder now.
    const QStringList tracks = Rows(r.out, QStringLiteral("track"));
    ASSERT_EQ(tracks.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(tracks[1].startsWith(QStringLiteral("track|1|Bonus|2|03:00|Bonus|2|05:00|"))) << tracks[1].toStdString();
    EXPECT_TRUE(tracks[2].startsWith(QStringLiteral("track|2||||Sink Slowly|3|"))) << tracks[2].toStdString();
}

TEST_F(SyncEditing, ResearchWindowSearchesWithTheFocusedNames)
{
    auto r = Gui({QStringLiteral("dump mbsync"), QStringLiteral("dump mbsync-research"), QStringLiteral("focus TreeViewL"), QStringLiteral("action acMBsearch"),
                  QStringLiteral("dump mbsync-research"), QStringLiteral("select ListView 2"), QStringLiteral("focus ListView"),
                  QStringLiteral("action acMBsearch"), QStringLiteral("dump mbsync-research")},
                 {QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("--answer"), QStringLiteral("No")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("action")).contains(QStringLiteral("action|acMBsearch|1"))) << r.out.toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("research")),
              (QStringList{QStringLiteral("research|none"), QStringLiteral("research|1|mb|The Lanterns|Paper Boats|"),
                           QStringLiteral("research|1|mb|The Lanterns||Sink Slowly")}));
    // The window searched at once, each time with the names it got.
    QStringList searched;
    for (const LoggedRequest& q : m_server->Requests())
        if (q.Target.contains(QStringLiteral("Lanterns")))
            searched << q.Param(QStringLiteral("query"));
    ASSERT_GE(searched.size(), 2) << searched.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(searched.first().contains(QStringLiteral("Paper Boats"))) << searched.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(searched.last().contains(QStringLiteral("Sink Slowly"))) << searched.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SyncEditing, AClickEditsAndTheArrowKeysCarryTheEditorOn)
{
    AllowLoopbackOnly();
    ASSERT_TRUE(OpenConnection());
    {
        TMBSyncForm form(nullptr, [this] { return std::make_unique<TMusicBrainz>(ServerSettings(*m_server, 5)); });
        form.InitSelection(1, -1, {}, false, -1);
        form.show();
        form.StartDelayed();
        QTreeWidget* list = form.ListView();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // A click on a catalogue column edits nothing; one on the name does.
        Click(list, 0, 3);
        Settle();
        EXPECT_EQ(form.CellEditor(), nullptr);
        Click(list, 0, 0);
        Settle();
        auto* editor = qobject_cast<QLineEdit*>(form.CellEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Fold"));
        editor->setText(QStringLiteral("Folded"));
        // Down ends the edit; the placeholder below takes no editor, the
        // local row after it does, in the same column.
        Key(editor, Qt::Key_Down);
        Settle();
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Folded"));
        EXPECT_TRUE(form.Session().Modified);
        EXPECT_EQ(form.CellEditor(), nullptr);
        ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
        Key(list, Qt::Key_Down);
        Settle();
        editor = qobject_cast<QLineEdit*>(form.CellEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Sink Slowly"));
        // Leaving the list for the album tree ends the edit.
        editor->setText(QStringLiteral("Sunk"));
        form.TreeViewL()->setFocus();
        Settle();
        EXPECT_EQ(form.CellEditor(), nullptr);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Sunk"));
        // A command clicked on the tool bar sees an open edit done.
        Click(list, 0, 0);
        Settle();
        editor = qobject_cast<QLineEdit*>(form.CellEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Fold Again"));
        QToolButton* save = nullptr;
        for (QToolButton* b : form.findChildren<QToolButton*>())
            if (b->defaultAction() == form.Action(QStringLiteral("acSave")))
                save = b;
        ASSERT_NE(save, nullptr);
        Click(save);
        Settle();
        EXPECT_FALSE(form.Session().Modified);
        QStringList names;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select TrackName from title where main=1 and deleted=0 and albumid in (select albumid from album where AlbumName = 'Paper Boats') "
                                "order by TrackName");
        q->Open();
        for (; !q->Eof(); q->Next())
            names << q->Fields(0)->AsString();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Fold Again"), QStringLiteral("Sunk")}));
        // The window may go while an editor is open.
        Click(list, 0, 0);
        Settle();
        ASSERT_NE(form.CellEditor(), nullptr);
        qobject_cast<QLineEdit*>(form.CellEditor())->setText(QStringLiteral("Never Kept"));
    }
    TWebRequest::SetHostResolver(nullptr);
    FreeGlobalConnection();
}

// Escape closes the window as its close does: unsaved changes are asked
// about first, and Cancel keeps the window with its changes (Escape lost
// them without a word).
TEST_F(SyncEditing, EscapeAsksAboutUnsavedChangesAsTheCloseDoes)
{
    auto r = Gui({QStringLiteral("mbsync-edit list 2 0 \"Sink Slowly (Live)\""), QStringLiteral("key Escape MBSyncForm"), QStringLiteral("dump window"),
                  QStringLiteral("dump mbsync-edit")},
                 {QStringLiteral("--answer"), QStringLiteral("Cancel"), QStringLiteral("--answer"), QStringLiteral("No")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList questions = Rows(r.out, QStringLiteral("question"));
    ASSERT_FALSE(questions.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(questions[0].contains(QStringLiteral("|Möchten Sie die Änderungen speichern?|Cancel"))) << questions[0].toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMBSyncForm|"))) << r.out.toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("modified")).value(0), QStringLiteral("modified|1")) << r.out.toStdString();
    // The run's end closes the window: asked again, No leaves the library as it was.
    ASSERT_EQ(questions.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(questions[1].endsWith(QStringLiteral("|Möchten Sie die Änderungen speichern?|No"))) << questions[1].toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select TrackName from title where main=1 and deleted=0 order by TrackName")), QStringLiteral("Ember\nFold\nSink Slowly"));
}
