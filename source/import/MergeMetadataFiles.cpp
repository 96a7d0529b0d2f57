// Side files of the library (play lists, pictures, other files) as MetaData
// rows of an artist, an album or neither; one row per file and content.
#include "import/Merge.h"

#include "core/FastMD5.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"

#include <QFileInfo>

namespace {

// An empty string counts as not given, but -1 and 0 do count, so code that treats -1 as "none" has
// to test for it separately.
bool Given(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().isEmpty(); }

} // namespace

// Returns the new DataID, or -1 when a live row already covers the file. The lookup goes by
// content first, then by path; a hit may update the owner or add a copy row, and only a miss
// creates a regular row.
int TMergeContext::AppendPlaylistToMetadata(int dataType, const QVariant& artistId, const QVariant& albumId, const QString& path,
                                     bool registerCopy, bool deleted, bool duplicate, bool committed)
{
    const bool playlist = IsPlaylistFile(path);
    // Limits the lookup to one owner, so the same picture may have a row for each of two albums.
    // Another dataType leaves the search open to all rows.
    QString typeCond;
    switch (dataType) {
    case 1: typeCond = QStringLiteral("and DataType = 1 and Artistid = %1").arg(artistId.toInt()); break;
    case 2: typeCond = QStringLiteral(" and DataType = 2 and Albumid = %1").arg(albumId.toInt()); break;
    case 3: typeCond = QStringLiteral(" and DataType = 3"); break;
    default: break;
    }
    // Such a play list is looked up across all owners, which lets the branch below hand its row to
    // a new one.
    if (playlist && !duplicate)
        typeCond.clear();
    // Qt gives 0 for a file that does not exist.
    const qint64 size = QFileInfo(path).size();
    QString md5;
    // Play lists get no sum and are recognised by their path alone.
    if (!playlist) {
        try {
            // A file from LargeFileLimit upwards is summed even when deleted is set; a smaller one
            // is then left without a sum.
            if (size >= LargeFileLimit)
                md5 = LargeFileMD5(path);
            else if (!deleted)
                md5 = FileMD5Hex(path);
        } catch (const std::exception& e) {
            // The row is still registered; the empty sum sends the lookup to the path instead.
            LogException("TMerge", QStringLiteral("AppendPlaylistToMetadata: MD5 of ") + path, &e);
            md5.clear();
        }
    }
    // Outlives the call, so the sum is there for later use; it is empty for play lists and after a
    // failed read.
    FileMD5 = md5;

    auto found = CreateQuery(TQueryMode::Editable);
    bool have = false;
    // A file registered as deleted is not looked up at all, so each such call adds a row.
    if (!deleted) {
        if (!md5.isEmpty()) {
            found->SQL = QStringLiteral("select * from MetaData where md5sum = ? and deleted = 0 ") + typeCond;
            found->Params = {md5};
            found->Open();
            have = !found->IsEmpty();
        }
        // A file with a sum that matched nothing skips the path search: new content at a known
        // path gets a row of its own.
        if (!have && (playlist || md5.isEmpty())) {
            // The loop stops at the first hit with the query still open, since the code below
            // reads and edits that row.
            for (const char* col : {"filename", "sourcefilename"}) {
                found->Close();
                // The index is case-blind; the path itself must match exactly,
                // since names differing in case are different files here.
                found->SQL = QStringLiteral("select * from MetaData where deleted = 0 and %1 = ? collate unicode_ci and %1 = ? ")
                                 .arg(QLatin1String(col))
                    + typeCond;
                found->Params = {path, path};
                found->Open();
                if ((have = !found->IsEmpty()))
                    break;
            }
        }
    }
    if (have) {
        // Tells the file itself from another file with equal content; only the first row found is
        // compared.
        const bool samePath = found->FieldByName(QStringLiteral("filename"))->AsString() == path
            || found->FieldByName(QStringLiteral("sourcefilename"))->AsString() == path;
        if (samePath) {
            // Only play lists change owner here; a row marked as duplicate keeps the one it has.
            if (playlist && !duplicate && !found->FieldByName(QStringLiteral("isDuplicate"))->AsBoolean()) {
                try {
                    const bool albumDiffers = Given(albumId) && albumId.toInt() != found->FieldByName(QStringLiteral("AlbumID"))->AsInteger();
                    const bool artistDiffers = Given(artistId) && artistId.toInt() != found->FieldByName(QStringLiteral("ArtistID"))->AsInteger();
                    if (albumDiffers || artistDiffers) {
                        found->Edit();
                        // An id of -1 never overwrites a stored owner: with artist 7 and album -1
                        // only ArtistID is written.
                        if (Given(albumId) && albumId.toInt() != -1)
                            found->FieldByName(QStringLiteral("AlbumID"))->SetAsInteger(albumId.toInt());
                        if (Given(artistId) && artistId.toInt() != -1)
                            found->FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(artistId.toInt());
                        found->Post();
                    }
                } catch (const std::exception& e) {
                    LogException("TMerge", QStringLiteral("AppendPlaylistToMetadata"), &e);
                }
            }
        } else if (registerCopy) {
            // Equal content at another path becomes a copy of the found row. It is stored with
            // deleted = 1, so the lookups above, which ask for deleted = 0, pass over it.
            auto copy = CreateQuery(TQueryMode::Editable);
            // The condition is never true: the query supplies the columns for Append without
            // loading a row.
            copy->SQL = QStringLiteral("select * from MetaData where 1 = 0");
            copy->Open();
            copy->Append();
            CopyFieldValues(*found, *copy);
            // These values must follow CopyFieldValues, or the copied ones would replace them.
            copy->FieldByName(QStringLiteral("filename"))->SetAsString(QString());
            copy->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(path);
            copy->FieldByName(QStringLiteral("isDuplicate"))->SetAsBoolean(duplicate);
            copy->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            copy->FieldByName(QStringLiteral("preview"))->SetAsInteger(committed ? 0 : 1);
            copy->FieldByName(QStringLiteral("main"))->SetAsInteger(0);
            copy->Post();
        }
        // Also returned when a copy row was written, so -1 does not mean that the table is
        // unchanged.
        return -1;
    }
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from MetaData where 1 = 0");
    q->Open();
    q->Append();
    const int dataId = GetNewDataID();
    auto set = [&](const char* n, const QVariant& v) { q->FieldByName(QLatin1String(n))->SetValue(v); };
    set("DataID", dataId);
    set("DataType", dataType);
    set("ArtistID", !Given(artistId) || artistId.toInt() == -1 ? QVariant() : QVariant(artistId.toInt()));
    set("AlbumID", Given(albumId) ? QVariant(albumId.toInt()) : QVariant());
    // A row registered as committed names its file as a commit would have.
    set("filename", KeepFileInPlace || committed ? path : QString());
    set("sourcefilename", path);
    set("filesize", size);
    set("MD5Sum", md5);
    set("isDuplicate", duplicate ? 1 : 0);
    set("isPlaylist", playlist ? 1 : 0);
    set("preview", committed ? 0 : 1);
    set("deleted", deleted ? 1 : 0);
    q->Post();
    return dataId;
}
