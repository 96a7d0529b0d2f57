#pragma once
// "Neue Titel von iTunes importieren": finds in one scan what iTunes has and
// the library lacks, and the iTunes tracks whose files are gone; imports the
// first (as previews) and deletes or marks the second.
#include "core/ui/DialogBaseForm.h"
#include "sync/ITunesQuickSync.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QTimer;
class TMRUList;
class TMerge;
class TMP3Explorer;

class TITunesQuickSyncForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TITunesQuickSyncForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesQuickSyncForm"));
    ~TITunesQuickSyncForm() override;

    // The explorer whose transaction holds the imported previews.
    void SetExplorer(TMP3Explorer* explorer);
    // Instead of an explorer: what opens the run's transaction and what ends
    // it, keeping its changes (never a commit of the previews).
    void SetRunTransaction(std::function<void()> begin, std::function<void()> end);
    bool HasDuplicates() const { return m_duplicates > 0; }
    bool LibraryChanged() const { return m_libraryChanged; }
    bool Running() const { return m_running; }
    bool Scanned() const { return m_scanned; }
    const TITunesQuickSync& Lists() const { return m_sync; }

    void Scan();
    void btnOKClick();
    void UpdateControls();

    QLabel *lStatus = nullptr, *lProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QLabel *LabelNew = nullptr, *LabelDeleted = nullptr;
    QCheckBox *cImportNew = nullptr, *cRemoveDeleted = nullptr, *cFlag = nullptr;
    QPushButton *btShowFilesNew = nullptr, *btShowFilesDelete = nullptr;
    QComboBox* cCategoryName = nullptr;
    QTimer* AutoRunTimer = nullptr;

protected:
    void FormCreate() override;
    void accept() override;
    void reject() override;

private:
    void importNewFiles();
    void showList(const QStringList& lines, const QString& fileName);
    TITunesQuickSync m_sync;
    std::unique_ptr<TMRUList> m_categories;
    std::function<void()> m_beginTrans, m_endTrans;
    TiTunesAccess* m_access = nullptr;
    TMerge* m_merge = nullptr;
    bool m_running = false, m_scanned = false, m_cancel = false, m_done = false, m_libraryChanged = false;
    int m_duplicates = 0, m_savedDuplicates = 0;
};
