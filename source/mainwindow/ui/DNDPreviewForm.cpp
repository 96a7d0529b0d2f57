/*
 * Builds a private explorer, with its own tree model, list model and merge object, over the titles
 * of one drop and shows it in two views side by side. The constructor notes the connection's
 * savepoint depth and takes over the main-message receiver; the destructor commits what was opened
 * above that depth and gives the receiver back. The explorer works on the models, so the views
 * need SyncFromModel after a change. OK accepts without a question, while other ways of closing
 * pass through reject(), which asks first. The drop's own level stays open for the collector to
 * end.
 */
#include "mainwindow/ui/DNDPreviewForm.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "core/ui/FormScaling.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char* const kSender = "TDNDPreviewForm";
const TTranslator Tr("TDNDPreviewForm");
} // namespace

TDNDPreviewForm::TDNDPreviewForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("DNDPreviewForm")), m_treeModel(std::make_unique<TVirtualTree>()),
      m_listModel(std::make_unique<TVirtualTree>()), m_merge(std::make_unique<TMerge>())
{
    // The translated text carries a doubled ampersand, and the label gets a single one: "Drag &&
    // Drop" is shown as "Drag & Drop".
    lblDialog->setText(Tr("Drag && Drop Vorschaumodus").replace(QStringLiteral("&&"), QStringLiteral("&")));
    lblDialogDescription->setText(
        Tr("Im unteren Bereich sehen Sie alle Titel, die soeben per Drag && Drop in Melomark importiert wurden. Sie "
           "können die Daten nun noch manuell verändern, bevor sie dann in den regulären Melomark Vorschaumodus "
           "übernommen werden")
            .replace(QStringLiteral("&&"), QStringLiteral("&")));
    setSizeGripEnabled(true);
    setMinimumSize(680, 350);

    // Without settings the merge object keeps its own defaults, and an empty target directory
    // leaves its commit folder untouched.
    if (TSettings* s = GlobalSettings()) {
        m_merge->CalcMD5 = s->CalcMD5;
        m_merge->SetMD5Check(s->CalcMD5Audio);
        if (!s->TargetDir.isEmpty())
            m_merge->SetCommitTargetFolder(s->TargetDir);
    }
    m_merge->SetDNDMode(true);
    // The depth read here already includes the drop's level. If it is 2, the destructor commits
    // levels 3 and above and leaves 2 open.
    m_dropLevel = GlobalConnection ? GlobalConnection->SavepointDepth : 0;
    // The explorer gets bare pointers to the models and the merge object, so those three must
    // outlive it. The switches below are set before the first RefreshTree, which then reads the
    // tree with them in force.
    m_explorer = std::make_unique<TMP3Explorer>(m_treeModel.get(), m_listModel.get(), m_merge.get(), this);
    m_explorer->SetDndOnly(true);
    m_explorer->SetInsideOwnersLevel(true);
    m_explorer->SetShowEmptyAlbums(false);
    m_explorer->SetExploreMode(4);

    Tree = new TExplorerView(m_explorer.get(), m_treeModel.get(), false, this);
    Tree->setObjectName(QStringLiteral("tree"));
    List = new TExplorerView(m_explorer.get(), m_listModel.get(), true, this);
    List->setObjectName(QStringLiteral("list"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->addWidget(Tree);
    m_splitter->addWidget(List);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({185, 600});
    // The splitter fills the space between header and footer.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 8, 8, 8);
    bodyLayout->addWidget(m_splitter);
    // Without a header panel the body starts at 0, and without the bottom bevel it ends 41 pixels
    // above the window's lower edge. The height is kept at 10 or more: top 60 and bottom 65 still
    // give 10.
    const int top = GetHeaderPanel() ? GetHeaderPanel()->geometry().bottom() + 1 : 0;
    const int bottom = bvlBottom ? bvlBottom->y() : height() - 41;
    body->setGeometry(0, top, width(), std::max(10, bottom - top));
    SetAnchors(body, akLeft | akTop | akRight | akBottom);

    acShowEmptyAlbum = new QAction(Tr("Leere Alben anzeigen"), this);
    acShowEmptyAlbum->setObjectName(QStringLiteral("acShowEmptyAlbum"));
    acShowEmptyAlbum->setCheckable(true);
    connect(acShowEmptyAlbum, &QAction::triggered, this, [this](bool on) {
        RunLogged([this, on] {
            m_explorer->SetShowEmptyAlbums(on);
            m_explorer->RefreshTree();
            Tree->SyncFromModel();
            List->SyncFromModel();
        });
    });
    acDelete = new QAction(Tr("Löschen"), this);
    acDelete->setObjectName(QStringLiteral("acDelete"));
    connect(acDelete, &QAction::triggered, this, [this] { deleteSelected(); });
    Tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    Tree->addAction(acShowEmptyAlbum);
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    List->addAction(acDelete);

    // Connections from the OK button to this window are dropped first, so that a click runs just
    // the handler below, which turns the closing question off before it accepts.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_askBeforeClosing = false;
        accept();
    });

    // The explorer's own refreshes and edit starts show in the views.
    connect(m_explorer.get(), &TMP3Explorer::TreeRefreshed, this, [this] {
        Tree->SyncFromModel();
        List->SyncFromModel();
    });
    connect(m_explorer.get(), &TMP3Explorer::ListEditDue, this, [this](TExplorerNode* row, int column) {
        RunLogged([this, row, column] {
            List->StartEdit(row, column);
            Tree->SyncFromModel();
            List->SyncFromModel();
        });
    });
    // The explorer's messages go to this window while it shows.
    m_previousReceiver = MainWindowHandle();
    RegisterMainMessageReceiver(this);
    RunLogged([this] { m_explorer->RefreshTree(); });
    Tree->SyncFromModel();
    List->SyncFromModel();
    Tree->setFocus();
}

TDNDPreviewForm::~TDNDPreviewForm()
{
    // A receiver registered after this window stays in place; the earlier one comes back just when
    // this window still holds the role.
    if (MainWindowHandle() == this)
        RegisterMainMessageReceiver(m_previousReceiver);
    // The views hold pointers to the explorer and the models. Left to the base class they would be
    // deleted after those members are gone, so they go first, together with the splitter that owns
    // them.
    delete m_splitter;
    Tree = List = nullptr;
    // The edits made here join the drop's level, which the collector ends.
    RunLogged([this] {
        // An open edit is ended first so that its change is part of the commit that follows. The
        // loop then closes levels still open above the drop's: with m_dropLevel 1 and a depth of 3
        // it commits twice.
        m_explorer->EndEditNodes();
        if (m_explorer->InTransaction())
            m_explorer->EndTrans(true);
        while (GlobalConnection && GlobalConnection->SavepointDepth > m_dropLevel)
            GlobalConnection->CommitTrans();
    });
    m_explorer.reset();
}

// Escape and the window's close button arrive here as well. Yes turns into accept(), No goes on to
// the base class, and Cancel returns with the dialog still open and the question still armed.
void TDNDPreviewForm::reject()
{
    if (m_askBeforeClosing) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                              {qbYes, qbNo, qbCancel});
        if (answer == qbCancel)
            return;
        m_askBeforeClosing = false;
        if (answer == qbYes) {
            accept();
            return;
        }
    }
    TDialogBaseForm::reject();
}

void TDNDPreviewForm::deleteSelected()
{
    TVirtualTree* list = m_listModel.get();
    TExplorerNode* n = list->Focused();
    if (!n || !n->Track)
        return;
    try {
        // The views are synchronised after a failure too, since the models may have changed before
        // the exception came.
        m_explorer->DeleteSelectedTracks(-1);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("DeleteSelectedTracks"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    Tree->SyncFromModel();
    List->SyncFromModel();
}

void TDNDPreviewForm::keyPressEvent(QKeyEvent* e)
{
    // With the focus elsewhere, in the tree for instance, the key takes its normal way through the
    // base class.
    if (e->key() == Qt::Key_Delete && List && List->hasFocus()) {
        deleteSelected();
        return;
    }
    TDialogBaseForm::keyPressEvent(e);
}

// Main messages count as handled even when their id is unknown here or handling them failed.
// Exceptions are logged and stopped, because Qt does not support exceptions leaving an event
// handler.
bool TDNDPreviewForm::event(QEvent* e)
{
    if (!IsMainMessageEvent(e))
        return TDialogBaseForm::event(e);
    const auto* m = static_cast<const TMainMessageEvent*>(e);
    try {
        TVirtualTree* tree = m_treeModel.get();
        switch (m->Id) {
        case WM_STARTEDITING_TREE:
            if (TExplorerNode* n = tree->NodeById(quint64(m->WParam)))
                Tree->StartEdit(n, int(m->LParam));
            break;
        case WM_REFRESHLIST:
            // A positive WParam names the node by its id; zero or less means the tree's focused
            // node.
            m_explorer->ShowNodeTracks(m->WParam > 0 ? tree->NodeById(quint64(m->WParam)) : tree->Focused());
            break;
        default:
            break;
        }
        Tree->SyncFromModel();
        List->SyncFromModel();
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("message %1").arg(m->Id), &ex);
    }
    return true;
}
