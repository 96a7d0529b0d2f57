// Changing columns of one title. A committed row becomes the preview row that
// carries the change; a copy marked deleted keeps the committed state.
#include "import/Merge.h"
#include "import/MergeRenameCommon.h"

#include "core/LibraryEvents.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"

#include <QRegularExpression>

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
    auto copy = CreateQuery(2);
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
    auto q = CreateQuery(2);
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

bool IsIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

} // namespace

void TMerge::SetTitleProperty(int trackId, const QString& column, const QVariant& value, QVariant& stored)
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

void TMerge::SetTitleProperties(int trackId, const QStringList& names, const QStringList& values, qint64 rowId, bool forceEdit)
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

void TMerge::CopyTitleToPreview(int trackId)
{
    auto q = CreateQuery(2);
    q->SQL = QStringLiteral(" Select *  from title  where trackid = %1 and main=1 and deleted = 0 and preview = 0").arg(trackId);
    q->Open();
    if (q->IsEmpty())
        return;
    PreviewCopyOfTitle(*q);
    q->FieldByName(QStringLiteral("changed"))->SetAsFloat(DatabaseNow());
    q->Post();
    LibraryEvents().PreviewTitles({trackId});
}

bool TMerge::HasSecondaryRow(const QString& table, const QString& column, const QString& name, int folderId, const QString& condition)
{
    // Table and column become part of the statement: only plain names pass.
    if (!IsIdentifier(table) || !IsIdentifier(column))
        throw EMelomark(QStringLiteral("HasSecondaryRow: invalid table or column name"));
    const QString folder = folderId != -1 && table.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0
        ? QStringLiteral(" and folderid = %1").arg(folderId)
        : QString();
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select row_id from %1 where main = 0 and %2 = %3 %4 %5 %6 ")
                 .arg(table, column, SQLQuoted(name), GetNameCollation(column), folder, condition);
    q->Open();
    return !q->IsEmpty();
}

bool TMerge::StartsWithDiscIDToken(const QString& text)
{
    const QString token = DiscIDToken() + QLatin1Char(' ');
    return text.left(token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

void TMerge::SetCommitTargetFolder(const QString& path)
{
    CommitTargetFolder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
