/*
 * Collects a library name and up to three limits, then has TMerge build a random library from
 * TitleIDs and keeps the returned id in CreatedTagID. The run takes place inside btnOKClick: its
 * progress callback pumps the event queue, which is how a click on Cancel reaches btnCancelClick
 * while the OK handler is still on the stack. The two handlers share m_running, m_merge and
 * m_cancelled. Options are loaded in the constructor and saved at OK, before the input is checked.
 */
#include "media/ui/CreateRandomLibraryForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "database/MRUList.h"
#include "database/TagSupport.h"
#include "database/ui/MRUCombo.h"
#include "import/Merge.h"
#include "media/RandomLibraryOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

const TTranslator Tr("TCreateRandomLibrayForm");
} // namespace

TCreateRandomLibrayForm::TCreateRandomLibrayForm(QWidget* parent, const QString& name)
    : TDialogBaseWithStatusbarForm(parent, name)
{
    ResizeDialog(this, 444, 380);
    lblDialog->setText(Tr("Zufallsbibliothek erstellen"));
    lblDialogDescription->setText(Tr("Erstellt eine Bibliothek mit einer zufälligen Auswahl der markierten Titel."));
    auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    lInfo = label(QString(), 16, 72, 412);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    label(Tr("Name der Bibliothek"), 16, 94, 300);
    cLibraryA = new QComboBox(this);
    cLibraryA->setObjectName(QStringLiteral("cLibraryA"));
    cLibraryA->setEditable(true);
    cLibraryA->setGeometry(16, 112, 412, 22);
    SetAnchors(cLibraryA, akLeft | akTop | akRight);
    auto box = [this](const char* objectName, const QString& text, int y) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setGeometry(16, y, 412, 20);
        return b;
    };
    auto edit = [this](const char* objectName, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(objectName));
        e->setGeometry(140, y, 80, 22);
        e->installEventFilter(this);
        return e;
    };
    cAlwaysOverwrite = box("cAlwaysOverwrite", Tr("Bereits bestehende Bibliothek überschreiben"), 142);
    cLimitTracks = box("cLimitTracks", Tr("Anzahl Titel begrenzen"), 170);
    m_trackLabels << label(Tr("Anzahl Titel"), 36, 194, 100);
    sNumTracks = edit("sNumTracks", 192);
    cLimitSize = box("cLimitSize", Tr("Maximale Größe auf dem Datenträger begrenzen"), 222);
    m_sizeLabels << label(Tr("Max. Größe"), 36, 246, 100) << label(Tr("MB"), 228, 246, 60);
    sMaxSize = edit("sMaxSize", 244);
    cLimitDuration = box("cLimitDuration", Tr("Maximale Spieldauer begrenzen"), 274);
    m_durationLabels << label(Tr("Max. Dauer"), 36, 298, 100) << label(Tr("Minuten"), 228, 298, 80);
    sMaxDuration = edit("sMaxDuration", 296);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 326, 412, 16);
    ProgressBar1->hide();

    const TRandomLibraryOptions options = TRandomLibraryOptions::Load();
    sNumTracks->setText(options.MaxRandomTracks);
    sMaxSize->setText(options.MaxRandomTracksSize);
    sMaxDuration->setText(options.MaxRandomDuration);
    cAlwaysOverwrite->setChecked(options.AlwaysOverwrite);
    cLimitTracks->setChecked(options.LimitTracks);
    cLimitSize->setChecked(options.LimitSize);
    cLimitDuration->setChecked(options.LimitDuration);
    m_names = std::make_unique<TMRUList>(QStringLiteral("MRU\\RandomLibrary"), 15);
    BindMRUList(*m_names, cLibraryA);
    cLibraryA->setCurrentText(QString());
    for (QCheckBox* b : {cLimitTracks, cLimitSize, cLimitDuration})
        connect(b, &QCheckBox::toggled, this, [this] { UpdateLimitControls(); });
    // The boxes were set before toggled was connected, and toggled isn't emitted for an unchanged
    // state, so the first state is applied by hand.
    UpdateLimitControls();
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancel mustn't simply close the form: during a run it has to ask and abort, which
    // btnCancelClick decides.
    btnCancel->disconnect();
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TCreateRandomLibrayForm::~TCreateRandomLibrayForm() = default;

// TitleIDs has to be filled before the form is shown, since the count in the status bar is taken
// here.
void TCreateRandomLibrayForm::FormShow()
{
    TDialogBaseWithStatusbarForm::FormShow();
    StatusBar1->showMessage(TitleIDs.size() == 1
                                ? Tr("1 Titel verfügbar.")
                                : Tr("%1 Titel verfügbar.").arg(QLocale().toString(qlonglong(TitleIDs.size()))));
}

void TCreateRandomLibrayForm::UpdateLimitControls()
{
    auto apply = [this](QCheckBox* box, QLineEdit* edit, const QList<QLabel*>& labels) {
        const bool on = box->isChecked();
        for (QLabel* l : labels)
            l->setEnabled(on);
        // Read-only rather than disabled: a disabled edit can't take the focus, and eventFilter
        // relies on FocusIn to tick the box. The text colour supplies the greyed look instead.
        edit->setReadOnly(!on);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, on ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
        edit->setPalette(p);
    };
    apply(cLimitTracks, sNumTracks, m_trackLabels);
    apply(cLimitSize, sMaxSize, m_sizeLabels);
    apply(cLimitDuration, sMaxDuration, m_durationLabels);
}

bool TCreateRandomLibrayForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a limit's edit ticks its box.
    if (event->type() == QEvent::FocusIn) {
        if (watched == sNumTracks)
            cLimitTracks->setChecked(true);
        else if (watched == sMaxSize)
            cLimitSize->setChecked(true);
        else if (watched == sMaxDuration)
            cLimitDuration->setChecked(true);
    }
    return TDialogBaseWithStatusbarForm::eventFilter(watched, event);
}

void TCreateRandomLibrayForm::SaveSettings()
{
    TRandomLibraryOptions options;
    // The limits are kept as typed text, so an unfinished value, or that of an unticked limit, is
    // stored as well.
    options.MaxRandomTracks = sNumTracks->text();
    options.MaxRandomTracksSize = sMaxSize->text();
    options.MaxRandomDuration = sMaxDuration->text();
    options.AlwaysOverwrite = cAlwaysOverwrite->isChecked();
    options.LimitTracks = cLimitTracks->isChecked();
    options.LimitSize = cLimitSize->isChecked();
    options.LimitDuration = cLimitDuration->isChecked();
    options.Save();
}

// Returns 0 for an unticked limit, the number for a valid one and -1 after an error message, so
// callers test for < 0. The text " 250 " gives 250; an empty text, "0", "-5", "3.5" and a number
// too large for int are refused. The message names no field, so the focus shows which one is
// meant.
int TCreateRandomLibrayForm::ReadLimit(QCheckBox* box, QLineEdit* edit)
{
    if (!box->isChecked())
        return 0;
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok || v <= 0) {
        ShowError(Tr("Ungültiger Wert"));
        edit->setFocus();
        return -1;
    }
    return v;
}

void TCreateRandomLibrayForm::btnOKClick()
{
    if (m_running)
        return;
    SaveSettings();
    const QString name = cLibraryA->currentText().trimmed();
    if (name.isEmpty()) {
        ShowError(Tr("Bitte geben Sie einen gültigen Namen für die Bibliothek an."));
        return;
    }
    m_names->Add(name);
    if (!cLimitTracks->isChecked() && !cLimitSize->isChecked() && !cLimitDuration->isChecked()
        && MessageBoxQuestion(Tr("Sie haben keine Größenbeschränkung für die zu erstellende Bibliothek angegeben.")
                                  + QStringLiteral("\r\n") + Tr("Möchten Sie mit diesen Einstellungen wirklich fortfahren?"),
                              TQuestionKind::Error, TQuestionButtons{qbYes, qbNo})
            != qbYes)
        return;
    if (!cAlwaysOverwrite->isChecked()) {
        int existing = -1;
        // The look-up needs the system prefix in front of the name, while CreateRandomLibrary
        // below gets the bare name.
        RunLogged([&] { existing = TTagSupport::GetTagID(TTagSupport::SystemNamePrefix() + name, false, true); });
        if (existing != -1
            && MessageBoxQuestion(Tr("Eine Bibliothek mit dem Namen \"%1\" existiert bereits!").arg(name)
                                      + QStringLiteral("\r\n") + Tr("Soll die Bibliothek überschrieben werden"),
                                  TQuestionKind::Confirmation, TQuestionButtons{qbYes, qbNo})
                != qbYes)
            return;
    }
    const int count = ReadLimit(cLimitTracks, sNumTracks);
    if (count < 0)
        return;
    const int megabytes = ReadLimit(cLimitSize, sMaxSize);
    if (megabytes < 0)
        return;
    const int minutes = ReadLimit(cLimitDuration, sMaxDuration);
    if (minutes < 0)
        return;

    TMerge merge;
    merge.RandomSeed = RandomSeed;
    QElapsedTimer shown;
    shown.start();
    merge.OnProgress = [this, &shown](int position, int maximum) {
        // Calls less than 50 ms after the last update are dropped: with calls at 20, 40 and 60 ms
        // the bar moves at 60. As processEvents runs in this callback, a dropped call doesn't let
        // a Cancel click through either.
        if (position < 0 || shown.elapsed() < 50)
            return;
        shown.restart();
        // A maximum below 0 becomes 0, which QProgressBar shows as a busy indicator.
        if (ProgressBar1->maximum() != std::max(0, maximum))
            ProgressBar1->setMaximum(std::max(0, maximum));
        ProgressBar1->setValue(position);
        QCoreApplication::processEvents();
    };
    // merge lives on this stack frame; m_merge lends it to btnCancelClick for the length of the
    // run and has to be reset before the frame ends.
    m_merge = &merge;
    m_running = true;
    m_cancelled = false;
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events are handled during the run, so the inputs and OK are locked against changes and a
    // second start, while Cancel stays usable.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != btnCancel && (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w)
                               || w == btnOK))
            w->setEnabled(false);
    QString error;
    try {
        // minutes comes before megabytes here, the reverse of the order they were read in; both
        // are int, so the compiler wouldn't notice a swap.
        CreatedTagID = merge.CreateRandomLibrary(TitleIDs, count, minutes, megabytes, name, true);
    } catch (const std::exception& e) {
        LogException("TCreateRandomLibrayForm", QStringLiteral("CreateRandomLibrary"), &e);
        error = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    // Enables all child widgets, including Cancel, which btnCancelClick disables after a confirmed
    // abort. That also enables the labels of unticked limits, so UpdateLimitControls has to
    // follow.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    UpdateLimitControls();
    ProgressBar1->hide();
    m_merge = nullptr;
    m_running = false;
    if (!error.isEmpty()) {
        // After an error the dialog stays open with the input in place for another try.
        ShowError(error);
        return;
    }
    // A cancelled run that returns normally also ends in accept(), so the dialog result alone
    // doesn't tell it from a completed one.
    ShowMessage(m_cancelled ? Tr("Vorgang wurde abgebrochen.") : Tr("Bibliothek wurde erfolgreich erstellt."));
    accept();
}

void TCreateRandomLibrayForm::btnCancelClick()
{
    if (!m_running) {
        reject();
        return;
    }
    // During a run the click arrives through processEvents in the progress callback, so the run
    // waits for the answer and merge still exists when Abort is called. The form isn't closed
    // here; btnOKClick does that once CreateRandomLibrary has returned.
    if (AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false)) {
        m_cancelled = true;
        if (m_merge)
            m_merge->Abort();
        // Keeps the question from being asked again while the run winds down.
        btnCancel->setEnabled(false);
    }
}
