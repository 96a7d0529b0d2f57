/*
 * Reduces the year dialog to the options of the frequency job and adds a check box for the whole
 * database and a button for the analysis settings. LoadOptions and SaveOptions replace the
 * inherited ones without calling them, so the stored year options are not touched. The text in
 * lInfo follows the check box.
 */
#include "analysis/ui/SearchMaxFrequencyForm.h"

#include "analysis/AnalysisOptions.h"
#include "analysis/ui/TriggerFrequencySettingsForm.h"
#include "core/Language.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

TSearchMaxFrequencyForm::TSearchMaxFrequencyForm(QWidget* parent)
    : TSearchYearOptionsForm(parent, QStringLiteral("SearchMaxFrequencyForm"))
{
    setWindowTitle(MmkTr("Korrigierte Bitrate berechnen"));
    lblDialog->setText(MmkTr("Korrigierte Bitrate berechnen"));
    lblDialogDescription->setText(MmkTr("Melomark ermittelt die höchste Frequenz der markierten Titel und schätzt daraus die "
                                        "Bitrate, mit der die Musik ursprünglich kodiert wurde."));
    pnlService->hide();
    lSettingsHint->hide();
    cHideDialog->hide();
    cProcessAll->setText(MmkTr("Bereits analysierte Titel neu verarbeiten"));
    cProcessAll->move(16, 180);
    cSuspend->move(16, 204);
    cSearchGlobally = new QCheckBox(MmkTr("Gesamte Datenbank durchsuchen"), this);
    cSearchGlobally->setObjectName(QStringLiteral("cSearchGlobally"));
    cSearchGlobally->setGeometry(16, 228, 463, 19);
    Button1 = new QPushButton(MmkTr("Einstellungen..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 260, 120, 25);
    Button1->setAutoDefault(false);
    connect(cSearchGlobally, &QCheckBox::toggled, this, [this] { cSearchGloballyClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TSearchMaxFrequencyForm::FormCreate()
{
    TSearchYearOptionsForm::FormCreate();
    SetDialogImage(167);
}

void TSearchMaxFrequencyForm::LoadOptions()
{
    cSuspend->setChecked(false);
    cProcessAll->setChecked(ReadReanalyzeAllTracks());
}

void TSearchMaxFrequencyForm::SaveOptions()
{
    WriteReanalyzeAllTracks(cProcessAll->isChecked());
}

void TSearchMaxFrequencyForm::cSearchGloballyClick()
{
    if (cSearchGlobally->isChecked()) {
        // The caller's text is kept once, at the first check, so that unchecking can bring it
        // back. Later checks must not overwrite it.
        if (!m_infoKept) {
            m_info = lInfo->text();
            m_infoKept = true;
        }
        lInfo->setText(MmkTr("Die gesamte Sammlung wird verarbeitet"));
    } else if (m_infoKept) {
        lInfo->setText(m_info);
    }
}

void TSearchMaxFrequencyForm::SetWholeCollection()
{
    // Checking the box runs cSearchGloballyClick only if the state changes; the text is set again
    // below for a box that was checked already.
    cSearchGlobally->setChecked(true);
    cSearchGlobally->setEnabled(false);
    lInfo->setText(MmkTr("Die gesamte Sammlung wird verarbeitet"));
}

void TSearchMaxFrequencyForm::Button1Click()
{
    auto* dialog = CreateMmkForm<TTriggerFrequencySettingsForm>(this);
    // The dialog must outlive exec(), because Changed() and Save() are called on it afterwards; it
    // is deleted by hand below.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (dialog->exec() == QDialog::Accepted && dialog->Changed())
        dialog->Save();
    delete dialog;
}
