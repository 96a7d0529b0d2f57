/*
 * Runs a backup from start to end: checks the folders, writes the library's extra data into the
 * target, syncs the music folder and writes the protocol. The preparation steps collect the files
 * they create in Exclusions, which the sync then receives, so they must run before it is built. A
 * failing step is counted and listed while the run goes on, and its errors are added to those of
 * the sync in the totals. Cancel() sets a shared flag that the steps look at and also tells a sync
 * that already exists. The options are stored through one table of names and members.
 */
#include "maintenance/BackupRun.h"

#include "core/AppFolders.h"
#include "core/FastMD5.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/TagSupport.h"
#include "maintenance/LibraryCopy.h"
#include "maintenance/StatusBackup.h"
#include "player/PlayInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

constexpr const char* kSender = "TBackupDirectoryForm";

const TTranslator tr("TBackupDirectoryForm");

// Brings a folder to one spelling: "/mnt/b", "/mnt//b" and "/mnt/b/" all become "/mnt/b/", while
// the root "/" stays as it is. An empty path would turn into "/", so Run() tests for empty before
// calling this.
QString WithSlash(const QString& f)
{
    const QString c = QDir::cleanPath(f);
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

struct TOptionField {
    const char* name;
    bool TBackupOptions::*member;
};

// Load, Save, Set and Names all walk this table, so an option without a row here is neither stored
// nor settable by name. The name is also the key in the settings store; renaming it loses the
// stored choice.
const TOptionField kOptionFields[] = {
    {"CompareOnlySizeAndDate", &TBackupOptions::CompareOnlySizeAndDate},
    {"IgnoreReadonlyFlag", &TBackupOptions::IgnoreReadonlyFlag},
    {"RemoveEmptyDirectories", &TBackupOptions::RemoveEmptyDirectories},
    {"RemoveOrphanedFiles", &TBackupOptions::RemoveOrphanedFiles},
    {"CheckFreeDiskSpace", &TBackupOptions::CheckFreeDiskSpace},
    {"BackupTags", &TBackupOptions::BackupTags},
    {"BackupStats", &TBackupOptions::BackupStats},
    {"BackupTitleStats", &TBackupOptions::BackupTitleStats},
    {"AutoCalcMD5", &TBackupOptions::AutoCalcMD5},
    {"BackupLastPlayed", &TBackupOptions::BackupLastPlayed},
    {"BackupDatabase", &TBackupOptions::BackupDatabase},
    {"LogAdded", &TBackupOptions::LogAdded},
    {"LogUnchanged", &TBackupOptions::LogUnchanged},
    {"LogDeleted", &TBackupOptions::LogDeleted},
    {"LogErrors", &TBackupOptions::LogErrors},
    {"LogOverwritten", &TBackupOptions::LogOverwritten},
};

} // namespace

void TBackupOptions::Load()
{
    // Fallbacks come from a fresh object, so a missing key resets the option to its declared
    // default and does not keep the value this object held before.
    const TBackupOptions defaults;
    for (const TOptionField& f : kOptionFields)
        this->*f.member = TDBRegistry::ReadBool(QLatin1String(TBackupRun::kSection), QLatin1String(f.name), defaults.*f.member);
}

void TBackupOptions::Save() const
{
    for (const TOptionField& f : kOptionFields)
        TDBRegistry::WriteBool(QLatin1String(TBackupRun::kSection), QLatin1String(f.name), this->*f.member);
}

bool TBackupOptions::Set(const QString& name, bool value)
{
    for (const TOptionField& f : kOptionFields) {
        // Case is ignored here, while Save() uses the spelling of the table as key.
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            this->*f.member = value;
            return true;
        }
    }
    return false;
}

QStringList TBackupOptions::Names()
{
    QStringList r;
    for (const TOptionField& f : kOptionFields)
        r << QLatin1String(f.name);
    return r;
}

unsigned TBackupOptions::LogFlags() const
{
    // Combines one bit per chosen list; with the declared defaults these are the bits for
    // overwritten, deleted and errors.
    return (LogAdded ? TSyncDirectories::cLogAdded : 0u) | (LogUnchanged ? TSyncDirectories::cLogUnchanged : 0u)
        | (LogOverwritten ? TSyncDirectories::cLogOverwritten : 0u) | (LogDeleted ? TSyncDirectories::cLogDeleted : 0u)
        | (LogErrors ? TSyncDirectories::cLogErrors : 0u);
}

QString TBackupRun::ProtocolFileName() { return GetApplicationDataFolder() + QStringLiteral("BackupLog.txt"); }

bool TBackupRun::FolderHasEntries(const QString& folder)
{
    // Hidden and system entries count too, so a folder holding just a dot file is not taken for
    // empty.
    return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool TBackupRun::TargetConfirmed(const QString& target)
{
    // The key is the hash of the normalised path, so a trailing slash makes no difference. It must
    // be built exactly as in SetTargetConfirmed, or the stored answer is not found.
    return TDBRegistry::ReadBool(QStringLiteral("Settings/BackupDir/Checked"), WideStringMD5Hex(WithSlash(target)).toUpper(), false);
}

void TBackupRun::SetTargetConfirmed(const QString& target)
{
    TDBRegistry::WriteBool(QStringLiteral("Settings/BackupDir/Checked"), WideStringMD5Hex(WithSlash(target)).toUpper(), true);
}

void TBackupRun::Cancel()
{
    // The flag is set even when there is no sync yet: during preparation it makes step() skip what
    // is left and keeps Run() from starting the sync.
    m_cancelled = true;
    if (Sync)
        Sync->Cancel();
}

// Runs one preparation step so that its failure does not end the backup. The exception text goes
// behind the prefix into the error list, for example: Backup tags failed: Cannot create folder
// "/mnt/b/.Melomk.tag".
void TBackupRun::step(const char* where, const char* prefix, const std::function<void()>& f)
{
    if (m_cancelled)
        return;
    // Position and maximum of -1 stand for no known progress and clear what the previous step
    // reported.
    if (OnProgress)
        RunLogged([&] { OnProgress(-1, -1); });
    try {
        f();
    } catch (const std::exception& e) {
        // A step ended by Cancel is no failure: the run reports it cancelled.
        if (m_cancelled) {
            LogException(kSender, QLatin1String(where), &e);
            return;
        }
        ++PreparationErrors;
        LogException(kSender, QLatin1String(where), &e);
        PreparationErrorLines << QLatin1String(prefix) + QString::fromUtf8(e.what());
    }
}

// Each option has its own step, so a failed tag export does not keep the library file from being
// copied.
void TBackupRun::prepare()
{
    const auto status = [&](const QString& s) {
        if (OnStatus)
            RunLogged([&] { OnStatus(s); });
    };
    const TBackupOptions& o = Options;
    if (o.BackupTags) {
        step("BackupTags", "Backup tags failed: ", [&] {
            status(tr("Schlagworte/Bibliotheken werden gesichert..."));
            const QString folder = Target + QStringLiteral(".Melomk.tag");
            if (!QDir().mkpath(folder))
                throw EMelomark(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
            TTagSupport::ExportTaggedFiles(folder + QLatin1Char('/'), nullptr, &Exclusions, OnProgress);
        });
    }
    if (o.BackupStats) {
        step("BackupStats", "Backup stats failed: ", [&] {
            status(tr("Status der Alben und Interpreten wird gesichert..."));
            TStatusBackup::WriteStatusFiles(Target + QStringLiteral("Stats/"), &Exclusions);
        });
    }
    if (o.BackupTitleStats) {
        step("BackupStats", "Backup stats failed: ", [&] {
            status(tr("Status der Alben und Interpreten wird gesichert..."));
            if (!QDir().mkpath(Target + QStringLiteral("Stats")))
                throw EMelomark(QStringLiteral("Cannot create folder \"%1\"").arg(Target + QStringLiteral("Stats")));
            const QString file = Target + QStringLiteral("Stats/$TitleStatus.txt");
            // Listed before the file is written, so that it is excluded from the sync even if
            // writing fails halfway.
            Exclusions << file;
            TStatusBackup::BackupTrackStatus(file, o.AutoCalcMD5, GlobalConnection, nullptr,
                                             [this] { return m_cancelled.load(); }, OnProgress);
        });
    }
    if (o.BackupLastPlayed) {
        step("BackupPlayinfo", "Backup playinfo failed: ", [&] {
            const QString file = Target + QStringLiteral("$playInfo.txt");
            Exclusions << file;
            TPlayInfo::BackupPlayInfo(file);
        });
    }
    if (o.BackupDatabase) {
        step("BackupDatabase", "Backup database failed: ", [&] {
            // Raised inside the step, so a closed library becomes a counted error and the music
            // folder is still synced.
            if (!GlobalConnection)
                throw EMelomark(QStringLiteral("The library is not open"));
            const QString db = GlobalConnection->Database;
            DatabaseCopy = Target + QFileInfo(db).fileName();
            // The journal name is excluded along with the copy, as SQLite keeps a "-journal" file
            // beside a database.
            Exclusions << DatabaseCopy << DatabaseCopy + QStringLiteral("-journal");
            // The committed state, read over a connection of its own: the
            // user's open edit stays open and is not part of the copy.
            CopyLibraryFile(db, DatabaseCopy, &m_cancelled);
        });
    }
}

void TBackupRun::Run()
{
    QElapsedTimer clock;
    clock.start();
    // Everything from an earlier run is cleared before the first check. If a check raises, the
    // counters read 0, because they fall back to that without a Sync.
    m_cancelled = false;
    PreparationErrors = 0;
    PreparationErrorLines.clear();
    Exclusions.clear();
    DatabaseCopy.clear();
    FinalStatus.clear();
    Sync.reset();
    if (Source.isEmpty() || !QFileInfo(Source).isDir())
        throw EMelomark(tr("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(Source));
    // A missing target is created; whether that worked shows in the isDir() test that follows.
    QDir().mkpath(Target);
    if (Target.isEmpty() || !QFileInfo(Target).isDir())
        throw EMelomark(tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(Target));
    Source = WithSlash(QFileInfo(Source).absoluteFilePath());
    Target = WithSlash(QFileInfo(Target).absoluteFilePath());
    {
        // Canonical paths resolve symbolic links, so nesting is also found when one folder is
        // reached through a link. They are empty for a path that does not exist, hence the checks
        // above come first. Both directions are tested: a target inside the source would be copied
        // into itself.
        const QString rs = QFileInfo(Source).canonicalFilePath(), rt = QFileInfo(Target).canonicalFilePath();
        if (TSyncDirectories::IsSameOrBelow(rs, rt) || TSyncDirectories::IsSameOrBelow(rt, rs))
            throw EMelomark(tr("Quell- und Zielverzeichnis dürfen nicht ineinander liegen: \"%1\", \"%2\"").arg(Source, Target));
    }
    // Stored after validation, so a rejected folder does not replace the last usable one.
    TDBRegistry::WriteString(QLatin1String(kSection), QStringLiteral("SourcePath"), Source);
    TDBRegistry::WriteString(QLatin1String(kSection), QStringLiteral("TargetPath"), Target);
    if (OnStatus)
        RunLogged([&] { OnStatus(tr("Vorbereiten...")); });
    prepare();
    // Same-named files of the source must neither overwrite the fresh files
    // nor let them count as orphans.
    const QStringList fresh = Exclusions;
    // Walks a copy because the loop appends to Exclusions itself. With source "/music/" and target
    // "/mnt/b/", the entry "/mnt/b/$playInfo.txt" adds "/music/$playInfo.txt".
    for (const QString& f : fresh)
        if (f.startsWith(Target))
            Exclusions << Source + f.mid(Target.size());
    TSyncDirectories::TCheckFreeSpace check;
    // With the option off, check stays an empty function. With it on but no handler set, the
    // answer is false. Note the order: the sync passes free before needed, the handler takes
    // needed before free.
    if (Options.CheckFreeDiskSpace) {
        check = [this](TSyncDirectories&, qint64 free, qint64 needed) {
            return OnCheckFreeSpace ? OnCheckFreeSpace(Target, needed, free) : false;
        };
    }
    // Built even after a cancel, so that the lines below can use its lists and counters. The
    // comparison option goes in negated.
    Sync = std::make_unique<TSyncDirectories>(Source, check, nullptr, OnProgress, OnStatus, Exclusions, Options.LogFlags(),
                                              Options.RemoveEmptyDirectories, Options.RemoveOrphanedFiles,
                                              Options.IgnoreReadonlyFlag, !Options.CompareOnlySizeAndDate, Target);
    Sync->OnConfirmOrphans = OnConfirmOrphans;
    Sync->OnFileBytes = OnFileBytes;
    if (!m_cancelled)
        Sync->Run();
    // Takes over a cancel that the sync itself knows of, so that the final status is right.
    if (Sync->Cancelled())
        m_cancelled = true;
    // Sorted for the protocol; the order of processing is lost.
    Sync->DeletedList.sort();
    Sync->AddedList.sort();
    Sync->OverwrittenList.sort();
    Sync->UnchangedList.sort();
    ElapsedMs = clock.elapsed();
    if (m_cancelled)
        FinalStatus = tr("Vorgang wurde abgebrochen.");
    else if (ErrorCount() > 0)
        FinalStatus = tr("Sicherung mit Fehlern abgeschlossen.");
    else
        FinalStatus = tr("Sicherung erfolgreich abgeschlossen.");
    // A protocol that cannot be written is logged and changes neither the status nor the error
    // count of a finished backup.
    try {
        WriteProtocol();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WriteProtocol"), &e);
    }
}

QStringList TBackupRun::SummaryLines() const
{
    const QString labels[5] = {tr("Nicht geändert"), tr("Hinzugefügt: "), tr("Überschrieben"), tr("Gelöscht"), tr("Fehler")};
    const int values[5] = {Unchanged(), Added(), Overwritten(), Deleted(), ErrorCount()};
    qsizetype longest = 0;
    for (const QString& l : labels)
        longest = std::max(longest, l.size());
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        QString l = labels[i];
        // The second label brings its own colon and space, so it gets no further colon.
        if (i != 1)
            l += QLatin1Char(':');
        // Two spaces are added per character missing to the longest label. With the German texts
        // the longest has 14 characters, so "Fehler" with 6 gets 2 * (14 - 6) = 16 spaces before
        // the tab.
        lines << l + QString(2 * (longest - labels[i].size()), QLatin1Char(' ')) + QLatin1Char('\t')
                + QString::number(values[i]);
    }
    return lines;
}

void TBackupRun::WriteProtocol() const
{
    const QLocale loc;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList lines;
    lines << loc.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(now.time(), QLocale::LongFormat)
            + QStringLiteral(": ") + FinalStatus
          << QString();
    // The count is passed apart from the paths, so the heading shows the full number even when the
    // list holds fewer entries.
    const auto section = [&](const QString& header, int count, const QStringList& paths) {
        lines << header + loc.toString(count);
        lines << paths;
        lines << QString();
    };
    static const QStringList none;
    section(tr("Nicht geändert") + QStringLiteral(": "), Unchanged(), Sync ? Sync->UnchangedList : none);
    section(tr("Hinzugefügt: "), Added(), Sync ? Sync->AddedList : none);
    section(tr("Überschrieben") + QStringLiteral(": "), Overwritten(), Sync ? Sync->OverwrittenList : none);
    section(tr("Gelöscht") + QStringLiteral(": "), Deleted(), Sync ? Sync->DeletedList : none);
    // Works on a copy: errors of the preparation and the sync are merged and sorted here while the
    // members stay untouched.
    QStringList errors = PreparationErrorLines;
    if (Sync)
        errors << Sync->ErrorList;
    errors.sort();
    section(tr("Fehler") + QStringLiteral(": "), ErrorCount(), errors);
    lines << QString();
    if (Options.BackupTags)
        lines << tr("Schlagworte gesichert in Verzeichnis: %1").arg(Target + QStringLiteral(".Melomk.tag/"));
    if (Options.BackupStats)
        lines << tr("Status der Alben/Interpreten gesichert in Verzeichnis: %1").arg(Target + QStringLiteral("Stats/"));
    if (Options.BackupTitleStats)
        lines << tr("Status der Titel gesichert in Datei: %1").arg(Target + QStringLiteral("Stats/$TitleStatus.txt"));
    if (Options.BackupLastPlayed)
        lines << tr("Zuletzt gespielte Titel gesichert in Datei: %1").arg(Target + QStringLiteral("$playInfo.txt"));
    if (Options.BackupDatabase)
        lines << tr("Datenbank gesichert in Datei: %1").arg(DatabaseCopy);
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // Each UTF-16 unit is written low byte first, whatever the byte order of the machine: "ä"
    // (U+00E4) becomes E4 00. Surrogate pairs come out as two units.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    // QSaveFile replaces the old protocol at commit(), so a failed write leaves the previous one
    // in place.
    QSaveFile f(ProtocolFileName());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(ProtocolFileName(), f.errorString()));
}
