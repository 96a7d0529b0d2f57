#pragma once
// "ID-Tags aus Dateinamen übernehmen": a mask with placeholders (simple page)
// or an expression with assigned groups (expert page), a preview of the first
// 300 file names, and the library run of TTagsFromFilenameStep. In playlist
// mode (the playlist repair) the names come from the caller and OK only
// derives the values of every name, which the caller reads; the library
// stays untouched.
#include "core/ui/DialogBaseForm.h"
#include "editing/TagsFromFilename.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QProgressBar;
class QTabWidget;
class QTreeWidget;
class TMRUList;
class TTimer;

class TImportTagsFromFilenameForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TImportTagsFromFilenameForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ImportTagsFromFilenameForm"));
    ~TImportTagsFromFilenameForm() override;

    void SetFolderID(int id) { m_step.Scope.FolderId = id; }
    void SetArtistID(int id) { m_step.Scope.ArtistId = id; }
    void SetAlbumID(int id) { m_step.Scope.AlbumId = id; }
    void SetTrackID(int id) { m_step.Scope.TrackId = id; }
    void SetFolderPath(const QString& path) { m_step.Scope.FolderPath = path; }
    void SetExplorer(TMP3Explorer* explorer) { m_step.Explorer = explorer; }
    QList<int>& TrackIDs() { return m_step.Scope.TrackIds; }
    bool Modified() const { return m_step.ChangeCount() > 0; }
    // 0 library; 1 playlist.
    bool SetMode(int mode);
    int Mode() const { return m_mode; }
    // Playlist mode: the names to derive values from, the info line above
    // the buttons, and after OK one result per name, in order.
    void SetPlaylistNames(const QStringList& names) { m_playlistNames = names; }
    void SetInfoText(const QString& text);
    const QList<TFromNameValues>& PlaylistResults() const { return m_results; }

    void Initialize();
    void MaskToRegex();
    bool ComputePreview();
    void SaveSettings();
    void btnOKClick();
    const QList<TFromNamePreviewRow>& PreviewRows() const { return m_rows; }
    bool PreviewValid() const { return m_valid; }

    QTabWidget* PageControl1 = nullptr;
    QComboBox* cFormat = nullptr;
    QComboBox* cPlaceHolder = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QComboBox* cRegexSource = nullptr;
    QComboBox* cGroup[kFromNameGroups] = {};
    QPushButton* btPreview1 = nullptr;
    QPushButton* btPreview2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QTreeWidget* PreviewTree = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* lblInfo = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;

private:
    void GroupsToStep();
    void UpdateHeaders();
    TTagsFromFilenameStep m_step;
    QStringList m_names;
    QList<TFromNamePreviewRow> m_rows;
    std::unique_ptr<TMRUList> m_mruMask, m_mruRegex;
    bool m_valid = false;
    int m_mode = 0;
    QStringList m_playlistNames;
    QList<TFromNameValues> m_results;
};
