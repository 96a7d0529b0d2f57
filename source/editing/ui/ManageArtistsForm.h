#pragma once
// "Interpreten bearbeiten": the main artist and the further artists of a
// title (new, change, delete, move, automatic split) over TArtistListEditor;
// "Interpret bearbeiten" edits one entry.
#include "core/ui/DialogBaseForm.h"
#include "editing/ArtistListEditor.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolBar;

class TEditAdditionalArtistForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TEditAdditionalArtistForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("EditAdditionalArtistForm"));
    QComboBox* cArtistA = nullptr;
    QComboBox* cSepA = nullptr;
    QLabel* Label3 = nullptr;

protected:
    void FormCreate() override;
};

class TManageArtistsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TManageArtistsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ManageArtistsForm"));
    ~TManageArtistsForm() override;

    void EditTrack(int trackId, TMP3Explorer* explorer);
    void EditList(const QString& mainArtist, const QString& album, TAdditionalArtistList* list, const QString& title);
    bool Saved() const { return m_editor.Saved(); }
    QString MainArtistText() const;
    TArtistListEditor& Editor() { return m_editor; }
    // The titles Save writes to (the explorer's selection); empty: the one title.
    QList<int> SelectedTrackIds;

    void acNewArtistExecute(bool change);
    void acDeleteArtistExecute();
    void acSplitArtistExecute();
    void acSaveExitExecute();
    void Move(bool up);
    void RebuildList();
    void UpdatePreview();

    QLineEdit* sTitleA = nullptr;
    QLineEdit* sAlbumA = nullptr;
    QComboBox* cMainArtistA = nullptr;
    QListWidget* lbArtistListA = nullptr;
    QLabel* lArtistA = nullptr;
    QLabel* lFeaturingA = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* acSaveExit = nullptr;
    QAction* acSplitArtist = nullptr;
    QAction* acNewArtist = nullptr;
    QAction* acEditArtist = nullptr;
    QAction* acDeleteArtist = nullptr;
    QAction* acMoveUp = nullptr;
    QAction* acMoveDown = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save();
    TArtistListEditor m_editor;
    QStringList m_artistNames;
    bool m_loading = false;
};

// Makes this dialog the explorer's editor of a title's additional artists
// (the list's "more artists" command).
void InstallMoreArtistsEditor();
