/*
 * Moves parts of one tag field into another by regular expressions, with a preview before anything
 * is run. The controls hold the current settings; getOptions() collects them for validation,
 * preview and run. Changed options refresh the preview at once, typed expressions after a delay by
 * TimerRegexChanged. m_updating marks changes made by the code itself, so that the handlers do not
 * take them for user input. FormCreate restores the settings, the first FormShow loads the rows,
 * and OK validates again, saves the settings and runs m_step.
 */
#include "editing/ui/TagModifyForm.h"
#include "core/Translator.h"
#include "editing/ui/ToolStepRun.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/HelpTopics.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "editing/TagModifyOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TTagModifyForm");

QComboBox* Combo(QWidget* parent, const char* name, int x, int y, int w, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->setGeometry(x, y, w, 22);
    return c;
}

// Selects by the attached number, not by position, since the lists are sorted by caption. A number
// that is not in the list, such as a field not allowed as target, selects the first entry.
void SelectData(QComboBox* c, int value)
{
    const int i = c->findData(value);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

TTagModifyForm::TTagModifyForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("Feldübergreifende Änderung"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Hier können Sie Teile aus einem Feld in ein anderes übertragen. Die geänderten Felder werden im "
                                     "Vorschaufenster rot hinterlegt, sodass Sie die Ergebnisse schnell prüfen können."));
    BuildControls();
}

// Deleting the lists held by unique_ptr needs TMRUList as a complete type, which the include above
// provides.
TTagModifyForm::~TTagModifyForm() = default;

void TTagModifyForm::BuildControls()
{
    ResizeDesignedDialog(this, 820, 680);
    setSizeGripEnabled(true);
    auto label = [this](const QString& text, int x, int y, int w = 130) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    label(Tr("Ausgangsfeld"), 12, 80);
    cFieldNameSource = Combo(this, "cFieldNameSource", 140, 76, 200, false);
    label(Tr("Zielfeld"), 420, 80, 80);
    cFieldNameTarget = Combo(this, "cFieldNameTarget", 500, 76, 200, false);
    QList<QPair<QString, int>> fields;
    for (int i = 0; i < kModifyFieldCount; ++i)
        fields.append({ModifyFieldCaption(i), i});
    // Sorting by the translated caption separates list position from field number, so the number
    // travels along as item data and is what the rest of the form reads.
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    for (const auto& f : fields) {
        cFieldNameSource->addItem(f.first, f.second);
        // The target list holds only fields marked as Target, so the same position in the two
        // lists can mean different fields.
        if (ModifyFields()[size_t(f.second)].Target)
            cFieldNameTarget->addItem(f.first, f.second);
    }
    label(Tr("Vorlage"), 12, 108);
    cPreset = Combo(this, "cPreset", 140, 104, 560, false);
    QList<QPair<QString, int>> presets;
    for (const TModifyPreset& p : ModifyPresets())
        presets.append({Tr(p.Caption), p.Id});
    std::sort(presets.begin(), presets.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    // Added after sorting so that the user-defined entry stays at index 0 with number 0;
    // ExpressionTyped relies on that position.
    cPreset->addItem(Tr("(Benutzerdefiniert)"), 0);
    for (const auto& p : presets)
        cPreset->addItem(p.first, p.second);
    label(Tr("Suchen (Regex)"), 12, 136);
    cRegexSource = Combo(this, "cRegexSource", 140, 132, 560, true);
    cUsePart = new QCheckBox(Tr("Nur den folgenden Teil des Treffers im Zielfeld verwenden (Regex)"), this);
    cUsePart->setObjectName(QStringLiteral("cUsePart"));
    cUsePart->setGeometry(12, 162, 430, 17);
    cRegexPart = Combo(this, "cRegexPart", 450, 160, 250, true);
    cModifySource = new QCheckBox(Tr("Ausgangsfeld ersetzen durch (Regex)"), this);
    cModifySource->setObjectName(QStringLiteral("cModifySource"));
    cModifySource->setGeometry(12, 188, 430, 17);
    cRegexReplace = Combo(this, "cRegexReplace", 450, 186, 250, true);
    // All radio buttons get the dialog as parent, which makes them one exclusive group in Qt:
    // checking one unchecks the others.
    auto radio = [this](const char* name, const QString& text, int y, int w = 430) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        r->setGeometry(12, y, w, 19);
        return r;
    };
    rTargetSet = radio("rTargetSet", Tr("Zielfeld 1:1 auf den gefundenen Wert setzen"), 216);
    rTargetAppend = radio("rTargetAppend", Tr("Gefundenen Wert an das Zielfeld anhängen"), 238);
    rTargetInsert = radio("rTargetInsert", Tr("Gefundenen Wert vor das Zielfeld einfügen"), 260);
    rReplaceTargetRegex = radio("rReplaceTargetRegex", Tr("Den Treffer dieses regulären Ausdrucks im Zielfeld ersetzen"), 282);
    cRegexTarget = Combo(this, "cRegexTarget", 450, 280, 250, true);
    rNoTarget = radio("rNoTarget", Tr("Zielfeld nicht verändern (nur im Ausgangsfeld ersetzen)"), 304);
    lSeparator = label(Tr("Als Trennzeichen verwenden:"), 450, 240, 180);
    sSeparator = new QLineEdit(this);
    sSeparator->setObjectName(QStringLiteral("sSeparator"));
    sSeparator->setGeometry(640, 236, 60, 21);
    cShowOriginal = new QCheckBox(Tr("Zeige Originalwerte"), this);
    cShowOriginal->setObjectName(QStringLiteral("cShowOriginal"));
    cShowOriginal->setGeometry(12, 330, 200, 17);
    cShowOnlyModified = new QCheckBox(Tr("Zeige nur geänderte Zeilen"), this);
    cShowOnlyModified->setObjectName(QStringLiteral("cShowOnlyModified"));
    cShowOnlyModified->setGeometry(220, 330, 240, 17);
    GroupBox3 = new QGroupBox(Tr("Vorschau"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 352, 804, 232);
    PreviewTree = new QTreeWidget(GroupBox3);
    PreviewTree->setObjectName(QStringLiteral("PreviewTree"));
    PreviewTree->setGeometry(8, 20, 788, 204);
    PreviewTree->setRootIsDecorated(false);
    QStringList headers;
    for (int i = 0; i < kModifyFieldCount; ++i)
        headers << ModifyFieldCaption(i);
    PreviewTree->setHeaderLabels(headers);
    for (int i = 0; i < kModifyFieldCount; ++i)
        PreviewTree->header()->resizeSection(i, 788 / kModifyFieldCount);
    lInfo = label(QString(), 12, 590, 700);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 612, 804, 16);
    ProgressBar1->setVisible(false);
    btHelp = new QPushButton(Tr("Hilfe"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    btHelp->setGeometry(8, 643, 90, 25);
    TimerRegexChanged = new TTimer(this, 500);
    TimerRegexChanged->setObjectName(QStringLiteral("TimerRegexChanged"));

    m_mruSource = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexMask"), 30, false);
    m_mruPart = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexPart"), 30, false);
    m_mruReplace = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexReplace"), 30, false);
    m_mruTarget = std::make_unique<TMRUList>(QStringLiteral("MRU\\RegexTarget"), 30, false);

    // Stopping the timer in its own handler gives one refresh per start instead of a repeating
    // one.
    connect(TimerRegexChanged, &TTimer::timeout, this, [this] {
        TimerRegexChanged->Stop();
        RefreshPreview();
    });
    // The handlers are connected once all controls exist and the lists are filled, because
    // OptionsChanged and RefreshPreview reach across nearly the whole form.
    for (QComboBox* c : {cFieldNameSource, cFieldNameTarget})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { OptionsChanged(); });
    for (QRadioButton* r : {rTargetSet, rTargetAppend, rTargetInsert, rReplaceTargetRegex, rNoTarget})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice fires toggled twice, for the button going off and the one going
            // on. Only the latter counts, so the options are processed once.
            if (on)
                OptionsChanged();
        });
    // clicked, unlike toggled, is not sent by setChecked, so ticks set by a preset or by
    // OptionsChanged do not come back here. textEdited below does the same for the separator.
    connect(cModifySource, &QCheckBox::clicked, this, [this] { OptionsChanged(); });
    connect(cUsePart, &QCheckBox::clicked, this, [this] { OptionsChanged(); });
    connect(sSeparator, &QLineEdit::textEdited, this, [this] { OptionsChanged(); });
    // activated reports only a choice by the user. When ExpressionTyped sets the list back to the
    // first entry, no preset is applied over the typed text.
    connect(cPreset, &QComboBox::activated, this, [this] {
        ApplyPreset(cPreset->currentData().toInt());
        OptionsChanged();
    });
    for (QComboBox* c : {cRegexSource, cRegexPart, cRegexReplace, cRegexTarget})
        connect(c, &QComboBox::editTextChanged, this, [this, c] {
            // Text set by the code must not tick options or start the timer. Text from the user
            // switches on the option its box belongs to, so that the expression takes effect.
            if (m_updating)
                return;
            if (c == cRegexPart && !cUsePart->isChecked())
                cUsePart->setChecked(true);
            if (c == cRegexReplace && !cModifySource->isChecked())
                cModifySource->setChecked(true);
            if (c == cRegexTarget && !rReplaceTargetRegex->isChecked())
                rReplaceTargetRegex->setChecked(true);
            ExpressionTyped();
        });
    // The two view options exclude each other: with original values shown, New is a copy of Old
    // and there is nothing modified to filter for.
    connect(cShowOriginal, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cShowOnlyModified->setChecked(false);
        RefreshPreview();
    });
    connect(cShowOnlyModified, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cShowOriginal->setChecked(false);
        RefreshPreview();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunLogged([this] { btnOKClick(); }); });
    // Removes the existing Cancel connections to this dialog before the new one is made; in the
    // reverse order the new one would be lost as well.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btHelp, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("tagmodify.htm")); }); });
}

void TTagModifyForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(120);
    disconnect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Binding the lists can change the text of the boxes, which would otherwise tick the options
    // that belong to them.
    m_updating = true;
    BindMRUList(*m_mruSource, cRegexSource);
    BindMRUList(*m_mruPart, cRegexPart);
    BindMRUList(*m_mruReplace, cRegexReplace);
    BindMRUList(*m_mruTarget, cRegexTarget);
    m_updating = false;
    LoadOptions();
}

void TTagModifyForm::FormShow()
{
    TDialogBaseForm::FormShow();
    if (m_loaded)
        return;
    m_loaded = true;
    RunLogged([this] { LoadPreviewRows(); });
}

// The numbers 0 to 4 follow the order of the radios array in LoadOptions, which turns them back
// into buttons. With no button checked the result is 0, like rTargetSet.
int TTagModifyForm::TargetOption() const
{
    if (rNoTarget->isChecked())
        return 4;
    if (rReplaceTargetRegex->isChecked())
        return 3;
    if (rTargetInsert->isChecked())
        return 2;
    if (rTargetAppend->isChecked())
        return 1;
    return 0;
}

TTagModifyOptions TTagModifyForm::getOptions() const
{
    TTagModifyOptions o;
    o.SourceField = cFieldNameSource->currentData().toInt();
    o.TargetField = cFieldNameTarget->currentData().toInt();
    o.RegexSource = cRegexSource->currentText();
    o.UsePart = cUsePart->isChecked();
    o.RegexPart = cRegexPart->currentText();
    // A disabled box does not count even if ticked: OptionsChanged disables it for source fields
    // whose content cannot be replaced here.
    o.ModifySource = cModifySource->isChecked() && cModifySource->isEnabled();
    o.RegexReplace = cRegexReplace->currentText();
    o.TargetOption = TargetOption();
    o.RegexTarget = cRegexTarget->currentText();
    o.Separator = sSeparator->text();
    return o;
}

void TTagModifyForm::ApplyPreset(int id)
{
    // The preset works on a copy of the current settings, so whatever it leaves alone keeps its
    // present value. If it is not applied, the controls stay untouched.
    TTagModifyOptions o = getOptions();
    if (!ApplyModifyPreset(id, o))
        return;
    m_updating = true;
    cRegexSource->setEditText(o.RegexSource);
    cUsePart->setChecked(o.UsePart);
    cRegexPart->setEditText(o.UsePart ? o.RegexPart : QString());
    cModifySource->setChecked(o.ModifySource);
    // With presets 8 and 9 the replacement text is left alone while its box has the focus, so that
    // input in progress is not overwritten.
    if (!((id == 8 || id == 9) && cRegexReplace->hasFocus()))
        cRegexReplace->setEditText(o.RegexReplace);
    // Only the choice to leave the target alone is taken over from a preset. With any other value,
    // say 1, the radio buttons stay as they are.
    if (o.TargetOption == 4)
        rNoTarget->setChecked(true);
    m_updating = false;
}

// The order matters: the preset is applied first and fills the expressions, then the separately
// stored choices override what it set. A single OptionsChanged at the end brings the controls and
// the preview into line.
void TTagModifyForm::LoadOptions()
{
    m_updating = true;
    const TTagModifyStoredOptions stored = TTagModifyStoredOptions::Load();
    SelectData(cFieldNameSource, stored.SourceField);
    SelectData(cFieldNameTarget, stored.TargetField);
    const int preset = stored.PresetId;
    SelectData(cPreset, preset);
    m_updating = false;
    ApplyPreset(preset);
    // ApplyPreset leaves m_updating false when it has applied a preset, so the flag must be set
    // again before more controls are changed.
    m_updating = true;
    QRadioButton* radios[] = {rTargetSet, rTargetAppend, rTargetInsert, rReplaceTargetRegex, rNoTarget};
    // The stored number is the index into the array, so it must lie between 0 and 4.
    radios[stored.TargetOption]->setChecked(true);
    cModifySource->setChecked(stored.ReplaceSource);
    // Without a stored value the tick follows the preset just applied; with preset 0 it is off. A
    // stored value wins in both cases.
    cUsePart->setChecked(stored.UsePart.value_or(preset != 0 ? cUsePart->isChecked() : false));
    sSeparator->setText(stored.ReplaceSeparator);
    m_updating = false;
    OptionsChanged();
}

// Expressions go into the recent lists, the other choices into the stored options. Replacement,
// target and part expressions are remembered only if their option is on, so unused text does not
// fill the lists.
void TTagModifyForm::SaveOptions()
{
    const TTagModifyOptions o = getOptions();
    m_mruSource->Add(o.RegexSource);
    if (cModifySource->isChecked())
        m_mruReplace->Add(o.RegexReplace);
    if (o.TargetOption == 3)
        m_mruTarget->Add(o.RegexTarget);
    if (o.UsePart)
        m_mruPart->Add(o.RegexPart);
    for (TMRUList* l : {m_mruSource.get(), m_mruPart.get(), m_mruReplace.get(), m_mruTarget.get()})
        l->Save(false);
    TTagModifyStoredOptions stored;
    stored.SourceField = o.SourceField;
    stored.TargetField = o.TargetField;
    stored.PresetId = cPreset->currentData().toInt();
    stored.TargetOption = o.TargetOption;
    stored.ReplaceSource = cModifySource->isChecked();
    stored.UsePart = o.UsePart;
    stored.ReplaceSeparator = o.Separator;
    stored.Save();
}

void TTagModifyForm::OptionsChanged()
{
    if (m_updating)
        return;
    const int src = cFieldNameSource->currentData().toInt();
    // Source fields 10 and 11 can only be read from: replacing in the source is switched off and
    // its expression cleared.
    const bool fileName = src == 10 || src == 11;
    cModifySource->setEnabled(!fileName);
    cRegexReplace->setEnabled(!fileName);
    if (fileName) {
        cModifySource->setChecked(false);
        // Without the flag, clearing the text would reach the editTextChanged handler, which ticks
        // cModifySource again.
        m_updating = true;
        cRegexReplace->setEditText(QString());
        m_updating = false;
    }
    // Leaves the view of original values, so that the effect of the new setting can be seen.
    cShowOriginal->setChecked(false);
    RefreshPreview();
}

// Runs for each edit of an expression. It removes the error colours until the next validation and
// turns the preset into the user-defined one, since the text no longer matches it.
void TTagModifyForm::ExpressionTyped()
{
    for (QComboBox* c : {cRegexSource, cRegexPart, cRegexReplace, cRegexTarget})
        Paint(c, false);
    if (cPreset->currentData().toInt() != 0)
        cPreset->setCurrentIndex(0);
    // A part of the match is meant for the target field, so it cannot go with leaving the target
    // unchanged. Checking rTargetSet refreshes the preview at once and stops the timer, which is
    // why Start comes last.
    if (cUsePart->isChecked() && rNoTarget->isChecked())
        rTargetSet->setChecked(true);
    TimerRegexChanged->Start();
}

void TTagModifyForm::Paint(QComboBox* box, bool bad)
{
    // An empty style sheet removes the colour and restores the normal look of the box.
    box->setStyleSheet(bad ? QStringLiteral("QComboBox { background: rgb(255, 128, 128); }") : QString());
}

bool TTagModifyForm::ValidateExpressions()
{
    // OK is enabled first and taken back on an error, so it recovers once the expression is valid
    // again; in read-only mode it stays disabled either way.
    btnOK->setEnabled(!LibraryReadOnlyMode());
    TTagModifier m(getOptions());
    const bool ok = m.Validate();
    // ErrorBox() tells which expression failed: 0 colours the search box, 3 the target box. Both
    // are repainted on each call, which also clears an earlier mark.
    Paint(cRegexSource, !ok && m.ErrorBox() == 0);
    Paint(cRegexTarget, !ok && m.ErrorBox() == 3);
    if (!ok) {
        btnOK->setEnabled(false);
        cRegexSource->setToolTip(m.Error());
    }
    return ok;
}

void TTagModifyForm::LoadPreviewRows()
{
    m_step.Options = getOptions();
    bool complete = true;
    // Qt stacks override cursors, so each one set needs exactly one restore. The catch block
    // restores it on failure too and passes the exception on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_rows = m_step.LoadPreview(complete, 1000);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // If the limit cut the list, the title names the number of rows loaded, for example 1000, so
    // that the preview is not taken for the whole selection.
    GroupBox3->setTitle(complete ? Tr("Vorschau")
                                 : QStringLiteral(" ") + Tr("Vorschau (nur die ersten %d Titel)").replace(QLatin1String("%d"), QString::number(m_rows.size())) +
                                       QStringLiteral(" "));
    if (m_rows.isEmpty())
        ShowMessage(Tr("Keine Titel gefunden"));
    RefreshPreview();
}

void TTagModifyForm::RefreshPreview()
{
    // This refresh already covers a pending one, so the timer is stopped to avoid building the
    // tree twice.
    TimerRegexChanged->Stop();
    cFieldNameTarget->setEnabled(!rNoTarget->isChecked());
    const bool separator = rTargetAppend->isChecked() || rTargetInsert->isChecked();
    sSeparator->setEnabled(separator);
    lSeparator->setEnabled(separator);
    // With an invalid expression the tree keeps its last contents, while the colour of the box
    // shows the error.
    if (!ValidateExpressions())
        return;
    TTagModifier m(getOptions());
    // The modifier checked in ValidateExpressions was local to it, so this new one is validated
    // before Apply uses it.
    m.Validate();
    PreviewTree->clear();
    const QColor changed(255, 200, 200);
    for (TModifyPreviewRow& r : m_rows) {
        // New is always computed from Old, which stays as loaded. Repeated refreshes therefore do
        // not apply the expression to its own result.
        r.New = cShowOriginal->isChecked() ? r.Old : m.Apply(r.Old);
        if (cShowOnlyModified->isChecked() && !r.Changed())
            continue;
        QStringList cells;
        for (const QString& v : r.New)
            cells << v;
        auto* item = new QTreeWidgetItem(PreviewTree, cells);
        for (int c = 0; c < kModifyFieldCount; ++c)
            if (r.New[size_t(c)] != r.Old[size_t(c)]) {
                // Only cells that differ are coloured; the tooltip holds the previous value for
                // comparison.
                item->setBackground(c, changed);
                item->setToolTip(c, r.Old[size_t(c)]);
            }
    }
}

void TTagModifyForm::btnOKClick()
{
    // Checked again because the timer may still be pending: text typed just before the click has
    // not been validated yet, and OK may still be enabled.
    if (!ValidateExpressions()) {
        cRegexSource->setFocus();
        return;
    }
    // The step still holds the options from loading the preview, so the current ones are copied
    // in. Saving before the run keeps the settings even if the run does not succeed.
    m_step.Options = getOptions();
    SaveOptions();
    ProgressBar1->setValue(0);
    // On false the dialog stays open with its settings.
    if (!RunToolStep(m_step, ProgressBar1, btnOK))
        return;
    accept();
}

void TTagModifyForm::btnCancelClick()
{
    if (m_step.Running()) {
        // The question is asked only while the step reports an open explorer transaction;
        // otherwise a running step is cancelled at once. Either way only the flag is set here, and
        // the dialog stays open.
        if (m_step.ExplorerTransactionOpen() && !AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false))
            return;
        m_step.Cancelled = true;
        return;
    }
    reject();
}

// Answers no while the step is running, because the step is a member of this form and must not go
// away under its own run.
bool TTagModifyForm::FormCloseQuery() { return !m_step.Running(); }
