/*
 * Carries the main window's state between plain structs and the stored settings: one function
 * fills the start values, another writes the end values, and both must agree on section, entry
 * name and value type. Most entries go through the Registry functions; the id lists and
 * FileSystemView go through TDBRegistry. The picture clean-up and the close query take their tests
 * and questions as callbacks. The only state kept here is the read-only password.
 */
#include "mainwindow/WindowState.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const kSender = "TMainForm";
const QString kSettings = QStringLiteral("Settings");
const QString kPlaying = QStringLiteral("Settings\\Playing");
const QString kExplorer = QStringLiteral("Storage\\Explorer");
const QString kMru = QStringLiteral("MRU\\Playlist");
} // namespace

// The fallbacks repeat the member defaults of TWindowStartValues, so change both together. A flag
// that WriteWindowEndValues stores as 1 or 0 is read as an integer here, and one stored as a
// Boolean is read as a Boolean.
TWindowStartValues ReadWindowStartValues()
{
    TWindowStartValues v;
    v.HighlightScan = RegistryReadIntegerDefault(kPlaying, QStringLiteral("HighlightScan"), 20);
    v.ContinuousPlaying = RegistryReadIntegerDefault(kPlaying, QStringLiteral("ContinuousPlaying"), 1) != 0;
    v.UseHighlightScan = RegistryReadIntegerDefault(kPlaying, QStringLiteral("UseHighlightScan"), 0) != 0;
    v.StopAtPlaylistEnd = RegistryReadIntegerDefault(kPlaying, QStringLiteral("StopAtPlaylistEnd"), 0) != 0;
    v.Shuffle = RegistryReadBoolDefault(kSettings, QStringLiteral("Shuffle"), false);
    const QString dirs = RegistryReadStringDefault(kExplorer, QStringLiteral("LastDirectories"), QString());
    // SkipEmptyParts matters for a missing entry: splitting an empty string would otherwise give
    // one empty directory name.
    v.LastDirectories = dirs.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    v.ExtendedTreeInfo = RegistryReadIntegerDefault(kExplorer, QStringLiteral("ExtendedTreeInfo"), 1) != 0;
    v.ShowYearColumn = RegistryReadIntegerDefault(kExplorer, QStringLiteral("ShowYearColumn"), 0) != 0;
    v.ShowEmptyAlbum = RegistryReadIntegerDefault(kExplorer, QStringLiteral("ShowEmptyAlbum"), 0) != 0;
    v.EditHeight = RegistryReadIntegerDefault(kExplorer, QStringLiteral("EditHeight"), 253);
    v.AllowTagBackup = RegistryReadIntegerDefault(kSettings, QStringLiteral("AllowTagBackup2"), 1) != 0;
    v.ShowPE = RegistryReadBoolDefault(kSettings, QStringLiteral("ShowPE"), true);
    v.QuickSearch = RegistryReadBoolDefault(kSettings, QStringLiteral("QuickSearch"), true);
    v.ShowTreeFilter = RegistryReadBoolDefault(kSettings, QStringLiteral("ShowTreeFilter"), false);
    v.ActivePageIndex = RegistryReadIntegerDefault(kSettings, QStringLiteral("ActivePageIndex"), 0);
    v.TreeWidth = RegistryReadIntegerDefault(kSettings, QStringLiteral("pnlTreeView"), 250);
    v.ReplayInfoWidth = RegistryReadIntegerDefault(kSettings, QStringLiteral("pnlReplayInfo"), 0);
    v.PlayDetailsFormVisible = RegistryReadBoolDefault(kSettings, QStringLiteral("PlayDetailsFormVisible"), false);
    return v;
}

void WriteWindowEndValues(const TWindowEndValues& v)
{
    RegistryWriteInteger(kExplorer, QStringLiteral("EditHeight"), v.EditHeight);
    RegistryWriteInteger(kExplorer, QStringLiteral("ExtendedTreeInfo"), v.ExtendedTreeInfo ? 1 : 0);
    RegistryWriteInteger(kExplorer, QStringLiteral("ShowYearColumn"), v.ShowYearColumn ? 1 : 0);
    RegistryWriteInteger(kExplorer, QStringLiteral("ShowEmptyAlbum"), v.ShowEmptyAlbum ? 1 : 0);
    RegistryWriteString(kExplorer, QStringLiteral("LastDirectories"), v.LastDirectories.mid(0, 10).join(QLatin1Char('\t')));
    RegistryWriteInteger(kPlaying, QStringLiteral("ContinuousPlaying"), v.ContinuousPlaying ? 1 : 0);
    RegistryWriteInteger(kPlaying, QStringLiteral("UseHighlightScan"), v.UseHighlightScan ? 1 : 0);
    RegistryWriteInteger(kPlaying, QStringLiteral("StopAtPlaylistEnd"), v.StopAtPlaylistEnd ? 1 : 0);
    RegistryWriteBoolean(kSettings, QStringLiteral("ShowPE"), v.ShowPE);
    RegistryWriteInteger(kSettings, QStringLiteral("PlaylistDetailHeight"), v.PlaylistDetailHeight);
    RegistryWriteInteger(kSettings, QStringLiteral("pnlTreeView"), v.TreeWidth);
    RegistryWriteInteger(kSettings, QStringLiteral("pnlReplayInfo"), v.ReplayInfoWidth);
    RegistryWriteInteger(kSettings, QStringLiteral("ActivePageIndex"), v.ActivePageIndex);
    // The key is deleted first because the list is rewritten from scratch: after a change from
    // three tabs to one, Item2 and Item3 would otherwise stay in the store.
    RegistryDeleteKey(QStringLiteral("Settings\\UndockedTabs"));
    RegistryWriteInteger(QStringLiteral("Settings\\UndockedTabs"), QStringLiteral("Count"), int(v.UndockedTabs.size()));
    for (int i = 0; i < v.UndockedTabs.size(); ++i)
        RegistryWriteString(QStringLiteral("Settings\\UndockedTabs"), QStringLiteral("Item%1").arg(i + 1), v.UndockedTabs[i]);
    RegistryWriteBoolean(kSettings, QStringLiteral("PlayDetailsFormVisible"), v.PlayDetailsFormVisible);
    RegistryWriteBoolean(kSettings, QStringLiteral("QuickSearch"), v.QuickSearch);
    TDBRegistry::WriteDBBool(kSettings, QStringLiteral("FileSystemView"), v.FileSystemView);
}

QList<int> ParseIdList(const QString& text)
{
    QList<int> ids;
    // Order and duplicates are kept. The entries 5, x, an empty one and 7 give the list 5, 7:
    // split skips the empty part, and x fails toInt, as does a number too large for int.
    for (const QString& part : text.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QString JoinIdList(const QList<int>& ids, int keep)
{
    QStringList parts;
    // Ids past keep are dropped from the end, so those that must survive belong at the front; a
    // keep of 0 gives an empty text.
    for (int i = 0; i < ids.size() && i < keep; ++i)
        parts << QString::number(ids[i]);
    return parts.join(QLatin1Char('\t'));
}

QList<int> ReadIdList(const QString& name) { return ParseIdList(TDBRegistry::ReadDBString(kExplorer, name, QString())); }

void WriteIdList(const QString& name, const QList<int>& ids) { TDBRegistry::WriteDBString(kExplorer, name, JoinIdList(ids)); }

void SaveLastExternalPlaylists(const QStringList& files)
{
    // Entries are numbered from I0, so 35 files write I0 to I29. Older entries above the new Count
    // are not deleted, but the reader stops at Count.
    const int count = int(qMin<qsizetype>(30, files.size()));
    RegistryWriteInteger(kMru, QStringLiteral("Count"), count);
    for (int k = 0; k < count; ++k)
        RegistryWriteString(kMru, QStringLiteral("I%1").arg(k), files[k]);
}

QStringList ReadLastExternalPlaylists()
{
    QStringList files;
    // A stored Count is forced into range before it drives the loop: -4 becomes 0 and 500 becomes
    // 30.
    const int count = qBound(0, RegistryReadIntegerDefault(kMru, QStringLiteral("Count"), 0), 30);
    for (int k = 0; k < count; ++k) {
        const QString f = RegistryReadStringDefault(kMru, QStringLiteral("I%1").arg(k), QString());
        if (!f.isEmpty())
            files << f;
    }
    return files;
}

bool TakeStartupVersionCheck(bool allowVersionCheck)
{
    const int count = RegistryReadIntegerDefault(kSettings, QStringLiteral("FirstVersionCheckCount"), 0);
    // The first start checks even when allowVersionCheck is false. With it true, counts 0 to 4
    // answer true and are stored as 1 to 5, so the sixth start finds 5 and answers false. With it
    // false, the second start finds 1 and already answers false.
    if (count == 0 || (allowVersionCheck && count < 5)) {
        RegistryWriteInteger(kSettings, QStringLiteral("FirstVersionCheckCount"), count + 1);
        return true;
    }
    return false;
}

int CleanupPictureFiles(const QString& folder, const std::function<bool(const QString& path)>& namedByLibrary)
{
    // Needed before QDir is used: a QDir made from an empty path means the current working
    // directory, whose files would then be up for deletion.
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : files) {
        const QString path = fi.filePath();
        bool named = false;
        try {
            // An empty namedByLibrary leaves named false, so each listed file would be removed;
            // pass a real test such as MetaDataNamesFile.
            named = namedByLibrary && namedByLibrary(path);
        } catch (...) {
            // When the library cannot answer, the file stays.
            LogCaught();
            named = true;
        }
        if (named)
            continue;
        if (QFile::remove(path))
            ++removed;
        else
            WriteLog(kSender, LOG_WARN, QStringLiteral("CleanupPictureFiles: cannot delete %1").arg(path));
    }
    return removed;
}

bool MetaDataNamesFile(const QString& path)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select count(*) as anz from MetaData where filename = ? or sourcefilename = ?");
    // The path is bound once for each placeholder; a match in either column is enough to keep the
    // file.
    q->Params = {path, path};
    q->Open();
    return !q->IsEmpty() && q->FieldByName(QStringLiteral("anz"))->AsInteger() > 0;
}

namespace {
QString& readOnlyPassword()
{
    static QString password;
    return password;
}
} // namespace

QString ReadOnlyPassword() { return readOnlyPassword(); }
void SetReadOnlyPassword(const QString& password) { readOnlyPassword() = password; }

bool FormCloseQuery(const TCloseQueryInput& in)
{
    // A read-only session needs a yes from the password callback, and without a callback the close
    // is refused. This test applies even when InitFailed is set, which skips the other refusals.
    if (in.ReadOnly && !(in.AskReadOnlyPassword && in.AskReadOnlyPassword()))
        return false;
    if (!in.InitFailed && in.Playing && in.QueryCloseApp && !in.QueryCloseApp())
        return false;
    // Runs after the two questions, so a No there leaves the background jobs alone. JobRunning is
    // a plain value filled in before the call, so stopping jobs here does not change the next
    // test.
    if (in.StopBackgroundJobs)
        RunLogged(in.StopBackgroundJobs);
    if (!in.InitFailed && in.JobRunning)
        return false;
    if (!in.InitFailed && in.SavePlaylists && !in.SavePlaylists())
        return false;
    // Reached only when nothing refused the close, so a cancelled save does not end the editing.
    if (in.EndEditing)
        RunLogged(in.EndEditing);
    return true;
}
