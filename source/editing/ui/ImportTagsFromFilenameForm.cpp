/*
 * Turns file names into tag values through a regular expression whose groups are mapped to tag
 * fields. On the simple page m_step translates the mask into that expression and mapping; the
 * expert page edits both directly, so preview and run share one input. Once mode, scope or names
 * are set, Initialize fills the recent lists and shows a first preview. OK computes the preview
 * again and goes on only if that succeeds: library mode runs the step with a progress bar,
 * playlist mode just keeps the parsed values for the caller.
 */
#include "editing/ui/ImportTagsFromFilenameForm.h"
#include "core/Translator.h"
#include "editing/ui/ToolStepRun.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/HelpTopics.h"
#include "database/MRUList.h"
#include "editing/ImportTagsFromFilenameOptions.h"
#include "database/ui/MRUCombo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <ranges>

namespace {

const TTranslator Tr("TImportTagsFromFilenameForm");

} // namespace

TImportTagsFromFilenameForm::TImportTagsFromFilenameForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("ID-Tags aus Dateinamen übernehmen"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Definieren Sie den Aufbau der Dateinamen. Melomark kann daraufhin die ID-Tags entsprechend dieser "
                                     "Vorgaben übernehmen."));
    ResizeDesignedDialog(this, 760, 620);
    setSizeGripEnabled(true);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 76, 744, 200);
    auto* simple = new QWidget;
    simple->setObjectName(QStringLiteral("TabSheet1"));
    auto* expert = new QWidget;
    expert->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(simple, Tr("Einfache Konfiguration"));
    PageControl1->addTab(expert, Tr("Expertenmodus"));
    cFormat = new QComboBox(simple);
    cFormat->setObjectName(QStringLiteral("cFormat"));
    cFormat->setEditable(true);
    cFormat->setGeometry(12, 16, 600, 22);
    btPreview2 = new QPushButton(Tr("Vorschau"), simple);
    btPreview2->setObjectName(QStringLiteral("btPreview2"));
    btPreview2->setGeometry(620, 14, 100, 25);
    cPlaceHolder = new QComboBox(simple);
    cPlaceHolder->setObjectName(QStringLiteral("cPlaceHolder"));
    cPlaceHolder->setGeometry(12, 48, 200, 22);
    // Item index and item data are both f, the position in FromNameFields() from which the insert
    // button takes the placeholder text.
    for (int f = 0; f < kFromNameFieldCount; ++f)
        cPlaceHolder->addItem(FromNameFieldCaption(f), f);
    SpeedButton1 = new QPushButton(Tr("Platzhalter einfügen"), simple);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(220, 46, 180, 25);
    cRegexSource = new QComboBox(expert);
    cRegexSource->setObjectName(QStringLiteral("cRegexSource"));
    cRegexSource->setEditable(true);
    cRegexSource->setGeometry(12, 16, 600, 22);
    btPreview1 = new QPushButton(Tr("Vorschau"), expert);
    btPreview1->setObjectName(QStringLiteral("btPreview1"));
    btPreview1->setGeometry(620, 14, 100, 25);
    auto* assign = new QGroupBox(Tr("Zuordnung"), expert);
    assign->setObjectName(QStringLiteral("GroupBox2"));
    assign->setGeometry(8, 44, 724, 120);
    for (int g = 0; g < kFromNameGroups; ++g) {
        auto* l = new QLabel(QStringLiteral("#%1:").arg(g + 1), assign);
        // Three groups share a row: a g of 4 gives column 1 and row 1, so the label lands at x
        // 252, y 54 and its combo at x 284, y 50.
        l->setGeometry(12 + (g % 3) * 240, 24 + (g / 3) * 30, 30, 17);
        cGroup[g] = new QComboBox(assign);
        cGroup[g]->setObjectName(QStringLiteral("c%1").arg(g + 1));
        cGroup[g]->setGeometry(44 + (g % 3) * 240, 20 + (g / 3) * 30, 180, 22);
        cGroup[g]->setMaxVisibleItems(14);
        // Entry 0 carries -1 for an unused group and shifts the fields by one: field f sits at
        // index f + 1. Code that wants the field must read currentData, not currentIndex.
        cGroup[g]->addItem(Tr("<Nicht verwenden>"), -1);
        for (int f = 0; f < kFromNameFieldCount; ++f)
            cGroup[g]->addItem(FromNameFieldCaption(f), f);
        // A field belongs to one group at a time, so picking it here puts another group that held
        // it back to entry 0. The activated signal comes from user choices, not from
        // setCurrentIndex, so these resets do not call the handler again.
        connect(cGroup[g], &QComboBox::activated, this, [this, g] {
            const int field = cGroup[g]->currentData().toInt();
            if (field >= 0)
                for (int o = 0; o < kFromNameGroups; ++o)
                    if (o != g && cGroup[o]->currentData().toInt() == field)
                        cGroup[o]->setCurrentIndex(0);
            GroupsToStep();
            UpdateHeaders();
        });
    }
    GroupBox1 = new QGroupBox(Tr("Vorschau"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 280, 744, 260);
    PreviewTree = new QTreeWidget(GroupBox1);
    PreviewTree->setObjectName(QStringLiteral("PreviewTree"));
    PreviewTree->setGeometry(8, 20, 728, 232);
    PreviewTree->setRootIsDecorated(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 548, 744, 16);
    ProgressBar1->setVisible(false);
    Button3 = new QPushButton(Tr("Hilfe"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(8, 583, 90, 25);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(106, 587, 440, 17);
    lblInfo->hide();

    m_mruMask = std::make_unique<TMRUList>(QStringLiteral("MRU\\TagsFromFilename1"), 15, true);
    m_mruRegex = std::make_unique<TMRUList>(QStringLiteral("MRU\\TagsFromFilename2"), 15, true);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        QLineEdit* e = cFormat->lineEdit();
        e->insert(QString::fromLatin1(FromNameFields()[size_t(cPlaceHolder->currentData().toInt())].Placeholder));
        e->setFocus();
    });
    connect(btPreview2, &QPushButton::clicked, this, [this] {
        MaskToRegex();
        RunLogged([this] { ComputePreview(); });
    });
    connect(btPreview1, &QPushButton::clicked, this, [this] { RunLogged([this] { ComputePreview(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            MaskToRegex();
    });
    connect(Button3, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("tagsfromfilename.htm")); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunLogged([this] { btnOKClick(); }); });
    // Drops the existing links from Cancel to this form, so it must stay ahead of the connect
    // below. A leftover link to reject would bypass the question asked during a run.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (!m_step.Running()) {
            reject();
            return;
        }
        if (AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false)) {
            btnCancel->setEnabled(false);
            // Only a flag for the step; the dialog is closed by btnOKClick, which looks at it
            // after RunToolStep has returned.
            m_step.Cancelled = true;
        }
    });
}

// Defined here because the header only forward-declares TMRUList, and the unique_ptr members need
// the complete type to delete it.
TImportTagsFromFilenameForm::~TImportTagsFromFilenameForm() = default;

// Call this before Initialize, which fills and binds the lists that exist at that moment and picks
// its names by mode. A value other than 0 or 1 changes nothing and returns false.
bool TImportTagsFromFilenameForm::SetMode(int mode)
{
    if (mode != 0 && mode != 1)
        return false;
    m_mode = mode;
    // Each mode keeps its own recent masks and expressions.
    const QString suffix = mode == 1 ? QStringLiteral("PL") : QString();
    // Library mode gives the key MRU\TagsFromFilename1 for masks, playlist mode
    // MRU\TagsFromFilenamePL1; a final 2 instead of 1 holds the expressions.
    m_mruMask = std::make_unique<TMRUList>(QStringLiteral("MRU\\TagsFromFilename") + suffix + QStringLiteral("1"), 15, true);
    m_mruRegex = std::make_unique<TMRUList>(QStringLiteral("MRU\\TagsFromFilename") + suffix + QStringLiteral("2"), 15, true);
    return true;
}

void TImportTagsFromFilenameForm::SetInfoText(const QString& text)
{
    lblInfo->setText(text);
    lblInfo->setVisible(!text.isEmpty());
}

void TImportTagsFromFilenameForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(175);
    // OK has to go through btnOKClick alone, which may keep the dialog open; a direct link to
    // accept would close it even after a failed preview.
    disconnect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    const TImportTagsFromFilenameOptions o = TImportTagsFromFilenameOptions::Load();
    // The page comes before the groups: switching to page 1 fires currentChanged and so
    // MaskToRegex, which would overwrite group choices restored earlier.
    PageControl1->setCurrentIndex(o.Mode);
    for (int g = 0; g < kFromNameGroups; ++g) {
        const int i = o.Groups[size_t(g)];
        // The saved number is a combo index, not a field, matching SaveSettings. One outside the
        // present entries falls back to 0, the unused group.
        cGroup[g]->setCurrentIndex(i >= 0 && i < cGroup[g]->count() ? i : 0);
    }
}

void TImportTagsFromFilenameForm::GroupsToStep()
{
    for (int g = 0; g < kFromNameGroups; ++g)
        m_step.Mapping[size_t(g)] = cGroup[g]->currentData().toInt();
}

void TImportTagsFromFilenameForm::UpdateHeaders()
{
    QStringList headers{Tr("Dateiname")};
    for (int g = 0; g < kFromNameGroups; ++g) {
        QString h = QStringLiteral("#%1").arg(g + 1);
        const int f = m_step.Mapping[size_t(g)];
        if (f >= 0)
            h += QStringLiteral(" (") + FromNameFieldCaption(f) + QLatin1Char(')');
        headers << h;
    }
    PreviewTree->setHeaderLabels(headers);
    // 728 is the tree's designed width: the file name gets 242 pixels and each group column 121.
    PreviewTree->header()->resizeSection(0, 728 / 3);
    for (int g = 1; g <= kFromNameGroups; ++g)
        PreviewTree->header()->resizeSection(g, 728 / 6);
}

void TImportTagsFromFilenameForm::Initialize()
{
    // The first default ends at the top of the list.
    auto addInReverse = [](TMRUList& list, const QStringList& items) {
        // Defaults A, B, C are added as C, B, A, so the list reads A, B, C.
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            list.Add(*it);
    };
    if (m_mruMask->Items().isEmpty())
        addInReverse(*m_mruMask, DefaultFromNameMasks());
    if (m_mruRegex->Items().isEmpty())
        addInReverse(*m_mruRegex, DefaultFromNameExpressions());
    BindMRUList(*m_mruMask, cFormat);
    BindMRUList(*m_mruRegex, cRegexSource);
    // Playlist mode previews at most 301 of the caller's names; btnOKClick later parses the whole
    // list.
    m_names = m_mode == 1 ? m_playlistNames.mid(0, 301) : m_step.PreviewFileNames();
    if (m_names.isEmpty())
        ShowMessage(Tr("Es wurden keine Titel gefunden"));
    if (PageControl1->currentIndex() == 0)
        MaskToRegex();
    GroupsToStep();
    ComputePreview();
}

// Replaces the expression and the group choices with what the mask yields. This also happens on
// switching to the expert page, so changes made there by hand do not survive a visit to the simple
// page.
void TImportTagsFromFilenameForm::MaskToRegex()
{
    m_step.SetMask(cFormat->currentText());
    cRegexSource->setEditText(m_step.Expression);
    for (int g = 0; g < kFromNameGroups; ++g) {
        // Looks the field up by item data; an unused group's -1 finds entry 0, and a value without
        // an entry ends there too.
        const int i = cGroup[g]->findData(m_step.Mapping[size_t(g)]);
        cGroup[g]->setCurrentIndex(i >= 0 ? i : 0);
    }
    UpdateHeaders();
}

bool TImportTagsFromFilenameForm::ComputePreview()
{
    // Cleared first, so that after an error PreviewValid answers false and SaveSettings leaves the
    // recent lists alone. The tree still shows the rows of the last good preview then.
    m_valid = false;
    if (PageControl1->currentIndex() == 0)
        MaskToRegex();
    // On the simple page this reads back what MaskToRegex has just written; on the expert page it
    // picks up the typed expression.
    m_step.Expression = cRegexSource->currentText();
    GroupsToStep();
    UpdateHeaders();
    QString error;
    if (!m_step.ComputePreview(m_names, m_rows, error)) {
        ShowError(error);
        return false;
    }
    PreviewTree->clear();
    for (const TFromNamePreviewRow& r : m_rows) {
        QStringList cells{r.FileName};
        for (const QString& g : r.Groups)
            cells << g;
        new QTreeWidgetItem(PreviewTree, cells);
    }
    m_valid = true;
    SaveSettings();
    return true;
}

void TImportTagsFromFilenameForm::SaveSettings()
{
    if (PageControl1->currentIndex() == 0)
        MaskToRegex();
    // Masks and expressions enter the recent lists only after a good preview, whereas page and
    // groups are stored in either case.
    if (m_valid) {
        m_mruMask->Add(cFormat->currentText());
        m_mruRegex->Add(cRegexSource->currentText());
        m_mruMask->Save(false);
        m_mruRegex->Save(false);
    }
    TImportTagsFromFilenameOptions o;
    o.Mode = PageControl1->currentIndex();
    for (int g = 0; g < kFromNameGroups; ++g)
        o.Groups[size_t(g)] = cGroup[g]->currentIndex();
    o.Save();
}

void TImportTagsFromFilenameForm::btnOKClick()
{
    if (!ComputePreview())
        return;
    if (m_mode == 1) {
        // Nothing is written: the caller reads the values.
        QString error;
        // Results come from the full list, and a failure keeps the dialog open for another try.
        if (!m_step.ParseNames(m_playlistNames, m_results, error)) {
            ShowError(error);
            return;
        }
        accept();
        return;
    }
    if (!RunToolStep(m_step, ProgressBar1, btnOK))
        return;
    if (!m_step.Errors().isEmpty()) {
        QString path;
        RunLogged([&] { path = m_step.SaveErrorLog(); });
        // path stays empty when no log could be saved, and the question is skipped then.
        if (!path.isEmpty() &&
            AskYesNo(Tr("Beim Übernehmen der Tag-Informationen sind Fehler aufgetreten\r\nMöchten Sie die Protokolldatei anzeigen?"), true))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    // A cancelled run ends in reject, but changes made before the stop may exist; Modified() tells
    // by the step's change count.
    if (m_step.Cancelled)
        reject();
    else
        accept();
}

// Refuses to close during a run, because the step is a member and would be destroyed with the form
// while still working.
bool TImportTagsFromFilenameForm::FormCloseQuery() { return !m_step.Running(); }
