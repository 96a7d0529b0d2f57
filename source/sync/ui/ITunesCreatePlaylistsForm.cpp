#include "sync/ui/ITunesCreatePlaylistsForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WindowHelpers.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "sync/ITunesCreatePlaylistsOptions.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesPlaylistExporter.h"
#include "sync/ui/ITunesFolderBrowser.h"
#include "sync/ui/ITunesSelectFolderForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

constexpr const char* kSender = "ITunesCreatePlaylistsForm";

const TTranslator Tr("TITunesCreatePlaylistsForm");

void Pump() { QCoreApplication::processEvents(); }

const QString kHighlight = QStringLiteral("color: palette(highlight)");

// Writes the lines as UTF-16 little-endian text with a byte-order mark.
bool WriteUtf16Lines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return f.write("\xFF\xFE", 2) == 2 && f.write(utf16) == utf16.size();
}

} // namespace

TITunesCreatePlaylistsForm::TITunesCreatePlaylistsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Playlisten in iTunes generieren"));
    lblDialog->setText(Tr("Playlisten in iTunes generieren"));
    lblDialogDescription->setText(Tr("Melomark legt für jedes Verzeichnis mit Musikdateien eine Playliste in iTunes an. Die "
                                     "Verzeichnisstruktur wird als Ordnerstruktur in iTunes übernommen."));
    setProperty("HelpKeyword", QStringLiteral("itunes_create_playlist.htm"));
    ResizeDesignedDialog(this, 560, 430);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    body->setGeometry(8, DialogHeaderHeight + 6, 560 - 16, 430 - DialogHeaderHeight - 6 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    lSource = new QLabel(Tr("Quellverzeichnis"), body);
    lSource->setObjectName(QStringLiteral("lSource"));
    sSourceFolder = new QComboBox(body);
    sSourceFolder->setObjectName(QStringLiteral("sSourceFolder"));
    sSourceFolder->setEditable(true);
    btSelectSourceFolder = new QPushButton(Tr("Auswählen"), body);
    btSelectSourceFolder->setObjectName(QStringLiteral("btSelectSourceFolder"));
    lTarget = new QLabel(Tr("Zielordner in iTunes"), body);
    lTarget->setObjectName(QStringLiteral("lTarget"));
    cHidden = new QComboBox(body);
    cHidden->setObjectName(QStringLiteral("cHidden"));
    cHidden->hide();
    cTargetFolder = new QComboBox(body);
    cTargetFolder->setObjectName(QStringLiteral("cTargetFolder"));
    btSelectITunesFolder = new QPushButton(Tr("Auswählen"), body);
    btSelectITunesFolder->setObjectName(QStringLiteral("btSelectITunesFolder"));
    auto box = [body](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, body);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    ckCreateFolder = box("ckCreateFolder", Tr("Neue Ordner in iTunes anlegen"));
    ckRemoveFolder = box("ckRemoveFolder", Tr("Nicht mehr vorhandene Ordner aus iTunes entfernen"));
    ckRemoveFiles = box("ckRemoveFiles", Tr("Nicht mehr vorhandene Dateien aus bestehenden iTunes Playlisten entfernen"));
    cVideofiles = box("cVideofiles", Tr("Auch Videodateien in Playlisten zulassen"));
    cRecureseSubfolders = box("cRecureseSubfolders", Tr("Unterverzeichnisse des Quellverzeichnis verarbeiten"));
    lStatus = new QLabel(body);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    ProgressBar = new QProgressBar(body);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // An empty bar (a range of 0..0 would show Qt's busy indicator).
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->hide();
    lElapsed = new QLabel(body);
    lElapsed->setObjectName(QStringLiteral("lElapsed"));
    lElapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lElapsed->hide();
    g->addWidget(lSource, 0, 0, 1, 2);
    g->addWidget(sSourceFolder, 1, 0);
    g->addWidget(btSelectSourceFolder, 1, 1);
    g->addWidget(lTarget, 2, 0, 1, 2);
    g->addWidget(cTargetFolder, 3, 0);
    g->addWidget(btSelectITunesFolder, 3, 1);
    int row = 4;
    for (QCheckBox* c : {ckCreateFolder, ckRemoveFolder, ckRemoveFiles, cVideofiles, cRecureseSubfolders})
        g->addWidget(c, row++, 0, 1, 2);
    g->setRowStretch(row++, 1);
    g->addWidget(lStatus, row++, 0, 1, 2);
    g->addWidget(ProgressBar, row, 0);
    g->addWidget(lElapsed, row, 1);
    g->setColumnStretch(0, 1);

    btShowLog = new QPushButton(Tr("Protokoll anzeigen"), this);
    btShowLog->setObjectName(QStringLiteral("btShowLog"));
    btShowLog->setGeometry(8, btnOK->y(), 140, btnOK->height());
    SetAnchors(btShowLog, akLeft | akBottom);
    btShowLog->hide();
    btnOK->setText(Tr("&Starten"));

    showTimer = new QTimer(this);
    showTimer->setSingleShot(true);
    showTimer->setInterval(50);
    TimerElapsed = new QTimer(this);
    TimerElapsed->setInterval(250);
    connect(showTimer, &QTimer::timeout, this, [this] {
        bool ok = false;
        m_initialising = true;
        RunLogged([this, &ok] { ok = Initialise(); });
        m_initialising = false;
        setInputsEnabled(true);
        m_initialised = ok;
        UpdateOKButton();
        if (!ok) {
            QTimer::singleShot(50, this, [this] { TDialogBaseForm::reject(); });
            return;
        }
        SetStatus(Tr("Bereit."));
    });
    connect(TimerElapsed, &QTimer::timeout, this,
            [this] { lElapsed->setText(FormatDaysAndTime(double(m_started.elapsed()) / 86400000.0)); });
    connect(sSourceFolder, &QComboBox::editTextChanged, this, [this] { UpdateOKButton(); });
    connect(cTargetFolder, &QComboBox::currentIndexChanged, this, [this] { UpdateOKButton(); });
    connect(btSelectITunesFolder, &QPushButton::clicked, this, [this] { RunLogged([this] { btSelectITunesFolderClick(); }); });
    connect(btSelectSourceFolder, &QPushButton::clicked, this, [this] { RunLogged([this] { btSelectSourceFolderClick(); }); });
    connect(btShowLog, &QPushButton::clicked, this, [] {
        if (!ShellOpen(QFile::encodeName(LogFileName())))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not open ") + LogFileName());
    });
}

TITunesCreatePlaylistsForm::~TITunesCreatePlaylistsForm() = default;

void TITunesCreatePlaylistsForm::done(int result)
{
    // Here, not in the destructor: the restore dialog keeps its own section.
    if (m_initialised)
        RunLogged([this] { SaveOptions(); });
    TDialogBaseForm::done(result);
}

QString TITunesCreatePlaylistsForm::LogFileName() { return GetApplicationDataFolder() + QStringLiteral("ITunesPlaylistExport.txt"); }

QString TITunesCreatePlaylistsForm::GetSettingsSection() const { return QStringLiteral("Settings\\PlaylistExport"); }

void TITunesCreatePlaylistsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(106);
    lStatus->clear();
    lElapsed->clear();
    m_sourceMRU = std::make_unique<TMRUList>(GetSettingsSection() + QStringLiteral("\\MRU"), 15);
    m_iTunesMRU = std::make_unique<TMRUList>(GetSettingsSection() + QStringLiteral("\\MRUITunes"), 15);
    BindMRUList(*m_sourceMRU, sSourceFolder);
    BindMRUList(*m_iTunesMRU, cHidden);
    setInputsEnabled(false);
    btnCancel->setText(Tr("S&chließen"));
    showTimer->start();
}

void TITunesCreatePlaylistsForm::setInputsEnabled(bool enable)
{
    for (QWidget* w : QList<QWidget*>{sSourceFolder, btSelectSourceFolder, cTargetFolder, btSelectITunesFolder, ckCreateFolder, ckRemoveFolder,
                                      ckRemoveFiles, cVideofiles, cRecureseSubfolders, btShowLog})
        w->setEnabled(enable);
    if (!enable)
        btnOK->setEnabled(false);
}

void TITunesCreatePlaylistsForm::setStatusStyle(const QString& style) { lStatus->setStyleSheet(style); }

void TITunesCreatePlaylistsForm::SetStatus(const QString& text)
{
    lStatus->setText(text.left(500));
    Pump();
}

void TITunesCreatePlaylistsForm::SetProgress(int position, int maximum)
{
    if (position < 0) {
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(0);
        Pump();
        return;
    }
    if (maximum != ProgressBar->maximum()) {
        ProgressBar->setRange(0, qMax(1, maximum));
        ProgressBar->setValue(0);
    }
    if (!m_lastProgress.isValid() || m_lastProgress.elapsed() > 50) {
        ProgressBar->setValue(qMin(position, ProgressBar->maximum()));
        m_lastProgress.restart();
    }
    Pump();
}

bool TITunesCreatePlaylistsForm::CreateExporter()
{
    setStatusStyle(kHighlight + QStringLiteral("; font-weight: bold"));
    THourglass wait;
    try {
        m_exporter.reset();
        auto exporter = std::make_unique<TITunesPlaylistExporter>();
        exporter->OnStatus = [this](const QString& text) { SetStatus(text); };
        exporter->OnProgress = [this](int position, int maximum) { SetProgress(position, maximum); };
        exporter->LoadFolders();
        m_exporter = std::move(exporter);
        setStatusStyle(QString());
        return true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CreateExporter"), &e);
        const QString text = Tr("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!");
        setStatusStyle(QStringLiteral("color: red"));
        SetStatus(text);
        ShowError(text + QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TITunesCreatePlaylistsForm::loadOptions()
{
    const TITunesCreatePlaylistsOptions options = TITunesCreatePlaylistsOptions::Load(GetSettingsSection());
    ckCreateFolder->setChecked(options.AllowCreateFolders);
    ckRemoveFolder->setChecked(options.AllowRemoveFolders);
    ckRemoveFiles->setChecked(options.AllowRemoveFiles);
    cVideofiles->setChecked(options.AllowVideoFiles);
    cRecureseSubfolders->setChecked(options.RecurseSubFolders);
}

void TITunesCreatePlaylistsForm::SaveOptions()
{
    TITunesCreatePlaylistsOptions options;
    options.AllowCreateFolders = ckCreateFolder->isChecked();
    options.AllowRemoveFolders = ckRemoveFolder->isChecked();
    options.AllowRemoveFiles = ckRemoveFiles->isChecked();
    options.AllowVideoFiles = cVideofiles->isChecked();
    options.RecurseSubFolders = cRecureseSubfolders->isChecked();
    options.Save(GetSettingsSection());
}

bool TITunesCreatePlaylistsForm::Initialise()
{
    setStatusStyle(kHighlight);
    SetStatus(Tr("Starte iTunes..."));
    if (!CreateExporter())
        return false;
    loadOptions();
    if (!PresetSourceFolder.isEmpty())
        sSourceFolder->setEditText(PresetSourceFolder);
    // A short list of remembered folders is completed by the top-level
    // folders of iTunes (offered only, not remembered).
    if (cHidden->count() < 8) {
        const auto& top = m_exporter->FolderAccess->TopLevel();
        for (qsizetype i = 0; i < top.size() && i < 11; ++i) {
            const TItunesFolderData* e = top.at(i);
            if (!e->IsFolder)
                continue;
            const QString path = e->Path.mid(2);
            if (cHidden->findText(path, Qt::MatchFixedString) < 0)
                cHidden->addItem(path);
        }
    }
    FillTargetFolders();
    setStatusStyle(QString());
    return true;
}

void TITunesCreatePlaylistsForm::FillTargetFolders()
{
    const QString text = cTargetFolder->currentText();
    const QSignalBlocker block(cTargetFolder);
    cTargetFolder->clear();
    for (int i = 0; i < cHidden->count(); ++i)
        cTargetFolder->addItem(TITunesFolderAccess::ITunesPathToDisplayName(QStringLiteral("\\\\") + cHidden->itemText(i)));
    const int index = cTargetFolder->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cTargetFolder->setCurrentIndex(index >= 0 ? index : (cTargetFolder->count() > 0 ? 0 : -1));
    UpdateOKButton();
}

void TITunesCreatePlaylistsForm::UpdateOKButton()
{
    btnOK->setEnabled(m_initialised && !m_running && cTargetFolder->currentIndex() >= 0
                      && !sSourceFolder->currentText().trimmed().isEmpty());
}

void TITunesCreatePlaylistsForm::btSelectITunesFolderClick()
{
    if (!m_exporter)
        return;
    std::unique_ptr<TITunesSelectFolderForm> select(CreateMmkForm<TITunesSelectFolderForm>(this));
    select->Browser()->ShowEditablePlaylists = false;
    select->SetFolderAccess(m_exporter->FolderAccess.get());
    if (select->exec() != QDialog::Accepted)
        return;
    m_iTunesMRU->Add(select->GetSelectedPath().mid(2));
    FillTargetFolders();
    cTargetFolder->setCurrentIndex(0);
    UpdateOKButton();
}

void TITunesCreatePlaylistsForm::btSelectSourceFolderClick()
{
    QString folder;
    if (SelectFolderDialog(this, Tr("Verzeichnis auswählen..."), sSourceFolder->currentText(), folder))
        sSourceFolder->setEditText(folder);
    UpdateOKButton();
}

QString TITunesCreatePlaylistsForm::TargetPath() const { return QStringLiteral("\\\\") + m_iTunesMRU->Items().value(0); }

void TITunesCreatePlaylistsForm::Execute() { m_exporter->Export(sSourceFolder->currentText().trimmed(), TargetPath()); }

void TITunesCreatePlaylistsForm::accept()
{
    RunLogged([this] { btnOKClick(); });
}

void TITunesCreatePlaylistsForm::reject()
{
    if (!m_running) {
        TDialogBaseForm::reject();
        return;
    }
    if (MessageBoxQuestion(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), TQuestionKind::Confirmation, {qbYes, qbNo}) == qbNo)
        return;
    btnCancel->setEnabled(false);
    if (m_exporter)
        m_exporter->Cancel();
}

void TITunesCreatePlaylistsForm::btnOKClick()
{
    if (m_running || !m_initialised)
        return;
    lElapsed->clear();
    const QString source = sSourceFolder->currentText().trimmed();
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        ShowError(Tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(source));
        return;
    }
    btShowLog->hide();
    SaveOptions();
    const QString chosen = cHidden->itemText(cTargetFolder->currentIndex());
    m_iTunesMRU->Add(chosen);
    FillTargetFolders();
    runExport();
}

void TITunesCreatePlaylistsForm::runExport()
{
    setInputsEnabled(false);
    const QString failed = Tr("Erzeugung der Playlisten abgeschlossen. Es sind Fehler aufgeteten.");
    // Every run after the first reads the playlist tree of iTunes anew.
    if (m_hasRun && !CreateExporter()) {
        setInputsEnabled(true);
        UpdateOKButton();
        return;
    }
    QPointer<TITunesCreatePlaylistsForm> self(this);
    auto finish = [&] {
        TimerElapsed->stop();
        m_running = false;
        btnCancel->setText(Tr("S&chließen"));
        btnCancel->setEnabled(true);
        setInputsEnabled(true);
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(0);
        ProgressBar->hide();
        const QStringList messages = m_exporter ? m_exporter->Messages : QStringList();
        if (messages.isEmpty()) {
            setStatusStyle(QStringLiteral("color: green; font-weight: bold"));
            lStatus->setText(Tr("Erzeugung der Playlisten fehlerfrei abgeschlossen."));
            btShowLog->hide();
        } else {
            setStatusStyle(QStringLiteral("color: red; font-weight: bold"));
            lStatus->setText(failed);
            btShowLog->show();
            if (!WriteUtf16Lines(LogFileName(), messages))
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write ") + LogFileName());
        }
        UpdateOKButton();
    };
    try {
        m_hasRun = true;
        setStatusStyle(QString());
        ProgressBar->show();
        m_running = true;
        btnCancel->setText(Tr("Abbrechen"));
        m_sourceMRU->Add(sSourceFolder->currentText().trimmed());
        m_started.start();
        lElapsed->show();
        TimerElapsed->start();
        m_exporter->CreateFolders = ckCreateFolder->isChecked();
        m_exporter->RemoveEmptyFolders = ckRemoveFolder->isChecked();
        m_exporter->RemoveMissingFiles = ckRemoveFiles->isChecked();
        m_exporter->IncludeVideoFiles = cVideofiles->isChecked();
        m_exporter->RecurseSubFolders = cRecureseSubfolders->isChecked();
        Execute();
    } catch (const std::exception& e) {
        if (!self)
            return;
        finish();
        setStatusStyle(QStringLiteral("color: red; font-weight: bold"));
        lStatus->setText(failed);
        LogException(kSender, QStringLiteral("btnOKClick"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (self)
        finish();
}
