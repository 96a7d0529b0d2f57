/*
 * A dialog that picks a spelling method and the fields it applies to, then runs them through
 * m_step without leaving the GUI thread. FormCreate fills the controls from the stored options,
 * btnOKClick stores them again, and Execute copies them into the step and blocks until it returns.
 * During that time the step's callbacks pump the event loop, so Cancel clicks arrive in the middle
 * of Execute and do no more than set a flag on the step. Derived dialogs reuse this flow by
 * handing their own step to the protected constructor and overriding the virtual option and run
 * methods.
 */
#include "editing/ui/UnifyWordingForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormStorage.h"
#include "core/ui/FormScaling.h"
#include "editing/UnifyWordingOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

namespace {

const TTranslator Tr("TUnifyWordingForm");

QCheckBox* Box(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QLatin1String(name));
    // The fixed width of 130 fits the three columns used in GroupBox2: 12 + 130 = 142 stays left
    // of 150, and 150 + 130 = 280 stays left of 290.
    b->setGeometry(x, y, 130, 17);
    return b;
}

} // namespace

TUnifyWordingForm::TUnifyWordingForm(QWidget* parent, const QString& name)
    : TUnifyWordingForm(parent, name, std::make_unique<TUnifyWordingStep>())
{
}

// The step is handed in ready made because BuildControls and the button handlers belong to this
// base, while the work differs per dialog. m_step must not be null, since Step() and Execute
// dereference it without a test.
TUnifyWordingForm::TUnifyWordingForm(QWidget* parent, const QString& name, std::unique_ptr<TUnifyWordingStep> step)
    : TDialogBaseForm(parent, name), m_step(std::move(step))
{
    lblDialog->setText(Tr("Schreibweise vereinheitlichen"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(
        Tr("Legen Sie hier fest, nach welcher Methode und in welchen Einträgen Sie die Schreibweise angleichen wollen. "));
    BuildControls();
    // Drops whatever connections already lead from the two buttons to this dialog; otherwise a
    // click could close it beside the handlers connected below.
    disconnect(btnOK, nullptr, this, nullptr);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TUnifyWordingForm::~TUnifyWordingForm() = default;

// QDialog's accept() and reject() both end here, so the options are stored whichever way the
// dialog closes.
void TUnifyWordingForm::done(int result)
{
    // Every way out stores the options, while the derived controls live.
    RunLogged([this] { SaveOptions(); });
    TDialogBaseForm::done(result);
}

void TUnifyWordingForm::BuildControls()
{
    ResizeDesignedDialog(this, 460, 440);
    GroupBox1 = new QGroupBox(Tr(" Schreibweise "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 72, 444, 150);
    // All four radio buttons share GroupBox1 as parent, which makes Qt treat them as exclusive:
    // ticking one clears the others.
    auto radio = [this](const char* name, const QString& text, int y) {
        auto* r = new QRadioButton(text, GroupBox1);
        r->setObjectName(QLatin1String(name));
        r->setGeometry(12, y, 420, 17);
        return r;
    };
    rCCLowercase = radio("rCCLowercase", Tr("...alles in Kleinbuchstaben wandeln"), 20);
    rCCUppercase = radio("rCCUppercase", Tr("...alles in Großbuchstaben wandeln"), 40);
    rCCFirstCase = radio("rCCFirstCase", Tr("...nur das erste Zeichen groß, alle folgenden klein"), 60);
    rCCCamelCase = radio("rCCCamelCase", Tr("...in \"Title Case\"-Schreibweise (erstes Zeichen groß) wandeln"), 80);
    Label3 = new QLabel(Tr("Einschränkung:"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(12, 112, 100, 17);
    cbCCExecMode = new QComboBox(GroupBox1);
    cbCCExecMode->setObjectName(QStringLiteral("cbCCExecMode"));
    cbCCExecMode->setGeometry(112, 108, 320, 22);
    // The position of an entry is its meaning: currentIndex() is stored as ConvertExecMode and
    // handed to the step as ExecMode. Reordering the entries would change what stored options
    // select.
    cbCCExecMode->addItems({Tr("Immer (Alle Texte anpassen)"), Tr("Nur, wenn alles in Kleinbuchstaben ist"),
                            Tr("Nur, wenn alles in Großbuchstaben ist"), Tr("Nur, wenn alles in Klein- oder Großbuchstaben ist")});

    GroupBox2 = new QGroupBox(Tr(" Was soll angepasst werden? "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 228, 444, 92);
    cArtist = Box(GroupBox2, "cArtist", Tr("Interpreten"), 12, 20);
    cAlbum = Box(GroupBox2, "cAlbum", Tr("Alben"), 12, 42);
    cTitle = Box(GroupBox2, "cTitle", Tr("Titel"), 12, 64);
    cConductor = Box(GroupBox2, "cConductor", Tr("Dirigent"), 150, 20);
    cComposer = Box(GroupBox2, "cComposer", Tr("Komponist"), 150, 42);
    cOrchestra = Box(GroupBox2, "cOrchestra", Tr("Orchester"), 150, 64);
    cRemixArtist = Box(GroupBox2, "cRemixArtist", Tr("Remixartist"), 290, 20);
    cGenre = Box(GroupBox2, "cGenre", Tr("Genre"), 290, 42);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 326, 444, 16);
    ProgressBar1->setVisible(false);
    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setGeometry(8, 346, 444, 28);
    // Without the automatic fill the panel would not paint the tooltip colour that is put into its
    // palette next.
    Panel6->setAutoFillBackground(true);
    QPalette pal = Panel6->palette();
    pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    Panel6->setPalette(pal);
    lInfo = new QLabel(QStringLiteral("---"), Panel6);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(8, 5, 428, 18);
}

// LoadOptions needs the widgets, which BuildControls has made in the constructor by now.
void TUnifyWordingForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(187);
    LoadOptions();
}

// The class name comes from the meta object, so a derived dialog with its own Q_OBJECT gets its
// own settings group. For this class "TUnifyWordingForm" loses its T and gives
// "Storage/UnifyWordingForm".
QString TUnifyWordingForm::OptionsSection() const
{
    QString n = metaObject()->className();
    if (n.startsWith(QLatin1Char('T')))
        n.remove(0, 1);
    return QStringLiteral("Storage/") + n;
}

// The order is part of the stored format: LoadOptions and SaveOptions pair box i with
// Fields.On[i]. Conductor comes before Composer here, so index 3 is cConductor.
QList<QCheckBox*> TUnifyWordingForm::FieldBoxes() const
{
    return {cArtist, cAlbum, cTitle, cConductor, cComposer, cOrchestra, cRemixArtist, cGenre};
}

void TUnifyWordingForm::LoadOptions()
{
    const TUnifyWordingOptions o = TUnifyWordingOptions::Load(OptionsSection());
    // Modes 1 to 3 select the first three radio buttons; 4 and any other number fall through to
    // rCCCamelCase, so one button ends up ticked even for an unexpected stored value.
    const int mode = o.ConvertMode;
    (mode == 1 ? rCCLowercase : mode == 2 ? rCCUppercase : mode == 3 ? rCCFirstCase : rCCCamelCase)->setChecked(true);
    cbCCExecMode->setCurrentIndex(o.ConvertExecMode);
    const QList<QCheckBox*> boxes = FieldBoxes();
    // The double bound keeps both the box list and the On array within range should their lengths
    // ever differ.
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        boxes[i]->setChecked(o.Fields.On[i]);
}

void TUnifyWordingForm::SaveOptions()
{
    TUnifyWordingOptions o;
    // Reverse of the mapping in LoadOptions. rCCCamelCase is not asked: when none of the first
    // three is ticked, 4 is stored.
    o.ConvertMode = rCCLowercase->isChecked() ? 1 : rCCUppercase->isChecked() ? 2 : rCCFirstCase->isChecked() ? 3 : 4;
    o.ConvertExecMode = cbCCExecMode->currentIndex();
    const QList<QCheckBox*> boxes = FieldBoxes();
    for (int i = 0; i < boxes.size() && i < TWordingFields::Count; ++i)
        o.Fields.On[i] = boxes[i]->isChecked();
    o.Save(OptionsSection());
}

// Fields are set by name here, so the order of FieldBoxes does not matter. Unlike SaveOptions, the
// mode becomes 0 when no radio button is ticked.
void TUnifyWordingForm::ControlsToStep()
{
    TUnifyWordingStep& s = *m_step;
    s.ConvertMode = rCCLowercase->isChecked() ? 1 : rCCUppercase->isChecked() ? 2 : rCCFirstCase->isChecked() ? 3
                    : rCCCamelCase->isChecked()                                                            ? 4
                                                                                                           : 0;
    s.ExecMode = cbCCExecMode->currentIndex();
    s.Fields.Artist = cArtist->isChecked();
    s.Fields.Album = cAlbum->isChecked();
    s.Fields.Title = cTitle->isChecked();
    s.Fields.Conductor = cConductor->isChecked();
    s.Fields.Composer = cComposer->isChecked();
    s.Fields.Orchestra = cOrchestra->isChecked();
    s.Fields.RemixArtist = cRemixArtist->isChecked();
    s.Fields.Genre = cGenre->isChecked();
}

// Runs the step synchronously and leaves the dialog usable again on both success and failure. An
// exception is passed on after the clean-up, and btnOKClick shows it.
void TUnifyWordingForm::Execute()
{
    ControlsToStep();
    QList<QPointer<QObject>> objects;
    QList<int> states;
    // The same two lists go into the matching call in restore, so they have to live until the run
    // is over. btnCancel is named in both calls because btnCancelClick is the way to stop a run.
    SetFormInputEnabled(this, false, objects, states, btnCancel);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    // Execute occupies the GUI thread; without these pumped events neither a repaint nor a click
    // on Cancel would get through.
    m_step->ProcessEvents = [] { QCoreApplication::processEvents(); };
    m_step->OnProgress = [this, &clock](int position, int maximum) {
        // The bar appears only for runs that look long: after 400 ms with less than half done. At
        // 500 ms, position 300 of 1000 shows it, while 600 of 1000 leaves it hidden because the
        // rest should be quick.
        if (clock.elapsed() > 400 && position < maximum / 2 && !ProgressBar1->isVisible())
            ProgressBar1->setVisible(true);
        if (ProgressBar1->isVisible()) {
            ProgressBar1->setMaximum(maximum);
            ProgressBar1->setValue(position);
        }
    };
    auto restore = [&] {
        // Qt stacks override cursors, so the one set above needs exactly one restore on either
        // path.
        QApplication::restoreOverrideCursor();
        ProgressBar1->setVisible(false);
        SetFormInputEnabled(this, true, objects, states, btnCancel);
    };
    try {
        m_step->Execute();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Checks that a field is chosen, stores the options, runs, and closes on success. Options are
// stored before the run, so they survive a run that fails.
void TUnifyWordingForm::btnOKClick()
{
    bool any = false;
    for (QCheckBox* b : FieldBoxes())
        any = any || b->isChecked();
    if (!any) {
        ShowError(Tr("Bitte wählen Sie aus, in welchen Bereichen Sie die Anpassungen vornehmen möchten!"));
        return;
    }
    RunLogged([this] { SaveOptions(); });
    try {
        Execute();
    } catch (const std::exception& e) {
        // The run has restored the dialog; it stays open with the error shown.
        LogException("TUnifyWordingForm", QStringLiteral("Batch run"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // The hook for derived dialogs runs after a run without exception and before accept() closes
    // the dialog.
    AfterExecute();
    accept();
}

// Called both on an idle dialog and from inside a run, through the events Execute pumps. Answering
// no to the question leaves the run untouched.
void TUnifyWordingForm::btnCancelClick()
{
    if (m_step->ExplorerTransactionOpen() || m_step->Running()) {
        if (!AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false))
            return;
    }
    m_step->Cancelled = true;
    // With a run still open the dialog must stay, because Execute is further up the call stack and
    // will touch its widgets again. Setting Cancelled is then all that happens; an idle dialog
    // closes at once.
    if (!m_step->ExplorerTransactionOpen() && !m_step->Running())
        reject();
    RunLogged([this] { SaveOptions(); });
}

// Refuses to close during a run, for the same reason that btnCancelClick does not call reject()
// then.
bool TUnifyWordingForm::FormCloseQuery()
{
    return !Running();
}
