/*
 * Adapts the year dialog to the tempo job by hiding the service choice, adding four number fields
 * and moving the inherited check boxes below them. FormCreate fills the fields from TBPMSettings.
 * On OK the inherited done() runs CheckOptions before SaveOptions, so SaveOptions can convert the
 * texts without testing them again.
 */
#include "analysis/ui/SearchBPMOptionsForm.h"

#include "analysis/SearchBPMThread.h"
#include "core/Language.h"
#include "core/QuestionService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

TSearchBPMOptionsForm::TSearchBPMOptionsForm(QWidget* parent) : TSearchYearOptionsForm(parent, QStringLiteral("SearchBPMOptionsForm"))
{
    setWindowTitle(MmkTr("Tempo (BPM) ermitteln"));
    lblDialog->setText(MmkTr("Tempo (BPM) ermitteln"));
    lblDialogDescription->setText(MmkTr("Melomark misst das Tempo der markierten Titel in Schlägen pro Minute und speichert es "
                                        "bei den Titeln."));
    // The hidden service buttons are still loaded and saved by the inherited methods, so the
    // stored service choice passes through this dialog unchanged.
    pnlService->hide();
    lSettingsHint->hide();
    cHideDialog->hide();
    cProcessAll->setText(MmkTr("Alle Werte neu berechnen (bestehende Daten überschreiben)"));
    auto edit = [this](const char* name, const QString& label, int x, int y, QLabel*& l) {
        l = new QLabel(label, this);
        l->setGeometry(x, y + 4, 110, 15);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(x + 115, y, 60, 21);
        return e;
    };
    sMin = edit("sMin", MmkTr("Min. BPM"), 16, 180, lMin);
    sMax = edit("sMax", MmkTr("Max. BPM"), 250, 180, lMax);
    sStartSec = edit("sStartSec", MmkTr("Start (Sekunden)"), 16, 208, lStartSec);
    sDuration = edit("sDuration", MmkTr("Dauer (Sekunden)"), 250, 208, lDuration);
    // The minimum is a constant shown for information, so CheckOptions and SaveOptions leave it
    // out.
    sMin->setReadOnly(true);
    cProcessAll->move(16, 240);
    cSuspend->move(16, 264);
}

void TSearchBPMOptionsForm::FormCreate()
{
    TSearchYearOptionsForm::FormCreate();
    SetDialogImage(106);
    TBPMSettings s;
    s.Load();
    sMin->setText(QString::number(TBPMSettings::MinBPM));
    sMax->setText(QString::number(s.MaxBPM));
    sStartSec->setText(QString::number(s.BPMStart));
    sDuration->setText(QString::number(s.BPMDuration));
}

bool TSearchBPMOptionsForm::CheckOptions()
{
    // Each field must hold a whole number: " 120 " passes after trimming, "12.5" and an empty
    // field do not. The first bad field gets the focus and the message.
    const std::pair<QLineEdit*, QLabel*> fields[] = {{sMax, lMax}, {sStartSec, lStartSec}, {sDuration, lDuration}};
    for (const auto& [e, l] : fields) {
        bool ok = false;
        e->text().trimmed().toInt(&ok);
        if (!ok) {
            e->setFocus();
            MessageBoxQuestion(l->text() + QStringLiteral(": ") + MmkTr("Ungültiger Wert"), TQuestionKind::Error, {qbOK});
            return false;
        }
    }
    return true;
}

void TSearchBPMOptionsForm::SaveOptions()
{
    // The overwrite choice goes into the stored year options, so it is shared with the year
    // dialog.
    TSearchYearOptionsForm::SaveOptions();
    TBPMSettings s;
    s.MaxBPM = sMax->text().trimmed().toInt();
    s.BPMStart = sStartSec->text().trimmed().toInt();
    s.BPMDuration = sDuration->text().trimmed().toInt();
    s.Save();
}
