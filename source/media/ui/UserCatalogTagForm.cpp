/*
 * Edits the titles held in m_tagger.Working through a tree with one row per title, in the same
 * order. Search fills the album list, ApplyAlbum lets the tagger take over an album, and hand
 * edits go through ItemChanged; each changes the tagger first and then calls RefreshRows to redraw
 * the tree from it. m_filling separates such redraws from edits by the user. LoadTracks supplies
 * the titles and starts a delayed first search, and Save validates and writes the result. Playback
 * borrows m_player and gives it back on stop, on reload and in the destructor.
 */
#include "media/ui/UserCatalogTagForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TUserCatalogTagForm");

// The order must match the header labels set in BuildControls, as the values are used directly as
// tree column indexes.
enum Column { colNumber, colTitle, colArtist, colDuration, colGenre, colYear };

// The number and duration columns are not taken from typed text. Qt's editable flag covers a whole
// row, so ItemChanged needs this test to turn such edits away.
bool Editable(int column) { return column == colTitle || column == colArtist || column == colGenre || column == colYear; }

} // namespace

TUserCatalogTagForm::TUserCatalogTagForm(QWidget* parent, const QString& name) : TDialogBaseWithStatusbarForm(parent, name)
{
    BuildControls();
}

TUserCatalogTagForm::~TUserCatalogTagForm()
{
    if (m_playing && m_player)
        RunLogged([this] { m_player->HandBack(); });
}

void TUserCatalogTagForm::BuildControls()
{
    ResizeDialog(this, 640, 520);
    setWindowTitle(Tr("Titel aus Katalog benennen"));
    lblDialog->setText(Tr("Titel aus Katalog benennen"));
    lblDialogDescription->setText(
        Tr("Suchen Sie das Album im benutzerdefinierten Katalog und übernehmen Sie dessen Titel, Interpreten und Nummern."));
    auto action = [this](const char* objectName, const QString& text, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(objectName));
        if (!key.isEmpty())
            a->setShortcut(key);
        // Adding the action to the window makes its shortcut work even if the action is not on the
        // toolbar, as with Ctrl+S for acSaveAndClose.
        addAction(a);
        return a;
    };
    acCheckAll = action("acCheckAll", Tr("Alle wählen"));
    acUncheckAll = action("acUncheckAll", Tr("Alle abwählen"));
    acSetArtist = action("acSetArtist", Tr("Interpret für alle Titel setzen"));
    acReset = action("acReset", Tr("Änderungen zurücksetzen"));
    acPlay = action("acPlay", Tr("Abspielen"), QKeySequence(QStringLiteral("Ctrl+P")));
    acStopPlaying = action("acStopPlaying", Tr("Wiedergabe stoppen"), QKeySequence(QStringLiteral("Ctrl+.")));
    acPlayNext = action("acPlayNext", Tr("Nächster Titel"), QKeySequence(QStringLiteral("Ctrl+N")));
    acPlayPrev = action("acPlayPrev", Tr("Vorheriger Titel"), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    acSave = action("acSave", Tr("&Speichern"));
    acSaveAndClose = action("acSaveAndClose", Tr("Speichern && Schließen"), QKeySequence(QStringLiteral("Ctrl+S")));
    acHelp = action("acHelp", Tr("Hilfe"));

    const int top = 72;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(8, top, 624, 26);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {acCheckAll, acUncheckAll, acSetArtist, acReset, acPlay, acStopPlaying, acPlayPrev, acPlayNext})
        ToolBar1->addAction(a);
    SetAnchors(ToolBar1, akLeft | akTop | akRight);

    auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    label(Tr("Suchbegriff (Album oder CD-ID)"), 16, top + 34, 300);
    sSearchTextA = new QLineEdit(this);
    sSearchTextA->setObjectName(QStringLiteral("sSearchTextA"));
    sSearchTextA->setGeometry(16, top + 52, 500, 22);
    SetAnchors(sSearchTextA, akLeft | akTop | akRight);
    btSearch = new QPushButton(Tr("Suchen"), this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    btSearch->setGeometry(524, top + 51, 100, 24);
    SetAnchors(btSearch, akTop | akRight);
    label(Tr("Gefundene Alben"), 16, top + 80, 300);
    cCDIDA = new QComboBox(this);
    cCDIDA->setObjectName(QStringLiteral("cCDIDA"));
    cCDIDA->setGeometry(16, top + 98, 608, 22);
    SetAnchors(cCDIDA, akLeft | akTop | akRight);
    label(Tr("Album"), 16, top + 126, 300);
    sAlbumNameA = new QLineEdit(this);
    sAlbumNameA->setObjectName(QStringLiteral("sAlbumNameA"));
    sAlbumNameA->setGeometry(16, top + 144, 608, 22);
    SetAnchors(sAlbumNameA, akLeft | akTop | akRight);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setGeometry(16, top + 174, 608, 200);
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double-click is left out of the edit triggers because it plays the row. Editing starts with
    // a click on a selected row or with the edit key.
    Tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    Tree->setHeaderLabels({Tr("Titel-Nummer"), Tr("Titel"), Tr("Interpret"), Tr("Dauer"), Tr("Genre"), Tr("Jahr")});
    SetAnchors(Tree, akAll);
    const QFontMetrics fm(Tree->font());
    // Only the title column takes up spare width. With the last section stretching as well, the
    // year column would grow with the window too.
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(colTitle, QHeaderView::Stretch);
    // Widths are measured from sample texts in the tree's own font. This column also draws the
    // check box, which the sample does not cover, hence the extra pixels.
    Tree->setColumnWidth(colNumber, fm.horizontalAdvance(QStringLiteral(" XX 9999. ")) + 24);
    Tree->setColumnWidth(colArtist, Tree->width() / 3);
    Tree->setColumnWidth(colDuration, fm.horizontalAdvance(QStringLiteral(" 999:99:99 ")));
    Tree->setColumnWidth(colGenre, fm.horizontalAdvance(QStringLiteral(" ____________ ")));
    Tree->setColumnWidth(colYear, fm.horizontalAdvance(QStringLiteral("  200700  ")));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, top + 380, 608, 14);
    SetAnchors(ProgressBar1, akLeft | akBottom | akRight);
    ProgressBar1->hide();

    btSave = new QPushButton(Tr("&Speichern"), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setGeometry(16, top + 400, 110, 25);
    SetAnchors(btSave, akLeft | akBottom);
    btnOK->setText(Tr("Speichern && Schließen"));
    // The longer caption needs a wider button, growing to the left.
    const QRect ok = btnOK->geometry();
    // QRect::right() is x + width - 1, so right() + 1 is the true right edge. A button at x 400
    // with width 100 ends at 500; it moves to x 350 with width 150 and still ends at 500.
    btnOK->setGeometry(ok.right() + 1 - 150, ok.y(), 150, ok.height());
    SetAnchors(btnOK, GetAnchors(btnOK));

    SearchTimer = new TTimer(this, 150);
    SearchTimer->SingleShot = true;
    SearchTimer->OnTimer = [this] {
        sSearchTextA->setFocus();
        Search();
    };

    // No catalog rows: nothing to search for.
    bool hasRows = false;
    RunLogged([&hasRows] { hasRows = TUserCatalogTagger::CatalogHasRows(); });
    // The enabled state doubles as the "search possible" flag: the Return key handler and
    // LoadTracks both test it. Without catalog rows the search field also takes the button's
    // place, as 16 + 608 gives the same right edge as 524 + 100.
    btSearch->setEnabled(hasRows);
    btSearch->setVisible(hasRows);
    if (!hasRows)
        sSearchTextA->setGeometry(16, top + 52, 608, 22);

    connect(btSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(sSearchTextA, &QLineEdit::returnPressed, this, [this] {
        if (btSearch->isEnabled())
            Search();
    });
    // activated comes only from a choice by the user, not from setCurrentIndex. That is why Search
    // has to call ApplyAlbum itself, and why ResetChanges can clear the selection without applying
    // anything.
    connect(cCDIDA, &QComboBox::activated, this, [this](int index) { ApplyAlbum(index); });
    // textEdited is not sent for setText, so RefreshRows can write the name into the field without
    // this handler running.
    connect(sAlbumNameA, &QLineEdit::textEdited, this, [this](const QString& t) { m_tagger.AlbumName = t; });
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) { ItemChanged(item, column); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { PlayFocused(); });
    connect(acCheckAll, &QAction::triggered, this, [this] {
        m_tagger.CheckAll();
        RefreshRows();
    });
    connect(acUncheckAll, &QAction::triggered, this, [this] {
        m_tagger.UncheckAll();
        RefreshRows();
    });
    connect(acSetArtist, &QAction::triggered, this, [this] { SetArtistForAll(); });
    connect(acReset, &QAction::triggered, this, [this] { ResetChanges(); });
    connect(acPlay, &QAction::triggered, this, [this] { PlayFocused(); });
    connect(acStopPlaying, &QAction::triggered, this, [this] {
        if (m_player)
            RunLogged([this] { m_player->HandBack(); });
        m_playing = false;
        acStopPlaying->setEnabled(false);
    });
    connect(acPlayNext, &QAction::triggered, this, [this] { PlayNeighbour(1); });
    connect(acPlayPrev, &QAction::triggered, this, [this] { PlayNeighbour(-1); });
    connect(acSave, &QAction::triggered, this, [this] { Save(true); });
    connect(acSaveAndClose, &QAction::triggered, this, [this] { Save(true); });
    connect(btSave, &QPushButton::clicked, this, [this] { Save(true); });
    connect(acHelp, &QAction::triggered, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("usercatalog.htm")); }); });
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { Save(true); });
    acStopPlaying->setEnabled(false);
    UpdateActions();
}

// Playback of the old titles is ended before they are replaced. The album list is emptied as well,
// since its entries belong to the previous search.
void TUserCatalogTagForm::LoadTracks(const QString& albumName, const QList<TCatalogTitle>& titles)
{
    if (m_playing && m_player)
        RunLogged([this] { m_player->HandBack(); });
    m_playing = false;
    m_tagger.LoadTracks(albumName, titles);
    cCDIDA->clear();
    FillTree();
    sSearchTextA->setText(albumName);
    sAlbumNameA->setText(albumName);
    UpdateActions();
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    // The search may open a message box or fail with an error box, so it is left to the timer and
    // runs after this call has returned.
    if (btSearch->isEnabled())
        SearchTimer->Start();
}

// Builds the empty rows, exactly one per working title, and leaves their contents to RefreshRows.
// Changing an item's flags already sends itemChanged, so m_filling has to be set here too.
void TUserCatalogTagForm::FillTree()
{
    m_filling = true;
    Tree->clear();
    for (int i = 0; i < m_tagger.Working.size(); ++i) {
        auto* item = new QTreeWidgetItem(Tree);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    }
    m_filling = false;
    RefreshRows();
}

// Copies the working titles into the existing rows without adding or removing any, so FillTree
// must run first when the number of titles changes. m_filling is set because each setText would
// otherwise reach ItemChanged as an edit. It is always false on return, so a caller cannot keep
// its own guard up across this call.
void TUserCatalogTagForm::RefreshRows()
{
    m_filling = true;
    for (int i = 0; i < Tree->topLevelItemCount() && i < m_tagger.Working.size(); ++i) {
        const TCatalogTitle& t = m_tagger.Working.at(i);
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        item->setCheckState(colNumber, t.Checked ? Qt::Checked : Qt::Unchecked);
        item->setText(colNumber, QString::number(t.TrackNumber));
        item->setText(colTitle, t.Title);
        item->setText(colArtist, t.Artist);
        // A negative duration counts as unknown and leaves the cell empty, while zero is still
        // shown. A year of zero or less is left empty as well.
        item->setText(colDuration, t.Duration < 0 ? QString() : QString::fromLatin1(FormatDurationWithDays(t.Duration)));
        item->setText(colGenre, t.Genre);
        item->setText(colYear, t.Year > 0 ? QString::number(t.Year) : QString());
    }
    sAlbumNameA->setText(m_tagger.AlbumName);
    m_filling = false;
}

// acStopPlaying is left out because it follows playback, not the rows. The album list needs both
// rows and at least one album found.
void TUserCatalogTagForm::UpdateActions()
{
    const bool rows = !m_tagger.Working.isEmpty();
    for (QAction* a : {acPlay, acPlayNext, acPlayPrev, acSave, acSaveAndClose, acCheckAll, acUncheckAll, acSetArtist, acReset})
        a->setEnabled(rows);
    btSave->setEnabled(rows);
    btnOK->setEnabled(rows);
    cCDIDA->setEnabled(rows && !m_tagger.Albums.isEmpty());
}

void TUserCatalogTagForm::Search()
{
    // On failure the method returns before the album list is cleared, so the entries shown so far
    // stay in place.
    try {
        m_tagger.Search(sSearchTextA->text());
    } catch (const std::exception& e) {
        LogException("TUserCatalogTagForm", QStringLiteral("Search(\"%1\")").arg(sSearchTextA->text()), &e);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    cCDIDA->clear();
    for (const TCatalogAlbum& a : m_tagger.Albums)
        cCDIDA->addItem(a.ListText());
    UpdateActions();
    if (m_tagger.Albums.isEmpty()) {
        ShowMessage(Tr("Das gesuchte Album wurde nicht gefunden."));
        return;
    }
    cCDIDA->setCurrentIndex(0);
    ApplyAlbum(0);
}

// listIndex counts from zero and fits m_tagger.Albums because Search adds the list entries in that
// order.
void TUserCatalogTagForm::ApplyAlbum(int listIndex)
{
    m_tagger.ApplyAlbum(listIndex);
    RefreshRows();
}

void TUserCatalogTagForm::ResetChanges()
{
    m_tagger.Reset();
    cCDIDA->setCurrentIndex(-1);
    RefreshRows();
}

void TUserCatalogTagForm::SetArtistForAll()
{
    QString artist;
    // The first artist that is not empty is offered as the default. If the query is not confirmed,
    // no title is changed.
    for (const TCatalogTitle& t : m_tagger.Working)
        if (!t.Artist.isEmpty()) {
            artist = t.Artist;
            break;
        }
    if (!InputQuery(Tr("Interpret zuweisen"), Tr("Bitte erfassen Sie den Interpreten für die zu importierenden Titel:"), artist))
        return;
    m_tagger.SetArtistForAll(artist);
    RefreshRows();
}

// Takes an edit from the tree into the working titles. Changes made by FillTree and RefreshRows
// are ignored through m_filling.
void TUserCatalogTagForm::ItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling)
        return;
    const int row = Tree->indexOfTopLevelItem(item);
    if (row < 0 || row >= m_tagger.Working.size())
        return;
    if (column == colNumber) {
        // Only the check state is read. A number typed into this cell is replaced by the stored
        // track number in the refresh.
        m_tagger.Working[row].Checked = item->checkState(colNumber) == Qt::Checked;
        RefreshRows();
        return;
    }
    if (!Editable(column)) {
        RefreshRows();
        return;
    }
    const QString value = item->text(column);
    // The value goes to the edited row and to all selected rows: a genre typed in row 2 while rows
    // 2 to 4 are selected sets all three. The contains test keeps the edited row, which is usually
    // selected too, from being listed twice.
    QList<int> rows{row};
    for (QTreeWidgetItem* s : Tree->selectedItems())
        if (!rows.contains(Tree->indexOfTopLevelItem(s)))
            rows << Tree->indexOfTopLevelItem(s);
    // A year that is not a number becomes 0 through toInt, and RefreshRows then shows the cell
    // empty.
    for (int r : rows) {
        TCatalogTitle& t = m_tagger.Working[r];
        if (column == colTitle)
            t.Title = value;
        else if (column == colArtist)
            t.Artist = value;
        else if (column == colGenre)
            t.Genre = value;
        else if (column == colYear)
            t.Year = value.trimmed().toInt();
    }
    RefreshRows();
    // The editor of the same column in the next row opens once this edit has
    // ended (posted to the window itself, as the window's own message).
    const int next = (row + 1) % Tree->topLevelItemCount();
    // The modulo wraps from the last row to the first: with 3 rows, row 2 leads to (2 + 1) % 3 =
    // 0. The row check above guarantees at least one row, so there is no division by zero.
    QMetaObject::invokeMethod(this, [this, next, column] { EditCell(next, column); }, Qt::QueuedConnection);
}

// Runs later from the event queue, so everything is checked again. For example, Save may end an
// open edit and then disable the tree; the queued call arrives while events are processed there
// and must not open a new editor.
void TUserCatalogTagForm::EditCell(int row, int column)
{
    if (!isVisible() || !isEnabled() || !Tree->isEnabled() || row < 0 || row >= Tree->topLevelItemCount())
        return;
    QTreeWidgetItem* item = Tree->topLevelItem(row);
    Tree->setCurrentItem(item, column);
    Tree->editItem(item, column);
}

void TUserCatalogTagForm::PlayFocused()
{
    // Without a current item the index is -1 and nothing is played.
    const int row = Tree->indexOfTopLevelItem(Tree->currentItem());
    if (row < 0 || row >= m_tagger.Working.size())
        return;
    const QString file = m_tagger.Working.at(row).FileName;
    StatusBar1->showMessage(file);
    if (m_player)
        RunLogged([this, &file] { m_player->Play(file); });
    m_playing = true;
    acStopPlaying->setEnabled(true);
}

void TUserCatalogTagForm::PlayNeighbour(int step)
{
    const int count = Tree->topLevelItemCount();
    if (count == 0)
        return;
    const int row = Tree->indexOfTopLevelItem(Tree->currentItem());
    // Adding count keeps the sum from going negative before the modulo. With 5 rows, step -1 from
    // row 0 gives (0 - 1 + 5) % 5 = 4, and step 1 from row 4 gives 10 % 5 = 0. Without a current
    // row it starts at the first.
    const int next = row < 0 ? 0 : (row + step + count) % count;
    Tree->setCurrentItem(Tree->topLevelItem(next));
    PlayFocused();
}

bool TUserCatalogTagForm::Save(bool close)
{
    // An open cell editor hands its text over before the rows are read.
    if (QWidget* editor = Tree->focusWidget(); editor && editor != Tree && Tree->isAncestorOf(editor))
        Tree->setFocus();
    // Typing stores the name untrimmed in the tagger, so it is trimmed here before Validate and
    // Save use it.
    m_tagger.AlbumName = sAlbumNameA->text().trimmed();
    const QString invalid = m_tagger.Validate();
    if (!invalid.isEmpty()) {
        ShowWarning(invalid);
        return false;
    }
    // The current row is remembered by index and restored after saving; -1 means there was none.
    const int focused = Tree->indexOfTopLevelItem(Tree->currentItem());
    for (QWidget* w : {static_cast<QWidget*>(Tree), static_cast<QWidget*>(ToolBar1), static_cast<QWidget*>(sSearchTextA),
                       static_cast<QWidget*>(cCDIDA), static_cast<QWidget*>(sAlbumNameA), static_cast<QWidget*>(btSave),
                       static_cast<QWidget*>(btnOK)})
        w->setEnabled(false);
    ProgressBar1->show();
    bool ok = true;
    try {
        // Saving runs in the window's own thread, so the bar is repainted only if events are
        // processed here. User input is held back meanwhile and delivered later. A maximum of 0 is
        // skipped because it would switch the bar to its busy display.
        m_tagger.Save([this](int position, int maximum) {
            if (maximum > 0) {
                ProgressBar1->setMaximum(maximum);
                ProgressBar1->setValue(position);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        LogException("TUserCatalogTagForm", QStringLiteral("Save(\"%1\")").arg(m_tagger.AlbumName), &e);
        ShowError(QString::fromUtf8(e.what()));
        ok = false;
    }
    ProgressBar1->hide();
    for (QWidget* w : {static_cast<QWidget*>(Tree), static_cast<QWidget*>(ToolBar1), static_cast<QWidget*>(sSearchTextA),
                       static_cast<QWidget*>(cCDIDA), static_cast<QWidget*>(sAlbumNameA), static_cast<QWidget*>(btSave),
                       static_cast<QWidget*>(btnOK)})
        w->setEnabled(true);
    // Has to follow the loop above, which enables everything without a test. This turns the album
    // list off again if no album was found.
    UpdateActions();
    RefreshRows();
    if (focused >= 0 && focused < Tree->topLevelItemCount())
        Tree->setCurrentItem(Tree->topLevelItem(focused));
    // After an error the window stays open with the titles still loaded, so saving can be tried
    // again.
    if (ok && close)
        accept();
    return ok;
}

void TUserCatalogTagForm::closeEvent(QCloseEvent* event)
{
    // A search still waiting on the timer must not start, and perhaps open a message box, once the
    // window is closing.
    SearchTimer->Stop();
    TDialogBaseWithStatusbarForm::closeEvent(event);
}
