#pragma once
// The post-import duplicate review: the set-aside file (left) beside the
// library title it duplicates (right), comparison marks, the details of both
// sides, and the decisions of the headless TCleanUpReview (drop, import in
// place, import as an additional title, rename the kept title), search,
// filter, undo, the file manager on either side, the spectra side by side,
// and listening to either side through the main window's player.
#include "core/ColumnIds.h"
#include "core/ui/DialogBaseForm.h"
#include "import/CleanUpReview.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QTreeView;
class TFileAnalyzerThread;
class TToolPlayer;
class TMerge;
class TMP3Explorer;
class TMkThread;
class TTimer;
class TCleanUpListModel;

// The columns of the review list: the status, the file, then one column per
// compare mark in the order of TCleanUpMarkColumn.
enum class TCleanUpListColumn : int {
    Status = 0,
    FileName = 1,
    Date = 2,
    Size = 3,
    Duration = 4,
    Bitrate = 5,
    Channel = 6,
};

// Between the column numbers as the view and the header pass them and their names.
constexpr TCleanUpListColumn CleanUpListCol(int column) { return ColumnOf<TCleanUpListColumn>(column); }

constexpr int CleanUpListColumnCount = ColId(TCleanUpListColumn::Channel) + 1;
// A mark column's mark (TCleanUpMarkColumn); a negative number for the status and the file.
constexpr int MarkOfListColumn(int column) { return column - ColId(TCleanUpListColumn::Date); }
static_assert(MarkOfListColumn(ColId(TCleanUpListColumn::Channel)) == mcChannel && MarkOfListColumn(CleanUpListColumnCount) == mcCount,
              "one list column per compare mark, in the marks' order");

// Sides of the details.
enum TCleanUpSide : int { csLeft = 0, csRight = 1 };
// Fields of a details side.
enum TCleanUpField : int { cfArtist = 0, cfMoreArtists, cfAlbum, cfTitle, cfDate, cfSize, cfBitrate, cfChannel, cfDuration,
                           cfFileName, cfFieldCount };

class TCleanUpForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    explicit TCleanUpForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CleanUpForm"));
    ~TCleanUpForm() override;

    // The explorer whose transaction the window uses (may stay unset: then
    // the connection's own savepoints).
    void SetExplorer(TMP3Explorer* explorer);
    // Trash mode: titles moved into the trash folder as duplicates.
    void SetShowResolved(bool trash);
    bool TrashMode() const { return m_review.TrashMode; }

    // The main window's player (it outlives the window); redirectNextTrack
    // gets the window's stop while it plays and an empty function when the
    // main window's own handler comes back. Without a player the play actions
    // stay disabled.
    void SetPlayer(TToolPlayer* player, std::function<void(std::function<void()>)> redirectNextTrack);
    // Opens the review modally over owner without a main window: it works in
    // the connection's own savepoint and keeps its decisions when it closes.
    static void ShowAlone(QWidget* owner, double importTime);

    double ImportTime() const { return m_review.ImportTime; }
    void SetImportTime(double t) { m_review.ImportTime = t; }
    bool ChangesMade() const { return m_review.ChangesMade; }
    bool RolledBack() const { return m_review.RolledBack; }
    bool Modified() const { return m_review.Modified; }
    // The last import run stopped (Abort, Cancel, a vanished file).
    bool LastRunAborted() const { return m_aborted; }

    // Dialog hooks (tests and the driver script them). The values dialog of
    // acImpAsDup (one row) and acRenameExisting: title, artist, album and
    // folder in, the user's choice out; false is Cancel.
    struct TEditValues {
        QString Title, Artist, Album;
        int FolderId = 1;
    };
    std::function<bool(TEditValues& values)> AskValues;
    // The search dialog: file mask, artist, album, title; false is Cancel.
    std::function<bool(QStringList& texts)> AskSearch;
    // Shows a file in the file manager (selected when select).
    std::function<void(const QString& path, bool select)> ShowInFileManager;

    // Fills the list now (the window does it 20 ms after it first shows).
    void Fill();
    const TCleanUpReview& Review() const { return m_review; }
    // Rows in list order (indexes into Review().Rows), the selected ones and
    // the focused one (-1: none).
    QList<int> VisibleRows() const;
    QList<int> SelectedRows() const;
    int FocusedRow() const;
    // Selects these list positions (from 0); the first becomes focused.
    void SelectListRows(const QList<int>& positions);
    bool FilterOn() const { return m_filter; }

    // The details as "field|SIDE|NAME|TEXT|COLOUR" rows (COLOUR: background
    // name, "red" text appended as "/red").
    QList<QStringList> DetailRows() const;
    QLineEdit* Field(TCleanUpSide side, TCleanUpField field) const { return m_fields[side][field]; }
    // The file that the window plays ("" when none) and whether it started
    // the main player.
    QString PlayingFile() const { return m_playingFile; }

    QMenuBar* MainMenu = nullptr;
    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QTreeView* List = nullptr;
    QSplitter* Splitter1 = nullptr;
    QGroupBox *gbLeft = nullptr, *gbRight = nullptr;
    QLabel *lFileLeft = nullptr, *lFileRight = nullptr, *lHint = nullptr;
    QSlider *tbPosition = nullptr, *tbVolume = nullptr;
    QPushButton *btClose = nullptr, *btAbort = nullptr, *btHelp = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel *lStatusPos = nullptr, *lStatusText = nullptr;
    QAction *acAccept = nullptr, *acImport = nullptr, *acImpAsDup = nullptr, *acRenameExisting = nullptr,
            *acArchiveDuplicates = nullptr, *acQuit = nullptr, *acExplorer = nullptr, *acExplore2 = nullptr,
            *acShowSpectrum = nullptr, *acPlayLeft = nullptr, *acPlayRight = nullptr, *acStop = nullptr,
            *acSelectAll = nullptr, *acUndo = nullptr, *acResetResolved = nullptr, *acSearch = nullptr,
            *acResetFilter = nullptr, *acAutosizeColumns = nullptr;
    // The images beside the fields: compare (5 per side), status, error, bitrate warning.
    QLabel* CompareImage(TCleanUpSide side, int column) const { return m_marks[side][column]; }
    int CompareCode(TCleanUpSide side, int column) const { return m_markCodes[side][column]; }
    QLabel *imgStatusLeft = nullptr, *imgStatusRight = nullptr, *imgErrorLeft = nullptr, *imgErrorRight = nullptr,
           *imgBitrateLeft = nullptr, *imgBitrateRight = nullptr;

    // Actions as the menu runs them (the driver calls them too).
    void Accept();
    void Import();
    void ImportAsDuplicate();
    void RenameExisting();
    void Undo();
    void ResetResolved();
    void Search();
    void ToggleFilter();
    void PlaySide(TCleanUpSide side);
    void StopPlay();
    void ExploreSide(TCleanUpSide side);
    void ShowSpectrum();
    void ArchiveDuplicates();
    void UpdateActions();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildActions();
    void buildLayout();
    void buildMenus();
    void refillList(const QList<QPair<QString, int>>& keepSelection = {});
    void showDetails();
    void clearRight();
    void setRecord(TCleanUpSide side, const TCleanUpRecord& r, bool first, bool details);
    void compareFields();
    void setMark(TCleanUpSide side, int column, int code);
    // The left row id of the undecided row next to these (-1: none).
    qint64 neighbourOf(const QList<int>& decided, bool preferBefore) const;
    void refillFocusing(qint64 rowId);
    void startAnalysis(TCleanUpSide side, const QString& file);
    void analysisDone(TMkThread* sender);
    void positionTick();
    void updateStatus();
    bool isActiveForm() const;
    QString bitrateText(const TCleanUpRecord& r) const;
    // The left field's value for the engine: empty while it shows differing
    // rows (red) and nobody typed into it.
    QString forcedValue(TCleanUpField field) const;
    TMerge& engine();
    void beginBusy(int maximum);
    void runImport(int rowCount, qint64 next, const std::function<bool()>& run);
    void endBusy();

    TCleanUpReview m_review;
    TMP3Explorer* m_explorer = nullptr;
    std::unique_ptr<TMerge> m_merge;
    TCleanUpListModel* m_model = nullptr;
    QSet<qint64> m_filterIds; // left row ids the filter shows
    QLineEdit* m_fields[2][cfFieldCount] = {};
    QLabel* m_marks[2][mcCount] = {};
    int m_markCodes[2][mcCount] = {};
    bool m_typed[cfFieldCount] = {};
    int m_detailsRow = -1;
    bool m_filter = false;
    bool m_filling = false;
    bool m_filled = false;
    bool m_aborted = false;
    bool m_abortRequested = false;
    bool m_busy = false;
    // Playback
    TToolPlayer* m_player = nullptr;
    std::function<void(std::function<void()>)> m_redirectNextTrack;
    bool m_startedPlayer = false;
    bool m_timerMoves = false;
    QString m_playingFile;
    TTimer *m_positionTimer = nullptr, *m_volumeTimer = nullptr, *m_volumeFollow = nullptr, *m_fillTimer = nullptr,
           *m_selectionTimer = nullptr;
    // Frequency analysis
    QHash<QString, int> m_frequencies; // keys in upper case
    TFileAnalyzerThread* m_jobs[2] = {};
    int m_jobNumbers[2] = {};
    int m_jobCounter = 0;
    QString m_jobFiles[2];
    QStringList m_searchTexts;
};
