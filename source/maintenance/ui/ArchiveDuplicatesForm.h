#pragma once
// Copies the files of the marked duplicates into a folder before they are
// deleted from the library. Copies only; an existing file is never
// overwritten (a colliding name gets a number).
#include "core/ui/DialogBaseForm.h"
#include "maintenance/DuplicateArchive.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TArchiveDuplicatesForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TArchiveDuplicatesForm(QWidget* parent = nullptr);

    void SetTitles(const QList<TDupTitle>& titles);
    // Runs the copy; true when every file was copied.
    bool Run();

    QComboBox* cTargetDir = nullptr;
    QPushButton* btSelectTargetDir = nullptr;
    QCheckBox *cKeepFilename = nullptr, *cFolderForArtist = nullptr, *cFolderForAlbum = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lInfo = nullptr;
    QPlainTextEdit* mError = nullptr;

private:
    void updateControls();
    QList<TDupTitle> m_titles;
    TDupArchive m_archive;
    bool m_running = false;
};
