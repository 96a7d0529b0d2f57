/*
 * Shows the titles of one album in a window with two pages: choosing an artist fills the album
 * combo, and choosing an album or a compilation loads its tracks into a list member and from there
 * into tree rows. Code that changes a combo itself sets m_filling, so the selection handlers act
 * on the user's choices, and that code then loads albums or titles by direct call. Library notices
 * lead to Reload, which finds the old selections again by id. Behind a modal dialog they only mark
 * the lists stale until the dialog hides or this window becomes active.
 */
#include "analysis/ui/AlbumInfoForm.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/TreeHelpers.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kSender = "TAlbumInfoForm";

const TTranslator Tr("TAlbumInfoForm");

// Rows compare by the texts of the sort column, ignoring case.
class TTextItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // A row outside a tree has no sort column to ask for, so it compares by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Grid lines between the cells of a list.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell is painted first so that the lines lie on top of its background and selection
        // colour.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

int CurrentId(const QComboBox* combo)
{
    // The index is checked because the data of an empty selection would convert to 0, which looks
    // like an id; -1 means that nothing is selected.
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
}

void FillCombo(QComboBox* combo, const TIdStringList& list)
{
    combo->clear();
    for (const TIdStringList::Entry& e : list.Items())
        combo->addItem(e.Text, e.Id);
    // Qt selects the first item added to an empty combo, so the selection is taken back here.
    // Clearing, adding and this reset can all emit change signals, which is why callers set
    // m_filling around the call.
    combo->setCurrentIndex(-1);
}

} // namespace

TAlbumInfoForm::TAlbumInfoForm(QWidget* parent) : TBaseForm(parent, QStringLiteral("AlbumInfoForm"))
{
    // close() therefore also frees the window; nobody may keep a plain pointer to it beyond the
    // SetOnClose callback.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 420);
    // The lists follow the library while the window is open, whichever
    // window or tool changed it.
    m_libraryNotices = FollowLibrary(this, lkRows, [this] { libraryChanged(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    outer->addWidget(PageControl);

    auto reloadButton = [this](QWidget* parent, const char* name) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        b->setToolTip(Tr("Listen neu laden"));
        connect(b, &QToolButton::clicked, this, [this] { Reload(); });
        return b;
    };
    auto combo = [](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(20);
        return c;
    };

    tsNormal = new QWidget(PageControl);
    tsNormal->setObjectName(QStringLiteral("tsNormal"));
    auto* normal = new QGridLayout(tsNormal);
    Label1 = new QLabel(Tr("Interpret"), tsNormal);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbArtistA = combo(tsNormal, "cbArtistA");
    Label2 = new QLabel(Tr("Album"), tsNormal);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbAlbumA = combo(tsNormal, "cbAlbumA");
    SpeedButton1 = reloadButton(tsNormal, "SpeedButton1");
    pnlLv1 = new QWidget(tsNormal);
    pnlLv1->setObjectName(QStringLiteral("pnlLv1"));
    normal->addWidget(Label1, 0, 0);
    normal->addWidget(cbArtistA, 0, 1);
    normal->addWidget(SpeedButton1, 0, 2);
    normal->addWidget(Label2, 1, 0);
    normal->addWidget(cbAlbumA, 1, 1);
    normal->addWidget(pnlLv1, 2, 0, 1, 3);
    normal->setColumnStretch(1, 1);
    normal->setRowStretch(2, 1);
    PageControl->addTab(tsNormal, Tr("Normale Alben"));

    tsSampler = new QWidget(PageControl);
    tsSampler->setObjectName(QStringLiteral("tsSampler"));
    auto* sampler = new QGridLayout(tsSampler);
    Label3 = new QLabel(Tr("Album"), tsSampler);
    Label3->setObjectName(QStringLiteral("Label3"));
    cbSamplerA = combo(tsSampler, "cbSamplerA");
    SpeedButton2 = reloadButton(tsSampler, "SpeedButton2");
    pnlLv2 = new QWidget(tsSampler);
    pnlLv2->setObjectName(QStringLiteral("pnlLv2"));
    sampler->addWidget(Label3, 0, 0);
    sampler->addWidget(cbSamplerA, 0, 1);
    sampler->addWidget(SpeedButton2, 0, 2);
    sampler->addWidget(pnlLv2, 1, 0, 1, 3);
    sampler->setColumnStretch(1, 1);
    sampler->setRowStretch(1, 1);
    PageControl->addTab(tsSampler, Tr("Compilations"));

    lvNormal = makeTree(pnlLv1, QStringLiteral("lvNormal"), false);
    lvSampler = makeTree(pnlLv2, QStringLiteral("lvSampler"), true);

    // These handlers return at once while m_filling is set, so code that selects an item under
    // that flag must load the albums or titles itself.
    connect(cbArtistA, &QComboBox::currentIndexChanged, this, [this] { artistChanged(); });
    connect(cbAlbumA, &QComboBox::currentIndexChanged, this, [this] { albumChanged(); });
    connect(cbSamplerA, &QComboBox::currentIndexChanged, this, [this] { compilationChanged(); });
}

TAlbumInfoForm::~TAlbumInfoForm() = default;

QTreeWidget* TAlbumInfoForm::makeTree(QWidget* panel, const QString& name, bool compilation)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new QTreeWidget(panel);
    tree->setObjectName(name);
    layout->addWidget(tree);
    // A read-only list: whole rows selected, several at once, no tree lines.
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setAllColumnsShowFocus(true);
    // The view does not take ownership of a delegate; the tree as parent frees it.
    tree->setItemDelegate(new TGridDelegate(tree));
    QStringList captions;
    // The captions come from the same Columns() call that showTracks uses for the cells, so
    // headers and cells stay in step for both kinds of list.
    for (albuminfo::TColumn c : albuminfo::Columns(compilation))
        captions << albuminfo::ColumnCaption(c);
    tree->setHeaderLabels(captions);
    QHeaderView* header = tree->header();
    header->setSectionsClickable(true);
    // The indicator stays hidden until SortByColumn first sorts the list; before that the rows
    // keep the order in which the tracks were loaded.
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, [this, tree](int column) { SortByColumn(tree, column); });
    connect(header, &QHeaderView::sectionDoubleClicked, tree, [tree](int column) { tree->resizeColumnToContents(column); });
    return tree;
}

void TAlbumInfoForm::FormCreate()
{
    TBaseForm::FormCreate();
    setWindowTitle(QStringLiteral("Melomark - ") + Tr("AlbumInfo"));
}

void TAlbumInfoForm::SortByColumn(QTreeWidget* tree, int column)
{
    if (!tree || column < 0 || column >= tree->columnCount())
        return;
    // The mmkSorted property tells a list that was really sorted from one whose header merely has
    // its default state. On a fresh list a call for column 2 sorts ascending, a second call for
    // column 2 descending, and a call for column 3 ascending again.
    const bool again = tree->property("mmkSorted").toBool() && tree->sortColumn() == column;
    const Qt::SortOrder order = again && tree->header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // showTracks reads this mark too, to sort the rows of the next album in the same way.
    tree->setProperty("mmkSorted", true);
    // TTextItem takes the column to compare from the tree's header state, so the indicator is
    // switched on before the rows are sorted.
    tree->header()->setSortIndicatorShown(true);
    tree->sortItems(column, order);
    tree->header()->setSortIndicator(column, order);
}

void TAlbumInfoForm::changeEvent(QEvent* event)
{
    // The first activation fills the lists the caller has not filled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivation
        && (cbArtistA->count() == 0 || cbAlbumA->count() == 0))
        RunLogged([this] { Reload(); });
    else if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_stale) {
        // Activation and the hiding of the dialog both lead to the catch-up; whichever comes first
        // clears the flag, and the other then finds nothing to do.
        m_stale = false;
        RunLogged([this] { Reload(); });
    }
    TBaseForm::changeEvent(event);
}

void TAlbumInfoForm::libraryChanged()
{
    // A closed window only waits to be freed, and combos that were never filled hold nothing
    // outdated: the first activation or a Show call will read them fresh.
    if (m_closed || (cbArtistA->count() == 0 && cbSamplerA->count() == 0))
        return;
    // Behind a running dialog (an import, a tool) the lists would be read
    // again at every step of it: they catch up once it has gone.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        // One filter on the dialog is enough. Further notices while it is open find the flag set
        // and add nothing, so a hundred changes still end in one reload.
        if (!m_stale && !m_blockingDialog) {
            m_blockingDialog = modal;
            modal->installEventFilter(this);
        }
        m_stale = true;
        return;
    }
    m_stale = false;
    RunLogged([this] { Reload(); });
}

bool TAlbumInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    // DeferredDelete is watched as well as Hide, for a dialog that is deleted without a hide being
    // seen first.
    if (watched == m_blockingDialog && (event->type() == QEvent::Hide || event->type() == QEvent::DeferredDelete)) {
        watched->removeEventFilter(this);
        m_blockingDialog = nullptr;
        m_catchUpQueued = true;
        // The catch-up waits for the event loop, so the dialog finishes its own event before the
        // lists are read. Until then m_catchUpQueued keeps RefreshPending() true. The flag is
        // tested again inside, because an activation in between may have reloaded already.
        QTimer::singleShot(0, this, [this] {
            m_catchUpQueued = false;
            if (m_stale)
                libraryChanged();
        });
    }
    return TBaseForm::eventFilter(watched, event);
}

bool TAlbumInfoForm::RefreshPending() const { return m_catchUpQueued || (m_libraryNotices && m_libraryNotices->isActive()); }

void TAlbumInfoForm::FormClose()
{
    TBaseForm::FormClose();
    // The callback runs once, even if FormClose is reached again.
    if (m_closed)
        return;
    // Set before the callback, so that a library notice arriving from then on no longer reloads
    // the lists.
    m_closed = true;
    if (m_onClose)
        m_onClose(this);
}

void TAlbumInfoForm::reject()
{
    // Merely hiding the window would not free it, since WA_DeleteOnClose acts on a close.
    close();
}

// Tracks and rows are emptied together because each row refers to its track by index; rows left
// behind would point into an empty list.
void TAlbumInfoForm::clearTracks(bool compilation)
{
    (compilation ? m_compilationTracks : m_normalTracks).Clear();
    (compilation ? lvSampler : lvNormal)->clear();
}

void TAlbumInfoForm::showTracks(bool compilation, int albumId)
{
    THourglass wait;
    TTrackDetailList& tracks = compilation ? m_compilationTracks : m_normalTracks;
    QTreeWidget* tree = compilation ? lvSampler : lvNormal;
    // The tracks are loaded by id and not from the combo's selection, so callers may pass an album
    // that the combo does not show as selected.
    albuminfo::LoadAlbumTracks(albumId, tracks);
    tree->clear();
    const QList<albuminfo::TColumn> columns = albuminfo::Columns(compilation);
    QList<QTreeWidgetItem*> items;
    items.reserve(tracks.Count());
    for (int i = 0; i < tracks.Count(); ++i) {
        auto* item = new TTextItem;
        for (int c = 0; c < columns.size(); ++c) {
            item->setText(c, albuminfo::CellText(*tracks.GetItem(i), columns.at(c)));
            // Artist and title stay left-aligned; the other columns are set to the right.
            if (columns.at(c) != albuminfo::colArtist && columns.at(c) != albuminfo::colTitle)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // The row keeps the index of its track because sorting moves rows but not the track list:
        // after a sort the top row may well carry index 7.
        item->setData(0, Qt::UserRole, i);
        items << item;
    }
    tree->addTopLevelItems(items);
    // The new rows arrive in the order of the track list, so a sorting chosen earlier is applied
    // again with its column and direction.
    if (tree->property("mmkSorted").toBool())
        tree->sortItems(tree->sortColumn(), tree->header()->sortIndicatorOrder());
    FitTreeColumns(tree, true, true);
}

// Leaves the albums of the artist offered and none selected. The library is read before m_filling
// is set, so a failing read cannot leave the handlers muted. The flag is false on return whatever
// it was before, so a caller that goes on to select an album must set it again.
void TAlbumInfoForm::fillAlbums(int artistId)
{
    TIdStringList albums;
    FillAlbumList(albums, artistId, true, -1);
    m_filling = true;
    FillCombo(cbAlbumA, albums);
    m_filling = false;
}

void TAlbumInfoForm::artistChanged()
{
    if (m_filling)
        return;
    RunLogged([this] {
        // The titles of the previous artist's album go at once, as no album is selected after the
        // change.
        clearTracks(false);
        m_filling = true;
        // Needed for the case without an artist, where fillAlbums does not run and the old albums
        // would stay on offer.
        cbAlbumA->clear();
        m_filling = false;
        const int artist = CurrentId(cbArtistA);
        if (artist != -1)
            fillAlbums(artist);
    });
}

// Runs for a choice by the user and also by direct call from Reload, which must have taken
// m_filling back before, or nothing would be loaded.
void TAlbumInfoForm::albumChanged()
{
    if (m_filling)
        return;
    RunLogged([this] {
        const int album = CurrentId(cbAlbumA);
        if (album == -1)
            clearTracks(false);
        else
            showTracks(false, album);
    });
}

// The counterpart of albumChanged for the other page, also called directly by Reload.
void TAlbumInfoForm::compilationChanged()
{
    if (m_filling)
        return;
    RunLogged([this] {
        const int album = CurrentId(cbSamplerA);
        if (album == -1)
            clearTracks(true);
        else
            showTracks(true, album);
    });
}

void TAlbumInfoForm::Reload()
{
    THourglass wait;
    // The ids are noted before the refill, which drops the selection; positions would not do, as
    // entries may have been added, removed or moved.
    const int artist = CurrentId(cbArtistA);
    const int album = CurrentId(cbAlbumA);
    TIdStringList list;
    FillArtistList(list, false, true, QString());
    m_filling = true;
    FillCombo(cbArtistA, list);
    m_filling = false;
    if (artist != -1) {
        m_filling = true;
        // Gives -1 when the artist is no longer listed, and setting that index selects nothing.
        const int at = cbArtistA->findData(artist);
        cbArtistA->setCurrentIndex(at);
        m_filling = false;
        if (at >= 0) {
            fillAlbums(artist);
            m_filling = true;
            // The album is looked up only after fillAlbums has put the artist's albums into the
            // combo.
            cbAlbumA->setCurrentIndex(album != -1 ? cbAlbumA->findData(album) : -1);
            m_filling = false;
        } else {
            m_filling = true;
            cbAlbumA->clear();
            m_filling = false;
        }
        // The selection was made with the handlers muted, so the titles are brought up to date
        // here. Example: artist 5 is still listed but its album 12 is gone; findData(12) gives -1,
        // no album is selected and albumChanged empties the list.
        albumChanged();
    }
    const int compilation = CurrentId(cbSamplerA);
    FillSamplerAlbumList(list, true);
    m_filling = true;
    FillCombo(cbSamplerA, list);
    m_filling = false;
    // The same steps as for the artist: select by id under the flag, then load. If the compilation
    // has gone, index -1 leads to an emptied list.
    if (compilation != -1) {
        m_filling = true;
        cbSamplerA->setCurrentIndex(cbSamplerA->findData(compilation));
        m_filling = false;
        compilationChanged();
    }
}

void TAlbumInfoForm::ShowArtist(int artistId)
{
    m_compilationMode = false;
    PageControl->setCurrentWidget(tsNormal);
    if (cbArtistA->count() == 0)
        Reload();
    m_filling = true;
    cbArtistA->setCurrentIndex(cbArtistA->findData(artistId));
    m_filling = false;
    // The muted selection does not run artistChanged, so its two steps, dropping the titles and
    // offering the albums, are done here.
    clearTracks(false);
    fillAlbums(artistId);
}

void TAlbumInfoForm::ShowAlbum(int albumId)
{
    // Read first, because the place decides which page and which combos are used.
    const albuminfo::TAlbumPlace place = albuminfo::ReadAlbumPlace(albumId);
    if (!place.Found) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("ShowAlbum: album %1 not in the library").arg(albumId));
        m_filling = true;
        // The combos keep their entries and lose only their selection; the page and the mode stay
        // as they were.
        for (QComboBox* c : {cbArtistA, cbAlbumA, cbSamplerA})
            c->setCurrentIndex(-1);
        m_filling = false;
        clearTracks(false);
        clearTracks(true);
        return;
    }
    // Must come before the selections below, since an id can only be found in a filled combo.
    if (cbArtistA->count() == 0 && cbSamplerA->count() == 0)
        Reload();
    m_compilationMode = place.Compilation;
    if (place.Compilation) {
        PageControl->setCurrentWidget(tsSampler);
        m_filling = true;
        cbSamplerA->setCurrentIndex(cbSamplerA->findData(albumId));
        m_filling = false;
        showTracks(true, albumId);
        return;
    }
    PageControl->setCurrentWidget(tsNormal);
    m_filling = true;
    cbArtistA->setCurrentIndex(cbArtistA->findData(place.ArtistID));
    m_filling = false;
    // The albums of this artist have to be in the combo before the album can be selected in it.
    fillAlbums(place.ArtistID);
    m_filling = true;
    cbAlbumA->setCurrentIndex(cbAlbumA->findData(albumId));
    m_filling = false;
    // The selections above were muted, so this call is what shows the titles.
    showTracks(false, albumId);
}
