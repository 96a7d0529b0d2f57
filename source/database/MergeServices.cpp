/*
 * Passes artist and album renames and the preview copy to the installed merge engine, and removes
 * secondary name rows itself. Without an engine the renames throw, while the preview copy is made
 * here with plain queries. The engine sits in one shared holder that SetMergeServices replaces.
 */
#include "database/MergeServices.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"

namespace {

std::shared_ptr<IMergeServices>& Installed()
{
    static std::shared_ptr<IMergeServices> s;
    return s;
}

} // namespace

IMergeServices* MergeServices() { return Installed().get(); }
// Replacing the services releases the previous ones, so a raw pointer from MergeServices should be
// fetched for each use and not kept.
void SetMergeServices(std::shared_ptr<IMergeServices> services) { Installed() = std::move(services); }

void MergeDeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition,
                              int folderId, const QString& ciName, const QVariantList& extraParams)
{
    // Bound values keep the statement text the same from name to name, so
    // an import prepares it once.
    QString cond = QStringLiteral(" where main = 0 and %1 = ? %2").arg(ciColumn, GetNameCollation(ciColumn));
    // Values must be added in the order of their "?" marks: name, then folder, then those of the
    // extra condition.
    QVariantList params{ciName};
    if (table.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0 && folderId != -1) {
        // "+": the name's index finds the rows; a folder's can hold thousands.
        cond += QStringLiteral(" and +folderid = ? ");
        params << folderId;
    }
    cond += QLatin1Char(' ') + extraCondition;
    params += extraParams;
    const bool isTitle = table.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
    auto q = CreateQuery(TQueryMode::Editable);
    q->Params = params;
    q->SQL = QStringLiteral("delete from %1").arg(table) + cond + QStringLiteral(" and preview = 1");
    q->ExecSQL();
    q->SQL = QStringLiteral("update %1 set deleted = 1%2").arg(table, isTitle ? QStringLiteral(", resolved = 1") : QString())
        + cond + QStringLiteral(" and preview = 0");
    q->ExecSQL();
}

void MergeRenameArtist(int artistId, int targetArtistId, bool clearOnlineData, const QString& newName)
{
    // The name is filled in last, because a later arg call would replace a "%3" inside it.
    WriteLog("TMerge", LOG_INFO, QStringLiteral("RenameArtist(%1, %2, %3)").arg(artistId).arg(targetArtistId).arg(newName));
    IMergeServices* m = MergeServices();
    if (!m)
        throw EMelomark(QStringLiteral("RenameArtist: no merge engine available"));
    m->RenameArtist(artistId, targetArtistId, clearOnlineData, newName);
}

void MergeRenameAlbum(int artistId, int albumId, bool markReviewed, bool copyToPreview, bool clearOnlineData,
                      bool compilation, const QString& newName, int folderId)
{
    IMergeServices* m = MergeServices();
    if (!m)
        throw EMelomark(QStringLiteral("RenameAlbum(%1, %2): no merge engine available").arg(newName, QString::number(albumId)));
    m->RenameAlbum(artistId, albumId, markReviewed, copyToPreview, clearOnlineData, compilation, newName, folderId);
}

void MergeCopyAlbumToPreview(int albumId)
{
    if (IMergeServices* m = MergeServices()) {
        m->CopyAlbumToPreview(albumId);
        return;
    }
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from album where albumid = %1 and main=1 and deleted=0 and preview=0").arg(albumId);
    q->Open();
    // Without a committed row there is nothing to copy, and no event is raised.
    if (q->IsEmpty())
        return;
    auto copy = CreateQuery(TQueryMode::Editable);
    // A condition that is never true opens the table's columns without rows, which is all that
    // Append needs.
    copy->SQL = QStringLiteral("select * from album where 1=0");
    copy->Open();
    copy->Append();
    CopyFieldValues(*q, *copy);
    // Must follow the copy, which has just brought over the source's preview = 0.
    copy->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    copy->Post();
    // The original is marked only after the copy has been posted, so a failed Post leaves it as it
    // was.
    q->Edit();
    q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    q->Post();
    // Raised last, so listeners that read the album find both changes posted.
    LibraryEvents().PreviewAlbums({albumId});
}
