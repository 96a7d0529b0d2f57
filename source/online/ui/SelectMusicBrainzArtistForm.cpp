/*
 * Looks an artist name up through a TMusicBrainz client, lets the user pick among several
 * candidates and stores the pick. SearchArtist drives the whole path: FillList loads m_candidates
 * and the list, exec shows the dialog if needed, ApplyChoice writes the result. Events keep
 * running while FillList waits, so Cancel or a close can arrive in the middle of it. m_client is
 * set for just that span; reject and FormCloseQuery then ask for a cancel and leave the closing to
 * FillList.
 */
#include "online/ui/SelectMusicBrainzArtistForm.h"

#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/TreeHelpers.h"
#include "core/ui/WaitingWindowGuard.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "online/SelectMusicBrainzArtistOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

const char* const kSender = "TSelectMusicBrainzArtistForm";
enum { colRating, colName, colDescription, colType, colYear, colCount };

// Rows sort by the column's rule: score and year as numbers, the texts
// without regard to case.
class TCandidateRow : public QTreeWidgetItem {
public:
    // Column 0 keeps the candidate's index under Qt::UserRole; it survives sorting and leads from
    // a row back to m_candidates.
    TCandidateRow(QTreeWidget* tree, const TArtistItem& a, int index) : QTreeWidgetItem(tree), Score(a.Score), Year(a.BeginYear)
    {
        setText(colRating, QString::number(a.Score) + QLatin1Char('%'));
        setText(colName, a.Name);
        setText(colDescription, a.Disambiguation);
        setText(colType, a.ArtistType);
        // Years up to 1900 show as an empty cell but still sort by their number: 1850 is blank and
        // stands before 1950 in ascending order.
        setText(colYear, a.BeginYear > 1900 ? QString::number(a.BeginYear) : QString());
        setData(0, Qt::UserRole, index);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast is unchecked, so each item in the list has to be a TCandidateRow; FillList adds
        // no other kind.
        const auto& o = static_cast<const TCandidateRow&>(other);
        switch (treeWidget()->sortColumn()) {
        case colRating: return Score < o.Score;
        case colYear: return Year < o.Year;
        default: {
            const int c = treeWidget()->sortColumn();
            return text(c).compare(o.text(c), Qt::CaseInsensitive) < 0;
        }
        }
    }
    const int Score;
    const int Year;
};

} // namespace

TSelectMusicBrainzArtistForm::TSelectMusicBrainzArtistForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("SelectMusicBrainzArtistForm"))
{
    m_waits = new TWaitingWindowGuard(this, [this] { CancelSearch(); });
    ResizeDesignedDialog(this, 560, 420);
    lblDialog->setText(tr("Interpret auswählen"));
    lblDialogDescription->setText(
        tr("Der gesuchte Interpret ist nicht eindeutig. Wählen Sie aus der Liste den passensten Interpreten aus!"));
    Label1 = new QLabel(tr("Interpret:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 82, 70, 17);
    sArtist = new QLineEdit(this);
    sArtist->setObjectName(QStringLiteral("sArtist"));
    sArtist->setGeometry(80, 78, 362, 23);
    SetAnchors(sArtist, akLeft | akTop | akRight);
    Label1->setBuddy(sArtist);
    btRefresh = new QPushButton(tr("Aktualisieren"), this);
    btRefresh->setObjectName(QStringLiteral("btRefresh"));
    btRefresh->setAutoDefault(false);
    btRefresh->setGeometry(450, 77, 102, 25);
    SetAnchors(btRefresh, akTop | akRight);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setGeometry(8, 108, 544, 224);
    SetAnchors(List, akAll);
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    List->setUniformRowHeights(true);
    List->setHeaderLabels({tr("Rating"), tr("Bezeichnung"), tr("Beschreibung"), tr("Typ"), tr("Jahr")});
    List->header()->setSectionsClickable(true);
    List->header()->setSortIndicatorShown(true);
    // Initial widths from samples of each column's content.
    const QFontMetrics fm(List->font());
    const int widths[] = {fm.horizontalAdvance(QStringLiteral(" 999% ")), fm.horizontalAdvance(QStringLiteral(" XXXxxxxxxxxxxxxXXX ")),
                          fm.horizontalAdvance(QStringLiteral(" XXXxxxxxxxxxxxxXXX ")), fm.horizontalAdvance(QStringLiteral(" Person ")),
                          fm.horizontalAdvance(QStringLiteral(" 1992 "))};
    for (int c = 0; c < colCount; ++c)
        List->setColumnWidth(c, widths[c] + 8);
    cRenameArtist = new QCheckBox(tr("Interpret wie bei MusicBrainz benennen"), this);
    cRenameArtist->setObjectName(QStringLiteral("cRenameArtist"));
    cRenameArtist->setGeometry(8, 340, 440, 19);
    SetAnchors(cRenameArtist, akLeft | akBottom);
    cRenameArtist->hide();

    connect(btRefresh, &QPushButton::clicked, this, [this] { RunLogged([this] { FillList(sArtist->text()); }); });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { rowChanged(); });
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this] { btnOK->click(); });
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (QApplication::mouseButtons() != Qt::RightButton)
            SortByColumn(c);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
    sArtist->installEventFilter(this);
}

TSelectMusicBrainzArtistForm::~TSelectMusicBrainzArtistForm()
{
    // An exception leaving a destructor would end the program, so a failed save is just logged.
    try {
        TSelectMusicBrainzArtistOptions o;
        o.RenameArtistToMB = cRenameArtist->isChecked();
        o.SaveRenameArtist();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing RenameArtistToMB"), &e);
    }
}

void TSelectMusicBrainzArtistForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    setWindowTitle(QStringLiteral("Melomark - ") + tr("MusicBrainz-Interpret zuordnen"));
    SetDialogImage(21);
    cRenameArtist->setChecked(TSelectMusicBrainzArtistOptions::Load(colCount).RenameArtistToMB);
}

bool TSelectMusicBrainzArtistForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sArtist) {
        // Return searches the typed name again while the name has the focus.
        if (event->type() == QEvent::FocusIn) {
            btnOK->setDefault(false);
            btRefresh->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            btRefresh->setDefault(false);
            btnOK->setDefault(true);
        }
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

// The row is a position on screen, not an index into m_candidates: sorted by rating, row 0 may
// hold candidate 3.
const TArtistItem* TSelectMusicBrainzArtistForm::CandidateOfRow(int row) const
{
    const QTreeWidgetItem* item = List->topLevelItem(row);
    return item ? m_candidates.GetItem(item->data(0, Qt::UserRole).toInt()) : nullptr;
}

// A difference in case alone does not count: "abba" against "ABBA" gives false, so no rename is
// offered or made.
bool TSelectMusicBrainzArtistForm::differsFromLibrary(const QString& name) const
{
    return name.compare(m_libraryName, Qt::CaseInsensitive) != 0;
}

void TSelectMusicBrainzArtistForm::rowChanged()
{
    const QTreeWidgetItem* item = List->currentItem();
    const TArtistItem* a = item ? m_candidates.GetItem(item->data(0, Qt::UserRole).toInt()) : nullptr;
    cRenameArtist->setVisible(a && differsFromLibrary(a->Name));
}

// Called by SearchArtist before the dialog is shown and by the refresh button while it is open.
// The outcome is left in m_candidates, SearchCancelled, Unreachable and Failure, which the next
// search resets.
void TSelectMusicBrainzArtistForm::FillList(const QString& name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_candidates.Clear();
    Unreachable = false;
    Failure.clear();
    SearchCancelled = false;
    m_closeAfterSearch = false;
    // Events are still handled during the wait; the disabled button keeps a second search from
    // starting inside this one and replacing m_client.
    btRefresh->setEnabled(false);
    try {
        std::unique_ptr<TMusicBrainz> client = MakeClient ? MakeClient() : std::make_unique<TMusicBrainz>();
        // The catalogue's answers (and its retries of a refused connection)
        // are waited for off the window's thread: the windows paint, and a
        // Cancel ends the wait at once.
        if (!client->RunBlocking)
            client->RunBlocking = RunKeepingEventsAlive;
        // From here to the end of the block a search counts as under way. The local forget is
        // declared after client and so destroyed before it, on an exception too; m_client
        // therefore does not outlive the object it points to.
        m_client = client.get();
        struct TForget {
            TMusicBrainz*& Client;
            ~TForget() { Client = nullptr; }
        } forget{m_client};
        if (!name.trimmed().isEmpty()) {
            {
                const TWaitingWindowGuard::TScope wait(m_waits);
                client->SearchArtist(name.trimmed(), m_candidates, 100);
            }
            // Gone meanwhile (the program ends): as cancelled.
            if (client->Cancelled || m_waits->Closed()) {
                SearchCancelled = true;
                m_candidates.Clear();
            } else if (m_candidates.IsEmpty() && client->Unreachable()) {
                Unreachable = true;
                // Taken over now because the client is destroyed at the end of the try block.
                Failure = client->LastError;
            }
        }
    } catch (const std::exception& e) {
        // Leaves an empty list with both flags false, which SearchArtist reports as not found.
        // Catching here also lets the button and cursor be restored below.
        LogException(kSender, QStringLiteral("FillList %1").arg(name), &e);
        m_candidates.Clear();
    }
    btRefresh->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Makes up for the close that reject or FormCloseQuery put off, now that m_client is null.
    // While the dialog is not visible, SearchArtist handles the cancel itself.
    if (SearchCancelled && m_closeAfterSearch && isVisible()) {
        Cancelled = true;
        TDialogBaseForm::reject();
        return;
    }
    List->clear();
    for (int i = 0; i < m_candidates.Count(); ++i)
        new TCandidateRow(List, *m_candidates.GetItem(i), i);
    // Sorting happens further down, so row i is still candidate i here. The first candidate
    // delivered is preselected unless a row carries CurrentMBID.
    QTreeWidgetItem* focus = List->topLevelItem(0);
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const TArtistItem* a = CandidateOfRow(i);
        if (a && !CurrentMBID.isEmpty() && a->ID.compare(QString::fromUtf8(CurrentMBID), Qt::CaseInsensitive) == 0)
            focus = List->topLevelItem(i);
    }
    if (focus) {
        List->setCurrentItem(focus);
        focus->setSelected(true);
    }
    m_sortColumn = colRating;
    m_sortAscending = false;
    List->sortItems(colRating, Qt::DescendingOrder);
    List->header()->setSortIndicator(colRating, Qt::DescendingOrder);
    // Automatic widths first, stored ones over them: LoadColumnLayout skips columns without a
    // stored width, and these keep the automatic one.
    AutoSizeTreeColumns(List, true);
    RunLogged([this] { LoadColumnLayout(); });
    rowChanged();
}

void TSelectMusicBrainzArtistForm::CancelSearch()
{
    if (m_client)
        m_client->Cancel();
}

// While m_client is set, FillList is still on the stack and goes on to use the list, so the close
// is refused and noted in m_closeAfterSearch.
bool TSelectMusicBrainzArtistForm::FormCloseQuery()
{
    if (m_client) {
        CancelSearch();
        m_closeAfterSearch = true;
        return false;
    }
    return TDialogBaseForm::FormCloseQuery();
}

void TSelectMusicBrainzArtistForm::reject()
{
    // Cancel while the refreshed list is searched ends the search, then the dialog.
    if (m_client) {
        CancelSearch();
        m_closeAfterSearch = true;
        return;
    }
    TDialogBaseForm::reject();
}

// After a fill (rating, descending) a click on the name column sorts ascending and a second one
// descending; a click on rating directly after the fill turns it ascending.
void TSelectMusicBrainzArtistForm::SortByColumn(int column)
{
    if (column == m_sortColumn)
        m_sortAscending = !m_sortAscending;
    else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    List->sortItems(column, order);
    List->header()->setSortIndicator(column, order);
}

// Leaves SelectedMBID empty when the search or the dialog is cancelled, when nothing is found, and
// when the dialog is accepted without a current row.
void TSelectMusicBrainzArtistForm::SearchArtist(int artistId)
{
    SelectedMBID.clear();
    MBArtistName.clear();
    m_artistId = artistId;
    QString mbName, name;
    if (artistId != -1) {
        GetArtistNameAndMBName(artistId, &mbName, name);
        sArtist->setText(name);
    } else {
        // Without a library artist the name the caller put in the edit is searched.
        name = sArtist->text().trimmed();
    }
    // Library name and searched name are kept apart: with "Beatles" in the library and "The
    // Beatles" stored from MusicBrainz, the second is searched, while the rename test compares
    // with the first.
    m_libraryName = name;
    ResultArtistName = name;
    FillList(mbName.isEmpty() ? name : mbName);
    if (SearchCancelled) {
        Cancelled = true;
        return;
    }
    if (m_candidates.IsEmpty()) {
        // A service that gave no answer found nothing either way.
        ShowError(Unreachable ? Failure : tr("Der gesuchte Interpret wurde nicht gefunden."));
        return;
    }
    if (m_candidates.Count() == 1) {
        const TArtistItem* only = m_candidates.GetItem(0);
        // Has to be set before ApplyChoice, which writes it to the artist row along with the id.
        MBArtistName = only->Name;
        ApplyChoice(only->ID.toUtf8());
        return;
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = exec();
    QApplication::restoreOverrideCursor();
    if (result != QDialog::Accepted) {
        Cancelled = true;
        return;
    }
    // A refresh inside the dialog may have replaced the candidates, so the choice is looked up
    // afresh. With an empty list nothing is chosen and the artist row stays as it is.
    const QTreeWidgetItem* item = List->currentItem();
    const TArtistItem* chosen = item ? m_candidates.GetItem(item->data(0, Qt::UserRole).toInt()) : nullptr;
    if (!chosen)
        return;
    MBArtistName = chosen->Name;
    ApplyChoice(chosen->ID.toUtf8());
    RunLogged([this] { SaveColumnLayout(); });
}

void TSelectMusicBrainzArtistForm::ApplyChoice(const QByteArray& mbid)
{
    SelectedMBID = mbid;
    if (m_artistId == -1)
        return;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("update artist set mbid=?, ambiguous=0, mbArtistName=? where artistid=?");
    q->Params = {QString::fromUtf8(mbid), MBArtistName, m_artistId};
    q->ExecSQL();
    // The rename is offered (and done) only when the names differ beyond case.
    if (cRenameArtist->isChecked() && differsFromLibrary(MBArtistName)) {
        TMerge merge;
        merge.RenameArtist(m_artistId, -1, MBArtistName, false);
        ResultArtistName = MBArtistName;
    }
}

void TSelectMusicBrainzArtistForm::SaveColumnLayout()
{
    // Widths are stored for 96 pixels per inch: at 144 the scale is 1.5, 150 pixels are saved as
    // 100, and loading at 144 makes 150 of them again.
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    QHeaderView* h = List->header();
    TSelectMusicBrainzArtistOptions o;
    for (int c = 0; c < colCount; ++c) {
        o.Widths << int(std::lround(h->sectionSize(c) / scale));
        o.Positions << h->visualIndex(c);
    }
    o.SaveColumns();
}

void TSelectMusicBrainzArtistForm::LoadColumnLayout()
{
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    QHeaderView* h = List->header();
    const TSelectMusicBrainzArtistOptions stored = TSelectMusicBrainzArtistOptions::Load(colCount);
    for (int c = 0; c < colCount; ++c) {
        // Zero or less means no stored width, and the column keeps the one it has. Others become
        // at least 10 pixels wide.
        const int w = stored.Widths[c];
        if (w > 0)
            List->setColumnWidth(c, std::max(10, int(std::lround(w * scale))));
    }
    // Places are filled from the left, so a later move takes a column from further right and
    // leaves the settled ones alone. Positions {2,0,1,3,4}: column 1 moves to place 0, column 2 to
    // place 1, and column 0 is then already at 2.
    for (int p = 0; p < colCount; ++p)
        for (int c = 0; c < colCount; ++c)
            if (stored.Positions[c] == p)
                h->moveSection(h->visualIndex(c), p);
}
