/*
 * Connects the compilation editor, the burn object and the controls around them, and runs the
 * dialogs that come before burning and erasing. Changes in the editor or the burn object arrive
 * through their OnChange callbacks and end in UpdateTotals, which asks the burn object for sums
 * and capacity. A burn goes from BurnClick through AskBurnOptions, which copies the dialog's
 * choices into the burn object, to Burn(), whose status and progress callbacks update the labels
 * and the bar. The editor works on a plain pointer to the burn object, so the burn object has to
 * be created first and destroyed last.
 */
#include "media/ui/CDBurnPanel.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "media/BurnOptions.h"
#include "media/CDBurn.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"
#include "media/ui/CDBurnAudioOptionsForm.h"
#include "media/ui/CDBurnEditor.h"
#include "media/ui/CDBurnOptionsForm.h"
#include "media/ui/EncoderPages.h"
#include "media/ui/IMAPImissingForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const TTranslator Tr("TCDBurnPanel");

// Rounds to whole seconds before splitting them, so the seconds part stays below 60: 3.999 minutes
// is 239.94 s, rounded to 240 and shown as 4:00, not 3:60. 74.5 minutes becomes 4470 s and 74:30.
QString Minutes(double minutes)
{
    const long seconds = std::lround(minutes * 60);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// eject is written only once the dialog has been accepted, so the caller has to initialise it. The
// widgets are read before the form is deleted.
bool AskBurnOptions(QWidget* parent, TCDBurn& burn, bool& eject)
{
    if (burn.AudioCD()) {
        // exec runs its own event loop, in which the form can be destroyed, for example together
        // with its parent. The QPointer then turns null, which counts as a cancel; deleting a null
        // pointer does nothing.
        QPointer<TCDBurnAudioOptionsForm> form = CreateMmkForm<TCDBurnAudioOptionsForm>(parent);
        const bool ok = form->exec() == QDialog::Accepted;
        if (!form || !ok) {
            delete form;
            return false;
        }
        burn.SetFinalize(form->cFinalize->isChecked());
        // An unticked box turns verifying off: a burn never verifies because
        // an earlier one asked for it.
        burn.SetVerify(form->cVerify->isChecked() ? 1 : 0);
        eject = form->cEject->isChecked();
        delete form;
        return true;
    }
    QPointer<TCDBurnOptionsForm> form = CreateMmkForm<TCDBurnOptionsForm>(parent);
    const bool udf = burn.FileSystems & DiscFsUDF;
    // QLineEdit cuts text it already holds down to the new maximum, so a longer label loaded
    // earlier is shortened too, not just new typing.
    if (!udf)
        form->sCDLabelA->setMaxLength(16);
    const bool ok = form->exec() == QDialog::Accepted;
    if (!form || !ok) {
        delete form;
        return false;
    }
    burn.FileNameTemplate = form->cFormatStringA->currentText();
    const QString label = form->sCDLabelA->text();
    // Applies the limit again to what goes into the burn object. Without UDF, "Urlaubsbilder Rom"
    // with 17 characters becomes "Urlaubsbilder Ro".
    burn.SetVolumeLabel(udf ? label : label.left(16));
    burn.SetTranscode(form->cTranscode->isChecked());
    burn.SetTranscodeMP3(form->cTranscodeMP3->isChecked());
    burn.SetEncoderCommandLine(form->Pages->sCommandLine->text());
    burn.SetEncoderExtension(TTranscoder::NormalizeExtension(form->Pages->sExtension->text()));
    burn.SetFinalize(form->cFinalize->isChecked());
    burn.SetVerify(form->cVerify->isChecked() ? 1 : 0);
    eject = form->cEject->isChecked();
    // Page 0 of the encoder pages is the one that needs LAME. The answer is taken before the form
    // goes away, and the check itself runs after the dialog has closed. The options are in the
    // burn object by then, even if the result is false.
    const bool lameNeeded = form->cTranscode->isChecked() && form->Pages->Page() == 0;
    delete form;
    return !lameNeeded || TLameAccess::CheckAvailable();
}

// A negative mode is a cancel, mode 1 passes true to EraseDisc and any other mode passes false.
// The result tells whether an erase was attempted, not whether it worked: after an error it is
// still true, so the caller refreshes its display.
bool AskAndEraseDisc(TCDBurn& burn, const char* sender)
{
    const int mode = TCDBurn::ChooseEraseMode();
    if (mode < 0)
        return false;
    try {
        burn.EraseDisc(mode == 1);
    } catch (const std::exception& e) {
        LogException(sender, QStringLiteral("Erase"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    return true;
}

TCDBurnPanel::TCDBurnPanel(std::unique_ptr<TCDBurn> burn, QWidget* parent) : QWidget(parent), m_burn(std::move(burn))
{
    setObjectName(QStringLiteral("CDBurnPanel"));
    setWindowTitle(Tr("CD brennen"));
    resize(720, 420);
    // Has to happen before the editor and the recorder list are set up, since both use m_burn
    // without a null check.
    if (!m_burn)
        m_burn = std::make_unique<TCDBurn>();
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    QToolButton* add = Tool("btAddFiles", Tr("Dateien hinzufügen..."));
    QToolButton* up = Tool("btMoveUp", Tr("Nach oben"));
    QToolButton* down = Tool("btMoveDown", Tr("Nach unten"));
    QToolButton* remove = Tool("btDelete", Tr("Entfernen"));
    QToolButton* clear = Tool("btNew", Tr("Neue Zusammenstellung"));
    QToolButton* copy = Tool("btCopy", Tr("Kopieren"));
    for (QToolButton* b : {add, up, down, remove, clear, copy})
        tools->addWidget(b);
    tools->addStretch();

    auto* listPanel = new QWidget(this);
    listPanel->setObjectName(QStringLiteral("pnlCompilation"));
    layout->addWidget(listPanel, 1);
    Editor = new TCDBurnEditor(this, listPanel);
    Editor->SetBurn(m_burn.get());
    // UpdateTotals writes to lTotals, which is created further down. Nothing that fires either
    // callback may be moved above that point.
    Editor->OnChange = [this](int) { UpdateTotals(); };
    m_burn->OnChange = [this] { UpdateTotals(); };

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    bottom->addWidget(new QLabel(Tr("Brenner:"), this));
    cRecorder = new QComboBox(this);
    cRecorder->setObjectName(QStringLiteral("cRecorder"));
    cRecorder->addItems(m_burn->RecorderNames());
    cRecorder->setMinimumWidth(200);
    bottom->addWidget(cRecorder, 1);
    cDiscType = new QComboBox(this);
    cDiscType->setObjectName(QStringLiteral("cDiscType"));
    cDiscType->addItems({Tr("Audio-CD"), Tr("Daten-CD")});
    bottom->addWidget(cDiscType);
    btBurn = new QPushButton(Tr("Brennen..."), this);
    btBurn->setObjectName(QStringLiteral("btBurn"));
    bottom->addWidget(btBurn);
    btErase = new QPushButton(Tr("CD löschen..."), this);
    btErase->setObjectName(QStringLiteral("btErase"));
    bottom->addWidget(btErase);
    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    lTotals = new QLabel(this);
    lTotals->setObjectName(QStringLiteral("lTotals"));
    status->addWidget(lTotals, 1);
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    status->addWidget(lStatus, 1);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    pbProgress->setMaximumWidth(160);
    pbProgress->hide();
    status->addWidget(pbProgress);

    // Burn() is called from a click handler and holds up the event loop, so events are processed
    // here to let the new text be painted. User input is delivered at these moments as well.
    m_burn->OnStatus = [this](const QString& text) {
        lStatus->setText(text);
        QApplication::processEvents();
    };
    m_burn->OnProgress = [this](qint64 position, qint64 maximum) {
        // A negative position hides the bar. The maximum is raised to at least 1 because Qt shows
        // the range 0 to 0 as a busy indicator. The value is capped at the maximum: position 5 of
        // 0 gives the range 0 to 1 and the value 0.
        pbProgress->setVisible(position >= 0);
        if (position >= 0) {
            pbProgress->setRange(0, int(qMax<qint64>(1, maximum)));
            pbProgress->setValue(int(qMin(position, maximum)));
        }
        QApplication::processEvents();
    };
    connect(add, &QToolButton::clicked, this, [this] { AddFilesClick(); });
    connect(up, &QToolButton::clicked, this, [this] { Editor->MoveSelected(true); });
    connect(down, &QToolButton::clicked, this, [this] { Editor->MoveSelected(false); });
    connect(remove, &QToolButton::clicked, this, [this] { Editor->DeleteSelected(); });
    connect(clear, &QToolButton::clicked, this, [this] { Editor->NewCompilation(); });
    connect(copy, &QToolButton::clicked, this, [this] { Editor->CopyToClipboard(); });
    connect(cRecorder, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_burn->SetRecorderIndex(i);
        UpdateTotals();
    });
    // Index 0 is the audio disc, following the order in which the items were added. The burn
    // object changes first, so that the reset list and the totals are read under the new disc
    // type.
    connect(cDiscType, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_burn->SetAudioCD(i == 0);
        Editor->Model->Reset();
        UpdateTotals();
    });
    connect(btBurn, &QPushButton::clicked, this, [this] { BurnClick(); });
    connect(btErase, &QPushButton::clicked, this, [this] { EraseClick(); });
    // Matches the box, where adding the first items selected index 0 before the signal was
    // connected, so no handler has told the burn object yet.
    m_burn->SetAudioCD(true);
    // Loading comes last, when the labels and callbacks that a change notification reaches are in
    // place.
    Editor->LoadCompilation();
    UpdateTotals();
}

TCDBurnPanel::~TCDBurnPanel()
{
    // Members are destroyed before QWidget deletes the children. Left to that, the editor would
    // outlive m_burn and hold a dangling pointer to it.
    delete Editor;
    Editor = nullptr;
}

QToolButton* TCDBurnPanel::Tool(const char* name, const QString& text)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// An audio disc is measured in playing time, a data disc in bytes; the count comes from the
// editor's compilation in both cases.
void TCDBurnPanel::UpdateTotals()
{
    const double minutes = m_burn->GetTotalMinutes();
    const QString size = FormatFileSize(false, m_burn->GetTotalSize());
    if (m_burn->AudioCD())
        lTotals->setText(Tr("%1 Titel, %2 von %3 min").arg(QLocale().toString(Editor->Compilation.Count()), Minutes(minutes),
                                                            Minutes(m_burn->GetCapacityMinutes())));
    else
        lTotals->setText(Tr("%1 Dateien, %2 von %3").arg(QLocale().toString(Editor->Compilation.Count()), size,
                                                          FormatFileSize(false, qint64(m_burn->GetCapacityBytes()))));
}

void TCDBurnPanel::AddFilesClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::OpenMany;
    q.Caption = Tr("Dateien hinzufügen");
    const QStringList files = ChooseFiles(q);
    // A cancelled file dialog gives an empty list and leaves the compilation alone. New files go
    // below the focused row.
    if (!files.isEmpty())
        Editor->AddFiles(files, Editor->FocusedRow(), BurnInsertBelow);
}

void TCDBurnPanel::BurnClick()
{
    // Without a recorder there is nothing to choose options for, so the notice takes the place of
    // the options dialog.
    if (m_burn->RecorderNames().isEmpty()) {
        TIMAPImissingForm::ShowUnlessHidden(this);
        return;
    }
    bool eject = false;
    if (!AskBurnOptions(this, *m_burn, eject))
        return;
    m_burn->SetEject(eject);
    // The burn callbacks process events, so a second click could otherwise start another burn
    // inside the running one.
    btBurn->setEnabled(false);
    try {
        m_burn->Burn();
    } catch (const std::exception& e) {
        LogException("TCDBurnPanel", QStringLiteral("Burn"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    // Reached after success and after a caught error alike. The medium may have changed in both
    // cases, so its data is read again before the totals compare against its capacity.
    btBurn->setEnabled(true);
    m_burn->RefreshMediaInfo();
    UpdateTotals();
}

void TCDBurnPanel::EraseClick()
{
    if (AskAndEraseDisc(*m_burn, "TCDBurnPanel"))
        UpdateTotals();
}
