#pragma once
#include "core/Logging.h" // GetPerfSeconds, SetPerfClock
// Query objects: every statement that reads rows, or edits rows through a
// result set, goes through TDebugAdoQuery from CreateQuery. A read-only query
// only reads its result; an editable one can also append, edit, post and
// delete rows of the one table the statement selects from.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TMP3UNIDacConnection;
class TMP3UniDACQuery;

// One column of the current row.
class TField {
public:
    TField(TMP3UniDACQuery* query, int index, const QString& name) : FieldName(name), Index(index), m_q(query) {}
    QString FieldName;
    int Index;

    QVariant Value() const;
    void SetValue(const QVariant& v);
    bool IsNull() const { return !Value().isValid() || Value().isNull(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    // 0 and NULL are false, any other value true.
    bool AsBoolean() const;
    // Day number (days since 1899-12-30).
    double AsDateTime() const { return AsFloat(); }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(qint64(v ? 1 : 0)); }
    void SetAsDateTime(double days) { SetValue(days); }
    void Clear() { SetValue(QVariant()); }

private:
    TMP3UniDACQuery* m_q;
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// What a query may do with its result.
enum class TQueryMode { ReadOnly, Editable };

class TMP3UniDACQuery {
public:
    explicit TMP3UniDACQuery(TMP3UNIDacConnection* connection = nullptr);
    virtual ~TMP3UniDACQuery();
    TMP3UniDACQuery(const TMP3UniDACQuery&) = delete;
    TMP3UniDACQuery& operator=(const TMP3UniDACQuery&) = delete;

    TMP3UNIDacConnection* Connection;
    // The statement text. Values from outside go in as Params (bound in order
    // to "?") or through EscapeSQLString.
    QString SQL;
    QVariantList Params;
    bool ReadOnly = true;
    bool SuppressPostLog = false;
    std::function<void()> AfterDelete;

    void SetAccessMode(TQueryMode mode);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Active() const { return m_active; }
    virtual void SetActive(bool value);

    int RecordCount() const { return int(m_rows.size()); }
    // 1-based number of the current row, 0 when there is none.
    int RecNo() const { return m_rows.empty() ? 0 : m_cur + 1; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_rows.empty(); }
    void First();
    void Next();
    void Prior();
    void Last();
    // Moves to the 1-based row number.
    void SetRecNo(int recNo);

    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int index) { return &m_fields.at(size_t(index)); }
    TField* FindField(const QString& name);
    // Raises when the result has no column of that name (case-insensitive).
    TField* FieldByName(const QString& name);

    TDataSetState State() const { return m_state; }
    void Append();
    void Insert() { Append(); }
    void Edit();
    virtual void Post();
    void Cancel();
    void Delete();

    // Executes the statement text (all statements in it); the rows changed
    // by the last one.
    virtual int ExecSQL();

    // The table rows are edited in, empty for a read-only or joined result.
    QString EditTable() const { return m_table; }

protected:
    void InternalOpen();
    void InternalClose();
    void InternalPost();

private:
    friend class TField;
    // What is worked out from the statement text alone, and the column names
    // last seen for it; both shared by the queries that open the same text.
    struct Shape;
    struct Columns;
    struct Row {
        qint64 rowid = 0;
        std::vector<QVariant> values;
    };
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& v);
    void requireEditable(const char* what) const;
    static std::shared_ptr<Shape> shapeOf(const QString& sql, bool readOnly);

    bool m_active = false;
    TDataSetState m_state = TDataSetState::Inactive;
    // One block for the fields of the open result: their addresses stay valid
    // until the next Open or Close.
    std::vector<TField> m_fields;
    // Names and the case-blind name index of the open result's columns.
    std::shared_ptr<const Columns> m_columns;
    std::vector<Row> m_rows;
    int m_cur = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_hasRowId = false;
    QString m_table;
    Row m_buffer;
    std::vector<bool> m_modified;
};

class TDebugAdoQuery : public TMP3UniDACQuery {
public:
    using TMP3UniDACQuery::TMP3UniDACQuery;
    void SetActive(bool value) override;
    void Post() override;
};

// The factory of all query objects, bound to the given connection or the
// global one.
std::unique_ptr<TDebugAdoQuery> CreateQuery(TQueryMode mode, TMP3UNIDacConnection* connection = nullptr);
// A query of that mode over a statement, opened (on the global connection).
std::unique_ptr<TDebugAdoQuery> OpenQuery(TQueryMode mode, const QString& sql);

// Set while the database is opened or its schema updated: failing opens are
// expected then and are not logged.
extern bool OpeningDatabase;

// When the last automatic ANALYZE ran (day number; 0 = never).
extern double LastAutoAnalyze;

// Small counts over the global connection (raise when the statement fails).
int CountPreviewPlaylists();
int CountFolders();
int GetNumberOfTracks();
// Runs a statement that returns one row with the column "anz".
int QueryCount(const QString& statement, TMP3UNIDacConnection* connection = nullptr);
