// The iTunes access object: options, callbacks, progress and time estimate,
// commit batching, the compare log, the run log, timings and the connection.
#include "sync/ITunesAccess.h"
#include "core/Translator.h"
#include "sync/ITunesAccessInternal.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FilenameCache.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesIdentity.h"
#include "sync/PlistDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

namespace {

const TTranslator Tr("TiTunesAccess");

// Duplicate-free, sorted without regard to case.
QStringList SortedUnique(QStringList list)
{
    // The case-sensitive tie-break keeps exact repeats next to each other, which std::unique needs
    // because it drops only adjacent equals. Names that differ only in case both stay: "a.mp3",
    // "A.mp3", "a.mp3" gives "A.mp3", "a.mp3".
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Any name other than "AlbumFolderID" yields the sampler folder when the settings object exists,
// so this serves just these two settings. Without the object, the registry is read under the given
// name, with def for a missing value.
int SettingFolder(const char* name, int def)
{
    if (TSettings* s = GlobalSettings())
        return QLatin1String(name) == QLatin1String("AlbumFolderID") ? s->AlbumFolderID : s->SamplerAlbumFolderID;
    return RegistryReadIntegerDefault(QStringLiteral("Settings"), QString::fromLatin1(name), def);
}

} // namespace

namespace itunes {

// The result does not depend on the user's language, so log figures keep one form: 1234.5 with two
// decimals gives "1,234.50", including the group separator.
QString EnglishNumber(double value, int decimals)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// EMelomark carries its text as a QString, which is taken as it is. Any other exception only has
// the bytes of what(), read here as UTF-8.
QString ErrorText(const std::exception& e)
{
    if (const auto* m = dynamic_cast<const EMelomark*>(&e))
        return m->message();
    return QString::fromUtf8(e.what());
}

// Handlers run inside this call, so a Cancel button can set the cancel flag in the middle of a
// run. Code after a call must expect state that handlers may have changed. Without an application
// object nothing happens.
void PumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace itunes

using namespace itunes;

TiTunesAccess::TiTunesAccess()
{
    m_ownMerge = std::make_unique<TMerge>();
    m_merge = m_ownMerge.get();
    LibraryXMLFile = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("iTunesLibrary"), GetITunesLibraryFile());
    const QString backupDir = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("iTunesPlaylistBackupDir"),
                                                        GetApplicationDataFolder() + QStringLiteral("iTunesPlaylists/"));
    // A folder that cannot be created must not stop the object from being built. The path is then
    // stored anyway, with the trailing "/" that SetPlaylistBackupDir would have added.
    try {
        SetPlaylistBackupDir(backupDir);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cannot create the playlist backup folder ") + Quoted(backupDir), &e);
        PlaylistBackupDir = backupDir.endsWith(QLatin1Char('/')) ? backupDir : backupDir + QLatin1Char('/');
    }
    int albumFolder = SettingFolder("AlbumFolderID", 1);
    int samplerFolder = SettingFolder("SamplerAlbumFolderID", 2);
    // The configured folders can only be checked against an open library; without a connection the
    // values are used as read. If the check itself throws, it is logged and the ids found so far
    // stay.
    if (GlobalConnection) {
        try {
            // A folder that no longer exists is replaced by 1, and by 2 for samplers below. The
            // settings object is corrected too, so that its other readers do not meet the stale
            // id.
            if (!FolderExists(albumFolder)) {
                albumFolder = 1;
                if (TSettings* s = GlobalSettings())
                    s->AlbumFolderID = 1;
            }
            if (!FolderExists(samplerFolder)) {
                samplerFolder = 2;
                if (TSettings* s = GlobalSettings())
                    s->SamplerAlbumFolderID = 2;
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot check the import folders"), &e);
        }
    }
    CompilationFolderID = samplerFolder;
    SetCompareOnly(false);
}

TiTunesAccess::~TiTunesAccess()
{
    // The tracks and the playlist came from the application object, so they are let go before it.
    // No Flush is made here; ReleaseITunes does that and reports its failure.
    UnloadLibraryXML();
    m_libraryTracks.reset();
    m_libraryPlaylist.reset();
    m_iTunes.reset();
}

void TiTunesAccess::SetMerge(TMerge* merge)
{
    // The own engine is destroyed here, so the pointer passed in must not be the one Merge()
    // returned for it. The lent engine must outlive its use by this object and must not be null,
    // as m_merge is dereferenced without a check. Callbacks given to the earlier engine are not
    // carried over.
    m_ownMerge.reset();
    m_merge = merge;
}

void TiTunesAccess::SetOnProgress(std::function<void(int, int)> callback)
{
    // Copied first and moved second, so that both this object and the engine hold the callback.
    // DoProgress relies on this pair and calls just one of them.
    OnProgress = callback;
    m_merge->OnProgress = std::move(callback);
}

void TiTunesAccess::SetOnStatus(std::function<void(const QString&)> callback)
{
    OnStatus = callback;
    m_merge->OnStatus = std::move(callback);
}

void TiTunesAccess::SetOnTrackCount(std::function<void(int)> callback) { OnTrackCount = std::move(callback); }

void TiTunesAccess::SetCompareOnly(bool value)
{
    CompareOnly = value;
    if (value) {
        CompareLog.reserve(200000);
    } else {
        // clear() alone may keep the large buffer reserved for a compare run; squeeze() gives it
        // back before the small reserve.
        CompareLog.clear();
        CompareLog.squeeze();
        CompareLog.reserve(100);
    }
}

void TiTunesAccess::SetPlaylistBackupDir(const QString& path)
{
    // trimmed() serves only this test: a path of blanks is refused, while spaces in a real path
    // are kept.
    if (path.trimmed().isEmpty())
        throw EMelomark(QStringLiteral("Cannot create the folder \"\": no folder given"));
    const QString dir = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    if (!QDir().mkpath(dir))
        throw EMelomark(QStringLiteral("Cannot create the folder %1").arg(Quoted(dir)));
    // Assigned only after mkpath succeeded, so a throw leaves the previous folder in place. mkpath
    // also succeeds for a folder that exists already.
    PlaylistBackupDir = dir;
}

void TiTunesAccess::SetDiscText(const QString& text)
{
    // Only the ends are stripped: " CD\t" becomes "CD", while "Disc No" keeps its inner space. A
    // text of nothing but blanks ends up empty.
    QString t = text;
    while (!t.isEmpty() && (t.front().isSpace() || t.front().unicode() < 0x20))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back().isSpace() || t.back().unicode() < 0x20))
        t.chop(1);
    DiscText = t;
}

// The unit is days, not seconds, and differences are day fractions; DoProgress therefore compares
// against 0.5 / 86400.
double TiTunesAccess::Now() const
{
    return Clock ? Clock() : DateTimeToDayNumber(QDateTime::currentDateTime());
}

// ---- album names ---------------------------------------------------------------------

QString TiTunesAccess::ApplyDiscText(const QString& album) const
{
    const QString disc = TMerge::GetDiscSuffix(album, false);
    if (disc.isEmpty())
        return album;
    // The disc part's own word ("disc", "CD", …) gives way to DiscText.
    qsizetype word = 0;
    // Skips the leading letters so that only the number part is kept: for "disc 2" word stops at
    // 4, mid(4) is " 2", and with DiscText "CD" the album "Live (disc 2)" becomes "Live (CD 2)".
    while (word < disc.size() && disc.at(word).isLetter())
        ++word;
    return TMerge::GetAlbumNameWithoutDisc(album) + QStringLiteral(" (") + DiscText + disc.mid(word) + QLatin1Char(')');
}

QString TiTunesAccess::ITunesAlbumName(const QString& libraryAlbum) const
{
    if (UseDiscText)
        return ApplyDiscText(libraryAlbum);
    const QString disc = TMerge::GetDiscSuffix(libraryAlbum, false);
    if (disc.isEmpty())
        return libraryAlbum;
    return TMerge::GetAlbumNameWithoutDisc(libraryAlbum) + TMerge::GetColonSuffix(disc);
}

QString TiTunesAccess::LibraryAlbumName(const QString& album, int discNumber)
{
    // Disc 1, and also 0 or a negative number, leaves the name as it is, including a disc part it
    // may already have. From 2 on, an existing disc part is removed first so that the name never
    // carries two.
    if (discNumber < 2)
        return album;
    return TMerge::GetAlbumNameWithoutDisc(album) + QStringLiteral(" (") + DiscIDToken() + QLatin1Char(' ')
        + QString::number(discNumber) + QLatin1Char(')');
}

// ---- status, progress, commits ----------------------------------------------------------

void TiTunesAccess::ShowStatus(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TiTunesAccess::SetStatusText(const QString& text)
{
    // The text is remembered because DoProgress later shows it again with the times appended.
    // ShowStatus alone leaves StatusText untouched, so such a text is replaced at the next
    // refresh.
    StatusText = text;
    ShowStatus(text);
}

// Reports one step, estimates the time left and pumps events. Without OnProgress all of this is
// skipped, pumping included. RunStart has to be set from Now() before the first step, or the
// elapsed time is meaningless.
void TiTunesAccess::DoProgress(int position, int maximum)
{
    if (!OnProgress)
        return;
    const double now = Now();
    const double elapsed = now - RunStart;
    // Projects the average time per step onto the whole run. With 10 seconds elapsed at position 4
    // of maximum 99, 10 / 5 * 100 - 10 leaves 190 seconds. Adding 1 to the position avoids a
    // division by zero at position 0.
    const double remaining = elapsed / double(position + 1) * double(maximum + 1) - elapsed;
    if (OnTimeEstimate)
        OnTimeEstimate(elapsed, remaining);
    if (m_merge->OnTimeUpdate)
        m_merge->OnTimeUpdate(elapsed, remaining);
    // SetOnProgress puts the same callback into the engine, so only one of the two is called;
    // calling both would report each step twice.
    if (m_merge->OnProgress)
        m_merge->OnProgress(position, maximum);
    else
        OnProgress(position, maximum);
    // The time text is refreshed at most about twice a second, as half a second is 0.5 / 86400 of
    // a day; otherwise a fast run would spend its time on status updates.
    if (ShowTimeInStatus && OnStatus && now - LastStatusRefresh > 0.5 / 86400.0) {
        LastStatusRefresh = now;
        OnStatus(StatusText + QLatin1Char(' ') + Tr("Verstrichen:") + QLatin1Char(' ')
                 + QString::fromLatin1(FormatDuration(elapsed)) + QStringLiteral(", ") + Tr("Verbleibend:")
                 + QLatin1Char(' ') + QString::fromLatin1(FormatDuration(remaining)));
    }
    PumpEvents();
}

// Sends the closing -1, -1 directly instead of through DoProgress, whose estimate would divide by
// position + 1, here zero. Exceptions stop here, so that a failing callback cannot disturb the end
// of a run.
void TiTunesAccess::EndProgress()
{
    try {
        if (OnProgress)
            OnProgress(-1, -1);
    } catch (...) {
        LogCaught();
    }
}

void TiTunesAccess::CountCommit()
{
    // BeginRun sets the counter to 1, so the 500th call brings it to 501 and triggers the first
    // commit.
    if (++CommitCounter > 500) {
        CommitCounter = 0;
        // Inside a track's savepoint the commit waits for the track's end.
        if (m_trackLevel)
            m_commitPending = true;
        else
            CommitAndEnsure();
    }
}

// Commits the work so far and opens a fresh transaction for the rest of the run. Failures are
// logged, not thrown. The two steps have separate try blocks, so a failed commit still leads to
// the attempt to have a transaction open again.
void TiTunesAccess::CommitAndEnsure()
{
    m_commitPending = false;
    if (!GlobalConnection)
        return;
    try {
        GlobalConnection->MmkCommitTrans();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("MmkCommitTrans"), &e);
    }
    try {
        GlobalConnection->EnsureTransaction();
        // The commit ends the run's savepoint level along with the transaction, so it is opened
        // again here. The depth is read anew because EndRunLevel compares against it.
        if (m_runLevel) {
            GlobalConnection->BeginTrans();
            m_runDepth = GlobalConnection->SavepointDepth;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EnsureTransaction"), &e);
    }
}

void TiTunesAccess::BeginRunLevel()
{
    if (!GlobalConnection || m_runLevel)
        return;
    // The flag is set only after BeginTrans returned. If that throws, m_runLevel stays false and
    // EndRunLevel will not try to close a level that was never opened.
    GlobalConnection->BeginTrans();
    m_runLevel = true;
    m_runDepth = GlobalConnection->SavepointDepth;
}

void TiTunesAccess::EndRunLevel()
{
    if (!m_runLevel)
        return;
    m_runLevel = false;
    try {
        // A depth below the recorded one means that the level has already been closed elsewhere;
        // CommitTrans would then act on a level that is not this run's.
        if (GlobalConnection && GlobalConnection->SavepointDepth >= m_runDepth && m_runDepth > 0)
            GlobalConnection->CommitTrans();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EndRunLevel"), &e);
    }
}

void TiTunesAccess::BeginTrackLevel()
{
    // Only inside the run's level: rolling back a first level would roll
    // back everything since the last commit.
    if (!GlobalConnection || m_trackLevel || !m_runLevel)
        return;
    GlobalConnection->BeginTrans();
    m_trackLevel = true;
    m_trackDepth = GlobalConnection->SavepointDepth;
}

// Closes the track's savepoint: keep merges its changes into the run's level, otherwise they are
// rolled back and the earlier tracks of the run stay. Without an open track level the call does
// nothing, so it may follow a BeginTrackLevel that declined.
void TiTunesAccess::EndTrackLevel(bool keep)
{
    if (!m_trackLevel)
        return;
    m_trackLevel = false;
    try {
        if (GlobalConnection && GlobalConnection->SavepointDepth >= m_trackDepth && m_trackDepth > 0) {
            if (keep)
                GlobalConnection->CommitTrans();
            else
                GlobalConnection->Rollback();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EndTrackLevel"), &e);
    }
    // Makes up for a commit that CountCommit put off. Done only now that the savepoint is closed,
    // since a commit in the middle of a track would take away the chance to roll that track back.
    // It also runs after a rollback, to save the tracks before it.
    if (m_commitPending)
        CommitAndEnsure();
}

// ---- compare log, result lists, run log -----------------------------------------------

void TiTunesAccess::ResetCompareHeader(const QString& header)
{
    // The header is only stored; AddCompareLine writes it ahead of the first difference. A track
    // without differences thus leaves nothing in the log, and an empty header is never written.
    m_compareHeader = header;
    m_compareHeaderWritten = false;
}

void TiTunesAccess::AddCompareLine(const QString& line)
{
    if (!m_compareHeaderWritten && !m_compareHeader.isEmpty()) {
        CompareLog << m_compareHeader;
        m_compareHeaderWritten = true;
    }
    CompareLog << line;
}

void TiTunesAccess::AddCompareDifference(const QString& label, const QString& current, const QString& value)
{
    AddCompareLine(QLatin1Char('\t') + label + QStringLiteral(":\t") + current + QStringLiteral("\t-->\t") + value);
}

void TiTunesAccess::ClearResultLists()
{
    for (QStringList* l : {&AddedFiles, &UpdatedFiles, &UnchangedFiles, &NotImportedFiles, &FailedFiles, &RemovedFiles}) {
        l->clear();
        l->reserve(20000);
    }
    CompareLog.clear();
    CompareLog.reserve(CompareOnly ? 200000 : 100);
}

void TiTunesAccess::BeginImportBatch()
{
    if (m_batch)
        return;
    m_batch = true;
    // A lent engine may already be in batch mode for its owner. The state is remembered so that
    // EndImportBatch returns to it instead of switching the caches off regardless.
    m_batchWasOn = m_merge->UseImportCaches;
    // Set once for the batch, so that the engine has one import time for all its tracks.
    m_merge->SetImportTime(DatabaseNow());
    m_merge->SetBulkMode(true);
}

void TiTunesAccess::EndImportBatch()
{
    // The flag makes a second call harmless and is cleared before the work, so an exception below
    // does not leave the batch marked as open.
    if (!m_batch)
        return;
    m_batch = false;
    try {
        m_merge->SetBulkMode(m_batchWasOn);
        // A compare-only run changed no title, and recounts nothing either.
        if (GlobalConnection && !CompareOnly)
            UpdateAlbumTrackCount(-1, -1, -1);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EndImportBatch"), &e);
    }
}

void TiTunesAccess::BeginRun()
{
    // Assumes success; failing steps such as ReleaseITunes turn the flag to false later.
    RunCompleted = true;
    m_cancel = false;
    ClearResultLists();
    UpdatedCount = UnchangedCount = FailedCount = AddedCount = DeletedCount = 0;
    CommitCounter = 1;
    AnswerList.clear();
    Answers = TImportAnswerCounts();
    // The assignment above replaced the whole object, its list pointer included, so the pointer to
    // AnswerList has to be set again after it.
    Answers.Answers = &AnswerList;
}

QString TiTunesAccess::ITunesLogFileName() { return GetApplicationDataFolder() + QStringLiteral("iTunesLog.txt"); }

void TiTunesAccess::WriteITunesLog()
{
    const QString file = ITunesLogFileName();
    try {
        if (QFileInfo::exists(file)) {
            const QString backup = QFileInfo(file).path() + QStringLiteral("/iTunesLog.bak");
            // QFile::copy refuses to overwrite, so the old backup has to go first. If the copy
            // fails, only a warning is logged and the new log is still written.
            QFile::remove(backup);
            if (!QFile::copy(file, backup))
                WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot copy %1 to %2").arg(Quoted(file), Quoted(backup)));
        }
        QStringList lines;
        if (CompareOnly) {
            // Compare lines keep their order, because each header belongs to the lines that follow
            // it; sorting as in the sections below would tear them apart.
            lines = CompareLog;
        } else {
            lines << Tr("Protokoll des iTunes Import- bz. Exportlaufs vom %1")
                         .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
            lines << QString(80, QLatin1Char('='));
            // A section marked always prints its heading even with an empty list, so the reader
            // sees that nothing fell into it; the others vanish when empty. The lists are sorted
            // in a copy, so the public result lists keep their run order.
            auto section = [&lines](const QString& heading, const QStringList& list, bool always) {
                if (!always && list.isEmpty())
                    return;
                lines << heading << SortedUnique(list) << QString();
            };
            section(Tr("Dateien, die nicht zugeordnet werden konnten:"), FailedFiles, true);
            section(Tr("Dateien, die aktualisiert wurden:"), UpdatedFiles, true);
            section(Tr("Dateien, die nicht geändert wurden:"), UnchangedFiles, true);
            section(Tr("Dateien, die aus der iTunes Datenbank entfernt wurden:"), RemovedFiles, false);
            section(Tr("Dateien, die nicht importiert wurden:"), NotImportedFiles, false);
            section(Tr("Dateien, die übersprungen oder abgelehnt wurden, mit dem Grund:"),
                    Answers.NotImportedLines(int(AnswerList.size()), true), false);
            section(UpdateMode == 1 ? Tr("Dateien, die zur iTunes Datenbank hinzugefügt wurden:")
                                    : Tr("Dateien, die aus iTunes importiert wurden"),
                    AddedFiles, false);
        }
        QString text;
        for (const QString& l : lines)
            text += l + QStringLiteral("\r\n");
        // UTF-16 little endian with its byte-order mark, like the program's log.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        // QSaveFile writes to a temporary file and replaces the log only on commit(), so a failed
        // write leaves the previous log intact.
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(Quoted(file), f.errorString()));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WriteITunesLog"), &e);
    }
}

// ---- timings ------------------------------------------------------------------------

void TiTunesAccess::StartTiming(int category) { TimingStart[category] = GetPerfSeconds(); }

// Adds the time since StartTiming of the same category, so repeated pairs accumulate. The category
// indexes arrays of seven entries unchecked and must be 0 to 6. Pairs of different categories may
// overlap, but those of one category may not nest, as each holds a single start time.
void TiTunesAccess::StopTiming(int category)
{
    TimingSeconds[category] += GetPerfSeconds() - TimingStart[category];
    ++TimingCount[category];
}

void TiTunesAccess::LogTimings()
{
    WriteLog(kSender, LOG_DEBUG, QString(95, QLatin1Char('-')), true);
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("iTunes Export  : %1 sec. total").arg(EnglishNumber(GetPerfSeconds() - ExportStart, 2)), true);
    static const char* const kNames[7] = {"iTunes init    ", "Delete tracks  ", "Updating tags1 ", "Updating tags2 ",
                                          "Update filename", "Update compil. ", "Add tracks     "};
    // The numbers are the timing categories and index kNames; the order is that of the printed
    // lines, which puts the deletions (1) after the updates.
    for (const int c : {0, 2, 3, 4, 5, 1, 6})
        WriteLog(kSender, LOG_DEBUG,
                 QStringLiteral("%1: %2, %3 sec.")
                     .arg(QLatin1String(kNames[c]), EnglishNumber(TimingCount[c], 0), EnglishNumber(TimingSeconds[c], 2)),
                 true);
}

// ---- connection ---------------------------------------------------------------------

QString TiTunesAccess::GetITunesLibraryXMLPath(IiTunes& app)
{
    QString path;
    try {
        path = app.LibraryXMLPath();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cannot extract iTunes LibraryXMLPath"), &e);
        path.clear();
    }
    // The application may name no file or one that does not exist; the default location is then
    // used. That result may be missing as well, so it is stored only after the second check, while
    // the path is returned either way.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = GetITunesLibraryFile();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        try {
            RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("iTunesLibrary"), path);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot store iTunesLibrary"), &e);
        }
    }
    return path;
}

QString TiTunesAccess::GetPersistentID(IiTunes& app, IITObject& object)
{
    try {
        quint32 high = 0, low = 0;
        // Each half has its own try block, so a high half that cannot be read still lets the low
        // half be fetched. Exceptions of types other than EMelomark reach the outer handler and
        // give an empty id.
        try {
            high = app.ITObjectPersistentIDHigh(object);
        } catch (const EMelomark&) {
            LogCaught(LOG_DEBUG);
        }
        try {
            low = app.ITObjectPersistentIDLow(object);
        } catch (const EMelomark&) {
            LogCaught(LOG_DEBUG);
        }
        return FormatPersistentID(high, low);
    } catch (...) {
        LogCaught(LOG_INFO);
        return QString();
    }
}

QString TiTunesAccess::GetPersistentID(IITObject& object)
{
    return m_iTunes ? GetPersistentID(*m_iTunes, object) : QString();
}

void TiTunesAccess::ConnectITunes()
{
    ShowStatus(Tr("Starte iTunes..."));
    try {
        m_iTunes = CreateITunesApp();
        m_libraryPlaylist = m_iTunes->LibraryPlaylist();
        m_libraryTracks = m_libraryPlaylist->Tracks();
        if (!m_libraryTracks)
            throw EMelomark(QStringLiteral("The library playlist has no tracks collection"));
    } catch (const std::exception& e) {
        // The connection is all or nothing: whatever was obtained before the failure is released,
        // so m_iTunes is set only while playlist and tracks are too. The cause is appended to the
        // message shown to the user.
        m_libraryTracks.reset();
        m_libraryPlaylist.reset();
        m_iTunes.reset();
        throw EMelomark(Tr("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!")
                        + QStringLiteral("\r\n\r\n") + ErrorText(e));
    }
    // Bringing dialogs to the front is a convenience, so a failure here is logged and the
    // connection stays usable.
    try {
        m_iTunes->SetForceToForegroundOnDialog(true);
    } catch (...) {
        LogCaught();
    }
    LibraryXMLFile = GetITunesLibraryXMLPath(*m_iTunes);
}

void TiTunesAccess::ReleaseITunes()
{
    // Flush needs the live application object and therefore comes before the resets. If it fails,
    // the run counts as incomplete even though its tracks went through, and the objects are still
    // released. Without a connection this part is skipped.
    if (m_iTunes) {
        try {
            m_iTunes->Flush();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("iTunes could not keep the changes"), &e);
            FailedFiles << QStringLiteral("iTunes: ") + ErrorText(e);
            RunCompleted = false;
            ShowRunError(ErrorText(e));
        }
    }
    m_libraryTracks.reset();
    m_libraryPlaylist.reset();
    m_iTunes.reset();
}

void TiTunesAccess::ShowRunError(const QString& text)
{
    // Callers are already dealing with an error, as ReleaseITunes does inside its catch block; an
    // exception from the message itself would escape from there and skip the remaining cleanup.
    try {
        ShowError(text);
    } catch (...) {
        LogCaught();
    }
}
