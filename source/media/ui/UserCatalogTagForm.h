#pragma once
// "Titel aus Katalog benennen": the titles of one library album take the
// names, artists, numbers, genres and years of an album of the user
// catalog, may be edited by hand and listened to, and are saved under one
// album name through the merge engine (previews until the library is
// committed). The state and its operations are TUserCatalogTagger's.
#include "core/ui/DialogBaseForm.h"
#include "media/UserCatalogTag.h"
#include "player/ToolPlayer.h"

class QAction;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TTimer;

class TUserCatalogTagForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    explicit TUserCatalogTagForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("UserCatalogTagForm"));
    ~TUserCatalogTagForm() override;

    // Called before the window is shown.
    void LoadTracks(const QString& albumName, const QList<TCatalogTitle>& titles);
    // Set when a title was renamed or reassigned: the caller refreshes.
    bool RefreshRequired() const { return m_tagger.RefreshRequired; }
    TUserCatalogTagger& Tagger() { return m_tagger; }

    // Playback through the main window's player, set by the opener
    // (nullptr: none); it must outlive the window or be replaced before.
    void SetPlayer(TToolPlayer* player) { m_player = player; }

    QLineEdit* sSearchTextA = nullptr;
    QPushButton* btSearch = nullptr;
    QComboBox* cCDIDA = nullptr;
    QLineEdit* sAlbumNameA = nullptr;
    QTreeWidget* Tree = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QPushButton* btSave = nullptr;
    QAction *acCheckAll = nullptr, *acUncheckAll = nullptr, *acSetArtist = nullptr, *acReset = nullptr;
    QAction *acPlay = nullptr, *acStopPlaying = nullptr, *acPlayNext = nullptr, *acPlayPrev = nullptr;
    QAction *acSave = nullptr, *acSaveAndClose = nullptr, *acHelp = nullptr;
    TTimer* SearchTimer = nullptr;

    void Search();
    void ApplyAlbum(int listIndex);
    void ResetChanges();
    void SetArtistForAll();
    void PlayFocused();
    void PlayNeighbour(int step);
    // Saves the checked titles; closes the window when it went through and
    // `close` is set. False when a check or the merge engine refused.
    bool Save(bool close);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void FillTree();
    void RefreshRows();
    void ReadRow(QTreeWidgetItem* item);
    void ItemChanged(QTreeWidgetItem* item, int column);
    void EditCell(int row, int column);
    void UpdateActions();

    TUserCatalogTagger m_tagger;
    bool m_filling = false;
    bool m_playing = false;
    TToolPlayer* m_player = nullptr;
};
