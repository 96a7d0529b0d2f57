#include "mainwindow/MetaEntries.h"

#include "core/TextUtils.h"
#include "database/Query.h"

#include <QFileInfo>

bool IsMetaPictureExtension(const QString& extension)
{
    static const QStringList pictures{"JPG", "JPEG", "JPE", "JP2", "J2K", "JPC", "JPF", "RAW", "BMP",
                                      "TIFF", "TIF", "PCX", "PNG", "PSD", "GIF", "DAT"};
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
        const int n = int(list.Files.size());
        const int dataType = q->FieldByName(QStringLiteral("DataType"))->AsInteger();
        if (q->FieldByName(QStringLiteral("main"))->AsInteger() == 1 && (dataType == 2 || mainIndex == -1))
            mainIndex = n;
        const QString base = info.completeBaseName();
        const bool picture = IsMetaPictureExtension(info.suffix());
        const auto take = [&](int& slot, bool isFolder, bool isCover) {
            if (isFolder || (slot == -1 && picture)) {
                folderSeen = true;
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
        list.Files << file;
        list.RowIds << q->FieldByName(QStringLiteral("row_id"))->AsInteger();
        TField* size = q->FieldByName(QStringLiteral("filesize"));
        list.Sizes << (size && !size->IsNull() ? FormatFileSize(true, size->Value().toLongLong()) : QStringLiteral("? KB"));
    }
    list.MainIndex = mainIndex;
    list.DefaultIndex = mainIndex != -1 ? mainIndex : exact != -1 ? exact : prefix != -1 ? prefix : 0;
    return list;
}
