/*
 * Keeps tags, their groups and their assignments to titles in the database, and converts between
 * typed tag text, id expressions and SQL conditions. Tag and assignment edits are mostly staged: a
 * new row carries preview = 1, a committed row to be removed carries deleted = 1, and the commit
 * and rollback methods later settle both flags. GetTagID is the central lookup; it works on the
 * upper-case TagKey, so names differing only in case are one tag. A search text passes through
 * NormalizeTagExpression, which yields ids, and then BuildTagFilter, which yields SQL. RenameTag
 * may touch many rows, so it runs inside a TLocalSavepoint.
 */
#include "database/TagSupport.h"

#include "core/Logging.h"
#include "core/LibraryEvents.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace {

const char* const kSender = "TTagSupport";

// Blank, control characters and the operators of tag expressions.
bool IsForbiddenTagChar(QChar c)
{
    return c.unicode() <= 32 || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('+')
        || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('~');
}


// The sort is stable, so names that compare as equal keep the order they came in.
void SortTagList(TTagList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const TTagEntry& a, const TTagEntry& b) { return CompareTextWide(a.Name, b.Name) < 0; });
}

// The statement must select the id first and the name second, the reverse of the order in
// TTagEntry. Rows are added behind whatever the list already holds.
void AppendRows(const QString& sql, TTagList& list)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, sql);
    list.reserve(std::max<qsizetype>(10, list.size() + q->RecordCount()));
    for (; !q->Eof(); q->Next())
        list.append({q->Fields(1)->AsString(), q->Fields(0)->AsInteger()});
}

const QString kIdRefPrefix = QString(QChar(0xFF)) + QStringLiteral("##:");

} // namespace

TLocalSavepoint::TLocalSavepoint()
{
    // The running number gives each savepoint its own name, so nested ones never address each
    // other.
    static int counter = 0;
    m_name = QStringLiteral("mmk_local_%1").arg(++counter);
    GlobalConnection->ExecRaw(QStringLiteral("savepoint ") + m_name);
    m_open = true;
}

// An exception leaving a destructor would end the program, so a failing rollback is only logged.
TLocalSavepoint::~TLocalSavepoint()
{
    if (!m_open)
        return;
    try {
        Rollback();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Rollback of ") + m_name, &e);
    }
}

void TLocalSavepoint::Release()
{
    if (!m_open)
        return;
    // Cleared before the statement runs, so a release that fails is not followed by a rollback
    // from the destructor.
    m_open = false;
    GlobalConnection->ExecRaw(QStringLiteral("release savepoint ") + m_name);
}

void TLocalSavepoint::Rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // Rolling back to a savepoint undoes the work but leaves the savepoint itself set; the release
    // behind it removes it.
    GlobalConnection->ExecRaw(QStringLiteral("rollback to savepoint ") + m_name + QStringLiteral("; release savepoint ") + m_name);
}

EInvalidTag::EInvalidTag() : EMelomark(TTagSupport::InvalidTagMessage()) {}

QString TTagSupport::SystemNamePrefix() { return QStringLiteral(" "); }

QString TTagSupport::MainLibraryName()
{
    return SystemNamePrefix() + QCoreApplication::translate("TTagSupport", "Hauptsammlung");
}

QString TTagSupport::InvalidTagMessage()
{
    return QCoreApplication::translate("TTagSupport",
                                       "Ungültiger Schlagwort-Bezeichner. Ein Schlagwort-Bezeichern darf keine "
                                       "Leerzeichen, Anführungszeichen, Kommas, +, /, ~ oder % enthalten.");
}

// The prefix holds none of the separators that NormalizeTagExpression splits at, so a reference
// survives there as one name and GetTagIDs turns it back into the id.
QString TTagSupport::TagIdReference(int tagId) { return kIdRefPrefix + QString::number(tagId); }

void TTagSupport::notifyChanged(const QList<int>& tagIds) { LibraryEvents().PreviewTags(ToLibraryIds(tagIds)); }

bool TTagSupport::IsValidTagName(const QString& name)
{
    for (int i = 0; i < name.size(); ++i) {
        // Only the first character may be the system prefix: " PLAYLIST" passes, "PLAY LIST" does
        // not. An empty name passes as well, so callers have to rule it out themselves.
        if (i == 0 && name.startsWith(SystemNamePrefix()))
            continue;
        if (IsForbiddenTagChar(name.at(i)))
            return false;
    }
    return true;
}

// The query must be open, editable and hold all the columns set here. The row is staged as a new
// tag. TagKey must stay the upper-case form of TagName, because the lookups compare nothing else.
// Name check and notification are left to the caller.
void TTagSupport::AppendTagRow(TDebugAdoQuery& query, const QString& name, int tagId)
{
    query.Append();
    query.FieldByName(QStringLiteral("TagName"))->SetAsString(name);
    query.FieldByName(QStringLiteral("TagKey"))->SetAsString(name.toUpper());
    query.FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    query.FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
    query.FieldByName(QStringLiteral("TagID"))->SetAsInteger(tagId);
    query.Post();
}

// Returns the id of the live tag of that name, ignoring case. If there is none, it throws
// EMelomark or, with create set, stages a new tag, announces it and returns its id. The name check
// concerns new tags only; an existing tag is found whatever its name looks like.
int TTagSupport::GetTagID(const QString& name, bool create, bool skipNameCheck)
{
    // The same query later takes the new row, so it has to be editable when a tag may be created.
    auto q = CreateQuery(create ? TQueryMode::Editable : TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" Select *  From Tags  Where TagKey = ? and deleted = 0 ");
    q->Params = {name.toUpper()};
    q->Open();
    if (!q->IsEmpty())
        return q->FieldByName(QStringLiteral("TagID"))->AsInteger();
    if (!create)
        throw EMelomark(QStringLiteral("Tag \"%1\" does not exist in database").arg(name));
    if (!skipNameCheck && !IsValidTagName(name))
        throw EInvalidTag();
    auto m = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select max(tagid) as tagid from tags"));
    // The maximum covers deleted rows too, so the id of a tag whose removal is still pending is
    // not given out again: with ids 1, 2 and a deleted 5 the new tag gets 6. On an empty table the
    // maximum is null and numbering starts at 1.
    const int id = (m->IsEmpty() || m->Fields(0)->IsNull()) ? 1 : m->Fields(0)->AsInteger() + 1;
    AppendTagRow(*q, name, id);
    notifyChanged({id});
    return id;
}

// Fills in the missing ids in three steps: id references are read directly, the other names are
// looked up in one statement, and what is left goes through GetTagID one by one. Entries that
// already have an id and entries with an empty name stay as they are. Without create, the first
// unknown name throws, and ids found up to then remain in the list.
void TTagSupport::GetTagIDs(TTagList& list, bool create)
{
    QStringList alternatives;
    QVariantList keys;
    for (TTagEntry& e : list) {
        if (e.Id != 0 || e.Name.isEmpty())
            continue;
        if (e.Name.startsWith(kIdRefPrefix)) {
            bool ok = false;
            const int id = e.Name.mid(kIdRefPrefix.size()).toInt(&ok);
            if (ok) {
                e.Id = id;
                continue;
            }
        }
        alternatives << QStringLiteral(" (TagKey = ?) ");
        keys << e.Name.toUpper();
    }
    if (!alternatives.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" Select TagName, TagID  from Tags  where (") + alternatives.join(QStringLiteral(" OR "))
            + QStringLiteral(") and deleted = 0 ");
        q->Params = keys;
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const QString n = q->Fields(0)->AsString();
            const int id = q->Fields(1)->AsInteger();
            // The loop does not stop at the first match, since the list may hold the same name
            // several times.
            for (TTagEntry& e : list)
                if (e.Id == 0 && SameTextWide(e.Name, n))
                    e.Id = id;
        }
    }
    // With create set, a new name that occurs twice is still created once: the first entry adds
    // the tag and the second finds it by its key.
    for (TTagEntry& e : list)
        if (e.Id == 0 && !e.Name.isEmpty())
            e.Id = GetTagID(e.Name, create, false);
}

QString TTagSupport::GetTagName(int tagId)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" Select tagname  from tags  where tagid = %1 and deleted = 0").arg(tagId));
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("Tag with id=%1 not found in database").arg(tagId));
    return q->Fields(0)->AsString();
}

// For a caller that dictates the id. The name is neither checked nor compared with those of other
// tags, and no change is announced.
void TTagSupport::CreateTagWithID(int tagId, const QString& name)
{
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral(" Select *  from tags  where tagid = %1 and deleted = 0").arg(tagId));
    if (!q->IsEmpty())
        throw EMelomark(QStringLiteral("Tag already exists"));
    AppendTagRow(*q, name, tagId);
}

// Renaming to a name another tag holds merges the two. Tag 5 "rok" renamed to "rock" keeps id 5 if
// no "rock" exists; if tag 9 is "rock", the assignments of 5 move to 9, tag 5 is removed and 9 is
// returned. A change of case alone finds the tag itself and only rewrites its name.
int TTagSupport::RenameTag(int oldId, const QString& newName, bool checkName)
{
    // A name of nothing but blanks is refused even when checkName is off.
    if (newName.trimmed().isEmpty() || (checkName && !IsValidTagName(newName)))
        throw EInvalidTag();
    // A declined or failed rename takes back only its own changes.
    TLocalSavepoint savepoint;
    int target = oldId;
    try {
        bool found = true;
        try {
            target = GetTagID(newName, false, false);
        } catch (const EMelomark&) {
            // No tag of the new name: the old tag takes it.
            found = false;
            target = oldId;
        }
        // Compared exactly, with case: "rock" to "Rock" is a real change and goes on, an identical
        // name ends here without touching a row.
        if (found && GetTagName(oldId) == newName) {
            savepoint.Release();
            return oldId;
        }
        auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tags where tagid = %1 and deleted = 0").arg(target));
        if (q->RecordCount() == 1) {
            // A committed row must stay restorable, so it is only marked deleted and a staged row
            // with the same id takes the new name. A row that is itself still staged has no
            // committed state to keep and is edited in place.
            if (!q->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
                q->Edit();
                q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                q->Post();
                q->Append();
                q->FieldByName(QStringLiteral("TagID"))->SetAsInteger(target);
                q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
                q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
            } else {
                q->Edit();
            }
            // In a merge this writes to the surviving tag, which thereby takes the spelling just
            // entered.
            q->FieldByName(QStringLiteral("TagName"))->SetAsString(newName);
            q->FieldByName(QStringLiteral("TagKey"))->SetAsString(newName.toUpper());
            q->Post();
        }
        if (target != oldId) {
            auto rel = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tagrel where tagid=%1 and deleted = 0").arg(oldId));
            const int rows = rel->RecordCount();
            // Exactly 5000 assignments are still moved without asking.
            if (rows > 5000) {
                TQuestion question;
                question.Kind = TQuestionKind::Confirmation;
                question.Buttons = {qbYes, qbNo, qbCancel};
                question.Text = QCoreApplication::translate("TTagSupport",
                                                            "Durch das Umbenennen müsse %1 Zuordnungen geändert werden. "
                                                            "Dies kann einige Zeit in Anspruch nehmen. Möchten Sie die "
                                                            "Änderungen durchführen?")
                                    .arg(rows);
                // No and Cancel count alike. The new name has already been posted at this point,
                // so the savepoint has to take it back.
                if (AskQuestion(question).Button != qbYes) {
                    savepoint.Rollback();
                    CallMainProgressCallback(-1, -1);
                    return 0;
                }
            }
            // The condition matches no row; the query only serves to append the staged copies.
            auto add = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tagrel where 1=0"));
            // A title that carries both tags keeps one assignment of the target.
            QSet<int> carried;
            {
                auto has = CreateQuery(TQueryMode::ReadOnly);
                has->SQL = QStringLiteral("select trackid from tagrel where tagid = ? and deleted = 0");
                has->Params = {target};
                has->Open();
                for (; !has->Eof(); has->Next())
                    carried.insert(has->Fields(0)->AsInteger());
            }
            int n = 0;
            for (rel->First(); !rel->Eof(); rel->Next()) {
                CallMainProgressCallback(++n, rows);
                const int track = rel->FieldByName(QStringLiteral("trackid"))->AsInteger();
                // The title already has the target tag, so the old assignment is only marked for
                // removal. Moving it would give the title the tag twice.
                if (carried.contains(track)) {
                    rel->Edit();
                    rel->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                    rel->Post();
                    continue;
                }
                // Recorded as well, in case the old tag has a second row for the same title.
                carried.insert(track);
                if (rel->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
                    rel->Edit();
                    rel->FieldByName(QStringLiteral("tagid"))->SetAsInteger(target);
                    rel->Post();
                } else {
                    // As with the tag row, a committed assignment is marked deleted and a staged
                    // copy carries the new tag id, so that Rollback can restore the original.
                    rel->Edit();
                    rel->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                    rel->Post();
                    add->Append();
                    // Copies the columns by name, then the lines below override the flags and the
                    // tag id. They must come last, as the copied row is already marked deleted.
                    for (int i = 0; i < rel->FieldCount(); ++i)
                        if (TField* f = add->FindField(rel->Fields(i)->FieldName))
                            f->SetValue(rel->Fields(i)->Value());
                    add->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
                    add->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
                    add->FieldByName(QStringLiteral("tagid"))->SetAsInteger(target);
                    add->Post();
                }
            }
            auto old = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tags where tagid=%1 and deleted = 0").arg(oldId));
            if (old->RecordCount() == 1) {
                // A tag that was never committed can vanish at once; a committed one waits for
                // commit or rollback.
                if (old->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
                    old->Delete();
                } else {
                    old->Edit();
                    old->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                    old->Post();
                }
            }
        }
        savepoint.Release();
    } catch (...) {
        // Done before rethrowing, so the caller finds the session as it was before the rename. The
        // savepoint destructor then has nothing left to do.
        savepoint.Rollback();
        CallMainProgressCallback(-1, -1);
        throw;
    }
    CallMainProgressCallback(-1, -1);
    // After a merge both ids are announced, the one that lost its assignments and the one that
    // gained them.
    notifyChanged(target == oldId ? QList<int>{oldId} : QList<int>{oldId, target});
    return target;
}

// Marks the assignments and the tag as deleted, and drops outright those rows that were themselves
// only staged. Committed rows stay until CommitTag or CommitTags removes them. Group membership
// and the artist reference have no such flags and change directly.
void TTagSupport::DeleteTag(int tagId)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    const QString id = QString::number(tagId);
    c->Execute(QStringLiteral("update Tagrel set deleted = 1 where tagid = ") + id);
    c->Execute(QStringLiteral("delete from Tagrel where deleted=1 and preview=1"));
    c->Execute(QStringLiteral("delete from grouprel where tagid = ") + id);
    c->Execute(QStringLiteral("update Tags set deleted = 1 where tagid = ") + id);
    c->Execute(QStringLiteral("delete from Tags where deleted=1 and preview=1"));
    c->Execute(QStringLiteral("update artist set libid = null where libid = ") + id);
}

// A tag already in the group is left alone and nothing is announced, so repeated calls add no
// second row.
void TTagSupport::AddTagToGroup(int tagId, int groupId)
{
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral(" Select * from grouprel  where groupid = %1   and tagid = %2").arg(groupId).arg(tagId));
    if (!q->IsEmpty())
        return;
    q->Append();
    q->FieldByName(QStringLiteral("tagid"))->SetAsInteger(tagId);
    q->FieldByName(QStringLiteral("groupid"))->SetAsInteger(groupId);
    q->Post();
    notifyChanged({tagId});
}

// Adds to the list without clearing it; GetTagList relies on this to collect two groups in one
// list.
void TTagSupport::GetTagsOfGroup(int groupId, TTagList& list)
{
    AppendRows(QStringLiteral(" select t.tagid, t.tagname  from grouprel g, tags t where g.groupid = %1"
                              "   and t.tagid = g.tagid   and t.deleted = 0  order by t.tagname")
                   .arg(groupId),
               list);
}

void TTagSupport::GetTagList(bool libraries, bool systemTags, TTagList& list)
{
    if (libraries)
        GetTagsOfGroup(1, list);
    if (systemTags)
        GetTagsOfGroup(2, list);
}

bool TTagSupport::IsLibraryOrSystemTag(int tagId)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from grouprel where TagID = %1 and GroupID in (1, 2)").arg(tagId));
    return !q->IsEmpty();
}

namespace {
// Looks the system tag up and creates it on first use. The plain lookup comes first so that the
// usual call needs neither an editable query nor the group check.
int SystemTagID(const QString& word)
{
    const QString name = TTagSupport::SystemNamePrefix() + word;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select TagID from Tags where TagKey = ? and deleted = 0");
    q->Params = {name.toUpper()};
    q->Open();
    if (!q->IsEmpty())
        return q->Fields(0)->AsInteger();
    const int id = TTagSupport::GetTagID(name, true, true);
    TTagSupport::AddTagToGroup(id, 2);
    return id;
}
} // namespace

int TTagSupport::GetPlaylistTagID() { return SystemTagID(QStringLiteral("PLAYLIST")); }
int TTagSupport::GetRegexTagID() { return SystemTagID(QStringLiteral("REGEX")); }

// With includeDeleted, a committed tag whose rename is pending appears twice under one id, with
// its old and its new name. Rows with id 0 are left out.
void TTagSupport::GetAllTags(TTagList& list, bool includeDeleted)
{
    TTagList rows;
    AppendRows(QStringLiteral(" select TagID, TagName  from tags ")
                   + (includeDeleted ? QString() : QStringLiteral(" where deleted = 0 "))
                   + QStringLiteral(" order by TagName"),
               rows);
    for (const TTagEntry& e : rows)
        if (e.Id != 0)
            list.append(e);
}

// Leaves out libraries and system tags only; a tag in another group is still listed.
void TTagSupport::GetUngroupedTags(TTagList& list)
{
    TTagList rows;
    AppendRows(QStringLiteral(" select TagID, TagName  from tags  where deleted = 0 and TagID not in "
                              "(select tagid from GroupRel where GroupID in (1, 2))  order by TagName"),
               rows);
    for (const TTagEntry& e : rows)
        if (e.Id != 0)
            list.append(e);
}

// Gives a fragment such as " and tagid not in (1,7) ", or an empty string when there is no live
// library. It begins with "and", so it has to follow an existing where condition, and the table
// must have a tagid column.
QString TTagSupport::GetLibraryTagCondition()
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct t.tagid from grouprel g, tags t where g.groupid = 1 "
                                         "and t.tagid = g.tagid and t.deleted = 0 order by t.tagid"));
    QStringList ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsString();
    if (ids.isEmpty())
        return QString();
    return QStringLiteral(" and tagid not in (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
}

// Makes the staged changes of tags final, except those of libraries: rows marked deleted go, and
// the remaining staged rows become ordinary ones.
void TTagSupport::CommitTags()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    // Read once up front, so the statements below all leave out the same libraries.
    const QString x = GetLibraryTagCondition();
    c->Execute(QStringLiteral("delete from Tagrel where deleted=1") + x);
    c->Execute(QStringLiteral("update Tagrel set preview = 0 where preview=1") + x);
    c->Execute(QStringLiteral("delete from Tags where deleted=1") + x);
    c->Execute(QStringLiteral("update Tags set preview = 0 where preview=1") + x);
}

// Commits one tag by its id, without the library exclusion of CommitTags, so this also works for a
// library.
void TTagSupport::CommitTag(int tagId)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    const QString id = QString::number(tagId);
    c->Execute(QStringLiteral("delete from Tagrel where tagid = ") + id + QStringLiteral(" and deleted=1"));
    c->Execute(QStringLiteral("update Tagrel set preview = 0 where tagid = ") + id);
    c->Execute(QStringLiteral("delete from Tags where tagid = ") + id + QStringLiteral(" and deleted=1"));
    c->Execute(QStringLiteral("update Tags set preview = 0 where tagid = ") + id);
}

// The reverse of CommitTags, again without libraries: staged rows are removed and rows marked
// deleted become live again. For a pending rename this drops the row with the new name and revives
// the one with the old.
void TTagSupport::Rollback()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    const QString x = GetLibraryTagCondition();
    // Has to run while the staged tags still exist, because it finds the group rows through them.
    c->Execute(QStringLiteral("delete from Grouprel where tagid in (select tagid from Tags where preview=1)") + x);
    c->Execute(QStringLiteral("delete from Tagrel where preview=1") + x);
    try {
        c->Execute(QStringLiteral("update Tagrel set deleted = 0 where deleted=1") + x);
    } catch (const std::exception& e) {
        // The failure is logged and the update tried again with a wider condition. If that fails
        // too, the exception reaches the caller.
        LogException(kSender, QStringLiteral("TTagSupport.rollback.1"), &e);
        c->Execute(QStringLiteral("update Tagrel set deleted = 0 where deleted<>0 ") + x);
    }
    try {
        c->Execute(QStringLiteral("delete from Tags where preview=1") + x);
        c->Execute(QStringLiteral("update Tags set deleted = 0 where deleted=1") + x);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("TTagSupport.rollback.2"), &e);
        c->Execute(QStringLiteral("delete from Tags where preview<>0") + x);
        c->Execute(QStringLiteral("update Tags set deleted = 0 where deleted<>0") + x);
    }
}

void TTagSupport::GetUncommittedTagIDs(QList<int>& list)
{
    list.clear();
    list.reserve(500);
    // Three sources are merged: tags with staged or deleted assignments, live staged tags, and
    // tags whose committed assignment belongs to a main title that is itself still staged.
    for (const char* sql :
         {" select distinct tagid from tagrel where preview=1 or deleted=1",
          " select distinct tagid from tags where deleted = 0 and preview=1 ",
          " select distinct tagrel.tagid  from tagrel, title  where tagrel.deleted = 0     and tagrel.preview = 0"
          "    and title.deleted = 0    and title.main=1    and title.preview=1    and tagrel.trackid = title.trackid "}) {
        auto q = OpenQuery(TQueryMode::ReadOnly, QLatin1String(sql));
        for (; !q->Eof(); q->Next()) {
            const int id = q->Fields(0)->AsInteger();
            // Binary search keeps the list sorted and free of duplicates: with 3 and 9 present, 5
            // goes in before 9, while a second 9 is skipped.
            auto it = std::lower_bound(list.begin(), list.end(), id);
            if (it == list.end() || *it != id)
                list.insert(it, id);
        }
    }
}

// Counts rows, not distinct tags: renaming a committed tag to an unused name adds two, the old row
// marked deleted and the staged new one. Libraries are not counted.
int TTagSupport::GetNumberOfUncommittedTags()
{
    const QString x = GetLibraryTagCondition();
    return QueryCount(QStringLiteral("select count(*) as anz from tags where (preview=1 or deleted=1) ") + x)
        + QueryCount(QStringLiteral("select count(*) as anz from tagrel where (preview=1 or deleted=1) ") + x);
}

// ---------------------------------------------------------------- tag texts

void TTagSupport::ParseTagNames(const QString& text, TTagList& list)
{
    QString t = TrimControls(text);
    t.replace(QLatin1Char(','), QLatin1Char('\n'));
    t.remove(QLatin1Char('~'));
    t.remove(QLatin1Char('('));
    t.remove(QLatin1Char(')'));
    t.replace(QLatin1Char('+'), QLatin1Char('\n'));
    t.replace(QLatin1Char(' '), QLatin1Char('\n'));
    list.clear();
    if (t.isEmpty())
        return;
    QStringList lines = t.split(QLatin1Char('\n'));
    // A line break at the very end ends the last line; it opens no new one.
    if (t.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (const QString& l : lines)
        list.append({l, 0});
    SortTagList(list);
}

QString TTagSupport::TagNamesToText(const TTagList& list)
{
    TTagList copy = list;
    SortTagList(copy);
    QStringList names;
    for (const TTagEntry& e : copy)
        names << e.Name;
    return TrimControls(names.join(QLatin1Char(' ')));
}

// Replaces the names in an expression by tag ids and keeps the operators. If rock, pop and jazz
// have the ids 4, 7 and 9, "rock+(pop,jazz)" becomes "4+(7,9)". Blanks alone between two names
// count as "+", so "rock pop" becomes "4+7".
QString TTagSupport::NormalizeTagExpression(const QString& expression, bool createMissing)
{
    QString e = expression;
    // The sign @ stands for the system prefix, and such names may contain blanks. In an expression
    // with @, blanks are therefore masked as character 1 so that they do not separate names; they
    // are put back once the names are split.
    if (e.contains(QLatin1Char('@')))
        e.replace(QLatin1Char(' '), QChar(1));
    e = TrimControls(e);

    const QString separators = QStringLiteral(" ()+,/~");
    TTagList names;
    QStringList runs;
    QString name, run;
    for (QChar ch : e) {
        if (separators.contains(ch)) {
            if (!name.isEmpty()) {
                // The entry runs[i] holds the operators in front of names[i]. When the expression
                // starts directly with a name, an empty run is added to keep the two lists
                // aligned.
                if (runs.size() <= names.size())
                    runs << QString();
                names.append({name, 0});
                name.clear();
            }
            run += ch;
        } else {
            if (!run.isEmpty()) {
                const QString trimmed = run.trimmed();
                runs << (trimmed.isEmpty() ? QStringLiteral("+") : trimmed);
                run.clear();
            }
            name += ch == QLatin1Char('@') ? SystemNamePrefix() : QString(ch);
        }
    }
    if (!name.isEmpty()) {
        if (runs.size() <= names.size())
            runs << QString();
        names.append({name, 0});
    }
    // Operators behind the last name, such as closing parentheses, belong to no following name and
    // are appended at the end.
    const QString closing = run.trimmed();
    for (TTagEntry& n : names)
        n.Name.replace(QChar(1), QLatin1Char(' '));
    if (createMissing) {
        GetTagIDs(names, true);
    } else {
        // Each name is resolved in a list of its own, because GetTagIDs throws at the first
        // unknown one and the names after it would get no id.
        for (TTagEntry& n : names) {
            if (n.Id != 0 || n.Name.isEmpty())
                continue;
            TTagList one{n};
            try {
                GetTagIDs(one, false);
                n.Id = one.first().Id;
            } catch (const EMelomark&) {
                // The tag does not exist: no title carries it.
                n.Id = 0;
            }
        }
    }
    QString result;
    for (int i = 0; i < names.size(); ++i)
        result += runs.value(i) + QString::number(names[i].Id);
    return result + closing;
}

// Turns each id into a subselect on tagrel and each operator into its SQL word: "4+7" becomes the
// condition for 4, AND, the condition for 7. Parentheses are passed through. Expects the output of
// NormalizeTagExpression and throws on characters that cannot occur there.
QString TTagSupport::BuildTagFilter(const QString& tableName, bool includePreview, const QString& expression,
                                    bool includeDeleted)
{
    QString table = tableName.trimmed();
    // Accepts "title" and "title." alike; an empty name leaves trackid unqualified.
    if (!table.isEmpty() && !table.endsWith(QLatin1Char('.')))
        table += QLatin1Char('.');
    const QString d = includeDeleted ? QString() : QStringLiteral(" and tagx.deleted = 0");
    const QString p = includePreview ? QString() : QStringLiteral(" and tagx.preview = 0");
    auto condition = [&](const QString& id) {
        return QStringLiteral(" (") + table + QStringLiteral("trackid in  (     select tagx.trackid from tagrel tagx "
                                                             "     where tagx.tagid = ")
            + id + QStringLiteral("        ") + d + p + QStringLiteral("  ) ) ");
    };
    QString out, id;
    for (QChar ch : expression) {
        // A canonical expression holds ids, operators, parentheses and the
        // separators typed between names, nothing else; any other character
        // (a quote, a letter, "=" or ";") would change what the statement does.
        if (!QStringLiteral("-0123456789+,~() /\t").contains(ch))
            throw EMelomark(QStringLiteral("Invalid character \"%1\" in tag expression \"%2\"").arg(QString(ch), expression));
        if (ch == QLatin1Char('-') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) {
            id += ch;
            continue;
        }
        if (!id.isEmpty()) {
            out += condition(id);
            id.clear();
        }
        out += ch;
    }
    // An id at the very end has no character behind it to close it in the loop.
    if (!id.isEmpty())
        out += condition(id);
    // Replacing only now is possible because the subselect text contains no comma, plus or tilde
    // of its own.
    out.replace(QLatin1Char(','), QStringLiteral(" OR "));
    out.replace(QLatin1Char('+'), QStringLiteral(" AND "));
    out.replace(QLatin1Char('~'), QStringLiteral(" NOT "));
    return out;
}
