/*
 * Drives the dialog that edits the pictures embedded in one or more music files. Callers collect
 * files with AddFile() or AddAlbum(), then InitView() keeps a copy of them for Reset() and builds
 * the rows. Commands, paste and drops change m_rows first and then call RebuildTrees(), which
 * fills both lists afresh and sets the actions. The lists hold no data of their own, so their row
 * numbers serve as indexes into m_rows->Rows and m_tools->Distinct. Save() writes through m_rows,
 * and events keep running meanwhile so that the cancel button can stop it.
 */
#include "editing/ui/FileImageEditForm.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "core/ui/SettingsEntry.h"
#include "database/Settings.h"
#include "explorer/FileDragDrop.h"
#include "import/Merge.h"
#include "tags/ID3AccessAG3.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTreeWidget>
#include <QUrl>

namespace {
const TTranslator Tr("TFileImageEditForm");

// The thumbnail comes from the cache file of the distinct picture with this MD5. An unknown MD5 or
// an unreadable cache file gives an empty icon, so the row still appears. The proportions are
// kept: 440 x 220 pixels become 110 x 55.
QIcon Thumb(const TCoverTools& tools, const QByteArray& md5)
{
    const int d = tools.IndexOf(md5);
    if (d < 0)
        return QIcon();
    QImage img(tools.Distinct.at(d).CacheFile);
    if (img.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(img.scaled(110, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
// The tool bar's buttons in rows as wide as the window: at any width every
// command stays in sight, the buttons wrap instead of running off the edge.
class TWrappingButtonLayout : public QLayout {
public:
    explicit TWrappingButtonLayout(QWidget* parent) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(1);
    }
    ~TWrappingButtonLayout() override
    {
        // A QLayout does not delete the items of a derived class, so they are deleted here.
        // takeAt(0) answers nullptr once the list is empty, which ends the loop. The buttons
        // themselves belong to their parent widget.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    // value() answers nullptr past the end. Qt walks a layout's items until it gets a null
    // pointer, so at() would not do here.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override { return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr; }
    // The bar asks for no room beyond its rows, which leaves the rest of the column to the lists.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arrange() that places the buttons, so the height asked for matches the
    // height used. The height 0 does no harm, since arrange() reads only the position and width of
    // the rectangle.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // All in one row.
        int w = 0, h = 0;
        for (QLayoutItem* item : m_items)
            if (!item->isEmpty()) {
                w += item->sizeHint().width() + spacing();
                h = std::max(h, item->sizeHint().height());
            }
        const QMargins m = contentsMargins();
        return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
    }
    QSize minimumSize() const override
    {
        // One button a row at the least.
        QSize s;
        for (QLayoutItem* item : m_items)
            if (!item->isEmpty())
                s = s.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Places the buttons row by row (when apply); answers the height used.
    int arrange(const QRect& rect, bool apply) const
    {
        // x and y are the next button's corner and line is the height of the tallest button in the
        // current row. With a width of 100, spacing 1 and three buttons of 40 x 20, the first two
        // start at 0 and 41. The third would end at 122, so it goes to x 0, y 21, and the answer
        // is 41.
        const QMargins m = contentsMargins();
        const QRect area = rect.marginsRemoved(m);
        int x = area.x(), y = area.y(), line = 0;
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            const QSize s = item->sizeHint();
            // The first button of a row never wraps, even when it is wider than the row. Otherwise
            // a bar narrower than its first button would begin with an empty gap.
            if (x > area.x() && x + s.width() > area.x() + area.width()) {
                x = area.x();
                y += line + spacing();
                line = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + spacing();
            line = std::max(line, s.height());
        }
        // y is the top of the last row, so that row's height is still to be added. Subtracting
        // rect.y() turns the position into a height, which includes the top margin because y
        // started below it.
        return y + line - rect.y() + m.bottom();
    }
    QList<QLayoutItem*> m_items;
};

// The rows tree: drops from itself, from the overview and from outside go to
// the form, which knows what they mean.
class TPictureRowsTree : public QTreeWidget {
public:
    TPictureRowsTree(TFileImageEditForm* form) : QTreeWidget(form), m_form(form) {}

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { Judge(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { Judge(e); }
    void dropEvent(QDropEvent* e) override
    {
        // The place is worked out again from the point of release and judged once more, by the
        // same test that the drag moves used.
        TDropPlace place = TDropPlace::Nowhere;
        const int target = Target(e->position().toPoint(), place);
        if (!m_form->AcceptsDrop(e->source(), e->mimeData(), target)) {
            e->ignore();
            return;
        }
        e->setDropAction(e->source() == this ? Qt::MoveAction : Qt::CopyAction);
        e->accept();
        // The source decides what the drop means: rows of this tree are moved, an overview picture
        // is put in by its index, and anything else is read from the mime data.
        if (e->source() == this)
            m_form->DropRows(target, place);
        else if (e->source() == m_form->Overview)
            m_form->DropOverview(m_form->Overview->currentRow(), target, place);
        else
            m_form->DropData(e->mimeData(), target, place);
    }

private:
    // Serves both the enter and the move event, since QDragEnterEvent derives from QDragMoveEvent.
    // Rows dragged within the tree show as a move, everything else as a copy.
    void Judge(QDragMoveEvent* e)
    {
        TDropPlace place = TDropPlace::Nowhere;
        const int target = Target(e->position().toPoint(), place);
        if (m_form->AcceptsDrop(e->source(), e->mimeData(), target)) {
            e->setDropAction(e->source() == this ? Qt::MoveAction : Qt::CopyAction);
            e->accept();
        } else
            e->ignore();
    }
    // Answers the row under the mouse, or -1 with Nowhere over the empty area. The upper quarter
    // of a row means above it, the lower quarter below it, the middle on it. For a row of height
    // 112 at top 0 a quarter is 28: y 0 to 27 is Above, 28 to 83 On, 84 to 111 Below. The minimum
    // of 1 keeps the edges usable on very low rows.
    int Target(const QPoint& pos, TDropPlace& place) const
    {
        QTreeWidgetItem* item = itemAt(pos);
        if (!item) {
            place = TDropPlace::Nowhere;
            return -1;
        }
        const QRect r = visualItemRect(item);
        const int quarter = std::max(1, r.height() / 4);
        place = pos.y() < r.top() + quarter ? TDropPlace::Above : pos.y() > r.bottom() - quarter ? TDropPlace::Below : TDropPlace::On;
        return indexOfTopLevelItem(item);
    }
    TFileImageEditForm* m_form;
};

// The clipboard as the drop object reads it. A picture that the clipboard
// holds decoded (as Qt's own clipboard does after setImage) is offered as
// "image/png", as the desktop's clipboard offers it.
const QMimeData* ClipboardData()
{
    // Owns the converted data after the return, because the caller gets a bare pointer. The next
    // conversion replaces it, so the pointer must not be kept beyond that.
    static std::unique_ptr<QMimeData> converted;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return data;
    // Encoded picture data that is really there is passed on untouched. Only a clipboard with
    // nothing but a decoded image goes through the PNG conversion below.
    for (const QString& f : data->formats())
        if (f.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) && !data->data(f).isEmpty())
            return data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // When the image cannot be encoded, the caller gets the clipboard's data as it is, not a null
    // pointer.
    if (!qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG"))
        return data;
    converted = std::make_unique<QMimeData>();
    converted->setData(QStringLiteral("image/png"), png);
    return converted.get();
}

// The clipboard's local files.
QStringList ClipboardLocalFiles()
{
    // Paste() compares its entries with this list to tell the user's own files, which must stay on
    // the disk, from temporary ones that it deletes. Web addresses are left out, as they name no
    // local file.
    QStringList files;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}
} // namespace

QIcon TFileImageEditForm::StateIcon(bool differs) const
{
    // The rows' icon size is the thumbnail's: the lamp or check sits small
    // on a transparent square of that size.
    QPixmap square(110, 110);
    square.fill(Qt::transparent);
    QPainter p(&square);
    // The offset 39 centres the icon vertically: 39 + 32 + 39 = 110.
    p.drawPixmap(0, 39, style()->standardIcon(differs ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton).pixmap(32, 32));
    return QIcon(square);
}

TFileImageEditForm::TFileImageEditForm(QWidget* parent, const QString& name) : TDialogBaseWithStatusbarForm(parent, name)
{
    // Comes before the body is placed, because the body's geometry is computed from the dialog's
    // width and the position of the bottom panel.
    ResizeDesignedDialog(this, 760, 600);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Eingebettete Bilder bearbeiten"));
    lblDialog->setText(Tr("Eingebettete Bilder bearbeiten"));
    lblDialogDescription->setText(Tr("Hier können Sie die eingebetteten Bilderdaten editieren und umsortieren. Eine gelbe Lampe bedeutet, dass das Bild "
                                     "nicht für alle gewählten Dateien gleich ist. Ein grüner Haken bedeutet, dass die Bilder gleich sind bzw. beim "
                                     "Speichern auf den gleichen Wert gesetzt werden. Bilder mit gelber Lampe werden nicht geändert."));
    // The rows are built on a reference to the tools, so the tools must exist first.
    m_tools = std::make_unique<TCoverTools>(GetFiledataFolder());
    m_rows = std::make_unique<TPictureRows>(*m_tools);
    m_rows->WriteProtected = LibraryReadOnlyMode();
    // Each action is added to the form itself as well. That keeps the shortcuts of actions working
    // which have no button on the tool bar, such as acCut.
    auto action = [this](const char* obj, const QString& text, const QKeySequence& key = QKeySequence()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(obj));
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        return a;
    };
    acClose = action("acClose", Tr("Schließen"));
    acSave = action("acSave", Tr("Speichern"));
    acSaveExit = action("acSaveExit", Tr("Speichern && Schließen"));
    acAdd = action("acAdd", Tr("Bild hinzufügen..."));
    acReplacePic = action("acReplacePic", Tr("Bild ersetzen..."));
    acDelete = action("acDelete", Tr("Bild entfernen"), QKeySequence(Qt::Key_Delete));
    acEditDescription = action("acEditDescription", Tr("Beschreibung editieren..."));
    acAccept = action("acAccept", Tr("Änderung bestätigen"));
    acMoveUp = action("acMoveUp", Tr("Nach oben verschieben"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    acMoveDown = action("acMoveDown", Tr("Nach unten verschieben"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    acPrev = action("acPrev", Tr("Vorheriges Alternativbild"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    acNext = action("acNext", Tr("Nächstes Alternativbild"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    acReset = action("acReset", Tr("Änderungen verwerfen"));
    acSelectAll = action("acSelectAll", Tr("Alle markieren"));
    acPaste = action("acPaste", Tr("Einfügen"), QKeySequence::Paste);
    acCopyImageToClipBoard = action("acCopyImageToClipBoard", Tr("Bild in Zwischenablage kopieren"), QKeySequence::Copy);
    acCut = action("acCut", Tr("Ausschneiden"), QKeySequence::Cut);
    // The picture size limits of the program live in the settings dialog.
    acSettings = action("acSettings", Tr("Einstellungen..."));
    acSettings->setEnabled(HasSettingsDialog());
    for (QAction* a : {acPaste, acCopyImageToClipBoard, acCut})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Between the header and the buttons: the tool bar, the note and the two
    // lists, laid out afresh at every size of the window.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1: a header at 0
    // with height 60 has bottom 59, and the body starts at 60. The body then reaches down to the
    // bottom panel.
    const int bodyTop = Header.PanelHeaderOuter->geometry().bottom() + 1;
    body->setGeometry(0, bodyTop, width(), pnlBottom->y() - bodyTop);
    SetAnchors(body, akAll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 2, 8, 6);
    column->setSpacing(4);
    ToolBar = new QWidget(body);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* buttons = new TWrappingButtonLayout(ToolBar);
    auto toolButton = [this, buttons](QAction* a) {
        auto* b = new QToolButton(ToolBar);
        // The button takes its text and its enabled state from the action, so UpdateActions() and
        // SetModifiedState() only have to deal with the actions.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        // A click must not take the focus from the lists: the copy and cut commands ask whether
        // the overview has the focus to know which picture is meant.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        ToolBar->addAction(a);
        return b;
    };
    for (QAction* a : {acSave, acSaveExit, acAdd, acReplacePic, acDelete, acEditDescription, acAccept, acMoveUp, acMoveDown, acPrev, acNext, acReset,
                       acPaste, acCopyImageToClipBoard, acSettings})
        toolButton(a);
    pmFileType = new QMenu(Tr("Bildtyp setzen"), this);
    pmFileType->setObjectName(QStringLiteral("pmFileType"));
    for (int t = 0; t <= 20; ++t) {
        QAction* a = pmFileType->addAction(GetPictureTypeIdent(t));
        // The type number is kept as the action's data, so that the menu can tick the type of the
        // focused row when it opens.
        a->setData(t);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, t] {
            m_rows->SetType(SelectedRows(), t);
            RebuildTrees(FocusedRow());
        });
    }
    QToolButton* typeButton = toolButton(pmFileType->menuAction());
    typeButton->setObjectName(QStringLiteral("tbFileType"));
    typeButton->setPopupMode(QToolButton::InstantPopup);
    column->addWidget(ToolBar);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({acAdd, acReplacePic, acDelete, acEditDescription, acAccept});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acCut, acCopyImageToClipBoard, acPaste});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acMoveUp, acMoveDown, acPrev, acNext});
    PopupMenu1->addSeparator();
    for (QAction* a : pmFileType->actions())
        PopupMenu1->addAction(a);
    // The context menu shows the same type actions as pmFileType. Passing its signal on runs the
    // handler below for both menus, so the tick is right in either one.
    connect(PopupMenu1, &QMenu::aboutToShow, pmFileType, &QMenu::aboutToShow);
    connect(pmFileType, &QMenu::aboutToShow, this, [this] {
        const int f = FocusedRow();
        // Without a focused row f is -1 and every tick is cleared. The test on f comes first,
        // which keeps at(f) from being called with -1.
        for (QAction* a : pmFileType->actions())
            a->setChecked(f >= 0 && a->data().toInt() == m_rows->Rows.at(f).PictureType);
    });
    lInfo = new QLabel(body);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setWordWrap(true);
    column->addWidget(lInfo);
    auto* lists = new QSplitter(Qt::Horizontal, body);
    lists->setObjectName(QStringLiteral("Splitter1"));
    lists->setChildrenCollapsible(false);
    column->addWidget(lists, 1);
    // Created with the form as parent because the tree passes its drops to the form. Adding it to
    // the splitter then makes it the splitter's child.
    Rows = new TPictureRowsTree(this);
    lists->addWidget(Rows);
    Rows->setObjectName(QStringLiteral("Rows"));
    Rows->setDragEnabled(true);
    Rows->setAcceptDrops(true);
    Rows->setDragDropMode(QAbstractItemView::DragDrop);
    Rows->setDefaultDropAction(Qt::MoveAction);
    Rows->setHeaderLabels({Tr("Info"), Tr("Bild"), Tr("Bildtyp"), Tr("Bildbeschreibung")});
    Rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Rows->setRootIsDecorated(false);
    Rows->setIconSize(QSize(110, 110));
    Rows->setMinimumSize(200, 140);
    Rows->header()->resizeSection(0, 180);
    Rows->header()->resizeSection(1, 200);
    Rows->header()->resizeSection(2, 140);
    Overview = new QListWidget(lists);
    Overview->setObjectName(QStringLiteral("Overview"));
    Overview->setIconSize(QSize(110, 110));
    Overview->setMinimumWidth(130);
    lists->addWidget(Overview);
    lists->setStretchFactor(0, 1);
    lists->setStretchFactor(1, 0);
    lists->setSizes({520, 240});
    Overview->setDragEnabled(true);
    // The overview only gives pictures away. It takes no drops, as its entries follow from
    // m_tools->Distinct.
    Overview->setDragDropMode(QAbstractItemView::DragOnly);
    connect(Overview, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenPicture(Overview->row(item)); });
    // Only a double click on the picture column opens the viewer. The row knows its picture by
    // MD5, which IndexOf() turns into the index that OpenPicture() expects.
    connect(Rows, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        const int r = Rows->indexOfTopLevelItem(item);
        if (column == 1 && r >= 0 && r < m_rows->Rows.size())
            OpenPicture(m_tools->IndexOf(m_rows->Rows.at(r).MD5));
    });
    OpenWithViewer = [](const QString& file) { return ShellOpen(QFile::encodeName(file)); };
    // The clipboard reader of the drop object reads the desktop's clipboard.
    TFileDragDrop::SetClipboardSource(ClipboardData);
    Balloon = new QLabel(this);
    Balloon->setObjectName(QStringLiteral("Balloon"));
    Balloon->setWordWrap(true);
    Balloon->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid #888; padding: 4px"));
    Balloon->setGeometry(20, 420, 500, 70);
    // The note stays above the buttons, over the lists' lower part.
    SetAnchors(Balloon, akLeft | akBottom);
    Balloon->hide();
    // Small enough for a small screen, large enough that the header, every
    // command, a picture row and the buttons stay whole.
    setMinimumSize(600, 500);
    connect(Rows, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // With fewer than two files there is nothing that could differ between them, so the status bar
    // stays as it is. The number shown is f + 1, matching the "Bild 1" of the first row.
    connect(Rows, &QTreeWidget::currentItemChanged, this, [this] {
        const int f = FocusedRow();
        if (f < 0 || m_tools->Files.size() < 2)
            return;
        StatusBar1->showMessage(m_rows->Rows.at(f).Differs
                                    ? Tr("Für Bild Nr. %1 sind unterschiedliche Versionen in den Dateien vorhanden.").arg(f + 1)
                                    : Tr("Bild Nr. %1 wird für alle Dateien gespeichert.").arg(f + 1));
    });
    connect(acClose, &QAction::triggered, this, [this] { accept(); });
    connect(acSave, &QAction::triggered, this, [this] { Save(); });
    connect(acSaveExit, &QAction::triggered, this, [this] {
        Save();
        done(QDialog::Accepted);
    });
    connect(acAdd, &QAction::triggered, this, [this] { Add(); });
    connect(acReplacePic, &QAction::triggered, this, [this] { Replace(); });
    connect(acDelete, &QAction::triggered, this, [this] {
        const QList<int> sel = SelectedRows();
        // min_element on an empty list would answer end(), which must not be dereferenced.
        if (sel.isEmpty())
            return;
        const int first = *std::min_element(sel.begin(), sel.end());
        m_rows->Remove(sel);
        // The focus goes to the row above the first one removed. Removing rows 3 and 4 leaves the
        // focus on 2, and removing row 0 leaves it on 0.
        RebuildTrees(std::max(0, first - 1));
    });
    connect(acEditDescription, &QAction::triggered, this, [this] { EditDescription(); });
    connect(acAccept, &QAction::triggered, this, [this] {
        m_rows->Accept(SelectedRows());
        RebuildTrees(FocusedRow());
    });
    // Moves a single row only. The tree is rebuilt only if Move() reports success, and the focus
    // goes along with the row, so that the shortcut can be pressed repeatedly.
    connect(acMoveUp, &QAction::triggered, this, [this] {
        const int f = FocusedRow();
        if (SelectedRows().size() == 1 && m_rows->Move(f, -1))
            RebuildTrees(f - 1);
    });
    connect(acMoveDown, &QAction::triggered, this, [this] {
        const int f = FocusedRow();
        if (SelectedRows().size() == 1 && m_rows->Move(f, 1))
            RebuildTrees(f + 1);
    });
    connect(acNext, &QAction::triggered, this, [this] {
        const int f = FocusedRow();
        if (m_rows->Step(f, 1))
            RebuildTrees(f);
    });
    connect(acPrev, &QAction::triggered, this, [this] {
        const int f = FocusedRow();
        if (m_rows->Step(f, -1))
            RebuildTrees(f);
    });
    connect(acReset, &QAction::triggered, this, [this] { Reset(); });
    connect(acSettings, &QAction::triggered, this, [this] { OpenSettingsDialog(this, QStringLiteral("T2"), QStringLiteral("sMaxX")); });
    connect(acSelectAll, &QAction::triggered, Rows, &QTreeWidget::selectAll);
    connect(acPaste, &QAction::triggered, this, [this] { Paste(); });
    connect(acCopyImageToClipBoard, &QAction::triggered, this, [this] { CopyToClipboard(Overview->hasFocus()); });
    connect(acCut, &QAction::triggered, this, [this] { Cut(Overview->hasFocus()); });
    Rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Rows, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { PopupMenu1->popup(Rows->viewport()->mapToGlobal(pos)); });
    // The signal reports later changes only, so the state at opening is set once by the line after
    // it. With the form as context object the connection ends when the form is destroyed.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { acPaste->setEnabled(ClipboardHasPictures()); });
    acPaste->setEnabled(ClipboardHasPictures());
}

TFileImageEditForm::~TFileImageEditForm() = default;

void TFileImageEditForm::FormCreate()
{
    TDialogBaseWithStatusbarForm::FormCreate();
    SetDialogImage(46);
    btnOK->setText(Tr("Speichern && Schließen"));
    const QRect ok = btnOK->geometry();
    // Widens the button to the left for the longer text and keeps its right edge: with right 300
    // it starts at 140, and 140 + 161 - 1 is 300 again.
    btnOK->setGeometry(ok.right() - 160, ok.top(), 161, ok.height());
    // Removes whatever the button's signals were connected to before, so that a click does only
    // what the handler below says. The same goes for btnCancel.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_rows->Modified)
            Save();
        done(QDialog::Accepted);
    });
    disconnect(btnCancel, nullptr, nullptr, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // During a save the button only leaves a request in m_rows and the dialog stays open. The
        // click can arrive because Save() lets events run and disables just the tool bar and the
        // rows.
        if (m_saving)
            m_rows->CancelRequested = true;
        else
            reject();
    });
}

// Problems are only noted in flags, so that a long list of files does not bring up a message for
// each one. FormShow() tells about them once. An exception while reading is logged and counts as
// an unsupported file.
void TFileImageEditForm::AddFile(const QString& fileName, int trackId)
{
    if (!QFileInfo(fileName).isFile()) {
        MissingFiles = true;
        return;
    }
    bool ok = false;
    try {
        ok = m_tools->AddMusicFile(fileName, trackId);
    } catch (...) {
        LogCaught();
    }
    if (!ok)
        UnsupportedFiles = true;
}

void TFileImageEditForm::AddAlbum(int albumId)
{
    // Takes the main titles of the album that are not marked as deleted.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select filename, sourcefilename, trackid from title where albumid = %1 and main=1 and deleted = 0").arg(albumId));
    const int n = q->RecordCount();
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // The progress counts from 1 and is reported before the title's file is read: three titles
        // give 1, 2 and 3 of 3.
        if (OnProgress)
            OnProgress(++i, n);
        QString file = q->Fields(0)->AsString();
        // A title without a file name falls back on its source file name. If both are empty,
        // AddFile() notes a missing file.
        if (file.isEmpty())
            file = q->Fields(1)->AsString();
        AddFile(file, q->Fields(2)->AsInteger());
    }
}

// Must run after the last AddFile(), since the rows and the copy for Reset() are taken from the
// files collected so far.
void TFileImageEditForm::InitView()
{
    for (const TCoverTools::TFileItem& f : m_tools->Files)
        ShowMP4Hint = ShowMP4Hint || !f.KeepsDescriptions;
    m_original = m_tools->Files;
    m_rows->Build();
    SetModifiedState(false);
    // Cleared after Build() so that a freshly opened dialog does not offer to discard changes.
    // RebuildTrees() sets the buttons once more and so sees this value.
    m_rows->Changed = false;
    RebuildTrees(0);
    const int files = int(m_tools->Files.size());
    // Unlike other edits, saved pictures go into the files at once: the
    // dialog says so before anything is written.
    lInfo->setText((files == 1 ? Tr("Sie bearbeiten Bilder für eine Datei.")
                               : Tr("Sie bearbeiten Bilder für %1 Dateien.").arg(QLocale().toString(files)))
                   + QLatin1Char(' ') + Tr("Speichern schreibt die Bilder sofort in die Dateien, nicht erst beim Übernahmelauf."));
}

void TFileImageEditForm::GrowHeaderToDescription()
{
    // The description needs three lines or more in a narrow window or in a
    // longer language: the header grows, the lists give up the room.
    QLabel* d = lblDialogDescription;
    // Finds the body by the object name given in the constructor, so the two names must stay the
    // same.
    auto* body = findChild<QWidget*>(QStringLiteral("pnlBody"), Qt::FindDirectChildrenOnly);
    if (!body || Header.PanelHeaderOuter->isHidden())
        return;
    // The height that the wrapped text needs at its present width, less the height that it has. If
    // the text fits, or would take half of the body's height or more, everything stays: for a body
    // of 400 a lack of 199 is granted, one of 200 is not.
    const int lack = d->heightForWidth(d->width()) - d->height();
    if (lack <= 0 || lack >= body->height() / 2)
        return;
    QWidget* outer = Header.PanelHeaderOuter;
    outer->resize(outer->width(), outer->height() + lack);
    Header.pnlDialog->resize(Header.pnlDialog->width(), Header.pnlDialog->height() + lack);
    Header.bvlTop->move(Header.bvlTop->x(), Header.bvlTop->y() + lack);
    // The body moves down and shrinks by the same amount, so its lower edge stays at the bottom
    // panel.
    body->setGeometry(body->x(), body->y() + lack, body->width(), body->height() - lack);
    RecordAnchorDistances(this);
}

void TFileImageEditForm::FormShow()
{
    TDialogBaseWithStatusbarForm::FormShow();
    // Measured after the base class has shown the form and before the notes appear. The flags read
    // below were set by AddFile() and InitView().
    GrowHeaderToDescription();
    QStringList notes;
    if (MissingFiles)
        notes << Tr("Eine oder mehrere Dateien konnten nicht im Dateisystem gefunden werden.");
    if (UnsupportedFiles)
        notes << Tr("Eingebettete Bilder werden derzeit nur für MP3, MP4/M4A, WMA, OGG/OPUS und FLAC Dateien unterstützt.");
    if (ShowMP4Hint)
        notes << Tr("Bildbeschreibungen werden von MP4/M4A Dateien nicht unterstützt.");
    if (!notes.isEmpty())
        ShowBalloon(notes.join(QLatin1Char('\n')));
    Rows->setFocus();
}

void TFileImageEditForm::ShowBalloon(const QString& text)
{
    BalloonText = Tr("Hinweis") + QLatin1Char('\n') + text;
    Balloon->setText(BalloonText);
    Balloon->show();
    Balloon->raise();
}

void TFileImageEditForm::FailedBalloon(int failed, const QString& detail)
{
    // Callers pass their count without testing it, so zero failures must show nothing.
    if (failed <= 0)
        return;
    QString text = failed == 1 ? Tr("Ein Bild konnte nicht importiert werden (keine Bilddatei oder Bild zu groß)")
                               : Tr("%1 Bilder konnten nicht importiert werden (keine Bilddatei oder Bild zu groß)").arg(QLocale().toString(failed));
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    ShowBalloon(text);
}

void TFileImageEditForm::SetModifiedState(bool m)
{
    m_rows->SetModified(m);
    const bool canSave = m && !m_rows->WriteProtected;
    acSave->setEnabled(canSave);
    acSaveExit->setEnabled(canSave);
    // Reset is also offered when nothing is left to save but m_rows->Changed is set. With write
    // protection all three actions stay disabled.
    acReset->setEnabled(canSave || (m_rows->Changed && !m_rows->WriteProtected));
}

QList<int> TFileImageEditForm::SelectedRows() const
{
    QList<int> r;
    for (QTreeWidgetItem* i : Rows->selectedItems())
        r << Rows->indexOfTopLevelItem(i);
    // selectedItems() promises no order by row. Callers rely on ascending numbers, for instance
    // AcceptsDrop(), which takes the first entry as the topmost selected row.
    std::sort(r.begin(), r.end());
    return r;
}

int TFileImageEditForm::FocusedRow() const { return Rows->currentItem() ? Rows->indexOfTopLevelItem(Rows->currentItem()) : -1; }

// Fills both lists from m_rows and m_tools, so the data must be changed before the call. Callers
// may pass FocusedRow(), because it is evaluated before clear() drops the current item.
void TFileImageEditForm::RebuildTrees(int focus)
{
    Rows->clear();
    for (int i = 0; i < m_rows->Rows.size(); ++i) {
        const TCoverRow& r = m_rows->Rows.at(i);
        auto* item = new QTreeWidgetItem(Rows, {Tr("Bild %1").arg(i + 1), r.TypeName + QLatin1Char('\n') + r.InfoText,
                                               GetPictureTypeIdent(r.PictureType), r.Description});
        item->setIcon(0, StateIcon(r.Differs));
        item->setIcon(1, Thumb(*m_tools, r.MD5));
        item->setData(0, Qt::UserRole, r.Differs);
    }
    Overview->clear();
    // Entries are added in the order of Distinct, so a row of the overview is at the same time the
    // index of its picture. CopyToClipboard(), OpenPicture() and DropOverview() depend on that;
    // sorting this list would make them pick the wrong picture.
    for (const TCoverItem& c : m_tools->Distinct)
        new QListWidgetItem(Thumb(*m_tools, c.MD5), c.TypeName + QLatin1Char('\n') + c.InfoText, Overview);
    // clamp() needs an upper limit that is not below the lower one, which would be -1 without
    // rows. With three rows a focus of 5 becomes 2, and -1 becomes 0.
    if (!m_rows->Rows.isEmpty()) {
        focus = std::clamp(focus, 0, int(m_rows->Rows.size()) - 1);
        Rows->setCurrentItem(Rows->topLevelItem(focus));
        Rows->topLevelItem(focus)->setSelected(true);
    }
    SetModifiedState(m_rows->Modified);
    UpdateActions();
}

void TFileImageEditForm::UpdateActions()
{
    const QList<int> sel = SelectedRows();
    // Stepping through the alternative pictures needs a second distinct picture and exactly one
    // selected row.
    acNext->setEnabled(m_tools->Distinct.size() > 1 && sel.size() == 1);
    acPrev->setEnabled(acNext->isEnabled());
    acDelete->setEnabled(!m_rows->Rows.isEmpty());
    acReplacePic->setEnabled(!m_rows->Rows.isEmpty());
    bool differs = false;
    // One differing row in the selection is enough to offer the confirmation.
    for (int i : sel)
        differs = differs || m_rows->Rows.at(i).Differs;
    acAccept->setEnabled(differs);
    acCopyImageToClipBoard->setEnabled(FocusedRow() >= 0);
    acCut->setEnabled(FocusedRow() >= 0);
}

void TFileImageEditForm::SelectRows(const QList<int>& rows, int focus)
{
    RebuildTrees(focus);
    // RebuildTrees() has selected the focused row alone, and the others are added to it.
    // topLevelItem() answers null for a number out of range, which is skipped.
    for (int r : rows)
        if (QTreeWidgetItem* item = Rows->topLevelItem(r))
            item->setSelected(true);
}

bool TFileImageEditForm::ClipboardHasPictures()
{
    QStringList entries;
    TFileDragDrop::SetClipboardSource(ClipboardData);
    if (!GetClipboardFiles(entries, false))
        return false;
    // One entry with a picture's extension is enough to offer pasting. Only names are looked at
    // here; Paste() counts the entries that turn out not to be usable.
    for (const QString& e : entries)
        if (IsImageExtension(QFileInfo(e).suffix()))
            return true;
    return false;
}

int TFileImageEditForm::Paste()
{
    QStringList entries;
    if (!GetClipboardFiles(entries, true))
        return 0;
    // Entries that are no file of the user's (a clipboard picture saved as a
    // JPEG) are removed once their copy is collected.
    const QStringList ownFiles = ClipboardLocalFiles();
    TSettings* settings = GlobalSettings();
    // These limits hold when there are no settings or resizing is switched off in them.
    int maxX = 2048, maxY = 2048;
    if (settings && settings->ResizeImages) {
        maxX = settings->ResizeX;
        maxY = settings->ResizeY;
    }
    QDir().mkpath(m_tools->TempFolder);
    int added = 0, failed = 0, first = -1;
    for (int k = 0; k < entries.size(); ++k) {
        const QString& entry = entries.at(k);
        const bool temporary = !ownFiles.contains(entry);
        if (!IsImageExtension(QFileInfo(entry).suffix())) {
            ++failed;
            WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Pasted entry %1 is no picture file").arg(entry));
            continue;
        }
        // Looks for a free name in the temporary folder: the first entry tries 1000.jpg, then
        // 1001.jpg and so on, the second starts at 1001.jpg. An existing file is thus neither
        // overwritten nor removed afterwards.
        int n = k + 1000;
        while (QFileInfo::exists(m_tools->TempFolder + QString::number(n) + QStringLiteral(".jpg")))
            ++n;
        const QString target = m_tools->TempFolder + QString::number(n) + QStringLiteral(".jpg");
        bool ok = false;
        try {
            const QString picture = TMerge::ResizePicture(entry, maxX, maxY, target, false);
            ok = m_rows->Add(picture);
            // Remembers the row of the first picture added, to put the focus there: with two rows
            // before, the size is now 3 and first becomes 2.
            if (ok && first < 0)
                first = int(m_rows->Rows.size()) - 1;
        } catch (const std::exception& e) {
            LogException("TFileImageEditForm", QStringLiteral("Paste ") + entry, &e);
        }
        // Both files may go only after Add() has been called, since the picture may lie in either.
        // They also go when it failed. The user's own files are not temporary and stay.
        QFile::remove(target);
        if (temporary)
            QFile::remove(entry);
        if (ok)
            ++added;
        else {
            ++failed;
            WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Pasted picture %1 not added: %2").arg(entry, m_tools->LastError));
        }
    }
    RebuildTrees(first < 0 ? FocusedRow() : first);
    FailedBalloon(failed);
    return added;
}

bool TFileImageEditForm::CopyToClipboard(bool fromOverview)
{
    int index = -1;
    if (fromOverview)
        index = Overview->currentRow();
    else if (const int f = FocusedRow(); f >= 0)
        index = m_tools->IndexOf(m_rows->Rows.at(f).MD5);
    if (index < 0 || index >= m_tools->Distinct.size())
        return false;
    const TCoverItem& item = m_tools->Distinct.at(index);
    if (!IsImageExtension(item.Extension))
        return false;
    const QImage image(item.CacheFile);
    if (image.isNull()) {
        WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Cannot read the cached picture %1").arg(item.CacheFile));
        return false;
    }
    // The clipboard gets the decoded image instead of the file. Its change signal then also
    // updates the paste action of this form.
    QApplication::clipboard()->setImage(image);
    return true;
}

void TFileImageEditForm::Cut(bool fromOverview)
{
    // Nothing is removed when copying failed. From the overview the command only copies, since its
    // pictures are no rows that could be deleted.
    if (!CopyToClipboard(fromOverview) || fromOverview)
        return;
    // Goes through the action so that removing, the new focus and the rebuild happen as with the
    // delete command.
    acDelete->trigger();
}

bool TFileImageEditForm::AcceptsDrop(const QObject* source, const QMimeData* data, int target) const
{
    if (source == Rows) {
        const QList<int> sel = SelectedRows();
        // Rows may be dropped anywhere except on the first selected one: with rows 2 and 4
        // selected, target 2 is refused, while 4 and the empty area (-1) are accepted.
        return !sel.isEmpty() && target != sel.first();
    }
    if (source == Overview)
        return Overview->currentRow() >= 0;
    // The source is null for drags from other programs, so from here on only the data can decide.
    if (!data)
        return false;
    TFileDragDrop drop(data, -1, -1, -1);
    return drop.HasFilesOrBitmap() || drop.HasURL();
}

int TFileImageEditForm::DropData(const QMimeData* data, int target, TDropPlace place)
{
    QStringList entries;
    QString why;
    {
        TFileDragDrop drop(data, -1, -1, -1);
        drop.GetDroppedFiles(entries, false);
        // The reason must be copied out here, because the drop object ends with this block.
        why = drop.LastError();
    }
    QStringList ownFiles;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                ownFiles << url.toLocalFile();
    int pos = m_rows->InsertPosition(target, place);
    // A drop without entries counts as one failure, so that the user gets a note with the reason
    // instead of no reaction at all.
    int failed = entries.isEmpty() ? 1 : 0;
    QList<int> added;
    for (const QString& entry : entries) {
        bool ok = false;
        if (IsImageExtension(QFileInfo(entry).suffix())) {
            try {
                ok = m_rows->InsertFile(pos, entry);
            } catch (const std::exception& e) {
                LogException("TFileImageEditForm", QStringLiteral("Drop ") + entry, &e);
            }
        }
        // Downloads and dropped pictures are only needed until collected.
        if (!ownFiles.contains(entry))
            QFile::remove(entry);
        // The position advances only after a success, which keeps the order of the files without
        // gaps. If the second of three files fails at position 2, the others become rows 2 and 3.
        if (ok)
            added << pos++;
        else {
            ++failed;
            WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Dropped picture %1 not added: %2").arg(entry, m_tools->LastError));
        }
    }
    if (entries.isEmpty())
        WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("The drop gave no picture: %1").arg(why));
    if (!added.isEmpty())
        SelectRows(added, added.first());
    FailedBalloon(failed, entries.isEmpty() ? why : QString());
    return int(added.size());
}

void TFileImageEditForm::DropOverview(int pictureIndex, int target, TDropPlace place)
{
    // A negative answer means that no row was changed, so the lists and the selection stay as they
    // are.
    const int row = m_rows->DropDistinct(pictureIndex, target, place);
    if (row >= 0)
        SelectRows({row}, row);
}

void TFileImageEditForm::DropRows(int target, TDropPlace place)
{
    const QList<int> moved = m_rows->MoveRowsTo(SelectedRows(), target, place);
    // The moved rows are selected again at their new places, so that they can be dragged on at
    // once.
    if (!moved.isEmpty())
        SelectRows(moved, moved.first());
}

bool TFileImageEditForm::MayOpenInViewer(const QString& file)
{
    const QFileInfo fi(file);
    const QString ext = fi.suffix();
    // The extension alone does not decide: a picture.jpg with its executable bit set is refused as
    // well, and so are playlists and desktop entries.
    return fi.isFile() && IsImageExtension(ext) && !IsExecutableExtension(ext) && !IsPlaylistFile(file) && !fi.isExecutable()
           && ext.compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0;
}

bool TFileImageEditForm::OpenPicture(int pictureIndex)
{
    if (pictureIndex < 0 || pictureIndex >= m_tools->Distinct.size())
        return false;
    const TCoverItem& item = m_tools->Distinct.at(pictureIndex);
    // Both names are tested, that of the cache file to be opened and that of the file the picture
    // came from. Either one can prevent the opening.
    if (!MayOpenInViewer(item.CacheFile) || IsExecutableExtension(QFileInfo(item.FileName).suffix()) || IsPlaylistFile(item.FileName)) {
        WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Not opened in a viewer: %1").arg(item.CacheFile));
        return false;
    }
    // An empty OpenWithViewer answers false here instead of being called.
    return OpenWithViewer && OpenWithViewer(item.CacheFile);
}

void TFileImageEditForm::Add()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::OpenMany;
    q.Caption = Tr("Bild hinzufügen...");
    q.Filter = Tr("Bild-Dateien") + QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp *.pcx);;") + Tr("Alle Dateien") + QStringLiteral(" (*.*)");
    const QStringList files = ChooseFiles(q);
    int failed = 0, first = -1;
    // A failing picture does not stop the others; failures are counted and shown in one note at
    // the end. With no file chosen the loop does nothing and the focus stays where it was.
    for (const QString& f : files) {
        bool ok = false;
        try {
            ok = m_rows->Add(f);
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
        if (!ok) {
            ++failed;
            WriteLog("TFileImageEditForm", LOG_WARN, QStringLiteral("Picture %1 not added: %2").arg(f, m_tools->LastError));
        } else if (first < 0)
            first = int(m_rows->Rows.size()) - 1;
    }
    RebuildTrees(first < 0 ? FocusedRow() : first);
    FailedBalloon(failed);
}

void TFileImageEditForm::Replace()
{
    const int f = FocusedRow();
    // The action is enabled as soon as there are rows, with or without a focus, so the focus is
    // tested here.
    if (f < 0)
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Bild ersetzen...");
    q.Filter = Tr("Bild-Dateien") + QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp *.pcx);;") + Tr("Alle Dateien") + QStringLiteral(" (*.*)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    if (!m_rows->Replace(f, file))
        FailedBalloon(1);
    RebuildTrees(f);
}

void TFileImageEditForm::EditDescription()
{
    const QList<int> sel = SelectedRows();
    const int f = FocusedRow();
    if (sel.isEmpty() || f < 0)
        return;
    QString text = m_rows->Rows.at(f).Description;
    // The input starts with the focused row's description or, if that is empty, with the first one
    // found in the selection. With rows 1 and 3 selected, 3 focused and empty, the text of row 1
    // is offered.
    for (int i : sel)
        if (text.isEmpty())
            text = m_rows->Rows.at(i).Description;
    // While the input is open the delete key belongs to its text. The shortcut is set again before
    // the answer is tested, so that cancelling does not lose it.
    acDelete->setShortcut(QKeySequence());
    const bool ok = InputQuery(Tr("Metdaten umbenennen..."), Tr("Bildbeschreibung"), text);
    acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    if (!ok)
        return;
    // The text goes to all selected rows, cut to 255 characters: of 300 typed, the last 45 are
    // dropped.
    m_rows->SetDescription(sel, text.left(255));
    RebuildTrees(f);
}

void TFileImageEditForm::Save()
{
    // btnOK and reject() call Save() without looking at the save action, so the protection is
    // tested here too.
    if (m_rows->WriteProtected)
        return;
    m_saving = true;
    // Events run while the files are written, so commands and drops must be locked out: they would
    // change the rows in the middle of saving. btnCancel stays enabled for its request to stop.
    ToolBar->setEnabled(false);
    Rows->setEnabled(false);
    m_rows->ProcessEvents = [] { QCoreApplication::processEvents(); };
    // Asks after each file that could not be written; OK answers true, Cancel false.
    m_rows->OnSaveFailed = [](const QString& file) {
        return MessageBoxQuestion(file + QStringLiteral(": \n\n") + Tr("Fehler: ID-Tags konnten nicht gesetzt werden."), TQuestionKind::Error,
                                  {qbOK, qbCancel})
            == qbOK;
    };
    m_rows->Save();
    m_saving = false;
    // Also told after a save that was stopped halfway, as long as at least one file was written.
    if (m_rows->SavedFiles > 0 && OnFilesWritten)
        OnFilesWritten();
    ToolBar->setEnabled(true);
    Rows->setEnabled(true);
    m_rows->Build();
    RebuildTrees(FocusedRow());
}

void TFileImageEditForm::Reset()
{
    // The question comes only when something is unsaved, and the preset answer is passed as false.
    if (m_rows->Modified && !AskYesNo(Tr("Möchten Sie wirklich alle Änderungen verwerfen?"), false))
        return;
    m_tools->Files = m_original;
    m_rows->Build();
    // After an earlier save the files no longer hold the pictures loaded at the start. Going back
    // to those is then itself a change to be saved, so the save actions stay enabled.
    SetModifiedState(m_rows->SavedOnce);
    RebuildTrees(0);
}

void TFileImageEditForm::reject()
{
    // QDialog also comes here for the escape key and the window's close button, so those ask the
    // same question. Cancel keeps the dialog open with all changes, while No clears the modified
    // state and closes.
    if (m_rows->Modified) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        if (answer == qbCancel)
            return;
        if (answer == qbYes)
            Save();
        else
            SetModifiedState(false);
    }
    TDialogBaseWithStatusbarForm::reject();
}

void TFileImageEditForm::keyPressEvent(QKeyEvent* e)
{
    // F2 edits the description directly, not through an action. Other keys go to the base class,
    // where the dialog handles escape and enter.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        EditDescription();
        return;
    }
    TDialogBaseWithStatusbarForm::keyPressEvent(e);
}
