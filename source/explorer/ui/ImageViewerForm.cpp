/*
 * Collects picture file names in m_files and, once the window is shown, lets FillList build one
 * checkable row for each, so row i and m_files entry i stand for the same picture and must change
 * together. LoadImage puts the decoded picture, a desktop icon or a placeholder into m_org, and
 * both the preview and the thumbnails are drawn from there. A change of the current row or of a
 * check mark goes through itemChanged, which reloads the preview and calls UpdateActions. Open,
 * Rename, Move and Delete take their rows from workedOn, while DeleteOther works out for itself
 * what to keep.
 */
#include "ImageViewerForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "explorer/ImageViewerOptions.h"
#include "core/ui/IconSets.h"
#include "import/Merge.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TImageViewerForm";
constexpr int kPlaceholderSize = 120;

// The two placeholders: a picture that cannot be read, one above the size limit.
QImage placeholder(TImageLoadKind kind)
{
    QImage img(kPlaceholderSize, kPlaceholderSize, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setPen(QPen(QColor(160, 160, 160), 2));
    // The pen is 2 pixels wide and straddles its path, so the rectangle is pulled in from the
    // edges: the 120 pixel square becomes 117 × 117 at (1, 1), and the frame stays on the picture.
    p.drawRect(img.rect().adjusted(1, 1, -2, -2));
    QFont f = p.font();
    // The two letters get half the height of the single question mark so that they fit between the
    // frame lines. Any kind other than TooLarge ends up with the question mark.
    f.setPixelSize(kind == TImageLoadKind::TooLarge ? 28 : 56);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, kind == TImageLoadKind::TooLarge ? QStringLiteral("MB") : QStringLiteral("?"));
    return img;
}
} // namespace

// Callers test the function for being empty before they call it, so an empty one turns opening
// off. The result tells whether the desktop took the request; Open logs a warning on false, the
// double click ignores it.
std::function<bool(const QString& fileName)> ImageViewerOpenHandler = [](const QString& fileName) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
};

TImageLoadKind LoadViewerImage(const QString& fileName, bool checkSize, qint64 maxSize, QImage& image)
{
    // The output is emptied first, so a caller that reuses its image never finds the previous
    // picture next to a result other than Picture.
    image = QImage();
    const TImageLoadKind pre = ImageLoadPrecheck(fileName, checkSize, maxSize);
    if (pre != TImageLoadKind::Picture)
        return pre;
    QImageReader reader(fileName);
    if (QFileInfo(fileName).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
        reader.setFormat("jpeg");
    // Applies the orientation stored in the file, so a photo taken upright is also shown upright.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return TImageLoadKind::Icon;
    // Nothing is ever drawn larger than 2048 pixels: huge pictures are read scaled.
    const QSize full = reader.size();
    // An invalid size means the format does not tell its dimensions before decoding; such a
    // picture is read in full. Otherwise 6000 × 4000 becomes 2048 × 1365. The limit is a square,
    // so a quarter turn by the auto transform cannot push the result over it.
    if (full.isValid() && (full.width() > 2048 || full.height() > 2048))
        reader.setScaledSize(full.scaled(2048, 2048, Qt::KeepAspectRatio));
    if (!reader.read(&image) || image.isNull()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Cannot decode %1: %2").arg(fileName, reader.errorString()));
        // Whatever a failed read left behind is dropped, so Icon always comes with a null image
        // and the caller has to supply the icon itself.
        image = QImage();
        return TImageLoadKind::Icon;
    }
    return TImageLoadKind::Picture;
}

TImageViewerForm::TImageViewerForm(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TImageViewerForm"));
    setWindowTitle(tr("Metadaten anzeigen"));
    setWindowIcon(ExtractProgramIcon(46));
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    lay->setMenuBar(menuBar);
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("ToolBar1"));
    m_tools->setIconSize(QSize(16, 16));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lay->addWidget(m_tools);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    auto* top = new QWidget(m_splitter);
    top->setObjectName(QStringLiteral("Panel1"));
    auto* topLay = new QVBoxLayout(top);
    topLay->setContentsMargins(0, 0, 0, 0);
    m_image = new QLabel(top);
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setAlignment(Qt::AlignCenter);
    // An explicit minimum takes the place of the label's own minimum hint, which follows its
    // pixmap. Without it the preview could not be made smaller than the picture last drawn into
    // it.
    m_image->setMinimumSize(50, 50);
    m_image->setAutoFillBackground(true);
    QPalette pal = m_image->palette();
    pal.setColor(QPalette::Window, m_background);
    m_image->setPalette(pal);
    topLay->addWidget(m_image);
    m_bottom = new QWidget(m_splitter);
    m_bottom->setObjectName(QStringLiteral("Panel2"));
    m_bottomLayout = new QVBoxLayout(m_bottom);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(m_bottom);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(m_thumbnailSize, m_thumbnailSize));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    // The cell is larger than the thumbnail to leave room for the wrapped caption and the check
    // box: 80 pixels give cells of 140 × 130.
    m_list->setGridSize(QSize(m_thumbnailSize + 60, m_thumbnailSize + 50));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_bottomLayout->addWidget(m_list);
    // The order matters: index 0 is the preview and index 1 the thumbnail strip, and LoadLayout
    // and SaveLayout address them by these positions. Only index 0 gets a stretch factor, so extra
    // window height goes to the preview.
    m_splitter->addWidget(top);
    m_splitter->addWidget(m_bottom);
    m_splitter->setStretchFactor(0, 1);
    lay->addWidget(m_splitter);

    QAction* close = addCommand("acClose", tr("Schließen"), 183, {}, [this] { this->close(); });
    QAction* save = addCommand("acSaveChecked", tr("Markierte speichern && Schließen"), 150,
                               QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveChecked(); });
    QAction* open = addCommand("acOpen", tr("Öffnen"), 90, {}, [this] { Open(); });
    QAction* rename = addCommand("acRename", tr("Umbenennen..."), 139, {}, [this] { Rename(); });
    QAction* move = addCommand("acMove", tr("Verschieben..."), -1, {}, [this] { Move(); });
    QAction* del = addCommand("acDelete", tr("Löschen..."), 56, QKeySequence(Qt::Key_Delete), [this] { Delete(); });
    // ConfirmDeleteOthers is read when the command runs, not here, so it can be changed at any
    // time after construction.
    QAction* other = addCommand("acDeleteOther", tr("Alle nicht-markierte löschen"), 55,
                                QKeySequence(Qt::CTRL | Qt::Key_X), [this] { DeleteOther(ConfirmDeleteOthers); });
    QAction* all = addCommand("acSelectAll", tr("Alle markieren"), 154, QKeySequence(Qt::CTRL | Qt::Key_A),
                              [this] { CheckAll(true); });
    QAction* none = addCommand("acUnselectAll", tr("Alle demarkieren"), 57, {}, [this] { CheckAll(false); });
    for (QAction* a : {close, save, open, rename, move, del, other, all, none})
        m_tools->addAction(a);
    QMenu* file = menuBar->addMenu(tr("Datei"));
    file->addActions({open, save, close});
    QMenu* edit = menuBar->addMenu(tr("Bearbeiten"));
    edit->addActions({rename, move, del, all, none});
    m_popup = new QMenu(this);
    QAction* mndelete = m_popup->addAction(tr("Löschen"));
    mndelete->setObjectName(QStringLiteral("mndelete"));
    // Acts on the current row alone and without a question, whatever is checked, unlike the Delete
    // command.
    connect(mndelete, &QAction::triggered, this, [this] {
        if (QListWidgetItem* it = m_list->currentItem())
            DeleteImage(m_list->row(it));
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click makes the row under the pointer current, because the menu's command works
        // on the current item. On an empty spot the former current row stays the target.
        if (QListWidgetItem* it = m_list->itemAt(pos))
            m_list->setCurrentItem(it);
        m_popup->popup(m_list->viewport()->mapToGlobal(pos));
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { itemChanged(); });
    connect(m_list, &QListWidget::itemChanged, this, [this] { itemChanged(); });
    // A double click opens just the row that was hit; check marks on other rows play no part, as
    // they do in Open.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        for (const QString& f : ImageFilesToOpen({m_files.value(m_list->row(it))}))
            if (ImageViewerOpenHandler)
                ImageViewerOpenHandler(f);
    });
    open->setEnabled(false);
    // The window needs its size before LoadLayout runs, since the strip is limited to half of
    // height(): at 520 pixels it gets at most 260.
    resize(640, 520);
    LoadLayout();
    UpdateActions();
    showPlaceholder(TImageLoadKind::NoData);
}

TImageViewerForm::~TImageViewerForm()
{
    RunLogged([this] { SaveLayout(); });
}

// Creates a command, registers it under its object name for Action, and wires it so that run is
// called only while commandAllowed agrees. A negative image number means no icon, as for acMove.
// Direct calls of the public methods do not pass this check.
QAction* TImageViewerForm::addCommand(const char* name, const QString& caption, int image, const QKeySequence& keys,
                                      std::function<void()> run)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (image >= 0)
        a->setIcon(ExtractProgramIcon(image));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        // The shortcut works only while the focus is in this window or one of its children, which
        // requires the action to be added to the window itself below. Keys such as Delete or
        // Ctrl+A thus keep their meaning in other windows.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(a);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        if (commandAllowed())
            run();
    });
    m_actions << a;
    return a;
}

// Looks a command up by the name given to addCommand and returns null for an unknown one. The
// callers in this class use the result without a test, so a name changed in the constructor must
// be changed in UpdateActions, LoadImage, Delete and SaveChecked too.
QAction* TImageViewerForm::Action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool TImageViewerForm::commandAllowed() const
{
    // While another window of the program is active, for instance a question box, triggers are
    // dropped. If no window of the program is active there is nothing to conflict with, and the
    // command runs.
    const QWidget* active = QApplication::activeWindow();
    return !active || active == this;
}

void TImageViewerForm::LoadLayout()
{
    // The strip height is stored in units of 96 dpi and converted to the screen in use: 150
    // becomes 225 at 144 dpi. It is then held between 10 pixels and half the window, so a value
    // saved in a taller window cannot squeeze out the preview.
    const int stored = TImageViewerOptions::Load(GetSettingsSuffix()).StripHeight;
    int h = qRound(stored * logicalDpiY() / 96.0);
    h = std::max(10, std::min(h, height() / 2));
    m_splitter->setSizes({std::max(10, height() - h), h});
}

void TImageViewerForm::SaveLayout()
{
    const QList<int> sizes = m_splitter->sizes();
    // A strip that is collapsed or not laid out yet has no usable height, so the stored value is
    // left as it was.
    if (sizes.size() < 2 || sizes.at(1) <= 0)
        return;
    TImageViewerOptions o;
    // The reverse of the conversion in LoadLayout: 225 pixels at 144 dpi are stored as 150.
    o.StripHeight = qRound(sizes.at(1) * 96.0 / std::max(1, logicalDpiY()));
    o.Save(GetSettingsSuffix());
}

void TImageViewerForm::ClearImages()
{
    // The names go first: clearing the list can emit a change of the current row, and itemChanged
    // then finds no file for it and leaves the placeholder in place.
    m_files.clear();
    showPlaceholder(TImageLoadKind::NoData);
    m_list->clear();
}

// Only appends the name; a row for it appears with the next FillList. Until then Count can be
// larger than the number of rows.
void TImageViewerForm::AddImageFile(const QString& fileName) { m_files << fileName; }

void TImageViewerForm::SelectImage(int index)
{
    if (index >= 0 && index < m_list->count())
        m_list->setCurrentRow(index);
}

int TImageViewerForm::GetCheckedCount() const
{
    int n = 0;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ++n;
    return n;
}

void TImageViewerForm::SetChecked(int index, bool checked)
{
    // item() returns null for an index out of range, so a wrong index does nothing. A real change
    // emits the list's itemChanged and refreshes preview and commands.
    if (QListWidgetItem* it = m_list->item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TImageViewerForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Filling again then would rebuild all rows and lose the check marks.
    if (!e->spontaneous())
        FillList();
}

void TImageViewerForm::FillList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps itemChanged quiet while rows are cleared and added; otherwise these signals could load
    // pictures into m_org in the middle of the loop.
    m_filling = true;
    m_list->clear();
    for (const QString& f : std::as_const(m_files)) {
        // LoadImage leaves its result in m_org, and both the thumbnail and the size in the caption
        // are taken from there, so it has to come first in each round. Files that cannot be shown
        // still get a row, with a placeholder, which keeps rows and m_files in step.
        LoadImage(f, true);
        const QImage thumb = thumbnail();
        auto* it = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)),
                                       ImageItemCaption(f, m_org.width(), m_org.height(), IsEmbeddedImageFile(f)));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        it->setToolTip(f);
        m_list->addItem(it);
    }
    m_filling = false;
    QApplication::restoreOverrideCursor();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Called directly as well, because an empty list emits no row change and the commands would
    // keep their former state.
    itemChanged();
}

QImage TImageViewerForm::thumbnail() const
{
    // The picture is painted onto a square of fixed size filled with the background, so wide and
    // tall pictures give icons of equal size.
    QImage thumb(m_thumbnailSize, m_thumbnailSize, QImage::Format_RGB32);
    thumb.fill(m_background);
    const TScaledDrawing d = DrawImageScaledGeometry(m_org.width(), m_org.height(), m_thumbnailSize, m_thumbnailSize,
                                                     false, false, false);
    if (!d.Picture.isEmpty()) {
        QPainter p(&thumb);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(d.Picture, m_org);
    }
    return thumb;
}

// Loads a file into m_org and redraws the preview. The returned kind is also kept in m_lastKind.
// After NoData or TooLarge m_org holds a placeholder, so it can be drawn in every case, and
// callers must look at the kind to tell whether it is the real picture.
TImageLoadKind TImageViewerForm::LoadImage(const QString& fileName, bool checkSize)
{
    Action(QStringLiteral("acOpen"))->setEnabled(false);
    QImage img;
    TImageLoadKind kind = TImageLoadKind::NoData;
    try {
        // The decoder fills a local image, so m_org keeps the former picture until the outcome is
        // known. An exception is logged and treated like a file without data.
        kind = LoadViewerImage(fileName, checkSize, MaxImageSizePreview(), img);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("LoadImage ") + fileName, &e);
        kind = TImageLoadKind::NoData;
    }
    if (kind != TImageLoadKind::NoData)
        Action(QStringLiteral("acOpen"))->setEnabled(true);
    if (kind == TImageLoadKind::Icon) {
        // Formats without a reader show the desktop's icon of the file.
        const QIcon icon = QFileIconProvider().icon(QFileInfo(fileName));
        const QPixmap pix = icon.pixmap(48, 48);
        if (pix.isNull()) {
            kind = TImageLoadKind::NoData;
        } else {
            // The 48 pixel icon sits at (1, 1) on a 50 pixel square and so keeps a margin of one
            // pixel on each side. The painter ends with this block, before the image is converted
            // below.
            img = QImage(50, 50, QImage::Format_RGB32);
            img.fill(m_background);
            QPainter p(&img);
            p.drawPixmap(1, 1, pix.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    m_lastKind = kind;
    if (kind == TImageLoadKind::NoData || kind == TImageLoadKind::TooLarge) {
        showPlaceholder(kind);
        return kind;
    }
    m_org = img.convertToFormat(QImage::Format_RGB32);
    drawPreview();
    return kind;
}

void TImageViewerForm::showPlaceholder(TImageLoadKind kind)
{
    m_org = placeholder(kind);
    m_lastKind = kind;
    drawPreview();
}

QImage TImageViewerForm::DrawImageScaled(int width, int height, bool mayEnlarge, bool topLeft, bool resizeTarget) const
{
    const TScaledDrawing d = DrawImageScaledGeometry(m_org.width(), m_org.height(), width, height, mayEnlarge, topLeft,
                                                     resizeTarget);
    // A valid TargetSize from the geometry decides the size of the result; otherwise it is the
    // size of Area. If that is empty, a null image is returned, which callers have to expect.
    QSize size = d.TargetSize.isValid() ? d.TargetSize : d.Area.size();
    if (size.isEmpty())
        return QImage();
    QImage target(size, QImage::Format_RGB32);
    target.fill(m_background);
    if (!d.Picture.isEmpty()) {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(d.Picture, m_org);
    }
    return target;
}

void TImageViewerForm::drawPreview()
{
    if (!m_image)
        return;
    // Before the first layout the label may have no useful size; resizeEvent draws again once it
    // has one.
    const QSize s = m_image->size();
    if (s.width() < 2 || s.height() < 2)
        return;
    m_image->setPixmap(QPixmap::fromImage(DrawImageScaled(s.width(), s.height(), false, false, false)));
}

void TImageViewerForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    drawPreview();
}

void TImageViewerForm::closeEvent(QCloseEvent* e)
{
    RunLogged([this] { SaveLayout(); });
    QDialog::closeEvent(e);
}

int TImageViewerForm::selectedIndex() const
{
    // Uses the selection, not the current row: an item can be current without being selected, and
    // then the result is -1.
    const QList<QListWidgetItem*> sel = m_list->selectedItems();
    if (!sel.isEmpty())
        return m_list->row(sel.first());
    return -1;
}

QList<int> TImageViewerForm::workedOn() const
{
    // One flag per row, in row order, goes to the rule together with the selected row, or -1. The
    // indexes that come back are valid for m_files as well, since both lists run in parallel.
    QList<bool> checked;
    for (int i = 0; i < m_list->count(); ++i)
        checked << (m_list->item(i)->checkState() == Qt::Checked);
    return ImageItemsWorkedOn(checked, selectedIndex());
}

// Common end of both list signals and of FillList. A changed check mark comes here too and loads
// the current picture again; the row is tested against m_files because the two lists can differ in
// length while one of them is being changed.
void TImageViewerForm::itemChanged()
{
    if (m_filling)
        return;
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_files.size())
        LoadImage(m_files.at(row), true);
    UpdateActions();
}

void TImageViewerForm::UpdateActions()
{
    QList<bool> checked;
    for (int i = 0; i < m_list->count(); ++i)
        checked << (m_list->item(i)->checkState() == Qt::Checked);
    // Files added since the last FillList have no row and no check flag yet, so the names are cut
    // to the number of rows. With five names and no rows yet, the rule sees two empty lists.
    const TImageViewerActions a = ImageViewerActionState(m_files.mid(0, m_list->count()), checked, selectedIndex());
    Action(QStringLiteral("acDelete"))->setEnabled(a.Delete);
    Action(QStringLiteral("acDeleteOther"))->setEnabled(a.DeleteOther);
    Action(QStringLiteral("acMove"))->setEnabled(a.Move);
    Action(QStringLiteral("acRename"))->setEnabled(a.Rename);
    Action(QStringLiteral("acOpen"))->setEnabled(a.Open);
}

void TImageViewerForm::Open()
{
    QStringList files;
    for (int i : workedOn())
        files << m_files.value(i);
    for (const QString& f : ImageFilesToOpen(files))
        if (ImageViewerOpenHandler && !ImageViewerOpenHandler(f))
            WriteLog(kSender, LOG_WARN, QStringLiteral("The desktop could not open ") + f);
}

void TImageViewerForm::Rename()
{
    // The rows are determined once, before the first question. Names are replaced in place and
    // nothing is removed, so the indexes stay valid throughout the loop.
    for (int i : workedOn()) {
        const QString old = m_files.value(i);
        if (IsEmbeddedImageFile(old))
            continue;
        TInputQuery q;
        q.Caption = tr("Metdaten umbenennen...");
        q.Prompt = tr("Dateiname");
        q.Value = QFileInfo(old).fileName();
        // Cancelling ends the whole run, not just this file; files renamed before it keep their
        // new names.
        if (!QuestionService().Input(q))
            return;
        const QString name = q.Value.trimmed();
        if (name == QFileInfo(old).fileName())
            continue;
        // A name with a folder in it would move the file elsewhere.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String(".")) {
            TQuestion e;
            e.Kind = TQuestionKind::Error;
            e.Text = tr("Ungültiger Dateiname: %1").arg(name);
            AskQuestion(e);
            return;
        }
        const QString target = QFileInfo(old).absolutePath() + QLatin1Char('/') + name;
        QFile file(old);
        // The target is tested first so that an existing file is never replaced. The test is
        // repeated for the message to tell this case from a failure reported by the file system.
        if (QFileInfo::exists(target) || !file.rename(target)) {
            TQuestion e;
            e.Kind = TQuestionKind::Error;
            e.Text = tr("Datei \"%1\" konnte nicht umbenannt werden:").arg(old) + QLatin1Char('\n')
                + (QFileInfo::exists(target) ? tr("Eine Datei dieses Namens existiert bereits.") : file.errorString());
            e.Buttons = {qbAbort, qbRetry, qbIgnore};
            AskQuestion(e);
            return;
        }
        // The metadata and m_files follow only after the file has its new name, so a failed rename
        // leaves both pointing to the old one.
        RunLogged([&] { TMerge::UpdateMetadataFileName(old, target, true); });
        m_files[i] = target;
    }
}

void TImageViewerForm::Move()
{
    const QList<int> items = workedOn();
    QString start;
    // The dialog starts in the folder of the first picture that is a file of its own. If all rows
    // are embedded pictures, start stays empty and no dialog appears.
    for (int i : items)
        if (!IsEmbeddedImageFile(m_files.value(i))) {
            start = QFileInfo(m_files.value(i)).absolutePath();
            break;
        }
    if (start.isEmpty())
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = tr("Metdaten verschieben...");
    q.Folder = start;
    const QStringList chosen = QuestionService().ChooseFiles(q);
    if (chosen.isEmpty())
        return;
    const QString folder = chosen.first();
    for (int i : items) {
        const QString old = m_files.value(i);
        if (IsEmbeddedImageFile(old))
            continue;
        const QFileInfo info(old);
        QString target = folder + QLatin1Char('/') + info.fileName();
        // A taken name gets a number before its suffix: cover.jpg becomes cover1.jpg, then
        // cover2.jpg, up to 999. If all are taken, the target still exists, and neither rename nor
        // copy overwrites it, so the file is logged as not moved.
        for (int n = 1; QFileInfo::exists(target) && n < 1000; ++n)
            target = folder + QLatin1Char('/') + info.completeBaseName() + QString::number(n) + QLatin1Char('.') + info.suffix();
        bool ok = QFile::rename(old, target);
        // Where a plain rename fails, the file is copied and the source removed. If the source
        // cannot be removed, the copy is taken back, so the picture does not end up in both
        // folders while its metadata name the old path.
        if (!ok && QFile::copy(old, target)) {
            ok = QFile::remove(old);
            if (!ok)
                QFile::remove(target);
        }
        if (!ok) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot move %1 to %2").arg(old, target));
            // Unlike Rename, a failure skips this file only and the rest are still moved.
            continue;
        }
        RunLogged([&] { TMerge::UpdateMetadataFileName(old, target, true); });
        m_files[i] = target;
    }
}

void TImageViewerForm::DeleteImage(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    const QString file = m_files.at(index);
    // Pictures taken from tags belong to their titles: they are never deleted here.
    if (IsEmbeddedImageFile(file)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Embedded picture kept: ") + file);
        return;
    }
    RunLogged([&] { TMerge::DeleteMetadataByFileName(file); });
    // The name and the row go together to keep the indexes parallel. takeItem hands the item over
    // to the caller, hence the delete. Everything behind index moves up by one, which loops over
    // several rows must allow for.
    m_files.removeAt(index);
    delete m_list->takeItem(index);
    m_list->doItemsLayout();
}

void TImageViewerForm::Delete()
{
    const QList<int> items = workedOn();
    if (items.isEmpty())
        return;
    TQuestion q;
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    q.Text = items.size() >= 2 ? tr("Möchten Sie die markierten Dateien wirklich löschen?")
                               : tr("Möchten Sie die markierte Datei wirklich löschen?");
    if (AskQuestion(q).Button != qbYes)
        return;
    m_list->setUpdatesEnabled(false);
    for (const char* n : {"acDelete", "acDeleteOther", "acMove"})
        Action(QLatin1String(n))->setEnabled(false);
    for (int i : items)
        DeleteImage(i);
    m_list->setUpdatesEnabled(true);
    UpdateActions();
    // Embedded pictures are kept by DeleteImage, so the window closes only when no name at all is
    // left.
    if (m_files.isEmpty())
        close();
}

void TImageViewerForm::DeleteOther(bool ask)
{
    if (ask) {
        TQuestion q;
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo};
        q.Text = tr("Möchten alle anderen Dateien wirklich löschen?");
        if (AskQuestion(q).Button != qbYes)
            return;
    }
    // Both values are taken before the loop, because each deletion can change the selection. Check
    // marks take precedence; only without any does the selected row count as the one to keep.
    const bool anyChecked = GetCheckedCount() > 0;
    const int selected = selectedIndex();
    // Running backwards leaves the indexes still to come unchanged. With four rows, none checked
    // and row 1 selected, rows 3, 2 and 0 are handed to DeleteImage. With no selection either,
    // selected is -1 and nothing is kept.
    for (int i = m_list->count() - 1; i >= 0; --i) {
        const bool keep = anyChecked ? m_list->item(i)->checkState() == Qt::Checked : i == selected;
        if (!keep)
            DeleteImage(i);
    }
    UpdateActions();
    if (m_files.isEmpty())
        close();
}

void TImageViewerForm::SaveChecked()
{
    // Only with neither a check mark nor a selection would every picture be discarded, so only
    // then is there a question. A selected row without check marks is simply the one kept.
    if (m_list->count() > 0 && GetCheckedCount() == 0 && selectedIndex() < 0) {
        TQuestion q;
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo};
        q.Text = tr("Sie haben kein Bild markiert! Möchten Sie wirklich alle Bilder verwerfen?");
        if (AskQuestion(q).Button != qbYes)
            return;
    }
    // The enabled state of acDeleteOther serves as the test for whether anything is to be removed,
    // so UpdateActions must have run since the last change. No further confirmation is asked.
    if (m_list->count() > 0 && Action(QStringLiteral("acDeleteOther"))->isEnabled())
        DeleteOther(false);
    close();
}

void TImageViewerForm::CheckAll(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    UpdateActions();
}

TImageViewerDialogForm::TImageViewerDialogForm(QWidget* parent) : TImageViewerForm(parent)
{
    setObjectName(QStringLiteral("TImageViewerDialogForm"));
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("btOK"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_bottomLayout->addWidget(buttons);
    // While the base constructor runs, virtual calls still reach the base versions. Both steps are
    // repeated here so that the layout comes from the "Dlg" settings and the OK button gets its
    // state.
    LoadLayout();
    UpdateActions();
}

void TImageViewerDialogForm::UpdateActions()
{
    TImageViewerForm::UpdateActions();
    // m_ok is null until the constructor has created the button.
    if (m_ok)
        m_ok->setEnabled(GetCheckedCount() > 0);
}

QStringList TImageViewerDialogForm::CheckedFiles() const
{
    // The files come in row order, not in the order they were checked; the list is empty if none
    // is.
    QStringList r;
    for (int i = 0; i < List()->count(); ++i)
        if (List()->item(i)->checkState() == Qt::Checked)
            r << GetImageFile(i);
    return r;
}
