#include "maintenance/ui/DeleteMetadataForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WindowHelpers.h"
#include "import/Merge.h"
#include "maintenance/DeleteMetadata.h"
#include "maintenance/DeleteMetadataOptions.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

QString TDeleteMetadataForm::ReportFileName()
{
    return QDir(GetApplicationDataFolder()).filePath(QStringLiteral("DeleteMetatataReport.txt"));
}

TDeleteMetadataForm::TDeleteMetadataForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TDeleteMetadataForm"))
{
    ResizeDesignedDialog(this, 560, 450);
    setMinimumHeight(440);
    lblDialog->setText(tr("Metadaten löschen"));
    lblDialogDescription->setText(tr("Hier können Sie Metdaten (Bilder, Playlisten und andere Dateien) von Ihrer Festplatte löschen. "
                                     "Ihre Musikdateien bleiben hiervon unberührt!"));
    SetDialogImage(46);
    btnOK->setText(tr("&Start"));
    btnOK->setEnabled(false);
    btnCancel->setText(tr("S&chließen"));
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TDeleteMetadataForm::btnOKClick);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, &TDeleteMetadataForm::btnCancelClick);

    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 560 - 32, 450 - 80 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    auto makeBox = [body](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, body);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto makeButton = [body](const char* name, const QString& text) {
        auto* b = new QPushButton(text, body);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cSelectDir = makeBox("cSelectDir", tr("Auf folgendes Verzeichnis beschränken:"));
    sDirectory = new QLineEdit(body);
    sDirectory->setObjectName(QStringLiteral("sDirectory"));
    sDirectory->setReadOnly(true);
    sDirectory->setStyleSheet(QStringLiteral("color: gray"));
    btSelect = makeButton("btSelect", tr("Auswählen"));
    cDeletePic = makeBox("cDeletePic", tr("Bilder-Dateien löschen"));
    cDeletePlaylist = makeBox("cDeletePlaylist", tr("Playlisten löschen"));
    cDeleteOther = makeBox("cDeleteOther", tr("Manuellen Filter definieren (Wildcards \"?\" und \"*\" sind möglich):"));
    sFilter = new QLineEdit(body);
    sFilter->setObjectName(QStringLiteral("sFilter"));
    btFilterAll = makeButton("btFilterAll", tr("Alle"));
    cRemoveOnly = makeBox("cRemoveOnly", tr("Nur aus Datenbank entfernen, die Dateien selbst erhalten"));
    lElapsed = new QLabel(QStringLiteral("00:00:00"), body);
    lElapsed->setObjectName(QStringLiteral("lElapsed"));
    lRemaining = new QLabel(QStringLiteral("00:00:00"), body);
    lRemaining->setObjectName(QStringLiteral("lRemaining"));
    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    lInfo = new QLabel(body);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setWordWrap(true);
    btShowFiles = makeButton("btShowFiles", tr("Dateien anzeigen"));
    btShowFiles->setEnabled(false);
    btShowLow = makeButton("btShowLow", tr("Protokoll anzeigen"));
    btShowLow->setVisible(false);
    g->addWidget(cSelectDir, 0, 0, 1, 4);
    g->addWidget(sDirectory, 1, 0, 1, 3);
    g->addWidget(btSelect, 1, 3);
    g->addWidget(cDeletePic, 2, 0, 1, 4);
    g->addWidget(cDeletePlaylist, 3, 0, 1, 4);
    g->addWidget(cDeleteOther, 4, 0, 1, 4);
    g->addWidget(sFilter, 5, 0, 1, 3);
    g->addWidget(btFilterAll, 5, 3);
    g->addWidget(cRemoveOnly, 6, 0, 1, 4);
    g->addWidget(new QLabel(tr("Verstrichen:"), body), 7, 0);
    g->addWidget(lElapsed, 7, 1);
    g->addWidget(new QLabel(tr("Verbleiben"), body), 7, 2);
    g->addWidget(lRemaining, 7, 3);
    g->addWidget(ProgressBar1, 8, 0, 1, 4);
    g->addWidget(lInfo, 9, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btShowFiles);
    buttons->addWidget(btShowLow);
    buttons->addStretch(1);
    g->addLayout(buttons, 10, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setRowStretch(11, 1);

    updateInfoTimer = new TTimer(this, 100);
    updateInfoTimer->SetEnabled(false);
    updateInfoTimer->OnTimer = [this] {
        updateInfoTimer->Stop();
        updateInfoTimer->SetInterval(focusWidget() == sFilter ? 2500 : 500);
        RunLogged([this] { CountMatchingFiles(); });
    };

    cSelectDir->setChecked(false);
    const TDeleteMetadataOptions options = TDeleteMetadataOptions::Load();
    sDirectory->setText(options.MetaDeletePicsDirpath);
    sFilter->setText(options.MetaDeleteFilter);
    cDeletePic->setChecked(options.MetaDeletePics);
    cDeletePlaylist->setChecked(options.MetaDeletePlaylist);
    cDeleteOther->setChecked(options.MetaDeleteOther);
    cRemoveOnly->setChecked(options.MetaDeleteRemoveOnly);
    UpdateControls();

    for (QCheckBox* c : {cSelectDir, cDeleteOther})
        connect(c, &QCheckBox::clicked, this, [this] {
            UpdateControls();
            OnTriggerUpdateInfoTimer();
        });
    for (QCheckBox* c : {cDeletePic, cDeletePlaylist})
        connect(c, &QCheckBox::clicked, this, [this] { OnTriggerUpdateInfoTimer(); });
    connect(sDirectory, &QLineEdit::textChanged, this, [this] { OnTriggerUpdateInfoTimer(); });
    connect(sFilter, &QLineEdit::textChanged, this, [this] { OnTriggerUpdateInfoTimer(); });
    sDirectory->installEventFilter(this);
    sFilter->installEventFilter(this);
    connect(btFilterAll, &QPushButton::clicked, this, [this] { sFilter->setText(QStringLiteral("*.*")); });
    connect(btSelect, &QPushButton::clicked, this, [this] {
        updateInfoTimer->Stop();
        TFileQuery q;
        q.Kind = TFileDialogKind::Folder;
        q.Caption = tr("Verzeichnis auswählen...");
        q.Folder = sDirectory->text();
        const QString d = ChooseFile(q);
        if (!d.isEmpty()) {
            QString f = QFileInfo(d).absoluteFilePath();
            if (!f.endsWith(QLatin1Char('/')))
                f += QLatin1Char('/');
            sDirectory->setText(f);
        }
        OnTriggerUpdateInfoTimer();
    });
    auto openReport = [] { ShellOpen(QFile::encodeName(ReportFileName())); };
    connect(btShowFiles, &QPushButton::clicked, this, openReport);
    connect(btShowLow, &QPushButton::clicked, this, openReport);
}

TDeleteMetadataForm::~TDeleteMetadataForm() = default;

void TDeleteMetadataForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // The first preview runs 0.1 s after the stored options were loaded.
    updateInfoTimer->SetInterval(100);
    updateInfoTimer->Start();
    lInfo->setText(tr("wird berechnet..."));
}

void TDeleteMetadataForm::SetDirectory(const QString& folder)
{
    QString f = folder.trimmed();
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    sDirectory->setText(f);
}

bool TDeleteMetadataForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sDirectory || watched == sFilter) {
        // Typing delays the preview longer than the other changes.
        if (event->type() == QEvent::FocusIn)
            updateInfoTimer->SetInterval(2500);
        else if (event->type() == QEvent::FocusOut)
            updateInfoTimer->SetInterval(500);
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

QString TDeleteMetadataForm::BuildCondition() const
{
    return BuildDeleteMetadataCondition(cSelectDir->isChecked(), sDirectory->text(), cDeleteOther->isChecked(), sFilter->text());
}

void TDeleteMetadataForm::UpdateControls()
{
    sDirectory->setEnabled(cSelectDir->isChecked());
    btSelect->setEnabled(cSelectDir->isChecked());
    sFilter->setEnabled(cDeleteOther->isChecked());
    btFilterAll->setEnabled(cDeleteOther->isChecked());
    cDeletePic->setEnabled(!cDeleteOther->isChecked());
    cDeletePlaylist->setEnabled(!cDeleteOther->isChecked());
}

void TDeleteMetadataForm::OnTriggerUpdateInfoTimer()
{
    if (m_running)
        return;
    updateInfoTimer->Stop();
    updateInfoTimer->Start();
    lInfo->setText(tr("wird berechnet..."));
}

void TDeleteMetadataForm::setBusy(bool busy)
{
    m_running = busy;
    if (busy) {
        m_disabled.clear();
        for (QWidget* w : findChildren<QWidget*>())
            if (w != btnCancel && w->isEnabled() && (qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w))) {
                w->setEnabled(false);
                m_disabled << w;
            }
        btnCancel->setText(tr("Abbrechen"));
        m_lastMove.start();
        return;
    }
    for (QWidget* w : std::as_const(m_disabled))
        w->setEnabled(true);
    m_disabled.clear();
    btnCancel->setText(tr("S&chließen"));
    btnCancel->setEnabled(true);
    ProgressBar1->setValue(0);
}

void TDeleteMetadataForm::saveReport(const QStringList& lines)
{
    QFile out(ReportFileName());
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    else
        WriteLog("TDeleteMetadataForm", LOG_WARN, QStringLiteral("Cannot write ") + out.fileName() + QStringLiteral(": ") + out.errorString());
}

bool TDeleteMetadataForm::runDeletion(bool previewOnly, QStringList& lines)
{
    THourglass wait;
    TMerge merge;
    merge.OnProgress = [this](int p, int m) { ShowProgress(p, m); };
    merge.OnTimeUpdate = [this](double elapsed, double remaining) { ShowTimes(remaining, elapsed); };
    m_merge = &merge;
    bool done = true;
    try {
        merge.DeleteMetadataFiles(cDeletePic->isChecked() || cDeleteOther->isChecked(),
                                  cDeletePlaylist->isChecked() || cDeleteOther->isChecked(), cDeleteOther->isChecked(), BuildCondition(),
                                  &lines, previewOnly, cRemoveOnly->isChecked());
        ProgressBar1->setValue(ProgressBar1->maximum());
    } catch (const std::exception& e) {
        LogException("TDeleteMetadataForm", previewOnly ? QStringLiteral("CountMatchingFiles") : QStringLiteral("btnOKClick"), &e);
        // The failed deletion names its reason in the report.
        if (!previewOnly)
            lines << QString::fromUtf8(e.what());
        done = false;
    }
    m_merge = nullptr;
    return done;
}

bool TDeleteMetadataForm::CountMatchingFiles()
{
    QWidget* active = focusWidget();
    QStringList list;
    setBusy(true);
    if (!runDeletion(true, list))
        list.clear();
    const int n = int(list.size());
    lInfo->setText(n == 1 ? tr("1 Metadatei wird verarbeitet.") : tr("%1 Metadaten werden verarbeitet.").arg(QLocale().toString(n)));
    if (n > 0)
        saveReport(list);
    setBusy(false);
    if (active)
        active->setFocus();
    btShowFiles->setEnabled(n > 0);
    btnOK->setEnabled(n > 0);
    return n > 0;
}

void TDeleteMetadataForm::btnOKClick()
{
    if (m_running)
        return;
    if (!cDeletePic->isChecked() && !cDeletePlaylist->isChecked() && !cDeleteOther->isChecked()) {
        ShowError(tr("Bitte wählen Sie zuerst einen Eintrag aus."));
        return;
    }
    RunLogged([&] {
        TDeleteMetadataOptions options;
        options.MetaDeletePicsDirpath = sDirectory->text();
        options.MetaDeleteFilter = sFilter->text();
        options.MetaDeletePics = cDeletePic->isChecked();
        options.MetaDeletePlaylist = cDeletePlaylist->isChecked();
        options.MetaDeleteOther = cDeleteOther->isChecked();
        options.MetaDeleteRemoveOnly = cRemoveOnly->isChecked();
        options.Save();
    });
    const QString question = tr("Die gewählten Dateitypen werden nun von Ihrer Festplatte und der Melomark Datenbank gelöscht.")
                             + QStringLiteral("\n\n") + tr("Diese Schritt kann nicht rückgängig gemacht werden!") + QStringLiteral("\n\n")
                             + tr("Möchten Sie die Dateien jetzt löschen?");
    if (MessageBoxQuestion(question, TQuestionKind::Warning, {qbYes, qbNo}, qbNo) != qbYes)
        return;
    updateInfoTimer->Stop();
    QStringList report;
    setBusy(true);
    runDeletion(false, report);
    m_deleted = true;
    setBusy(false);
    btShowLow->setVisible(CountMatchingFiles());
    if (report.isEmpty()) {
        ShowMessage(tr("Die gewählten Dateien wurden erfolgreich gelöscht."));
    } else {
        saveReport(report);
        btShowLow->setVisible(true);
        ShowMessage(tr("Es konnten nicht alle Dateien gelöscht werden. Bitte beachten Sie das Protokoll."));
    }
}

void TDeleteMetadataForm::reject()
{
    if (m_running)
        btnCancelClick();
    else
        TDialogBaseForm::reject();
}

void TDeleteMetadataForm::btnCancelClick()
{
    if (!m_running) {
        TDialogBaseForm::reject();
        return;
    }
    if (!AskYesNo(tr("Möchten Sie die Verarbeitung wirklich abbrechen?")))
        return;
    if (m_merge)
        m_merge->Abort();
    btnCancel->setEnabled(false);
}

void TDeleteMetadataForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    TDialogBaseForm::closeEvent(event);
}

void TDeleteMetadataForm::ShowProgress(int position, int maximum)
{
    RunLogged([&] {
        if (position < 0) {
            ProgressBar1->setRange(0, 0);
            ProgressBar1->setRange(0, 1);
            return;
        }
        if (maximum != ProgressBar1->maximum()) {
            ProgressBar1->setMinimum(0);
            ProgressBar1->setValue(0);
            ProgressBar1->setMaximum(std::max(0, maximum));
        }
        if (m_lastMove.elapsed() > 50) {
            ProgressBar1->setValue(std::max(0, position));
            m_lastMove.restart();
        }
        QCoreApplication::processEvents();
    });
}

void TDeleteMetadataForm::ShowTimes(double remaining, double elapsed)
{
    lElapsed->setText(FormatDaysAndTime(elapsed));
    lRemaining->setText(FormatElapsedDays(remaining));
}
