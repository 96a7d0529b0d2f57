/*
 * Shows the titles of a compilation in a grid where the user picks artist, album and folder for
 * each, and then assigns the ticked ones through the resolver. ShowResults builds the rows; grid
 * item, m_rows entry and resolver title share one index, which all methods rely on. A click leads
 * to EditCell, whose editor reports back to FinishEdit, which stores the choice and refreshes the
 * row. Candidate texts stay in the resolver, while m_rows holds only the chosen indexes and the
 * folder id. A second small dialog selects or creates a folder.
 */
#include "editing/ui/ResolveSamplerResultForm.h"

#include "core/ColumnIds.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/QuestionService.h"
#include "database/RowLookup.h"
#include "editing/ResolveSampler.h"
#include "editing/ui/RSComboEditLink.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// A check box, then the title's values the user picks among the candidates.
enum class TResolveColumn : int { Mark, Artist, Title, Album, Folder };

const TTranslator Tr("TResolveSamplerResultForm");
const TTranslator TrF("TSelectFolderForm");

// The tab divides the name from the note. "Best of" becomes "Best of\t (benutzerdefiniert)"; Texts
// drops the tab for display, while the candidate itself keeps it.
QString UserEntry(const QString& name) { return name + QStringLiteral("\t (") + Tr("benutzerdefiniert") + QLatin1Char(')'); }
} // namespace

// ---- folder selection ------------------------------------------------------------

TSelectFolderForm::TSelectFolderForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(TrF("Ordner auswählen"));
    lblDialog->setText(TrF("Ordner auswählen"));
    lblDialogDescription->setText(TrF("Wählen Sie aus der Liste den Ordner, den Sie verwenden möchten."));
    auto* l = new QLabel(TrF("Ordner"), this);
    l->setGeometry(16, 100, 80, 17);
    cFolderA = new QComboBox(this);
    cFolderA->setObjectName(QStringLiteral("cFolderA"));
    cFolderA->setGeometry(100, 98, 240, 22);
    btNew = new QPushButton(TrF("Neu..."), this);
    btNew->setObjectName(QStringLiteral("btNew"));
    btNew->setGeometry(350, 97, 80, 25);
    connect(btNew, &QPushButton::clicked, this, [this] {
        QString name;
        if (!InputQuery(TrF("Neuer Ordner"), TrF("Ordnername"), name) || name.trimmed().isEmpty())
            return;
        try {
            // An existing folder of that name is used again; only a negative id leads to the call
            // that creates one.
            int id = FindFolder(name.trimmed(), 0);
            if (id < 0)
                id = GetTopFolderID(name.trimmed(), true, false, false);
            // The list must be rebuilt before findData, or a new folder would not be found in it.
            // If the id is still not listed, the first entry is selected.
            Reload();
            cFolderA->setCurrentIndex(std::max(0, cFolderA->findData(id)));
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
            return;
        }
        // A new folder counts as the choice, so the dialog closes without a further click on OK.
        accept();
    });
}

void TSelectFolderForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(90);
    Reload();
}

void TSelectFolderForm::Reload()
{
    TIdStringList folders;
    FillFolderList(folders, true, true);
    cFolderA->clear();
    // The id is kept as item data, which is what findData and GetSelectedFolderID read.
    for (const auto& e : folders.Items())
        cFolderA->addItem(e.Text, e.Id);
    if (cFolderA->count() > 0)
        cFolderA->setCurrentIndex(0);
}

// With an empty list there is no current data and the result is 0.
int TSelectFolderForm::GetSelectedFolderID() const { return cFolderA->currentData().toInt(); }

// ---- review grid -----------------------------------------------------------------

TResolveSamplerResultForm::TResolveSamplerResultForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDesignedDialog(this, 820, 520);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Compilation auflösen"));
    lblDialog->setText(Tr("Compilation auflösen"));
    lblDialogDescription->setText(Tr("Ordnen Sie hier die Titel der Compilation den Alben des jeweiligen Interpreten zu."));
    auto button = [this](const char* obj, const QString& text, int x, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(obj));
        b->setGeometry(x, 72, w, 25);
        return b;
    };
    btNewAlbum = button("btNewAlbum", Tr("Neues Album..."), 8, 110);
    btNewArtist = button("btNewArtist", Tr("Neuer Interpret..."), 122, 120);
    btSetAllAlbum = button("btSetAllAlbum", Tr("Album für alle Titel setzen..."), 246, 190);
    btSetAllArtist = button("btSetAllArtist", Tr("Interpret für alle Titel setzen..."), 440, 200);
    btSelFolder = button("btSelFolder", Tr("Ordner auswählen..."), 644, 130);
    Grid = new QTreeWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setRootIsDecorated(false);
    Grid->setHeaderLabels({QString(), Tr("Interpret"), Tr("Titel"), Tr("Album"), Tr("Ordner")});
    Grid->setGeometry(8, 102, 804, 330);
    Button2 = button("Button2", Tr("Alle"), 8, 70);
    // The helper places its buttons in the row above the grid, so these two are moved below it.
    Button2->move(8, 438);
    Button3 = button("Button3", Tr("Keine"), 82, 70);
    Button3->move(82, 438);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(160, 440, 400, 18);
    ProgressBar1->hide();
    connect(btNewAlbum, &QPushButton::clicked, this, [this] { NewName(true, false); });
    connect(btNewArtist, &QPushButton::clicked, this, [this] { NewName(false, false); });
    connect(btSetAllAlbum, &QPushButton::clicked, this, [this] { NewName(true, true); });
    connect(btSetAllArtist, &QPushButton::clicked, this, [this] { NewName(false, true); });
    connect(btSelFolder, &QPushButton::clicked, this, [this] {
        CancelEdit();
        auto* f = CreateMmkForm<TSelectFolderForm>(this);
        if (f->exec() == QDialog::Accepted) {
            const int id = f->GetSelectedFolderID();
            // The dialog may have created a folder. Without reloading, Texts would not find its id
            // and the folder cells would stay blank.
            m_folders.Clear();
            FillFolderList(m_folders, true, true);
            for (int i = 0; i < m_rows.size(); ++i) {
                // The folder is set for every row, ticked or not.
                m_rows[i].Folder = id;
                FillRow(i);
            }
            ResultsChanged = true;
        }
        delete f;
    });
    auto tickAll = [this](bool on) {
        for (int i = 0; i < Grid->topLevelItemCount(); ++i)
            Grid->topLevelItem(i)->setCheckState(ColId(TResolveColumn::Mark), on ? Qt::Checked : Qt::Unchecked);
    };
    connect(Button2, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(Button3, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(Grid, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column < ColId(TResolveColumn::Artist) || column > ColId(TResolveColumn::Folder))
            return;
        CancelEdit();
        // Only the last click starts an editor, after the click has ended.
        const int token = ++m_pendingEdit;
        const int row = Grid->indexOfTopLevelItem(item);
        // If two clicks arrive before the timers fire, with tokens 5 and 6, m_pendingEdit is 6 and
        // the first timer does nothing.
        QTimer::singleShot(0, this, [this, token, row, column] {
            if (token == m_pendingEdit)
                EditCell(row, column);
        });
    });
    connect(Grid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        // m_filling keeps check states set by ShowResults from counting as changes by the user.
        if (!m_filling && column == ColId(TResolveColumn::Mark))
            ResultsChanged = true;
    });
    // Removes all connections of the button, those of the base class included, so that nothing
    // closes the dialog before Save has run.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    FillFolderList(m_folders, true, true);
}

// Returns the display texts of a cell's choices and sets index to the current one. For artist and
// album that is the index stored in the row; for the folder it is searched by id and is -1 if the
// list lacks it. The title column gives an empty list.
QStringList TResolveSamplerResultForm::Texts(int row, int column, int& index) const
{
    QStringList texts;
    index = 0;
    if (column == ColId(TResolveColumn::Artist) || column == ColId(TResolveColumn::Album)) {
        const TSamplerCandidates& list = column == ColId(TResolveColumn::Artist) ? m_resolver->ArtistCandidates(row) : m_resolver->AlbumCandidates(row);
        for (const auto& e : list)
            texts << QString(e.Text).remove(QLatin1Char('\t'));
        index = column == ColId(TResolveColumn::Artist) ? m_rows[row].ArtistIndex : m_rows[row].AlbumIndex;
    } else if (column == ColId(TResolveColumn::Folder)) {
        index = -1;
        for (int i = 0; i < m_folders.Count(); ++i) {
            texts << m_folders.Text(i);
            if (m_folders.Id(i) == m_rows[row].Folder)
                index = i;
        }
    }
    return texts;
}

void TResolveSamplerResultForm::EditCell(int row, int column)
{
    // The row is checked again here because the call may come from a timer, after the grid has
    // been filled anew.
    if (!m_resolver || row < 0 || row >= m_rows.size())
        return;
    if (column < ColId(TResolveColumn::Artist) || column > ColId(TResolveColumn::Folder))
        column = ColId(TResolveColumn::Title);
    // Only one editor may be open, since m_link holds just one.
    CancelEdit();
    if (!m_editorUsed) {
        // From the first editor on, Enter and Escape belong to the editors.
        m_editorUsed = true;
        // An auto-default button would otherwise be triggered by Enter in the dialog.
        // keyPressEvent covers the keys that reach the form itself.
        btnOK->setDefault(false);
        btnOK->setAutoDefault(false);
        btnCancel->setAutoDefault(false);
    }
    int index = -1;
    const QStringList texts = Texts(row, column, index);
    Grid->setCurrentItem(Grid->topLevelItem(row), column);
    // Without candidates the cell gets an empty read-only editor. A folder that is not in the list
    // has index -1 and the list then starts at its first entry, which Enter would take over.
    m_link = column == ColId(TResolveColumn::Title) ? new TRSComboEditLink(Grid, row, column, {}, -1, m_resolver->Title(row))
                         : new TRSComboEditLink(Grid, row, column, texts, texts.isEmpty() ? -1 : std::max(0, index), QString());
    TRSComboEditLink* link = m_link;
    // The link is captured along with the form so that FinishEdit works on the editor that ended,
    // even if m_link has moved on.
    link->OnEnd = [this, link](TRSComboEditLink::TEnd how) { FinishEdit(link, int(how)); };
    link->OnForeignKey = [this] {
        ++ForeignKeyNotices;
        PostMainMessage(WM_READONLYVIEWHINT);
    };
}

void TResolveSamplerResultForm::CancelEdit()
{
    // End calls FinishEdit directly, so on return m_link is null and the cell has no editor.
    if (m_link)
        m_link->End(TRSComboEditLink::TEnd::Cancel);
}

void TResolveSamplerResultForm::FinishEdit(TRSComboEditLink* link, int how)
{
    const auto end = TRSComboEditLink::TEnd(how);
    const int row = link->Row, column = link->Column;
    // Up and Down store the selection just as Enter does; only Cancel leaves the row as it was.
    if (end != TRSComboEditLink::TEnd::Cancel && row < m_rows.size()) {
        const int i = link->SelectedIndex();
        // The read-only editor has no list and reports -1, so no choice is stored for it.
        if (i >= 0) {
            if (column == ColId(TResolveColumn::Artist))
                m_rows[row].ArtistIndex = i;
            else if (column == ColId(TResolveColumn::Album))
                m_rows[row].AlbumIndex = i;
            else if (column == ColId(TResolveColumn::Folder) && i < m_folders.Count())
                m_rows[row].Folder = m_folders.Id(i);
        }
        ResultsChanged = true;
        FillRow(row);
    }
    // Cleared before the neighbour is opened below, because EditCell starts by cancelling whatever
    // m_link points to.
    if (m_link == link)
        m_link = nullptr;
    // The editor is removed (and deleted later: it may be the sender).
    if (QTreeWidgetItem* item = Grid->topLevelItem(row))
        Grid->removeItemWidget(item, column);
    link->deleteLater();
    Grid->setFocus();
    // With 3 rows, Up in row 0 gives -1 and Down in row 2 gives 3; neither passes the check below,
    // so the edit just ends. Accept also gives -1.
    const int next = end == TRSComboEditLink::TEnd::Up ? row - 1 : end == TRSComboEditLink::TEnd::Down ? row + 1 : -1;
    if (next >= 0 && next < m_rows.size())
        EditCell(next, column);
}

void TResolveSamplerResultForm::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // Once an editor has been used, these keys no longer reach the base class, where they could
    // close the dialog and lose the review.
    if (m_editorUsed && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        e->accept();
        return;
    }
    TDialogBaseForm::keyPressEvent(e);
}

void TResolveSamplerResultForm::ShowResults(TResolveSampler* resolver)
{
    // The open editor belongs to a cell of the old grid content, so it must end before the items
    // are deleted.
    CancelEdit();
    // Only the pointer is kept. Later edits, fills and Save read through it, so the resolver must
    // stay alive as long as the form uses it.
    m_resolver = resolver;
    m_filling = true;
    Grid->clear();
    m_rows.clear();
    for (int i = 0; i < resolver->Count(); ++i) {
        TRow r;
        // If no best candidate is found, the negative index is raised to 0 and the first entry is
        // preselected.
        r.AlbumIndex = std::max(0, TResolveSampler::BestIndex(resolver->AlbumCandidates(i)));
        // The best match is looked up only when the title's artist counts as various artists;
        // otherwise the first candidate is taken.
        r.ArtistIndex = resolver->IsVariousArtists(resolver->TitleArtist(i)) ? std::max(0, TResolveSampler::BestIndex(resolver->ArtistCandidates(i))) : 0;
        r.Folder = resolver->TargetFolder(i);
        // The row must be in m_rows before FillRow, which reads it by index.
        m_rows << r;
        auto* item = new QTreeWidgetItem(Grid);
        item->setText(ColId(TResolveColumn::Title), resolver->Title(i));
        item->setCheckState(ColId(TResolveColumn::Mark), Qt::Checked);
        FillRow(i);
    }
    for (int c = 0; c < 5; ++c)
        Grid->resizeColumnToContents(c);
    Grid->setColumnWidth(ColId(TResolveColumn::Mark), 28);
    if (Grid->topLevelItemCount() > 0)
        Grid->setCurrentItem(Grid->topLevelItem(0));
    m_filling = false;
    // The preselection is not a change by the user, so closing right away asks no question.
    ResultsChanged = false;
}

void TResolveSamplerResultForm::FillRow(int row)
{
    // The former value is restored rather than set to false, since ShowResults calls this in its
    // loop and needs the guard to stay on until the end.
    const bool was = m_filling;
    m_filling = true;
    QTreeWidgetItem* item = Grid->topLevelItem(row);
    // These are the artist, album and folder columns. The title does not change and is written
    // once in ShowResults.
    for (int column : {1, 3, 4}) {
        int index = 0;
        const QStringList texts = Texts(row, column, index);
        item->setText(column, index >= 0 && index < texts.size() ? texts.at(index) : QString());
    }
    Colour(row);
    m_filling = was;
}

void TResolveSamplerResultForm::Colour(int row)
{
    const TSamplerCandidates& albums = m_resolver->AlbumCandidates(row);
    const int idx = m_rows[row].AlbumIndex;
    if (idx < 0 || idx >= albums.size())
        return;
    // The colour rates the chosen album alone: from 100 green, 86 to 99 yellow, 71 to 85 orange,
    // 70 and below red. A score of 85 is therefore still orange.
    const int score = TResolveSampler::EntryScore(albums.at(idx).Text);
    const QColor c = score >= 100 ? QColor(240, 255, 240) : score > 85 ? QColor(255, 255, 230) : score > 70 ? QColor(255, 220, 180) : QColor(255, 230, 230);
    QTreeWidgetItem* item = Grid->topLevelItem(row);
    for (int col = 0; col < Grid->columnCount(); ++col)
        item->setBackground(col, c);
}

QString TResolveSamplerResultForm::ChosenArtist(int row) const
{
    const TSamplerCandidates& l = m_resolver->ArtistCandidates(row);
    const int i = m_rows[row].ArtistIndex;
    // Takes the name from the candidate's raw text, not from the cell, whose text has lost the
    // tab. An index outside the list gives an empty name.
    return i >= 0 && i < l.size() ? TResolveSampler::EntryName(l.at(i).Text, QString()) : QString();
}

QString TResolveSamplerResultForm::ChosenAlbum(int row) const
{
    const TSamplerCandidates& l = m_resolver->AlbumCandidates(row);
    const int i = m_rows[row].AlbumIndex;
    return i >= 0 && i < l.size() ? TResolveSampler::EntryName(l.at(i).Text, QString()) : QString();
}

int TResolveSamplerResultForm::RowFolder(int row) const { return m_rows[row].Folder; }

void TResolveSamplerResultForm::NewName(bool album, bool allRows)
{
    CancelEdit();
    QTreeWidgetItem* focused = Grid->currentItem();
    // A current row is needed even for the variants that cover all titles.
    if (!focused)
        return;
    const int row = Grid->indexOfTopLevelItem(focused);
    QString name = album ? Tr("Neues Album") : Tr("Neuer Interpret");
    QString prompt;
    if (allRows)
        prompt = album ? Tr("Neues Album für alle Titel:") : Tr("Neuer Interpret für alle Titel:");
    else if (album)
        prompt = Tr("Neues Album für Titel \"%1\" von \"%2\":").arg(m_resolver->Title(row), ChosenArtist(row));
    else
        prompt = Tr("Neuer Interpret für Titel \"%1\":").arg(m_resolver->Title(row));
    if (!InputQuery(album ? Tr("Neues Album") : Tr("Neuer Interpret"), prompt, name))
        return;
    // Trimmed first and then cut to 255 characters; a name of blanks only changes nothing.
    name = name.trimmed().left(255);
    if (name.isEmpty())
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!allRows && i != row)
            continue;
        // A reference into the resolver, so the new entry stays available in the cell's list. Each
        // row has its own list, which is why a name for all titles is appended to each of them.
        TSamplerCandidates& list = album ? m_resolver->AlbumCandidates(i) : m_resolver->ArtistCandidates(i);
        list.append({UserEntry(name), TResolveSampler::DefaultFolder});
        (album ? m_rows[i].AlbumIndex : m_rows[i].ArtistIndex) = int(list.size()) - 1;
        FillRow(i);
    }
    ResultsChanged = true;
    Grid->setFocus();
}

void TResolveSamplerResultForm::Save()
{
    // A value not yet accepted in an open editor is dropped, not saved.
    CancelEdit();
    ResultsChanged = false;
    Assigned = 0;
    ProgressBar1->setMaximum(int(m_rows.size()));
    ProgressBar1->show();
    // Locks the buttons and the grid so that the rows cannot be changed while they are being
    // assigned.
    setEnabled(false);
    try {
        for (int i = 0; i < m_rows.size(); ++i) {
            // Counts unticked rows too, so the bar reaches its maximum whatever is ticked.
            ProgressBar1->setValue(i + 1);
            if (Grid->topLevelItem(i)->checkState(ColId(TResolveColumn::Mark)) != Qt::Checked)
                continue;
            m_resolver->AssignTitle(i, ChosenArtist(i), m_rows[i].Folder, ChosenAlbum(i));
            // Counts finished assignments only. If row 2 throws after rows 0 and 1 went through,
            // the value stays at 2 and later rows are not tried.
            ++Assigned;
        }
    } catch (const std::exception& e) {
        setEnabled(true);
        ProgressBar1->hide();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    setEnabled(true);
    ProgressBar1->hide();
}

void TResolveSamplerResultForm::reject()
{
    if (ResultsChanged) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        // Cancel returns to the review with nothing changed. Yes saves and ends the dialog as
        // accepted, while No falls through to the normal rejection.
        if (answer == qbCancel)
            return;
        if (answer == qbYes) {
            Save();
            accept();
            return;
        }
    }
    TDialogBaseForm::reject();
}
