/*
 * Builds the playlist export dialog, fills it from the stored settings and runs the export inside
 * the click handler of the start button. The export works on the GUI thread and calls back into
 * the event loop while idle, so clicks arrive in the middle of Run(); m_running is the flag that
 * keeps a second start and the closing of the window out during that time. Settings are written in
 * two portions, one when an export starts and one when the form is destroyed. Many handlers are
 * also called directly, because setting a check box from code does not raise its clicked signal.
 */
#include "sync/ui/ExportPlaylistForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/FilenameTemplate.h"
#include "core/Translator.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "database/MRUList.h"
#include "media/LameAccess.h"
#include "media/LameQuality.h"
#include "media/Transcoder.h"
#include "player/PlaylistTool.h"
#include "media/ui/DefaultEncoder.h"
#include "sync/PlaylistExport.h"
#include "sync/PortableDeviceManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {

const char* const kSender = "TExportPlaylistForm";

const TTranslator Tr("TExportPlaylistForm");

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QComboBox* EditableCombo(QWidget* parent, const char* name, const QRect& r)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list; the entries come from code
    // alone.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(r);
    SetAnchors(c, akLeft | akTop | akRight);
    return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& r, TAnchors anchors)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    // Without this, a push button in a dialog becomes the default button when it has the focus,
    // and Enter would press it.
    b->setAutoDefault(false);
    SetAnchors(b, anchors);
    return b;
}

// Qt holds back the resize event of a hidden widget until it is shown. Sending one here lets the
// dialog react to its new size at once, before the constructor places the controls.
void ResizeTo(QWidget* dialog, int width, int height)
{
    const QSize old = dialog->size();
    dialog->resize(width, height);
    QResizeEvent event(dialog->size(), old);
    QCoreApplication::sendEvent(dialog, &event);
}

} // namespace

TExportPlaylistForm::TExportPlaylistForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeTo(this, 500, 610);
    lblDialog->setText(Tr("Playliste exportieren"));
    lblDialogDescription->setText(
        Tr("Kopiert alle Titel einer Playliste in ein Zielverzeichnis und benennt sie nach einem Format-String."));
    // The usable width is 484, which leaves 8 pixels at either side. A field beside a button is
    // 484 - 100 - 6 = 378 wide, and the button runs from x = 392 to 492.
    const int w = 500 - 16;
    const int side = 100;

    Caption(this, Tr("Playliste"), QRect(8, 76, 300, 15));
    sPlaylist = EditableCombo(this, "sPlaylist", QRect(8, 92, w - side - 6, 23));
    btSelect = Button(this, "btSelect", Tr("Auswählen"), QRect(8 + w - side, 91, side, 25), akTop | akRight);

    Caption(this, Tr("Format-String für Dateinamen"), QRect(8, 122, 300, 15));
    cbFmtString = EditableCombo(this, "cbFmtString", QRect(8, 138, w - side - 6, 23));
    btHelp = Button(this, "btHelp", Tr("Hilfe"), QRect(8 + w - side, 137, side, 25), akTop | akRight);

    Caption(this, Tr("Zielverzeichnis"), QRect(8, 168, 300, 15));
    sTarget = new QLineEdit(this);
    sTarget->setObjectName(QStringLiteral("sTarget"));
    sTarget->setGeometry(8, 184, w - side - 6, 23);
    SetAnchors(sTarget, akLeft | akTop | akRight);
    btSelectTarget = Button(this, "btSelectTarget", Tr("Auswählen"), QRect(8 + w - side, 183, side, 25), akTop | akRight);
    cEmpty = Check(this, "cEmpty", Tr("Verzeichnis vor dem Export leeren"), QRect(8, 212, w, 19));

    Caption(this, Tr("Max. Länge für Dateiname"), QRect(8, 240, 200, 15));
    sMaxLen = new QLineEdit(this);
    sMaxLen->setObjectName(QStringLiteral("sMaxLen"));
    sMaxLen->setGeometry(210, 236, 50, 22);
    UpDown1Up = new QToolButton(this);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Up->setGeometry(261, 236, 16, 11);
    UpDown1Down = new QToolButton(this);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setGeometry(261, 247, 16, 11);
    btDefault1 = new QToolButton(this);
    btDefault1->setObjectName(QStringLiteral("btDefault1"));
    btDefault1->setToolTip(Tr("Standard"));
    btDefault1->setGeometry(282, 235, 24, 24);

    cTranscode = Check(this, "cTranscode", Tr("Musikdateien transcodieren"), QRect(8, 268, w, 19));
    cTranscodeMP3 = Check(this, "cTranscodeMP3", Tr("Auch Dateien des gleichen Typs neu codieren"), QRect(24, 288, w - 16, 19));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 312, w, 128);
    SetAnchors(PageControl1, akLeft | akTop | akRight);
    const int pw = w - 8;
    // Created without a parent; addTab() below hands the page to the tab widget, which then owns
    // it.
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    Caption(TabSheet4, Tr("Qualität:"), QRect(8, 10, 200, 15));
    cLameQuality = new QComboBox(TabSheet4);
    cLameQuality->setObjectName(QStringLiteral("cLameQuality"));
    cLameQuality->addItems(LameQualityTexts());
    cLameQuality->setGeometry(8, 28, pw - 16 - 130, 22);
    SpeedButton2 = Button(TabSheet4, "SpeedButton2", Tr("Über LAME"), QRect(pw - 8 - 120, 27, 120, 24), akTop | akLeft);
    PageControl1->addTab(TabSheet4, QStringLiteral("LAME encoder"));
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    Caption(TabSheet5, Tr("Kommandozeile"), QRect(8, 6, 200, 15));
    sCommandLine = new QLineEdit(TabSheet5);
    sCommandLine->setObjectName(QStringLiteral("sCommandLine"));
    sCommandLine->setGeometry(8, 22, pw - 16, 22);
    Caption(TabSheet5, Tr("Dateierweiterung"), QRect(8, 50, 150, 15));
    sExtension = new QLineEdit(TabSheet5);
    sExtension->setObjectName(QStringLiteral("sExtension"));
    sExtension->setGeometry(8, 66, 90, 22);
    cWriteWav = Check(TabSheet5, "cWriteWav", Tr("Unkomprimierte WAV Daten schreiben"), QRect(112, 68, pw - 120, 19));
    PageControl1->addTab(TabSheet5, Tr("Benutzerdefiniert"));
    Presets = new TDefaultEncoder(1, this, sCommandLine, sExtension, TabSheet5);

    cCreatePlaylist = Check(this, "cCreatePlaylist", Tr("Playliste im Zielordner anlegen"), QRect(8, 450, w, 19));
    sTargetPlaylistName = new QLineEdit(this);
    sTargetPlaylistName->setObjectName(QStringLiteral("sTargetPlaylistName"));
    sTargetPlaylistName->setGeometry(24, 472, w - 16 - side - 6, 23);
    SetAnchors(sTargetPlaylistName, akLeft | akTop | akRight);
    Button2 = Button(this, "Button2", Tr("Standard"), QRect(8 + w - side, 471, side, 25), akTop | akRight);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 508, w, 18);
    ProgressBar1->setTextVisible(false);
    SetAnchors(ProgressBar1, akLeft | akTop | akRight);

    Button1 = Button(this, "Button1", Tr("Hilfe"), QRect(8, height() - 37, 100, 25), akLeft | akBottom);
    btnOK->setText(Tr("&Starten"));
    btnCancel->setText(Tr("S&chließen"));
    // Drops every connection made to the signals of these two inherited buttons, so that a click
    // runs only the handlers connected below.
    btnOK->disconnect();
    btnCancel->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btSelect, &QPushButton::clicked, this, [this] { btSelectClick(); });
    connect(btSelectTarget, &QPushButton::clicked, this, [this] { btSelectTargetClick(); });
    connect(btHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Formatstrings.htm")); });
    connect(Button1, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("exportplaylist.htm")); });
    connect(SpeedButton2, &QPushButton::clicked, this, [] { ShellOpen(QByteArrayLiteral("https://lame.sourceforge.io/")); });
    // editTextChanged also fires when code changes the text, so places that must keep the target
    // playlist name block the signals of sPlaylist.
    connect(sPlaylist, &QComboBox::editTextChanged, this, [this] { sPlaylistAChange(); });
    connect(cTranscode, &QCheckBox::clicked, this, [this] { cTranscodeClick(); });
    connect(cCreatePlaylist, &QCheckBox::clicked, this, [this] { UpdatePlaylistControls(); });
    // Ticking the WAV box turns the encoder fields off and brings its own page to the front;
    // unticking it leaves the current page as it is.
    connect(cWriteWav, &QCheckBox::clicked, this, [this] {
        UpdatePlaylistControls();
        if (cWriteWav->isChecked())
            PageControl1->setCurrentWidget(TabSheet5);
    });
    connect(sTargetPlaylistName, &QLineEdit::textEdited, this, [this] {
        cCreatePlaylist->setChecked(true);
        UpdatePlaylistControls();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btDefault1, &QToolButton::clicked, this, [this] { btDefault1Click(); });
    connect(sMaxLen, &QLineEdit::editingFinished, this, [this] { sMaxLenExit(); });
    connect(UpDown1Up, &QToolButton::clicked, this, [this] {
        // The result stays within 10 to 259: at 259 another step up stays at 259, and an empty
        // field reads as 0 and becomes 10.
        sMaxLen->setText(QString::number(qBound(10, sMaxLen->text().toInt() + 1, 259)));
    });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] {
        sMaxLen->setText(QString::number(qBound(10, sMaxLen->text().toInt() - 1, 259)));
    });
    // Fires for changes made by code too, which is why FormCreate() blocks it while it restores
    // the stored quality.
    connect(cLameQuality, &QComboBox::currentIndexChanged, this, [this] { cLameQualityChange(); });
}

TExportPlaylistForm::~TExportPlaylistForm()
{
    // The child widgets are deleted only later, in the base class destructor, so their contents
    // can still be read here.
    StoreOnClose();
}

void TExportPlaylistForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(78);
    m_recent = std::make_unique<TMRUList>(QStringLiteral("MRU\\ExpPlaylist"), 15, true);
    // The list calls back into the form, and FillRecent() reads m_recent and sPlaylist, so both
    // have to exist when it reports a change.
    m_recent->OnItemsChanged = [this](const QStringList&) { FillRecent(); };
    const TPlaylistExportSettings s = TPlaylistExportSettings::Load();
    {
        // Without the blocker, restoring the quality would run cLameQualityChange(), which can put
        // its own values into the command line and extension fields.
        const QSignalBlocker block(cLameQuality);
        // A stored index outside the list selects nothing: with 5 entries, 0 to 4 are accepted and
        // 5 becomes -1.
        cLameQuality->setCurrentIndex(s.LAMEQuality >= 0 && s.LAMEQuality < cLameQuality->count() ? s.LAMEQuality : -1);
    }
    cTranscode->setChecked(s.Transcode);
    cTranscodeMP3->setChecked(s.TranscodeSameType);
    PageControl1->setCurrentIndex(s.EncoderPage);
    sCommandLine->setText(s.CommandLine);
    sExtension->setText(s.Extension);
    // setChecked() above raises no clicked signal, so the enabled states are brought into line by
    // hand.
    cTranscodeClick();

    // The stored template comes first and is therefore the one shown at index 0. A built-in
    // template equal to it is not added again.
    QStringList templates{s.Template};
    for (const char* t : {"$num(%sequence%, 3) - %title%", "$num(%sequence%, 3) - %artist% - %album% - $num(%track%,2) - %title%",
                          "%artist% - %album% - $num(%track%,2) - %title%", "$num(%track%,2) - %title%", "%title%"})
        if (!templates.contains(QLatin1String(t)))
            templates << QLatin1String(t);
    cbFmtString->addItems(templates);
    cbFmtString->setCurrentIndex(0);

    {
        // Blocked so that filling in the stored source does not derive a new target playlist name;
        // the stored name is set a few lines further down.
        const QSignalBlocker block(sPlaylist);
        FillRecent();
        sPlaylist->setEditText(s.Source);
    }
    sTarget->setText(s.Target);
    cCreatePlaylist->setChecked(s.CreateTargetPlaylist);
    sTargetPlaylistName->setText(s.TargetPlaylistName);
    sMaxLen->setText(QString::number(s.MaxLen));
    // A missing icon must not keep the dialog from opening. The failure is logged, and FormShow()
    // gives a button without an icon the text 255.
    try {
        btDefault1->setIcon(ExtractProgramIcon(161));
    } catch (...) {
        LogCaught(LOG_DEBUG);
    }
    UpdatePlaylistControls();
}

void TExportPlaylistForm::FormShow()
{
    TDialogBaseForm::FormShow();
    if (btDefault1->icon().isNull())
        btDefault1->setText(QStringLiteral("255"));
}

void TExportPlaylistForm::FillRecent()
{
    // clear() also empties the edit line, so the typed text is kept and put back. With the signals
    // blocked, neither step touches the target playlist name.
    const QString text = sPlaylist->currentText();
    const QSignalBlocker block(sPlaylist);
    sPlaylist->clear();
    if (m_recent)
        sPlaylist->addItems(m_recent->Items());
    sPlaylist->setEditText(text);
}

void TExportPlaylistForm::SetPlaylist(const QString& fileName)
{
    {
        // The handler is called once by hand instead of through the signal, so the target name is
        // derived anew even when the text was already the same.
        const QSignalBlocker block(sPlaylist);
        sPlaylist->setEditText(fileName);
    }
    sPlaylistAChange();
}

bool TExportPlaylistForm::createPlaylistOnTarget() const
{
    return cCreatePlaylist->isChecked();
}

void TExportPlaylistForm::setCreatePlaylistOnTarget(bool on)
{
    cCreatePlaylist->setChecked(on);
    UpdatePlaylistControls();
}

void TExportPlaylistForm::sPlaylistAChange()
{
    // The target name follows the source at each change, replacing what was typed there before. A
    // source that gives no name, such as an empty one, leads to Playlist.m3u.
    const QString name = TPlaylistTool::NameOfPath(sPlaylist->currentText().trimmed()).trimmed();
    sTargetPlaylistName->setText(name.isEmpty() ? QStringLiteral("Playlist.m3u") : name);
}

void TExportPlaylistForm::cTranscodeClick()
{
    const bool on = cTranscode->isChecked();
    for (QWidget* c : {static_cast<QWidget*>(cLameQuality), static_cast<QWidget*>(sCommandLine),
                       static_cast<QWidget*>(sExtension), static_cast<QWidget*>(cTranscodeMP3), static_cast<QWidget*>(cWriteWav)})
        c->setEnabled(on);
    // Has to come after the loop: the loop enables the command line and extension whenever
    // transcoding is on, and this call turns them off again if WAV is ticked.
    UpdatePlaylistControls();
}

void TExportPlaylistForm::UpdatePlaylistControls()
{
    const bool create = cCreatePlaylist->isChecked();
    // The field is made read-only and grey but not disabled, so code can still set the name while
    // the box is off.
    sTargetPlaylistName->setReadOnly(!create);
    QPalette pal = sTargetPlaylistName->palette();
    pal.setColor(QPalette::Text, create ? palette().color(QPalette::Text) : QColor(Qt::gray));
    sTargetPlaylistName->setPalette(pal);
    // The encoder fields are usable only with transcoding on and WAV off. With transcoding off the
    // WAV tick has no influence on them.
    const bool encoder = cTranscode->isChecked() && !cWriteWav->isChecked();
    sCommandLine->setEnabled(encoder);
    sExtension->setEnabled(encoder);
}

void TExportPlaylistForm::Button2Click()
{
    sTargetPlaylistName->setText(QStringLiteral("Playlist.m3u"));
    cCreatePlaylist->setChecked(true);
    UpdatePlaylistControls();
}

void TExportPlaylistForm::btDefault1Click()
{
    sMaxLen->setText(QStringLiteral("255"));
}

void TExportPlaylistForm::CheckMaxLen()
{
    // The checked number is written back into the field, so the user sees the value that the
    // export will read from it.
    sMaxLen->setText(QString::number(TPlaylistExport::CheckMaxLen(sMaxLen->text(), CurrentFilenameSettings().MaxFilenameLen)));
}

void TExportPlaylistForm::sMaxLenExit()
{
    CheckMaxLen();
}

void TExportPlaylistForm::cLameQualityChange()
{
    const QString line = LameCommandLineForQuality(cLameQuality->currentIndex());
    // An empty result leaves the present command line alone, while the extension becomes mp3 in
    // either case.
    if (!line.isEmpty())
        sCommandLine->setText(line);
    sExtension->setText(QStringLiteral("mp3"));
}

void TExportPlaylistForm::btSelectClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Playliste auswählen");
    q.FileName = sPlaylist->currentText();
    q.Folder = TPlaylistTool::FolderOfPath(sPlaylist->currentText());
    q.Filter = Tr("Playlisten") + QStringLiteral(" (*.m3u *.m3u8 *.pls);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return;
    {
        // Blocked because the target name is set directly from the chosen path below.
        const QSignalBlocker block(sPlaylist);
        sPlaylist->setEditText(chosen);
    }
    sTargetPlaylistName->setText(TPlaylistTool::NameOfPath(chosen));
}

void TExportPlaylistForm::btSelectTargetClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = Tr("Zielverzeichnis auswählen");
    q.Folder = sTarget->text();
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return;
    // A path on a portable device is taken over unchanged. Other folders go through
    // GetLongFileName(), and an empty answer falls back to the chosen path.
    if (TPortableDeviceManager::IsPortableDevicePath(chosen)) {
        sTarget->setText(chosen);
        return;
    }
    const QString longName = GetLongFileName(chosen);
    sTarget->setText(longName.isEmpty() ? chosen : longName);
}

void TExportPlaylistForm::btnOKClick()
{
    // Events are processed during Run(), so this handler could be entered again before the first
    // call has returned.
    if (m_running)
        return;
    if (cTranscode->isChecked() && PageControl1->currentIndex() == 0 && !cWriteWav->isChecked()) {
        // With the LAME page in front, the selected quality decides: its command line, if there is
        // one, replaces whatever the user-defined page holds. The start ends here when LAME is not
        // available.
        cLameQualityChange();
        if (!TLameAccess::CheckAvailable())
            return;
    }
    // Must run before MaxLen is read below, which converts the field's text without any check of
    // its own.
    CheckMaxLen();
    auto run = std::make_unique<TPlaylistExport>();
    TPlaylistExportOptions& o = run->Options;
    o.Playlist = sPlaylist->currentText().trimmed();
    o.Target = sTarget->text().trimmed();
    o.Template = cbFmtString->currentText();
    o.MaxLen = sMaxLen->text().toInt();
    o.EmptyTarget = cEmpty->isChecked();
    o.Transcode = cTranscode->isChecked();
    o.TranscodeSameType = cTranscodeMP3->isChecked();
    // The WAV box keeps its tick when transcoding is switched off, so both are asked.
    o.WriteWav = cTranscode->isChecked() && cWriteWav->isChecked();
    o.CommandLine = sCommandLine->text();
    o.Extension = sExtension->text();
    o.CreatePlaylist = cCreatePlaylist->isChecked();
    o.PlaylistName = sTargetPlaylistName->text();
    QString message;
    // A refused start ends before anything is saved or changed: the settings, the recent list and
    // an earlier m_run stay as they were.
    if (!run->CheckStart(message)) {
        MessageBoxQuestion(message, TQuestionKind::Error, {qbOK});
        return;
    }
    // The settings are loaded afresh and four fields replaced, so the others keep their stored
    // values. If saving fails, the export still goes ahead.
    TPlaylistExportSettings s = TPlaylistExportSettings::Load();
    s.Template = o.Template;
    s.Source = o.Playlist;
    s.Target = o.Target;
    s.MaxLen = o.MaxLen;
    try {
        s.SaveStart();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btnOKClick"), &e);
    }
    m_recent->Add(o.Playlist);
    FillRecent();

    // Kept in a member so that btnCancelClick() and reject() can reach the export while Run() is
    // working; this releases the object of the previous export.
    m_run = std::move(run);
    // This is what lets the window repaint and a click on cancel arrive while Run() occupies the
    // thread.
    m_run->OnIdle = [] { QCoreApplication::processEvents(); };
    m_run->OnProgress = [this](int position, int maximum) {
        // A QProgressBar with the range 0 to 0 shows a busy animation, so the maximum is at least
        // 1. The value is held within the range: position 7 of 5 shows as 5.
        ProgressBar1->setMaximum(qMax(1, maximum));
        ProgressBar1->setValue(qBound(0, position, qMax(1, maximum)));
    };
    // Set before Run(), since the first event processed in there may already be a click or a
    // request to close.
    m_running = true;
    // The cancel button is left out on purpose of the loop: it stays usable and carries the
    // caption for stopping until the export ends.
    for (QWidget* b : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btSelect), static_cast<QWidget*>(btHelp),
                       static_cast<QWidget*>(btSelectTarget)})
        b->setEnabled(false);
    btnCancel->setText(Tr("Abbrechen"));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString error;
    try {
        m_run->Run();
    } catch (const std::exception& e) {
        // The text is only remembered here, so that the cursor, m_running and the buttons are
        // restored before a message appears.
        error = QString::fromUtf8(e.what());
        LogException(kSender, QStringLiteral("ExportPlaylist"), &e);
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    for (QWidget* b : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btSelect), static_cast<QWidget*>(btHelp),
                       static_cast<QWidget*>(btSelectTarget)})
        b->setEnabled(true);
    btnCancel->setText(Tr("S&chließen"));
    btnCancel->setEnabled(true);
    // The outcomes are told in this order, one per export: an exception, a cancelled run, a
    // summary without a log, and last a summary that offers the log.
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    if (m_run->Cancelled()) {
        ShowMessage(m_run->CancelledText());
        return;
    }
    if (!m_run->SummaryOffersLog()) {
        ShowMessage(m_run->SummaryText());
        return;
    }
    if (MessageBoxQuestion(m_run->SummaryText(), TQuestionKind::Warning, {qbYes, qbNo}) == qbYes) {
        const QString log = m_run->SaveErrorLog();
        // An empty path means there is no log file to show, so nothing is opened.
        if (!log.isEmpty())
            ShellOpen(QFile::encodeName(log));
    }
}

void TExportPlaylistForm::btnCancelClick()
{
    if (m_running) {
        // Only asks the export to stop. The dialog stays open, Run() returns in its own time and
        // btnOKClick() then shows the result; closing takes another click.
        if (m_run)
            m_run->Cancel();
        return;
    }
    reject();
}

bool TExportPlaylistForm::FormCloseQuery()
{
    // The progress callback and the rest of btnOKClick() still use the form during an export, so
    // it must not go away before they are done.
    return !m_running;
}

void TExportPlaylistForm::reject()
{
    // QDialog also calls reject() for the Escape key, which does not pass through
    // btnCancelClick(), so the running export is looked after here as well.
    if (m_running) {
        if (m_run)
            m_run->Cancel();
        return;
    }
    TDialogBaseForm::reject();
}

void TExportPlaylistForm::StoreOnClose()
{
    // Stores at most once, and not at all for a form that was never created, whose empty fields
    // would otherwise replace the stored settings.
    if (m_stored || !IsCreated())
        return;
    // Set before saving, so a failed save is logged and not tried again.
    m_stored = true;
    // Loaded anew instead of kept from FormCreate(), so the template, source, target and length
    // hold what the last start stored.
    TPlaylistExportSettings s = TPlaylistExportSettings::Load();
    s.LAMEQuality = cLameQuality->currentIndex();
    s.Transcode = cTranscode->isChecked();
    s.TranscodeSameType = cTranscodeMP3->isChecked();
    s.EncoderPage = PageControl1->currentIndex();
    s.CommandLine = sCommandLine->text();
    s.Extension = sExtension->text();
    s.CreateTargetPlaylist = cCreatePlaylist->isChecked();
    s.TargetPlaylistName = sTargetPlaylistName->text();
    try {
        s.SaveClose();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FormDestroy"), &e);
    }
    // The list's callback leads into FillRecent(), so it is released while the widgets still
    // exist. The pointer is null from here on.
    m_recent.reset();
}
