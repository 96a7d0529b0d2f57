/*
 * Copies the files of the titles handed over with SetTitles into a folder the user picks, using
 * two subfolder options that are kept between uses. Run works synchronously inside the click on
 * OK, and the progress callback pumps events so that the window repaints and a click on Cancel
 * gets through. m_running ties the parts together: it locks OK during a copy and decides whether
 * Cancel stops the copy or closes the dialog. SetTitles has to come before Run, which hands the
 * stored titles to the archive.
 */
#include "maintenance/ui/ArchiveDuplicatesForm.h"

#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WindowHelpers.h"
#include "maintenance/ArchiveDuplicatesOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

TArchiveDuplicatesForm::TArchiveDuplicatesForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TArchiveDuplicatesForm"))
{
    ResizeDesignedDialog(this, 520, 400);
    lblDialog->setText(tr("Dubletten archivieren"));
    lblDialogDescription->setText(tr("Die Dateien der markierten Titel werden in einen Ordner kopiert. Die Bibliothek bleibt unverändert."));
    SetDialogImage(146);
    auto* body = new QWidget(this);
    // Leaves 80 pixels above for the heading and 50 below for the buttons: the body is 520 - 32 =
    // 488 wide and 400 - 80 - 50 = 270 high, so it ends at y = 350.
    body->setGeometry(16, 80, 520 - 32, 400 - 80 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    cTargetDir = new QComboBox(body);
    cTargetDir->setObjectName(QStringLiteral("cTargetDir"));
    cTargetDir->setEditable(true);
    btSelectTargetDir = new QPushButton(tr("Auswählen"), body);
    btSelectTargetDir->setObjectName(QStringLiteral("btSelectTargetDir"));
    cKeepFilename = new QCheckBox(tr("Dateiname der Originaldatei erhalten"), body);
    cKeepFilename->setObjectName(QStringLiteral("cKeepFilename"));
    cFolderForArtist = new QCheckBox(tr("Unterordner für Interpreten anlegen"), body);
    cFolderForArtist->setObjectName(QStringLiteral("cFolderForArtist"));
    cFolderForAlbum = new QCheckBox(tr("Unterordner für Alben anlegen"), body);
    cFolderForAlbum->setObjectName(QStringLiteral("cFolderForAlbum"));
    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    lInfo = new QLabel(body);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    mError = new QPlainTextEdit(body);
    mError->setObjectName(QStringLiteral("mError"));
    mError->setReadOnly(true);
    mError->hide();
    g->addWidget(new QLabel(tr("Zielordner:"), body), 0, 0, 1, 2);
    g->addWidget(cTargetDir, 1, 0);
    g->addWidget(btSelectTargetDir, 1, 1);
    g->addWidget(cKeepFilename, 2, 0, 1, 2);
    g->addWidget(cFolderForArtist, 3, 0, 1, 2);
    g->addWidget(cFolderForAlbum, 4, 0, 1, 2);
    g->addWidget(lInfo, 5, 0, 1, 2);
    g->addWidget(ProgressBar1, 6, 0, 1, 2);
    g->addWidget(mError, 7, 0, 1, 2);
    // Row 8 holds nothing and takes the spare height, which keeps the rows above together at the
    // top.
    g->setRowStretch(8, 1);

    // Only the original names are offered: a name built from tags could
    // collide in ways the user does not see before the run.
    cKeepFilename->setChecked(true);
    // Fixed to checked; Run does not read this box.
    cKeepFilename->setEnabled(false);
    const TArchiveDuplicatesOptions stored = TArchiveDuplicatesOptions::Load();
    cFolderForArtist->setChecked(stored.FolderForArtist);
    cFolderForAlbum->setChecked(stored.FolderForAlbum);
    // Fires for typed text as well as for a text set by code, so OK follows each change of the
    // target.
    connect(cTargetDir, &QComboBox::editTextChanged, this, [this] { updateControls(); });
    connect(btSelectTargetDir, &QPushButton::clicked, this, [this] {
        QString folder = cTargetDir->currentText();
        if (SelectFolderDialog(this, tr("Quellverzeichnis auswählen"), folder, folder))
            cTargetDir->setEditText(folder);
        updateControls();
    });
    // Drops the connections from this button to the form that already exist, so that accept() is
    // reached here just when Run succeeded. After a failed run the dialog stays open with the
    // error list.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Run())
            accept();
    });
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // During a copy the click arrives through processEvents in the progress callback, with Run
        // still on the call stack. It therefore just raises the flag and lets Run return by
        // itself; Run enables the button again.
        if (m_running) {
            m_archive.Cancel = true;
            btnCancel->setEnabled(false);
        } else {
            reject();
        }
    });
    updateControls();
}

void TArchiveDuplicatesForm::SetTitles(const QList<TDupTitle>& titles)
{
    m_titles = titles;
    // The singular has its own text; other counts, 0 included, use the plural with the number in
    // the user's locale, such as 1.234 in German.
    lInfo->setText(titles.size() == 1 ? tr("Es wird 1 Titel verarbeitet.")
                                      : tr("Es werden %1 Titel verarbeitet.").arg(QLocale().toString(titles.size())));
}

void TArchiveDuplicatesForm::updateControls()
{
    // A target made of blanks counts as empty, matching the trimmed check in Run.
    btnOK->setEnabled(!m_running && !cTargetDir->currentText().trimmed().isEmpty());
}

// Saves the options, copies with events being pumped, then shows the errors and a summary. The
// result is the archive's own and is returned after the message was closed.
bool TArchiveDuplicatesForm::Run()
{
    const QString target = cTargetDir->currentText().trimmed();
    // Run is public and can be called without the button, so the check behind OK is repeated here.
    if (target.isEmpty())
        return false;
    TArchiveDuplicatesOptions options;
    options.FolderForArtist = cFolderForArtist->isChecked();
    options.FolderForAlbum = cFolderForAlbum->isChecked();
    // Saved before the copy starts, so the choice is kept even if the copy fails or is stopped.
    options.Save();
    m_archive.FolderForArtist = cFolderForArtist->isChecked();
    m_archive.FolderForAlbum = cFolderForAlbum->isChecked();
    m_archive.OnProgress = [this](int pos, int max) {
        // The maximum goes first because QProgressBar ignores a value outside its range: with the
        // initial maximum of 100, position 150 of 200 would be lost.
        ProgressBar1->setMaximum(max);
        ProgressBar1->setValue(pos);
        QCoreApplication::processEvents();
    };
    mError->clear();
    // Has to be set before updateControls and before the first event is pumped; otherwise a second
    // click on OK could start Run inside Run.
    m_running = true;
    updateControls();
    bool ok = false;
    {
        // The inner block ends the wait object's life before the message box appears.
        THourglass wait;
        ok = m_archive.Run(target, m_titles);
    }
    m_running = false;
    btnCancel->setEnabled(true);
    updateControls();
    if (!m_archive.Errors.isEmpty()) {
        mError->show();
        mError->setPlainText(m_archive.Errors.join(QStringLiteral("\n")));
    }
    QString text = m_archive.Copied == 1 ? tr("Eine Datei wurde erfolgreich kopiert.")
                                         : tr("%1 Dateien wurden erfolgreich kopiert.").arg(QLocale().toString(m_archive.Copied));
    if (m_archive.Failed > 0)
        text += QLatin1Char('\n') + tr("%1 Titel konnte(n) nicht kopiert werden.").arg(m_archive.Failed);
    ShowMessage(text);
    return ok;
}
