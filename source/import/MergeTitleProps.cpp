// Changing columns of one title. A committed row becomes the preview row that
// carries the change; a copy marked deleted keeps the committed state.
#include "import/Merge.h"
#include "import/MergeRenameCommon.h"
#include "import/TitlePreviewRows.h"

#include "core/LibraryEvents.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowCopy.h"
#include "database/RowLookup.h"

#include <optional>

namespace {

int ScopeOfColumn(const QString& column)
{
    static const QList<QPair<QString, int>> kScopes = {
        {QStringLiteral("genre"), 256},      {QStringLiteral("conductor"), 64},   {QStringLiteral("Composer"), 16},
        {QStringLiteral("Orchestra"), 32},   {QStringLiteral("Comment"), 128},   {QStringLiteral("AlbumArtist"), 2},
        {QStringLiteral("remixartist"), 2},
    };
    for (const auto& s : kScopes)
        if (s.first.compare(column, Qt::CaseInsensitive) == 0)
            return s.second;
    return 0;
}

void PreviewCopyOfTitle(TDebugAdoQuery& q)
{
    auto copy = CreateQuery(TQueryMode::Editable);
    copy->SQL = QStringLiteral("select * from title where 1=0");
    copy->Open();
    copy->Append();
    CopyFieldValues(q, *copy);
    copy->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    copy->FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
    mergerename::PostRetired(*copy, QStringLiteral("CopyTitleToPreview"));
    q.Edit();
    const QString file = q.FieldByName(QStringLiteral("filename"))->AsString();
    if (!file.isEmpty())
        q.FieldByName(QStringLiteral("sourcefilename"))->SetAsString(file);
    q.FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
}

std::unique_ptr<TDebugAdoQuery> OpenTitle(int trackId, qint64 rowId)
{
    // Bound ids: the text stays the same, so it is prepared once for a run
    // that changes many titles.
    auto q = CreateQuery(TQueryMode::Editable);
    if (trackId == -1 && rowId != -1) {
        q->SQL = QStringLiteral(" select *  from title  where        row_id=?");
        q->Params = {rowId};
    } else {
        q->SQL = QStringLiteral(" select *  from title  where        trackid=?   and main=1    and deleted = 0");
        q->Params = {trackId};
    }
    q->Open();
    return q;
}

// A plain name: an ASCII letter or "_", then letters, digits and "_".
bool IsIdentifier(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// The statements that copy a title row as its retired committed state: the
// read of every column but the row id as it is, deleted and resolved set,
// and the insert of those values as a new row. Built again only when the
// table's columns change.
struct TRetireCopyTexts {
    TKeptText Read;
    TKeptText Insert;
    // The same copy for the rows whose ids a JSON array binds, in its order.
    TKeptText CopyListed;
};

const TRetireCopyTexts& RetireCopyTexts()
{
    static QStringList seen;
    static TRetireCopyTexts texts;
    const QStringList columns = TableColumnsOf(QStringLiteral("title"));
    if (columns == seen && !texts.Read.Text.isEmpty())
        return texts;
    QStringList names, values, listed, marks;
    for (const QString& c : columns) {
        if (c.compare(QLatin1String("row_id"), Qt::CaseInsensitive) == 0)
            continue;
        names << QLatin1Char('"') + c + QLatin1Char('"');
        if (c.compare(QLatin1String("deleted"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("resolved"), Qt::CaseInsensitive) == 0) {
            values << QStringLiteral("1");
            listed << QStringLiteral("1");
        } else {
            values << QLatin1Char('"') + c + QLatin1Char('"');
            listed << QStringLiteral("t.\"") + c + QLatin1Char('"');
        }
        marks << QStringLiteral("?");
    }
    seen = columns;
    texts.Read = TKeptText(QStringLiteral("select ") + values.join(QLatin1Char(','))
                           + QStringLiteral(" from title where row_id = ? and main = 1 and deleted = 0 and preview = 0"));
    texts.Insert = TKeptText(QStringLiteral("insert into title (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (")
                             + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    // The list drives the loop (cross join) and the order of the new rows.
    texts.CopyListed = TKeptText(QStringLiteral("insert into title (") + names.join(QLatin1Char(',')) + QStringLiteral(") select ")
                                 + listed.join(QLatin1Char(','))
                                 + QStringLiteral(" from json_each(?1) j cross join title t on t.row_id = j.value"
                                                  " where t.main = 1 and t.deleted = 0 and t.preview = 0 order by j.key"));
    return texts;
}

// The update that turns a committed row, once its retired copy is made,
// into the preview: the file name as its source, preview, the time of the
// change (bound first), then the columns given; the row id bound last.
QString BecomePreviewText(const QStringList& columns)
{
    QString sql = QStringLiteral(
        "update title set sourcefilename = case when coalesce(filename, '') = '' then sourcefilename else filename end, "
        "preview = 1, changed = ?");
    for (const QString& c : columns)
        sql += QStringLiteral(", ") + c + QStringLiteral(" = ?");
    return sql + QStringLiteral(" where row_id = ?");
}

// The update of a preview row's columns (values bound in their order, then
// the row id).
QString PreviewColumnsText(const QStringList& columns)
{
    QString sql = QStringLiteral("update title set ");
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns.at(i) + QStringLiteral(" = ?");
    return sql + QStringLiteral(" where row_id = ? and main = 1 and deleted = 0");
}

// A committed title row (by row id) becomes the preview row: the committed
// state stays as a retired copy, the row itself takes the file name as its
// source, preview and the time of the change, and the further columns given
// (checked names, bound values). The values of the row never pass through
// this program (SQLite hands them from its read to its insert), so the same
// statements do it whatever the row holds. False when the row is no
// committed title (a preview already, or gone): then nothing is changed.
bool RetireCopyOfTitleRow(qint64 rowId, const QStringList& columns, const QVariantList& values, std::optional<double> changed = {})
{
    int copied = 0;
    try {
        const TRetireCopyTexts& texts = RetireCopyTexts();
        copied = CopyFirstRow(texts.Read, texts.Insert, rowId);
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("CopyTitleToPreview"), &e);
        throw EMelomark(QStringLiteral("The committed row could not be retired, nothing was changed: ") + QString::fromUtf8(e.what()));
    }
    if (copied == 0)
        return false;
    QVariantList bound{changed ? *changed : DatabaseNow()};
    for (int i = 0; i < columns.size(); ++i)
        bound << values.value(i);
    bound << rowId;
    ExecuteBound(BecomePreviewText(columns), bound);
    return true;
}

// SetTitleColumnsInPreview with its names checked; `changed` is the time
// the change was made (now when not given).
void WriteTitleColumnsInPreview(qint64 rowId, const QStringList& columns, const QVariantList& values, std::optional<double> changed = {})
{
    if (RetireCopyOfTitleRow(rowId, columns, values, changed) || columns.isEmpty())
        return;
    QVariantList bound = values;
    bound << rowId;
    ExecuteBound(PreviewColumnsText(columns), bound);
}

void CheckColumnNames(const QStringList& columns)
{
    for (const QString& c : columns)
        if (!IsIdentifier(c))
            throw EMelomark(QStringLiteral("SetTitleColumnsInPreview: invalid column name"));
}

} // namespace

void TMergeContext::SetTitleProperty(int trackId, const QString& column, const QVariant& value, QVariant& stored)
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("SetTitleProperty(%1, %2, %3)").arg(trackId).arg(column, value.toString()));
    stored = value;
    ImportTime = DatabaseNow();
    auto q = OpenTitle(trackId, -1);
    if (q->IsEmpty()) {
        WriteLog("TMerge", LOG_WARN, QStringLiteral("SetTitleProperty, Title not found in SetTitleProperty, ID=%1").arg(trackId));
        return;
    }
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("duplicate title for  Titleid=%1").arg(trackId));
    TField* field = q->FieldByName(column); // raises for a column the table lacks
    if (field->AsString() == value.toString())
        return;
    if (q->FieldByName(QStringLiteral("preview"))->AsInteger() == 0)
        PreviewCopyOfTitle(*q);
    else
        q->Edit();
    field = q->FieldByName(column);
    if (value.typeId() == QMetaType::QString) {
        const QString text = TreatText(value.toString(), false, ScopeOfColumn(column));
        stored = text;
        field->SetAsString(text);
    } else {
        field->SetValue(value);
    }
    if (column != QLatin1String("playcount"))
        q->FieldByName(QStringLiteral("changed"))->SetAsFloat(DatabaseNow());
    q->Post();
    LibraryEvents().PreviewTitles({trackId});
}

void TMergeContext::SetTitleProperties(int trackId, const QStringList& names, const QStringList& values, qint64 rowId, bool forceEdit)
{
    if (names.isEmpty())
        return;
    WriteLog("TMerge", LOG_INFO, QStringLiteral("SetTitleProperties(%1, %2, %3)").arg(trackId).arg(names.size()).arg(values.size()));
    ImportTime = DatabaseNow();
    auto q = OpenTitle(trackId, rowId);
    if (q->IsEmpty()) {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("SetTitleProperties, Title not found in SetTitleProperty, ID=%1").arg(trackId));
        return;
    }
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("duplicate title for  Titleid=%1").arg(trackId));
    bool differs = false, namesChanged = false, otherThanPlaycount = false;
    for (int i = 0; i < names.size(); ++i) {
        if (q->FieldByName(names.at(i))->AsString() != values.value(i))
            differs = true;
        if (names.at(i).compare(QLatin1String("changed"), Qt::CaseInsensitive) == 0)
            namesChanged = true;
        if (names.at(i) != QLatin1String("playcount"))
            otherThanPlaycount = true;
    }
    if (!differs)
        return;
    if (forceEdit || q->FieldByName(QStringLiteral("preview"))->AsInteger() != 0)
        q->Edit();
    else
        PreviewCopyOfTitle(*q);
    for (int i = 0; i < names.size(); ++i)
        q->FieldByName(names.at(i))->SetAsString(values.value(i).trimmed());
    if (otherThanPlaycount && !namesChanged)
        q->FieldByName(QStringLiteral("changed"))->SetAsFloat(DatabaseNow());
    q->Post();
    LibraryEvents().PreviewTitles({trackId});
}

void TMergeContext::CopyTitleToPreview(int trackId)
{
    // Bound: the same text for every title of a run, prepared once.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" Select row_id  from title  where trackid = ? and main=1 and deleted = 0 and preview = 0");
    q->Params = {trackId};
    q->Open();
    if (q->IsEmpty())
        return;
    if (RetireCopyOfTitleRow(q->Fields(0)->AsLargeInt(), {}, {}))
        LibraryEvents().PreviewTitles({trackId});
}

void SetTitleColumnsInPreview(qint64 rowId, const QStringList& columns, const QVariantList& values)
{
    CheckColumnNames(columns);
    WriteTitleColumnsInPreview(rowId, columns, values);
}

TTitlePreviewChunk::TTitlePreviewChunk() = default;
TTitlePreviewChunk::~TTitlePreviewChunk() = default;

void TTitlePreviewChunk::Add(qint64 rowId, qint64 trackId, const QStringList& columns, const QVariantList& values)
{
    CheckColumnNames(columns);
    if (m_rowIds.contains(rowId))
        Flush();
    m_rows.push_back({rowId, trackId, columns, values, DatabaseNow()});
    m_rowIds.insert(rowId);
    if (int(m_rows.size()) >= Limit)
        Flush();
}

void TTitlePreviewChunk::Flush()
{
    if (m_rows.empty())
        return;
    std::vector<TRow> rows;
    rows.swap(m_rows);
    m_rowIds.clear();
    WriteTogether(rows);
}

const TTitlePreviewChunk::TUpdateTexts& TTitlePreviewChunk::UpdateTexts(const QStringList& columns)
{
    const QString key = columns.join(QLatin1Char(','));
    auto it = m_updates.constFind(key);
    if (it != m_updates.constEnd())
        return *it;
    // The statements of RetireCopyOfTitleRow and WriteTitleColumnsInPreview;
    // the row just copied is the one that still is committed.
    TUpdateTexts texts;
    texts.Copied = BecomePreviewText(columns) + QStringLiteral(" and main = 1 and deleted = 0 and preview = 0");
    texts.Plain = PreviewColumnsText(columns);
    return *m_updates.insert(key, texts);
}

void TTitlePreviewChunk::WriteTogether(const std::vector<TRow>& rows)
{
    QString ids = QStringLiteral("[");
    for (const TRow& r : rows)
        ids += QString::number(r.RowId) + QLatin1Char(',');
    ids[ids.size() - 1] = QLatin1Char(']');
    // Every copy first, then every row's own update: each row's statements
    // touch that row and its new copy only, so the order between rows does
    // not change what they write.
    const std::optional<int> copied = CopyRowsAsOneWrite(RetireCopyTexts().CopyListed, ids, [&](int) {
        // The rows of a run mostly change the same columns.
        const QStringList* lastColumns = nullptr;
        TUpdateTexts texts;
        for (const TRow& r : rows) {
            if (!lastColumns || r.Columns != *lastColumns) {
                texts = UpdateTexts(r.Columns);
                lastColumns = &r.Columns;
            }
            QVariantList bound{r.Changed};
            for (int i = 0; i < r.Columns.size(); ++i)
                bound << r.Values.value(i);
            bound << r.RowId;
            if (ExecuteBound(texts.Copied, bound) > 0 || r.Columns.isEmpty())
                continue;
            QVariantList plain = r.Values;
            plain << r.RowId;
            ExecuteBound(texts.Plain, plain);
        }
    });
    if (!copied) {
        // Undone: row by row, up to a row that fails again.
        for (const TRow& r : rows) {
            WriteTitleColumnsInPreview(r.RowId, r.Columns, r.Values, r.Changed);
            LibraryEvents().PreviewTitles({r.TrackId});
        }
        return;
    }
    for (const TRow& r : rows)
        LibraryEvents().PreviewTitles({r.TrackId});
}

bool TMergeContext::HasSecondaryRow(const QString& table, const QString& column, const QString& name, int folderId, const QString& condition)
{
    // Table and column become part of the statement: only plain names pass.
    if (!IsIdentifier(table) || !IsIdentifier(column))
        throw EMelomark(QStringLiteral("HasSecondaryRow: invalid table or column name"));
    const QString folder = folderId != -1 && table.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0
        ? QStringLiteral(" and folderid = %1").arg(folderId)
        : QString();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select row_id from %1 where main = 0 and %2 = %3 %4 %5 %6 ")
                 .arg(table, column, SQLQuoted(name), GetNameCollation(column), folder, condition);
    q->Open();
    return !q->IsEmpty();
}

bool TMergeContext::StartsWithDiscIDToken(const QString& text)
{
    const QString token = DiscIDToken() + QLatin1Char(' ');
    return text.left(token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

void TMergeContext::SetCommitTargetFolder(const QString& path)
{
    CommitTargetFolder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
