/*
 * Lets the user choose for each tag field which field of the same title supplies its value, shows
 * the result on sample rows and then runs the step. The combo boxes hold the mapping: Mapping()
 * reads it from them for the preview, the run and the stored options. The constructor builds the
 * controls, FormCreate restores the stored mapping, and the first FormShow loads the rows through
 * m_step. Each change of a box recomputes the preview from those unchanged rows. OK copies the
 * mapping into m_step, and the dialog closes only after a run that was not cancelled.
 */
#include "editing/ui/SwitchTagsForm.h"
#include "core/Translator.h"
#include "editing/SwitchTagsOptions.h"
#include "editing/ui/ToolStepRun.h"

#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TSwitchTagsForm");

} // namespace

TSwitchTagsForm::TSwitchTagsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("ID-Tag-Zuordnung ändern"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Falls die ID-Tags falsch zugeordnet wurden (z.B. Interpret und Album vertauscht) können Sie die "
                                     "Zuordnung hier korrigieren."));
    ResizeDesignedDialog(this, 700, 560);
    setSizeGripEnabled(true);
    auto* group = new QGroupBox(Tr("Zuordnung anpassen"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(8, 76, 684, 200);
    for (int r = 0; r < kSwitchFieldCount; ++r) {
        l[r] = new QLabel(SwitchFieldCaption(r), group);
        l[r]->setObjectName(QStringLiteral("l%1").arg(r + 1));
        l[r]->setGeometry(12, 24 + r * 24, 120, 17);
        c[r] = new QComboBox(group);
        c[r]->setObjectName(QStringLiteral("c%1").arg(r + 1));
        c[r]->setGeometry(140, 20 + r * 24, 200, 22);
        for (int i = 0; i < kSwitchFieldCount; ++i)
            c[r]->addItem(SwitchFieldItem(i));
        // Connected after the items are added: the first addItem moves the index from -1 to 0, and
        // RefreshPreview would then run while PreviewTree is still null.
        connect(c[r], &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
    }
    Button1 = new QPushButton(Tr("Standard"), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(Tr("Zuordnung \"1:1\" einstellen"));
    Button1->setGeometry(360, 20, 100, 25);
    connect(Button1, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < kSwitchFieldCount; ++r)
            c[r]->setCurrentIndex(r);
    });
    GroupBox2 = new QGroupBox(Tr("Vorschau"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 280, 684, 200);
    PreviewTree = new QTreeWidget(GroupBox2);
    PreviewTree->setObjectName(QStringLiteral("PreviewTree"));
    PreviewTree->setGeometry(8, 20, 668, 172);
    PreviewTree->setRootIsDecorated(false);
    QStringList headers;
    for (int r = 0; r < kSwitchFieldCount; ++r)
        headers << SwitchFieldCaption(r);
    PreviewTree->setHeaderLabels(headers);
    for (int r = 0; r < kSwitchFieldCount; ++r)
        PreviewTree->header()->resizeSection(r, 668 / kSwitchFieldCount);
    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(12, 486, 680, 17);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 506, 684, 16);
    ProgressBar1->setVisible(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { RunLogged([this] { btnOKClick(); }); });
    // Drops every connection from Cancel to this dialog, since the button has two meanings here.
    // This must precede the connect below, which has the same receiver and would be removed too.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (!m_step.Running()) {
            reject();
            return;
        }
        // Cancelling only sets a flag for the step. The button is disabled so that the question is
        // not asked twice; btnOKClick enables it again after the run.
        if (AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false)) {
            m_step.Cancelled = true;
            btnCancel->setEnabled(false);
        }
    });
}

// The mapping is stored however the dialog was closed. The combo boxes can still be read here
// because Qt deletes child widgets later, in the base destructor.
TSwitchTagsForm::~TSwitchTagsForm()
{
    TSwitchTagsOptions o;
    o.Mapping = Mapping();
    o.Save();
}

void TSwitchTagsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(101);
    // Cuts only the direct link to accept. The handler connected in the constructor stays, so OK
    // reaches accept through btnOKClick.
    disconnect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    const TSwitchTagsOptions stored = TSwitchTagsOptions::Load();
    for (int r = 0; r < kSwitchFieldCount; ++r) {
        const int v = stored.Mapping[size_t(r)];
        // A stored value outside the field range falls back to the row's own field: -1 in row 2
        // selects 2.
        c[r]->setCurrentIndex(v >= 0 && v < kSwitchFieldCount ? v : r);
    }
    // Needed even after the loop, because setCurrentIndex signals only real changes: a stored
    // mapping of all zeros would leave the state of OK unset.
    RefreshPreview();
}

void TSwitchTagsForm::FormShow()
{
    TDialogBaseForm::FormShow();
    if (m_loaded)
        return;
    m_loaded = true;
    RunLogged([this] {
        bool complete = true;
        m_rows = m_step.LoadPreview(complete, 50);
        GroupBox2->setTitle(complete ? Tr("Vorschau")
                                     : QStringLiteral(" ") + Tr("Vorschau (nur die ersten %d Titel)").replace(QLatin1String("%d"), QString::number(m_rows.size())) +
                                           QStringLiteral(" "));
        if (m_rows.isEmpty())
            ShowMessage(Tr("Keine Titel gefunden"));
        RefreshPreview();
    });
}

TSwitchMapping TSwitchTagsForm::Mapping() const
{
    TSwitchMapping m;
    // A box without a selection (index -1) counts as field 0, a box not yet created as its own
    // field.
    for (int r = 0; r < kSwitchFieldCount; ++r)
        m[size_t(r)] = c[r] ? qMax(0, c[r]->currentIndex()) : r;
    return m;
}

void TSwitchTagsForm::RefreshPreview()
{
    const TSwitchMapping m = Mapping();
    btnOK->setEnabled(!IsIdentityMapping(m));
    PreviewTree->clear();
    for (const TSwitchValues& v : m_rows) {
        // m_rows keeps the values as loaded, so repeated changes of the mapping do not add up.
        const TSwitchValues nv = ApplySwitch(m, v);
        QStringList cells;
        for (const QString& s : nv)
            cells << s;
        new QTreeWidgetItem(PreviewTree, cells);
    }
}

void TSwitchTagsForm::btnOKClick()
{
    m_step.Mapping = Mapping();
    if (!RunToolStep(m_step, ProgressBar1, btnOK))
        return;
    btnCancel->setEnabled(true);
    if (m_step.Cancelled)
        RefreshPreview();
    else
        accept();
}

bool TSwitchTagsForm::FormCloseQuery() { return !m_step.Running(); }
