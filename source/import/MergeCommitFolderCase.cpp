// The letter case of the library's folders in the commit run. Names that
// differ only in case are different folders here: a target folder whose
// existing parts are spelled otherwise is renamed to the new spelling (with
// everything in it, other albums included), or merged into a folder of that
// spelling where one exists already. The library's rows and the run's own
// paths follow every such move, and the journal lets the next run finish one
// that was cut short.
#include "import/MergeCommitSteps.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/RenameNoReplace.h"
#include "core/SystemUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/PlaylistRewrite.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace {

const char* const kSender = "TMerge";

QString WithSlash(const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); }
QString WithoutSlash(QString s)
{
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
QString ParentOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }
QString LastPart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// A folder itself, not a link to one: a link is the user's and keeps its name.
bool RealFolder(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry is listed under exactly this spelling (on a case-folding file
// system any spelling finds it, so its folder is asked).
bool ListedExactly(const QString& path)
{
    const QString name = LastPart(path);
    return EntriesNamedLike(ParentOf(path), name).contains(name);
}

QStringList EntriesOf(const QString& folder)
{
    QStringList r;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return r;
    while (const dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            r << name;
    }
    ::closedir(d);
    r.sort();
    return r;
}

bool TableThere(const QString& table)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase");
    q->Params = {table};
    q->Open();
    return !q->Eof() && q->Fields(0)->AsInteger() > 0;
}

} // namespace

using namespace mmkcommit;

void TMergeCommitRun::commitAdjustFolderSpelling(const QString& folder)
{
    const QString key = PathKey(folder);
    if (SpellingAdjustedFolders.contains(key))
        return;
    SpellingAdjustedFolders.insert(key);
    // Only the library's own folders, and only when files move into them:
    // the parts above the root are the user's, and files that stay where
    // they are leave their folders as they are.
    if (C.CommitTargetFolder.isEmpty() || !C.MoveFiles)
        return;
    const QString root = WithSlash(C.CommitTargetFolder);
    if (!folder.startsWith(root) || folder.size() <= root.size())
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("renaming ") + folder + QStringLiteral("..."));
    QString parent = root;
    for (const QString& part : folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString wanted = parent + part;
        // Settled once per run: two spellings of one folder within a run
        // must not turn it back and forth.
        if (!CaseSettledFolders.contains(PathKey(wanted))) {
            CaseSettledFolders.insert(PathKey(wanted));
            QStringList others = EntriesNamedLike(parent, part);
            const bool exact = others.removeAll(part) > 0;
            for (qsizetype i = others.size() - 1; i >= 0; --i)
                if (!RealFolder(parent + others.at(i)))
                    others.removeAt(i);
            if (!exact && others.size() == 1) {
                if (!commitRenameFolder(parent + others.first(), wanted))
                    return;
            } else if (!others.isEmpty()) {
                // The wanted spelling exists already, or several spellings
                // do: everything goes into the one of the wanted spelling.
                if (!exact && MakeFolders(wanted) != 0)
                    return;
                for (const QString& other : std::as_const(others))
                    commitMergeFolder(parent + other, wanted);
            }
        }
        if (!RealFolder(wanted))
            return;
        parent = wanted + QLatin1Char('/');
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
}

bool TMergeCommitRun::commitRenameFolder(const QString& from, const QString& to)
{
    commitJournalAppendFolder(from, to);
    commitJournalSync();
    const int err = RenameNoReplace(from, to);
    if (err != 0) {
        C.LastFileError = err;
        WriteLog(kSender, LOG_INFO, QStringLiteral("Folder %1 could not be renamed to %2: %3").arg(from, to, GetOSErrorText(err)));
        return false;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Folder renamed: %1 -> %2").arg(from, to));
    commitFollowFolderMove(from, to);
    return true;
}

void TMergeCommitRun::commitMergeFolder(const QString& from, const QString& to)
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Merging folder %1 into %2").arg(from, to));
    for (const QString& name : EntriesOf(from)) {
        const QString source = from + QLatin1Char('/') + name;
        const QStringList there = EntriesNamedLike(to, name);
        if (there.isEmpty()) {
            commitRenameFolder(source, to + QLatin1Char('/') + name);
        } else if (there.size() == 1 && RealFolder(source) && RealFolder(to + QLatin1Char('/') + there.first())) {
            commitMergeFolder(source, to + QLatin1Char('/') + there.first());
        } else {
            // Nothing is replaced: the entry stays where it is.
            WriteLog(kSender, LOG_INFO, QStringLiteral("Kept %1: %2 has an entry of that name").arg(source, to));
        }
    }
    // Emptied, it goes with the run's other emptied folders.
    addSourceFolder(WithSlash(from));
}

void TMergeCommitRun::commitFollowFolderMove(const QString& from, const QString& to)
{
    RenamedFolders.append(qMakePair(from, to));
    FoldersToSync.insert(ParentOf(from));
    FoldersToSync.insert(ParentOf(to));
    static const struct {
        const char* table;
        const char* column;
    } kPathColumns[] = {{"title", "filename"},       {"title", "sourcefilename"}, {"MetaData", "filename"},
                        {"MetaData", "sourcefilename"}, {"tagrel", "filename"},      {"playinfo", "filename"}};
    for (const auto& c : kPathColumns) {
        const QString table = QString::fromLatin1(c.table);
        if (!TableThere(table))
            continue;
        // The columns compare exactly: another spelling of the folder is
        // another folder, whose rows stay as they are.
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update %1 set %2 = ? || substr(%2, length(?) + 1) where %2 = ? or substr(%2, 1, length(?)) = ?")
                     .arg(table, QString::fromLatin1(c.column));
        q->Params = {to, from, from, from + QLatin1Char('/'), from + QLatin1Char('/')};
        q->ExecSQL();
    }
    // The lists name files of albums this run may not commit: they follow
    // here, where a run cut short after the rename follows again.
    if (IPlaylistRewriter* rewriter = PlaylistRewriter())
        rewriter->FollowFolderMove(from, to);
}

QString TMergeCommitRun::commitRenamedPath(const QString& path) const
{
    QString p = path;
    for (const auto& r : RenamedFolders) {
        if (p == r.first)
            p = r.second;
        else if (p.startsWith(r.first) && p.size() > r.first.size() && p.at(r.first.size()) == QLatin1Char('/'))
            p = r.second + p.mid(r.first.size());
    }
    return p;
}

bool TMergeCommitRun::commitSettleFolderEntry(const QString& from, const QString& to, bool last)
{
    // Cut short between the two renames of a change of case on a
    // case-folding file system: the folder waits under its temporary name.
    if (last && !ListedExactly(to) && !ListedExactly(from)) {
        for (int i = 0; i < 100; ++i) {
            const QString temp = ParentOf(to) + CaseRenameTempName(i);
            if (!RealFolder(temp))
                continue;
            if (RenameNoReplace(temp, to) == 0)
                WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: folder %1 takes its name again").arg(to));
            break;
        }
    }
    if (!ListedExactly(to) || ListedExactly(from))
        return false;
    WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: the library follows the folder %1 -> %2").arg(from, to));
    commitFollowFolderMove(WithoutSlash(from), WithoutSlash(to));
    return true;
}
