/*
 * Shows the folders of iTunes in a tree, lets the user pick one and creates new ones.
 * SetFolderAccess must come first, since it gives the browser its model and fills the tree; the
 * current tree item then serves GetSelectedPath, ExpandAll and btNewClick alike. A new folder is
 * created in the model first and only then added to the tree and made current.
 */
#include "sync/ui/ITunesSelectFolderForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "sync/ITunesFolderData.h"
#include "sync/ui/ITunesFolderBrowser.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

const TTranslator Tr("TITunesSelectFolderForm");
} // namespace

TITunesSelectFolderForm::TITunesSelectFolderForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Ordner auswählen"));
    lblDialog->setText(Tr("Ordner auswählen"));
    lblDialogDescription->setText(Tr("Wählen Sie einen Ordner aus Ihrer iTunes Mediathek oder legen Sie einen neuen Ordner an."));
    ResizeDesignedDialog(this, 444, 420);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    Body->setGeometry(8, DialogHeaderHeight + 6, 444 - 16, 420 - DialogHeaderHeight - 6 - 50);
    SetAnchors(Body, akAll);
    BodyLayout = new QGridLayout(Body);
    BodyLayout->setContentsMargins(0, 0, 0, 0);
    lTree = new QLabel(Body);
    lTree->setObjectName(QStringLiteral("lTree"));
    lTree->hide();
    PanelTree = new QWidget(Body);
    PanelTree->setObjectName(QStringLiteral("PanelTree"));
    btNew = new QPushButton(Tr("Neu..."), Body);
    btNew->setObjectName(QStringLiteral("btNew"));
    BodyLayout->addWidget(lTree, 0, 0);
    BodyLayout->addWidget(PanelTree, 1, 0);
    BodyLayout->addWidget(btNew, 2, 0, Qt::AlignLeft);
    BodyLayout->setRowStretch(1, 1);
    m_browser = new TITunesFolderBrowser(PanelTree, this);
    // Choosing a node in the browser closes the dialog as accepted; the caller then reads the
    // choice with GetSelectedPath.
    m_browser->OnSelect = [this](const TITunesNodeData&) { accept(); };
    connect(btNew, &QPushButton::clicked, this, [this] { RunLogged([this] { btNewClick(); }); });
}

TITunesSelectFolderForm::~TITunesSelectFolderForm() = default;

void TITunesSelectFolderForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(106);
}

void TITunesSelectFolderForm::SetFolderAccess(TITunesFolderAccess* model)
{
    // Fill works on the browser's FolderAccess, so the model is assigned first.
    m_browser->FolderAccess = model;
    m_browser->Fill();
}

QString TITunesSelectFolderForm::GetSelectedPath() const
{
    const TItunesFolderData* e = m_browser->EntryOf(m_browser->Tree()->currentItem());
    return e ? e->Path : QString();
}

void TITunesSelectFolderForm::ExpandAll(QTreeWidgetItem* node, bool expand)
{
    if (!node)
        node = m_browser->Tree()->currentItem();
    if (!node)
        return;
    // Painting is off during the walk, so a large tree is redrawn once and not for each node.
    m_browser->Tree()->setUpdatesEnabled(false);
    // The lambda calls itself, which needs a named std::function; with auto it could not refer to
    // itself.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        n->setExpanded(expand);
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    walk(node);
    m_browser->Tree()->setUpdatesEnabled(true);
}

void TITunesSelectFolderForm::btNewClick()
{
    QTreeWidgetItem* focused = m_browser->Tree()->currentItem();
    if (!focused) {
        ShowWarning(Tr("Bitte zuerst einen übergeordneten Ordner auswählen!"));
        return;
    }
    const TITunesNodeData data = TITunesFolderBrowser::NodeData(focused);
    QString parentPath;
    // A node with a negative PlaylistID has no folder entry to look up. parentPath then stays
    // empty and the new folder goes to the top level.
    if (data.PlaylistID >= 0) {
        const TItunesFolderData* parent = m_browser->EntryOf(focused);
        if (!parent)
            return;
        // A new folder goes into a folder, never into a playlist.
        if (!parent->IsFolder) {
            ShowWarning(Tr("Bitte zuerst einen übergeordneten Ordner auswählen!"));
            return;
        }
        parentPath = parent->Path;
    }
    QString name = Tr("Neuer Ordner");
    if (!InputQuery(Tr("Neuer Ordner"), Tr("Ordnername"), name))
        return;
    if (name.trimmed().isEmpty()) {
        ShowError(Tr("Ungültiger Wert"));
        return;
    }
    try {
        TITunesFolderAccess* model = m_browser->FolderAccess;
        // The separator is two backslash characters. With an empty parentPath and the name "Rock"
        // the path is the separator followed by "Rock". The name is escaped before it is joined.
        const TItunesFolderData* folder =
            model->ForceFolderPath(parentPath + QStringLiteral("\\\\") + TITunesFolderAccess::EscapeITunesName(name));
        // The node takes the name and id that the model returned, not the typed text. If
        // ForceFolderPath throws, this point is not reached and the tree stays as it was.
        TITunesNodeData d;
        d.Name = folder->Name;
        d.PlaylistID = folder->PlaylistID;
        d.NotEditable = true;
        QTreeWidgetItem* node = m_browser->AddNode(focused, d);
        focused->setExpanded(true);
        m_browser->Tree()->setCurrentItem(node);
    } catch (const std::exception& e) {
        LogException("ITunesSelectFolderForm", QStringLiteral("btNewClick"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}
