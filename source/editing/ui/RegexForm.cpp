/*
 * Lets the user enter an expression, a column and an optional replacement, and runs the search
 * through m_step, which also holds the scope set by the ID setters. The control handlers keep the
 * enabled states and the scope text current through UpdateStates and UpdateScope. btnOKClick
 * copies the controls into the step, executes it while events are still processed, and then closes
 * the dialog or reports the count. The same button closes the dialog when idle and cancels during
 * a run.
 */
#include "editing/ui/RegexForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/HelpTopics.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "editing/RegexSearchOptions.h"
#include "explorer/ListColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const TTranslator Tr("TRegexForm");
} // namespace

TRegexForm::TRegexForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("Regulärer Ausdruck"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Suchen (und ersetzen) Sie Texte über einen regulären Ausrdruck. Eine leistungsstarke, "
                                     "feldübergreifende Variante finden Sie im Menü \"Bearbeiten > Feldübergreifende  Änderungen\""));
    ResizeDesignedDialog(this, 520, 300);
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(16, y, 110, 17);
        return l;
    };
    label(Tr("Suchmaske"), 84);
    sMask = new QComboBox(this);
    sMask->setObjectName(QStringLiteral("sMask"));
    sMask->setEditable(true);
    sMask->setGeometry(130, 80, 374, 22);
    lReplace = label(Tr("Ersetzen mit"), 112);
    sReplace = new QComboBox(this);
    sReplace->setObjectName(QStringLiteral("sReplace"));
    sReplace->setEditable(true);
    sReplace->setGeometry(130, 108, 374, 22);
    label(Tr("Suchen in"), 140);
    sSearchIn = new QComboBox(this);
    sSearchIn->setObjectName(QStringLiteral("sSearchIn"));
    sSearchIn->setGeometry(130, 136, 250, 22);
    // Only columns with a field name are offered. They are sorted by caption, so the position in
    // the list says nothing about the column; the column id travels as item data and is what gets
    // stored and searched.
    QList<QPair<QString, int>> columns;
    for (int id = 0; id < ListColumnCount; ++id)
        if (!GetColumnFieldName(id).isEmpty())
            columns.append({GetColumnCaption(id), id});
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    for (const auto& c : columns)
        sSearchIn->addItem(c.first, c.second);
    cReplace = new QCheckBox(Tr("Ersetzen"), this);
    cReplace->setObjectName(QStringLiteral("cReplace"));
    cReplace->setGeometry(130, 166, 200, 17);
    cGlobal = new QCheckBox(Tr("Global suchen"), this);
    cGlobal->setObjectName(QStringLiteral("cGlobal"));
    cGlobal->setGeometry(130, 188, 200, 17);
    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(16, 212, 490, 17);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 236, 488, 16);
    ProgressBar1->setVisible(false);
    sbQuickSearchHelp3 = new QPushButton(Tr("Hilfe"), this);
    sbQuickSearchHelp3->setObjectName(QStringLiteral("sbQuickSearchHelp3"));
    sbQuickSearchHelp3->setGeometry(8, 263, 90, 25);

    m_mruMask = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexMask"), 30, true);
    m_mruReplace = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexReplace"), 30, true);

    connect(sMask, &QComboBox::editTextChanged, this, [this] { UpdateStates(); });
    // A read-only column can be searched but not replaced in, so choosing one clears and locks the
    // Replace box. Going back to a writable column unlocks the box but does not tick it again.
    connect(sSearchIn, &QComboBox::currentIndexChanged, this, [this] {
        const bool readOnly = IsColumnReadOnly(sSearchIn->currentData().toInt());
        if (readOnly)
            cReplace->setChecked(false);
        cReplace->setEnabled(!readOnly && !LibraryReadOnlyMode());
        UpdateStates();
    });
    connect(cReplace, &QCheckBox::toggled, this, [this] { UpdateStates(); });
    connect(cGlobal, &QCheckBox::toggled, this, [this] { UpdateScope(); });
    connect(sbQuickSearchHelp3, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("regex.htm")); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunLogged([this] { btnOKClick(); }); });
    // The existing link of the button to this dialog has to go first, or a click during a run
    // would close the dialog instead of just setting the cancel flag.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (m_step.Running())
            m_step.Cancelled = true;
        else
            reject();
    });
}

TRegexForm::~TRegexForm() = default;

void TRegexForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(136);
    // OK must not close the dialog by itself: btnOKClick decides after the run whether to accept.
    disconnect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    const TRegexSearchOptions o = TRegexSearchOptions::Load();
    // A stored column that is not in the list gives -1 here, and the first entry is selected
    // instead.
    const int i = sSearchIn->findData(o.Field);
    sSearchIn->setCurrentIndex(i >= 0 ? i : 0);
    cReplace->setChecked(!LibraryReadOnlyMode() && o.Replace);
    cGlobal->setChecked(o.Global);
    BindMRUList(*m_mruMask, sMask);
    BindMRUList(*m_mruReplace, sReplace);
    btnCancel->setText(Tr("S&chließen"));
    UpdateStates();
    UpdateScope();
}

void TRegexForm::SetFolderID(int id)
{
    m_step.Scope.FolderId = id;
    UpdateScope();
}

void TRegexForm::SetArtistID(int id)
{
    m_step.Scope.ArtistId = id;
    UpdateScope();
}

void TRegexForm::SetAlbumID(int id)
{
    m_step.Scope.AlbumId = id;
    UpdateScope();
}

void TRegexForm::SetWriteProtection(bool on)
{
    // Switching protection on clears the tick; switching it off only unlocks the box, and only if
    // the chosen column is writable. btnOKClick also calls this after a run to undo its own lock
    // on the box.
    if (on) {
        cReplace->setChecked(false);
        cReplace->setEnabled(false);
    } else {
        cReplace->setEnabled(!IsColumnReadOnly(sSearchIn->currentData().toInt()));
    }
    UpdateStates();
}

void TRegexForm::UpdateStates()
{
    btnOK->setEnabled(!sMask->currentText().isEmpty() && !m_step.Running());
    // The replacement field follows the tick, the lock of the box and the library mode together,
    // so a ticked but disabled box leaves it disabled.
    const bool replace = cReplace->isChecked() && cReplace->isEnabled() && !LibraryReadOnlyMode();
    sReplace->setEnabled(replace);
    lReplace->setEnabled(replace);
}

void TRegexForm::UpdateScope()
{
    const TBatchScope& s = m_step.Scope;
    // -1 stands for no restriction. The box is shown as soon as one of the three ids is set, since
    // without a restriction there is nothing to widen.
    cGlobal->setVisible(s.FolderId != -1 || s.ArtistId != -1 || s.AlbumId != -1);
    m_step.Global = cGlobal->isChecked();
    lInfo->setText(m_step.ScopeText());
}

void TRegexForm::btnOKClick()
{
    const QString mask = sMask->currentText();
    // A mask of blanks only still enables OK, but it skips the run and the history and is reported
    // as 0 hits.
    if (!mask.trimmed().isEmpty()) {
        m_mruMask->Add(mask);
        if (cReplace->isChecked())
            m_mruReplace->Add(sReplace->currentText());
        // Saved before the run, so the choices are kept even if the run fails or is cancelled.
        TRegexSearchOptions o;
        o.Field = sSearchIn->currentData().toInt();
        o.Replace = cReplace->isChecked();
        o.Global = cGlobal->isChecked();
        o.Save();
        m_step.FieldColumn = sSearchIn->currentData().toInt();
        m_step.Expression = mask;
        m_step.Replacement = sReplace->currentText();
        m_step.Replace = cReplace->isChecked();
        m_step.Global = cGlobal->isChecked();
        m_step.OnProgress = [this](int pos, int max) {
            ProgressBar1->setMaximum(max);
            ProgressBar1->setValue(pos);
        };
        // Events must be processed during Execute, or the click on the cancel button would not
        // arrive and the progress bar would not repaint. As this also lets other input through,
        // the mask and the Replace box are locked below.
        m_step.ProcessEvents = [] { QCoreApplication::processEvents(); };
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
        btnCancel->setText(Tr("Abbrechen"));
        sMask->setEnabled(false);
        cReplace->setEnabled(false);
        try {
            m_step.Execute();
        } catch (const std::exception& e) {
            // Failure has to restore the same controls as the normal end, since the early return
            // skips that code.
            ProgressBar1->setVisible(false);
            btnCancel->setText(Tr("S&chließen"));
            sMask->setEnabled(true);
            SetWriteProtection(LibraryReadOnlyMode());
            ShowError(QString::fromUtf8(e.what()));
            return;
        }
        ProgressBar1->setVisible(false);
        btnCancel->setText(Tr("S&chließen"));
        sMask->setEnabled(true);
        SetWriteProtection(LibraryReadOnlyMode());
    }
    const int found = mask.trimmed().isEmpty() ? 0 : m_step.FoundCount();
    // A plain search with hits closes the dialog. With 5 hits and Replace ticked, after a cancel,
    // or with 0 hits, the dialog stays open and shows the count.
    if (!cReplace->isChecked() && !m_step.Cancelled && found > 0) {
        accept();
        return;
    }
    ShowMessage(TRegexSearchStep::FoundMessage(found));
}

// Closing is refused during a run because Execute is still working on m_step, a member of this
// form.
bool TRegexForm::FormCloseQuery() { return !m_step.Running(); }
