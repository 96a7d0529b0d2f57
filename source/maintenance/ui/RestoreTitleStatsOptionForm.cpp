/*
 * Builds a dialog with eight check boxes for the kinds of title status to restore and turns the
 * choice into a bit mask. The constructor creates the boxes already checked and connects their
 * clicks to the slot that recomputes the OK button. The caller reads the mask from the boxes'
 * current state, so the form must still exist at that moment. No separate copy of the choice is
 * kept.
 */
#include "maintenance/ui/RestoreTitleStatsOptionForm.h"

#include "core/ui/FormScaling.h"
#include "maintenance/StatusBackup.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TRestoreTitleStatsOptionForm::TRestoreTitleStatsOptionForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TRestoreTitleStatsOptionForm"))
{
    setWindowTitle(tr("Status der Titel zurücksichern"));
    lblDialog->setText(tr("Status der Titel zurücksichern"));
    lblDialogDescription->setText(tr("Legen Sie fest, welche Informationen Sie zurücksichern möchten"));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlOptions"));
    // The height comes to 246, so the panel spans 76 to 322 vertically before the anchors stretch
    // it with the dialog.
    body->setGeometry(16, 76, 412, 371 - 45 - 80);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    // The pointer is taken by reference so that the new box lands in the member the other methods
    // read. The panel owns the box through Qt's parent relation. Qt does not emit clicked for
    // setChecked, so presetting or changing a box from code never runs EnableOKButton.
    const auto box = [&](QCheckBox*& c, const char* name, const QString& text, bool handler) {
        c = new QCheckBox(text, body);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        v->addWidget(c);
        // The ReplayGain box has no handler of its own: clicking it alone
        // does not change the OK button.
        if (handler)
            connect(c, &QCheckBox::clicked, this, &TRestoreTitleStatsOptionForm::EnableOKButton);
    };
    box(cRestorePuid, "cRestorePuid", tr("Akustischer Fingerabdruck"), true);
    box(cRestoreBPM, "cRestoreBPM", tr("BPM"), true);
    box(cRestoreFrequency, "cRestoreFrequency", tr("Korrigierte Bitrate"), true);
    box(cRestoreLastPlayed, "cRestoreLastPlayed", tr("Zuletzt gespielt & Anzahl Wiedergaben"), true);
    box(cRestoreTimestamps, "cRestoreTimestamps", tr("Zeitstempel (Importiert, Geändert, Überschrieben)"), true);
    box(cRestoreQuality, "cRestoreQuality", tr("Qualität (Wiedergabefehler)"), true);
    box(cRestoreVideoURL, "cRestoreVideoURL", tr("Video-URL"), true);
    box(cRestoreReplayGain, "cRestoreReplayGain", tr("ReplayGain"), false);
    // The stretch takes the spare height, keeping the boxes together at the top.
    v->addStretch();
}

void TRestoreTitleStatsOptionForm::EnableOKButton()
{
    const bool any = cRestorePuid->isChecked() || cRestoreBPM->isChecked() || cRestoreFrequency->isChecked()
        || cRestoreLastPlayed->isChecked() || cRestoreTimestamps->isChecked() || cRestoreQuality->isChecked()
        || cRestoreVideoURL->isChecked() || cRestoreReplayGain->isChecked();
    btnOK->setEnabled(any);
}

// Each checked box contributes its own TStatusBackup bit: with just BPM and quality checked the
// result is rfBPM | rfQuality, and with no box checked it is 0.
unsigned char TRestoreTitleStatsOptionForm::GetRestoreFlags() const
{
    unsigned char f = 0;
    if (cRestorePuid->isChecked()) f |= TStatusBackup::rfPuid;
    if (cRestoreBPM->isChecked()) f |= TStatusBackup::rfBPM;
    if (cRestoreFrequency->isChecked()) f |= TStatusBackup::rfFrequency;
    if (cRestoreLastPlayed->isChecked()) f |= TStatusBackup::rfPlayCount;
    if (cRestoreTimestamps->isChecked()) f |= TStatusBackup::rfTimestamps;
    if (cRestoreQuality->isChecked()) f |= TStatusBackup::rfQuality;
    if (cRestoreVideoURL->isChecked()) f |= TStatusBackup::rfVideoURL;
    if (cRestoreReplayGain->isChecked()) f |= TStatusBackup::rfReplayGain;
    return f;
}
