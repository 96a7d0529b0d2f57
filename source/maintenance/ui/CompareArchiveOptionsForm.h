#pragma once
// The options of the library-to-disk comparison: folder, tag comparison,
// modification-date limit and preview titles. Runs the database phase and the
// scan under the launcher's progress display.
#include "maintenance/ui/BackgroundLauncherDialogBaseForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class TCompareArchive;

class TCompareArchiveOptionsForm : public TBackgroundLauncherDialogBaseForm {
    Q_OBJECT
public:
    explicit TCompareArchiveOptionsForm(QWidget* parent = nullptr);

    QComboBox* sDir = nullptr;
    QPushButton *SpeedButton1 = nullptr, *Button1 = nullptr;
    QCheckBox *cCompareTags = nullptr, *cCheckModificationTS = nullptr, *cDontComparePreview = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;

    void SetCompareArchive(TCompareArchive* c) { m_compare = c; }
    int Execute(const QString& folder, const QString& titleFilter, const QString& metadataFilter);
    void UpdateControls();

    void ThreadTerminated(TMkThread* sender) override;

public slots:
    void btnOKClick();
    void btnCancelClick() override;

private:
    TCompareArchive* m_compare = nullptr;
    QString m_titleFilter, m_metadataFilter;
};
