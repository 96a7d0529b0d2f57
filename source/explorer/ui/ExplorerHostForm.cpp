/*
 * Puts a tree view and a list view side by side over two node models and lets one explorer object
 * drive both. The explorer reaches the window through callbacks set in the constructor, which open
 * dialogs, move the focus or write to the status label; posted main messages arrive in event() and
 * are spread by handleMessage(). The models must outlive the views and the explorer, which hold
 * plain pointers to them. The layout is read during construction and stored on close, or in the
 * destructor if nothing stored it before.
 */
#include "explorer/ui/ExplorerHostForm.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ArtistAlbumDialog.h"
#include "explorer/ui/ExplorerView.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TExplorerHostForm";
}

TExplorerHostForm::TExplorerHostForm(QWidget* parent)
    : QWidget(parent), m_treeModel(std::make_unique<TVirtualTree>()), m_listModel(std::make_unique<TVirtualTree>())
{
    setObjectName(QStringLiteral("ExplorerHostForm"));
    setWindowTitle(tr("Melomark"));
    m_explorer = std::make_unique<TMP3Explorer>(m_treeModel.get(), m_listModel.get(), nullptr, this);
    m_treeView = new TExplorerView(m_explorer.get(), m_treeModel.get(), false, this);
    m_treeView->setObjectName(QStringLiteral("tree"));
    m_listView = new TExplorerView(m_explorer.get(), m_listModel.get(), true, this);
    m_listView->setObjectName(QStringLiteral("list"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_treeView);
    m_splitter->addWidget(m_listView);
    // Extra width goes to the list, at index 1, while the tree keeps its own.
    m_splitter->setStretchFactor(1, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_splitter, 1);
    lay->addWidget(m_status);

    m_explorer->OnStatus = [this](const QString& text) { m_status->setText(text); };
    // An edit that ends because the focus went elsewhere leaves it there.
    m_explorer->OnFocusTree = [this](TMP3Explorer*) {
        if (!EditLinkFocusLeaving)
            m_treeView->setFocus();
    };
    m_explorer->OnFocusList = [this](TMP3Explorer*) {
        if (!EditLinkFocusLeaving)
            m_listView->setFocus();
    };
    m_explorer->OnArtistAlbumDialog = [this](TExplorerNode* node, int column, bool fromList) {
        // An exception must not travel back through the explorer into Qt's event loop, so it ends
        // here as a log entry and a status text.
        try {
            RunArtistAlbumDialog(m_explorer.get(), node, column, fromList, this);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("RunArtistAlbumDialog"), &e);
            m_status->setText(QString::fromUtf8(e.what()));
        }
    };
    m_explorer->OnMoreArtistsDialog = [this](TExplorerNode* node) {
        if (MoreArtistsEditor && node && node->Track)
            MoreArtistsEditor(node->Track.get(), m_explorer.get(), this);
        else
            m_status->setText(tr("Die weiteren Interpreten können hier nicht bearbeitet werden."));
    };
    m_explorer->OnSelectAlbum = [this](TMP3Explorer::TAlbumRequest& r) { return RunSelectAlbumDialog(r, this); };
    connect(m_explorer.get(), &TMP3Explorer::ListEditDue, this, [this](TExplorerNode* row, int column) {
        // The artist column of an ordinary title is edited through its
        // dialog, which a queued edit start never opens.
        const bool dialogColumn =
            column == ColArtist && row->Track && !row->Track->Sampler && m_explorer->DisplayMode() == 0;
        if (!m_listView->EditedNode() && !dialogColumn)
            RunLogged([this, row, column] { m_listView->StartEdit(row, column); });
    });
    RegisterMainMessageReceiver(this);
    // This window stands in for the main window, whose readiness lets the
    // list load.
    ListLoadingSuspended = false;

    int treeWidth = 250;
    // Read before the first refresh, since it also puts the stored sort column and direction into
    // the list model.
    LoadExplorerLayout(m_listView, m_treeView, &treeWidth);
    resize(1000, 600);
    // A tree width of 250 leaves 750 for the list. A tree wider than 900 still leaves the list a
    // share of 100, and the splitter then scales both to the room it has.
    m_splitter->setSizes({treeWidth, qMax(100, 1000 - treeWidth)});
    RunLogged([this] { m_explorer->RefreshTree(); });
    m_treeView->SyncFromModel();
    m_listView->SyncFromModel();
}

TExplorerHostForm::~TExplorerHostForm()
{
    UnregisterMainMessageReceiver(this);
    // closeEvent may have stored the layout already. Storing reads the headers and the splitter,
    // so it has to happen before they are deleted.
    if (!m_saved)
        RunLogged([this] { SaveLayout(); });
    // The views go before the models they show.
    delete m_splitter;
    // The splitter became the parent of both views when they were added, so deleting it deleted
    // them too.
    m_treeView = m_listView = nullptr;
    m_explorer.reset();
}

QString TExplorerHostForm::StatusText() const { return m_status->text(); }

void TExplorerHostForm::SaveLayout()
{
    SaveExplorerSettings(m_listView, m_treeView, m_splitter->sizes().value(0, 250));
    m_saved = true;
}

void TExplorerHostForm::closeEvent(QCloseEvent* event)
{
    RunLogged([this] { SaveLayout(); });
    QWidget::closeEvent(event);
}

bool TExplorerHostForm::event(QEvent* event)
{
    if (IsMainMessageEvent(event)) {
        const auto* m = static_cast<const TMainMessageEvent*>(event);
        try {
            handleMessage(m->Id, m->WParam, m->LParam);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("message %1").arg(m->Id), &e);
        }
        // The message counts as handled even if its handler threw.
        return true;
    }
    return QWidget::event(event);
}

void TExplorerHostForm::handleMessage(int id, qintptr wParam, qintptr lParam)
{
    TVirtualTree* tree = m_treeModel.get();
    switch (id) {
    case WM_STARTEDITING_TREE: {
        TExplorerNode* n = tree->NodeById(quint64(wParam));
        if (n)
            m_treeView->StartEdit(n, 0);
        break;
    }
    case WM_REFRESHLIST: {
        // Both 0 and -1 stand for the focused node; an id the tree does not know falls back to it
        // as well.
        TExplorerNode* n = wParam == -1 || wParam == 0 ? tree->Focused() : tree->NodeById(quint64(wParam));
        m_explorer->ShowNodeTracks(n ? n : tree->Focused());
        break;
    }
    case WM_EXPANDCOLLAPSEALL:
        if (TExplorerNode* top = tree->GetFirst()) {
            tree->BeginUpdate();
            // lParam above 0 opens, anything else closes. The top node is opened afterwards in
            // either case, so closing everything still leaves its children in sight.
            m_explorer->SetExpandedRecursive(top, lParam > 0, 100, 0);
            tree->SetExpanded(top, true);
            tree->EndUpdate();
        }
        break;
    case WM_SETFOCUSTREE:
        // lParam decides how wParam is read: with -1, wParam goes in alone as the third argument,
        // otherwise the two go in as the first pair. For example, lParam 7 and wParam 12 call
        // SelectTreeNode(7, 12, -1).
        if (lParam == -1)
            m_explorer->SelectTreeNode(-1, -1, int(wParam));
        else
            m_explorer->SelectTreeNode(int(lParam), int(wParam), -1);
        break;
    case WM_READONLYVIEWHINT: m_status->setText(tr("Die Daten dieser Ansicht können nicht geändert werden.")); break;
    case WM_SUGGESTHINT: break;
    case WM_CANCELTREEEDIT: tree->CancelEditNode(); break;
    case WM_STATUSTEXT: break;
    default: break;
    }
}
