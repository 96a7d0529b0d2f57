/*
 * Lets the user strip unwanted characters, brackets, URLs and checksums from title texts, with a
 * preview of the result. It reuses the code-page dialog and gives it a different step object,
 * whose Cleaner does the text work. A changed option goes through ApplyOptions to the inherited
 * UpdatePreview, which calls ControlsToStep to copy the controls into the step before the rows are
 * computed again. LoadOptions and SaveOptions keep the same settings between uses.
 */
#include "editing/ui/CleanUpTitlesForm.h"

#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "editing/CleanUpTitlesOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TCleanUpTitlesForm");
} // namespace

// CleanStep() and the inherited CodepageStep() cast m_step without a check, so the step created
// here has to be a TCleanUpTitlesStep and that class has to stay a kind of
// TCodepageConversionStep.
TCleanUpTitlesForm::TCleanUpTitlesForm(QWidget* parent, const QString& name)
    : TCodepageConversionForm(parent, name, std::make_unique<TCleanUpTitlesStep>())
{
    lblDialog->setText(Tr("Schreibweise bereinigen"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Sie haben hier die Möglichkeit, unnötige Zeichen aus den Bezeichnern zu entfernen"));
    // Replaces the text set by the base constructor; the inherited FormShow displays it when the
    // preview has no rows.
    m_emptyPreviewMessage = Tr("Es wurden keine Titel gefunden");
    // Hidden rather than deleted, because the inherited ControlsToStep still reads cLanguage.
    Label1->setVisible(false);
    cLanguage->setVisible(false);
    ResizeDesignedDialog(this, 620, 700);

    GroupBox4 = new QGroupBox(Tr(" Aufräumen "), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(8, 72, 604, 176);
    // This helper and the next one parent their widgets to GroupBox4, so the group must exist
    // before they are called.
    auto box = [this](const char* name, const QString& text, int x, int y, int w = 280) {
        auto* b = new QCheckBox(text, GroupBox4);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 17);
        return b;
    };
    auto edit = [this](const char* name, int y) {
        auto* e = new QLineEdit(GroupBox4);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(300, y - 2, 292, 21);
        return e;
    };
    cRemoveLeadingSpecial = box("cRemoveLeadingSpecial", Tr("Führende Sonderzeichen entfernen:"), 12, 20);
    sLeadingSpecialChars = edit("sLeadingSpecialChars", 20);
    cRemoveTrailingSpecial = box("cRemoveTrailingSpecial", Tr("Abschließende Sonderzeichen entfernen:"), 12, 44);
    sTrailingSpecialChars = edit("sTrailingSpecialChars", 44);
    cRemoveSpecial = box("cRemoveSpecial", Tr("Sonstige enthaltene Sonderzeichen entfernen:"), 12, 68);
    sSpecialChars = edit("sSpecialChars", 68);
    cRemoveDoubleBlanks = box("cRemoveDoubleBlanks", Tr("Doppelte Leerzeichen entfernen"), 12, 94);
    cRemoveBrackets = box("cRemoveBrackets", Tr("Klammern entfernen"), 12, 116);
    cRemoveTextInBrackets = box("cRemoveTextInBrackets", Tr("Auch Text in Klammern entfernen"), 32, 138);
    cRemoveUrl = box("cRemoveUrl", Tr("URLs entfernen"), 300, 94);
    cRemoveMkCheckSum = box("cRemoveMkCheckSum", Tr("Melomark Prüfsummen entfernen"), 300, 116);

    // These widgets were built and placed by the base classes. They move down because GroupBox4
    // now fills the space to y = 72 + 176 = 248.
    GroupBox2->setGeometry(8, 252, 604, 92);
    GroupBox3->setGeometry(8, 348, 604, 220);
    PreviewGrid->setGeometry(8, 20, 588, 192);
    Label2 = new QLabel(Tr("Hinweis: Falls der bestehende Eintrag durch diese Änderung komplett entfernt würde, wird dieser Eintrag "
                           "nicht geändert!"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(8, 570, 604, 32);
    ProgressBar1->setGeometry(8, 604, 604, 16);
    Panel6->setGeometry(8, 624, 604, 28);

    // Typing in the character fields starts this timer instead of refreshing at once; its timeout
    // runs ApplyOptions.
    ApplyPreviewTimer = new TTimer(this, 500);
    ApplyPreviewTimer->SingleShot = true;
    connect(ApplyPreviewTimer, &TTimer::timeout, this, [this] { ApplyOptions(); });

    // Cutting "(live)" out of "A (live) B" leaves two blanks in a row, so ticking this also ticks
    // the double-blank rule. Unticking does not take that back, but it clears and locks the
    // text-in-brackets option, which depends on this one. The setChecked calls emit no clicked
    // signal, so the preview is refreshed once, at the end.
    connect(cRemoveBrackets, &QCheckBox::clicked, this, [this] {
        if (cRemoveBrackets->isChecked())
            cRemoveDoubleBlanks->setChecked(true);
        cRemoveTextInBrackets->setEnabled(cRemoveBrackets->isChecked());
        if (!cRemoveBrackets->isChecked())
            cRemoveTextInBrackets->setChecked(false);
        ApplyOptions();
    });
    // Turns on the double-blank rule for the same reason as the bracket option; it stays on when
    // this box is unticked.
    connect(cRemoveUrl, &QCheckBox::clicked, this, [this] {
        if (cRemoveUrl->isChecked())
            cRemoveDoubleBlanks->setChecked(true);
        ApplyOptions();
    });
    for (QCheckBox* b : {cRemoveLeadingSpecial, cRemoveTrailingSpecial, cRemoveSpecial})
        connect(b, &QCheckBox::clicked, this, [this] {
            UpdateEditColours();
            ApplyOptions();
        });
    for (QCheckBox* b : {cRemoveDoubleBlanks, cRemoveTextInBrackets, cRemoveMkCheckSum})
        connect(b, &QCheckBox::clicked, this, [this] { ApplyOptions(); });
    for (QLineEdit* e : {sLeadingSpecialChars, sTrailingSpecialChars, sSpecialChars})
        connect(e, &QLineEdit::textEdited, this, [this] { ApplyPreviewTimer->Start(); });
    cRemoveLeadingSpecial->setFocus();
}

// Greys the characters of a rule that is switched off. This is colour alone: the field stays
// enabled, so its characters can be edited before the rule is ticked.
void TCleanUpTitlesForm::UpdateEditColours()
{
    const QPair<QCheckBox*, QLineEdit*> pairs[] = {
        {cRemoveLeadingSpecial, sLeadingSpecialChars}, {cRemoveTrailingSpecial, sTrailingSpecialChars}, {cRemoveSpecial, sSpecialChars}};
    for (const auto& p : pairs) {
        QPalette pal = p.second->palette();
        pal.setColor(QPalette::Text, p.first->isChecked() ? palette().color(QPalette::Text)
                                                          : palette().color(QPalette::Disabled, QPalette::Text));
        p.second->setPalette(pal);
    }
}

void TCleanUpTitlesForm::ControlsToStep()
{
    // The base call fills in the chosen fields and the code page; the cleaner's switches and
    // character lists are added on top. UpdatePreview reaches this override through the virtual
    // call, so the inherited field boxes refresh with the clean-up rules too.
    TCodepageConversionForm::ControlsToStep();
    TCleanTitels& c = CleanStep().Cleaner;
    c.RemoveDoubleBlanksOn = cRemoveDoubleBlanks->isChecked();
    c.RemoveBracketsOn = cRemoveBrackets->isChecked();
    c.RemoveTextInBrackets = cRemoveTextInBrackets->isChecked();
    c.RemoveLeadingOn = cRemoveLeadingSpecial->isChecked();
    c.RemoveTrailingOn = cRemoveTrailingSpecial->isChecked();
    c.RemoveSpecialOn = cRemoveSpecial->isChecked();
    c.RemoveUrlsOn = cRemoveUrl->isChecked();
    c.RemoveChecksumOn = cRemoveMkCheckSum->isChecked();
    c.LeadingChars = sLeadingSpecialChars->text();
    c.TrailingChars = sTrailingSpecialChars->text();
    c.SpecialChars = sSpecialChars->text();
}

void TCleanUpTitlesForm::ApplyOptions()
{
    // A click can come while a typing delay is still pending. The refresh below already reads the
    // current text, so the pending one is dropped.
    ApplyPreviewTimer->Stop();
    UpdatePreview();
}

void TCleanUpTitlesForm::LoadOptions()
{
    // The base version is not called: this dialog has its own options record, which holds no
    // language.
    const TCleanUpTitlesOptions o = TCleanUpTitlesOptions::Load(OptionsSection());
    const QList<QCheckBox*> boxes = FieldBoxes();
    // Position i in FieldBoxes() belongs to Fields.On[i], and SaveOptions relies on the same
    // order. The double limit keeps the index inside both lists if their lengths differ.
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        boxes[i]->setChecked(o.Fields.On[i]);
    cRemoveDoubleBlanks->setChecked(o.DoubleBlanks);
    cRemoveBrackets->setChecked(o.Brackets);
    cRemoveTextInBrackets->setChecked(o.TextInBrackets);
    cRemoveSpecial->setChecked(o.Special);
    cRemoveLeadingSpecial->setChecked(o.LeadingSpecial);
    cRemoveTrailingSpecial->setChecked(o.TrailingSpecial);
    cRemoveUrl->setChecked(o.Url);
    cRemoveMkCheckSum->setChecked(o.MkCheckSum);
    sLeadingSpecialChars->setText(o.LeadingSpecialChars);
    sTrailingSpecialChars->setText(o.TrailingSpecialChars);
    sSpecialChars->setText(o.SpecialChars);
    // The clicked handlers do not run for setChecked, so their side effects are repeated here.
    // Stored options with Brackets off and TextInBrackets on end up with the second box unticked
    // and disabled.
    cRemoveTextInBrackets->setEnabled(cRemoveBrackets->isChecked());
    if (!cRemoveBrackets->isChecked())
        cRemoveTextInBrackets->setChecked(false);
    UpdateEditColours();
}

void TCleanUpTitlesForm::SaveOptions()
{
    // Starts from a default record, so a setting that is not copied from a control below would be
    // saved with its default value.
    TCleanUpTitlesOptions o;
    const QList<QCheckBox*> boxes = FieldBoxes();
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        o.Fields.On[i] = boxes[i]->isChecked();
    o.DoubleBlanks = cRemoveDoubleBlanks->isChecked();
    o.Brackets = cRemoveBrackets->isChecked();
    o.TextInBrackets = cRemoveTextInBrackets->isChecked();
    o.Special = cRemoveSpecial->isChecked();
    o.LeadingSpecial = cRemoveLeadingSpecial->isChecked();
    o.TrailingSpecial = cRemoveTrailingSpecial->isChecked();
    o.Url = cRemoveUrl->isChecked();
    o.MkCheckSum = cRemoveMkCheckSum->isChecked();
    o.LeadingSpecialChars = sLeadingSpecialChars->text();
    o.TrailingSpecialChars = sTrailingSpecialChars->text();
    o.SpecialChars = sSpecialChars->text();
    o.Save(OptionsSection());
}
