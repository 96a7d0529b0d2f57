/*
 * Shows the play history in a tree widget used as a flat list and runs the commands on it, each as
 * a QAction shared by toolbar, context menu and shortcuts. RefreshList rebuilds the rows from
 * HistoryRows and runs on construction, on each show, on F5, after a removal and when the history
 * is exchanged. Play and the two show commands work on the focused row, while saving, copying and
 * removing use the selected rows. Exports pass row numbers along with HistoryRows, whereas removal
 * goes by the play time kept in each row. The column layout is read once in the constructor and
 * written on close.
 */
#include "PlayInfoForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/ui/IconSets.h"
#include "database/Settings.h"
#include "player/PlayHistoryOps.h"
#include "player/PlayInfo.h"
#include "player/PlayInfoOptions.h"
#include "player/PlaylistTool.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kSender = "TPlayInfoForm";
// Item data role for the raw play time, kept in column 0. RemoveSelected needs the exact number,
// which the formatted date text cannot give back.
constexpr int kRowTime = Qt::UserRole + 1;

// These are the header's logical sections and also the index into the stored column layout, so
// reordering them would apply stored widths to other columns. ColFile must stay the last real
// column, because the fitting loop in RefreshList stops before it.
enum { ColDate, ColTitle, ColArtist, ColAlbum, ColDuration, ColFile, ColCount };

// Without settings the code is 0. The value is read anew on each call, so a changed setting takes
// effect at once.
int DoubleClickAction()
{
    if (TSettings* s = GlobalSettings())
        return s->DoubleClickAction;
    return 0;
}

} // namespace

TPlayInfoForm::TPlayInfoForm(TPlayInfo* history, QWidget* parent) : QWidget(parent, Qt::Tool), m_history(history)
{
    setObjectName(QStringLiteral("TPlayInfoForm"));
    setWindowTitle(tr("Zuletzt gespielte Titel"));
    setMinimumWidth(580);
    auto* lay = new QVBoxLayout(this);
    auto* header = new QLabel(tr("Zuletzt gespielte Titel"), this);
    header->setObjectName(QStringLiteral("lblDialog"));
    QFont hf = header->font();
    hf.setBold(true);
    header->setFont(hf);
    lay->addWidget(header);
    auto* desc = new QLabel(tr("Sie können die Titel per Doppelklick erneut abspielen oder per Drag&Drop in eine Playliste "
                               "oder den Dateimanager ziehen. Kontextmenü per Rechte-Maus-Taste für Details."),
                            this);
    desc->setObjectName(QStringLiteral("lblDialogDescription"));
    desc->setWordWrap(true);
    lay->addWidget(desc);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setIconSize(QSize(22, 22));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates an action owned by the window. Adding it to the window as well is what lets its
    // shortcut work while the window or one of its children has the focus, even for an action that
    // is missing from the toolbar. The object name is the key for Action().
    auto add = [this](const char* name, const QString& caption, int image, const QKeySequence& key, auto run) {
        auto* a = new QAction(ExtractProgramIcon(image), caption, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, run);
        addAction(a);
        return a;
    };
    QAction* close = add("acClose", tr("Schließen"), 33, {}, [this] { this->close(); });
    QAction* play = add("acPlay", tr("Abspielen"), 1, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Play(); });
    QAction* show = add("acShowInList", tr("In Listenansicht anzeigen"), 24, QKeySequence(Qt::Key_F7), [this] { ShowInList(); });
    QAction* explorer = add("acExplorer", tr("Im Dateimanager zeigen"), 20, {}, [this] { ShowInFileManager(); });
    QAction* playlist = add("acSaveasPlaylist", tr("Als Playliste speichern..."), 12, QKeySequence(Qt::CTRL | Qt::Key_S),
                            [this] { SaveAsPlaylist(); });
    QAction* text = add("acSaveToFile", tr("In Textdatei speichern..."), 11, {}, [this] { SaveToFile(); });
    QAction* copy = add("acCopyToClipboard", tr("In Zwischenablage kopieren"), 7, QKeySequence(Qt::CTRL | Qt::Key_C),
                        [this] { CopyToClipboard(); });
    QAction* all = add("acSelectAll", tr("Alles markieren"), 0, QKeySequence(Qt::CTRL | Qt::Key_A), [this] { SelectAll(); });
    QAction* remove = add("acRemoveSelected", tr("Markierte Einträge aus Liste entfernen"), 56, {}, [this] { RemoveSelected(); });
    tools->addActions({close});
    tools->addSeparator();
    tools->addActions({play, show, explorer});
    tools->addSeparator();
    tools->addActions({playlist, text});
    tools->addSeparator();
    tools->addActions({copy, remove});
    menu->addActions({play, show, explorer});
    menu->addSeparator();
    menu->addActions({playlist, text});
    menu->addSeparator();
    menu->addActions({all, copy, remove});
    lay->addWidget(tools);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setColumnCount(ColCount);
    m_list->setHeaderLabels({tr("Datum"), tr("Titel"), tr("Interpret"), tr("Album"), tr("Dauer"), tr("Dateiname")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows must keep the order of HistoryRows, because SelectedRows returns list positions
    // that are used together with a new HistoryRows result. Sorting by a header click would make
    // them point to other titles.
    m_list->setSortingEnabled(false);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setSectionsMovable(true);
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // the list itself.
    connect(m_list, &QTreeWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_list->viewport()->mapToGlobal(p)); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // With the setting at 6 a double-click does nothing here, though the Play command still
        // passes the 6 on to OnPlayTrack.
        if (DoubleClickAction() != 6)
            Play();
    });
    lay->addWidget(m_list, 1);
    remove->setEnabled(!LibraryReadOnlyMode());
    // The order matters: loadColumns derives its width limit from the window's size and sets
    // m_fitColumns, which RefreshList then reads.
    resize(860, 420);
    loadColumns();
    RefreshList();
}

QAction* TPlayInfoForm::Action(const QString& name) const { return findChild<QAction*>(name); }

// A null history is allowed and leaves the list empty.
void TPlayInfoForm::SetHistory(TPlayInfo* history)
{
    m_history = history;
    RefreshList();
}

void TPlayInfoForm::RefreshList()
{
    // Painting is off while the rows are replaced. The standard exceptions are caught below so
    // that painting is turned on again after a failure.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    try {
        if (m_history) {
            // Dates as the program's language writes them, whatever the system's locale.
            const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
            for (const THistoryRow& r : HistoryRows(m_history->History)) {
                auto* it = new QTreeWidgetItem(m_list);
                it->setText(ColDate, HistoryDateText(r.PlayedAt, locale));
                it->setText(ColTitle, r.Title);
                it->setText(ColArtist, r.Artist);
                it->setText(ColAlbum, r.Album);
                it->setText(ColDuration, HistoryDurationText(r.Duration));
                it->setText(ColFile, r.FileName);
                it->setData(0, kRowTime, r.PlayedAt);
            }
        }
        // Runs once, with the first rows that arrive; an empty history leaves the flag set for a
        // later refresh.
        if (m_fitColumns && m_list->topLevelItemCount() > 0) {
            m_fitColumns = false;
            // The lower bound of 80 keeps the clamp below valid, since its upper limit must not
            // fall under 40. At a window width of 860 before showing, half is (860 - 24) / 2 =
            // 418: a content width of 150 becomes 162, one of 500 is cut to 418.
            const int half = std::max(80, (m_list->isVisible() ? m_list->viewport()->width() : width() - 24) / 2);
            for (int c = 0; c < ColFile; ++c) {
                m_list->resizeColumnToContents(c);
                m_list->header()->resizeSection(c, std::clamp(m_list->header()->sectionSize(c) + 12, 40, half));
            }
        }
        // Each refresh starts over at the newest row, so the earlier selection is lost but the
        // commands have a title to work on.
        if (m_list->topLevelItemCount() > 0) {
            m_list->setCurrentItem(m_list->topLevelItem(0));
            m_list->topLevelItem(0)->setSelected(true);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RefreshList"), &e);
    }
    m_list->setUpdatesEnabled(true);
}

// Walks the list from the top, so the numbers ascend whatever the order in which the rows were
// clicked.
QList<int> TPlayInfoForm::SelectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

// Takes the current item, not the selection: with several rows marked, the commands using it
// handle just this one. Empty when there is no current item.
QString TPlayInfoForm::focusedFile() const
{
    const QTreeWidgetItem* it = m_list->currentItem();
    return it ? it->text(ColFile) : QString();
}

void TPlayInfoForm::Play()
{
    const QString f = focusedFile();
    if (OnPlayTrack && !f.isEmpty())
        OnPlayTrack(f, DoubleClickAction());
}

void TPlayInfoForm::ShowInList()
{
    const QString f = focusedFile();
    if (OnShowInList && !f.isEmpty())
        OnShowInList(f);
}

void TPlayInfoForm::ShowInFileManager()
{
    const QString f = focusedFile();
    if (f.isEmpty())
        return;
    const QString folder = QFileInfo(f).absolutePath();
    if (folder.isEmpty())
        return;
    // A moved or deleted folder is reported here, before either way of opening it is tried.
    if (!QDir(folder).exists()) {
        ShowError(tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(folder));
        return;
    }
    // If only the file is gone, the folder still opens, with an empty name telling the callback
    // that there is nothing to select.
    const QString file = QFileInfo::exists(f) ? f : QString();
    if (OnShowFolder)
        OnShowFolder(folder, file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TPlayInfoForm::SaveAsPlaylist()
{
    if (!m_history)
        return;
    const QStringList files = HistoryFileList(HistoryRows(m_history->History), SelectedRows());
    // Ends before the file dialog, so the user is not asked for a name when there is nothing to
    // save.
    if (files.isEmpty())
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = tr("Als Playliste speichern...");
    q.FileName = QStringLiteral("history.m3u");
    q.Filter = tr("Playlisten") + QStringLiteral(" (*.m3u *.m3u8);;") + tr("Alle Dateien") + QStringLiteral(" (*)");
    QString name = ChooseFile(q);
    if (name.isEmpty())
        return;
    // Only a name without a suffix is completed: "party" becomes "party.m3u", while "party.m3u8"
    // stays.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".m3u");
    try {
        QString written;
        TPlaylistTool::SavePlaylistFile(files, name, written, true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveAsPlaylist"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TPlayInfoForm::SaveToFile()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = tr("In Textdatei speichern...");
    q.FileName = QStringLiteral("history.txt");
    q.Filter = tr("Text-Dateien") + QStringLiteral(" (*.txt);;") + tr("Alle Dateien") + QStringLiteral(" (*)");
    QString name = ChooseFile(q);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    // Without a history the text is empty, and the chosen file is still written.
    const QString text = m_history ? HistoryText(HistoryRows(m_history->History), SelectedRows()) : QString();
    QString error;
    if (!WriteHistoryTextFile(name, text, error))
        ShowError(tr("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(name, error));
}

void TPlayInfoForm::CopyToClipboard()
{
    const QString text = m_history ? HistoryText(HistoryRows(m_history->History), SelectedRows()) : QString();
    QApplication::clipboard()->setText(text);
}

void TPlayInfoForm::SelectAll() { m_list->selectAll(); }

void TPlayInfoForm::RemoveSelected()
{
    if (!m_history)
        return;
    // The action is already disabled in read-only mode, but this method is public and can be
    // called without it.
    if (LibraryReadOnlyMode())
        return;
    // The times are collected before the question, so the answer applies to the rows marked at
    // that moment. Times stay valid when new titles join the history, while row numbers would
    // shift.
    QList<double> times;
    for (int i : SelectedRows())
        times << m_list->topLevelItem(i)->data(0, kRowTime).toDouble();
    if (times.isEmpty())
        return;
    if (MessageBoxQuestion(tr("Möchten Sie die markierten Einträge wirklich aus der Liste entfernen?"),
                           TQuestionKind::Confirmation, {qbYes, qbNo}, qbNo) != qbYes)
        return;
    try {
        RemoveHistoryEntries(*m_history, times);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RemoveSelected"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    // Also runs after a failed removal, so the list shows what the history really holds.
    RefreshList();
}

void TPlayInfoForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        RefreshList();
        return;
    }
    // Delete is handled here and not as the action's shortcut, so the enabled state has to be
    // checked by hand. The key is consumed even when removal is disabled.
    if (e->key() == Qt::Key_Delete) {
        if (QAction* a = Action(QStringLiteral("acRemoveSelected")); a && a->isEnabled())
            RemoveSelected();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPlayInfoForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Picks up titles played while the window was hidden.
    RefreshList();
}

void TPlayInfoForm::closeEvent(QCloseEvent* e)
{
    // The layout is stored while the header still exists with its current widths and order.
    saveColumns();
    QWidget::closeEvent(e);
}

void TPlayInfoForm::loadColumns()
{
    // Before the first show the list has no laid-out width yet: the window's counts.
    const int listWidth = m_list->isVisible() ? m_list->viewport()->width() : width() - 24;
    // Limits a stored column to half the list, so a layout saved in a wide window leaves room for
    // others. With half at 418 a stored width of 600 becomes 418 and one of 5 becomes 20.
    const int half = std::max(20, listWidth / 2);
    const TPlayInfoColumns stored = TPlayInfoColumns::Load(ColCount);
    // Columns is indexed up to ColCount - 1 below, so Load has to deliver an entry for each
    // column. If nothing was stored, the first rows set the widths instead.
    m_fitColumns = !stored.Stored;
    QHeaderView* h = m_list->header();
    for (int n = 0; n < ColCount; ++n) {
        h->resizeSection(n, std::clamp(stored.Columns[n].Width, 20, std::max(half, 20)));
        h->setSectionHidden(n, !stored.Columns[n].Visible);
    }
    // Positions are filled from left to right, so a move to p takes a section from p or further
    // right and leaves the finished ones alone. If title has Pos 0 and date Pos 1, the first pass
    // moves title to the front, which pushes date to 1, and the second has nothing left to change.
    // A position that no column claims is skipped.
    for (int p = 0; p < ColCount; ++p)
        for (int n = 0; n < ColCount; ++n)
            if (stored.Columns[n].Pos == p)
                h->moveSection(h->visualIndex(n), p);
}

void TPlayInfoForm::saveColumns()
{
    QHeaderView* h = m_list->header();
    TPlayInfoColumns columns;
    // Entries are written in logical order with the visual index as Pos, the form loadColumns
    // expects.
    for (int n = 0; n < ColCount; ++n)
        columns.Columns << TPlayInfoColumn{h->sectionSize(n), h->visualIndex(n), !h->isSectionHidden(n)};
    columns.Save();
}
