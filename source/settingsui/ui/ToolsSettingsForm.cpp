/*
 * Edits the external tools for titles, albums and artists, one tab and list box for each kind,
 * with a small second dialog for a single entry. Each tab has a caption list and a command list
 * whose positions match the rows of its list box; adding, deleting and moving must change all
 * three together. Changes stay in these lists until SaveTools writes them through TExternalTools.
 * SetModified keeps track of unsaved changes, and AskSave uses that flag when the dialog is about
 * to close. Menu actions, double clicks and drops end in the same few methods.
 */
#include "settingsui/ui/ToolsSettingsForm.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "editing/ExternalTools.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <memory>

namespace {

const char* const kSender = "TToolsSettingsForm";

// Each of the two dialogs has its own translation context, so a text must be looked up with the
// translator of its dialog.
const TTranslator Tr("TToolsSettingsForm");
const TTranslator TrEdit("TToolSettingsEditForm");
} // namespace

// ---- the entry editor ----------------------------------------------------------

TToolSettingsEditForm::TToolSettingsEditForm(QWidget* parent) : TRootForm(parent, QStringLiteral("ToolSettingsEditForm"))
{
    // The editor knows nothing of the tool lists: NewTool and EditTool fill the two fields before
    // exec() and read them after it was accepted.
    setWindowTitle(TrEdit("Tool konfigurieren"));
    resize(520, 290);
    auto* l1 = new QLabel(TrEdit("Überschrift"), this);
    l1->setGeometry(8, 8, 200, 16);
    sCaption = new QLineEdit(this);
    sCaption->setObjectName(QStringLiteral("sCaption"));
    sCaption->setGeometry(8, 26, 504, 21);
    l1->setBuddy(sCaption);
    auto* l2 = new QLabel(TrEdit("Kommandozeile"), this);
    l2->setGeometry(8, 54, 200, 16);
    sAction = new QLineEdit(this);
    sAction->setObjectName(QStringLiteral("sAction"));
    sAction->setGeometry(8, 72, 504, 21);
    l2->setBuddy(sAction);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: grey; background: transparent; }"));
    Memo1->setGeometry(8, 100, 504, 146);
    // Help text only; the placeholders in it are shown as they are and not replaced here.
    Memo1->setPlainText(QStringList{
        TrEdit("Hinweise:"),
        TrEdit("Pfad zur ausführbaren Datei inkl Parameter oder \"http://\" für Internet-URL"),
        TrEdit("Platzhalter ${filename}, ${artist}, ${album}, {$title} etc. können verwendet werden"),
        TrEdit("Sonderbehandlung für Suche bei last.fm und amazon durch die Prefixe \"last.fm:\" und \"amazon:\" "),
        QString(),
        TrEdit("Beispiele:"),
        QStringLiteral(" /usr/bin/vlc \"${filename}\""),
        QStringLiteral(" https://de.wikipedia.org/w/index.php?search=${artist}"),
        QStringLiteral(" last.fm:artist=${artist}&album=${album}&title=${title}"),
    }.join(QLatin1Char('\n')));
    btnOK = new QPushButton(TrEdit("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(344, 256, 81, 25);
    btnCancel = new QPushButton(TrEdit("Abbre&chen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(431, 256, 81, 25);
    // The buttons only end the dialog with a result. The fields keep their texts, so the caller
    // can still read them.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the lists -------------------------------------------------------------------

int TToolsSettingsForm::PageToKind(int page)
{
    // The tab order is fixed here, in KindToPage, in ListBox and ActiveList and in the
    // constructor's arrays; a change to one needs the same change in the others. An index without
    // a tab, also the -1 of an empty tab widget, throws.
    switch (page) {
    case 0: return tkTitle;
    case 1: return tkAlbum;
    case 2: return tkArtist;
    }
    throw EMelomark(QStringLiteral("Invalid index"));
}

// The inverse of PageToKind. The result is also the index into m_captions and m_commands: tkAlbum
// gives 1, the second tab and the second pair of lists.
int TToolsSettingsForm::KindToPage(int kind)
{
    switch (kind) {
    case tkTitle: return 0;
    case tkAlbum: return 1;
    case tkArtist: return 2;
    }
    throw EMelomark(QStringLiteral("Invalid tool type"));
}

TToolsSettingsForm::TToolsSettingsForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ToolsSettingsForm"))
{
    lblDialog->setText(Tr("Tools konfigurieren"));
    lblDialogDescription->setText(Tr("Legen Sie hier kommandozeilen- oder URL-basierte Aktionen fest. "));
    SetDialogImage(162);
    ResizeDesignedDialog(this, 520, 440);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 76, 504, 282);
    SetAnchors(PageControl1, akAll);
    // The macro only marks the texts for the translation tools; Tr() translates them when the tabs
    // are added below.
    const char* captions[] = {QT_TRANSLATE_NOOP("TToolsSettingsForm", "Tools für Titel"),
                              QT_TRANSLATE_NOOP("TToolsSettingsForm", "Tools für Alben"),
                              QT_TRANSLATE_NOOP("TToolsSettingsForm", "Tools für Interpreten")};
    // Addresses of the member pointers, so that the loop can set ListBox1 to ListBox3 by page
    // number.
    QListWidget** boxes[] = {&ListBox1, &ListBox2, &ListBox3};
    for (int page = 0; page < 3; ++page) {
        auto* box = new QListWidget;
        box->setObjectName(QStringLiteral("ListBox%1").arg(page + 1));
        box->setSelectionMode(QAbstractItemView::ExtendedSelection);
        box->setFrameShape(QFrame::NoFrame);
        box->setDragEnabled(true);
        box->setAcceptDrops(true);
        box->setDragDropMode(QAbstractItemView::DragDrop);
        box->setDefaultDropAction(Qt::CopyAction);
        // Drag and drop events of an item view arrive at its viewport, so the filter has to sit
        // there and not on the list box.
        box->viewport()->installEventFilter(this);
        connect(box, &QListWidget::itemSelectionChanged, this, [this] { UpdateToolActions(); });
        connect(box, &QListWidget::currentRowChanged, this, [this] { UpdateToolActions(); });
        // Goes through the action and not straight to EditTool, so a double click does nothing
        // while acEdit is disabled.
        connect(box, &QListWidget::itemDoubleClicked, this, [this] { acEdit->trigger(); });
        *boxes[page] = box;
        PageControl1->addTab(box, Tr(captions[page]));
    }
    // Connected only after the tabs exist: adding the first tab already changes the current page,
    // and PageChanged would then use actions that are created further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // 440 is the designed height from above, so the bar starts at 440 - 8 - 25 - 4 = 403. The
    // anchors then keep it at the lower edge.
    ToolBar1->setGeometry(8, 440 - 8 - 25 - 4, 300, 28);
    SetAnchors(ToolBar1, akLeft | akBottom);
    // Builds one action from untranslated texts. The tool bar shows icons only, so the hint serves
    // as the explanation of the button.
    auto make = [this](const char* name, const char* caption, const char* hint, const QKeySequence& key, int image) {
        auto* a = new QAction(Tr(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(Tr(hint));
        a->setStatusTip(Tr(hint));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setIcon(QIcon(LoadProgramIconPixmap(image, 16)));
        // Adding the action to the form itself makes its shortcut work in the whole window,
        // independent of the tool bar.
        addAction(a);
        return a;
    };
    acNew = make("acNew", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Neu"), QT_TRANSLATE_NOOP("TToolsSettingsForm", "Neuer Eintrag..."),
                 QKeySequence(Qt::CTRL | Qt::Key_N), 125);
    acEdit = make("acEdit", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Bearbeiten"), QT_TRANSLATE_NOOP("TToolsSettingsForm", "Eintrag Bearbeiten..."),
                  QKeySequence(Qt::Key_F2), 74);
    acDelete = make("acDelete", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Löschen"),
                    QT_TRANSLATE_NOOP("TToolsSettingsForm", "Markierte Einträge löschen"), QKeySequence(Qt::Key_Delete), 56);
    acDefault = make("acDefault", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Standard"),
                     QT_TRANSLATE_NOOP("TToolsSettingsForm", "Auf Standardeinstellungen zurücksetzen"), QKeySequence(), 184);
    acSave = make("acSave", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Speichern"), QT_TRANSLATE_NOOP("TToolsSettingsForm", "Änderungen Speichern"),
                  QKeySequence(Qt::CTRL | Qt::Key_S), 146);
    acClose = make("acClose", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Schließen"), QT_TRANSLATE_NOOP("TToolsSettingsForm", "Schließen"),
                   QKeySequence(), 183);
    acMoveUp = make("acMoveUp", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Nach oben"),
                    QT_TRANSLATE_NOOP("TToolsSettingsForm", "Aktuellen Eintrag nach oben schieben"), QKeySequence(), 189);
    acMoveDown = make("acMoveDown", QT_TRANSLATE_NOOP("TToolsSettingsForm", "Nach unten"),
                      QT_TRANSLATE_NOOP("TToolsSettingsForm", "Aktuellen Eintrag nach unten schieben"), QKeySequence(), 63);
    ToolBar1->addAction(acClose);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acSave);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acNew);
    ToolBar1->addAction(acEdit);
    ToolBar1->addAction(acDelete);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acMoveUp);
    ToolBar1->addAction(acMoveDown);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acDefault);

    connect(acNew, &QAction::triggered, this, [this] { NewTool(); });
    connect(acEdit, &QAction::triggered, this, [this] { EditTool(); });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteTools(); });
    connect(acSave, &QAction::triggered, this, [this] { SaveTools(); });
    connect(acClose, &QAction::triggered, this, [this] { close(); });
    connect(acMoveUp, &QAction::triggered, this, [this] {
        QListWidget* box = ActiveList();
        const int i = box->currentRow();
        // The action is enabled for the first row too, so the end of the list is checked here.
        if (i > 0)
            MoveTool(ActiveKind(), i, i - 1);
    });
    connect(acMoveDown, &QAction::triggered, this, [this] {
        QListWidget* box = ActiveList();
        const int i = box->currentRow();
        // MoveTool counts its target before the entry is taken out, so one place down is i + 2:
        // row 1 goes to target 3, which becomes 2 after the removal. With i + 1 the entry would
        // stay where it is.
        if (i >= 0 && i < box->count() - 1)
            MoveTool(ActiveKind(), i, i + 2);
    });
    connect(acDefault, &QAction::triggered, this, [this] {
        // Only the lists are refilled, and for all three kinds, not just the visible tab. The
        // stored tools change when the user saves.
        if (MessageBoxQuestion(Tr("Möchten Sie wirklich alle Einstellungen auf die Standardwerte zurücksetzen?"), TQuestionKind::Confirmation,
                               {qbYes, qbNo}) == qbYes)
            LoadDefaults();
    });
    // Removes the existing connections from the button to this form, so that a click runs only the
    // handler below and cannot end the dialog before the tools are saved.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SaveTools();
        accept();
    });
    // Cancel is rewired in the same way, so that it takes the path of closing the window.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    // Must come after the actions are created, because SetModified switches acSave.
    SetModified(false);
}

// Finds the list box by kind, independent of the visible tab. An unknown kind throws, so callers
// need no null check.
QListWidget* TToolsSettingsForm::ListBox(int kind) const
{
    switch (kind) {
    case tkTitle: return ListBox1;
    case tkAlbum: return ListBox2;
    case tkArtist: return ListBox3;
    }
    throw EMelomark(QStringLiteral("Invalid tool type"));
}

int TToolsSettingsForm::ActiveKind() const { return PageToKind(PageControl1->currentIndex()); }

// Goes by the visible tab and must agree with ListBox(ActiveKind()).
QListWidget* TToolsSettingsForm::ActiveList() const
{
    switch (PageControl1->currentIndex()) {
    case 0: return ListBox1;
    case 1: return ListBox2;
    case 2: return ListBox3;
    }
    throw EMelomark(QStringLiteral("Unknown edit"));
}

// Sets flag and save action together; setting m_modified alone would leave the button out of step.
void TToolsSettingsForm::SetModified(bool modified)
{
    m_modified = modified;
    acSave->setEnabled(modified);
}

// Refills both string lists and the list box of one kind from the same source, which sets up the
// matching positions the other methods rely on. With defaults set, the standard tools are read
// instead of the stored ones; nothing is written.
void TToolsSettingsForm::LoadKind(int kind, bool defaults)
{
    const int page = KindToPage(kind);
    QStringList& captions = m_captions[page];
    QStringList& commands = m_commands[page];
    captions.clear();
    commands.clear();
    const int n = defaults ? TExternalTools::GetDefaultToolCount(kind) : TExternalTools::GetToolCount(kind);
    for (int i = 0; i < n; ++i) {
        captions << (defaults ? TExternalTools::GetDefaultToolCaption(kind, i) : TExternalTools::GetToolCaption(kind, i));
        commands << (defaults ? TExternalTools::GetDefaultToolCommand(kind, i) : TExternalTools::GetToolCommand(kind, i));
    }
    QListWidget* box = ListBox(kind);
    box->clear();
    box->addItems(captions);
}

void TToolsSettingsForm::LoadTools()
{
    for (int kind : {tkArtist, tkAlbum, tkTitle})
        LoadKind(kind, false);
    // Comes after loading, because the lists now equal what is stored. PageChanged then selects a
    // row, since refilling the boxes has removed the old selection.
    SetModified(false);
    PageChanged();
}

void TToolsSettingsForm::LoadDefaults()
{
    for (int kind : {tkArtist, tkAlbum, tkTitle})
        LoadKind(kind, true);
    // The defaults count as a change even when they equal the stored tools, so that they can be
    // saved.
    SetModified(true);
    PageChanged();
}

void TToolsSettingsForm::SaveTools()
{
    try {
        for (int kind : {tkArtist, tkAlbum, tkTitle}) {
            const int page = KindToPage(kind);
            // The count is set before the entries, so that with fewer tools than before the
            // surplus ones are dropped and with more there is room for the new ones.
            TExternalTools::SetToolCount(kind, int(m_commands[page].size()));
            for (int i = 0; i < m_commands[page].size(); ++i) {
                TExternalTools::SetToolCaption(kind, i, m_captions[page].at(i));
                TExternalTools::SetToolCommand(kind, i, m_commands[page].at(i));
            }
        }
        // Set once a save has gone through completely, and not taken back by a later failure.
        m_saved = true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Saving the external tools"), &e);
        ShowError(Tr("Die Tools konnten nicht gespeichert werden:\n%1").arg(QString::fromUtf8(e.what())));
        // Some entries may already be written when an error comes, so the cache is cleared here as
        // well. The modified flag is left set: the save action stays enabled and AskSave can tell
        // that saving failed.
        TExternalTools::ClearToolCache();
        UpdateToolActions();
        return;
    }
    TExternalTools::ClearToolCache();
    SetModified(false);
    UpdateToolActions();
}

void TToolsSettingsForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // Repeated when the form appears, so that the visible list gets the focus and a selected row.
    PageChanged();
}

void TToolsSettingsForm::PageChanged()
{
    QListWidget* box = ActiveList();
    box->setFocus();
    // Reduces a multiple selection to the current row, or to the first row when there is none. In
    // an empty list nothing is selected, and the actions follow from that.
    box->clearSelection();
    if (box->count() > 0) {
        if (box->currentRow() < 0)
            box->setCurrentRow(0);
        if (QListWidgetItem* it = box->currentItem())
            it->setSelected(true);
    }
    UpdateToolActions();
}

void TToolsSettingsForm::UpdateToolActions()
{
    QListWidget* box = ActiveList();
    acNew->setEnabled(true);
    // Editing and moving depend on the current row, deleting on the selection. The two can differ:
    // Ctrl+click may deselect the current row, which then can be edited but not deleted.
    acEdit->setEnabled(box->currentRow() >= 0 && box->currentRow() < box->count());
    acDelete->setEnabled(!box->selectedItems().isEmpty());
    acMoveUp->setEnabled(acEdit->isEnabled());
    acMoveDown->setEnabled(acEdit->isEnabled());
}

void TToolsSettingsForm::NewTool()
{
    const int kind = ActiveKind();
    const int page = KindToPage(kind);
    // Deleting stays off while the editor is open. UpdateToolActions at the end sets the action
    // again from the selection, whether the editor was accepted or cancelled.
    acDelete->setEnabled(false);
    std::unique_ptr<TToolSettingsEditForm> editor(CreateMmkForm<TToolSettingsEditForm>(this));
    editor->sCaption->setText(Tr("(Neu)"));
    if (editor->exec() == QDialog::Accepted) {
        // Caption, command and row are each appended at the end, so the new entry has the same
        // position in all three.
        m_captions[page] << editor->sCaption->text();
        m_commands[page] << editor->sAction->text();
        QListWidget* box = ListBox(kind);
        box->addItem(editor->sCaption->text());
        box->clearSelection();
        // The new row becomes both current and the only selected one, so that edit and delete mean
        // the same entry.
        box->setCurrentRow(box->count() - 1);
        box->currentItem()->setSelected(true);
        SetModified(true);
    }
    editor.reset();
    UpdateToolActions();
}

void TToolsSettingsForm::EditTool()
{
    const int kind = ActiveKind();
    const int page = KindToPage(kind);
    QListWidget* box = ListBox(kind);
    const int i = box->currentRow();
    // Covers a list without a current row (-1) as well as a row that has no stored caption.
    if (i < 0 || i >= m_captions[page].size())
        return;
    acDelete->setEnabled(false);
    std::unique_ptr<TToolSettingsEditForm> editor(CreateMmkForm<TToolSettingsEditForm>(this));
    editor->sCaption->setText(m_captions[page].at(i));
    editor->sAction->setText(m_commands[page].at(i));
    if (editor->exec() == QDialog::Accepted) {
        // The position is unchanged, so the texts are replaced in place and the row only needs its
        // new caption.
        m_captions[page][i] = editor->sCaption->text();
        m_commands[page][i] = editor->sAction->text();
        box->item(i)->setText(editor->sCaption->text());
        SetModified(true);
    }
    editor.reset();
    UpdateToolActions();
}

void TToolsSettingsForm::DeleteTools()
{
    const int kind = ActiveKind();
    const int page = KindToPage(kind);
    QListWidget* box = ListBox(kind);
    if (box->selectedItems().isEmpty())
        return;
    // Runs from the end so that a removal does not shift rows still to be visited: with rows 1 and
    // 3 selected, 3 goes first and 1 keeps its number. From the front, the old row 3 would be row
    // 2 after the first removal.
    for (int i = box->count() - 1; i >= 0; --i) {
        if (!box->item(i)->isSelected())
            continue;
        // takeItem() hands the item over to the caller, so it must be deleted here. The same
        // position is then removed from both string lists.
        delete box->takeItem(i);
        m_captions[page].removeAt(i);
        m_commands[page].removeAt(i);
    }
    box->clearSelection();
    // Selects the row that is now current, so that deleting can go on from there; an emptied list
    // has none.
    if (QListWidgetItem* it = box->currentItem())
        it->setSelected(true);
    SetModified(true);
    UpdateToolActions();
}

// Moves one entry to the place before row "to", counted while the entry is still in the list;
// count or more means the end. "to" must not be negative: the callers pass i - 1 only for i > 0,
// and DropAt turns a negative row into the count.
void TToolsSettingsForm::MoveTool(int kind, int from, int to)
{
    const int page = KindToPage(kind);
    QListWidget* box = ListBox(kind);
    const int count = box->count();
    if (from < 0 || from >= count)
        return;
    if (to >= count)
        to = count;
    const QString caption = m_captions[page].takeAt(from);
    const QString command = m_commands[page].takeAt(from);
    // The item now belongs to this method until one of the two branches below gives it back to the
    // list box.
    QListWidgetItem* item = box->takeItem(from);
    // Taking the entry out moves the rows behind it up by one. In A B C D, moving row 0 to 3 gives
    // target 2, hence B C A D; moving row 3 to 1 needs no correction and gives A D B C.
    if (from < to)
        --to;
    // count() is already one smaller here, so a target at the old end is now equal to it and the
    // entry is appended.
    if (to >= box->count()) {
        m_captions[page] << caption;
        m_commands[page] << command;
        box->addItem(item);
    } else {
        m_captions[page].insert(to, caption);
        m_commands[page].insert(to, command);
        box->insertItem(to, item);
    }
    box->clearSelection();
    // The same item is made current again, so repeated clicks on up or down carry one entry along.
    box->setCurrentItem(item);
    item->setSelected(true);
    box->setFocus();
    SetModified(true);
    UpdateToolActions();
}

// The dragged entry is taken to be the current row, so without one there is nothing to drop. A row
// below 0 or beyond the list stands for the empty area and is accepted; only the entry's own row
// is refused.
bool TToolsSettingsForm::CanDropAt(int kind, int row) const
{
    QListWidget* box = ListBox(kind);
    if (box->currentRow() < 0)
        return false;
    return row < 0 || row >= box->count() || row != box->currentRow();
}

void TToolsSettingsForm::DropAt(int kind, int row)
{
    if (!CanDropAt(kind, row))
        return;
    QListWidget* box = ListBox(kind);
    // A drop on a row puts the entry directly above it: in A B C D, dropping A on C gives B A C D.
    // A drop on the empty area moves it to the end.
    MoveTool(kind, box->currentRow(), row < 0 ? box->count() : row);
}

bool TToolsSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
        for (int kind : {tkTitle, tkAlbum, tkArtist}) {
            QListWidget* box = ListBox(kind);
            if (watched != box->viewport())
                continue;
            // Valid for all three event types, since the enter and move events derive from
            // QDropEvent.
            auto* drop = static_cast<QDropEvent*>(event);
            // The position is relative to the viewport, which is what indexAt() expects. Below the
            // last row the index is invalid and row becomes -1.
            const QModelIndex at = box->indexAt(drop->position().toPoint());
            const int row = at.isValid() ? at.row() : -1;
            // Only the list's own entries move, and never onto themselves.
            if (drop->source() != box || (t != QEvent::DragEnter && !CanDropAt(kind, row))) {
                // DragEnter is exempt from the row test because a drag begins on its own row;
                // refusing it there would keep the later move events away.
                drop->ignore();
                return true;
            }
            // The list moves the entry itself in DropAt. With a move action the view would also
            // remove the dragged rows after the drop, so a copy is reported.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (t == QEvent::Drop)
                DropAt(kind, row);
            // The event ends here; the list box's own drop handling would insert a second row
            // without touching the string lists.
            return true;
        }
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

// Answers whether the dialog may close; without changes it does so without a question.
bool TToolsSettingsForm::AskSave()
{
    if (!m_modified)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
    if (answer == qbYes) {
        SaveTools();
        // SaveTools returns nothing, but it clears the flag only on success. After a failed save
        // the dialog therefore stays open and the changes are kept.
        return !m_modified;
    }
    if (answer == qbNo) {
        // Clearing the flag gives up the changes, so a further check while closing does not ask
        // again.
        SetModified(false);
        return true;
    }
    return false;
}

// Remembers in m_closing that the question has been answered, for the reject() that closing a
// dialog leads to.
bool TToolsSettingsForm::FormCloseQuery()
{
    if (!AskSave())
        return false;
    m_closing = true;
    return true;
}

void TToolsSettingsForm::reject()
{
    // The flag is read and reset at once, so it covers just one call. A reject() that did not come
    // through FormCloseQuery, as with Esc, still has to ask, and a refusal keeps the dialog open.
    const bool closing = m_closing;
    m_closing = false;
    if (!closing && !AskSave())
        return;
    TDialogBaseForm::reject();
}
