/*
 * Rewrites the entries of playlists after a folder was renamed, so that they name the files at
 * their new place. The function for all lists collects the file names from the metadata rows,
 * works out where each list lay before, and passes both places to the function for one list. That
 * one expands each entry against the old folder, maps it to the new path, and writes the list back
 * in the format it was read in if an entry changed.
 */
#include "player/PlaylistFolderMove.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "player/PlaylistTool.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kSender = "TPlaylistTool";

// The character after the prefix must be a slash, so "/m/rock2/a" is not below "/m/rock". The
// folder has to come without a trailing slash.
bool Below(const QString& path, const QString& folder)
{
    return path == folder || (path.startsWith(folder) && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/'));
}

QString Moved(const QString& path, const QString& from, const QString& to)
{
    return Below(path, from) ? to + path.mid(from.size()) : path;
}

// Where a PLS "FileN=" line's value starts; -1 for other lines.
int FileValueStart(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^\\s*File\\s*\\d+\\s*=\\s*"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? int(m.capturedEnd()) : -1;
}

} // namespace

bool FollowFolderMoveInPlaylist(const QString& fileName, const QString& before, const QString& from, const QString& to)
{
    QStringList lines;
    TPlaylistTextFormat format;
    TPlaylistTool::ReadPlaylistText(fileName, lines, &format);
    const bool pls = QFileInfo(fileName).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
    const QString oldFolder = TPlaylistTool::FolderOfPath(before);
    const QString newFolder = TPlaylistTool::FolderOfPath(fileName);
    bool changed = false;
    for (QString& line : lines) {
        const int start = pls ? FileValueStart(line) : 0;
        if (start < 0)
            continue;
        const QString entry = line.mid(start).trimmed();
        if (entry.isEmpty() || (!pls && entry.startsWith(QLatin1Char('#'))) || TPlaylistTool::IsUrl(entry))
            continue;
        const QString was = TPlaylistTool::ExpandPlaylistEntry(oldFolder, entry);
        // Names in Windows form name no file here: they stay text.
        if (TPlaylistTool::IsWindowsPathForm(was))
            continue;
        const QString now = Moved(was, from, to);
        const bool relative = !entry.startsWith(QLatin1Char('/'));
        // An entry that already leads to the right file keeps its text. If "/m/rock/x.m3u" now
        // lies in "/m/Rock", its entry "a.mp3" still fits, because list and file moved together.
        if (relative ? TPlaylistTool::ExpandPlaylistEntry(newFolder, entry) == now : now == was)
            continue;
        line = line.left(start) + (relative ? TPlaylistTool::MakeRelativeFileName(newFolder, now) : now);
        changed = true;
    }
    // Without a change nothing is written, so the file and its backup stay untouched.
    if (!changed)
        return false;
    TPlaylistTool::WritePlaylistLines(lines, fileName, format);
    WriteLog(kSender, LOG_INFO, QStringLiteral("Play list follows the folder %1 -> %2: %3").arg(from, to, fileName));
    return true;
}

int FollowFolderMoveInPlaylists(const QString& from, const QString& to)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename from metadata where isPlaylist = 1 and deleted = 0 order by row_id");
    q->Open();
    QStringList files;
    QSet<QString> seen;
    for (; !q->Eof(); q->Next())
        for (int i = 0; i < 2; ++i) {
            // Both name columns are taken, and the set keeps a file named twice from being handled
            // twice.
            const QString f = q->Fields(i)->AsString();
            if (!f.isEmpty() && !seen.contains(f)) {
                seen.insert(f);
                files << f;
            }
        }
    // The query is released before the first list is read or written.
    q.reset();
    int written = 0;
    for (const QString& file : std::as_const(files)) {
        if (!IsPlaylistFile(file) || !QFileInfo(file).isFile())
            continue;
        try {
            // The rows follow the folder first: a list found below the new
            // folder was written below the old one.
            const QString before = Below(file, to) ? from + file.mid(to.size()) : file;
            if (FollowFolderMoveInPlaylist(file, before, from, to))
                ++written;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Play list not changed after the folder move %1 -> %2: %3").arg(from, to, file), &e);
        }
    }
    return written;
}
