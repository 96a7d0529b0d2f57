/*
 * Lets the user edit the folder-structure mask of one library folder and see the folder tree it
 * gives. The constructor builds the controls and fills the mask box, SetFolder loads the samples
 * for the preview, and later edits restart a timer whose tick redraws the tree. OK and reset leave
 * through Finish, which also records the mask as recent; cancelling does not. EditFolderMask runs
 * the whole sequence and turns the modal result into the caller's number.
 */
#include "editing/ui/UserdefinedPathSettingsForm.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
const TTranslator Tr("TUserdefinedPathSettingsForm");

// Adds the children of node below parent, depth first; node itself gets no row. Each item belongs
// to its parent, so Tree->clear() frees them all.
void Fill(QTreeWidgetItem* parent, const TMaskNode& node)
{
    for (const TMaskNode& c : node.Children) {
        auto* item = new QTreeWidgetItem(parent, {c.Name});
        Fill(item, c);
    }
}
} // namespace

TUserdefinedPathSettingsForm::TUserdefinedPathSettingsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDesignedDialog(this, 520, 520);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Benutzerdefinierte Pfadeinstellungen"));
    lblDialog->setText(Tr("Benutzerdefinierte Pfadeinstellungen"));
    lblDialogDescription->setText(Tr("Legen Sie hier fest, wie Melomark die Verzeichnisstruktur im Dateisystem für den gewählten Ordner anlegen soll. "
                                     "Drücken Sie F1 für Hilfe."));
    auto* label3 = new QLabel(Tr("Diese Einstellung betrifft nur die Verzeichnisstruktur im Dateisystem für diesen Ordner. Beachten Sie bitte auch die  "
                                 "Einstellmöglichkeit für den Dateinamen selbst im vorheigen Dialog!"),
                              this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setWordWrap(true);
    label3->setGeometry(16, 74, 488, 34);
    auto* label1 = new QLabel(Tr("Format-String"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(16, 114, 200, 17);
    cMaskA = new QComboBox(this);
    cMaskA->setObjectName(QStringLiteral("cMaskA"));
    cMaskA->setEditable(true);
    cMaskA->setMaxVisibleItems(15);
    cMaskA->setGeometry(16, 132, 488, 22);
    auto* label2 = new QLabel(Tr("Vorschau"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(16, 160, 200, 17);
    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setGeometry(16, 178, 488, 250);
    auto button = [this](const char* obj, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(obj));
        b->setGeometry(x, 434, 120, 25);
        return b;
    };
    Button1 = button("Button1", Tr("Alle ausklappen"), 16);
    Button2 = button("Button2", Tr("Alle einklappen"), 142);
    Button3 = button("Button3", Tr("Zurücksetzen"), 268);
    updatePreviewTimer = new TTimer(this, 500);
    // The tick stops its own timer, so one pause in typing gives one redraw.
    connect(updatePreviewTimer, &TTimer::timeout, this, [this] {
        updatePreviewTimer->Stop();
        UpdatePreview();
    });
    // Filling the box further down can change its text too; m_creating keeps that from starting
    // the timer before the constructor is done.
    connect(cMaskA, &QComboBox::editTextChanged, this, [this] {
        if (m_creating)
            return;
        // The preview follows 500 ms after the last keystroke.
        updatePreviewTimer->Stop();
        updatePreviewTimer->Start();
    });
    connect(Button1, &QPushButton::clicked, Tree, &QTreeWidget::expandAll);
    connect(Button2, &QPushButton::clicked, Tree, &QTreeWidget::collapseAll);
    connect(Button3, &QPushButton::clicked, this, [this] { Finish(ResultReset); });
    // Drops every connection btnOK already has, so that a click runs Finish alone and nothing else
    // closes the dialog first.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { Finish(QDialog::Accepted); });
    // Cancel does not pass through Finish, so a pending redraw is stopped here and the mask stays
    // out of the recent list.
    connect(btnCancel, &QPushButton::clicked, updatePreviewTimer, [this] { updatePreviewTimer->Stop(); });
    m_recent = std::make_unique<TMRUList>(QStringLiteral("MRU\\UserDefinedMask"), 15, true);
    BindMRUList(*m_recent, cMaskA);
    // The recent masks are bound first; a built-in mask is appended only when the box lacks it, so
    // one that is in both appears once.
    for (const QString& m : TUserPathMask::BuiltInMasks())
        if (cMaskA->findText(m) < 0)
            cMaskA->addItem(m);
    if (cMaskA->currentText().isEmpty() && cMaskA->count() > 0)
        cMaskA->setCurrentIndex(0);
    m_creating = false;
}

// Defined here, where TMRUList is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
TUserdefinedPathSettingsForm::~TUserdefinedPathSettingsForm() = default;

void TUserdefinedPathSettingsForm::SetFolder(int folderId)
{
    m_preview.LoadSamples(folderId);
    UpdatePreview();
}

// Callers get the mask through CleanMask, while the preview and the recent list work on the text
// as typed.
QString TUserdefinedPathSettingsForm::GetMask() const { return TUserPathMask::CleanMask(cMaskA->currentText()); }

void TUserdefinedPathSettingsForm::UpdatePreview()
{
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    // On failure the error text becomes the first row; Fill then still adds whatever Root holds.
    if (!m_preview.UpdatePreview(cMaskA->currentText()))
        new QTreeWidgetItem(Tree, {m_preview.Error});
    Fill(Tree->invisibleRootItem(), m_preview.Root);
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
}

void TUserdefinedPathSettingsForm::Finish(int result)
{
    updatePreviewTimer->Stop();
    m_recent->Add(cMaskA->currentText());
    done(result);
}

int TUserdefinedPathSettingsForm::EditFolderMask(QWidget* parent, int folderId, const QString& mask, QString& result)
{
    std::unique_ptr<TUserdefinedPathSettingsForm> d(CreateMmkForm<TUserdefinedPathSettingsForm>(parent));
    d->SetFolder(folderId);
    // SetFolder has already drawn the preselected mask. A different text set here starts the
    // timer, so the tree follows once exec() runs the event loop.
    if (!mask.isEmpty())
        d->cMaskA->setEditText(mask);
    const int r = d->exec();
    // Read after every outcome, so result is filled on cancel too; the return value tells the
    // cases apart.
    result = d->GetMask();
    return r == QDialog::Accepted ? 1 : r == ResultReset ? 3 : 0;
}
