#pragma once
// A title row becoming the preview that carries a change, done in SQL with
// bound values: the committed row is copied as its retired state by one
// statement and the row takes the change by another, so a run over many
// titles prepares both texts once and never reads the rows' values.
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <vector>

// The title row (by row id, main and not deleted) takes the columns given
// (column names of the program, values bound). A committed row first stays
// as a retired copy (deleted, resolved), and the row itself becomes the
// preview with its file as the source and "changed" set to now; a row that
// is a preview already only takes the columns. Raises EMelomark for a name
// that is no plain column name, and when the copy cannot be written
// (nothing is changed then).
void SetTitleColumnsInPreview(qint64 rowId, const QStringList& columns, const QVariantList& values);

// SetTitleColumnsInPreview for the many rows of a run, written together. Each
// row added is written as that call writes it, with the time it was added as
// its "changed", and its write is followed by the notice of its title
// (LibraryEvents().PreviewTitles), as the caller of the single call sends it.
// Flush writes the rows waiting: the committed ones among them are copied as
// their retired states by one statement, in the order they were added (so
// the copies get the row ids the single calls give them), then every row
// takes its columns, all in one savepoint. A flush that fails is undone and
// its rows are written one by one, so an error leaves what the single calls
// would have left, and the rows after the one that failed are dropped. The
// caller flushes before anything else it writes or commits; a row added a
// second time flushes the first one; rows not flushed are dropped.
class TTitlePreviewChunk {
public:
    TTitlePreviewChunk();
    ~TTitlePreviewChunk();
    TTitlePreviewChunk(const TTitlePreviewChunk&) = delete;
    TTitlePreviewChunk& operator=(const TTitlePreviewChunk&) = delete;

    // Raises EMelomark for a name that is no plain column name (nothing is
    // added then). Flushes when Limit rows wait.
    void Add(qint64 rowId, qint64 trackId, const QStringList& columns, const QVariantList& values);
    void Flush();
    int Waiting() const { return int(m_rows.size()); }
    int Limit = 5000;

private:
    struct TRow {
        qint64 RowId;
        qint64 TrackId;
        QStringList Columns;
        QVariantList Values;
        double Changed;
    };
    // The updates of a column list: of a row just copied, and of one that
    // was a preview already.
    struct TUpdateTexts {
        QString Copied;
        QString Plain;
    };
    const TUpdateTexts& UpdateTexts(const QStringList& columns);
    void WriteTogether(const std::vector<TRow>& rows);

    std::vector<TRow> m_rows;
    QSet<qint64> m_rowIds;
    QHash<QString, TUpdateTexts> m_updates;
};
