#include "player/ui/FilterPlaylistEditForm.h"

#include "core/ColumnIds.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "core/ui/IconSets.h"
#include "core/ui/WindowHelpers.h"
#include "player/FilterPlaylistEditOptions.h"
#include "player/PlaylistManager.h"
#include "player/PlaylistTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The playlists as a folder tree (one column) or as a list with their folders.
enum class TPlaylistRowColumn : int { Name, Path };

const char* const kSender = "TFilterPlaylistEditForm";

const TTranslator Tr("TFilterPlaylistEditForm");

TFilterPlaylistRow* PRow(QTreeWidgetItem* item) { return static_cast<TFilterPlaylistRow*>(item); }

// The next folder component of a path and what follows it. The first
// component keeps a leading root ("/music", "\\server").
QString NextComponent(const QString& path, QString& rest)
{
    int start = 0;
    while (start < path.size() && (path.at(start) == QLatin1Char('/') || path.at(start) == QLatin1Char('\\')))
        ++start;
    int end = start;
    while (end < path.size() && path.at(end) != QLatin1Char('/') && path.at(end) != QLatin1Char('\\'))
        ++end;
    rest = path.mid(end);
    return path.left(end);
}

void ExpandAll(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandAll(item->child(i));
}

void CollectPlaylists(QTreeWidgetItem* item, QStringList& out)
{
    if (TFilterPlaylistRow* r = PRow(item); r->IsPlaylist && r->NodeObject)
        out << r->NodeObject->Path;
    for (int i = 0; i < item->childCount(); ++i)
        CollectPlaylists(item->child(i), out);
}

void CollectRows(QTreeWidgetItem* item, QList<TFilterPlaylistRow*>& out)
{
    if (PRow(item)->IsPlaylist)
        out << PRow(item);
    for (int i = 0; i < item->childCount(); ++i)
        CollectRows(item->child(i), out);
}

} // namespace

TFilterPlaylistEditForm::TFilterPlaylistEditForm(QWidget* parent, const QString& name) : TFilterEditForm(parent, name)
{
    Creating = true;
    setWindowTitle(Tr("Playliste auswählen"));
    lblDialog->setText(Tr("Playliste auswählen"));
    lblDialogDescription->setText(Tr("Wählen Sie die Playliste aus der Bibliothek, zu der die markierten Titel hinzugefügt werden sollen."));
    setSizeGripEnabled(true);

    // The list and the preview share the room below the filter.
    const QRect area = pnlparent2->geometry();
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setGeometry(area);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(pnlparent2);
    pnlRight = new QWidget(Splitter1);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(6, 0, 0, 0);
    right->setSpacing(3);
    auto* lPath = new QLabel(Tr("Aktueller Pfad:"), pnlRight);
    lPath->setObjectName(QStringLiteral("lblPath"));
    sPath = new QLineEdit(pnlRight);
    sPath->setObjectName(QStringLiteral("sPath"));
    sPath->setReadOnly(true);
    auto* lFile = new QLabel(Tr("Gewählte Datei:"), pnlRight);
    lFile->setObjectName(QStringLiteral("lblFilename"));
    sFilename = new QLineEdit(pnlRight);
    sFilename->setObjectName(QStringLiteral("sFilename"));
    sFilename->setReadOnly(true);
    MemoPlaylist = new QPlainTextEdit(pnlRight);
    MemoPlaylist->setObjectName(QStringLiteral("MemoPlaylist"));
    MemoPlaylist->setReadOnly(true);
    MemoPlaylist->setLineWrapMode(QPlainTextEdit::NoWrap);
    right->addWidget(lPath);
    right->addWidget(sPath);
    right->addWidget(lFile);
    right->addWidget(sFilename);
    right->addWidget(MemoPlaylist, 1);
    Splitter1->addWidget(pnlRight);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    SetAnchors(Splitter1, akAll);

    const int buttonTop = btnOK->y();
    cShowAsTree = new QCheckBox(Tr("Als &Baum anzeigen"), this);
    cShowAsTree->setObjectName(QStringLiteral("cShowAsTree"));
    cShowAsTree->setGeometry(8, buttonTop + 2, 220, 22);
    SetAnchors(cShowAsTree, akLeft | akBottom);
    Button1 = new QPushButton(Tr("&Neu..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(btnOK->x() - 8 - 81, buttonTop, 81, 25);
    Button1->setAutoDefault(false);
    SetAnchors(Button1, akRight | akBottom);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrNewPlaylist); });
    connect(cShowAsTree, &QCheckBox::toggled, this, [this] { cShowAsTreeClick(); });
    connect(List()->header(), &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
    connect(sFilename, &QLineEdit::textChanged, this, [this] { selectionRulesChanged(); });
    OnFilterKeyUp = [](TFilterEditForm*, int) {};
    OnFilterKeyDown = [](TFilterEditForm*, int) {};
    List()->setColumnCount(1);
    List()->setHeaderHidden(true);
    MemoPlaylist->clear();
    readLayout();
    Creating = false;
}

TFilterPlaylistEditForm::~TFilterPlaylistEditForm()
{
    RunLogged([this] { writeLayout(); });
}

void TFilterPlaylistEditForm::FormCreate()
{
    TFilterEditForm::FormCreate();
    SetDialogImage(131);
    // The stored widths are at 96 dpi; the form is scaled now.
    const int ppi = GetFormPixelsPerInch(this);
    const int half = std::max(100, width() / 2);
    int w = std::clamp(MulDiv(TFilterPlaylistEditOptions::Load().Splitter1, ppi, 96), 100, half);
    Splitter1->setSizes({std::max(100, Splitter1->width() - w), w});
}

void TFilterPlaylistEditForm::readLayout()
{
    const int third = std::max(25, 640 / 3);
    const TFilterPlaylistEditOptions o = TFilterPlaylistEditOptions::Load();
    m_nameWidthStored = o.ColumnsStored;
    NameColumnWidth = std::clamp(o.Column1, 25, third);
    PathColumnWidth = std::clamp(o.Column2, 25, third);
    const QSignalBlocker block(cShowAsTree);
    cShowAsTree->setChecked(o.ShowAsTree);
    m_layoutRead = true;
}

void TFilterPlaylistEditForm::writeLayout()
{
    if (!m_layoutRead)
        return;
    if (!ShowAsTree())
        rememberColumns();
    const int ppi = std::max(1, GetFormPixelsPerInch(this));
    TFilterPlaylistEditOptions o;
    o.Splitter1 = MulDiv(pnlRight->width(), 96, ppi);
    o.Column1 = NameColumnWidth;
    o.Column2 = PathColumnWidth;
    o.ShowAsTree = ShowAsTree();
    o.Save(m_nameWidthStored);
}

void TFilterPlaylistEditForm::rememberColumns()
{
    if (List()->columnCount() < 2)
        return;
    const int ppi = std::max(1, GetFormPixelsPerInch(this));
    NameColumnWidth = std::max(25, MulDiv(List()->columnWidth(0), 96, ppi));
    m_nameWidthStored = true;
    PathColumnWidth = std::max(25, MulDiv(List()->columnWidth(1), 96, ppi));
}

bool TFilterPlaylistEditForm::ShowAsTree() const { return cShowAsTree->isChecked(); }

QString TFilterPlaylistEditForm::GetFileName() const { return sFilename->text(); }

QString TFilterPlaylistEditForm::pathOfRowOrBelow(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* i = item; i; i = i->childCount() > 0 ? i->child(0) : nullptr)
        if (PRow(i)->NodeObject && !PRow(i)->NodeObject->Path.isEmpty())
            return PRow(i)->NodeObject->Path;
    return QString();
}

TFilterPlaylistRow* TFilterPlaylistEditForm::EnsureFolderRow(TFilterPlaylistRow* parent, const QString& remaining,
                                                             const QString& fullFolder, TFilterPlaylistRow*& topRow,
                                                             TFilterPlaylistRow*& focusRow)
{
    QString path = remaining;
    // A share keeps its two leading separators, as "\\" in front.
    QString accumulated = parent && parent->NodeObject ? parent->NodeObject->FolderName : QString();
    QString rest;
    QString component = NextComponent(path, rest);
    if (component.startsWith(QLatin1String("\\\\")) || component.startsWith(QLatin1String("//")))
        component = QStringLiteral("\\\\") + component.mid(2);
    while (component.endsWith(QLatin1Char('/')) || component.endsWith(QLatin1Char('\\')))
        component.chop(1);
    if (component.isEmpty())
        return parent;
    const bool first = accumulated.isEmpty();
    const QString shown = first ? component : component.mid(component.startsWith(QLatin1Char('/')) || component.startsWith(QLatin1Char('\\')) ? 1 : 0);
    accumulated = first ? component : accumulated + QLatin1Char('/') + shown;
    TFilterPlaylistRow* row = nullptr;
    const int count = parent ? parent->childCount() : List()->topLevelItemCount();
    for (int i = 0; i < count && !row; ++i) {
        TFilterPlaylistRow* c = PRow(parent ? parent->child(i) : List()->topLevelItem(i));
        if (!c->IsPlaylist && c->NodeObject && CompareTextWide(c->NodeObject->FolderName, accumulated) == 0)
            row = c;
    }
    if (!row) {
        row = parent ? new TFilterPlaylistRow(parent) : new TFilterPlaylistRow(List());
        row->setText(ColId(TPlaylistRowColumn::Name), shown);
        row->setIcon(ColId(TPlaylistRowColumn::Name), ExtractProgramIcon(90));
        row->MatchText = fullFolder.left(accumulated.size());
        row->IsPlaylist = false;
        row->NodeObject = TFilterPlaylistNodeData{accumulated, accumulated, -1};
        if (!TopPath.isEmpty() && CompareTextWide(accumulated, TopPath) == 0)
            topRow = row;
        if (!FocusedPath.isEmpty() && CompareTextWide(accumulated, FocusedPath) == 0)
            focusRow = row;
    }
    if (rest.isEmpty() || rest == QLatin1String("/") || rest == QLatin1String("\\"))
        return row;
    return EnsureFolderRow(row, rest, fullFolder, topRow, focusRow);
}

bool TFilterPlaylistEditForm::LoadPlaylists(std::optional<bool> showAsTree)
{
    QTreeWidget* list = List();
    if (QTreeWidgetItem* top = list->itemAt(0, 0))
        TopPath = pathOfRowOrBelow(top);
    if (QTreeWidgetItem* focus = list->currentItem())
        FocusedPath = pathOfRowOrBelow(focus);
    if (Creating)
        return false;
    if (showAsTree.has_value()) {
        const QSignalBlocker block(cShowAsTree);
        cShowAsTree->setChecked(*showAsTree);
    }
    const bool tree = ShowAsTree();
    QList<TLibraryPlaylist> playlists;
    try {
        playlists = TPlaylistManager::LoadPlaylists();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("LoadPlaylists"), &e);
    }
    list->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(list);
        list->setSortingEnabled(false);
        list->clear();
        if (tree) {
            list->setColumnCount(1);
            list->setHeaderHidden(true);
            list->setRootIsDecorated(true);
        } else {
            const int ppi = GetFormPixelsPerInch(this);
            list->setColumnCount(2);
            list->setHeaderLabels({Tr("Name"), Tr("Pfad")});
            list->setHeaderHidden(false);
            list->setRootIsDecorated(false);
            list->setColumnWidth(ColId(TPlaylistRowColumn::Name), MulDiv(NameColumnWidth, ppi, 96));
            list->setColumnWidth(ColId(TPlaylistRowColumn::Path), MulDiv(PathColumnWidth, ppi, 96));
        }
    }
    if (playlists.isEmpty()) {
        list->setUpdatesEnabled(true);
        sFilename->clear();
        sPath->clear();
        MemoPlaylist->clear();
        ShowError(Tr("Es sind keine Playlisten verfügbar."));
        done(QDialog::Rejected);
        return false;
    }
    TFilterPlaylistRow* topRow = nullptr;
    TFilterPlaylistRow* focusRow = nullptr;
    TFilterPlaylistRow* root = nullptr;
    {
        const QSignalBlocker block(list);
        if (tree) {
            root = new TFilterPlaylistRow(list);
            root->setText(ColId(TPlaylistRowColumn::Name), Tr("Meine Musik"));
            root->setIcon(ColId(TPlaylistRowColumn::Name), ExtractProgramIcon(90));
            root->MatchText.clear();
        }
        for (const TLibraryPlaylist& p : playlists) {
            const QString folder = TPlaylistTool::FolderOfPath(p.FileName);
            TFilterPlaylistRow* parent = tree ? EnsureFolderRow(root, folder, folder, topRow, focusRow) : nullptr;
            TFilterPlaylistRow* row = parent ? new TFilterPlaylistRow(parent) : new TFilterPlaylistRow(list);
            row->setText(ColId(TPlaylistRowColumn::Name), TPlaylistTool::NameOfPath(p.FileName));
            if (!tree)
                row->setText(ColId(TPlaylistRowColumn::Path), folder);
            row->setIcon(ColId(TPlaylistRowColumn::Name), ExtractProgramIcon(131));
            row->setToolTip(ColId(TPlaylistRowColumn::Name), p.FileName);
            row->MatchText = p.FileName;
            row->IsPlaylist = true;
            row->NodeObject = TFilterPlaylistNodeData{QString(), p.FileName, p.DataID};
            if (!TopPath.isEmpty() && CompareTextWide(p.FileName, TopPath) == 0)
                topRow = row;
            if (!FocusedPath.isEmpty() && CompareTextWide(p.FileName, FocusedPath) == 0)
                focusRow = row;
        }
        if (!tree) {
            list->header()->setSortIndicator(LastHeaderColumn, SortOrder);
            list->setSortingEnabled(true);
            list->sortItems(LastHeaderColumn, SortOrder);
        }
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            ExpandAll(list->topLevelItem(i));
        // Until the user sets a width, the names show in full (up to a third
        // of the list).
        if (!tree && !m_nameWidthStored) {
            list->resizeColumnToContents(0);
            list->setColumnWidth(ColId(TPlaylistRowColumn::Name), std::clamp(list->columnWidth(ColId(TPlaylistRowColumn::Name)), 25, std::max(25, width() / 3)));
        }
    }
    list->setUpdatesEnabled(true);
    if (topRow)
        list->scrollToItem(topRow, QAbstractItemView::PositionAtTop);
    QTreeWidgetItem* focus = focusRow;
    if (!focus)
        focus = topRow ? topRow : list->topLevelItem(0);
    list->clearSelection();
    list->setCurrentItem(focus);
    if (focus)
        focus->setSelected(true);
    AnyMatch = true;
    // The same row again after a reload still shows its current file.
    NodeChanged(focus);
    selectionRulesChanged();
    return true;
}

QString TFilterPlaylistEditForm::GetNodeText(QTreeWidgetItem* item, int column) const
{
    if (column == 1 && item && PRow(item)->NodeObject)
        return TPlaylistTool::FolderOfPath(PRow(item)->NodeObject->Path);
    return TFilterEditForm::GetNodeText(item, column);
}

bool TFilterPlaylistEditForm::ApplyFilter(const QString& text)
{
    const bool any = TFilterEditForm::ApplyFilter(text);
    if (!any) {
        sFilename->clear();
        MemoPlaylist->clear();
    }
    selectionRulesChanged();
    return any;
}

void TFilterPlaylistEditForm::cShowAsTreeClick()
{
    if (Creating)
        return;
    if (cShowAsTree->isChecked())
        rememberColumns();
    if (!LoadPlaylists(cShowAsTree->isChecked())) {
        done(QDialog::Rejected);
        return;
    }
    ApplyFilter(sFilter->text());
}

void TFilterPlaylistEditForm::headerClicked(int column)
{
    if (ShowAsTree())
        return;
    // The sort column turns its direction round; another one sorts ascending.
    SortOrder = column == LastHeaderColumn && SortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    LastHeaderColumn = column;
    List()->header()->setSortIndicator(column, SortOrder);
    List()->sortItems(column, SortOrder);
}

void TFilterPlaylistEditForm::showPlaylistLines(const QString& fileName)
{
    if (fileName.isEmpty() || !WideFileExistsEx(fileName)) {
        MemoPlaylist->setPlainText(Tr("Datei zur Zeit nicht im Zugriff"));
        return;
    }
    QStringList lines;
    TPlaylistTool::LoadPlaylistLines(fileName, lines);
    MemoPlaylist->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFilterPlaylistEditForm::NodeChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    TFilterPlaylistRow* row = PRow(item);
    if (item->childCount() > 0) {
        if (row->NodeObject) {
            sPath->setText(row->NodeObject->Path);
        } else {
            sPath->clear();
            sFilename->clear();
            MemoPlaylist->clear();
        }
        return;
    }
    if (!row->IsPlaylist || !row->NodeObject)
        return;
    btnOK->setEnabled(false);
    try {
        THourglass cursor;
        sFilename->setText(row->NodeObject->Path);
        sPath->setText(TPlaylistTool::FolderOfPath(row->NodeObject->Path));
        SelectedDataID = row->NodeObject->DataID;
        showPlaylistLines(row->NodeObject->Path);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OnTreeViewChange"), &e);
        MemoPlaylist->clear();
        ShowError(QString::fromUtf8(e.what()));
    }
    btnOK->setEnabled(true);
    selectionRulesChanged();
}

QList<TFilterPlaylistRow*> TFilterPlaylistEditForm::PlaylistRows() const
{
    QList<TFilterPlaylistRow*> out;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        CollectRows(List()->topLevelItem(i), out);
    return out;
}

TFilterPlaylistRow* TFilterPlaylistEditForm::FindRow(const QString& path) const
{
    for (TFilterPlaylistRow* r : PlaylistRows())
        if (r->Path() == path)
            return r;
    return nullptr;
}

QStringList TFilterPlaylistEditForm::SelectedPlaylistFiles() const
{
    QStringList out;
    for (QTreeWidgetItem* item : List()->selectedItems()) {
        if (ShowAsTree())
            CollectPlaylists(item, out);
        else if (PRow(item)->IsPlaylist && PRow(item)->NodeObject)
            out << PRow(item)->NodeObject->Path;
    }
    out.removeDuplicates();
    std::sort(out.begin(), out.end());
    return out;
}
