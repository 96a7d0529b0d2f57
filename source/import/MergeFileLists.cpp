// The commit's space estimate, the MD5 re-check of files named twice, the
// question before an artist is renamed in a folder, and the play lists of
// changed titles.
#include "import/Merge.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/RowQueries.h"
#include "import/MergeRenameCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

// Gives the device number of the file system a path lies on, -1 for an empty path and -2 when no
// part of the path can be examined. Callers only compare the results for equality.
qint64 TMergeContext::FileSystemOf(const QString& path)
{
    if (path.isEmpty())
        return -1;
    // The nearest folder that exists decides: a target is usually not there yet.
    QString p = QFileInfo(path).absoluteFilePath();
    // For "/music/New/Album/x.mp3" with only "/music" on disk, three stat calls fail and the
    // fourth gives the device of "/music".
    for (int guard = 0; guard < 4096 && !p.isEmpty(); ++guard) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) == 0)
            return qint64(st.st_dev);
        const QString up = QFileInfo(p).path();
        // The parent of the root is the root itself, which ends the climb.
        if (up == p)
            break;
        p = up;
    }
    return -2;
}

// Adds up the pending files that will take new space and then subtracts the files marked deleted.
// The result is negative when more is freed than added.
qint64 TMergeContext::GetCommitSpaceNeeded()
{
    qint64 total = 0;
    const qint64 targetFs = FileSystemOf(CommitTargetFolder);
    for (const char* table : {"title", "MetaData"}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Title rows count only with main=1; the MetaData query has no such condition. The loop
        // reads the columns by position: 0 is filename, 1 sourcefilename, 2 filesize.
        q->SQL = QStringLiteral("select filename, sourcefilename, filesize from %1 where preview=1 and deleted=0%2")
                     .arg(QLatin1String(table), QLatin1String(qstrcmp(table, "title") == 0 ? " and main=1" : ""));
        try {
            q->Open();
            const int count = q->RecordCount();
            for (int i = 0; !q->Eof(); q->Next(), ++i) {
                if (OnProgress)
                    OnProgress(i, count);
                const qint64 sourceFs = FileSystemOf(q->Fields(1)->AsString());
                const qint64 fileFs = FileSystemOf(q->Fields(0)->AsString());
                // When sources are deleted, a file already on the target's file system needs no
                // second copy and is not counted. When they are kept, MoveFiles alone decides.
                const bool copied = (DeleteSourceFiles && sourceFs != targetFs) || (!DeleteSourceFiles && MoveFiles);
                if (copied && sourceFs != fileFs) {
                    const qint64 size = q->Fields(2)->AsLargeInt();
                    // Sizes are rounded up to whole blocks of 4096 bytes: 1 and 4096 both count as
                    // 4096, 4097 counts as 8192. A negative size counts as 0.
                    total += (std::max<qint64>(size, 0) + 4095) / 4096 * 4096;
                }
            }
        } catch (...) {
            // The progress display is cleared before the error goes on, or it would stay at the
            // last row.
            if (OnProgress)
                OnProgress(-1, -1);
            throw;
        }
        if (OnProgress)
            OnProgress(-1, -1);
    }
    for (const char* table : {"title", "MetaData"}) {
        // The space to be freed is only a deduction, so a failed query is logged and leaves the
        // total higher. Each table runs on its own, so one failure does not lose the other's
        // share.
        RunLogged([&] {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            // The sum is taken in units of 1024 bytes and scaled back to bytes when it is
            // subtracted.
            q->SQL = QStringLiteral("select sum(filesize/1024) as fs from %1 where preview=0 and deleted=1%2")
                         .arg(QLatin1String(table), QLatin1String(qstrcmp(table, "title") == 0 ? " and main=1" : ""));
            q->Open();
            if (!q->Eof())
                total -= 1024 * q->Fields(0)->AsLargeInt();
        });
    }
    return total;
}

// Titles that name the same file, ignoring letter case, should agree on its checksum. Names with
// more than one distinct checksum are collected, and the sum is computed again from the file on
// disk.
void TMergeContext::RecheckMD5Sums(const QString& column)
{
    // The column is part of the statement: only the two file-name columns.
    const QString c = column.trimmed().toLower();
    if (c != QLatin1String("filename") && c != QLatin1String("sourcefilename"))
        throw EMelomark(QStringLiteral("RecheckMD5Sums: not a file-name column: ") + column);
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Checking MD5Sums based on ") + c);
    if (OnStatus)
        OnStatus(QCoreApplication::translate("TMerge", "Überprüfe MD5-Prüfsummen"));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select %1 from title where main=1 and deleted=0 and md5sum is not null and md5sum <> '' "
                            "and %1 is not null and %1 <> '' group by %1 collate unicode_ci having count(distinct md5sum) > 1")
                 .arg(c);
    q->Open();
    // The names are read out completely before the first update, so the updates do not change rows
    // the query is still walking through.
    QStringList names;
    for (; !q->Eof(); q->Next())
        names << q->Fields(0)->AsString();
    for (int i = 0; i < names.size(); ++i) {
        const QString& file = names.at(i);
        // A name with no file behind it keeps its stored checksums, as there is nothing to compute
        // from.
        if (QFileInfo(file).isFile()) {
            try {
                UpdateMD5SumByFileName(file, GetMD5Sum(file, true));
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("Error updating md5sum for \"%1\"").arg(file), &e);
            }
        }
        // An exception from the progress callback is logged and does not stop the remaining files.
        if (OnProgress)
            RunLogged([&] { OnProgress(i, int(names.size())); });
    }
}

// Returns true when the rename may go ahead. The user is asked only if albums here, titles in
// other folders or compilation titles are affected, and not at all once the suppress setting is
// on.
bool TMergeContext::ConfirmArtistRename(int artistId, int folderId)
{
    if (RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuppressDeleteArtistDialog"), false))
        return true;
    QString name;
    GetArtistName(artistId, name);
    auto count = [](const QString& sql) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Open();
        return q->Eof() ? 0 : q->Fields(0)->AsInteger();
    };
    const QLocale locale;
    const int albums = count(QStringLiteral("select count(*) as anz from album where artistid=%1 and main=1 and deleted = 0").arg(artistId));
    bool ask = false;
    QString text;
    // Without albums the sentence is prepared but does not itself cause a question. With 0 albums
    // and 0 titles elsewhere the method returns true silently; with 0 albums and 5 compilation
    // titles it asks and shows both sentences.
    if (albums <= 0) {
        text = QCoreApplication::translate("TMerge", "Durch das Umbenennen des Interpreten \"%1\" werden alle ihm zugeordneten Titel "
                                                     "ebenfalls umbenannt.").arg(name);
    } else {
        text = QCoreApplication::translate("TMerge", "Durch das Umbenennen des Interpreten \"%1\" werden alle ihm hier zugeordneten "
                                                     "Alben (%2 Stück) ebenfalls verschoben.")
                   .arg(name, locale.toString(albums));
        ask = true;
    }
    // Titles of this artist in other folders of each kind.
    auto otherFolders = [&](int samplerFolder) {
        // The title's album leads to its folder. The folder being worked on is left out, and
        // SamplerFolder separates ordinary folders (0) from compilations (1).
        return count(QStringLiteral("select count(*) from title t, album a, folders f where t.artistid = %1 and t.main=1 "
                                    "and t.deleted = 0 and a.albumid = t.albumid and a.main=1 and a.deleted = 0 "
                                    "and f.folderid = a.folderid and f.deleted = 0 and f.SamplerFolder = %2 and f.folderid <> %3")
                         .arg(artistId)
                         .arg(samplerFolder)
                         .arg(folderId));
    };
    const int elsewhere = otherFolders(0);
    if (elsewhere > 0) {
        text += QStringLiteral("\r\n") + QCoreApplication::translate("TMerge", "Dies betrifft auch Titel aus anderen Ordnern (%1 Titel)!")
                                              .arg(locale.toString(elsewhere));
        ask = true;
    }
    const int compilations = otherFolders(1);
    if (compilations > 0) {
        text += QStringLiteral("\r\n") +
                QCoreApplication::translate("TMerge", "Titel aus Compilations, die diesem Interpreten zugeordnet sind, werden auch "
                                                      "angepasst (%1 Titel).")
                    .arg(locale.toString(compilations));
        ask = true;
    }
    if (!ask)
        return true;
    text += QStringLiteral("\r\n\r\n") + QCoreApplication::translate("TMerge", "Möchten Sie den Interpreten umbenennen?");
    TQuestion q;
    q.Instruction = QCoreApplication::translate("TMerge", "Umbenennen bestätigen");
    q.Text = text;
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    q.VerificationText = QCoreApplication::translate("TMerge", "Diesen Dialog zukünftig nicht mehr anzeigen");
    const TQuestionAnswer a = QuestionService().Ask(q);
    // The tick is stored in the setting read at the top, so it takes effect from the next call;
    // this call follows the button.
    if (a.VerificationChecked)
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuppressDeleteArtistDialog"), true);
    return a.Button == qbYes;
}

// Replaces the committed row of each affected play list with a preview copy. A folderId of -1
// takes only lists holding a preview title, a real id adds the lists with titles in that folder,
// and -2 takes all lists.
void TMergeContext::MarkChangedPlaylists(int folderId)
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Checking changed playlists..."));
    QString cond = QStringLiteral("select distinct p.DataID from PlaylistInfo p, title t where p.deleted = 0 and t.trackid = p.trackid "
                                  "and t.main=1 and t.deleted = 0 and t.preview = 1");
    if (folderId == -2)
        cond = QStringLiteral("select distinct DataID from PlaylistInfo where deleted = 0");
    else if (folderId != -1)
        cond += QStringLiteral(" union select distinct p.DataID from PlaylistInfo p, title t, album a where p.deleted = 0 "
                               "and t.trackid = p.trackid and t.main=1 and t.deleted = 0 and a.albumid = t.albumid "
                               "and a.main=1 and a.deleted = 0 and a.folderid = %1")
                    .arg(folderId);
    auto ids = CreateQuery(TQueryMode::ReadOnly);
    ids->SQL = cond;
    ids->Open();
    // The ids are collected first because the loop below changes rows.
    QList<int> lists;
    for (; !ids->Eof(); ids->Next())
        lists << ids->Fields(0)->AsInteger();
    for (int id : lists) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from MetaData where DataID = %1 and deleted = 0 and preview = 0").arg(id);
        q->Open();
        // A list that has no live committed row is passed over, so nothing is copied for it.
        if (q->Eof())
            continue;
        auto c = CreateQuery(TQueryMode::Editable);
        // The condition matches no row: the query only provides an empty set to append to.
        c->SQL = QStringLiteral("select * from MetaData where 1=0");
        c->Open();
        mergerename::AppendCopy(*q, *c);
        const QString file = q->FieldByName(QStringLiteral("FileName"))->AsString();
        // These values replace the ones AppendCopy brought over, so they have to be set after it.
        c->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        c->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        // The source of the new row is the list's present file, or its earlier source when it has
        // no file name yet.
        c->FieldByName(QStringLiteral("SourceFilename"))
            ->SetAsString(file.isEmpty() ? q->FieldByName(QStringLiteral("SourceFileName"))->AsString() : file);
        c->FieldByName(QStringLiteral("Filename"))->SetAsString(file);
        // The copy is stored before the old row is retired, so a failing Post leaves the old row
        // as it was.
        c->Post();
        mergerename::RetireRow(*q, false);
    }
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Check changed playlists done."));
}
