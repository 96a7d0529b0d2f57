/*
 * Shows type-ahead rows from one TSearchResultList and turns the focused row into an action. The
 * model and the delegate read that list through a pointer, so ShowResults sorts the rows and then
 * resets the model to bring the view up to date. The list's own focused row decides what an action
 * works on: keys move it and syncFocus copies it into the view's selection, while a click sets it
 * from the clicked row. Actions that need files resolve the row through ResultFiles and pass them
 * to the host or the explorer. Filtering and showing a result close the pop-up and move the focus
 * to the track list.
 */
#include "SearchResultPopupForm.h"

#include "SearchBox.h"
#include "core/Logging.h"
#include "core/ui/IconSets.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"

#include <QAbstractListModel>
#include <QHash>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TSearchResultPopupForm";
constexpr int kPageRows = 8;
constexpr int kPlaylistLimit = 500;

// The program's icons are files: each one is read once.
QPixmap cachedIcon(int index, int size)
{
    static QHash<qint64, QPixmap> cache;
    // Index and size share one key, the size in the low 16 bits: index 2 at size 32 gives 2 *
    // 65536 + 32 = 131104. Keys stay distinct as long as the size is not negative and below 65536.
    const qint64 key = qint64(index) << 16 | size;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, LoadProgramIconPixmap(index, size));
    return *it;
}

// The paint code, the size hint and RowsHeight all take the row height from here; if one of them
// used another value, the text would shift or the window would no longer fit its rows.
int defaultRowHeight(const QWidget* w) { return QFontMetrics(w->font()).height() + 4; }
// Extra height for the caption above the first row of a group, scaled from 30 pixels at 96 dpi:
// 144 dpi gives 45, 120 dpi gives 37.5, rounded to 38.
int groupExtra(const QWidget* w) { return qRound(30 * w->logicalDpiY() / 96.0); }
} // namespace

// Asks for the key state at the moment of the call, because the Select methods get no key event.
// HandleBoxKey reads Ctrl from its event instead and does not come through here.
std::function<bool()> TSearchResultPopupForm::CtrlDown = [] {
    return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
};

// Unlike the other defaults this one acts; a host whose SearchBox() is null gets no focus change.
void TSearchPopupHost::FocusSearchBox()
{
    if (TSearchBox* box = SearchBox())
        box->setFocus(Qt::OtherFocusReason);
}

// A flat, read-only view of the form's rows. It is not told about single changes to the list, so
// whoever changes the rows must call Reset before the view can be relied on again.
class TSearchResultModel : public QAbstractListModel {
public:
    explicit TSearchResultModel(TSearchResultList* rows, QObject* parent) : QAbstractListModel(parent), m_rows(rows) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows->Count(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The view may still ask for a row that has left the list since the last reset.
        if (!index.isValid() || index.row() >= m_rows->Count())
            return {};
        const TSearchResultRow& r = m_rows->Row(index.row());
        if (role == Qt::DisplayRole)
            return r.DisplayText;
        // The painted texts can be cut off with an ellipsis, so the tool tip carries both in full.
        if (role == Qt::ToolTipRole)
            return r.DisplayText + r.SubText;
        return {};
    }
    // A reset also drops the view's current index and selection, which is why ShowResults calls
    // syncFocus after it.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TSearchResultList* m_rows;
};

// Paints a row as one line of text at the bottom of its cell; the first row of a group has its
// icon and caption in the extra space above that line.
class TSearchResultDelegate : public QStyledItemDelegate {
public:
    TSearchResultDelegate(TSearchResultList* rows, QWidget* form) : QStyledItemDelegate(form), m_rows(rows), m_form(form) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int base = defaultRowHeight(m_form);
        const bool start = index.row() < m_rows->Count() && m_rows->Row(index.row()).GroupStart;
        // With a font height of 16 at 96 dpi a plain row is 20 pixels high and a group's first row
        // 50. RowsHeight adds up the same values.
        return QSize(option.rect.width(), base + (start ? groupExtra(m_form) : 0));
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() >= m_rows->Count())
            return;
        const TSearchResultRow& r = m_rows->Row(index.row());
        const QRect cell = option.rect;
        const int base = defaultRowHeight(m_form);
        p->save();
        p->fillRect(cell, Qt::white);
        // Only the text line is highlighted, not the caption above it. QRect::bottom() is the last
        // pixel inside, hence the + 1: a 50-pixel cell from 100 to 149 with a 20-pixel line is
        // filled from 130 to 149.
        if (option.state & QStyle::State_Selected)
            p->fillRect(QRect(cell.left(), cell.bottom() - base + 1, cell.width(), base), QColor(170, 219, 251));
        // The grey strip is painted after the highlight and covers its first 30 pixels, so the
        // selection seems to start beside the strip.
        p->fillRect(QRect(cell.left(), cell.top(), 30, cell.height()), QColor(238, 238, 238));
        p->setPen(QColor(226, 226, 226));
        p->drawLine(cell.left() + 29, cell.top(), cell.left() + 29, cell.bottom());
        p->setPen(QColor(232, 232, 232));
        p->drawLine(cell.left() + 28, cell.top(), cell.left() + 28, cell.bottom());
        QFont f = option.font;
        if (r.GroupStart) {
            const QPixmap icon = cachedIcon(r.IconIndex, LargeIconSize());
            if (!icon.isNull())
                p->drawPixmap(cell.left() + 5, cell.top() + 5, icon);
            QFont small = f;
            // A font set in pixels reports a point size of -1, and setPointSizeF needs a positive
            // value; such a font keeps its size for the caption.
            if (small.pointSizeF() > 1)
                small.setPointSizeF(small.pointSizeF() - 1);
            p->setFont(small);
            p->setPen(Qt::black);
            p->drawText(QRect(cell.left() + 35, cell.top() + 4, cell.width() - 40, groupExtra(m_form) - 6),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, r.GroupCaption);
        }
        p->setFont(f);
        const QFontMetrics fm(f);
        // Counted from the bottom of the cell, so the text sits in the same place in plain rows
        // and in the higher first rows of a group.
        const int baseline = cell.bottom() - 2 - fm.descent();
        // The 40 pixels are the 35 of the left indent and 5 left free at the right; a cell
        // narrower than that gives width 0, not a negative one.
        const QString display = fm.elidedText(r.DisplayText, Qt::ElideRight, std::max(0, cell.width() - 40));
        p->setPen(r.DirectMatch ? QColor(Qt::blue) : QColor(Qt::black));
        p->drawText(cell.left() + 35, baseline, display);
        // The grey sub text follows the display text after one blank and gets what is left of the
        // line. In a cell from 0 to 353 with 100 pixels for the text and the blank, it starts at
        // 135 and has 218 pixels; a long display text can leave it none.
        const int x = cell.left() + 35 + fm.horizontalAdvance(display + QLatin1Char(' '));
        p->setPen(QColor(158, 158, 158));
        p->drawText(x, baseline, fm.elidedText(r.SubText, Qt::ElideRight, std::max(0, cell.right() - x)));
        p->restore();
    }

private:
    TSearchResultList* m_rows;
    QWidget* m_form;
};

TSearchResultPopupForm::TSearchResultPopupForm(TSearchPopupHost* host, TMP3Explorer* explorer, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_host(host), m_explorer(explorer)
{
    setObjectName(QStringLiteral("TSearchResultPopupForm"));
    // The window flag, this attribute and the two NoFocus policies work together to keep the
    // keyboard in the search box while the user goes on typing; dropping one of them can let the
    // pop-up take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(354, 446);
    m_maxHeight = 446;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelTreeview"));
    auto* panelLay = new QVBoxLayout(panel);
    panelLay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(panel);
    m_view = new QListView(panel);
    m_view->setObjectName(QStringLiteral("ResultTree"));
    m_view->setFocusPolicy(Qt::NoFocus);
    // The first rows of groups are higher than the others, so the view must ask the delegate for
    // each size.
    m_view->setUniformItemSizes(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new TSearchResultModel(&m_rows, this);
    m_view->setModel(m_model);
    // A view does not take ownership of its delegate; the form is the parent that deletes it.
    m_view->setItemDelegate(new TSearchResultDelegate(&m_rows, this));
    panelLay->addWidget(m_view);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& i) { m_rows.SetFocused(i.row()); });
    // The focused row is set before the action because both actions read it from the list, not
    // from the view. Shift chooses the filter, as Shift+Enter does in HandleBoxKey.
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        m_rows.SetFocused(i.row());
        if (QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
            FilterByFocusedResult();
        else
            ShowFocusedResultInList();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = m_view->indexAt(pos);
        // A right click on empty space still opens the menu, whose entries then work on the row
        // focused before.
        if (i.isValid()) {
            m_rows.SetFocused(i.row());
            syncFocus();
        }
        m_menu->popup(m_view->viewport()->mapToGlobal(pos));
    });
    buildMenu();
}

TSearchResultPopupForm::~TSearchResultPopupForm() = default;

// Runs once, from the constructor, so the host must already be able to answer CanAddToCD and the
// two reasons at that time. The library entries are not made here but at each show.
void TSearchResultPopupForm::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [this](QMenu* menu, const char* name, const QString& caption, int image, const QKeySequence& keys,
                      std::function<void()> run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (image >= 0)
            a->setIcon(QIcon(LoadProgramIconPixmap(image, 16)));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return a;
    };
    add(m_menu, "mnShowResult", tr("Ersten Treffer anzeigen"), 172, QKeySequence(Qt::Key_Return),
        [this] { ShowFocusedResultInList(); });
    add(m_menu, "mnSearch", tr("Suche anwenden"), 194, QKeySequence(Qt::SHIFT | Qt::Key_Return),
        [this] { FilterByFocusedResult(); });
    m_menu->addSeparator();
    add(m_menu, "mnPlay", tr("Abspielen"), 129, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PlayFirstResult(); });
    add(m_menu, "mnPlaylist", tr("An das Ende der aktive Playliste anfügen"), 131, QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { SendToPlaylist(false); });
    add(m_menu, "mnPlaylistNext", tr("Als nächsten Titel in aktive Playliste einfügen"), 131,
        QKeySequence(Qt::CTRL | Qt::Key_E), [this] { SendToPlaylist(true); });
    add(m_menu, "mnNewPlaylist", tr("In neue Playliste einfügen"), 131, QKeySequence(), [this] {
        // A cancelled question ends the action here, so the files do not land in the play-list
        // that was active before.
        if (m_host && m_host->NewPlaylist())
            SendToPlaylist(false);
    });
    QAction* top = add(m_menu, "mnAddCDTop", tr("An den Anfang der CD einfügen"), 0, QKeySequence(), [this] { AddToCD(true); });
    top->setToolTip(top->text());
    QAction* bottom = add(m_menu, "mnAddCDBottom", tr("An das Ende der CD anfügen"), 0, QKeySequence(), [this] { AddToCD(false); });
    const bool cd = m_host && m_host->CanAddToCD();
    top->setEnabled(cd);
    bottom->setEnabled(cd);
    // Targets the host does not have stay visible but off, with the reason.
    auto unavailable = [this](const char* name, const QString& reason) {
        // An empty reason means that the host supports the action, and the entry stays as it is.
        if (reason.isEmpty())
            return;
        if (QAction* a = m_menu->findChild<QAction*>(QLatin1String(name))) {
            a->setEnabled(false);
            a->setToolTip(reason);
            a->setStatusTip(reason);
        }
    };
    if (m_host) {
        unavailable("mnPlay", m_host->PlayUnavailableReason());
        for (const char* n : {"mnPlaylist", "mnPlaylistNext", "mnNewPlaylist"})
            unavailable(n, m_host->PlaylistUnavailableReason());
    }
    m_libraryMenu = m_menu->addMenu(QIcon(LoadProgramIconPixmap(112, 16)), tr("Hinzufügen zu Bibliothek"));
    m_libraryMenu->setObjectName(QStringLiteral("mnLibrary"));
    // This entry and the separator after it must stay the first two of the submenu, because
    // BuildLibraryMenu keeps exactly these and replaces what follows.
    add(m_libraryMenu, "mnNewLibrary", tr("Neue Bibliothek..."), 125, QKeySequence(), [this] { AddToLibrary(-1); });
    m_libraryMenu->addSeparator();
    m_menu->addSeparator();
    add(m_menu, "mnCancelSearch", tr("Suche zurücksetzen"), 125, QKeySequence(), [this] { CancelSearch(); });
}

void TSearchResultPopupForm::BuildLibraryMenu()
{
    // The loop walks a copy of the action list, so removing entries does not shift the indexes.
    const QList<QAction*> actions = m_libraryMenu->actions();
    for (int i = 2; i < actions.size(); ++i) {
        m_libraryMenu->removeAction(actions.at(i));
        // removeAction only detaches the entry; without the deletion, old entries would pile up in
        // the menu that owns them.
        actions.at(i)->deleteLater();
    }
    if (!m_host)
        return;
    for (const auto& [name, id] : m_host->Libraries()) {
        QString caption = name;
        // A single & in a menu caption marks the shortcut letter and is not shown, so "Rock & Pop"
        // is passed as "Rock && Pop".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = m_libraryMenu->addAction(QIcon(LoadProgramIconPixmap(112, 16)), caption);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, libraryId = id] { AddToLibrary(libraryId); });
    }
}

// Reads the libraries again at each show, so those added or renamed in the meantime appear.
void TSearchResultPopupForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    BuildLibraryMenu();
}

void TSearchResultPopupForm::AddResult(int iconIndex, const QString& displayText, const QString& subText,
                                       const QString& groupCaption, const QString& artist, const QString& album,
                                       const QString& title, int kind, bool direct, bool extraArtistMatch)
{
    m_rows.AddResult(iconIndex, displayText, subText, groupCaption, artist, album, title, kind, direct, extraArtistMatch);
}

void TSearchResultPopupForm::ClearResults()
{
    m_rows.ClearResults();
    // Resets at once, since the view would otherwise keep indexes to rows that are gone.
    m_model->Reset();
}

int TSearchResultPopupForm::RowsHeight() const
{
    // Starts with 10 spare pixels. Three rows of 20 pixels, one of them starting a group at 96
    // dpi, need 10 + 60 + 30 = 100.
    int h = 10;
    const int base = defaultRowHeight(this);
    for (int i = 0; i < m_rows.Count(); ++i)
        h += base + (m_rows.Row(i).GroupStart ? groupExtra(this) : 0);
    return h;
}

// Takes effect at once on the rows present; ShowResults applies the same limit to later results.
void TSearchResultPopupForm::SetMaxHeight(int height)
{
    m_maxHeight = height;
    resize(width(), std::min(m_maxHeight, RowsHeight()));
}

void TSearchResultPopupForm::ShowResults()
{
    // The order of steps matters: the rows are sorted before the reset so that the view reads
    // their final order, and the selection is set last because the reset clears it.
    m_rows.SortRows();
    m_model->Reset();
    if (!isVisible())
        show();
    raise();
    resize(width(), std::min(RowsHeight(), m_maxHeight));
    syncFocus();
}

void TSearchResultPopupForm::PlaceBelow(QWidget* anchor)
{
    if (!anchor)
        return;
    // The pop-up is a window of its own, so it needs screen coordinates; the point is just under
    // the anchor's lower left corner.
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    resize(anchor->width(), height());
}

// Copies the list's focused row to the view, never the other way round. Each change of the focus
// by key must end here, or the highlight stays on the old row.
void TSearchResultPopupForm::syncFocus()
{
    const int row = m_rows.Focused();
    if (row < 0) {
        m_view->clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(i);
    m_view->viewport()->update();
}

// Only the sign of step counts, the distance is in count; ctrl goes to the list unchanged.
void TSearchResultPopupForm::moveBy(int step, int count, bool ctrl)
{
    if (step > 0)
        m_rows.MoveDown(count, ctrl);
    else
        m_rows.MoveUp(count, ctrl);
    syncFocus();
}

void TSearchResultPopupForm::SelectNext() { moveBy(1, 1, CtrlDown()); }
void TSearchResultPopupForm::SelectPrevious() { moveBy(-1, 1, CtrlDown()); }
void TSearchResultPopupForm::SelectNextPage() { moveBy(1, kPageRows, CtrlDown()); }
void TSearchResultPopupForm::SelectPreviousPage() { moveBy(-1, kPageRows, CtrlDown()); }

bool TSearchResultPopupForm::HandleBoxKey(QKeyEvent* e)
{
    // While the pop-up is hidden the search box keeps all its keys, including Enter and Escape.
    if (!isVisible())
        return false;
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    switch (e->key()) {
    case Qt::Key_Down: moveBy(1, 1, ctrl); return true;
    case Qt::Key_Up: moveBy(-1, 1, ctrl); return true;
    case Qt::Key_PageDown: moveBy(1, kPageRows, ctrl); return true;
    case Qt::Key_PageUp: moveBy(-1, kPageRows, ctrl); return true;
    case Qt::Key_Escape: closeToBox(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->modifiers() & Qt::ShiftModifier)
            FilterByFocusedResult();
        else
            ShowFocusedResultInList();
        return true;
    // The key counts as used even when no row is focused and no menu opens.
    case Qt::Key_Menu: ShowContextMenu(QPoint(-1, -1)); return true;
    default: return false;
    }
}

void TSearchResultPopupForm::keyPressEvent(QKeyEvent* e)
{
    if (!HandleBoxKey(e))
        QWidget::keyPressEvent(e);
}

void TSearchResultPopupForm::closeToBox()
{
    close();
    if (m_host)
        m_host->FocusSearchBox();
}

// No focused row, no match and a failed query all give an empty result; exceptions are logged and
// go no further, so callers need only test whether Files is empty.
TSearchResultFiles TSearchResultPopupForm::ResultFiles(int limit, const QString& order) const
{
    const TSearchResultRow* row = m_rows.FocusedRow();
    if (!row)
        return {};
    try {
        TSettings* s = GlobalSettings();
        // Without settings the search includes further artists.
        return GetResultFiles(*row, limit, order, s ? s->SearchMoreArtists : true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetResultFiles"), &e);
        return {};
    }
}

void TSearchResultPopupForm::PlayFirstResult()
{
    // One file is enough here. The pop-up stays open, and the focus returns to the box even if
    // nothing was found.
    const TSearchResultFiles f = ResultFiles(1);
    if (!f.Files.isEmpty() && m_host)
        m_host->PlayFile(f.Files.first());
    if (m_host)
        m_host->FocusSearchBox();
}

void TSearchResultPopupForm::SendToPlaylist(bool asNext)
{
    // At most kPlaylistLimit (500) files are sent, however many the row stands for.
    const TSearchResultFiles f = ResultFiles(kPlaylistLimit);
    if (!f.Files.isEmpty() && m_host)
        m_host->AddFilesToPlaylist(f.Files, asNext);
    if (m_host)
        m_host->FocusSearchBox();
}

void TSearchResultPopupForm::AddToCD(bool atStart)
{
    const TSearchResultFiles f = ResultFiles(kPlaylistLimit);
    if (!f.Files.isEmpty() && m_host && m_host->CanAddToCD())
        m_host->AddFilesToCD(f.Files, atStart);
    if (m_host)
        m_host->FocusSearchBox();
}

void TSearchResultPopupForm::AddToLibrary(int libraryId)
{
    if (!m_host)
        return;
    // Here -1 asks the host for a new library; if the host answers -1 as well, the user cancelled
    // and nothing is changed. For an existing library BeginTrans is called before its tracks are
    // touched.
    if (libraryId == -1) {
        libraryId = m_host->NewLibrary();
        if (libraryId == -1)
            return;
    } else if (m_explorer) {
        m_explorer->BeginTrans();
    }
    const TSearchResultFiles f = ResultFiles(kPlaylistLimit);
    if (!f.Files.isEmpty())
        m_host->ModifyLibraryTracks(f.TrackIds, f.AlbumIds, true, libraryId);
}

void TSearchResultPopupForm::applyResultFilter(const QString& artist, const QString& album, const QString& title)
{
    if (m_explorer) {
        // The filter text must be in place before the refresh is requested, since the refresh is
        // what makes it show.
        m_explorer->SetSearchResultFilter(SearchResultFilterText(artist, album, title));
        m_explorer->RequestTreeRefresh();
    }
    if (m_host && m_host->SearchBox())
        m_host->SearchBox()->SetSearchActive(true);
    if (m_host)
        m_host->FocusTrackList();
    close();
}

void TSearchResultPopupForm::FilterByFocusedResult()
{
    const TSearchResultRow* row = m_rows.FocusedRow();
    if (!row)
        return;
    applyResultFilter(row->RowArtist, row->RowAlbum, row->RowTitle);
}

void TSearchResultPopupForm::ShowFocusedResultInList()
{
    const TSearchResultRow* row = m_rows.FocusedRow();
    if (!row)
        return;
    const bool fsView = m_explorer && m_explorer->DisplayMode() == 1;
    // In display mode 1 the first hit is chosen by file name; otherwise the default order applies.
    const TSearchResultFiles f = ResultFiles(1, fsView ? QStringLiteral("filename+sourcefilename") : QString());
    if (!f.Files.isEmpty() && m_explorer) {
        // A row with neither album nor title stands for an artist as a whole, and GotoTrack is
        // told so.
        const bool artistRow = row->RowAlbum.isEmpty() && row->RowTitle.isEmpty();
        const int track = f.FileTrackIds.first();
        if (!m_explorer->GotoTrack(QString(), track, false, artistRow)) {
            // The title is filtered out: drop the filter and look again.
            TSearchBox* box = m_host ? m_host->SearchBox() : nullptr;
            // The typed text is saved before the reset and put back after the second attempt, so
            // the user does not lose it with the filter.
            const QString text = box ? box->currentText() : QString();
            if (m_explorer->IsFilterActive() && m_host)
                m_host->ResetQuickSearch(true);
            m_explorer->GotoTrack(QString(), track, false, artistRow);
            if (box)
                box->setEditText(text);
        }
    }
    close();
    if (m_host)
        m_host->FocusTrackList();
    // Comes after a possible reset: the box shows an applied search only if a result filter is
    // still set.
    if (m_host && m_host->SearchBox() && m_explorer)
        m_host->SearchBox()->SetSearchActive(!m_explorer->SearchResultFilter().isEmpty());
}

void TSearchResultPopupForm::CancelSearch()
{
    close();
    // An applied filter is removed through the host; with none applied there is only typed text to
    // clear.
    if (m_explorer && m_explorer->IsFilterActive() && m_host)
        m_host->ResetQuickSearch(true);
    else if (m_host && m_host->SearchBox())
        m_host->SearchBox()->setEditText(QString());
}

bool TSearchResultPopupForm::ShowContextMenu(QPoint position)
{
    // Returns false without opening a menu if it should appear at the focused row and there is
    // none.
    if (position == QPoint(-1, -1)) {
        const int row = m_rows.Focused();
        if (row < 0)
            return false;
        const QRect r = m_view->visualRect(m_model->index(row, 0));
        m_menu->popup(m_view->viewport()->mapToGlobal(r.bottomLeft()));
        return true;
    }
    m_menu->popup(position);
    return true;
}

QStringList TSearchResultPopupForm::DumpLines() const
{
    QStringList r;
    for (int i = 0; i < m_rows.Count(); ++i) {
        const TSearchResultRow& row = m_rows.Row(i);
        if (row.GroupStart)
            r << QStringLiteral("group|") + row.GroupCaption;
        // The texts go into one arg() call, which replaces all places in a single pass; with
        // chained calls a title containing "%3" would be taken for a place to fill.
        r << QStringLiteral("row|%1|%2|%3|%4|%5")
                 .arg(QString::number(row.RowKind), row.DisplayText, row.SubText,
                      row.DirectMatch ? QStringLiteral("1") : QStringLiteral("0"),
                      i == m_rows.Focused() ? QStringLiteral("*") : QString());
    }
    return r;
}
