#pragma once
// "Zufallsbibliothek": creates a library holding a random selection of the
// candidate titles, limited by number of titles, size on disc and playing
// time. The drawing is the merge engine's; the dialog checks the input,
// keeps the settings and shows the progress.
#include "core/ui/DialogBaseForm.h"

#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TMerge;
class TMRUList;

class TCreateRandomLibrayForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    explicit TCreateRandomLibrayForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CreateRandomLibrayForm"));
    ~TCreateRandomLibrayForm() override;

    // Filled by the caller before the dialog is shown.
    QList<int> TitleIDs;
    QLabel* lInfo = nullptr;
    QComboBox* cLibraryA = nullptr;
    QCheckBox* cAlwaysOverwrite = nullptr;
    QCheckBox* cLimitTracks = nullptr;
    QLineEdit* sNumTracks = nullptr;
    QCheckBox* cLimitSize = nullptr;
    QLineEdit* sMaxSize = nullptr;
    QCheckBox* cLimitDuration = nullptr;
    QLineEdit* sMaxDuration = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // The seed of the drawing (tests); 0 draws from the clock.
    quint64 RandomSeed = 0;
    // The library's tag id after a run, -1 before or when none was made.
    int CreatedTagID = -1;

    void btnOKClick();
    void btnCancelClick();
    void UpdateLimitControls();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SaveSettings();
    // The limit's whole number above 0, 0 for an unticked limit, -1 for bad input.
    int ReadLimit(QCheckBox* box, QLineEdit* edit);

    std::unique_ptr<TMRUList> m_names;
    TMerge* m_merge = nullptr;
    bool m_running = false;
    bool m_cancelled = false;
    QList<QLabel*> m_trackLabels, m_sizeLabels, m_durationLabels;
};
