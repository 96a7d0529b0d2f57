/*
 * Looks up one product by its code and shows its discs in a combo box and the chosen disc's tracks
 * in a tree. SearchAlbum fills m_result through m_run, rebuilds the combo box from it, then calls
 * ComboBox1Change to show the first disc. Combo index i stands for m_result[i], so the two must be
 * refilled together. Events stay alive during a lookup, so closing can be asked for in the middle
 * of SearchAlbum; that request is put off until the lookup has returned.
 */
#include "online/ui/SearchAmazonAlbumResultForm.h"

#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/ui/FormScaling.h"
#include "database/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

int TextWidth(const QWidget* w, const char* sample) { return w->fontMetrics().horizontalAdvance(QLatin1String(sample)); }

} // namespace

TSearchAmazonAlbumResultForm::TSearchAmazonAlbumResultForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("SearchAmazonAlbumResultForm"))
{
    // The callback reads m_search when it runs, not here, so it also reaches the searcher that
    // FormCreate puts in place later.
    m_run.Waits = new TWaitingWindowGuard(this, [this] { CancelSearch(); });
    ResizeDesignedDialog(this, 560, 440);
    lblDialog->setText(tr("Album mit Amazon taggen"));
    lblDialogDescription->setText(tr("Wählen Sie das zu verwendende Album aus und passen Sie ggf. die Bezeichnungen für Album und Interpret an!"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 78, 544, 23);
    SetAnchors(ComboBox1, akLeft | akTop | akRight);
    auto* l1 = new QLabel(tr("Interpret"), this);
    l1->setGeometry(8, 110, 80, 17);
    sArtist = new QLineEdit(this);
    sArtist->setObjectName(QStringLiteral("sArtist"));
    sArtist->setGeometry(90, 108, 462, 23);
    SetAnchors(sArtist, akLeft | akTop | akRight);
    auto* l2 = new QLabel(tr("Album"), this);
    l2->setGeometry(8, 138, 80, 17);
    sAlbum = new QLineEdit(this);
    sAlbum->setObjectName(QStringLiteral("sAlbum"));
    sAlbum->setGeometry(90, 136, 462, 23);
    SetAnchors(sAlbum, akLeft | akTop | akRight);
    panelTreeview = new QWidget(this);
    panelTreeview->setObjectName(QStringLiteral("panelTreeview"));
    panelTreeview->setGeometry(8, 168, 544, 220);
    SetAnchors(panelTreeview, akAll);
    auto* layout = new QVBoxLayout(panelTreeview);
    layout->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeWidget(panelTreeview);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setHeaderLabels({tr("Nr."), tr("Interpret"), tr("Album"), tr("CD-Nummer"), tr("Titel")});
    // Widths are measured from sample text in the tree's font instead of fixed pixels, so they
    // follow the font size. The number columns 0 and 3 share the narrow sample.
    for (int c : {0, 3})
        Tree->setColumnWidth(c, TextWidth(Tree, " 888 "));
    for (int c : {1, 2})
        Tree->setColumnWidth(c, TextWidth(Tree, " XXXxxxxxxxxxxxxXXX "));
    Tree->setColumnWidth(4, TextWidth(Tree, " XXXXXXXXXXXX "));
    layout->addWidget(Tree);
    // A searcher exists from construction on, because Searcher() and CancelSearch() dereference
    // m_search without a check.
    m_search = std::make_unique<TAmazonSearch>(QString(), 0);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

TSearchAmazonAlbumResultForm::~TSearchAmazonAlbumResultForm() = default;

void TSearchAmazonAlbumResultForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    // Replacing the searcher destroys the first one, so a reference taken from Searcher() before
    // this point must not be used afterwards. Without settings the first one stays.
    if (const TSettings* s = GlobalSettings())
        m_search = std::make_unique<TAmazonSearch>(s->ProxyServer, s->ProxyPort);
    btnOK->setEnabled(false);
    ComboBox1->setEnabled(false);
}

QString TSearchAmazonAlbumResultForm::DiscText(const TAmazonCDItem& disc, bool severalDiscs)
{
    // A single track has its own text, so a translation can word the singular differently. Other
    // counts are written with the digit grouping of the default locale.
    const int n = int(disc.Tracks.size());
    QString text = disc.Title + QStringLiteral(" (") +
                   (n == 1 ? tr("1 Titel") : tr("%1 Titel").arg(QLocale().toString(n))) + QLatin1Char(')');
    if (severalDiscs)
        text += QStringLiteral(", ") + tr("CD %1").arg(disc.DiscNumber);
    return text;
}

void TSearchAmazonAlbumResultForm::SearchAlbum(const QByteArray& code, int kind)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunSearch([&] { m_search->LookupItem(code, kind, m_result); });
    // A cancelled lookup may have left entries behind; they are dropped so that the code below
    // shows an empty list with OK disabled.
    if (m_run.Cancelled) {
        m_result.Clear();
        // Only a visible dialog is closed here; one not shown yet falls through to the empty
        // state. The base reject is called directly because the lookup is over, and the cursor is
        // restored first since this path skips the restore at the end.
        if (m_run.CloseAfter && isVisible()) {
            QApplication::restoreOverrideCursor();
            TDialogBaseForm::reject();
            return;
        }
    }
    const bool any = m_result.Count() > 0;
    btnOK->setEnabled(any);
    ComboBox1->setEnabled(any);
    {
        // Clearing and refilling would emit currentIndexChanged and rebuild the tree for a
        // half-filled list. Signals are held back and ComboBox1Change is called once afterwards.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        for (int i = 0; i < m_result.Count(); ++i)
            ComboBox1->addItem(DiscText(*m_result[i], m_result.Count() > 1));
        if (any)
            ComboBox1->setCurrentIndex(0);
    }
    ComboBox1Change();
    QApplication::restoreOverrideCursor();
}

const TAmazonCDItem* TSearchAmazonAlbumResultForm::GetSelectedResult() const
{
    // The index is -1 while the list is empty, which gives nullptr. The pointer refers to an entry
    // of m_result, so use it before the next SearchAlbum.
    const int i = ComboBox1->currentIndex();
    return i >= 0 && i < m_result.Count() ? m_result[i] : nullptr;
}

void TSearchAmazonAlbumResultForm::ComboBox1Change()
{
    // Cleared before the check, so that no disc means an empty tree. The two edits keep their text
    // in that case.
    Tree->clear();
    const TAmazonCDItem* disc = GetSelectedResult();
    if (!disc)
        return;
    for (const TAmazonTrackItem& t : disc->Tracks)
        new QTreeWidgetItem(Tree, {QString::number(t.TrackNumber), disc->Artist, disc->Title, QString::number(disc->DiscNumber), t.Title});
    // Choosing another disc overwrites what the user typed into both edits. Disc 2 of "Live" gives
    // "Live (disc 2)", disc 1 just "Live".
    sArtist->setText(disc->Artist);
    sAlbum->setText(disc->DiscNumber > 1 ? disc->Title + QStringLiteral(" (disc ") + QString::number(disc->DiscNumber) + QLatin1Char(')')
                                         : disc->Title);
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
}

void TSearchAmazonAlbumResultForm::RunSearch(const std::function<void()>& step)
{
    m_run.Run(*m_search, step);
}

void TSearchAmazonAlbumResultForm::CancelSearch()
{
    m_run.Cancel(*m_search);
}

bool TSearchAmazonAlbumResultForm::FormCloseQuery()
{
    // Refusing the close keeps the dialog alive while SearchAlbum is still on the stack;
    // SearchAlbum closes it itself when the lookup ends.
    if (m_run.CloseAfterSearch(*m_search))
        return false;
    return TDialogBaseForm::FormCloseQuery();
}

void TSearchAmazonAlbumResultForm::reject()
{
    if (m_run.CloseAfterSearch(*m_search))
        return;
    TDialogBaseForm::reject();
}
