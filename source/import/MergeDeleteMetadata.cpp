// Metadata files (pictures, play lists, other files) deleted from disk at
// once, together with their MetaData rows. A file is deleted only by the
// exact path a row holds.
#include "import/Merge.h"

#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace {

const TTranslator Tr("TMerge");

// 0 when the file is gone, else the errno of the failure.
int RemoveFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) == 0)
        return 0;
    return errno == 0 ? EIO : errno;
}

QString RowName(TMP3UniDACQuery& q)
{
    const QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("sourcefilename"))->AsString() : f;
}

void CommitIntermediate(TMergeContext& m)
{
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    if (m.OnIntermediateCommit)
        m.OnIntermediateCommit();
}

// Elapsed and remaining time of a run, reported at most once a second.
void ReportTime(TMergeContext& m, double done, double& lastReport)
{
    if (!m.OnTimeUpdate || done <= 0)
        return;
    const double now = DatabaseNow();
    if (now - lastReport < 1.0 / 86400.0)
        return;
    lastReport = now;
    const double elapsed = now - m.JobStartTime;
    m.OnTimeUpdate(elapsed, elapsed / done * (1.0 - done));
}

} // namespace

void TMergeContext::DeleteMetadataByFileName(const QString& fileName)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from MetaData where filename = ? collate unicode_ci or sourcefilename = ? collate unicode_ci");
    q->Params = {fileName, fileName};
    q->Open();
    // The lookup ignores letter case, the file system does not: a row naming
    // "Cover.jpg" does not register "cover.jpg", which may be another file.
    auto registers = [&]() {
        return q->FieldByName(QStringLiteral("filename"))->AsString() == fileName
            || q->FieldByName(QStringLiteral("sourcefilename"))->AsString() == fileName;
    };
    bool any = false;
    bool committed = false;
    for (q->First(); !q->Eof(); q->Next()) {
        if (!registers())
            continue;
        any = true;
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() == 0)
            committed = true;
    }
    if (!any) {
        // A file the library does not know is not ours to delete.
        WriteLog("TMerge", LOG_WARN, QStringLiteral("DeleteMetadataByFileName: not registered, file kept: ") + fileName);
        return;
    }

    if (!committed) {
        // Delete from the end, so that removing a row never moves the cursor back.
        bool fileGone = false;
        for (int i = q->RecordCount(); i >= 1; --i) {
            q->SetRecNo(i);
            if (!registers())
                continue;
            if (!fileGone && SafeFileExists(fileName)) {
                WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Trying to delete: ") + fileName);
                if (const int err = RemoveFile(fileName))
                    throw EMelomark(Tr("Datei \"%1\" konnte nicht gelöscht werden.").arg(fileName) + QLatin1Char(' ')
                                    + GetOSErrorText(err));
            }
            fileGone = true;
            q->Delete();
        }
        return;
    }
    for (q->First(); !q->Eof(); q->Next()) {
        if (!registers() || q->FieldByName(QStringLiteral("deleted"))->AsInteger() != 0)
            continue;
        q->Edit();
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
        try {
            q->Post();
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("DeleteMetadataByFileName"), &e);
            q->Cancel();
            q->Delete();
        }
    }
}

void TMergeContext::DeleteMetadataFiles(bool images, bool playlists, bool otherFiles, const QString& condition, QStringList* list,
                                 bool listOnly, bool keepFiles)
{
    AbortFlag = 0;
    QSet<QString> handled;
    QString clause;
    if (!playlists)
        clause = QStringLiteral(" where isPlaylist = 0");
    if (!condition.trimmed().isEmpty())
        clause += (clause.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + condition;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from metadata ") + clause;
    q->Open();
    JobStartTime = DatabaseNow();
    double lastReport = 0;
    const int rows = q->RecordCount();
    // Rows are visited by number: a removed row makes room for the next one.
    int rec = 1;
    auto keepRow = [&]() { ++rec; };
    auto removeRow = [&]() {
        q->Delete();
        CommitIntermediate(*this);
    };
    for (int n = 0; rec <= q->RecordCount(); ++n) {
        q->SetRecNo(rec);
        if (OnProgress)
            OnProgress(n, rows);
        ReportTime(*this, double(n) / qMax(rows, 1), lastReport);
        if (AbortFlag)
            break;
        const QString name = RowName(*q);
        // Names that differ in letter case are different files here: each
        // is handled on its own, never taken for the other.
        const QString& key = name;
        if (handled.contains(key)) {
            if (listOnly)
                keepRow();
            else
                removeRow();
            continue;
        }
        const QString ext = QFileInfo(name).suffix();
        const bool image = IsImageExtension(ext);
        const bool playlist = IsPlaylistFile(name);
        const bool chosen = (images && image) || (playlists && playlist) || (otherFiles && !image && !playlist);
        if (!chosen) {
            keepRow();
            continue;
        }
        handled.insert(key);
        if (listOnly) {
            if (list)
                list->append(name);
            keepRow();
            continue;
        }
        if (!SafeFileExists(name)) {
            if (list)
                list->append(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(name));
            removeRow();
            continue;
        }
        if (keepFiles) {
            removeRow();
            continue;
        }
        WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Trying to delete (1): ") + name);
        if (const int err = RemoveFile(name)) {
            if (list)
                list->append(Tr("Datei \"%1\" konnte nicht gelöscht werden.").arg(name) + QLatin1Char(' ') + GetOSErrorText(err));
            keepRow();
            continue;
        }
        removeRow();
    }
    if (OnProgress)
        OnProgress(-1, -1);
}
