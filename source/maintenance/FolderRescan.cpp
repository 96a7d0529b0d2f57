/*
 * Empties the library and fills it again from the folders of an archive, with a copy of the
 * database file kept for a failed run. RescanArchive checks the base, commits pending work and
 * makes the copy; run then clears the tables, imports the folders through one shared TMerge,
 * restores the side files and commits. That order matters, as the tag restore works from a map of
 * titles already imported. Settings files in the folders decide which of them are imported and
 * how. Errors in restoring side files end up as warnings in the result, while a failed commit
 * raises and makes RescanArchive bring the copy back.
 */
#include "maintenance/FolderRescan.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "core/WatchSuspension.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"
#include "maintenance/LibraryCopy.h"
#include "maintenance/StatusBackup.h"
#include "player/PlayInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sqlite3.h>

namespace {

constexpr const char* kSender = "TRescanFolderForm";

const TTranslator tr("TRescanFolderForm");

QString WithSlash(const QString& f) { return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'); }

// A byte order mark decides the encoding; without one the text is tried as UTF-8 first.
QString DecodeText(const QByteArray& raw)
{
    if (raw.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(raw.mid(2));
    if (raw.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(raw.mid(2));
    const QByteArray body = raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString s = utf8.decode(body);
    // hasError tells something only after the conversion above has run. A single invalid byte
    // turns the whole text to Latin-1, so a lone E4 byte still reads as "ä" instead of a
    // replacement character.
    return utf8.hasError() ? QString::fromLatin1(body) : s;
}

// Melomk.ini wins when both files exist, and the two are not merged: a key missing there is not
// looked up in Melomk.inf. An empty result means that the folder has neither.
QString SettingsFile(const QString& folder)
{
    const QString ini = WithSlash(folder) + QStringLiteral("Melomk.ini");
    if (QFileInfo(ini).isFile())
        return ini;
    const QString inf = WithSlash(folder) + QStringLiteral("Melomk.inf");
    return QFileInfo(inf).isFile() ? inf : QString();
}

// Missing, empty and non-numeric values all give def, as toInt reports them through ok:
// "SortOrder=abc" with def 0 yields 0.
int IntSetting(const QString& folder, const char* key, int def)
{
    bool ok = false;
    const int v = TFolderRescan::FolderSetting(folder, QLatin1String(key), QString::number(def)).toInt(&ok);
    return ok ? v : def;
}

// Goes depth first and adds a folder before entering it. Folders without a settings file are
// entered too, since one further down may carry one. Symbolic links are left out, so a link to a
// parent cannot make the recursion endless.
void Walk(const QString& folder, QStringList& found)
{
    const QFileInfoList subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& fi : subs) {
        if (fi.isHidden())
            continue;
        const QString s = WithSlash(fi.absoluteFilePath());
        if (!SettingsFile(s).isEmpty())
            found << s;
        Walk(s, found);
    }
}

} // namespace

// The first match in the section wins. A key present without a value returns an empty string, not
// def; def stands for no settings file, one that cannot be opened, or a missing key.
QString TFolderRescan::FolderSetting(const QString& folder, const QString& key, const QString& def)
{
    const QString file = SettingsFile(folder);
    if (file.isEmpty())
        return def;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    bool inSection = false;
    // Reads at most 1 MiB. The pattern tries \r\n before the single characters, so a Windows line
    // end does not count as two.
    for (QString line : DecodeText(f.read(1 << 20)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("MeloMK"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first equals sign separates: "MaskPath = a=b" gives "a=b". With eq > 0, lines
        // without a key are passed over.
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return def;
}

bool TFolderRescan::IsArchiveBase(const QString& folder)
{
    return !SettingsFile(folder).isEmpty() && IntSetting(folder, "BaseFolder", 0) != 0;
}

QStringList TFolderRescan::ArchiveFolders(const QString& base)
{
    QStringList found;
    Walk(WithSlash(base), found);
    return found;
}

void TFolderRescan::status(const QString& text)
{
    if (OnStatus)
        RunLogged([&] { OnStatus(text); });
}

TRescanResult TFolderRescan::RescanArchive(const QString& baseFolder)
{
    // cleanPath drops a trailing slash and WithSlash adds exactly one, because side file names are
    // appended directly to base: "/music/x/../archive" becomes "/music/archive/".
    const QString base = WithSlash(QDir::cleanPath(QFileInfo(baseFolder).absoluteFilePath()));
    if (!QFileInfo(base).isDir() || !IsArchiveBase(base))
        throw EMelomark(tr("Das angegebene Verzeichnis ist kein Melomark Musikarchiv!"));
    if (!GlobalConnection || !GlobalConnection->Connected())
        throw EMelomark(QStringLiteral("The library is not open"));

    // What was pending is committed first, then the library is copied aside.
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
    const QString dbFile = GlobalConnection->Database;
    const QString saved = dbFile + QStringLiteral(".rescan");
    // Has to follow the commit above: the copy is read over a separate connection that sees
    // committed data only, so pending edits would be missing from it and lost when it is put back.
    CopyLibraryFile(dbFile, saved);

    TSettings* settings = GlobalSettings();
    // run changes both settings. The target folder is put back only after a failure and stays at
    // base after a success; the similarity factor is put back either way.
    const QString oldTarget = settings ? settings->TargetDir : QString();
    const double oldFactor = TSettings::SimilarityFactor();
    TRescanResult r;
    // Lives until the method returns or throws, so it also spans the restore in the catch block.
    TWatchSuspension watch;
    try {
        run(base, r);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RescanArchive ") + base, &e);
        // The library goes back to its state before the run.
        RunLogged([&] {
            // Rollback and Close come before the copy: CopyLibraryFile replaces the file by a
            // rename, and a connection left open would go on using the replaced one.
            GlobalConnection->Rollback();
            GlobalConnection->Close();
            CopyLibraryFile(saved, dbFile);
            GlobalConnection->Open();
            GlobalConnection->EnsureTransaction();
        });
        QFile::remove(saved);
        if (settings) {
            settings->SetTargetDir(oldTarget);
            RunLogged([&] { settings->Save(); });
        }
        TSettings::SetSimilarityFactor(oldFactor);
        throw;
    }
    QFile::remove(saved);
    TSettings::SetSimilarityFactor(oldFactor);
    return r;
}

// Sets the shared TMerge up for one archive folder and scans it. When the settings file has a
// FolderID, the folder's row is written first, so that it exists before files are assigned to it.
// The default 9999 stands for no id: the folders table is left alone and the target is folder 1.
void TFolderRescan::rescanFolder(TMerge& m, const QString& folder)
{
    const int folderId = IntSetting(folder, "FolderID", 9999);
    const bool sampler = IntSetting(folder, "Samplerfolder", 0) != 0;
    int target = 1;
    if (folderId != 9999) {
        target = folderId;
        // Eleven values in the order of the placeholders. Both statements below take the folder id
        // as the twelfth, so one list serves update and insert; a new column must go to the same
        // position in all three.
        const QVariantList values = {IntSetting(folder, "ParentFolderID", 999),
                                     FolderSetting(folder, QStringLiteral("FolderName"), tr("Alben")),
                                     IntSetting(folder, "SortOrder", 0),
                                     IntSetting(folder, "UseGenre", 0) != 0 ? 1 : 0,
                                     IntSetting(folder, "IncludeArtist", 0) != 0 ? 1 : 0,
                                     IntSetting(folder, "IncludeAlbum", 1) != 0 ? 1 : 0,
                                     IntSetting(folder, "Subcategories", 0) != 0 ? 1 : 0,
                                     sampler ? 1 : 0,
                                     FolderSetting(folder, QStringLiteral("OverrideMask"), QString()),
                                     IntSetting(folder, "Userdefined", 0) != 0 ? 1 : 0,
                                     FolderSetting(folder, QStringLiteral("MaskPath"), QString())};
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) from folders where folderid = ? and deleted = 0");
        q->Params = {folderId};
        q->Open();
        // The row may exist already, from the default folders or from an earlier settings file
        // with the same id; the later file then decides its values.
        const bool exists = q->Fields(0)->AsInteger() > 0;
        auto u = CreateQuery(TQueryMode::Editable);
        if (exists) {
            u->SQL = QStringLiteral("update folders set parentfolderid = ?, foldername = ?, sortorder = ?, UseGenre = ?, "
                                    "IncludeArtist = ?, IncludeAlbum = ?, Subcategories = ?, SamplerFolder = ?, "
                                    "OverrideMask = ?, Userdefined = ?, MaskPath = ? where folderid = ? and deleted = 0");
            u->Params = values;
            u->Params << folderId;
        } else {
            u->SQL = QStringLiteral("insert into folders (parentfolderid, foldername, sortorder, UseGenre, IncludeArtist, "
                                    "IncludeAlbum, Subcategories, SamplerFolder, OverrideMask, Userdefined, MaskPath, "
                                    "folderid, deleted, preview) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
            u->Params = values;
            u->Params << folderId;
        }
        u->ExecSQL();
    }
    // A sampler folder with an id is its own sampler target, any other folder uses 2. FolderID 12
    // gives 12 and 12 with Samplerfolder=1, but target 12 and sampler target 2 without it.
    const int samplerTarget = (folderId != 9999 && sampler) ? folderId : 2;
    // Targets 3 and 4 switch both MD5 options on whatever the settings say.
    const bool fixedMD5 = target == 3 || target == 4;
    TSettings* s = GlobalSettings();
    m.SetMD5Check(fixedMD5 || (s && s->CalcMD5Audio));
    m.CalcMD5 = fixedMD5 || (s && s->CalcMD5);
    m.SetUseFolderInfoFiles(true);
    // The same TMerge serves folder after folder, so whatever depends on the folder must be set
    // anew before each scan.
    m.SetImportTargetFolder(target);
    m.SetSamplerFolder(samplerTarget);
    m.SetUntaggedFolder(4);
    m.ScanFolder(folder, true, 4, samplerTarget, target);
}

// Empties the library, so it must run only after RescanArchive has made its copy. It undoes
// nothing itself: an exception leaves that to the caller.
void TFolderRescan::run(const QString& base, TRescanResult& r)
{
    TSettings* settings = GlobalSettings();
    if (settings) {
        settings->SetTargetDir(base);
        settings->Save();
    }
    TSettings::SetSimilarityFactor(1.0);

    TMerge m;
    ConfigureImportRun(m);
    m.OnStatus = OnStatus;
    m.OnProgress = OnProgress;
    m.OnFile = OnFile;
    m.OnFolder = OnFolder;
    // Set after ConfigureImportRun, so that these values replace whatever it put there.
    m.SetCommitTargetFolder(base);
    m.IgnoreReadOnlyFlag = true;
    m.SetIntegratePics(0);
    m.SetExtractPictures(false);
    m.SetCreateDupsOnDurationDiff(true);
    m.SetCreateDupsOnYearDiff(false);
    m.SetCreateDupsOnMD5Diff(false);
    m.SetCreateDupsOnPUIDDiff(false);
    m.SetUserTags(QString());
    m.SetUseLib(-1);
    m.SetNeverOverwriteExistingTitles(false);
    m.SetAnnounceFirstUnsavedChange(false);
    m.SetEasyCompareMode(false);

    status(tr("Datenbank initialisieren..."));
    // Clearing and creating the default folders must precede the loop, since rescanFolder updates
    // or adds single rows on top of them.
    m.ClearLibrary();
    m.ClearFolders(true);
    status(tr("Verfügbare Dateien werden ermittelt, bitte warten..."));
    InitDefaultFolders(false);

    const QStringList folders = ArchiveFolders(base);
    int i = 0;
    for (const QString& f : folders) {
        ++i;
        // The maximum is one more than the number of folders, the last step being the commit:
        // three folders report 1 to 3 of 4 here, and 4 of 4 follows before RunCommit.
        if (OnFolderProgress)
            RunLogged([&] { OnFolderProgress(i, int(folders.size()) + 1); });
        if (OnFolder)
            RunLogged([&] { OnFolder(f); });
        rescanFolder(m, f);
        ++r.Folders;
    }
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Counts the title rows not marked deleted after all folders are in, rather than adding up
        // results per folder.
        q->SQL = QStringLiteral("select count(*) from title where deleted = 0");
        q->Open();
        r.Files = q->Fields(0)->AsInteger();
    }

    const QString tagFolder = base + QStringLiteral(".Melomk.tag/");
    // User tags: by file name of the imported titles.
    {
        TCaseInsensitiveWideStringHashMap map(100000);
        TTagSupport::FillTitleFileMap(map);
        // An archive without this folder leaves TagFiles at 0 and adds no warning.
        if (QFileInfo(tagFolder).isDir()) {
            try {
                r.TagFiles = TTagSupport::RestoreTagBackups(tagFolder, map, true, 30);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Error restoring tags for ") + tagFolder, &e);
                r.Warnings << QStringLiteral("tags: ") + QString::fromUtf8(e.what());
            }
        }
    }
    // Play counts.
    {
        QString playInfo = base + QStringLiteral("$playInfo.txt");
        // The file in the base is preferred. Only that one is tested for existence, so the path
        // passed on may name no file.
        if (!QFileInfo::exists(playInfo))
            playInfo = tagFolder + QStringLiteral("$playInfo.txt");
        try {
            r.PlayInfo = TPlayInfo::RestorePlayInfo(playInfo).Applied;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error restoring PlayInfo for ") + playInfo, &e);
            r.Warnings << QStringLiteral("playinfo: ") + QString::fromUtf8(e.what());
        }
    }
    // Folder, artist and album status.
    try {
        TStatusBackup::RestoreStatusFiles(tagFolder);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error restoring Statusbackup for ") + tagFolder, &e);
        r.Warnings << QStringLiteral("status: ") + QString::fromUtf8(e.what());
    }

    // The commit takes the archive as it lies: nothing is moved or renamed.
    if (OnFolderProgress)
        RunLogged([&] { OnFolderProgress(int(folders.size()) + 1, int(folders.size()) + 1); });
    const TCommitOutcome outcome = RunCommit(
        m,
        [](TMerge& e) {
            e.DeleteSourceFiles = false;
            e.IgnoreReadOnlyFlag = true;
            e.SaveTags = false;
            e.SetMoveFiles(false);
            e.SetRenameFiles(false);
            e.StatusBackup = false;
        },
        TCommitOptions::CallersOnly);
    r.Committed = m.CommittedTitleCount;
    r.Failed = m.FailedTitleCount;
    m.SetAnnounceFirstUnsavedChange(true);
    // Raising here makes RescanArchive put the copied library back. The count in r.Failed is only
    // reported and not tested.
    if (outcome.Failed)
        throw EMelomark(QStringLiteral("The commit of the rescan failed: ") + outcome.Error);
    status(tr("Import abgeschlossen."));
}
