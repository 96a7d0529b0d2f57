/*
 * Runs text conversions over title fields and shows beforehand how the first titles would change.
 * FormShow calls FillPreview once to read the rows into m_preview; after that, UpdatePreview
 * converts those same rows again whenever a field or the language changes. Both call
 * ControlsToStep first, so the step works with what the dialog shows. The conversion itself lies
 * in the step handed to the constructor, which is how the UTF-8 form and other subclasses reuse
 * the dialog.
 */
#include "editing/ui/CodepageConversionForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/HelpTopics.h"
#include "editing/CodePages.h"
#include "editing/CodepageConversionOptions.h"
#include "core/ui/FormScaling.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TCodepageConversionForm");

} // namespace

TCodepageConversionForm::TCodepageConversionForm(QWidget* parent, const QString& name)
    : TCodepageConversionForm(parent, name, std::make_unique<TCodepageConversionStep>())
{
}

// For subclasses that bring their own step. CodepageStep() casts m_step without a check, so the
// step must be a TCodepageConversionStep or derived from it. BuildControls runs here, so a
// subclass constructor finds the controls ready to move or hide.
TCodepageConversionForm::TCodepageConversionForm(QWidget* parent, const QString& name, std::unique_ptr<TUnifyWordingStep> step)
    : TUnifyWordingForm(parent, name, std::move(step))
{
    lblDialog->setText(Tr("Codepage nach Unicode konvertieren"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(
        Tr("Hier können Sie Texte aus einer anderen Codepage nach Unicode wandeln, sodass diese korrekt angezeigt werden."));
    m_emptyPreviewMessage = Tr("Alle Daten sind bereits im Unicode-Format!");
    BuildControls();
}

void TCodepageConversionForm::BuildControls()
{
    ResizeDesignedDialog(this, 620, 560);
    setSizeGripEnabled(true);
    GroupBox1->setVisible(false);
    Label1 = new QLabel(Tr("Ausgangssprache festlegen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 80, 200, 17);
    cLanguage = new QComboBox(this);
    cLanguage->setObjectName(QStringLiteral("cLanguage"));
    cLanguage->setGeometry(220, 76, 230, 22);
    // The code page travels as item data, while the options store the list index. Inserting a
    // language in the middle would make a stored index select a different one.
    for (int i = 0; i < int(CodepageLanguages().size()); ++i)
        cLanguage->addItem(LanguageCaption(i), CodepageLanguages()[size_t(i)].CodePage);
    cLanguage->setCurrentIndex(DefaultLanguageIndex());
    GroupBox2->setGeometry(8, 104, 604, 92);
    GroupBox3 = new QGroupBox(Tr(" Vorschau "), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 200, 604, 240);
    PreviewGrid = new QTreeWidget(GroupBox3);
    PreviewGrid->setObjectName(QStringLiteral("PanelTV"));
    PreviewGrid->setGeometry(8, 20, 588, 212);
    PreviewGrid->setRootIsDecorated(false);
    PreviewGrid->setHeaderLabels({Tr("Interpret"), Tr("Album"), Tr("Titel")});
    PreviewGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProgressBar1->setGeometry(8, 446, 604, 16);
    Panel6->setGeometry(8, 466, 604, 28);
    lInfo->setGeometry(8, 5, 588, 18);
    for (QCheckBox* b : {cArtist, cAlbum, cTitle, cConductor, cComposer, cOrchestra, cRemixArtist})
        connect(b, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    // Connected after the list is filled and the default is set, because currentIndexChanged also
    // fires for changes made in code and would start a refresh during construction.
    connect(cLanguage, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

void TCodepageConversionForm::FormCreate()
{
    TUnifyWordingForm::FormCreate();
    // Has to follow the base call so that this image is the one that stays; the UTF-8 form
    // replaces it in the same way.
    SetDialogImage(105);
}

void TCodepageConversionForm::FormShow()
{
    TUnifyWordingForm::FormShow();
    // Once per opening: the message box must not bring the preview back.
    if (m_previewShown)
        return;
    m_previewShown = true;
    RunLogged([this] {
        // FillPreview reads the rows, and UpdatePreview then converts them and fills the grid. In
        // the other order the grid would stay empty.
        FillPreview();
        UpdatePreview();
    });
    if (m_preview.isEmpty())
        ShowMessage(m_emptyPreviewMessage);
}

void TCodepageConversionForm::LoadOptions()
{
    const TCodepageConversionOptions o = TCodepageConversionOptions::Load(OptionsSection());
    const QList<QCheckBox*> boxes = FieldBoxes();
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        boxes[i]->setChecked(o.Fields.On[i]);
    // The stored choice wins over the user's language once the list is filled.
    const int language = o.Language;
    // An index outside the list is ignored, which leaves the default language selected. The field
    // boxes are already set at this point, so the refresh triggered by a changed index reads their
    // loaded state.
    if (language >= 0 && language < cLanguage->count())
        cLanguage->setCurrentIndex(language);
}

void TCodepageConversionForm::SaveOptions()
{
    TCodepageConversionOptions o;
    const QList<QCheckBox*> boxes = FieldBoxes();
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        o.Fields.On[i] = boxes[i]->isChecked();
    // currentIndex() is -1 when nothing is selected; that is stored as 0, the first language.
    o.Language = qMax(0, cLanguage->currentIndex());
    o.Save(OptionsSection());
}

void TCodepageConversionForm::ControlsToStep()
{
    TUnifyWordingForm::ControlsToStep();
    // Set after the base call, so 0 holds whatever the base wrote there.
    m_step->ConvertMode = 0;
    // Without a selected entry the data is an invalid QVariant and toInt() gives 0.
    CodepageStep().CodePage = cLanguage->currentData().toInt();
}

void TCodepageConversionForm::FillPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool reachedEnd = true;
    try {
        ControlsToStep();
        m_preview = CodepageStep().FillPreview(reachedEnd);
    } catch (...) {
        // Override cursors form a stack, so each set needs its own restore. The error path
        // restores here before passing the exception on, and leaves the group title as it was.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // reachedEnd tells whether the rows cover all titles. If not, the title names the number of
    // rows: with 50 rows, %d becomes 50.
    GroupBox3->setTitle(reachedEnd ? Tr("Vorschau")
                                   : QStringLiteral(" ") + Tr("Vorschau (nur die ersten %d Titel)").replace(QLatin1String("%d"), QString::number(m_preview.size())) +
                                         QStringLiteral(" "));
}

void TCodepageConversionForm::UpdatePreview()
{
    ControlsToStep();
    try {
        CodepageStep().UpdatePreview(m_preview);
    } catch (const std::exception& e) {
        // A code page this system lacks: the preview shows the stored texts.
        LogException("TCodepageConversionForm", QStringLiteral("Preview"), &e);
        // Copying the stored texts over the new ones also means that no cell differs below, so
        // nothing is highlighted.
        for (TPreviewRow& r : m_preview) {
            r.NewArtist = r.Artist;
            r.NewAlbum = r.Album;
            r.NewTitle = r.Title;
        }
    }
    // clear() deletes the items, so the position is remembered instead of the pointer. It still
    // fits afterwards because the rows are added in the order of m_preview.
    const int focused = PreviewGrid->currentItem() ? PreviewGrid->indexOfTopLevelItem(PreviewGrid->currentItem()) : -1;
    PreviewGrid->clear();
    const QColor changed = QToolTip::palette().color(QPalette::ToolTipBase);
    for (const TPreviewRow& r : m_preview) {
        auto* item = new QTreeWidgetItem(PreviewGrid, {r.NewArtist, r.NewAlbum, r.NewTitle});
        // Same order as the three columns. A cell gets the highlight when its converted text
        // differs from the stored one: if just the album changes, column 1 alone is coloured.
        const QString olds[] = {r.Artist, r.Album, r.Title};
        for (int c = 0; c < 3; ++c)
            if (item->text(c) != olds[c])
                item->setBackground(c, changed);
    }
    for (int c = 0; c < 3; ++c)
        PreviewGrid->header()->resizeSection(c, PreviewGrid->viewport()->width() / 3);
    if (focused >= 0 && focused < PreviewGrid->topLevelItemCount())
        PreviewGrid->setCurrentItem(PreviewGrid->topLevelItem(focused));
}

// ---- UTF-8 ------------------------------------------------------------------------------

TConvertTitlesUTF8Form::TConvertTitlesUTF8Form(QWidget* parent, const QString& name)
    : TCodepageConversionForm(parent, name, std::make_unique<TConvertTitlesUTF8Step>())
{
    lblDialog->setText(Tr("UFT8 nach Unicode konvertieren"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Falls fälschlicherweise UTF8-Codierte Texte als Unicode gespeichert wurden, können Sie hier die "
                                     "eine Konvertierung durchführen."));
    // Hidden but kept, since the inherited ControlsToStep still takes a code page from the list.
    Label1->setVisible(false);
    cLanguage->setVisible(false);
    btHelp = new QPushButton(Tr("Hilfe"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    btHelp->setGeometry(8, 523, 90, 25);
    // Puts the button above sibling widgets that overlap its area.
    btHelp->raise();
    connect(btHelp, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("unifyutf8.htm")); }); });
}

void TConvertTitlesUTF8Form::FormCreate()
{
    TCodepageConversionForm::FormCreate();
    SetDialogImage(186);
}

void TConvertTitlesUTF8Form::LoadOptions()
{
    const TConvertTitlesUTF8Options o = TConvertTitlesUTF8Options::Load(OptionsSection());
    const QList<QCheckBox*> boxes = FieldBoxes();
    // The count comes from On and is not compared with the boxes, so FieldBoxes() must return at
    // least that many, in the same order. SaveOptions depends on this too.
    for (size_t i = 0; i < o.On.size(); ++i)
        boxes[int(i)]->setChecked(o.On[i]);
    // Comes after the loop, so the genre starts unticked whatever was loaded.
    cGenre->setChecked(false);
}

void TConvertTitlesUTF8Form::SaveOptions()
{
    TConvertTitlesUTF8Options o;
    const QList<QCheckBox*> boxes = FieldBoxes();
    for (size_t i = 0; i < o.On.size(); ++i)
        o.On[i] = boxes[int(i)]->isChecked();
    o.Save(OptionsSection());
}

void TConvertTitlesUTF8Form::Execute()
{
    // Hidden before the run starts; AfterExecute brings the button back.
    btHelp->setVisible(false);
    TCodepageConversionForm::Execute();
}

void TConvertTitlesUTF8Form::AfterExecute()
{
    btHelp->setVisible(true);
}
