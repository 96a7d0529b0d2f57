#pragma once
// "Ordner-Eigenschaften": a library folder's name, sums and the rules from
// which the commit builds its folders and file names; the root and group
// nodes show sums only.
#include "editing/ui/ArtistPropertiesForm.h"

class TFileSystemView;
struct TFsNode;

class TFolderPropertiesForm : public TArtistPropertiesForm {
    Q_OBJECT
public:
    explicit TFolderPropertiesForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("FolderPropertiesForm"));

    QLabel *lArtistCount = nullptr, *cSampler2 = nullptr, *Label9 = nullptr;
    QCheckBox *cSampler = nullptr, *cIncludeArtist = nullptr, *cSubcategories = nullptr, *cIncludeAlbum = nullptr;
    QToolButton *btWarnI = nullptr, *btWarn = nullptr, *btClearFmtStr = nullptr, *btUseDefaultStr = nullptr;
    QLineEdit* sMaskA = nullptr;
    QPushButton* btUserdefined = nullptr;

    // folderId -1: the root; albumIds: the albums of a group node (empty: a folder).
    void LoadFolder(int folderId, int libraryId, const QList<int>* albumIds = nullptr, const QString& groupText = QString());
    static const QString& MaskPlaceholder();
    // The user-defined mask dialog; set by the caller, answers the dialog's
    // result (1 OK, 3 reset, 0 cancel) and the cleaned mask.
    std::function<int(int folderId, const QString& mask, QString& result)> EditUserMask;
    TFolderProperties& Folder() { return *m_folder; }

    // A disk folder of the file-system view: its statistics, and only its
    // name to change, which renames the folder on disk and in the rows.
    void LoadFileSystemFolder(TFileSystemView* view, TFsNode* node);
    bool FileSystemMode() const { return m_fsView != nullptr; }
    QString FileSystemPath() const { return m_fsPath; }
    // After a disk folder was renamed (the caller ends its transaction).
    std::function<void()> OnFileSystemRenamed;

protected:
    bool ApplyChanges() override;
    void CheckName() override {}
    QString SumsSQL() const override;
    void OnGetSums(TDebugAdoQuery* q, int rowCount) override;

private:
    void UpdateMaskPlaceholder();
    void SetUserdefined(bool on);
    void ReadOnlyDisplay();
    std::unique_ptr<TFolderProperties> m_folder;
    QString m_loadedMask;
    bool m_creating = true;
    TFileSystemView* m_fsView = nullptr;
    TFsNode* m_fsNode = nullptr;
    QString m_fsPath, m_fsLoadedName;
};
