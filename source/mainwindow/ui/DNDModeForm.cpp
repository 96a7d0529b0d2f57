/*
 * Runs the drop zone: dropped files are imported inside one database transaction, shown in a
 * preview, and kept only if the preview is accepted. The event filter takes the drop, copies its
 * addresses and queues DropData, so the import starts after the drag has ended. The folder menus
 * set the two folder ids that DropData hands to the importer. Initialize supplies the explorer,
 * whose own transaction DropData opens as well. m_preview doubles as the lock that turns away
 * drops while the preview is open.
 */
#include "mainwindow/ui/DNDModeForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "explorer/FileDragDrop.h"
#include "explorer/MP3Explorer.h"
#include "import/NameRepairRollback.h"
#include "mainwindow/DndCollector.h"
#include "mainwindow/ui/DNDPreviewForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TDNDModeForm";
const TTranslator Tr("TDNDModeForm");

// A drop that is taken back takes the valid names it gave files with it:
// the records made since before is the drop's.
void GiveBackDropNames(const QList<TNameRepair>& before)
{
    // Repairs recorded before the drop are left alone: with A and B before and A, B and C now, the
    // filter picks only C. An empty notice means there is nothing to tell.
    const QString notice =
        NameGiveBackNotice(GiveBackRepairedNames(false, [&before](const TNameRepair& r) { return !before.contains(r); }));
    if (!notice.isEmpty())
        ShowWarning(notice);
}
} // namespace

TDNDModeForm::TDNDModeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DNDModeForm"));
    setWindowTitle(QStringLiteral("Melomark"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const double scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    // Sizes are given for 96 dpi, rounded to the nearest pixel, plus 2 for the layout's one-pixel
    // margins. At 120 dpi the scale is 1.25: 124 becomes 155 and the width 157, 119 becomes 149
    // and the height 151.
    setFixedSize(int(124 * scale + 0.5) + 2, int(119 * scale + 0.5) + 2);
    setStyleSheet(QStringLiteral("TDNDModeForm { border: 1px solid palette(dark); }"));

    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setSelectionMode(QAbstractItemView::NoSelection);
    List->setFocusPolicy(Qt::NoFocus);
    List->setAcceptDrops(true);
    List->viewport()->setAcceptDrops(true);
    List->setDragDropMode(QAbstractItemView::DropOnly);
    // Drag events over an item view reach its viewport, not the list itself, so the filter sits
    // there.
    List->viewport()->installEventFilter(this);
    for (const QString& line : {QStringLiteral("Melomark"), Tr("- Drop-Zone -"), Tr("Rechte-Maus-Taste"), Tr("für Optionen")}) {
        auto* item = new QListWidgetItem(line, List);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->hide();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    lay->addWidget(List, 1);
    lay->addWidget(Label1);

    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    mnA = pmList->addMenu(Tr("Ordner für Alben"));
    mnA->setObjectName(QStringLiteral("mnA"));
    mnS = pmList->addMenu(Tr("Ordner für Compilations"));
    mnS->setObjectName(QStringLiteral("mnS"));
    pmList->addSeparator();
    mnQuit = pmList->addAction(Tr("Beenden"));
    mnQuit->setObjectName(QStringLiteral("mnQuit"));
    connect(mnQuit, &QAction::triggered, this, &QDialog::accept);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmList->popup(List->viewport()->mapToGlobal(p)); });
    RunLogged([this] { fillFolderMenus(); });
}

TDNDModeForm::~TDNDModeForm() = default;

void TDNDModeForm::fillFolderMenus()
{
    // Both ids get their defaults before anything is read, so they hold a value even if filling
    // the menus fails. A stored id that is not in the folder list ticks no entry and leaves 1 or 2
    // in place.
    m_albumFolder = 1;
    m_samplerFolder = 2;
    const int wantedAlbum = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AlbumFolderID"), 1);
    const int wantedSampler = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("SamplerAlbumFolderID"), 2);
    struct Sub {
        QMenu* Menu;
        bool Normal;
        int Wanted;
        int* Target;
    };
    for (const Sub& s : {Sub{mnA, true, wantedAlbum, &m_albumFolder}, Sub{mnS, false, wantedSampler, &m_samplerFolder}}) {
        auto* group = new QActionGroup(s.Menu);
        group->setExclusive(true);
        TIdStringList folders;
        FillFolderList(folders, s.Normal, true);
        for (const TIdStringList::Entry& e : folders.Items()) {
            QAction* a = s.Menu->addAction(e.Text);
            a->setCheckable(true);
            a->setData(e.Id);
            group->addAction(a);
            if (e.Id == s.Wanted) {
                a->setChecked(true);
                *s.Target = e.Id;
            }
            // The pointer is copied out because s ends with the loop while the handler lives on;
            // the member it points to belongs to the form that also owns the menus.
            int* target = s.Target;
            connect(a, &QAction::triggered, this, [a, target] { *target = a->data().toInt(); });
        }
    }
}

void TDNDModeForm::Initialize(TMP3Explorer* explorer)
{
    m_explorer = explorer;
    if (GlobalConnection)
        GlobalConnection->Execute(QStringLiteral("update title set dnd=0 where dnd <> 0"));
    placeAtScreenCorner();
}

void TDNDModeForm::placeAtScreenCorner()
{
    QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out the desktop's panels (the task bar).
    const QRect area = screen->availableGeometry();
    // QRect::right() and bottom() name the last pixel inside the area, hence the + 1: with right()
    // 1919 and a frame 126 wide, x is 1920 - 126 = 1794 and the window touches the edge.
    move(area.right() + 1 - frameGeometry().width(), area.bottom() + 1 - frameGeometry().height());
}

void TDNDModeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeAtScreenCorner();
    raise();
}

bool TDNDModeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag-enter and drag-move events derive from QDropEvent, so one cast serves both.
            // Returning true keeps the list from handling the event itself.
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData() && e->mimeData()->hasUrls())
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            e->acceptProposedAction();
            // Keep the data: the drag ends when this returns, the import runs
            // with its own copy.
            auto copy = std::make_shared<QMimeData>();
            copy->setUrls(e->mimeData()->urls());
            // The shared pointer keeps the copy alive until the queued call runs, and Qt drops the
            // call if the form is gone by then. DropData rethrows after its rollback; a
            // std::exception ends here as a message instead of reaching the event loop.
            QMetaObject::invokeMethod(this, [this, copy] {
                try {
                    DropData(copy.get());
                } catch (const std::exception& ex) {
                    LogException(kSender, QStringLiteral("ListDragDrop"), &ex);
                    ShowError(QString::fromUtf8(ex.what()));
                }
            }, Qt::QueuedConnection);
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDNDModeForm::OnImportProgress(int position, int maximum)
{
    Label1->setText(DndProgressText(position, maximum));
    // Let the window show the text (bounded, never waiting on anything).
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    while (t.elapsed() < 10);
}

void TDNDModeForm::DropData(const QMimeData* data)
{
    if (!data || !data->hasUrls() || m_preview)
        return;
    raise();
    const TDndDropFiles drop = SortDroppedAddresses(data->urls());
    const QString leftOut = DndLeftOutText(drop);
    if (!leftOut.isEmpty()) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Drop: left out ") + (drop.Vanished + drop.Refused).join(QStringLiteral(", ")));
        ShowWarning(leftOut);
    }
    if (drop.Files.isEmpty())
        return;
    if (!GlobalConnection)
        throw EDatabaseError(QStringLiteral("No library open"), 0);
    Label1->setText(QString());
    Label1->show();
    // The first drop that holds files opens the explorer's transaction, and later drops do not
    // begin it again. The flag is set only after BeginTrans returns, so a failed start is tried
    // again.
    if (!m_explorerTransOpened && m_explorer) {
        m_explorer->BeginTrans();
        m_explorerTransOpened = true;
    }
    // Must be read before the import, as GiveBackDropNames finds this drop's repairs by comparing
    // against it.
    const QList<TNameRepair> repairsBefore = ReadNameRepairs();
    GlobalConnection->BeginTrans();
    bool ok = false;
    try {
        // Override cursors are stacked, so the one set here is removed exactly once on either
        // path, and before the preview opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            TFileDragDrop importer(nullptr, -1, -1, m_albumFolder);
            importer.SetRequestedFolderID(m_albumFolder);
            importer.SetTargetFolderID(m_samplerFolder);
            // The importer is to leave the transaction open, because commit or rollback waits for
            // the answer to the preview.
            importer.SetKeepTransactionOpen(true);
            importer.ImportDroppedFiles(true, true, [this](int p, int m) { OnImportProgress(p, m); }, true, -1, &drop.Files);
            OnImportProgress(-1, -1);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        Label1->hide();
        TDNDPreviewForm* preview = CreateMmkForm<TDNDPreviewForm>(this);
        m_preview = preview;
        // Frees the preview and clears m_preview after an answer and after an exception alike, at
        // the end of the try block and thus before the commit or rollback. A pointer left set
        // would make DropData ignore later drops.
        struct Forget {
            TDNDModeForm* f;
            ~Forget()
            {
                delete f->m_preview;
                f->m_preview = nullptr;
            }
        } forget{this};
        ok = preview->exec() == QDialog::Accepted;
    } catch (...) {
        Label1->hide();
        // The rollback comes first, then the file names are given back, and the bare throw passes
        // the original exception on to the queued call.
        RunLogged([] { GlobalConnection->RollbackTrans(); });
        m_rolledBack = true;
        RunLogged([&] { GiveBackDropNames(repairsBefore); });
        throw;
    }
    if (ok) {
        m_imported = true;
        // Done inside the transaction, so the marks go in the same commit that keeps the imported
        // titles.
        GlobalConnection->Execute(QStringLiteral("Update title set dnd = NULL where dnd <> 0"));
        GlobalConnection->CommitTrans();
    } else {
        GlobalConnection->RollbackTrans();
        m_rolledBack = true;
        GiveBackDropNames(repairsBefore);
    }
}
