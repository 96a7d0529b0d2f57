#pragma once
// Seeding helpers of the tag and consistency-check tests.
#include "DbTestUtil.h"

#include "database/NameForms.h"
#include "database/TagSupport.h"

namespace tagtest {

inline void Exec(const QString& sql) { GlobalConnection->Execute(sql); }

// A new library holds the main library tag; tests that count tags start without it.
inline void ClearTagTables()
{
    Exec(QStringLiteral("delete from tagrel"));
    Exec(QStringLiteral("delete from tags"));
    Exec(QStringLiteral("delete from grouprel"));
    Exec(QStringLiteral("delete from taggroups"));
}

inline void AddTitle(int trackId, const QString& file, int artistId = 1, int albumId = 1, int preview = 0,
                     int deleted = 0, int main = 1, const QString& source = QString(), qint64 size = 1000,
                     double duration = 60)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where 1 = 0");
    q->Open();
    q->Append();
    q->FieldByName(QStringLiteral("trackid"))->SetAsInteger(trackId);
    q->FieldByName(QStringLiteral("artistid"))->SetAsInteger(artistId);
    q->FieldByName(QStringLiteral("albumid"))->SetAsInteger(albumId);
    q->FieldByName(QStringLiteral("TrackName"))->SetAsString(QStringLiteral("Track %1").arg(trackId));
    q->FieldByName(QStringLiteral("filename"))->SetAsString(file);
    q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(source);
    q->FieldByName(QStringLiteral("filesize"))->SetAsInteger(size);
    q->FieldByName(QStringLiteral("duration"))->SetAsFloat(duration);
    q->FieldByName(QStringLiteral("main"))->SetAsInteger(main);
    q->FieldByName(QStringLiteral("preview"))->SetAsInteger(preview);
    q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(deleted);
    q->Post();
}

inline void AddTag(int id, const QString& name, int preview = 0, int deleted = 0)
{
    Exec(QStringLiteral("insert into tags (TagID, TagName, TagKey, preview, deleted) values (%1, %2, %3, %4, %5)")
             .arg(id)
             .arg(SQLQuoted(name), SQLQuoted(name.toUpper()))
             .arg(preview)
             .arg(deleted));
}

inline void Assign(int track, int tag, int preview = 0, int deleted = 0)
{
    Exec(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) values (%1, %2, %3, %4)")
             .arg(track)
             .arg(tag)
             .arg(preview)
             .arg(deleted));
}

// "trackid:tagid:preview:deleted" of every tagrel row, sorted.
inline QStringList TagRelRows()
{
    return dbtest::Column(QStringLiteral("select trackid || ':' || tagid || ':' || preview || ':' || deleted from tagrel "
                                         "order by trackid, tagid, preview, deleted"));
}

// "tagid:name:preview:deleted" of every tags row, sorted.
inline QStringList TagRows()
{
    return dbtest::Column(QStringLiteral("select TagID || ':' || TagName || ':' || preview || ':' || deleted from tags "
                                         "order by TagID, deleted, preview"));
}

} // namespace tagtest
