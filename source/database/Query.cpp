#include "database/Query.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/SqliteText.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include <sqlite3.h>

bool OpeningDatabase = false;
double LastAutoAnalyze = 0;

namespace {

const char* kSender = "TDebugAdoQuery";
const QString kHiddenRowId = QStringLiteral("mmk__rowid");

bool IsAscii(const unsigned char* u, int len)
{
    int k = 0;
    for (; k + 8 <= len; k += 8) {
        quint64 w;
        std::memcpy(&w, u + k, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; k < len; ++k)
        if (u[k] >= 0x80)
            return false;
    return true;
}

// UTF-8 read into UTF-16 exactly as SQLite translates it (malformed
// sequences included), without its intermediate copy of the text.
QString Utf16AsSqliteReadsIt(const unsigned char* p, int len)
{
    QString out(len, Qt::Uninitialized);
    out.resize(SqliteUtf8ToUtf16(p, len, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

// A column of the current row. The value SQLite hands out stays valid until
// the statement steps on; a connection is used by one thread at a time (it is
// opened without SQLite's own lock).
QVariant ColumnValue(sqlite3_stmt* st, int i)
{
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        // The text as UTF-8 (as SQLite gives it), read into UTF-16 the way
        // SQLite's own conversion reads it; plain ASCII is taken as it is.
        const unsigned char* u = sqlite3_value_text(v);
        const int len = sqlite3_value_bytes(v);
        if (u && len >= 0) {
            // An empty text stays an empty (not a null) string.
            if (IsAscii(u, len))
                return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(u), len));
            return QVariant(Utf16AsSqliteReadsIt(u, len));
        }
        const void* p = sqlite3_value_text16(v);
        const int n = sqlite3_value_bytes16(v);
        return QVariant(QString(reinterpret_cast<const QChar*>(p), n / 2));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        return QVariant(QByteArray(static_cast<const char*>(p), n));
    }
    default:
        return QVariant();
    }
}

int BindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
    // The common types read directly, without the general conversion.
    case QMetaType::Int:
        return sqlite3_bind_int64(st, index, *static_cast<const int*>(v.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double:
        return sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString s = v.toString();
        // Plain ASCII goes in as the UTF-8 it is, sparing SQLite its
        // translation; anything else is translated by SQLite as always.
        const qsizetype n = s.size();
        const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
        QVarLengthArray<char, 512> bytes(n);
        qsizetype k = 0;
        for (; k < n && u[k] < 0x80; ++k)
            bytes[k] = char(u[k]);
        if (k == n)
            return sqlite3_bind_text(st, index, n ? bytes.constData() : "", int(n), SQLITE_TRANSIENT);
        return sqlite3_bind_text16(st, index, u, int(n * 2), SQLITE_TRANSIENT);
    }
    }
}

EDatabaseError ErrorOf(TMP3UNIDacConnection* c, int rc)
{
    return c->ErrorFor(rc);
}

// The first statement of a text, from the connection's kept statements or
// newly prepared. It goes back to the connection when it ran to the end
// without an error, otherwise it is finalized.
class Statement {
public:
    // key: TMP3UNIDacConnection::StatementKey of sql.
    Statement(TMP3UNIDacConnection* c, QByteArray sql, size_t key)
        : m_c(c), m_sql(std::move(sql)), m_key(key), m_generation(c->HandleGeneration()), m_st(c->TakeStatement(m_sql, m_key))
    {
    }
    ~Statement()
    {
        if (!m_st || m_c->HandleGeneration() != m_generation)
            return; // none, or finalized with the handle that was closed
        if (m_keep && m_single)
            m_c->KeepStatement(m_sql, m_st, m_generation, m_key);
        else
            sqlite3_finalize(m_st);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepare()
    {
        if (m_st)
            return SQLITE_OK;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_c->Handle(), m_sql.constData(), int(m_sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &m_st, &tail);
        // Only the first statement of a text runs here; a text of several is
        // not kept, as the same text given to ExecRaw runs all of them.
        m_single = tail && QByteArray(tail, int(m_sql.constData() + m_sql.size() - tail)).trimmed().isEmpty();
        return rc;
    }
    sqlite3_stmt* get() const { return m_st; }
    void done() { m_keep = true; }

private:
    TMP3UNIDacConnection* m_c;
    QByteArray m_sql;
    size_t m_key;
    quint64 m_generation;
    sqlite3_stmt* m_st;
    bool m_keep = false;
    bool m_single = true; // a kept statement was the whole of its text
};

// Runs one prepared statement with the values bind(statement) binds; returns
// the rows changed. utf8 is the text of sql as UTF-8, key its StatementKey.
template <typename Bind>
int RunBound(TMP3UNIDacConnection* c, const QString& sql, const QByteArray& utf8, size_t key, const Bind& bind)
{
    sqlite3* db = c->Handle();
    // Traced where it reaches SQLite: after the BEGIN it may bring.
    auto trace = [&] {
        if (c->StatementTrace)
            c->StatementTrace(sql);
    };
    Statement st(c, utf8, key);
    int rc = st.prepare();
    if (rc != SQLITE_OK) {
        trace();
        throw ErrorOf(c, rc);
    }
    if (!st.get()) {
        trace();
        return 0; // blank text
    }
    try {
        c->BeforeStatement(st.get());
    } catch (...) {
        trace();
        throw;
    }
    trace();
    bind(st.get());
    do {
        rc = sqlite3_step(st.get());
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE)
        throw ErrorOf(c, rc);
    st.done();
    const int changes = sqlite3_changes(db);
    c->AfterStatement();
    return changes;
}

int RunBound(TMP3UNIDacConnection* c, const QString& sql, const QVariantList& values)
{
    const QByteArray utf8 = sql.toUtf8();
    return RunBound(c, sql, utf8, TMP3UNIDacConnection::StatementKey(utf8), [&](sqlite3_stmt* st) {
        for (int i = 0; i < values.size(); ++i)
            BindValue(st, i + 1, values[i]);
    });
}

void AppendQuotedIdent(QString& out, const QString& name)
{
    out += QLatin1Char('"');
    if (name.contains(QLatin1Char('"'))) {
        QString n = name;
        n.replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += n;
    } else {
        out += name;
    }
    out += QLatin1Char('"');
}

QString QuoteIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace


// ---- Statement shapes -------------------------------------------------------

namespace {

QString FindEditTable(const QString& sql)
{
    // Rows can be edited when the statement selects from one plain table.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(?!distinct\\b).*?\\bfrom\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?\\s*(?:$|where\\b|order\\b|limit\\b|group\\b|;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return QString();
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"), QRegularExpression::CaseInsensitiveOption);
    if (join.match(sql, m.capturedEnd(1)).hasMatch())
        return QString();
    return m.captured(1);
}

// Equal for names that differ only in the case of ASCII letters; other
// characters count as they are (a miss falls back to the full comparison).
size_t FieldNameHash(const QString& name)
{
    size_t h = 1469598103934665603ull;
    for (QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + ('a' - 'A'));
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

} // namespace

// The columns of a result as SQLite names them. Immutable once built, apart
// from the texts of the posts made through results of these columns.
struct TMP3UniDACQuery::Columns {
    // As sqlite3_column_name gives them: compared on every open, as the same
    // text has other columns after a schema change ("select *").
    std::vector<QByteArray> utf8;
    std::vector<QString> names;
    // Positions by a case-blind hash of the names, for wide results (rows of
    // the title table are filled by name); inserted in field order.
    std::unordered_multimap<size_t, int> index;

    static std::shared_ptr<const Columns> read(sqlite3_stmt* st, int first, int cols)
    {
        auto c = std::make_shared<Columns>();
        const size_t n = size_t(std::max(0, cols - first));
        c->utf8.reserve(n);
        c->names.reserve(n);
        for (int i = first; i < cols; ++i) {
            const char* u = sqlite3_column_name(st, i);
            c->utf8.emplace_back(u ? u : "");
            const void* w = sqlite3_column_name16(st, i);
            c->names.emplace_back(reinterpret_cast<const QChar*>(w));
        }
        if (c->names.size() > 8) {
            c->index.reserve(c->names.size());
            for (size_t i = 0; i < c->names.size(); ++i)
                c->index.emplace(FieldNameHash(c->names[i]), int(i));
        }
        return c;
    }

    bool matches(sqlite3_stmt* st, int first, int cols) const
    {
        if (cols - first != int(utf8.size()))
            return false;
        for (int i = first; i < cols; ++i) {
            const char* u = sqlite3_column_name(st, i);
            const QByteArray& known = utf8[size_t(i - first)];
            if (!u || std::strlen(u) != size_t(known.size()) || std::memcmp(u, known.constData(), size_t(known.size())) != 0)
                return false;
        }
        return true;
    }

    // The insert or update text for a set of changed columns of a table.
    struct PostText {
        QString table;
        QString sql;
        QByteArray utf8;
        size_t key = 0;
    };
    struct PostKey {
        bool insert;
        std::vector<bool> modified;
        bool operator==(const PostKey& o) const { return insert == o.insert && modified == o.modified; }
    };
    struct PostKeyHash {
        size_t operator()(const PostKey& k) const { return std::hash<std::vector<bool>>()(k.modified) ^ size_t(k.insert); }
    };
    // A query may be handed to another thread; its columns go with it.
    mutable std::mutex postLock;
    mutable std::unordered_map<PostKey, PostText, PostKeyHash> posts;

    PostText postText(const QString& table, bool insert, const std::vector<bool>& modified) const;
};

// What InternalOpen works out from the statement text alone.
struct TMP3UniDACQuery::Shape {
    QString table;        // empty when the rows cannot be edited
    QByteArray utf8;      // the text as it stands
    QByteArray rowidUtf8; // with the hidden rowid column, when there is a table
    size_t key = 0;       // their keys among the connection's kept statements
    size_t rowidKey = 0;
    // The columns the text had when it was last opened in this thread.
    std::shared_ptr<const Columns> columns;
};

std::shared_ptr<TMP3UniDACQuery::Shape> TMP3UniDACQuery::shapeOf(const QString& sql, bool readOnly)
{
    // Per thread, so no connection's query sees another thread's entries;
    // what is kept depends on the text alone, the columns are compared on
    // every open.
    static constexpr qsizetype kCapacity = 256;
    thread_local QHash<QString, std::shared_ptr<Shape>> shapes[2];
    auto& map = shapes[readOnly ? 1 : 0];
    const auto it = map.constFind(sql);
    if (it != map.constEnd())
        return it.value();
    auto shape = std::make_shared<Shape>();
    shape->utf8 = sql.toUtf8();
    shape->key = TMP3UNIDacConnection::StatementKey(shape->utf8);
    if (!readOnly) {
        shape->table = FindEditTable(sql);
        if (!shape->table.isEmpty()) {
            const qsizetype sel = sql.indexOf(QStringLiteral("select"), 0, Qt::CaseInsensitive);
            shape->rowidUtf8 = (sql.left(sel + 6) + QStringLiteral(" _rowid_ as ") + kHiddenRowId + QLatin1Char(',') + sql.mid(sel + 6)).toUtf8();
            shape->rowidKey = TMP3UNIDacConnection::StatementKey(shape->rowidUtf8);
        }
    }
    if (shapes[0].size() + shapes[1].size() >= kCapacity) {
        shapes[0].clear();
        shapes[1].clear();
    }
    map.insert(sql, shape);
    return shape;
}

TMP3UniDACQuery::Columns::PostText TMP3UniDACQuery::Columns::postText(const QString& table, bool insert,
                                                                      const std::vector<bool>& modified) const
{
    PostKey key{insert, modified};
    {
        std::lock_guard<std::mutex> lock(postLock);
        const auto it = posts.find(key);
        if (it != posts.end() && it->second.table == table)
            return it->second;
    }
    // The statement text is built in one buffer: a row of the title table has
    // some sixty columns.
    QString list;
    list.reserve(int(names.size()) * 16);
    int count = 0;
    for (size_t i = 0; i < names.size() && i < modified.size(); ++i) {
        if (!modified[i])
            continue;
        if (count++)
            list += QLatin1Char(',');
        AppendQuotedIdent(list, names[i]);
        if (!insert)
            list += QLatin1String("=?");
    }
    PostText t;
    t.table = table;
    if (insert) {
        if (count == 0) {
            t.sql = QStringLiteral("insert into %1 default values").arg(QuoteIdent(table));
        } else {
            QString marks;
            marks.reserve(count * 2);
            for (int i = 0; i < count; ++i) {
                if (i)
                    marks += QLatin1Char(',');
                marks += QLatin1Char('?');
            }
            t.sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(QuoteIdent(table), list, marks);
        }
    } else {
        t.sql = QStringLiteral("update %1 set %2 where _rowid_=?").arg(QuoteIdent(table), list);
    }
    t.utf8 = t.sql.toUtf8();
    t.key = TMP3UNIDacConnection::StatementKey(t.utf8);
    std::lock_guard<std::mutex> lock(postLock);
    if (posts.size() >= 64)
        posts.clear();
    posts[std::move(key)] = t;
    return t;
}

// ---- TField ---------------------------------------------------------------

QVariant TField::Value() const { return m_q->fieldValue(Index); }
void TField::SetValue(const QVariant& v) { m_q->setFieldValue(Index, v); }

QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

int TField::AsInteger() const { return int(AsLargeInt()); }

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v.toString(), FieldName), SQLITE_MISMATCH);
        return n;
    }
    return v.toLongLong();
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(v.toString(), FieldName), SQLITE_MISMATCH);
        return d;
    }
    return v.toDouble();
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return s.toLongLong() != 0;
    }
    return v.toDouble() != 0;
}

// ---- TMP3UniDACQuery ------------------------------------------------------

TMP3UniDACQuery::TMP3UniDACQuery(TMP3UNIDacConnection* connection)
    : Connection(connection ? connection : GlobalConnection)
{
}

TMP3UniDACQuery::~TMP3UniDACQuery() = default;

void TMP3UniDACQuery::SetAccessMode(TQueryMode mode)
{
    ReadOnly = mode == TQueryMode::ReadOnly;
}

void TMP3UniDACQuery::SetActive(bool value)
{
    if (value == m_active)
        return;
    if (value)
        InternalOpen();
    else
        InternalClose();
}

void TMP3UniDACQuery::InternalOpen()
{
    if (!Connection)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    if (!Connection->Connected())
        Connection->Open();

    const std::shared_ptr<Shape> shape = shapeOf(SQL, ReadOnly);
    m_table = shape->table;
    m_hasRowId = !m_table.isEmpty();
    // Traced where it reaches SQLite: after the BEGIN it may bring.
    auto trace = [this] {
        if (Connection->StatementTrace)
            Connection->StatementTrace(SQL);
    };

    std::optional<Statement> prepared;
    if (m_hasRowId)
        prepared.emplace(Connection, shape->rowidUtf8, shape->rowidKey);
    else
        prepared.emplace(Connection, shape->utf8, shape->key);
    int rc = prepared->prepare();
    if (rc != SQLITE_OK && m_hasRowId) {
        // Not a plain table after all (a view, a sub-select): open as it stands.
        m_hasRowId = false;
        m_table.clear();
        prepared.emplace(Connection, shape->utf8, shape->key);
        rc = prepared->prepare();
    }
    if (rc != SQLITE_OK) {
        trace();
        throw ErrorOf(Connection, rc);
    }
    sqlite3_stmt* st = prepared->get();
    if (!st) {
        trace();
        throw EDatabaseError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
    }
    try {
        Connection->BeforeStatement(st);
    } catch (...) {
        trace();
        throw;
    }
    trace();
    for (int i = 0; i < Params.size(); ++i)
        BindValue(st, i + 1, Params[i]);

    // The columns are read after the first step: a kept statement is
    // prepared again there when the schema changed since ("select *" then
    // has the new columns).
    rc = sqlite3_step(st);
    const int cols = sqlite3_column_count(st);
    const int first = m_hasRowId ? 1 : 0;
    std::shared_ptr<const Columns> columns = shape->columns;
    if (!columns || !columns->matches(st, first, cols)) {
        columns = Columns::read(st, first, cols);
        shape->columns = columns;
    }
    m_fields.clear();
    m_columns = columns;
    const size_t width = columns->names.size();
    m_fields.reserve(width);
    for (size_t i = 0; i < width; ++i)
        m_fields.emplace_back(this, int(i), columns->names[i]);
    m_rows.clear();
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        Row& r = m_rows.emplace_back();
        r.values.reserve(width);
        if (m_hasRowId)
            r.rowid = sqlite3_value_int64(sqlite3_column_value(st, 0));
        for (int i = first; i < cols; ++i)
            r.values.push_back(ColumnValue(st, i));
    }
    if (rc != SQLITE_DONE) {
        EDatabaseError e = ErrorOf(Connection, rc);
        m_rows.clear();
        m_fields.clear();
        m_columns.reset();
        throw e;
    }
    prepared->done();
    prepared.reset();
    Connection->AfterStatement();
    m_active = true;
    m_state = TDataSetState::Browse;
    First();
}

void TMP3UniDACQuery::InternalClose()
{
    m_active = false;
    m_state = TDataSetState::Inactive;
    m_rows.clear();
    m_fields.clear();
    m_columns.reset();
    m_cur = 0;
    m_eof = m_bof = true;
}

void TMP3UniDACQuery::First()
{
    m_cur = 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void TMP3UniDACQuery::Next()
{
    if (m_cur + 1 < int(m_rows.size())) {
        ++m_cur;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void TMP3UniDACQuery::Prior()
{
    if (m_cur > 0) {
        --m_cur;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void TMP3UniDACQuery::Last()
{
    m_cur = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
}

void TMP3UniDACQuery::SetRecNo(int recNo)
{
    if (m_rows.empty())
        return;
    m_cur = std::clamp(recNo - 1, 0, int(m_rows.size()) - 1);
    m_eof = m_bof = false;
}

namespace {

// The same as a case-blind QString::compare; two ASCII names are compared
// without the full case folding.
bool SameFieldName(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n == b.size()) {
        if (std::memcmp(a.constData(), b.constData(), size_t(n) * sizeof(QChar)) == 0)
            return true;
        const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
        const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
        qsizetype k = 0;
        for (; k < n; ++k) {
            char16_t c = x[k], d = y[k];
            if ((c | d) >= 0x80)
                break;
            if (c == d)
                continue;
            if (c >= 'A' && c <= 'Z')
                c = char16_t(c + ('a' - 'A'));
            if (d >= 'A' && d <= 'Z')
                d = char16_t(d + ('a' - 'A'));
            if (c != d)
                break;
        }
        if (k == n)
            return true;
        // A difference between two ASCII letters decides, when all of both
        // names is ASCII; otherwise the full comparison does.
        bool ascii = true;
        for (qsizetype i = k; i < n && ascii; ++i)
            ascii = (x[i] | y[i]) < 0x80;
        if (ascii)
            return false;
    } else {
        // Folding keeps ASCII within ASCII, one unit for one.
        auto ascii = [](const QString& s) {
            for (QChar c : s)
                if (c.unicode() >= 0x80)
                    return false;
            return true;
        };
        if (ascii(a) && ascii(b))
            return false;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TField* TMP3UniDACQuery::FindField(const QString& name)
{
    if (m_columns && !m_columns->index.empty()) {
        int first = -1;
        const auto range = m_columns->index.equal_range(FieldNameHash(name));
        for (auto it = range.first; it != range.second; ++it)
            if ((first < 0 || it->second < first) && SameFieldName(m_fields[size_t(it->second)].FieldName, name))
                first = it->second;
        if (first >= 0)
            return &m_fields[size_t(first)];
    }
    for (auto& f : m_fields)
        if (SameFieldName(f.FieldName, name))
            return &f;
    return nullptr;
}

TField* TMP3UniDACQuery::FieldByName(const QString& name)
{
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name), SQLITE_ERROR);
    return f;
}

QVariant TMP3UniDACQuery::fieldValue(int index) const
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return m_buffer.values.at(size_t(index));
    if (m_rows.empty())
        return QVariant();
    return m_rows.at(size_t(m_cur)).values.at(size_t(index));
}

void TMP3UniDACQuery::setFieldValue(int index, const QVariant& v)
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"), SQLITE_MISUSE);
    m_buffer.values.at(size_t(index)) = v;
    m_modified.at(size_t(index)) = true;
}

void TMP3UniDACQuery::requireEditable(const char* what) const
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("%1: the query is not open").arg(QLatin1String(what)), SQLITE_MISUSE);
    if (ReadOnly)
        throw EDatabaseError(QStringLiteral("%1: the query is read-only").arg(QLatin1String(what)), SQLITE_READONLY);
    if (m_table.isEmpty() || !m_hasRowId)
        throw EDatabaseError(QStringLiteral("%1: the result of \"%2\" cannot be edited").arg(QLatin1String(what), SQL), SQLITE_READONLY);
}

void TMP3UniDACQuery::Append()
{
    requireEditable("Append");
    if (m_state != TDataSetState::Browse)
        Post();
    m_buffer = Row();
    m_buffer.values.assign(m_fields.size(), QVariant());
    m_modified.assign(m_fields.size(), false);
    m_state = TDataSetState::Insert;
}

void TMP3UniDACQuery::Edit()
{
    requireEditable("Edit");
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    if (m_rows.empty())
        throw EDatabaseError(QStringLiteral("Edit: the result is empty"), SQLITE_MISUSE);
    m_buffer = m_rows.at(size_t(m_cur));
    m_modified.assign(m_fields.size(), false);
    m_state = TDataSetState::Edit;
}

void TMP3UniDACQuery::Cancel()
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        m_state = TDataSetState::Browse;
}

void TMP3UniDACQuery::Post()
{
    InternalPost();
}

void TMP3UniDACQuery::InternalPost()
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    const bool insert = m_state == TDataSetState::Insert;
    // The changed values in field order, then (for an update) the rowid.
    int changed = 0;
    for (size_t i = 0; i < m_fields.size(); ++i)
        changed += m_modified[i] ? 1 : 0;
    const auto bind = [&](sqlite3_stmt* st) {
        int n = 0;
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_modified[i])
                BindValue(st, ++n, m_buffer.values[i]);
        if (!insert)
            sqlite3_bind_int64(st, ++n, m_buffer.rowid);
    };
    if (insert) {
        const Columns::PostText text = m_columns->postText(m_table, true, m_modified);
        RunBound(Connection, text.sql, text.utf8, text.key, bind);
        m_buffer.rowid = sqlite3_last_insert_rowid(Connection->Handle());
        // The buffer is not read again before the next Append or Edit fills it.
        m_rows.push_back(std::move(m_buffer));
        m_cur = int(m_rows.size()) - 1;
        m_eof = m_bof = false;
    } else {
        if (changed > 0) {
            const Columns::PostText text = m_columns->postText(m_table, false, m_modified);
            RunBound(Connection, text.sql, text.utf8, text.key, bind);
        }
        m_rows.at(size_t(m_cur)) = std::move(m_buffer);
    }
    m_state = TDataSetState::Browse;
}

void TMP3UniDACQuery::Delete()
{
    requireEditable("Delete");
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    m_state = TDataSetState::Browse;
    if (m_rows.empty())
        throw EDatabaseError(QStringLiteral("Delete: the result is empty"), SQLITE_MISUSE);
    const bool wasLast = m_cur == int(m_rows.size()) - 1;
    RunBound(Connection, QStringLiteral("delete from %1 where _rowid_=?").arg(QuoteIdent(m_table)), {m_rows.at(size_t(m_cur)).rowid});
    m_rows.erase(m_rows.begin() + m_cur);
    // Deleting from the end keeps the cursor on the new last row; elsewhere it
    // moves to the row that followed.
    if (wasLast || m_cur >= int(m_rows.size()))
        m_cur = std::max(0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    if (AfterDelete)
        AfterDelete();
}

int TMP3UniDACQuery::ExecSQL()
{
    if (!Connection)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    if (!Connection->Connected())
        Connection->Open();
    if (Params.isEmpty())
        return Connection->ExecRaw(SQL);
    return RunBound(Connection, SQL, Params);
}

// ---- TDebugAdoQuery --------------------------------------------------------

void TDebugAdoQuery::SetActive(bool value)
{
    const double start = GetPerfSeconds();
    try {
        TMP3UniDACQuery::SetActive(value);
        if (value && !ReadOnly && RecordCount() > 24) {
            // All rows are in memory already; the walk keeps the behaviour of
            // fetching everything at once explicit.
            Last();
            First();
        }
    } catch (const std::exception& e) {
        if (!value || OpeningDatabase)
            throw;
        // A failing read is logged with the state of the database file; it
        // never rolls back work that is pending on the connection.
        const int cid = Connection ? Connection->ConnectionID : -1;
        const QString line(61, QLatin1Char('-'));
        WriteLog(kSender, LOG_ERROR, line, true);
        LogException(kSender, QStringLiteral("CID: %1: Message").arg(cid), &e);
        const QString file = Connection ? Connection->Database : QString();
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Database-file: ") + file, true);
        try {
            const QFileInfo fi(file);
            if (fi.exists())
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Filesize: %1").arg(QLocale().formattedDataSize(fi.size())), true);
            else
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Database is NOT ACESSIBLE!"), true);
        } catch (const std::exception& e2) {
            LogException(kSender, QStringLiteral("Cannot access database-file"), &e2);
        }
        WriteLog(kSender, LOG_ERROR, SQL, true);
        WriteLog(kSender, LOG_ERROR, line, true);
        throw;
    }
    if (!value)
        return;
    const double elapsedMs = (GetPerfSeconds() - start) * 1000.0;
    if (elapsedMs > 1000.0)
        WriteLog(kSender, LOG_WARN, QStringLiteral("SetActive: %1 :\\r\\n%2").arg(QString::number(elapsedMs, 'f', 0), SQL));
    if (elapsedMs <= 60000.0 || !Connection)
        return;
    const double now = DatabaseNow();
    if (now - LastAutoAnalyze > 1.0 / 24.0) {
        LastAutoAnalyze = now;
        WriteLog(kSender, LOG_INFO, QStringLiteral("SetActive took %1, performing AutoAnalyze").arg(QString::number(elapsedMs, 'f', 0)));
        try {
            Connection->Execute(QStringLiteral("ANALYZE"));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection: Analyze"), &e);
        }
        try {
            Connection->Execute(QStringLiteral("ANALYZE sqlite_master"));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection: Analyze sqlite_master"), &e);
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("AutoAnalyze done."));
    }
}

void TDebugAdoQuery::Post()
{
    try {
        TMP3UniDACQuery::Post();
    } catch (const std::exception& e) {
        if (!SuppressPostLog) {
            try {
                LogException(kSender, QStringLiteral("Post changes for ") + SQL, &e);
                for (int i = 0; i < FieldCount(); ++i) {
                    TField* f = Fields(i);
                    try {
                        WriteLog(kSender, LOG_ERROR, f->FieldName + QLatin1Char('\t') + f->AsString(), true);
                    } catch (const std::exception& e2) {
                        LogException(kSender, QStringLiteral("Field #%1").arg(i), &e2);
                    }
                }
            } catch (...) {
                LogCaught();
            }
        }
        throw;
    }
}

std::unique_ptr<TDebugAdoQuery> CreateQuery(TQueryMode mode, TMP3UNIDacConnection* connection)
{
    auto q = std::make_unique<TDebugAdoQuery>(connection);
    q->SetAccessMode(mode);
    return q;
}

std::unique_ptr<TDebugAdoQuery> OpenQuery(TQueryMode mode, const QString& sql)
{
    auto q = CreateQuery(mode);
    q->SQL = sql;
    q->Open();
    return q;
}

int QueryCount(const QString& statement, TMP3UNIDacConnection* connection)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = statement;
    q->Open();
    return q->FieldByName(QStringLiteral("anz"))->AsInteger();
}

int CountPreviewPlaylists()
{
    return QueryCount(QStringLiteral("select count(*) as anz from metadata where isplaylist=1 and preview=1"));
}

int CountFolders()
{
    return QueryCount(QStringLiteral("select count(folderid) as anz from folders where deleted = 0"));
}

int GetNumberOfTracks()
{
    return QueryCount(QStringLiteral("select count(trackid) as anz from title where deleted = 0 and main=1"));
}
