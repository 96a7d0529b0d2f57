#pragma once
// "Ergebnis der Musikerkennung (AutoTagging)": the review of a fingerprint
// lookup. The upper list holds one row per identified file with the values
// that applying would write beside the current ones; the lower list the
// candidates of the file in focus; between them the current and the new tags.
// The user picks or edits candidates, puts titles into common albums, marks
// titles for deletion and writes the choices into the library as previews in
// the explorer's transaction ("Änderungen übernehmen...").
//
// The review itself (loading, choosing, applying) is TFingerprintResults';
// the window presents it. What belongs to the main window (its explorer, its
// player, the research window) comes in through the hooks below; a command
// whose hook is missing stays disabled.
#include "analysis/FingerprintResults.h"
#include "core/ColumnIds.h"
#include "core/ui/DialogBaseForm.h"

#include <QColor>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TAlbumInfoForm;
class TLibraryFollow;
class TMP3Explorer;

// The columns of the candidate list (the lower list). Album and album type
// are expert mode's; in the aggregated view the album cell chooses among the
// albums of the row's title and artist.
enum class TFPMatchColumn : int {
    Artist = 0,
    Title = 1,
    Album = 2,
    AlbumType = 3,
    TrackNumber = 4,
    Duration = 5,
    Country = 6,
    Rating = 7,
};

// Between the column numbers as the list passes them and their names.
constexpr TFPMatchColumn FPMatchCol(int column) { return ColumnOf<TFPMatchColumn>(column); }

// What the main window lends the result window for pre-listening.
struct TFPPlayerHost {
    std::function<void()> SavePlayerState;
    std::function<void()> RestorePlayerState;
    std::function<void()> Stop;
    std::function<void(const QString& file)> Play;
    // Position and length in bytes; playing or paused.
    std::function<bool()> Active;
    std::function<double()> Position;
    std::function<double()> Length;
    std::function<void(double bytes)> Seek;
    std::function<int()> Volume;
    std::function<void(int percent)> SetVolume;
    // The main window's next-track command runs this instead while set
    // (an empty function gives it back).
    std::function<void(std::function<void()>)> RedirectNextTrack;
    bool Usable() const { return SavePlayerState && RestorePlayerState && Stop && Play && RedirectNextTrack; }
};

class TFingerprintResultForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    using TDone = std::function<void(TFingerprintResultForm*)>;
    explicit TFingerprintResultForm(QWidget* parent = nullptr, TDone done = {});
    ~TFingerprintResultForm() override;

    TFingerprintResults& Results() { return m_results; }

    // ---- what the opener gives ------------------------------------------------------------
    void LoadResults(bool allPending);
    // A line above the list that says why titles of the run are missing
    // (empty: hidden).
    void SetLookupNote(const QString& text);
    QString LookupNote() const;
    void SetExplorer(TMP3Explorer* explorer) { m_explorer = explorer; }
    // Opens (once) the research window with the artist, album and title;
    // its result goes to ResearchResult.
    std::function<void(TFingerprintResultForm* form, const QString& artist, const QString& album, const QString& title)> OpenResearch;
    void SetPlayerHost(const TFPPlayerHost& host);
    // Opens a folder in the file manager; replaceable (tests).
    std::function<void(const QString& folder)> OpenFolder;
    bool ResultsWritten() const { return m_results.ResultsWritten; }

    // ---- lists -------------------------------------------------------------------------------
    void FillFileList();
    void FillCandidateList(fpdata::TFileItem* file);
    void ShowCurrentFile();
    fpdata::TFileItem* FocusedFile() const;
    QList<fpdata::TFileItem*> SelectedFiles() const;
    QTreeWidgetItem* RowOf(const fpdata::TFileItem* file) const;
    // The cell text of the file list (a TFPFileColumn's number).
    QString FileCellText(const fpdata::TFileItem* f, int column) const;
    int VisibleRowCount() const;

    // ---- modes -------------------------------------------------------------------------------
    void SetExpertMode(bool expert);
    bool ExpertMode() const { return m_expert; }
    void SetAggregate(bool aggregate);
    void SetDetailsVisible(bool visible);
    void SetHideDeleted(bool hide);
    void SetFilterActive(bool active);
    void SetModified(bool modified);
    bool Modified() const { return m_results.Modified; }
    void SetAlbumMode(bool on);

    // ---- commands ---------------------------------------------------------------------------
    // "Änderungen übernehmen...": the options dialog unless quiet (Ctrl or
    // apply-and-close), then the apply. False when the dialog was cancelled.
    bool ApplyCommand(bool quiet, bool andClose);
    // "Hinzufügen...": a candidate typed in the add dialog for the focused file.
    void AddCommand();
    void TakeFocusedCandidate();
    void TakeCandidate(int index);
    // The aggregated view's album choice: that album's candidate becomes the focused file's choice.
    void ChooseAlbumCandidate(fpdata::TMatchItem* match);
    void EditCell(int column, const QString& text);
    void RestoreOriginalValues(bool artist, bool album, bool number, bool title);
    void AssignAlbum(bool asCompilation);
    void ResearchResult(const QString& artist, const QString& number, const QString& title, const QString& album);
    void RemoveSelected();
    void RemoveMatching();
    void SetMarkedForDeletion(bool marked);
    void FilterCommand();
    void ShowAlbumInfo();
    void OpenFolderCommand();
    void PlayCommand();
    bool PreListening() const { return m_preListening; }
    void SaveSettings();
    void SaveColumnLayout(QTreeWidget* list, int tag);
    void RestoreColumnLayout(QTreeWidget* list, int tag);

    QMenuBar* MenuBar = nullptr;
    QToolBar* ToolBar = nullptr;
    QTreeWidget* lvFiles = nullptr;
    QLabel* lblLookupNote = nullptr;
    // The simple mode's hint over the status bar while it is shown.
    QWidget* ExpertHint() const { return m_expertHint; }
    // The background the file list paints behind a cell: the focused cell's
    // column takes its own colour on rows that are neither ticked nor marked.
    QColor CellBackground(int row, int column) const;
    QTreeWidget* lvMatches = nullptr;
    QSplitter* Splitter1 = nullptr;
    QGroupBox* gbCurrentFile = nullptr;
    QLineEdit* edFileName = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    QPushButton* btnDetails = nullptr;
    QWidget* pnlDetails = nullptr;
    QGroupBox* gbOrg = nullptr;
    QGroupBox* gbNew = nullptr;
    // artist, album, title, number, genre, year
    QList<QLineEdit*> OrgFields;
    QList<QLineEdit*> NewFields;
    QList<QPushButton*> CopyButtons;
    QLabel* lblTitleNr = nullptr;
    QLabel* lblCandidates = nullptr;
    QLabel* lblPowered = nullptr;
    QPushButton* btnHelp = nullptr;
    QCheckBox* cbHideDeleted = nullptr;
    QCheckBox* cbAggregate = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnAbort = nullptr;
    QSlider* PositionSlider = nullptr;
    QSlider* VolumeSlider = nullptr;
    QList<QLabel*> StatusPanels;

    QAction* acApply = nullptr;
    QAction* acApplyClose = nullptr;
    QAction* acCheckAll = nullptr;
    QAction* acUncheckAll = nullptr;
    QAction* acMarkChecked = nullptr;
    QAction* acUnmarkChecked = nullptr;
    QAction* acFilter = nullptr;
    QAction* acAdd = nullptr;
    QAction* acResearch = nullptr;
    QAction* acAlbumInfo = nullptr;
    QAction* acPlay = nullptr;
    QAction* acRemove = nullptr;
    QAction* acRemoveMatching = nullptr;
    QAction* acMarkDelete = nullptr;
    QAction* acUnmarkDelete = nullptr;
    QAction* acHideDeleted = nullptr;
    QAction* acSelectAll = nullptr;
    QAction* acAlbumMode = nullptr;
    QAction* acExpertMode = nullptr;
    QAction* acAggregate = nullptr;
    QAction* acRestore = nullptr;
    QAction* acRestoreAll = nullptr;
    QAction* acSamplerArtist = nullptr;
    QAction* acSamplerGeneral = nullptr;
    QAction* acOpenFolder = nullptr;
    QAction* acClose = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildLists(QWidget* upper);
    void buildDetails(QWidget* lower);
    void refreshRow(QTreeWidgetItem* row);
    void refreshRows();
    void fileFocusChanged();
    void candidateFocusChanged();
    void updateStatusCount();
    void updateActions();
    void newFieldLeft(int field);
    void copyOriginal(int field);
    void showHeaderMenu(const QPoint& pos);
    void stopPreListening();
    void positionTick();
    void pointAlbumInfo();
    void loadSettings();
    void afterCellEdit(const QList<fpdata::TFileItem*>& files, int column);
    void showExpertHint();
    // The files' current values again after a change elsewhere.
    void refreshFromLibrary();

    TFingerprintResults m_results;
    TDone m_done;
    TMP3Explorer* m_explorer = nullptr;
    TFPPlayerHost m_player;
    bool m_expert = true;
    bool m_aggregate = false;
    bool m_hideDeleted = true;
    bool m_detailsVisible = true;
    bool m_applyAndClose = false;
    bool m_applied = false;
    bool m_cancelApply = false;
    bool m_preListening = false;
    bool m_playing = false;
    bool m_fieldsChanged = false;
    bool m_filling = false;
    bool m_closing = false;
    bool m_settingSlider = false;
    bool m_storedExpert = true;
    bool m_storedDetails = true;
    bool m_layoutRestored = false;
    bool m_showCellHints = true;
    bool m_expertHintChecked = false;
    // The key last pressed in the file list (or Up/Down ending an edit): F2
    // and Down chain the in-place editor to the next row.
    int m_lastListKey = 0;
    // Up or Down that ended an in-place edit, until the edit is handled.
    int m_pendingMoveKey = 0;
    QString m_previousFilter;
    QStringList m_artistNames;
    QString m_samplerName;
    int m_headerColumn = -1;
    QTimer* m_positionTimer = nullptr;
    TLibraryFollow* m_follow = nullptr;
    QPointer<TAlbumInfoForm> m_albumInfo;
    QPointer<QWidget> m_expertHint;
    QColor m_selectedColumnColor;
};
