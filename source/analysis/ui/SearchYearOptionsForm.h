#pragma once
// The options dialog shown before an album job: how much will be processed
// (lInfo, filled by the caller), which service to ask, whether existing values
// are overwritten and whether the computer sleeps afterwards. LoadOptions and
// SaveOptions are where the other album jobs' dialogs (cut-off frequency,
// tempo) put their own options.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QWidget;

class TSearchYearOptionsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSearchYearOptionsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("SearchYearOptionsForm"));

    virtual void LoadOptions();
    virtual void SaveOptions();
    // "Es wird 1 Titel verarbeitet." … for a count of titles or albums.
    static QString InfoText(int count, bool albums);

    QFrame* pnlInfo = nullptr;
    QLabel* imgInfo = nullptr;
    QLabel* lInfo = nullptr;
    QLabel* lHint = nullptr;
    QLabel* lWarning = nullptr;
    QLabel* lSettingsHint = nullptr;
    QWidget* pnlService = nullptr;
    QRadioButton* cUseMusicBrainz = nullptr;
    QRadioButton* cUseDiscoGs = nullptr;
    QCheckBox* cProcessAll = nullptr;
    QCheckBox* cSuspend = nullptr;
    QCheckBox* cHideDialog = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void done(int result) override;
    // False keeps the dialog open (a derived dialog's checks).
    virtual bool CheckOptions() { return true; }
    // The y below the common controls where a derived dialog adds its own.
    int m_ownTop = 0;
};
