/*
 * Lets the user open, delete, rename, move, export and repair playlists and adjust the paths in
 * them. The constructor creates one action per command, and menus and buttons trigger these
 * actions, so selectionRulesChanged controls what is available in one place. Commands that change
 * the library begin a transaction, call TPlaylistManager and reload the rows. Rename and move then
 * commit, while deleting and removing leave the transaction open. The export, repair and path
 * dialogs are static hooks that are called only when set.
 */
#include "player/ui/FilterPlaylistDeleteForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "core/ui/WindowHelpers.h"
#include "database/Connection.h"
#include "explorer/MP3Explorer.h"
#include "player/PlaylistManager.h"
#include "player/PlaylistTool.h"
#include "player/ui/ChangePlaylistPathForm.h"

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <cerrno>

namespace {

const char* const kSender = "TFilterPlaylistDeleteForm";

const TTranslator Tr("TFilterPlaylistDeleteForm");

// The cast is unchecked, so the list may hold only TFilterPlaylistRow items.
TFilterPlaylistRow* PRow(QTreeWidgetItem* item) { return static_cast<TFilterPlaylistRow*>(item); }

// The program of an open command: the text in its leading quotation marks,
// else the text before the first blank; environment variables expanded.
QString ProgramOfCommand(const QString& command)
{
    QString c = command.trimmed();
    QString program;
    if (c.startsWith(QLatin1Char('"'))) {
        const int end = int(c.indexOf(QLatin1Char('"'), 1));
        // From "/opt/my app/ed" %1 with its quotation marks this takes /opt/my app/ed, blank
        // included. Without a closing mark the whole rest counts as the program.
        program = end > 0 ? c.mid(1, end - 1) : c.mid(1);
    } else {
        const int blank = int(c.indexOf(QLatin1Char(' ')));
        program = blank > 0 ? c.left(blank) : c;
    }
    // "$NAME" and "${NAME}" as a shell would expand them; an unknown one
    // drops the command.
    static const QRegularExpression var(QStringLiteral("\\$\\{?([A-Za-z_][A-Za-z0-9_]*)\\}?"));
    QRegularExpressionMatch m;
    while ((m = var.match(program)).hasMatch()) {
        const QByteArray value = qgetenv(m.captured(1).toLocal8Bit().constData());
        // Unset and empty variables look the same here; buildOpenWithMenus passes over the empty
        // result.
        if (value.isEmpty())
            return QString();
        program.replace(m.capturedStart(), m.capturedLength(), QString::fromLocal8Bit(value));
    }
    return program;
}

} // namespace

// The hooks are shared by all forms of this class. ExportDialog and RepairWindow start empty,
// which keeps their actions disabled; a hook set while a form is open takes effect the next time
// selectionRulesChanged runs.
std::function<void(QWidget*, const QString&)> TFilterPlaylistDeleteForm::ExportDialog;
std::function<void(QWidget*, TMP3Explorer*, const QString&, std::function<void()>)> TFilterPlaylistDeleteForm::RepairWindow;
std::function<void(QWidget*, const QStringList&)> TFilterPlaylistDeleteForm::ChangePathsDialog = [](QWidget* owner,
                                                                                                   const QStringList& playlists) {
    // The pointer owns the dialog although it also has a parent: it is deleted when the call ends
    // and does not pile up under the owner. Being deleted first, it leaves the parent's list of
    // children, so it is not deleted twice.
    std::unique_ptr<TChangePlaylistPathForm> dialog(CreateMmkForm<TChangePlaylistPathForm>(owner));
    dialog->SetPlaylists(playlists);
    dialog->exec();
};

TFilterPlaylistDeleteForm::TFilterPlaylistDeleteForm(TMP3Explorer* explorer, QWidget* parent)
    : TFilterPlaylistEditForm(parent, QStringLiteral("FilterPlaylistDeleteForm")), m_explorer(explorer)
{
    Creating = true;
    setWindowTitle(Tr("Playliste löschen"));
    lblDialog->setText(Tr("Playlisten verwalten"));
    lblDialogDescription->setText(Tr("Öffnen, löschen, umbenennen oder verschieben Sie die Playlisten Ihrer Bibliothek."));
    AllowDblClickOk = false;
    List()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Builds an action and ties it to a method of this form. The object name is what Action()
    // looks up, an empty key means no shortcut, and an image below 0 means no icon.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& key, int image, void (TFilterPlaylistDeleteForm::*fn)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (image >= 0)
            a->setIcon(ExtractProgramIcon(image));
        connect(a, &QAction::triggered, this, [this, fn] {
            // A command's exception must not pass through Qt's signal delivery, so it is logged
            // and shown here.
            try {
                (this->*fn)();
            } catch (const std::exception& e) {
                LogException(kSender, objectName(), &e);
                ShowError(QString::fromUtf8(e.what()));
            }
        });
        // Adding the action to the form itself lets its shortcut work without a menu being open.
        addAction(a);
        return a;
    };
    acOpen = make("acOpen", Tr("Öffnen"), {}, 90, &TFilterPlaylistDeleteForm::acOpenExecute);
    acDelete = make("acDelete", Tr("Löschen"), QKeySequence(Qt::Key_Delete), 56, &TFilterPlaylistDeleteForm::acDeleteExecute);
    acRemove = make("acRemove", Tr("Aus Datenbank entfernen"), QKeySequence(Qt::CTRL | Qt::Key_R), 56,
                    &TFilterPlaylistDeleteForm::acRemoveExecute);
    acRename = make("acRename", Tr("Umbenennen"), QKeySequence(Qt::Key_F2), 139, &TFilterPlaylistDeleteForm::acRenameExecute);
    acMove = make("acMove", Tr("Verschieben"), QKeySequence(Qt::CTRL | Qt::Key_M), -1, &TFilterPlaylistDeleteForm::acMoveExecute);
    acChangePath = make("acChangePath", Tr("Pfadangaben anpassen..."), {}, 112, &TFilterPlaylistDeleteForm::acChangePathExecute);
    acExport = make("acExport", Tr("Exportieren..."), {}, 78, &TFilterPlaylistDeleteForm::acExportExecute);
    acExport->setToolTip(Tr("Playliste exportieren..."));
    acRepair = make("acRepair", Tr("Reparieren..."), {}, 141, &TFilterPlaylistDeleteForm::acRepairExecute);
    acRepair->setToolTip(Tr("Playliste reparieren"));
    // The delete question offers the removal from the library.
    acRemove->setVisible(false);

    // The main menu sits above the header.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setNativeMenuBar(false);
    QMenu* file = MainMenu->addMenu(Tr("Datei"));
    file->setObjectName(QStringLiteral("mnFile"));
    file->addActions({acRename, acMove, acDelete, acRemove, acChangePath, acExport});
    m_openWithMain = new QMenu(Tr("Öffnen mit..."), this);
    m_openWithMain->setObjectName(QStringLiteral("mnOpenWith"));
    // The submenu's own action is kept because fillOpenWithMenu renames it and may turn it into a
    // plain entry, and selectionRulesChanged enables it.
    m_openWithMainAction = file->addMenu(m_openWithMain);
    file->addAction(acOpen);
    file->addSeparator();
    QAction* close = file->addAction(Tr("Schließen"));
    close->setObjectName(QStringLiteral("mnClose"));
    connect(close, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    // With its menu in it the bar knows its height: the form grows by it and
    // everything else moves down.
    const int menuHeight = std::max(MainMenu->sizeHint().height(), fontMetrics().height() + 8);
    // With a menu 24 pixels high, a form of 460 grows to 484 and a widget at y 60 moves to 84, so
    // the distances to the bottom edge stay the same.
    resize(width(), height() + menuHeight);
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The open-with menu is a child of the form too, but a window of its own, so isWindow
        // keeps it out of the move.
        if (w && w != MainMenu && !w->isWindow())
            w->move(w->x(), w->y() + menuHeight);
    }
    MainMenu->setGeometry(0, 0, width(), menuHeight);
    SetAnchors(MainMenu, akLeft | akTop | akRight);
    // Moved by hand: the anchors are measured anew.
    RecordAnchorDistances(this);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({acDelete, acRename, acMove, acRemove, acChangePath, acExport, acRepair});
    m_openWithPopup = new QMenu(Tr("Öffnen mit"), this);
    m_openWithPopup->setObjectName(QStringLiteral("mnOpenWith2"));
    m_openWithPopupAction = PopupMenu->addMenu(m_openWithPopup);
    PopupMenu->addAction(acOpen);
    List()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in coordinates of the viewport, not of the list with its header, so the
    // viewport has to map it.
    connect(List(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(List()->viewport()->mapToGlobal(at)); });

    // The export button waits for the export dialog (ExportDialog).
    btnExport = new QPushButton(acExport->text(), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setToolTip(acExport->toolTip());
    btnExport->setAutoDefault(false);
    // Placed from Button1's position after the move above. Created before that loop, the button
    // would be shifted along with the others.
    btnExport->setGeometry(Button1->x() - 8 - 97, Button1->y(), 97, 25);
    SetAnchors(btnExport, akRight | akBottom);
    connect(btnExport, &QPushButton::clicked, acExport, &QAction::trigger);

    // OK and Button1 stand for the actions open and delete.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    // Drops what the base classes connected from the button to this form; otherwise a click would
    // run that as well as the action.
    disconnect(Button1, &QPushButton::clicked, this, nullptr);
    btnOK->setText(acOpen->text());
    Button1->setText(acDelete->text());
    connect(btnOK, &QPushButton::clicked, acOpen, &QAction::trigger);
    connect(Button1, &QPushButton::clicked, acDelete, &QAction::trigger);
    RunLogged([this] { buildOpenWithMenus(); });
    Creating = false;
    // Has to come last: the rules read OpenWithPrograms and touch the export button and both
    // open-with entries, which must exist by now.
    selectionRulesChanged();
}

QAction* TFilterPlaylistDeleteForm::Action(const QString& name) const { return findChild<QAction*>(name); }

void TFilterPlaylistDeleteForm::FormShow()
{
    TFilterPlaylistEditForm::FormShow();
    if (m_firstActivation) {
        m_firstActivation = false;
        selectionRulesChanged();
    }
}

// Write protection and the dialog hooks can change while another window is in front without any
// signal to this form, so the rules run again when it becomes active.
void TFilterPlaylistDeleteForm::changeEvent(QEvent* event)
{
    TFilterPlaylistEditForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        selectionRulesChanged();
}

void TFilterPlaylistDeleteForm::NodeDblClick(QTreeWidgetItem* item)
{
    // A double-click on a folder row does nothing here. trigger() has no effect on a disabled
    // action, so the rules hold for double-clicks too.
    if (item && PRow(item)->IsPlaylist)
        acOpen->trigger();
}

bool TFilterPlaylistDeleteForm::actsNow() const
{
    // Not while another dialog (a question, the export) is on top.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == this;
}

void TFilterPlaylistDeleteForm::selectionRulesChanged()
{
    // acOpen is the first action made, so null means that none exists yet. Between its creation
    // and the end of the constructor these rules must not run, because they use the other actions
    // and buttons without a check.
    if (!acOpen)
        return;
    // AnyMatch is false until a filter run has found a row, so a file name left in the edit does
    // not enable anything by itself.
    const bool chosen = AnyMatch && !sFilename->text().isEmpty();
    const bool writable = !LibraryReadOnlyMode();
    for (QAction* a : {acOpen, acDelete, acRemove, acRename, acMove, acChangePath, acExport, acRepair})
        a->setEnabled(chosen);
    // The library's write protection covers every change of its rows.
    for (QAction* a : {acDelete, acRemove, acRename, acMove, acChangePath})
        a->setEnabled(chosen && writable);
    // These lines only narrow what the loops above have set, so they must follow them. With a
    // playlist chosen in a write-protected library, changing paths stays off even though its
    // dialog is set, while export stays on if it has one.
    acChangePath->setEnabled(acChangePath->isEnabled() && bool(ChangePathsDialog));
    acExport->setEnabled(acExport->isEnabled() && bool(ExportDialog));
    acRepair->setEnabled(acRepair->isEnabled() && bool(RepairWindow));
    Button1->setEnabled(acDelete->isEnabled());
    btnOK->setEnabled(chosen);
    btnExport->setEnabled(acExport->isEnabled());
    m_openWithMainAction->setEnabled(chosen && !OpenWithPrograms.isEmpty());
    m_openWithPopupAction->setEnabled(chosen && !OpenWithPrograms.isEmpty());
}

QList<int> TFilterPlaylistDeleteForm::selectedIds() const
{
    // The same playlists as the files the actions take: in tree mode a
    // selected folder stands for all playlists below it.
    const QStringList files = SelectedPlaylistFiles();
    QList<int> ids;
    // Goes from file paths back to database ids; an id carried by several rows is taken once.
    for (TFilterPlaylistRow* r : PlaylistRows())
        if (r->NodeObject && files.contains(r->NodeObject->Path) && !ids.contains(r->NodeObject->DataID))
            ids << r->NodeObject->DataID;
    return ids;
}

void TFilterPlaylistDeleteForm::beginTransaction()
{
    // A further change joins the transaction that is already open, so a rename after a removal
    // commits both. Begin and commit choose between explorer and global connection in the same way
    // and must reach the same one.
    if (InTransaction)
        return;
    if (m_explorer)
        m_explorer->BeginTrans();
    else if (GlobalConnection)
        GlobalConnection->BeginTrans();
    InTransaction = true;
}

void TFilterPlaylistDeleteForm::commitTransaction()
{
    if (!InTransaction)
        return;
    // Cleared before the commit, so that after an exception there the next change begins a new
    // transaction instead of joining one that is over.
    InTransaction = false;
    if (m_explorer)
        m_explorer->EndTrans(true);
    else if (GlobalConnection)
        GlobalConnection->CommitTrans();
}

bool TFilterPlaylistDeleteForm::reload()
{
    if (!LoadPlaylists(ShowAsTree()))
        return false;
    // Filters at once instead of waiting for the timer, so that hidden rows and AnyMatch are right
    // when this returns.
    ApplyFilter(sFilter->text());
    return true;
}

// Moves the focus to a row that will still be there after the selected ones are gone. It needs the
// old rows and their selection, so it has to run before reload.
void TFilterPlaylistDeleteForm::focusOffSelection()
{
    QTreeWidget* list = List();
    QTreeWidgetItem* focus = list->currentItem();
    if (!focus)
        return;
    QTreeWidgetItem* target = nullptr;
    if (ShowAsTree()) {
        // In the tree the nearest unselected ancestor takes the focus; failing that, the closest
        // unselected sibling before the row.
        for (QTreeWidgetItem* p = focus->parent(); p && !target; p = p->parent())
            if (!p->isSelected())
                target = p;
        if (!target) {
            QTreeWidgetItem* parent = focus->parent();
            const int index = parent ? parent->indexOfChild(focus) : list->indexOfTopLevelItem(focus);
            for (int i = index - 1; i >= 0 && !target; --i) {
                QTreeWidgetItem* s = parent ? parent->child(i) : list->topLevelItem(i);
                if (!s->isSelected())
                    target = s;
            }
        }
    } else {
        // In the flat list the next unselected row below is preferred, then one above. With rows A
        // to D, B and C selected and the focus on B, it goes to D; with C and D selected and the
        // focus on C, it goes to B.
        for (QTreeWidgetItem* i = list->itemBelow(focus); i && !target; i = list->itemBelow(i))
            if (!i->isSelected())
                target = i;
        for (QTreeWidgetItem* i = list->itemAbove(focus); i && !target; i = list->itemAbove(i))
            if (!i->isSelected())
                target = i;
    }
    // The path is stored because row pointers do not serve across a reload.
    FocusedPath = target ? pathOfRowOrBelow(target) : QString();
    // Without the block, changing the current item would run NodeChanged for a row that is about
    // to be reloaded.
    const QSignalBlocker block(list);
    list->setCurrentItem(target);
}

void TFilterPlaylistDeleteForm::acOpenExecute()
{
    if (!actsNow() || GetFileName().isEmpty())
        return;
    bool opened = false;
    if (OnOpenPlaylist)
        opened = OnOpenPlaylist(GetFileName());
    // The form stays open when the handler reports failure or when no handler is set.
    if (opened)
        done(QDialog::Accepted);
}

void TFilterPlaylistDeleteForm::acDeleteExecute()
{
    if (!actsNow() || LibraryReadOnlyMode())
        return;
    const QStringList files = SelectedPlaylistFiles();
    if (files.isEmpty())
        return;
    TQuestion q;
    q.Caption = Tr("Löschen bestätigen");
    // The question names the playlist only for one file from at most one selected row. A folder
    // selected together with its single playlist gets the general wording.
    q.Instruction = files.size() == 1 && List()->selectedItems().size() <= 1
                        ? Tr("Möchten Sie die Playliste \"%1\" wirklich löschen?").arg(GetFileName())
                        : Tr("Möchten Sie die markierten Playlisten wirklich löschen?");
    q.Text = Tr("Bitte legen Sie fest, was Sie nun tun möchten:");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbCancel};
    q.CustomButtons = {
        {100, Tr("Sofort löschen"), Tr("Die markierten Playlisten werden sofort im Dateisystem gelöscht und aus der Datenbank entfernt.")},
        {101, Tr("Aus Datenbank entfernen"), Tr("Die markierten Playlisten werden nur aus der Datenbank entfernt und bleiben als Dateien erhalten.")},
        {102, Tr("Löschen"),
         Tr("Die markierten Playlisten werden aus der Datenbank entfernt und beim nächsten Übernahmelauf von der Festplatte gelöscht.")}};
    q.DefaultButton = 102;
    // 100 to 102 are the ids of the custom buttons above; Cancel ends in the default branch and
    // changes nothing.
    switch (AskQuestion(q).Button) {
    case 100: deleteFilesAndRows(); break;
    case 101: removeRows(selectedIds()); break;
    case 102: markDeleted(); break;
    default: break;
    }
}

void TFilterPlaylistDeleteForm::markDeleted()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    // Not committed here: the transaction stays open, and a later rename or move in this form
    // commits these marks along with its own change.
    beginTransaction();
    TPlaylistManager::MarkDeleted(ids);
    focusOffSelection();
    reload();
}

void TFilterPlaylistDeleteForm::removeRows(const QList<int>& ids)
{
    if (ids.isEmpty())
        return;
    beginTransaction();
    // The ids were collected by the caller while the rows were still loaded; after the reload the
    // selection could no longer supply them.
    TPlaylistManager::Remove(ids);
    focusOffSelection();
    reload();
}

void TFilterPlaylistDeleteForm::acRemoveExecute()
{
    if (LibraryReadOnlyMode())
        return;
    // Removes the rows without a question; the files stay on disk.
    removeRows(selectedIds());
}

void TFilterPlaylistDeleteForm::deleteFilesAndRows()
{
    const QStringList files = SelectedPlaylistFiles();
    // Files go first, because only the outcome tells which rows may follow: if B of A, B and C
    // fails, a warning appears and the rows of A and C are removed. The work on disk is not part
    // of the database transaction, which begins in removeRows.
    const QStringList failed = TPlaylistManager::DeleteFiles(files);
    if (!failed.isEmpty())
        ShowWarning(TPlaylistManager::DeleteFailedText(failed));
    // A file that stayed keeps its row: the library still knows it.
    QList<int> ids;
    for (TFilterPlaylistRow* r : PlaylistRows())
        if (r->NodeObject && files.contains(r->NodeObject->Path) && !failed.contains(r->NodeObject->Path)
            && !ids.contains(r->NodeObject->DataID))
            ids << r->NodeObject->DataID;
    removeRows(ids);
}

void TFilterPlaylistDeleteForm::acRenameExecute()
{
    // Renaming takes the focused row, not the whole selection, and needs a playlist row that
    // carries its object.
    TFilterPlaylistRow* row = static_cast<TFilterPlaylistRow*>(FocusedRow());
    if (!row || !row->IsPlaylist || !row->NodeObject || LibraryReadOnlyMode())
        return;
    const QString oldPath = row->NodeObject->Path;
    const QString name = TPlaylistTool::NameOfPath(oldPath);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // The user edits the name without its extension: "mix.2020.m3u" is offered as "mix.2020". A
    // name whose only dot comes first, such as ".m3u", is offered whole.
    QString value = dot > 0 ? name.left(dot) : name;
    const QString before = value;
    if (!InputQuery(Tr("Metdaten umbenennen..."), Tr("Dateiname"), value) || value == before)
        return;
    beginTransaction();
    QString newPath, error;
    bool renamed = false;
    try {
        renamed = TPlaylistManager::Rename(oldPath, value, newPath, error);
    } catch (const std::exception& e) {
        // An exception and a plain refusal end in the same message, with whatever error text there
        // is.
        error = QString::fromUtf8(e.what());
    }
    if (!renamed) {
        ShowError(TPlaylistManager::RenameFailedText(oldPath, error));
        return;
    }
    // Row and FocusedPath get the new path before the reload, which looks for the focused row by
    // it.
    row->NodeObject->Path = newPath;
    FocusedPath = newPath;
    commitTransaction();
    reload();
}

void TFilterPlaylistDeleteForm::acMoveExecute()
{
    TFilterPlaylistRow* row = static_cast<TFilterPlaylistRow*>(FocusedRow());
    if (LibraryReadOnlyMode())
        return;
    const QString start = row && row->NodeObject ? TPlaylistTool::FolderOfPath(row->NodeObject->Path) : sPath->text();
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = Tr("Zielverzeichnis auswählen");
    q.Folder = start;
    // A cancelled choice gives an empty list, and value(0) turns that into an empty string instead
    // of reading past the end.
    QString folder = QuestionService().ChooseFiles(q).value(0);
    if (folder.isEmpty())
        return;
    folder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const QString longForm = GetLongFileName(folder);
    if (!longForm.isEmpty())
        folder = longForm;
    QString startFolder = start;
    // cleanPath has already taken the trailing slash off the chosen folder, so the start folder
    // must lose it too: "/music/lists/" and "/music/lists" have to compare equal. The size check
    // keeps the root "/" intact.
    while (startFolder.size() > 1 && startFolder.endsWith(QLatin1Char('/')))
        startFolder.chop(1);
    if (folder == startFolder)
        return;
    const QStringList files = SelectedPlaylistFiles();
    if (files.isEmpty())
        return;
    beginTransaction();
    TPlaylistMoveResult result;
    try {
        result = TPlaylistManager::Move(files, folder);
    } catch (const std::exception& e) {
        // After an exception NewNames is empty, so the loop below changes no row.
        result.ErrorText = QString::fromUtf8(e.what());
    }
    // The reload finds the focused row again under its new name.
    for (TFilterPlaylistRow* r : PlaylistRows())
        if (r->NodeObject && result.NewNames.contains(r->NodeObject->Path))
            r->NodeObject->Path = result.NewNames.value(r->NodeObject->Path);
    // Commits with an error text as well, so that the moves listed in NewNames are kept; the error
    // is shown afterwards.
    commitTransaction();
    if (!result.ErrorText.isEmpty())
        ShowError(result.ErrorText.trimmed());
    reload();
}

void TFilterPlaylistDeleteForm::acChangePathExecute()
{
    if (!actsNow() || !ChangePathsDialog)
        return;
    const QStringList files = SelectedPlaylistFiles();
    if (files.isEmpty())
        return;
    ChangePathsDialog(this, files);
    try {
        // The dialog may have rewritten the file on screen, so its lines are read again; if that
        // fails, the memo says so instead of showing old text.
        showPlaylistLines(GetFileName());
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("acChangePath"), &e);
        MemoPlaylist->setPlainText(Tr("Datei zur Zeit nicht im Zugriff"));
    }
}

void TFilterPlaylistDeleteForm::acExportExecute()
{
    if (!actsNow() || !ExportDialog || GetFileName().isEmpty())
        return;
    ExportDialog(this, GetFileName());
}

void TFilterPlaylistDeleteForm::acRepairExecute()
{
    if (!actsNow() || !RepairWindow || GetFileName().isEmpty())
        return;
    // The callback may come after this form has been deleted. QPointer turns null then, and the
    // refresh of the current row is skipped.
    QPointer<TFilterPlaylistDeleteForm> self(this);
    RepairWindow(this, m_explorer, GetFileName(), [self] {
        if (self)
            self->NodeChanged(self->List()->currentItem());
    });
}

// Collects the programs registered for text files, which can show a playlist's lines, and builds
// both open-with menus from the one list.
void TFilterPlaylistDeleteForm::buildOpenWithMenus()
{
    QStringList commands;
    GetOpenWithCommands(QStringLiteral(".txt"), commands);
    QStringList programs;
    auto add = [&programs](const QString& p) {
        if (p.isEmpty())
            return;
        // Compares without regard to case, so a program found both among the commands and through
        // the probe file appears once, in the spelling found first.
        for (const QString& have : programs)
            if (have.compare(p, Qt::CaseInsensitive) == 0)
                return;
        programs << p;
    };
    for (const QString& c : commands)
        add(ProgramOfCommand(c));
    // The association is asked for with a real, empty file. The folder and the file vanish when
    // the method ends, and if they cannot be created the registered commands alone make up the
    // list.
    QTemporaryDir dir;
    if (dir.isValid()) {
        const QString probe = dir.filePath(QStringLiteral("probe.txt"));
        QFile f(probe);
        if (f.open(QIODevice::WriteOnly)) {
            f.close();
            add(ProgramOfCommand(GetAssociatedExecutable(probe)));
        }
    }
    // Sorted by full path, although the menus show the bare file names.
    std::sort(programs.begin(), programs.end());
    OpenWithPrograms = programs;
    fillOpenWithMenu(m_openWithMain);
    fillOpenWithMenu(m_openWithPopup);
}

void TFilterPlaylistDeleteForm::fillOpenWithMenu(QMenu* menu)
{
    menu->clear();
    // Each menu hangs on its own action, and that action is what gets the caption and, for a
    // single program, the click.
    QAction* holder = menu == m_openWithMain ? m_openWithMainAction : m_openWithPopupAction;
    const QString base = Tr("Öffnen mit");
    if (OpenWithPrograms.size() == 1) {
        const QString program = OpenWithPrograms.first();
        holder->setText(base + QLatin1Char(' ') + QFileInfo(program).fileName());
        // With a menu attached, a click would open an empty submenu instead of starting the
        // program. This is not undone and every run adds connections, so the method counts on one
        // run per menu.
        holder->setMenu(nullptr);
        connect(holder, &QAction::triggered, this, [this, program] { OpenWith(program); });
        return;
    }
    holder->setText(base + QStringLiteral("..."));
    // Without programs the submenu stays empty, and selectionRulesChanged keeps its entry
    // disabled.
    for (const QString& program : OpenWithPrograms) {
        QAction* a = menu->addAction(ExtractProgramIcon(90), QFileInfo(program).fileName());
        connect(a, &QAction::triggered, this, [this, program] { OpenWith(program); });
    }
}

void TFilterPlaylistDeleteForm::OpenWith(const QString& program)
{
    const QString file = GetFileName();
    if (file.isEmpty() || !actsNow())
        return;
    qint64 pid = 0;
    // The file is passed as one argument without a shell, so blanks in its path need no quoting,
    // and the program runs on after this one ends. A failure comes back only as false, so the
    // message uses the system's text for a missing file whatever the cause.
    if (!QProcess::startDetached(program, {file}, QString(), &pid))
        ShowMessage(GetOSErrorText(ENOENT) + QStringLiteral("\r\n\r\n") + program);
}
