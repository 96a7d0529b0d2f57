#pragma once
// The duplicate review without its window: the pairs of a set-aside file
// (left) and the library title it duplicates (right), their comparison marks,
// and the decisions that drop, import or keep the left file. The window
// (maintenance/ui/CleanUpForm.h) and mmkcli present it.
//
// Two modes: last import (rows the import recorded as duplicates: resolved 0,
// deleted 1; a decision writes resolved 1) and trash (titles moved to the
// trash folder as duplicates, found by their refid; a decision writes
// deleted 1). Every change runs inside one savepoint (BeginTrans, opened
// before the first change); Undo rolls it back.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TMerge;

struct TCleanUpRecord {
    qint64 RowId = -1;
    int TrackId = -1, ArtistId = -1, AlbumId = -1, FolderId = -1;
    QString File, FileName, Track, Artist, AlbumArtist, Album, Genre;
    int Bitrate = 0, EstimatedBitrate = 0, Frequency = 0, Quality = 0, ChannelMode = 0, Year = 0, OrigYear = 0;
    bool IsVbr = false;
    bool Preview = false; // no library file name yet
    qint64 FileSize = 0;
    double Duration = 0, FileDate = 0; // both in days
};

struct TCleanUpRow {
    int Number = 0; // running number of the fill
    int Key = -1;   // track id of the duplicated title
    TCleanUpRecord Left, Right;
};

// Mark images: left smaller, equal, left greater.
enum TCleanUpMark : int { cmSmaller = 69, cmEqual = 70, cmGreater = 67 };
enum TCleanUpMarkColumn : int { mcDate = 0, mcSize, mcDuration, mcBitrate, mcChannel, mcCount };

class TCleanUpReview {
public:
    explicit TCleanUpReview(bool trashMode = false);

    bool TrashMode = false;
    double ImportTime = 0; // day number
    QList<TCleanUpRow> Rows;
    bool ChangesMade = false;
    bool RolledBack = false;
    bool Modified = false;
    bool UndoEnabled = true;

    // The savepoint of the changes; default: the global connection's.
    std::function<void()> BeginTrans;
    std::function<void(bool commit)> EndTrans;
    // The missing-file question: qbAbort, qbRetry or qbIgnore (default: the
    // question service's box).
    std::function<int(const QString& file)> AskMissingFile;
    // Between rows of long work; true stops.
    std::function<bool()> Cancelled;
    // Before each row of an import: rows done and rows in all.
    std::function<void(int done, int total)> OnProgress;

    // Lists the rows of the mode; decides the silent ones.
    void Fill();
    // The five marks of a row (TCleanUpMark by TCleanUpMarkColumn).
    static QList<int> Marks(const TCleanUpRow& row);
    static int EffectiveBitrate(const TCleanUpRecord& r);
    static QString MarkText(int mark); // "<", "=", ">"
    // The additional artists of a record's track in force, as the details
    // show them (each as its joining word and name, " feat. B, C").
    static QString AdditionalArtistsText(const TCleanUpRecord& r);
    // That text (or one typed like it: "feat. B; C", "B") back as additional
    // artists: names with their joining words.
    static QList<QPair<QString, QString>> ParseAdditionalArtists(const QString& text);

    // Drops the left files of these rows (indexes into Rows); returns the
    // number of batches run.
    int Accept(const QList<int>& indexes);
    // Imports the left files in place of the right titles (forced values:
    // empty leaves each file's own). False when aborted.
    bool Import(TMerge& m, const QList<int>& indexes, const QString& artist, const QString& album, const QString& title,
                const QString& moreArtists = QString());
    // Imports the left files as additional titles next to the right ones
    // (the title made unique within the right album). For one row the
    // given values are used, else each row's own.
    bool ImportAsDuplicate(TMerge& m, const QList<int>& indexes, const QString& artist, const QString& album,
                           const QString& title, int folderId = -1);
    // Moves and renames the right title of one row; trash mode deletes the left one.
    void RenameExisting(TMerge& m, int index, const QString& artist, const QString& album, const QString& title,
                        int folderId, const QString& moreArtists = QString());
    void Undo();
    void ResetResolved();
    // Rows whose left file matches the mask or whose artist, album or title
    // matches its text (contained, or as a wildcard pattern).
    QList<int> Search(const QString& fileMask, const QString& artist, const QString& album, const QString& title) const;

    // The decision column of the mode ("resolved" or "deleted").
    QString DecisionColumn() const;

private:
    void beginChange();
    void removeRows(QList<int> indexes);
    TCleanUpRecord loadRight(int key);
    QHash<QString, TCleanUpRecord> m_cache;
};

// The record of the current row of a title query.
class TMP3UniDACQuery;
TCleanUpRecord CleanUpRecordFromRow(TMP3UniDACQuery& q);
