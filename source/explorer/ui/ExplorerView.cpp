/*
 * Shows a node model as a tree or a flat list, and turns painting, editing, sorting, rating and
 * drag and drop into calls to the explorer. The model holds the true focus, selection and
 * expansion; the view mirrors them, and the m_syncing flag keeps either side from echoing the
 * other. An edit starts in TExplorerView::edit(), gets its editor from the delegate's link, is
 * written through FinishEdit() and setModelData(), and ends in closeEditor(), which hands the
 * result to the explorer. Nodes are remembered by id, because a rebuild may remove them at any
 * time. The free functions at the end load and store the column layout.
 */
#include "explorer/ui/ExplorerView.h"

#include "core/DragData.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/ui/IconSets.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "database/Settings.h"
#include "explorer/ExplorerLayoutOptions.h"
#include "explorer/FileDragDrop.h"
#include "explorer/ListColumns.h"
#include "explorer/ListSortOrder.h"
#include "explorer/MP3Explorer.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

const char* const kSender = "TExplorerView";
const char* const kNodeMime = "application/x-melomark-nodes";

// The lowest byte is red and the third is blue, the reverse of the usual RGB order: 0x0000FF gives
// pure red and 0xE1E1FF a pale red (255, 225, 225).
QColor fromBGR(TMmkColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The star bar: five stars of 15 pixels, drawn once per colour.
const QPixmap& starPixmap(bool hover)
{
    static QPixmap stars[2];
    QPixmap& pm = stars[hover ? 1 : 0];
    // The null test makes the first call draw the picture; later calls return the same one. A
    // widget application must exist by then, as a QPixmap needs it.
    if (pm.isNull()) {
        pm = QPixmap(75, 15);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? QColor(255, 140, 0) : QColor(230, 180, 0));
        for (int s = 0; s < 5; ++s) {
            QPainterPath path;
            const QPointF c(s * 15 + 7.5, 7.5);
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the outer radius 7.4 and the
                // inner radius 3.0. Point 0 lies at -90 degrees, so the star stands on two tips
                // with one pointing up. Star 2 has its centre at x = 2 * 15 + 7.5 = 37.5.
                const double r = (i % 2) ? 3.0 : 7.4;
                const double a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                if (i == 0)
                    path.moveTo(pt);
                else
                    path.lineTo(pt);
            }
            path.closeSubpath();
            p.drawPath(path);
        }
    }
    return pm;
}

// The explorer's icons at 16 pixels, each read once (a missing picture
// stays null and is logged once).
const QPixmap& explorerIcon(int index)
{
    static QHash<int, QPixmap> cache;
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, LoadProgramIconPixmap(index, 16));
    // The reference points into the hash, and a later insert may move the entries. Use it before
    // asking for another icon, as paint() does.
    return *it;
}

// The internal drag data: the files for other programs plus the node ids
// of the dragging control.
class TExplorerDragData : public TMP3DataObject {
public:
    TExplorerDragData(const QStringList& files, const QByteArray& nodes) : TMP3DataObject(files), m_nodes(nodes) {}
    // The node format has to be known to all three overrides: a drop target asks for formats() or
    // hasFormat() first and calls for the data afterwards.
    QStringList formats() const override { return TMP3DataObject::formats() << QString::fromLatin1(kNodeMime); }
    bool hasFormat(const QString& mimeType) const override
    {
        return mimeType == QLatin1String(kNodeMime) || TMP3DataObject::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == QLatin1String(kNodeMime))
            return m_nodes;
        return TMP3DataObject::retrieveData(mimeType, type);
    }

private:
    QByteArray m_nodes;
};

void showError(const QString& text)
{
    TQuestion q;
    q.Text = text;
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
}

} // namespace

int StarBarWidth(int halfStars)
{
    // Ratings outside the scale are clamped here, so callers may pass unchecked values.
    halfStars = qBound(0, halfStars, 10);
    // Round-half-to-even of 7.5 × h, plus one pixel for odd counts.
    const double exact = 15.0 * halfStars / 2.0;
    // nearbyint follows the current rounding mode, which is half-to-even by default. One half star
    // gives 7.5, rounded to 8, plus 1 = 9 pixels; three give 22.5, rounded to 22, plus 1 = 23; ten
    // give the full 75.
    int w = int(std::nearbyint(exact));
    if (halfStars % 2)
        w += 1;
    return w;
}

QString ListPaintedText(const QString& text, int column)
{
    if (column != 24 && column != 28)
        return text;
    QString t = text;
    // The pair is replaced before its single characters, otherwise one Windows line break would
    // show two signs.
    t.replace(QLatin1String("\r\n"), QString(QChar(0x21A9)));
    t.replace(QLatin1Char('\r'), QChar(0x21A9));
    t.replace(QLatin1Char('\n'), QChar(0x21A9));
    // The limit and the cut differ: a text of 255 characters is painted whole, one of 256 becomes
    // 250 characters plus three dots. The stored text is untouched, as this works on a copy.
    if (t.size() >= 256)
        t = t.left(250) + QStringLiteral("...");
    return t;
}

// Picks the icon number of a tree node, or -1 for none. The display mode and the top node are
// settled before the node's data is looked at, so they need no data. After that the album is
// tested before the artist, which means that a node carrying both ids gets an album icon.
int TreeImageIndex(const TMP3Explorer& explorer, const TExplorerNode* node)
{
    if (!node)
        return -1;
    if (explorer.DisplayMode() == 1)
        return 90;
    if (node == explorer.Tree()->GetFirst() && node->Parent == explorer.Tree()->Root())
        return explorer.IsFilterActive() || explorer.ShowOnlyReviewed() || explorer.ShowTodoAlbum() ||
                       explorer.ShowTodoArtist()
                   ? 88
                   : 122;
    const TNodeData* d = node->Data.get();
    if (!d)
        return -1;
    if (d->AlbumID != -1) {
        // Later tests overrule earlier ones, so the order is a ranking. An album that has an MBID,
        // is ambiguous and is also complete goes 2, 17, 4 and ends as 3. The artist branch below
        // works the same way, with reviewed at the top.
        int i = 2;
        if (!d->AlbumMBID.isEmpty() || !d->AlbumDGID.isEmpty())
            i = 17;
        if (d->AlbumAmbiguous)
            i = 4;
        if (d->AlbumReviewed)
            i = 6;
        if (d->Complete)
            i = 3;
        return i;
    }
    if (d->ArtistID != -1) {
        int i = 20;
        if (!d->ArtistMBID.isEmpty() || !d->ArtistDGID.isEmpty())
            i = 24;
        if (d->ArtistAmbiguous)
            i = 21;
        if (d->ArtistReviewed)
            i = 23;
        return i;
    }
    if (d->IsFolder)
        return d->ID == 3 ? 180 : (d->Sampler ? 36 : 8);
    return -1;
}

// Picks the icon number of a title; -1 means a row without one. Each later test overrules the
// result so far, so the order runs from the weakest sign to the strongest. A protected title of
// quality 2 goes 188, 116, 65; if the player reports state 1 it becomes 129, and if its file is
// missing it ends as 191.
int ListImageIndex(const TMP3Explorer& explorer, const TExplorerNode* node)
{
    if (!node || !node->Track)
        return -1;
    const TMP3Item* t = node->Track.get();
    int i = 188;
    if (t->IsProtected)
        i = 116;
    // An unset quality counts as 0, which matches none of the cases and leaves the icon as it was.
    const int quality = t->Quality.isValid() ? t->Quality.toInt() : 0;
    if (quality == 1)
        i = 70;
    else if (quality == 2)
        i = 65;
    else if (quality == 3)
        i = 69;
    if (explorer.HighlightLibraryID() != -1 && explorer.HighlightMap().contains(QString::number(t->TrackID)))
        i = 98;
    if (explorer.DisplayMode() == 1 && t->FolderID == 3)
        i = 180;
    // A title without a file name keeps this icon, as both remaining tests ask for a name.
    if (t->FileName.isEmpty())
        i = 97;
    // The hook is optional: while nobody has set it, the player has no influence on the icon.
    if (ExplorerPlayerFileState && !t->FileName.isEmpty()) {
        const int state = ExplorerPlayerFileState(t->FileName);
        if (state == 1)
            i = 129;
        else if (state == 2)
            i = 128;
    }
    const TSettings* s = GlobalSettings();
    // The file test stands last in the condition, so the disk is touched only if the setting asks
    // for it, the program is not closing and there is a name to look for.
    if (s && s->CheckForExistingFiles && !IsApplicationTerminating() && !t->FileName.isEmpty() &&
        ExplorerFileMissing(t->FileName))
        i = 191;
    return i;
}

std::function<int(const QString& fileName)> ExplorerPlayerFileState;

bool ExplorerFileMissing(const QString& fileName)
{
    // One name and its result for the whole process: painting asks for the
    // same row many times, and the test may touch slow drives.
    static QString lastName;
    static bool lastMissing = false;
    // A repeated question for the same name gets the stored answer, so a file that appears or
    // vanishes is noticed only after another name has been asked for. An empty name is tested
    // afresh each time, as lastName also starts out empty.
    if (fileName == lastName && !lastName.isEmpty())
        return lastMissing;
    lastName = fileName;
    // The drive comes first: if it is not available, the file itself is not looked up.
    lastMissing = !(IsDriveAvailable(fileName) && WideFileExistsEx(fileName));
    return lastMissing;
}

// ---- the delegate ---------------------------------------------------------------------------------

TExplorerDelegate::TExplorerDelegate(TExplorerView* view, TMP3Explorer* explorer, bool isList)
    : QStyledItemDelegate(view), m_view(view), m_explorer(explorer), m_isList(isList)
{
}

// Chooses the text colour by letting later conditions overrule earlier ones. In the list, a
// deleted preview title takes the deleted colour, and a title without a file name turns grey
// whatever else it is. Two columns then have colours of their own, and titles on the explorer's
// clipboard are made paler at the end, whichever colour was chosen. The tree ranks folder, preview
// and deleted in the same manner.
QColor TExplorerDelegate::TextColor(const TExplorerNode* node, int column, bool selected) const
{
    const TExplorerColors& c = m_view->Colors;
    TMmkColor color = selected ? c.NormalHighlight : c.Normal;
    QColor result;
    if (m_isList) {
        const TMP3Item* t = node ? node->Track.get() : nullptr;
        if (t) {
            if (t->Preview)
                color = selected ? c.PreviewHighlight : c.Preview;
            if (t->Deleted)
                color = selected ? c.DeletedHighlight : c.Deleted;
            if (t->FileName.isEmpty())
                color = selected ? 0x646464 : 0x808080;
            // The margin leaves out small differences. With a bitrate of 320, an estimate of 305
            // turns the text red, while 306 does not. CellFont() has no margin and makes an
            // estimate of 319 bold already.
            if (column == 35 && t->EstimatedBitrate > 0 && t->EstimatedBitrate < t->Bitrate - 14)
                color = selected ? 0xE1E1FF : 0x0000FF;
            if (column == 36 && t->AlbumArtist.isEmpty())
                color = selected ? 0xE6E6E6 : 0xB4B4B4;
            if (m_explorer->FClipboardTracks && m_explorer->FClipboardTracks->Count() > 0 &&
                m_explorer->FClipboardTracks->IndexOfKey(QString::fromUtf8(t->GetKey())) >= 0) {
                // Adds 75 to a channel without passing 255: 100 becomes 175, 180 becomes 255, and
                // 200 goes straight to 255. The unsigned channels therefore cannot carry over into
                // their neighbours when they are put together again.
                const auto pale = [](TMmkColor ch) { return ch <= 180 ? ch + 75 : 255u; };
                color = pale(color & 0xFF) | (pale((color >> 8) & 0xFF) << 8) | (pale((color >> 16) & 0xFF) << 16);
            }
        }
        result = fromBGR(color);
    } else {
        const TNodeData* d = node ? node->Data.get() : nullptr;
        if (d) {
            if (d->IsFolder)
                color = selected ? c.FolderHighlight : c.Folder;
            if (d->Preview)
                color = selected ? c.PreviewHighlight : c.Preview;
            if (d->Deleted)
                color = selected ? c.DeletedHighlight : c.Deleted;
        }
        result = fromBGR(color);
    }
    return result;
}

// Gives the cell's background before any selection is painted. The tree, a list without two-colour
// rows and rows without a title use the plain background. Otherwise both row colours have a second
// shade for the focused column, which is why currentChanged() repaints the whole viewport when the
// column moves.
QColor TExplorerDelegate::BackColor(const TExplorerNode* node, int column) const
{
    const TExplorerColors& c = m_view->Colors;
    if (!m_isList || !c.BicolorRows)
        return fromBGR(c.Background);
    if (!node || !node->Track)
        return fromBGR(c.Background);
    const bool focusedColumn = column == m_view->Model()->FocusedColumn();
    // The first row counts as row 1 (odd).
    const bool odd = (node->Row % 2) == 0;
    if (odd)
        return fromBGR(focusedColumn ? c.SelectedColumn : c.BackColumn);
    return fromBGR(focusedColumn ? c.SelectedColumn2 : c.BackColumn2);
}

QFont TExplorerDelegate::CellFont(const TExplorerNode* node, int column, const QFont& base) const
{
    QFont f = base;
    if (!node)
        return f;
    if (m_isList) {
        const TMP3Item* t = node->Track.get();
        if (!t)
            return f;
        // Sets the weight both ways, so a base font that is bold does not carry over to ordinary
        // titles. The tests below can only add to it.
        f.setBold(t->Highlighted);
        if (column == 35 && t->EstimatedBitrate > 0 && t->EstimatedBitrate < t->Bitrate)
            f.setBold(true);
        if (column == 36 && t->AlbumArtist.isEmpty())
            f.setItalic(true);
    } else if (node->Data && node->Data->Highlighted) {
        f.setBold(true);
        // A font whose size was set in pixels reports -1 here and keeps its size.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() + 1);
    }
    return f;
}

// Paints a cell in layers, each over the one before: background, selection, icon, text or stars,
// and last the line that marks the track numbering. Cells without a node are left to the base
// class.
void TExplorerDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TExplorerNode* node = m_view->Model()->NodeOf(index);
    if (!node || !index.isValid()) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    const int column = index.column();
    // The model's own flag decides, not the style option's state, so the paint agrees with the
    // model even if the view's selection has yet to follow.
    const bool selected = node->Selected;
    p->save();
    // Background: two-colour rows, with or without a gradient.
    const QColor back = BackColor(node, column);
    if (m_isList && m_view->Colors.BicolorRows && m_view->Colors.BicolorRowsGradient && node->Track) {
        QLinearGradient g(option.rect.topLeft(), option.rect.bottomLeft());
        // LightenColor works on the packed colour with red lowest, so the QColor is packed that
        // way before the call and unpacked after it.
        const TMmkColor bgr = TMmkColor(back.red()) | (TMmkColor(back.green()) << 8) | (TMmkColor(back.blue()) << 16);
        g.setColorAt(0, back);
        g.setColorAt(1, fromBGR(TMP3Explorer::LightenColor(bgr)));
        p->fillRect(option.rect, g);
    } else {
        p->fillRect(option.rect, back);
    }
    if (selected) {
        QColor hl = option.palette.color(QPalette::Highlight);
        // Without the focus the highlight lets the row colour shine through, which tells the
        // active view from the other one.
        if (!m_view->hasFocus())
            hl.setAlpha(170);
        p->fillRect(option.rect, hl);
    }
    // Image of the first column.
    QRect textRect = option.rect.adjusted(2, 0, -2, 0);
    const int image = column == 0 ? (m_isList ? ListImageIndex(*m_explorer, node) : TreeImageIndex(*m_explorer, node)) : -1;
    if (image >= 0) {
        const QPixmap& icon = explorerIcon(image);
        if (!icon.isNull())
            p->drawPixmap(textRect.left(), option.rect.top() + (option.rect.height() - 16) / 2, icon);
        // The text moves by the 16 pixels of the icon and a gap of 2 even if the picture could not
        // be loaded, so that the texts stay in line.
        textRect.setLeft(textRect.left() + 18);
    }
    if (!(m_isList && column == ColRating)) {
        QString text = index.data(Qt::DisplayRole).toString();
        if (m_isList)
            text = ListPaintedText(text, column);
        if (m_isList && column == ColAlbumArtist && node->Track && text.isEmpty())
            text = tr("<Automatisch>");
        p->setFont(CellFont(node, column, option.font));
        p->setPen(TextColor(node, column, selected));
        const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
        p->drawText(textRect, int(align), QFontMetrics(p->font()).elidedText(text, Qt::ElideRight, textRect.width()));
    } else {
        paintStars(p, option.rect, node);
    }
    // Gaps and doubles in the track numbering.
    const TExplorerColors& c = m_view->Colors;
    if (m_isList && (c.HighlightMissingTracks || c.HighlightDoubleTracks) && node->Track) {
        const int sort = m_view->Model()->SortColumn;
        // Neighbouring track numbers tell something only in these sort orders and within one
        // album. Under another sort column a jump is normal and would mark rows at random.
        const bool orderOk = sort == -1 || sort == 1 || sort == 2 || sort == 3;
        const TExplorerNode* next = node->NextSibling();
        if (orderOk && next && next->Track && next->Track->AlbumID == node->Track->AlbumID) {
            QColor line;
            // Track 3 followed by 5 draws a red line between them, 4 followed by 4 a blue one. The
            // distance is taken without its sign, so a descending order gives the same lines.
            if (c.HighlightMissingTracks && qAbs(next->Track->TrackNumber - node->Track->TrackNumber) > 1)
                line = Qt::red;
            else if (c.HighlightDoubleTracks && next->Track->TrackNumber == node->Track->TrackNumber)
                line = Qt::blue;
            if (line.isValid()) {
                p->setPen(QPen(line, 2));
                p->drawLine(option.rect.left() - 1, option.rect.bottom(), option.rect.right() + 1, option.rect.bottom());
            }
        }
    }
    p->restore();
}

void TExplorerDelegate::paintStars(QPainter* p, const QRect& cell, const TExplorerNode* node) const
{
    if (!node->Track)
        return;
    const bool hover = HoverNode == node->Id && HoverValue >= 0;
    // Both sources are brought to half stars from 0 to 10. A hover value of 3.5 gives 7; a rating
    // of 70 gives 7 as well, and 75 gives 7.5, which rounds to the even 8.
    const int half = hover ? int(std::nearbyint(HoverValue * 2)) : int(std::nearbyint(node->Track->Rating / 10.0));
    const int w = StarBarWidth(half);
    const QPixmap& stars = starPixmap(false);
    // mouseMoveEvent() subtracts the same 8 pixels to find the star under the mouse, so the two
    // have to change together.
    const int x = cell.left() + 8;
    // Centres the 15 pixel bar in the cell: a height of 20 gives 10.5 - 7.5 = 3 pixels above it.
    const int y = cell.top() + int(std::lround((cell.height() + 1) / 2.0 - stars.height() / 2.0));
    if (hover) {
        // While the mouse is over the stars, all five appear faintly as the possible range, and
        // the value under the mouse is painted over them at full strength.
        QPixmap edit = starPixmap(true);
        p->setOpacity(0.35);
        p->drawPixmap(x, y, edit);
        p->setOpacity(1);
    }
    if (w > 1)
        p->drawPixmap(QPoint(x, y), stars, QRect(0, 0, w, stars.height()));
}

// Builds the edit link for the cell and returns the link's control as the editor. If the link
// cannot prepare the edit, nullptr makes the view's edit() fail and no editing state is recorded.
// The link stays in m_link for as long as the edit runs, and the other editor methods recognise
// their editor by comparing it with the link's control.
QWidget* TExplorerDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The link makes the editor over the cell; it is let go with the link.
    m_link.reset();
    if (m_isList)
        m_link.reset(new TMP3GridEditLink(IsColumnReadOnly(index.column())));
    else
        m_link.reset(new TMP3PropertyEditLink(m_explorer->DisplayMode() == 1 &&
                                              m_view->Model()->NodeOf(index) == m_view->Model()->GetFirst()));
    if (!m_link->PrepareEdit(m_view, index, index.column()) || !m_link->EditControl()) {
        m_link.reset();
        return nullptr;
    }
    QWidget* editor = m_link->EditControl();
    // The callback runs long after this const method has returned and has to change LastKey, hence
    // the cast.
    auto* self = const_cast<TExplorerDelegate*>(this);
    m_link->OnTreeEndEditing = [self, link = m_link.get()](bool commit) {
        // The key that ended the edit is translated before FinishEdit() runs, because the view's
        // closeEditor() reads LastKey to tell the explorer where to go on. Shift+Tab may arrive as
        // Tab with a modifier or as Backtab, and both give ekShiftTab.
        switch (link->LastKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            self->LastKey = (link->LastModifiers & Qt::ControlModifier) ? TMP3Explorer::ekCtrlReturn
                                                                        : TMP3Explorer::ekReturn;
            break;
        case Qt::Key_Tab:
            self->LastKey = (link->LastModifiers & Qt::ShiftModifier) ? TMP3Explorer::ekShiftTab : TMP3Explorer::ekTab;
            break;
        case Qt::Key_Backtab: self->LastKey = TMP3Explorer::ekShiftTab; break;
        default: self->LastKey = TMP3Explorer::ekNone; break;
        }
        self->FinishEdit(link, commit);
    };
    return editor;
}

// Ends an edit in the two steps Qt expects: commitData makes the view call setModelData(), then
// closeEditor makes it take the editor down. A call for a link that is no longer the current one
// does nothing, so a second end of the same edit is harmless.
void TExplorerDelegate::FinishEdit(TMP3PropertyEditLink* link, bool commit)
{
    if (!link || link != m_link.get() || !link->EditControl())
        return;
    QWidget* editor = link->EditControl();
    // Writing the value can run far into the explorer and may destroy the view together with this
    // delegate, so the pointer is checked before a member is touched again.
    const QPointer<TExplorerDelegate> alive(this);
    if (commit)
        emit commitData(editor);
    // A link let go meanwhile is not freed yet (TEditLinkPtr), so the
    // comparison cannot meet a new link at its address.
    if (!alive || m_link.get() != link)
        return;
    emit closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
}

void TExplorerDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_link && editor == m_link->EditControl()) {
        m_link->SetBounds(option.rect);
        // The first call finds the editor still hidden and starts the edit once the bounds are
        // set. Later calls, after scrolling or resizing, merely move it.
        if (!editor->isVisible())
            m_link->BeginEdit();
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void TExplorerDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The link filled its editor when it made it; a later call (a row
    // refreshed under the editor) must not overwrite what was typed.
    if (m_link && editor == m_link->EditControl())
        return;
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        const TExplorerNode* n = m_view->Model()->NodeOf(index);
        // The tree shows the node's own Text for editing, the list what the model gives for the
        // edit role.
        e->setText(!m_isList && n ? n->Text : index.data(Qt::EditRole).toString());
        e->selectAll();
    }
}

// The link writes the value itself, so the model argument is not used. In read-only mode the
// editor's text is not passed on, although the edit is closed as usual.
void TExplorerDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    if (m_link && editor == m_link->EditControl() && !LibraryReadOnlyMode())
        m_link->EndEdit();
}

void TExplorerDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (m_link && editor == m_link->EditControl()) {
        // The link hands its editor to the garbage collector; it goes itself
        // once control is back in the event loop, as this may run inside
        // its own key handler.
        m_link.reset();
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Notes the key that ends an edit in LastKey before anything closes the editor, since
// closeEditor() passes it on to the explorer. Tab and Escape then go to the base class, which ends
// the edit for them.
bool TExplorerDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            LastKey = (k->modifiers() & Qt::ControlModifier) ? TMP3Explorer::ekCtrlReturn : TMP3Explorer::ekReturn;
            // The editor link ends the edit on this key itself, at once; the
            // base class would commit a second time later, on an editor
            // that is closed by then.
            return false;
        case Qt::Key_Tab: LastKey = TMP3Explorer::ekTab; break;
        case Qt::Key_Backtab: LastKey = TMP3Explorer::ekShiftTab; break;
        case Qt::Key_Escape: LastKey = TMP3Explorer::ekNone; break;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (m_isList) {
                // In the list, Up and Down write the value and move to the neighbouring row. The
                // key is swallowed, so that a combo box or line edit does not act on it too. In
                // the tree it goes on to the base class.
                LastKey = k->key() == Qt::Key_Down ? TMP3Explorer::ekDown : TMP3Explorer::ekUp;
                if (m_link && editor == m_link->EditControl())
                    FinishEdit(m_link.get(), true);
                return true;
            }
            break;
        default: break;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ---- the view ------------------------------------------------------------------------------------------

TExplorerView::TExplorerView(TMP3Explorer* explorer, TVirtualTree* model, bool isList, QWidget* parent)
    : QTreeView(parent), m_explorer(explorer), m_model(model), m_isList(isList)
{
    // The delegate reads the colours through the view, so they are loaded before anything can be
    // painted.
    Colors.Load();
    m_delegate = new TExplorerDelegate(this, explorer, isList);
    setItemDelegate(m_delegate);
    setModel(model);
    setUniformRowHeights(true);
    setSelectionMode(isList ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_clickEdit.setSingleShot(true);
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        // The stored index is cleared before the edit starts, so one click leads to one edit at
        // most. Being persistent, it turns invalid if its row goes away during the wait. The edit
        // is also dropped if another row became current or the view lost the focus.
        const QModelIndex i = m_clickEditIndex;
        m_clickEditIndex = QPersistentModelIndex();
        if (i.isValid() && currentIndex().row() == i.row() && currentIndex().parent() == i.parent() && hasFocus())
            edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    });
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Without tracking, move events would come only with a button pressed, and the star preview in
    // mouseMoveEvent() would not follow the mouse.
    setMouseTracking(true);
    if (isList) {
        setRootIsDecorated(false);
        setItemsExpandable(false);
        header()->setSectionsMovable(true);
        header()->setSectionsClickable(true);
        header()->setSortIndicatorShown(true);
        ShowSortIndicator();
        connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { HeaderClicked(logical); });
    } else {
        header()->setStretchLastSection(false);
        setHeaderHidden(true);
        fitTreeColumns();
        // The columns are fitted again whenever the columns, their captions or the rows in sight
        // change, as the contents give the widths.
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { fitTreeColumns(); });
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { fitTreeColumns(); });
        // Rows shown by an opened node may hold longer counts.
        connect(this, &QTreeView::expanded, this, [this] { fitTreeColumns(); });
    }
    // Changes made to a node by the explorer reach the view here, one node at a time. Whole
    // rebuilds go through modelReset instead.
    connect(model, &TVirtualTree::NodeStateChanged, this, [this](quint64 id) { syncNode(id); });
    // A double click on a title hands it to the double-click action; the
    // tree keeps its own (opening and closing the node).
    if (isList)
        connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            // The double click acts on the focused title, so it is passed on only if the clicked
            // row really became the focused one.
            if (i.isValid() && m_model->NodeOf(i) == m_model->Focused())
                m_explorer->ListColumnDblClick();
        });
    // Rows that go away under a running editor take the edit with them: the
    // editor's focus-out commit must not reach a node being rebuilt.
    // A rebuild under a running editor keeps what was typed: the editor
    // opens again on the same title (or tree node) once the rows are back.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Starts from an empty record, so that text kept for an earlier rebuild cannot reach a row
        // of this one.
        m_pendingEdit = TPendingEdit();
        if (TExplorerNode* n = EditedNode(); n && m_editor) {
            m_pendingEdit.Key = editKey(n);
            m_pendingEdit.Column = m_editColumn;
            if (auto* c = qobject_cast<QComboBox*>(m_editor.data()))
                m_pendingEdit.Text = c->currentText();
            else if (auto* e = qobject_cast<QLineEdit*>(m_editor.data()))
                m_pendingEdit.Text = e->text();
            // Without a key the row could not be found again, so the text is then not kept.
            m_pendingEdit.Active = !m_pendingEdit.Key.isEmpty();
        }
        if (m_editNode) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("the rows were rebuilt while edited; the edit is reopened"));
            m_model->SetEditing(false);
        }
        m_editNode = 0;
        m_editColumn = -1;
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        const TExplorerNode* n = EditedNode();
        // Clearing the node id is enough to drop the edit: closeEditor() still takes the editor
        // down but returns before it calls the explorer. With rows 3 to 5 going away, this happens
        // for an edit on row 4 under the same parent.
        if (n && n->Parent == m_model->NodeOf(parent) && n->Row >= first && n->Row <= last) {
            m_editNode = 0;
            m_editColumn = -1;
        }
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_editNode = 0;
        m_editColumn = -1;
        // The order counts: hidden and expanded rows are restored before the scroll, as they
        // decide where the target row lies.
        SyncFromModel();
        if (TExplorerNode* n = m_pendingScroll ? m_model->NodeById(m_pendingScroll) : nullptr)
            scrollTo(IndexOfNode(n), m_pendingScrollCenter ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
        m_pendingScroll = 0;
        if (m_pendingEdit.Active)
            QMetaObject::invokeMethod(this, [this] { restorePendingEdit(); }, Qt::QueuedConnection);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { SyncFromModel(); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { onExpanded(i); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { onCollapsed(i); });
    // Inside the model's update bracket the view still holds the rows of
    // before the reset, whose nodes may be gone: it is asked nothing then, and
    // a scroll waits for the end of the bracket.
    model->ViewShowsNode = [this](const TExplorerNode* node) {
        if (m_model->UpdateCount() > 0)
            return false;
        const QRect r = visualRect(IndexOfNode(node));
        return r.isValid() && viewport()->rect().intersects(r);
    };
    model->ViewScrollTo = [this](TExplorerNode* node, bool center) {
        if (m_model->UpdateCount() > 0) {
            // The id is stored, not the pointer, because the node may be gone when the reset at
            // the end of the bracket asks for it. A later request replaces an earlier one.
            m_pendingScroll = node ? node->Id : 0;
            m_pendingScrollCenter = center;
            return;
        }
        scrollTo(IndexOfNode(node), center ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    };
    // The explorer ends an edit for a command: an editor the user did not
    // touch closes without writing (with several rows selected, writing it
    // would give them all this row's text), a changed one is written.
    model->OnEndEdit = [this] {
        if (QWidget* e = m_editor; e && m_editNode) {
            TMP3PropertyEditLink* link = m_delegate->Link();
            // Without a link that owns this editor nothing can tell whether the text was changed,
            // so that case closes without writing too.
            if (!link || link->EditControl() != e || !link->Touched()) {
                closeEditor(e, QAbstractItemDelegate::RevertModelCache);
                return;
            }
            // ekCommand tells the explorer that a command ended the edit and not a key. It is set
            // before FinishEdit(), whose close reads it.
            m_delegate->LastKey = TMP3Explorer::ekCommand;
            m_delegate->FinishEdit(link, true);
        }
    };
    model->OnCancelEdit = [this] {
        if (QWidget* e = m_editor; e && m_editNode)
            closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    };
    SyncFromModel();
}

// The model outlives the view, and its four callbacks hold this view's pointer. Left in place, the
// next scroll request or end of an edit would call into a destroyed object.
TExplorerView::~TExplorerView()
{
    m_model->ViewShowsNode = nullptr;
    m_model->ViewScrollTo = nullptr;
    m_model->OnEndEdit = nullptr;
    m_model->OnCancelEdit = nullptr;
}

QModelIndex TExplorerView::IndexOfNode(const TExplorerNode* node, int column) const
{
    return m_model->IndexOf(node, column);
}

// Names a row by its content, so that it can be found again after a rebuild: the track id in the
// list, the explorer's node key in the tree. An empty key means that the row cannot be found
// again.
QByteArray TExplorerView::editKey(const TExplorerNode* node) const
{
    if (!node)
        return QByteArray();
    if (m_isList)
        return node->Track ? QByteArray::number(node->Track->TrackID) : QByteArray();
    return m_explorer->GetNodeKey(node);
}

// Reopens the edit that a rebuild interrupted and puts the typed text back over what the new
// editor was filled with. It searches the model from the top for the stored key and takes the
// first match.
void TExplorerView::restorePendingEdit()
{
    // Copied and cleared before anything else, so the text is used once even if opening the editor
    // sets off another rebuild.
    const TPendingEdit p = m_pendingEdit;
    m_pendingEdit = TPendingEdit();
    // An edit that was started in the meantime takes precedence, and inside an update bracket the
    // rows are not ready to be edited.
    if (!p.Active || state() == QAbstractItemView::EditingState || m_model->UpdateCount() > 0)
        return;
    for (TExplorerNode* n = m_model->GetFirst(); n; n = m_model->GetNext(n)) {
        if (editKey(n) != p.Key)
            continue;
        // The explorer may refuse the edit on the new row; the typed text is then given up.
        if (!StartEdit(n, p.Column))
            return;
        if (auto* c = qobject_cast<QComboBox*>(m_editor.data()))
            c->setEditText(p.Text);
        else if (auto* e = qobject_cast<QLineEdit*>(m_editor.data()))
            e->setText(p.Text);
        return;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("the edited row is gone after the rebuild; the edit is dropped"));
}

TExplorerNode* TExplorerView::EditedNode() const { return m_editNode ? m_model->NodeById(m_editNode) : nullptr; }

// Lists the visible columns from left to right by their logical numbers, which the explorer gets
// at the end of an edit. If the header shows 2, 0, 1 and column 0 is hidden, the result is 2, 1.
QList<int> TExplorerView::DisplayOrder() const
{
    QList<int> r;
    for (int v = 0; v < header()->count(); ++v) {
        const int logical = header()->logicalIndex(v);
        if (!header()->isSectionHidden(logical))
            r << logical;
    }
    return r;
}

// Copies the model's whole state into the view: hidden and open rows, selection, current cell and
// hidden columns. It has to run after every reset, as Qt forgets all of this then. While m_syncing
// is set, the view's own handlers ignore the signals this causes; otherwise they would write a
// half-restored state back to the model.
void TExplorerView::SyncFromModel()
{
    m_syncing = true;
    QItemSelection sel;
    for (TExplorerNode* n = m_model->GetFirst(); n; n = m_model->GetNext(n)) {
        const QModelIndex i = IndexOfNode(n);
        setRowHidden(n->Row, i.parent(), !n->Visible);
        if (!m_isList && n->HasChildren())
            setExpanded(i, n->Expanded);
        // The range runs from the first to the last column, as the view selects whole rows. The
        // ranges are gathered and applied in one call below, which sends one change and not one
        // per row.
        if (n->Selected)
            sel.select(i, i.siblingAtColumn(m_model->columnCount() - 1));
    }
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell without touching the selection just set. The focused column
    // may be negative, so 0 is the lowest used.
    if (TExplorerNode* f = m_model->Focused())
        selectionModel()->setCurrentIndex(IndexOfNode(f, qMax(0, m_model->FocusedColumn())), QItemSelectionModel::NoUpdate);
    for (int c = 0; c < m_model->ColumnCount(); ++c)
        setColumnHidden(c, !m_model->ColumnVisible(c));
    if (!m_isList)
        fitTreeColumns();
    m_syncing = false;
}

void TExplorerView::fitTreeColumns()
{
    QHeaderView* h = header();
    // A count or a year needs less than the style's minimum of a header
    // section, and the hidden header's captions need no room at all.
    h->setMinimumSectionSize(16);
    for (int c = 0; c < h->count(); ++c) {
        // The first column takes the room that the fixed ones leave, so the tree needs no
        // horizontal scrolling for its counts.
        h->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::Fixed);
        if (c > 0 && !isColumnHidden(c))
            resizeColumnToContents(c);
    }
}

// Brings one node's state into the view, touching only what differs. That keeps the cost low when
// many nodes change, and spares Qt signals for states already shown.
void TExplorerView::syncNode(quint64 id)
{
    if (m_syncing)
        return;
    TExplorerNode* n = m_model->NodeById(id);
    if (!n)
        return;
    m_syncing = true;
    const QModelIndex i = IndexOfNode(n);
    setRowHidden(n->Row, i.parent(), !n->Visible);
    if (!m_isList && isExpanded(i) != n->Expanded)
        setExpanded(i, n->Expanded);
    const bool shownSelected = selectionModel()->isSelected(i);
    if (shownSelected != n->Selected)
        selectionModel()->select(i, (n->Selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
    // Compares the node behind the current index and not the column, so a change of column alone
    // is not handled here.
    if (m_model->Focused() == n && currentIndex().internalPointer() != n)
        selectionModel()->setCurrentIndex(IndexOfNode(n, qMax(0, m_model->FocusedColumn())), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

// Carries a move of the current cell over to the model. Moves made by the view's own syncing, or
// inside an update bracket, are not the user's and stop after the base class.
void TExplorerView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_syncing || m_model->UpdateCount() > 0)
        return;
    TExplorerNode* n = current.isValid() ? m_model->NodeOf(current) : nullptr;
    // Going to another column within the list asks the explorer first. If it declines, the model
    // keeps its focused node and column.
    if (m_isList && current.isValid() && previous.isValid() && current.column() != previous.column()) {
        if (!m_explorer->ConfirmSaveChanges())
            return;
    }
    m_syncing = true;
    if (current.isValid())
        m_model->SetFocusedColumn(current.column());
    m_model->SetFocused(n);
    m_syncing = false;
    viewport()->update();
}

// Passes a changed selection on to the model. Whole rows are selected, so column 0 stands for its
// row and each node is set once, not once per column.
void TExplorerView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_syncing || m_model->UpdateCount() > 0)
        return;
    m_syncing = true;
    for (const QModelIndex& i : deselected.indexes())
        if (i.column() == 0 && !selectionModel()->isSelected(i))
            m_model->SetSelected(m_model->NodeOf(i), false);
    for (const QModelIndex& i : selected.indexes())
        if (i.column() == 0)
            m_model->SetSelected(m_model->NodeOf(i), true);
    m_syncing = false;
}

void TExplorerView::onExpanded(const QModelIndex& index)
{
    if (m_syncing)
        return;
    TExplorerNode* n = m_model->NodeOf(index);
    m_model->SetExpanded(n, true);
    // A chain of single children opens all the way down.
    if (n && n->Children.size() <= 1) {
        for (TExplorerNode* c = n->FirstChild(); c; c = c->FirstChild()) {
            if (c->Children.size() != 1)
                break;
            setExpanded(IndexOfNode(c), true);
            setExpanded(IndexOfNode(c->FirstChild()), true);
        }
    }
}

void TExplorerView::onCollapsed(const QModelIndex& index)
{
    if (m_syncing)
        return;
    TExplorerNode* n = m_model->NodeOf(index);
    // The top node stays open.
    if (n && n->Parent == m_model->Root() && n == m_model->GetFirst()) {
        // The row is opened again under the flag, so onExpanded() does not run. The model was not
        // told of the collapse and still holds the node as expanded.
        m_syncing = true;
        setExpanded(index, true);
        m_syncing = false;
        return;
    }
    m_model->SetExpanded(n, false);
}

// Starts an edit at once, without the click delay. A null node means the focused one, and a
// negative column means the focused column in the list or column 0 in the tree. Returns false if
// the node is no longer valid or the edit is refused.
bool TExplorerView::StartEdit(TExplorerNode* node, int column)
{
    if (!node)
        node = m_model->Focused();
    if (column < 0)
        column = m_isList ? m_model->FocusedColumn() : 0;
    if (!node || !m_model->IsValid(node))
        return false;
    const QModelIndex i = IndexOfNode(node, column);
    // The cell is made current silently, and the model is told directly afterwards. Through
    // currentChanged() a change of column would first ask ConfirmSaveChanges().
    m_syncing = true;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    m_syncing = false;
    m_model->SetFocused(node);
    m_model->SetFocusedColumn(column);
    return edit(i, QAbstractItemView::AllEditTriggers, nullptr);
}

// The gate for all edits, whether from StartEdit(), the base class or the click timer. Requests
// that cannot open an editor go straight to the base class. For the others the explorer is asked
// for permission first, then the base class makes the editor through the delegate, and only after
// that is the edit recorded. A refusal at any point therefore leaves no editing state behind.
bool TExplorerView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool wouldEdit = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (!wouldEdit || !index.isValid() || state() == QAbstractItemView::EditingState)
        return QTreeView::edit(index, trigger, event);
    if (trigger == QAbstractItemView::SelectedClicked) {
        // A second click within this interval is a double click, and mouseDoubleClickEvent() stops
        // the timer. Otherwise the timer comes back here with AllEditTriggers and passes this
        // branch.
        m_clickEditIndex = index;
        m_clickEdit.start(QApplication::doubleClickInterval());
        // As the view's own delayed edit does: the click counts as the start
        // of an edit, so the selection it was made on stays as it is.
        return true;
    }
    TExplorerNode* n = m_model->NodeOf(index);
    if (m_model->ReadOnly || m_model->UpdateCount() > 0)
        return false;
    if (m_isList) {
        if (m_explorer->ListEditing(n, index.column(), true) != TMP3Explorer::leAllowed)
            return false;
    } else if (!m_explorer->TreeEditing(n)) {
        return false;
    }
    // Clears the key of the previous edit; otherwise one that ends without a key, by a click for
    // instance, would be continued as if that old key had been pressed.
    m_delegate->LastKey = TMP3Explorer::ekNone;
    if (!QTreeView::edit(index, QAbstractItemView::AllEditTriggers, event))
        return false;
    m_editNode = n->Id;
    m_editColumn = index.column();
    m_editor = m_delegate->Link() ? m_delegate->Link()->EditControl() : nullptr;
    m_model->SetEditing(true);
    return true;
}

// Takes the editor down and then reports the result to the explorer. By then a committed value has
// already been handed over through setModelData(); this step tells the explorer which cell it was
// and how the edit ended. A reverted edit clears the node's Edited flag and calls neither
// ListEdited() nor TreeEdited().
void TExplorerView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Every editor is a link's: one that is not the running link's belongs
    // to an edit that is over already (ended by its own commit).
    TMP3PropertyEditLink* link = m_delegate->Link();
    if (!editor || !link || link->EditControl() != editor)
        return;
    // Done while the link still holds its editor: the base class below has the delegate destroy
    // it, and destroyEditor() lets the link go.
    link->Finish();
    // An edit that ends because the focus went elsewhere (a click into the
    // other view closes the editor) gives no focus back: not the links, not
    // the explorer's handlers.
    struct TLeaving {
        // The flag is global, so the destructor puts the former value back on every way out,
        // including the early returns and a nested close.
        bool Saved = EditLinkFocusLeaving;
        ~TLeaving() { EditLinkFocusLeaving = Saved; }
    } restoreLeaving;
    EditLinkFocusLeaving = EditFocusLeaving(this);
    // The explorer decides where editing goes on; the view only closes.
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_model->SetEditing(false);
    // Node and column are copied and cleared before the explorer is called, because ListEdited()
    // may start the next edit, which fills these fields anew.
    const quint64 id = m_editNode;
    const int column = m_editColumn;
    m_editNode = 0;
    m_editColumn = -1;
    // No id means that the row was removed or rebuilt under the editor, so there is nothing to
    // report.
    if (!id)
        return;
    TExplorerNode* n = m_model->NodeById(id);
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        if (n)
            n->Edited = false;
        if (!m_isList)
            m_explorer->TreeEditCancelled();
        if (!EditLinkFocusLeaving)
            setFocus();
        return;
    }
    if (!n) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("the edited row is gone; the edit is dropped"));
        return;
    }
    try {
        if (m_isList) {
            // Copied for the same reason: an edit started by ListEdited() sets LastKey back to
            // ekNone, and the test for Up and Down would fail.
            const int key = m_delegate->LastKey;
            m_explorer->ListEdited(n, column, TMP3Explorer::TEditEndKey(key), DisplayOrder());
            if (key == TMP3Explorer::ekDown || key == TMP3Explorer::ekUp) {
                // The column of the finished edit is kept: Down in row 4, column 7 leads to row 5,
                // column 7. moveCursor() skips hidden rows.
                const QModelIndex next = moveCursor(key == TMP3Explorer::ekDown ? MoveDown : MoveUp, Qt::NoModifier);
                if (next.isValid())
                    setCurrentIndex(next.siblingAtColumn(column));
            }
        } else {
            m_explorer->TreeEdited(n);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("closeEditor"), &e);
        showError(QString::fromUtf8(e.what()));
    }
    viewport()->update();
}

// Sorts the list by the clicked column. A click on the current sort column turns the direction
// round, and a new column starts ascending. The rows are then sorted in place if the list is
// complete, or read again if it is not, since sorting a part would show the wrong first rows.
void TExplorerView::HeaderClicked(int column)
{
    if (!m_isList)
        return;
    m_explorer->FListSortColumn = column;
    const TExplorerNode* focused = m_model->Focused();
    // The track id is kept because reading the list again replaces the nodes.
    const int focusedTitle = focused && focused->Track ? focused->Track->TrackID : -1;
    if (m_model->SortColumn == column)
        m_model->SortDirection = m_model->SortDirection == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_model->SortColumn = column;
        m_model->SortDirection = Qt::AscendingOrder;
    }
    const bool descending = m_model->SortDirection == Qt::DescendingOrder;
    const bool sortable = ListColumnHasSortKey(column);
    if (!m_explorer->ListComplete()) {
        // The list was cut at its limit: the database sorts the whole set.
        RunLogged([this] { m_explorer->ShowNodeTracks(m_explorer->Tree()->Focused()); });
        TExplorerNode* first = m_model->GetFirst();
        TExplorerNode* now = m_model->Focused();
        // After a new query the formerly focused title may lie beyond the limit. The first row
        // then becomes the top, focused and only selected one.
        if (first && (!now || !now->Track || now->Track->TrackID != focusedTitle)) {
            m_model->SetTopNode(first);
            m_model->SetFocused(first);
            m_model->ClearSelection();
            m_model->SetSelected(first, true);
        }
    } else if (sortable) {
        // Every row is here: sorted as the statement would give them.
        SortListRows(*m_model, column, descending);
    }
    // This follows either branch. With an incomplete list it sorts just the rows that were read.
    if (!sortable) {
        // A column the statement cannot sort by (read after the list is filled).
        m_model->SortChildren(m_model->Root(), [this, column, descending](const TExplorerNode* a, const TExplorerNode* b) {
            const int c = m_explorer->ListCompareNodes(a, b, column);
            // Descending tests for greater and does not negate less: equal rows must compare false
            // both ways, or the order would not be a valid one for a sort.
            return descending ? c > 0 : c < 0;
        });
    }
    ShowSortIndicator();
}

void TExplorerView::ShowSortIndicator()
{
    if (!m_isList)
        return;
    // Told nothing, a header shows its arrow on the first column.
    header()->setSortIndicator(m_model->SortColumn >= 0 ? m_model->SortColumn : -1, m_model->SortDirection);
}

void TExplorerView::keyPressEvent(QKeyEvent* event)
{
    // Stored before the branches below, so the explorer also sees keys that are handled here.
    m_explorer->FLastListKey = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (!m_isList && ctrl && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        // Posted and not called directly, so the work starts after this key event. The receiver
        // opens for values above 0 and closes for the rest.
        PostMainMessage(WM_EXPANDCOLLAPSEALL, 0, event->key() == Qt::Key_Plus ? 1 : -1);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F2 && state() != QAbstractItemView::EditingState) {
        // F2 goes through StartEdit(), which takes the node and column from the model's focus and
        // not from the view's current index.
        StartEdit(nullptr, -1);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Replaces Qt's search with the explorer's own comparison, where 0 means a match. The scan starts
// at the first row each time and passes over rows that are not shown, so the topmost match becomes
// current.
void TExplorerView::keyboardSearch(const QString& search)
{
    if (search.isEmpty())
        return;
    // Stays set while the found row is made current, so that whoever reacts to the change of focus
    // can tell a search from a click.
    m_model->IncrementalSearchActive = true;
    m_searchText = search;
    for (TExplorerNode* n = m_model->GetFirst(); n; n = m_model->GetNext(n)) {
        if (!m_model->IsShown(n))
            continue;
        const int c = m_isList ? m_explorer->ListIncrementalSearch(n, search)
                               : TMP3Explorer::TreeIncrementalSearch(n, search);
        if (c == 0) {
            const QModelIndex i = IndexOfNode(n, m_isList ? qMax(0, m_model->FocusedColumn()) : 0);
            setCurrentIndex(i);
            scrollTo(i);
            break;
        }
    }
    m_model->IncrementalSearchActive = false;
}

void TExplorerView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened by key has no useful mouse position, so it is placed at the lower left corner
    // of the focused cell. Without a focused node there is no menu.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        TExplorerNode* f = m_model->Focused();
        if (!f)
            return;
        const QRect r = visualRect(IndexOfNode(f, qMax(0, m_model->FocusedColumn())));
        emit ContextMenuAt(viewport()->mapToGlobal(r.bottomLeft()));
        event->accept();
        return;
    }
    emit ContextMenuAt(event->globalPos());
}

void TExplorerView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    if (!m_isList)
        return;
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid() || i.column() != ColRating) {
        endHover();
        return;
    }
    const QRect cell = visualRect(i);
    // Turns the mouse position into half stars from 0 to 5. With 40 pixels into the bar, 40 / 75 *
    // 10 = 5.33 rounds to 5 and gives 2.5 stars; beyond 75 pixels it stays at 5. Close to the left
    // end the value is 0, which allows a rating of none, and further left it turns negative, which
    // paintStars() and mouseReleaseEvent() both take as no preview.
    double v = qMin(double(event->position().x() - cell.left() - 8), 75.0);
    v = std::nearbyint(v / 75.0 * 10) / 2;
    TExplorerNode* n = m_model->NodeOf(i);
    // The row left behind has to be repainted as well, or its preview would stay on the screen.
    if (m_delegate->HoverNode && m_delegate->HoverNode != n->Id)
        endHover();
    const bool active = window()->isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen");
    if (active && !LibraryReadOnlyMode()) {
        m_delegate->HoverNode = n->Id;
        m_delegate->HoverValue = v;
    }
    viewport()->update(visualRect(i));
}

void TExplorerView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // Cell and value are read before the base class handles the release, as that may change the
    // rows or end the preview. The base class still goes before the rating, so the selection is
    // settled when the rating is applied to it.
    const double v = m_delegate->HoverValue;
    QTreeView::mouseReleaseEvent(event);
    if (m_isList && event->button() == Qt::LeftButton && i.isValid() && i.column() == ColRating && v >= 0 && v <= 5 &&
        !LibraryReadOnlyMode()) {
        try {
            // Ratings run from 0 to 100, twenty per star: 2.5 stars give 50.
            m_explorer->SetRatingOfSelected(int(std::lround(v * 20)));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SetRatingOfSelected"), &e);
            showError(QString::fromUtf8(e.what()));
        }
        viewport()->update();
    }
}

void TExplorerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of a double click may have started the delayed edit, which must not open on
    // top of the double-click action.
    m_clickEdit.stop();
    m_clickEditIndex = QPersistentModelIndex();
    QTreeView::mouseDoubleClickEvent(event);
}

void TExplorerView::leaveEvent(QEvent* event)
{
    endHover();
    QTreeView::leaveEvent(event);
}

// Ends the star preview. The fields are cleared before the repaint is asked for, so the cell is
// painted with its stored rating. The node may have gone meanwhile, and then there is nothing to
// repaint.
void TExplorerView::endHover()
{
    if (!m_delegate->HoverNode)
        return;
    const TExplorerNode* n = m_model->NodeById(m_delegate->HoverNode);
    m_delegate->HoverNode = 0;
    m_delegate->HoverValue = -1;
    if (n)
        viewport()->update(visualRect(IndexOfNode(n, ColRating)));
}

// ---- drag and drop -------------------------------------------------------------------------------------

void TExplorerView::startDrag(Qt::DropActions supportedActions)
{
    QStringList files;
    // "tree|list EXPLORER ID…": the dragging control, its explorer and the
    // dragged nodes (the selection in order; the focused one first for the tree).
    QByteArray ids = (m_isList ? QByteArrayLiteral("list ") : QByteArrayLiteral("tree ")) +
                     QByteArray::number(quintptr(m_explorer));
    if (m_isList) {
        m_explorer->GetSelectedFileNames(files);
        for (TExplorerNode* n : m_model->SelectedNodes())
            ids += ' ' + QByteArray::number(n->Id);
    } else {
        TExplorerNode* f = m_model->Focused();
        if (!m_explorer->TreeDragAllowed(f))
            return;
        QList<QPair<QString, int>> list;
        m_explorer->GetNodeFileNames(list, m_model);
        for (const auto& e : list)
            files << e.first;
        ids += ' ' + QByteArray::number(f->Id);
    }
    m_explorer->FTransferFileNames = files;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data object. exec() returns after the drop or the cancel, so
    // everything the target needs has to be in place before it.
    drag->setMimeData(new TExplorerDragData(files, ids));
    drag->exec(supportedActions, Qt::CopyAction);
}

// Builds the same data as startDrag() for a given set of nodes, without asking the explorer or
// starting a drag. Files are added just for nodes that hold a title. The nodes must not be null,
// and the caller receives the new object.
QMimeData* ExplorerNodeDragData(TExplorerView* view, const QList<TExplorerNode*>& nodes)
{
    QByteArray ids = (view->IsList() ? QByteArrayLiteral("list ") : QByteArrayLiteral("tree ")) +
                     QByteArray::number(quintptr(view->Explorer()));
    QStringList files;
    for (TExplorerNode* n : nodes) {
        ids += ' ' + QByteArray::number(n->Id);
        if (n->Track)
            files << n->Track->FileName;
    }
    return new TExplorerDragData(files, ids);
}

// Reads the text made by startDrag() back into nodes. It returns true only if at least one dragged
// node still exists and there is a focused one among them.
bool TExplorerView::internalDrag(const QMimeData* data, int& source, QList<TExplorerNode*>& nodes,
                                 TExplorerNode*& focused) const
{
    const QList<QByteArray> parts = data->data(QString::fromLatin1(kNodeMime)).split(' ');
    // Node ids have a meaning only within one explorer, so data from another one is refused.
    // Missing data splits into a single empty part and fails the size test.
    if (parts.size() < 2 || parts.at(1) != QByteArray::number(quintptr(m_explorer)))
        return false;
    TVirtualTree* from = nullptr;
    if (parts.at(0) == "list") {
        source = TMP3Explorer::dsList;
        from = m_explorer->List();
    } else if (parts.at(0) == "tree") {
        source = TMP3Explorer::dsTree;
        from = m_explorer->Tree();
    } else {
        return false;
    }
    // Nodes that were removed since the drag began are left out without a message.
    for (int i = 2; i < parts.size(); ++i)
        if (TExplorerNode* n = from->NodeById(parts.at(i).toULongLong()))
            nodes << n;
    // In the tree the first id is the focused node. The list's focus may lie outside the dragged
    // selection, and the first dragged title then takes its place.
    focused = source == TMP3Explorer::dsTree ? nodes.value(0) : from->Focused();
    if (focused && !nodes.contains(focused))
        focused = nodes.value(0);
    return !nodes.isEmpty() && focused;
}

int TExplorerView::dropModeAt(const QPoint& pos) const
{
    const QModelIndex i = indexAt(pos);
    if (!i.isValid())
        return TMP3Explorer::dmOnNode;
    const QRect r = visualRect(i);
    // The upper and lower quarter of a row mean above and below, the middle means onto it. In a
    // row of 20 pixels the margin is 5: offsets 0 to 4 are above, 5 to 14 on the node, 15 to 19
    // below.
    const int margin = qMax(2, r.height() / 4);
    if (pos.y() - r.top() < margin)
        return TMP3Explorer::dmAbove;
    if (r.bottom() - pos.y() < margin)
        return TMP3Explorer::dmBelow;
    return TMP3Explorer::dmOnNode;
}

// Files dropped on the list go to whatever the tree has in focus, not to the row under the mouse.
// The ids are -1 if that node has no data, and the result is false if nothing is focused.
bool TExplorerView::listDropTarget(int& artistId, int& albumId, int& folderId) const
{
    artistId = albumId = -1;
    folderId = -1;
    const TExplorerNode* n = m_explorer->Tree()->Focused();
    if (!n)
        return false;
    if (n->Data) {
        artistId = n->Data->ArtistID;
        albumId = n->Data->AlbumID;
        folderId = n->Data->ID;
    }
    return true;
}

TExplorerNode* TExplorerView::outsideDropNode(const QPoint& pos) const
{
    // The empty space below the rows stands for the whole library, as the
    // top node does.
    const QModelIndex i = indexAt(pos);
    return i.isValid() ? m_model->NodeOf(i) : m_model->GetFirst();
}

// Nodes and titles are moved onto the tree only, where the explorer allows
// the move.
bool TExplorerView::internalDropAt(const QMimeData* data, const QPoint& pos, TInternalDrop& drop) const
{
    drop.Target = m_model->NodeOf(indexAt(pos));
    drop.Mode = dropModeAt(pos);
    return !m_isList && drop.Target && internalDrag(data, drop.Source, drop.Nodes, drop.Focused) &&
           m_explorer->TreeDragOver(TMP3Explorer::TDragSourceKind(drop.Source), drop.Focused, drop.Target, drop.Mode);
}

void TExplorerView::dragEnterEvent(QDragEnterEvent* event)
{
    // Decides by the kind of data alone. Whether the spot under the mouse is suitable is settled
    // in dragMoveEvent().
    if (event->mimeData()->hasFormat(QString::fromLatin1(kNodeMime)) || event->mimeData()->hasUrls() ||
        event->mimeData()->hasImage())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExplorerView::dragMoveEvent(QDragMoveEvent* event)
{
    if (LibraryReadOnlyMode()) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasFormat(QString::fromLatin1(kNodeMime))) {
        TInternalDrop drop;
        if (!internalDropAt(event->mimeData(), event->position().toPoint(), drop)) {
            event->ignore();
            return;
        }
        // startDrag() proposes a copy as its default, so the move is set explicitly and not taken
        // from the proposal.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_isList) {
        if (m_explorer->TreeDragOver(TMP3Explorer::dsOutside, nullptr, outsideDropNode(pos), dropModeAt(pos), event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    int artistId, albumId, folderId;
    if (!listDropTarget(artistId, albumId, folderId)) {
        event->ignore();
        return;
    }
    // The ids do not matter here, as the object is merely asked whether it holds files or a
    // picture. The real target is given on the drop.
    const TFileDragDrop drop(event->mimeData(), -1, -1, -1);
    if (drop.HasFilesOrBitmap())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Runs a tree drop under the wait cursor. Exceptions end here, so the override cursor is always
// taken back; it is kept on a stack, and a missed restore would leave the wait cursor on. The view
// is synced even after a failure, since part of the move may have been done.
void TExplorerView::runTreeDrop(const std::function<void()>& drop)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        drop();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("dropEvent"), &e);
        showError(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
    SyncFromModel();
}

// Carries out a drop in one of three ways: nodes moved within the explorer, outside data dropped
// on the tree, or outside data imported into the list's target. The checks of dragMoveEvent() are
// made again, because mode, rows and focus may have changed since the last move.
void TExplorerView::dropEvent(QDropEvent* event)
{
    if (LibraryReadOnlyMode()) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasFormat(QString::fromLatin1(kNodeMime))) {
        TInternalDrop drop;
        if (!internalDropAt(event->mimeData(), event->position().toPoint(), drop)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Ctrl is passed on for moves within the explorer; outside drops pass false.
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        runTreeDrop([&] {
            m_explorer->TreeDragDrop(TMP3Explorer::TDragSourceKind(drop.Source), drop.Nodes, drop.Focused, drop.Target,
                                     drop.Mode, ctrl);
        });
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_isList) {
        TExplorerNode* target = outsideDropNode(pos);
        const int mode = dropModeAt(pos);
        if (!m_explorer->TreeDragOver(TMP3Explorer::dsOutside, nullptr, target, mode, event->mimeData())) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        runTreeDrop([&] { m_explorer->TreeDragDrop(TMP3Explorer::dsOutside, {}, nullptr, target, mode, false, event->mimeData()); });
        return;
    }
    int artistId, albumId, folderId;
    if (!listDropTarget(artistId, albumId, folderId)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    try {
        TFileDragDrop drop(event->mimeData(), artistId, albumId, folderId);
        drop.SetTargetFolderID(folderId);
        const bool changed = drop.ImportDroppedFiles(true, true, m_explorer->OnProgress, true, m_explorer->Library());
        // The tree is read again only if the import changed something, as that rebuilds its rows.
        if (changed)
            m_explorer->RefreshTree(-1, -1, -1, QString(), QString(), true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("dropEvent"), &e);
        showError(QString::fromUtf8(e.what()));
    }
}

// ---- stored layout --------------------------------------------------------------------------------------

namespace {

// Stored widths refer to 96 dpi. At 120 dpi the factor is 1.25: a stored 100 is shown as 125
// pixels, and saving divides it back to 100, so a layout fits screens of different density.
double dpiScale(const QWidget* w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

} // namespace

// Applies the stored layout to the views that are given; a null list or tree is skipped. The
// tree's width is returned through the pointer, as it belongs to the splitter of the caller.
void LoadExplorerLayout(TExplorerView* list, TExplorerView* tree, int* treeWidth)
{
    const TExplorerLayoutOptions stored = TExplorerLayoutOptions::Load();
    if (list) {
        const double scale = dpiScale(list);
        QHeaderView* h = list->header();
        // "id:width:visible" in display order.
        const QStringList entries = stored.ListColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        int visual = 0;
        for (const QString& e : entries) {
            const QStringList f = e.split(QLatin1Char(':'));
            bool ok = false;
            const int id = f.value(0).toInt(&ok);
            // A damaged entry is skipped without using up a position, so the following columns
            // close the gap. Columns that are not named end up to the right of the named ones.
            if (!ok || id < 0 || id >= h->count()) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("stored list column %1 is not a column; skipped").arg(e));
                continue;
            }
            // A missing or unreadable width counts as 50. The limits 50 and 5000 apply to the
            // stored value, before the scaling.
            int width = f.value(1).toInt(&ok);
            if (!ok || width < 50)
                width = 50;
            width = qMin(width, 5000);
            // For the entries "4:80:1;0:200:1" column 4 moves to place 0 and column 0 to place 1.
            // The current place is looked up anew for each entry, as every move shifts the others.
            h->moveSection(h->visualIndex(id), qMin(visual++, h->count() - 1));
            h->resizeSection(id, int(std::lround(width * scale)));
            // An entry without a third field counts as visible, and so does one with anything but
            // "0" there.
            const bool visible = f.value(2, QStringLiteral("1")) != QLatin1String("0");
            // Model and header are both set: SyncFromModel() hides columns by the model's flags
            // and would otherwise undo the header's state.
            list->Model()->SetColumnVisible(id, visible);
            list->setColumnHidden(id, !visible);
        }
        const int sort = stored.SortColumn;
        // -1 means unsorted and is a valid stored value. A column number outside the header leaves
        // the model's sort column as it was.
        if (sort >= -1 && sort < h->count())
            list->Model()->SortColumn = sort;
        list->Model()->SortDirection = stored.SortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
        list->ShowSortIndicator();
    }
    if (tree && treeWidth) {
        int w = stored.TreeWidth;
        if (w < 50)
            w = 50;
        *treeWidth = int(std::lround(w * dpiScale(tree)));
    }
}

// Stores the layout in the form that LoadExplorerLayout() reads. List and tree are saved
// separately, so passing null for one leaves out its part. The tree's width is handed in as shown
// on the screen and is scaled back here.
void SaveExplorerSettings(const TExplorerView* list, const TExplorerView* tree, int treeWidth)
{
    TExplorerLayoutOptions o;
    if (list) {
        const double scale = dpiScale(list);
        const QHeaderView* h = list->header();
        QStringList entries;
        for (int v = 0; v < h->count(); ++v) {
            const int id = h->logicalIndex(v);
            const bool hidden = h->isSectionHidden(id);
            // A hidden section reports a size of 0, so the default size is stored for it; shown
            // again later, the column has a usable width. A visible column 3 of 150 pixels at 120
            // dpi becomes "3:120:1".
            const int width = int(std::lround((hidden ? h->defaultSectionSize() : h->sectionSize(id)) / scale));
            entries << QStringLiteral("%1:%2:%3").arg(id).arg(width).arg(hidden ? 0 : 1);
        }
        o.ListColumns = entries.join(QLatin1Char(';'));
        o.SortColumn = list->Model()->SortColumn;
        o.SortDirection = list->Model()->SortDirection == Qt::DescendingOrder ? 1 : 0;
        o.SaveList();
    }
    if (tree) {
        o.TreeWidth = int(std::lround(treeWidth / dpiScale(tree)));
        o.SaveTree();
    }
}
