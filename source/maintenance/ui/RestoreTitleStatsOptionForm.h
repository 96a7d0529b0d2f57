/*
 * Declares the option dialog whose check boxes are public members, null until the constructor has
 * created them, and whose result is fetched as a combination of TStatusBackup flags.
 */
#pragma once
// Which title values the title-status restore applies.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;

class TRestoreTitleStatsOptionForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TRestoreTitleStatsOptionForm(QWidget* parent = nullptr);
    QCheckBox *cRestorePuid = nullptr, *cRestoreBPM = nullptr, *cRestoreFrequency = nullptr, *cRestoreLastPlayed = nullptr,
              *cRestoreTimestamps = nullptr, *cRestoreQuality = nullptr, *cRestoreVideoURL = nullptr,
              *cRestoreReplayGain = nullptr;
    unsigned char GetRestoreFlags() const;

public slots:
    void EnableOKButton();
};
