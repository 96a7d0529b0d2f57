#pragma once
// The headless run of the batch field tools beneath their dialogs: wording
// unification (letter case), code-page conversion, UTF-8 repair, title
// clean-up and track renumbering. A step selects its titles with one query
// over artist, album and title (main, undeleted rows; the scope of an
// explorer node or a list of track ids), runs the passes titles, albums,
// artists over them, and writes every change as a preview through the merge
// engine, inside the explorer's edit transaction when an explorer is given.
#include "editing/CleanTitles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TDebugAdoQuery;
class TMerge;
class TMP3Explorer;
class TTitleCase;
class TTitlePreviewChunk;

// The titles a tool works on: the ids of an explorer node (-1 = no
// restriction) and the letters of a letter-group node, or a list of track
// ids, which then alone decides.
struct TBatchScope {
    int FolderId = -1;
    int ArtistId = -1;
    int AlbumId = -1;
    int TrackId = -1;
    QString FolderPath;
    QList<int> TrackIds;

    // The conditions on the aliases a (artist), b (album) and c (title) that
    // keep a statement to these titles, each beginning with " and " (the first
    // `limit` track ids of a list when limit > 0); Params are the values its
    // placeholders take, in order.
    QString Condition(int limit = 0) const;
    QVariantList Params() const;
};

// The fields a tool changes (the check boxes of the dialogs).
struct TBatchFields {
    bool Artist = true;
    bool Album = true;
    bool Title = true;
    bool Conductor = false;
    bool Composer = false;
    bool Orchestra = false;
    bool RemixArtist = false;
    bool Genre = false;
    bool Any() const { return Artist || Album || Title || Conductor || Composer || Orchestra || RemixArtist || Genre; }
    bool AnyTitleColumn() const { return Title || Orchestra || Conductor || Composer || RemixArtist || Genre; }
};

// One change a run made: the id is the track id for title columns, the album
// id for "albumname" and the artist id for "artistname".
struct TBatchChange {
    int Id = -1;
    QString Field;
    QString Old;
    QString New;
};

class TUnifyWordingStep {
public:
    TUnifyWordingStep();
    virtual ~TUnifyWordingStep();
    TUnifyWordingStep(const TUnifyWordingStep&) = delete;
    TUnifyWordingStep& operator=(const TUnifyWordingStep&) = delete;

    TBatchScope Scope;
    TBatchFields Fields;
    // The text after " order by " of the title query.
    QString OrderClause = QStringLiteral(" b.albumid, a.artistid, c.trackid");
    // 1 lower case, 2 upper case, 3 first letter upper, 4 title case, 0 none.
    int ConvertMode = 4;
    // 0 every text, 1 only all-lower texts, 2 only all-upper, 3 either.
    int ExecMode = 0;
    // Not owned; may be null (then the changes wait in the library's own
    // transaction).
    TMP3Explorer* Explorer = nullptr;

    // Progress: position and maximum (the passes times the rows).
    std::function<void(int position, int maximum)> OnProgress;
    // Called before every row: lets pending window events run (the cancel
    // button sets Cancelled).
    std::function<void()> ProcessEvents;
    std::function<void(const TBatchChange&)> OnChange;
    bool Cancelled = false;
    bool Running() const { return m_running; }
    // True once the run opened the explorer's transaction.
    bool ExplorerTransactionOpen() const { return m_explorerTransaction; }
    // True once the run may have changed the library (the caller refreshes).
    bool Changed() const { return m_changed; }
    // The periodic commits of the last run.
    int CommitCount() const { return m_commits; }
    // Rows between the periodic commits of the three passes.
    int TitleCommitEvery = 5000;
    int AlbumCommitEvery = 800;
    int ArtistCommitEvery = 1000;

    // The title query; limit 0 means all rows.
    QString BuildTitleQuery(int limit) const;
    // Runs the passes. Raises when the library is write-protected or a tool
    // cannot run (a code page the system lacks); nothing is changed then.
    void Execute();

    virtual QString ConvertText(const QString& text);
    static QString ConvertCaseText(const QString& text, int convertMode, int execMode, const TTitleCase* titleCase);
    void CollectFieldChange(QStringList& names, QStringList& values, const QString& column, TDebugAdoQuery& row);

protected:
    virtual void BeforeExecute() {}
    // Checks that the run can work at all; raises with a clear message.
    virtual void CheckCanRun() const;
    virtual void ProcessTitle(TMerge& merge, TDebugAdoQuery& row);
    void Report(int id, const QString& field, const QString& oldText, const QString& newText);
    void PeriodicCommit(bool reopen);

    std::unique_ptr<TTitleCase> m_titleCase;

private:
    void OpenExplorerTransaction();
    // Writes the letter-case changes that wait in the title pass's chunk;
    // runs before anything else the run writes or commits.
    void FlushPreviews();

    // The title pass's letter-case changes, written together (null outside
    // the pass).
    std::unique_ptr<TTitlePreviewChunk> m_previews;

    bool m_running = false;
    bool m_explorerTransaction = false;
    bool m_changed = false;
    int m_commits = 0;
};

// One row of the preview of the code-page, UTF-8 and clean-up tools.
struct TPreviewRow {
    QString Artist, Album, Title;
    QString NewArtist, NewAlbum, NewTitle;
};

class TCodepageConversionStep : public TUnifyWordingStep {
public:
    TCodepageConversionStep();
    int CodePage = 1252;
    // When false, rows whose artist, album and title all hold characters
    // above U+00FF are left out of the preview.
    bool ShowAllRows = false;

    QString ConvertText(const QString& text) override;
    // The first titles of the scope (at most 50); reachedEnd tells whether
    // they are all of them.
    QList<TPreviewRow> FillPreview(bool& reachedEnd) const;
    // Computes the converted values of the rows for the checked fields.
    void UpdatePreview(QList<TPreviewRow>& rows);

protected:
    void CheckCanRun() const override;
};

class TConvertTitlesUTF8Step : public TCodepageConversionStep {
public:
    TConvertTitlesUTF8Step();
    QString ConvertText(const QString& text) override;

protected:
    void CheckCanRun() const override {}
};

class TCleanUpTitlesStep : public TCodepageConversionStep {
public:
    TCleanUpTitlesStep();
    TCleanTitels Cleaner;
    // The cleaned text, or the input when cleaning would empty it.
    QString ConvertText(const QString& text) override;

protected:
    void CheckCanRun() const override {}
};

class TRenumTracksStep : public TUnifyWordingStep {
public:
    TRenumTracksStep();
    // The fifteen sort keys: caption (German source text) and expression with
    // "%0:s" for the direction.
    struct TSortKey {
        const char* Caption;
        const char* Expression;
    };
    static const QList<TSortKey>& SortKeys();
    static QString SortKeyCaption(int index);

    QString StartNumber = QStringLiteral("1");
    // Up to three keys (-1 = none) with direction 0 ascending, 1 descending.
    int SortBy[3] = {0, 1, 2};
    int Direction[3] = {0, 0, 0};

    static QString DirectionText(int direction);
    static QString BuildSortTerm(int key, int direction);
    // Sets OrderClause from the keys.
    void BuildOrderClause();

protected:
    void BeforeExecute() override { m_previousAlbum = -1; }
    void ProcessTitle(TMerge& merge, TDebugAdoQuery& row) override;

private:
    int m_previousAlbum = -1;
    int m_number = 0;
};
