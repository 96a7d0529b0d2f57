/*
 * Lets the user search for an album by artist and title and pick one hit, whose ASIN the caller
 * then reads. A search fills the tree from the parallel result lists of m_search, and m_run
 * carries it out so that it can be cancelled while it is going on. Closing the dialog during a
 * search is put off: the request is noted in m_run and carried out when Search regains control.
 * FormCreate swaps in a search object with the proxy settings, so it belongs before the first
 * search.
 */
#include "online/ui/SearchAmazonAlbumForm.h"

#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "database/Settings.h"
#include "player/LastFM.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column widths as wide as a sample text.
int TextWidth(const QWidget* w, const char* sample) { return w->fontMetrics().horizontalAdvance(QLatin1String(sample)); }

} // namespace

TSearchAmazonAlbumForm::TSearchAmazonAlbumForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("SearchAmazonAlbumForm"))
{
    // The callback goes through the form rather than holding the search object, because m_search
    // is created further down and replaced in FormCreate.
    m_run.Waits = new TWaitingWindowGuard(this, [this] { CancelSearch(); });
    ResizeDesignedDialog(this, 520, 420);
    lblDialog->setText(tr("Album bei Amazon suchen"));
    lblDialogDescription->setText(tr("Wählen Sie hier das passende Amazon-Album aus, um die weitere Suche durchzuführen"));
    auto* l1 = new QLabel(tr("Interpret"), this);
    l1->setGeometry(8, 80, 80, 17);
    sArtist = new QLineEdit(this);
    sArtist->setObjectName(QStringLiteral("sArtist"));
    sArtist->setGeometry(90, 78, 300, 23);
    SetAnchors(sArtist, akLeft | akTop | akRight);
    auto* l2 = new QLabel(tr("Album"), this);
    l2->setGeometry(8, 108, 80, 17);
    sAlbum = new QLineEdit(this);
    sAlbum->setObjectName(QStringLiteral("sAlbum"));
    sAlbum->setGeometry(90, 106, 300, 23);
    SetAnchors(sAlbum, akLeft | akTop | akRight);
    btSearch = new QPushButton(tr("Aktualisieren"), this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one.
    btSearch->setAutoDefault(false);
    btSearch->setGeometry(398, 77, 114, 25);
    SetAnchors(btSearch, akTop | akRight);
    btnBrowse = new QPushButton(tr("Öffne im Browser..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);
    btnBrowse->setGeometry(398, 105, 114, 25);
    SetAnchors(btnBrowse, akTop | akRight);
    panelTreeview = new QWidget(this);
    panelTreeview->setObjectName(QStringLiteral("panelTreeview"));
    panelTreeview->setGeometry(8, 138, 504, 230);
    SetAnchors(panelTreeview, akAll);
    auto* layout = new QVBoxLayout(panelTreeview);
    layout->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeWidget(panelTreeview);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setHeaderLabels({tr("Interpret"), tr("Album"), tr("ASIN")});
    Tree->setColumnWidth(0, TextWidth(Tree, " XXXxxxxxxxxxxxxXXX "));
    Tree->setColumnWidth(1, TextWidth(Tree, " XXXxxxxxxxxxxxxXXX "));
    Tree->setColumnWidth(2, TextWidth(Tree, " XXXXXXXXXXXX "));
    layout->addWidget(Tree);
    // A search without proxy, so that m_search is never null: cancelling and closing dereference
    // it without a check.
    m_search = std::make_unique<TAmazonSearch>(QString(), 0);
    connect(btSearch, &QPushButton::clicked, this, [this] { Search(sArtist->text(), sAlbum->text()); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { OpenDetailPage(); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { OpenDetailPage(); });
}

TSearchAmazonAlbumForm::~TSearchAmazonAlbumForm() = default;

void TSearchAmazonAlbumForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    // Without loaded settings the search object from the constructor stays in use.
    if (const TSettings* s = GlobalSettings())
        m_search = std::make_unique<TAmazonSearch>(s->ProxyServer, s->ProxyPort);
    // There is nothing to accept or open until a search has brought hits.
    btnOK->setEnabled(false);
    btnBrowse->setEnabled(false);
}

void TSearchAmazonAlbumForm::Search(const QString& artist, const QString& album)
{
    // Override cursors are stacked, so the cancelled and the normal path each restore exactly one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sArtist->setText(artist);
    sAlbum->setText(album);
    Tree->clear();
    // Locked during the search, as another click would start a second one on the same m_search.
    btSearch->setEnabled(false);
    RunSearch([&] { m_search->SearchAlbums(artist, album); });
    btSearch->setEnabled(true);
    if (m_run.Cancelled) {
        // The user ended it: no "not found", and a dialog asked to close goes.
        QApplication::restoreOverrideCursor();
        btnOK->setEnabled(false);
        btnBrowse->setEnabled(false);
        // Carries out the close that was put off earlier. It calls the base class directly and so
        // skips the check in this form's own reject.
        if (m_run.CloseAfter && isVisible())
            TDialogBaseForm::reject();
        return;
    }
    const TAmazonSearch& s = *m_search;
    btnOK->setEnabled(!s.ASINs.isEmpty());
    btnBrowse->setEnabled(btnOK->isEnabled());
    // The ASIN list sets the number of rows. The other lists are read with value(), so with 3
    // ASINs and 2 titles the third row just has an empty title.
    for (int i = 0; i < s.ASINs.size(); ++i) {
        auto* item = new QTreeWidgetItem(Tree, {s.Artists.value(i), s.Titles.value(i), s.ASINs[i]});
        // The page address travels hidden in column 0, where OpenDetailPage picks it up.
        item->setData(0, Qt::UserRole, s.DetailPages.value(i));
    }
    // Restored before a message box can open, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (Tree->topLevelItemCount() > 0) {
        Tree->setCurrentItem(Tree->topLevelItem(0));
    } else {
        // Without an account, or when the shop gave no answer, the search
        // says why instead of "not found".
        const QString why = !s.Services.HasAmazonAccount() ? AmazonKeyMissingText()
                            : !s.LastError.isEmpty()      ? s.LastError
                                                          : tr("Das gesuchte Album wurde nicht gefunden.");
        MessageBoxQuestion(why, TQuestionKind::Warning, {qbOK});
    }
}

void TSearchAmazonAlbumForm::SelectASIN(const QString& asin)
{
    // The first match wins, regardless of case. Without a match the current row stays, which after
    // a successful search is the first.
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->text(2).compare(asin, Qt::CaseInsensitive) == 0) {
            Tree->setCurrentItem(Tree->topLevelItem(i));
            Tree->scrollToItem(Tree->topLevelItem(i));
            return;
        }
}

QString TSearchAmazonAlbumForm::GetSelectedASIN() const
{
    const QTreeWidgetItem* item = Tree->currentItem();
    // Column 2 holds the ASIN; with no current row the result is empty.
    return item ? item->text(2) : QString();
}

void TSearchAmazonAlbumForm::OpenDetailPage()
{
    if (const QTreeWidgetItem* item = Tree->currentItem()) {
        const QString page = item->data(0, Qt::UserRole).toString();
        // A hit without a page address does nothing.
        if (!page.isEmpty())
            OpenURL(page);
    }
}

void TSearchAmazonAlbumForm::RunSearch(const std::function<void()>& step)
{
    m_run.Run(*m_search, step);
}

void TSearchAmazonAlbumForm::CancelSearch()
{
    m_run.Cancel(*m_search);
}

bool TSearchAmazonAlbumForm::FormCloseQuery()
{
    // When this is true the window stays open for now, and the end of Search closes it through
    // CloseAfter.
    if (m_run.CloseAfterSearch(*m_search))
        return false;
    return TDialogBaseForm::FormCloseQuery();
}

void TSearchAmazonAlbumForm::reject()
{
    // Escape reaches a dialog through reject without a close query, so the same delay is needed
    // here.
    if (m_run.CloseAfterSearch(*m_search))
        return;
    TDialogBaseForm::reject();
}
