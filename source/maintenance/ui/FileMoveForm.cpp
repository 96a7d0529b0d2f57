/*
 * Takes a target folder from the user and moves the stored tracks there in one blocking call.
 * SetTracks has to supply the ids before OK is pressed; btnOKClick then checks and creates the
 * folder, hands the ids to the move tool and closes the dialog. While the tool works it calls back
 * into ShowProgress, which keeps the window painted. Failures collect in the tool's Errors list,
 * which stays readable through Tool() for as long as the form exists.
 */
#include "maintenance/ui/FileMoveForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WindowHelpers.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "maintenance/FileMove.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TFileMoveForm::TFileMoveForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TFileMoveForm")), m_tool(std::make_unique<TFileMoveTool>())
{
    ResizeDesignedDialog(this, 520, 280);
    setMinimumWidth(450);
    setMinimumHeight(height());
    // One pixel above the minimum height, so in practice the dialog grows in width alone.
    setMaximumHeight(height() + 1);
    lblDialog->setText(tr("Dateien sofort verschieben"));
    lblDialogDescription->setText(
        tr("Über diesen Dialog können Sie die markierten Dateien sofort verschieben, ohne einen Übernahmelauf starten zu müssen."));
    SetDialogImage(127);
    // Cuts the connections btnOK already has to this dialog; otherwise a click could trigger those
    // as well as btnOKClick.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TFileMoveForm::btnOKClick);

    auto* body = new QWidget(this);
    body->setGeometry(16, 84, 520 - 32, 280 - 84 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    sTargetFolder = new QComboBox(body);
    sTargetFolder->setObjectName(QStringLiteral("sTargetFolder"));
    sTargetFolder->setEditable(true);
    sTargetFolder->setInsertPolicy(QComboBox::NoInsert);
    btSelectFolder = new QPushButton(tr("Auswählen"), body);
    btSelectFolder->setObjectName(QStringLiteral("btSelectFolder"));
    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    g->addWidget(new QLabel(tr("Zielverzeichnis"), body), 0, 0, 1, 2);
    g->addWidget(sTargetFolder, 1, 0);
    g->addWidget(btSelectFolder, 1, 1);
    g->addWidget(new QLabel(tr("Fortschritt"), body), 2, 0, 1, 2);
    g->addWidget(ProgressBar1, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(4, 1);

    m_history = std::make_unique<TMRUList>(QStringLiteral("MRU\\MoveFiles"), 15);
    BindMRUList(*m_history, sTargetFolder);
    m_tool->SetOnProgress([this](int p, int m) { ShowProgress(p, m); });
    connect(btSelectFolder, &QPushButton::clicked, this, &TFileMoveForm::btSelectFolderClick);
}

TFileMoveForm::~TFileMoveForm() = default;

void TFileMoveForm::SetTracks(const QList<int>& trackIds)
{
    m_tracks = trackIds;
    QString folder;
    RunLogged([&] { folder = TFileMoveTool::ProposeTargetFolder(trackIds, true); });
    // Without a proposal the text already in the field stays.
    if (!folder.isEmpty())
        sTargetFolder->setEditText(folder);
}

void TFileMoveForm::ShowProgress(int position, int maximum)
{
    ProgressBar1->setMaximum(std::max(0, maximum));
    ProgressBar1->setValue(std::max(0, position));
    // Repaints during the move but holds back clicks and keys, so the user can't close the dialog
    // or edit the folder while MoveTracks is on the stack.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFileMoveForm::btSelectFolderClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = tr("Zielverzeichnis auswählen");
    q.Folder = sTargetFolder->currentText();
    const QString d = ChooseFile(q);
    if (!d.isEmpty())
        sTargetFolder->setEditText(QFileInfo(d).absoluteFilePath());
}

void TFileMoveForm::btnOKClick()
{
    const QString text = sTargetFolder->currentText().trimmed();
    if (text.isEmpty()) {
        ShowError(tr("Verzeichnis kann nicht erstellt werden"));
        return;
    }
    // The result of mkpath isn't needed: the isDir test below accepts a new or an existing folder
    // and catches a failed creation as well as a file of that name.
    QDir().mkpath(text);
    if (!QFileInfo(text).isDir()) {
        ShowError(tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(text));
        return;
    }
    m_history->Add(text);
    btnOK->setEnabled(false);
    // Set before the move, because a run that fails halfway may already have moved some files.
    m_filesMoved = true;
    bool ok = true;
    {
        // This block ends the wait object before an error box can open.
        THourglass wait;
        try {
            ok = m_tool->MoveTracks(m_tracks, QFileInfo(text).absoluteFilePath());
        } catch (const std::exception& e) {
            ok = false;
            m_tool->Errors << QString::fromUtf8(e.what());
        }
    }
    // A failure is logged and shown, yet the dialog still closes as accepted; the caller finds the
    // details in Tool().Errors.
    if (!ok) {
        const QString msg = tr("Folgende Datei(en) konnte(n) nicht verschoben werden: ") + QLatin1Char('\n') + m_tool->Errors.join(QLatin1Char('\n'));
        WriteLog("TFileMoveForm", LOG_INFO, msg, true);
        ShowError(msg);
    }
    accept();
}
