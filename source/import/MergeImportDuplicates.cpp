// The import step's duplicate search steps (a twin's checksum and acoustic
// id), its title-row append query and the pictures it takes from a file.
#include "import/Merge.h"

#include "core/AppFolders.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString RowFile(TMP3UniDACQuery& q)
{
    QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    if (f.isEmpty())
        f = q.FieldByName(QStringLiteral("sourcefilename"))->AsString();
    return f;
}

int SearchTitle(const QString& title, TDebugAdoQuery& found, int keyMode, const QString& condition)
{
    return LocateByName(QStringLiteral("title"), title, found, QStringLiteral("TrackNameCI"), QStringLiteral("TrackNameKey"),
                        keyMode, condition);
}

} // namespace

// ---- duplicate search steps -------------------------------------------------------

bool TMergeImportStep::CheckDupMD5(const QString& file, TDebugAdoQuery& found, QString& condition, int& k, int keyMode)
{
    if (C.FileMD5.isEmpty())
        C.FileMD5 = C.GetMD5Sum(file, true);
    QString existingMD5 = found.FieldByName(QStringLiteral("md5sum"))->AsString();
    const QString existingFile = RowFile(found);
    if (existingMD5.isEmpty() && !existingFile.isEmpty() && QFileInfo::exists(existingFile))
        existingMD5 = C.GetMD5Sum(existingFile, true);
    if (!C.FileMD5.isEmpty() && existingMD5.compare(C.FileMD5, Qt::CaseInsensitive) == 0)
        return true;
    // Without a checksum of the new file nothing tells the contents apart.
    if (C.CreateDupsOnPUIDDiff || C.FileMD5.isEmpty())
        return false;
    if (GetActiveSimilarityFactor() != 1.0) {
        SetActiveSimilarityFactor(1.0);
        k = SearchTitle(C.FID3Title, found, keyMode, condition);
    }
    if (k != LocateNotFound) {
        condition += QStringLiteral(" and  (MD5Sum = '%1') ").arg(EscapeSQLText(C.FileMD5));
        k = SearchTitle(C.FID3Title, found, keyMode, condition);
    }
    return false;
}

void TMergeImportStep::CheckDupPuid(const QString& file, const QString& puid, TDebugAdoQuery& found, QString& condition, int& k,
                          int keyMode)
{
    // The engine's tag access holds no lock between reading a file and this
    // step, so other tag users are not blocked while ids are measured.
    try {
        QString p = puid.trimmed();
        QString q = found.FieldByName(QStringLiteral("puid"))->AsString().trimmed();
        const QString existingFile = RowFile(found);
        const bool existingExists = !existingFile.isEmpty() && QFileInfo::exists(existingFile);
        const QString storedMD5 = found.FieldByName(QStringLiteral("md5sum"))->AsString();
        QString existingMD5 = storedMD5;
        auto computeMD5s = [&] {
            try {
                if (C.FileMD5.isEmpty())
                    C.FileMD5 = C.GetMD5Sum(file, true);
                if (existingMD5.isEmpty() && existingExists)
                    existingMD5 = C.GetMD5Sum(existingFile, true);
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("Could not compute MD5Sums"), &e);
            }
        };
        bool bothMeasured = false;
        if (p.isEmpty()) {
            computeMD5s();
            TMergeContext::TAcousticId mine;
            if (C.CalcFilePuid(file, mine)) {
                p = mine.Puid;
                m_stepPuid = mine.Puid;
                m_stepPuidState = mine.State;
            }
            if (q.isEmpty() && existingExists) {
                bothMeasured = true;
                TMergeContext::TAcousticId theirs;
                if (C.CalcFilePuid(existingFile, theirs))
                    q = theirs.Puid;
            }
        }
        if (!p.isEmpty() && q.isEmpty() && existingExists && !bothMeasured) {
            TMergeContext::TAcousticId theirs;
            if (C.CalcFilePuid(existingFile, theirs))
                q = theirs.Puid;
        }
        bool sameContent = false;
        if (p.isEmpty() || q.isEmpty()) {
            computeMD5s();
            if (C.FileMD5.isEmpty() || existingMD5.isEmpty())
                throw EMelomark(QCoreApplication::translate(
                    "TMerge", "Die MD5-Prüfsummen konnten nicht berechnet werden. Bitte prüfen Sie, ob die Dateien im "
                              "Zugriff sind!"));
            sameContent = C.FileMD5.compare(existingMD5, Qt::CaseInsensitive) == 0;
            // The row at hand has this very content; when its checksum was
            // never stored, a search by checksum would lose it and the same
            // recording would become a second title.
            if (sameContent && storedMD5.isEmpty())
                return;
        }
        if ((!p.isEmpty() && !q.isEmpty() && p != q) || sameContent) {
            if (GetActiveSimilarityFactor() != 1.0) {
                SetActiveSimilarityFactor(1.0);
                k = SearchTitle(C.FID3Title, found, keyMode, condition);
            }
            if (k != LocateNotFound) {
                condition += sameContent ? QStringLiteral(" and  (MD5Sum = '%1') ").arg(EscapeSQLText(C.FileMD5))
                                         : QStringLiteral(" and  (Puid = '%1') ").arg(EscapeSQLText(p));
                k = SearchTitle(C.FID3Title, found, keyMode, condition);
            }
        }
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("CheckDupPuid"), &e);
        throw;
    }
}

// ---- title rows -------------------------------------------------------------------

TDebugAdoQuery& TMergeImportStep::TitleAppendQuery()
{
    // Every posted row stays in the query's memory: a fresh query now and
    // then keeps a long run small. A query of a connection that was opened
    // again, or one left in the middle of an append, is not used again.
    constexpr int kRenewAfter = 256;
    if (!m_titleAppend || m_titleAppendConnection != GlobalConnection || m_titleAppendPosts >= kRenewAfter ||
        m_titleAppend->State() != TDataSetState::Browse) {
        m_titleAppend.reset();
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from title where 1 = 0");
        q->Open();
        m_titleAppend = std::move(q);
        m_titleAppendConnection = GlobalConnection;
        m_titleAppendPosts = 0;
    }
    ++m_titleAppendPosts;
    return *m_titleAppend;
}

// ---- content and name --------------------------------------------------------------

void TMergeImportStep::ExtractFilePictures(int artistId, int albumId)
{
    if (albumId == -1)
        return;
    try {
        TID3Access& tags = C.TagAccess();
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid || tags.FileName.isEmpty())
            return;
        const bool ansi = C.UseAnsiEncodingForFilename;
        const QString folder = GetFiledataFolder() + MakeValidFilename(C.FID3Artist, ansi, false) + QLatin1Char('/') +
                               MakeValidFilename(C.FID3Album, ansi, false) + QLatin1Char('/');
        if (!QDir().mkpath(folder)) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("ExtractFilePictures: cannot create %1").arg(folder));
            return;
        }
        QList<TPictureFile> files;
        a->ExtractPictures(folder, files);
        for (const TPictureFile& p : files) {
            // A picture the album has already (same content) is not kept twice.
            if (C.AppendPlaylistToMetadata(2, artistId, albumId, p.FileName, false, false, false, false) == -1)
                QFile::remove(p.FileName);
        }
    } catch (const std::exception& e) {
        // The title is imported all the same; only its pictures are missing.
        LogException("TMerge", QStringLiteral("ExtractFilePictures(%1, %2)").arg(artistId).arg(albumId), &e);
    }
}

