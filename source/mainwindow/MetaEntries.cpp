/*
 * Loads the album's and artist's side files from the MetaData table into parallel lists, picks the
 * entry shown first, and can strip the number from an album's sole file name. LoadMetaDataEntries
 * walks the rows once and derives its default choice from marks, base names and the extension
 * test. RemoveSingleCoverNumber changes disk and database together: the file is renamed first,
 * then its row, and a failing update turns the rename back. Both work from filename and fall back
 * to sourcefilename when that is empty.
 */
#include "mainwindow/MetaEntries.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsMetaPictureExtension(const QString& extension)
{
    static const QStringList pictures{"JPG", "JPEG", "JPE", "JP2", "J2K", "JPC", "JPF", "RAW", "BMP",
                                      "TIFF", "TIF", "PCX", "PNG", "PSD", "GIF", "DAT"};
    // Upper-casing and dropping one leading dot make "jpg", ".Jpg" and "JPG" all match the same
    // list entry.
    QString e = extension.toUpper();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return pictures.contains(e);
}

TMetaEntryList LoadMetaDataEntries(int artistId, int albumId)
{
    TMetaEntryList list;
    if (artistId == -1 || albumId == -1)
        return list;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from MetaData where ((DataType = 2 and albumid = ?) or (DataType = 1 and artistid = ?)) "
                            "and deleted = 0 order by filename, sourcefilename");
    // The values bind by position, so the album id has to come first, as in the SQL text.
    q->Params = {albumId, artistId};
    q->Open();
    int mainIndex = -1, exact = -1, prefix = -1;
    // Once a "folder" picture is seen, "cover" names no longer take the place.
    bool folderSeen = false;
    for (; !q->Eof(); q->Next()) {
        QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        if (file.isEmpty())
            file = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
        const QFileInfo info(file);
        if (info.suffix().compare(QLatin1String("scn"), Qt::CaseInsensitive) == 0)
            continue;
        // The index this row gets when it is appended below. Rows skipped above add nothing, so
        // the index counts entries in the lists and not rows of the query.
        const int n = int(list.Files.size());
        const int dataType = q->FieldByName(QStringLiteral("DataType"))->AsInteger();
        // A marked album row (type 2) replaces any earlier mark, while a marked artist row counts
        // just when nothing was marked before it.
        if (q->FieldByName(QStringLiteral("main"))->AsInteger() == 1 && (dataType == 2 || mainIndex == -1))
            mainIndex = n;
        const QString base = info.completeBaseName();
        const bool picture = IsMetaPictureExtension(info.suffix());
        const auto take = [&](int& slot, bool isFolder, bool isCover) {
            if (isFolder || (slot == -1 && picture)) {
                folderSeen = true;
                // An album row may replace an earlier choice; an artist row can only fill an empty
                // slot. With album rows "back.jpg" and "folder.jpg" the slot is first 0, then 1.
                if (dataType == 2 || slot == -1)
                    slot = n;
            } else if (!folderSeen && (isCover || (slot == -1 && picture))) {
                if (dataType == 2 || slot == -1)
                    slot = n;
            }
        };
        const auto same = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
        take(exact, same(base, "folder"), same(base, "cover"));
        take(prefix, same(base.left(6), "folder"), same(base.left(5), "cover"));
        // Files, RowIds and Sizes grow together here, once for each accepted row, so one index is
        // valid in all three.
        list.Files << file;
        list.RowIds << q->FieldByName(QStringLiteral("row_id"))->AsInteger();
        TField* size = q->FieldByName(QStringLiteral("filesize"));
        list.Sizes << (size && !size->IsNull() ? FormatFileSize(true, size->Value().toLongLong()) : QStringLiteral("? KB"));
    }
    list.MainIndex = mainIndex;
    // The mark comes first, then the exact name, then the name prefix. A query without rows gives
    // 0 here, whereas unknown ids leave -1, so check that Files has entries before using the
    // index.
    list.DefaultIndex = mainIndex != -1 ? mainIndex : exact != -1 ? exact : prefix != -1 ? prefix : 0;
    return list;
}

bool RemoveSingleCoverNumber(int albumId)
{
    if (albumId == -1)
        return false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select row_id, filename, sourcefilename from MetaData where DataType = 2 and albumid = ? and deleted = 0");
    q->Params = {albumId};
    q->Open();
    if (q->Eof())
        return false;
    const int rowId = q->FieldByName(QStringLiteral("row_id"))->AsInteger();
    // The column that supplied the name is remembered, because the update at the end must write
    // the new name back to that same column.
    QString column = QStringLiteral("filename");
    QString file = q->FieldByName(column)->AsString();
    if (file.isEmpty()) {
        column = QStringLiteral("sourcefilename");
        file = q->FieldByName(column)->AsString();
    }
    // Stepping once more shows whether a second row exists; with two or more files the number may
    // tell them apart, so nothing is renamed.
    q->Next();
    if (!q->Eof() || file.isEmpty())
        return false;
    const QFileInfo info(file);
    QString base = info.completeBaseName();
    qsizetype keep = base.size();
    // Strips trailing ASCII digits: "cover12" has 7 characters, keep drops to 5 and "cover"
    // remains.
    while (keep > 0 && base.at(keep - 1).unicode() >= u'0' && base.at(keep - 1).unicode() <= u'9')
        --keep;
    // No number, or nothing but one: the name stays.
    if (keep == base.size() || keep == 0)
        return false;
    base.truncate(keep);
    // The file stays in its directory and gets its last suffix back; inner dots belong to the
    // base, so "a.b2.jpg" becomes "a.b.jpg".
    const QString target = info.dir().filePath(info.suffix().isEmpty() ? base : base + QLatin1Char('.') + info.suffix());
    if (QFileInfo::exists(target) || !info.isFile())
        return false;
    QFile f(file);
    if (!f.rename(target)) {
        WriteLog("TMainForm", LOG_WARN, QStringLiteral("RemoveSingleCoverNumber: %1 not renamed: %2").arg(file, f.errorString()));
        return false;
    }
    auto u = CreateQuery(TQueryMode::Editable);
    // A column name cannot be a bound parameter. It is put into the text here and is one of the
    // two literals chosen above.
    u->SQL = QStringLiteral("update MetaData set %1 = ? where row_id = ?").arg(column);
    u->Params = {target, rowId};
    try {
        u->ExecSQL();
    } catch (...) {
        // The row still names the old file: the file goes back to it.
        if (!QFile::rename(target, file))
            WriteLog("TMainForm", LOG_ERROR, QStringLiteral("RemoveSingleCoverNumber: %1 could not get its name %2 back").arg(target, file));
        throw;
    }
    WriteLog("TMainForm", LOG_INFO, QStringLiteral("RemoveSingleCoverNumber: %1 -> %2").arg(file, target));
    return true;
}
