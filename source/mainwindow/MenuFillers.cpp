/*
 * Builds menu contents as plain entry lists, so the rules can run without a window. Where an entry
 * stands for a path or tag name, Caption holds the escaped and possibly shortened text, while Hint
 * keeps the full original. Tag, where set, carries the index or id that leads back to the source
 * item. Folder states, the folder-count cache and the header pop-up's states are worked out
 * separately from the builders.
 */
#include "mainwindow/MenuFillers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <memory>
#include <vector>

namespace menufill {

QString ShortenMenuPath(const QString& path)
{
    if (path.size() <= 110)
        return path;
    // The result has 106 characters, below the limit of 110, so shortening never makes a path
    // longer.
    return path.left(3) + QStringLiteral("...") + path.right(100);
}

namespace {

// The playlist menus' folder: the first 40 and the last 60 characters of one
// longer than 100.
QString ShortenPlaylistFolder(const QString& folder)
{
    if (folder.size() <= 100)
        return folder;
    return folder.left(40) + QStringLiteral("...") + folder.right(60);
}

QString FolderWithSlash(const QString& file)
{
    QString folder = QFileInfo(file).path();
    // Qt returns "/" for a file in the root, which must not become "//"; a bare file name gives
    // "./".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

void SetFolderEntryStates(QList<TMenuEntry>& entries, const QHash<int, bool>& samplerById, int disableId, bool allowAll)
{
    for (TMenuEntry& e : entries) {
        // Tag -1 marks a group: its own Enabled stays as it is and only its children are set.
        if (e.Tag == -1) {
            SetFolderEntryStates(e.Children, samplerById, disableId, allowAll);
            continue;
        }
        // disableId wins even over allowAll, and an id missing from the hash counts as no sampler
        // folder.
        e.Enabled = e.Tag != disableId && (allowAll || samplerById.value(e.Tag, false));
    }
}

bool TSendToFolderCache::Check(const QString& key, int count)
{
    auto it = m_counts.find(key);
    if (it != m_counts.end() && it.value() == count)
        return true;
    // The count is recorded before the menu exists, so the caller has to build it after a false.
    // Only the number is compared: a renamed folder goes unnoticed until Clear is called.
    m_counts.insert(key, count);
    return false;
}

QStringList ExportMountPoints(const QString& mountsText, const QString& user)
{
    QStringList roots = {QStringLiteral("/media/"), QStringLiteral("/mnt/")};
    if (!user.isEmpty())
        roots << QStringLiteral("/run/media/%1/").arg(user);
    QStringList result;
    for (const QString& line : mountsText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        // Decoding must follow the split at blanks: "/media/user/USB\040Stick" is one field here
        // and becomes "/media/user/USB Stick", which an earlier decoding would have torn in two.
        QString point = fields.at(1);
        // The table writes blanks and other special characters as octal escapes.
        point.replace(QStringLiteral("\\040"), QStringLiteral(" ")).replace(QStringLiteral("\\011"), QStringLiteral("\t"));
        bool under = false;
        for (const QString& root : roots)
            under = under || (point.startsWith(root) && point.size() > root.size());
        if (point == QStringLiteral("/mnt"))
            under = true;
        // A mount point can be listed twice when file systems are stacked on it; the menu shows it
        // once.
        if (under && !result.contains(point))
            result << point;
    }
    result.sort();
    return result;
}

QStringList ExportMountPoints()
{
    QFile f(QStringLiteral("/proc/mounts"));
    // An unreadable table gives an empty list, so the menu simply has no mount points.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ExportMountPoints(QString::fromUtf8(f.readAll()), qEnvironmentVariable("USER"));
}

QList<TMenuEntry> BuildSendToDirectoryEntries(const QStringList& mountPoints, const QStringList& lastDirectories)
{
    QList<TMenuEntry> r;
    r << TMenuEntry::MakeSeparator();
    for (const QString& m : mountPoints) {
        TMenuEntry e;
        e.Caption = MenuEscape(m);
        e.Hint = m;
        e.Image = 90;
        r << e;
    }
    if (!lastDirectories.isEmpty()) {
        r << TMenuEntry::MakeSeparator();
        // Nine is the limit because the shortcut is a single digit.
        for (int n = 1; n <= 9 && n <= lastDirectories.size(); ++n) {
            const QString dir = lastDirectories.at(n - 1);
            TMenuEntry e;
            e.Caption = QStringLiteral("&%1: ").arg(n) + MenuEscape(ShortenMenuPath(dir));
            e.Hint = dir;
            e.Image = 45;
            r << e;
        }
    }
    return r;
}

QList<TMenuEntry> BuildPlaylistEntries(const QStringList& files)
{
    QList<TMenuEntry> r;
    if (files.isEmpty())
        return r;
    r << TMenuEntry::MakeSeparator();
    for (int i = 0; i < files.size(); ++i) {
        TMenuEntry e;
        // Shortening comes before escaping, so the cut counts the path's real characters. The
        // third file "/music/mix.m3u" reads "3: mix.m3u (/music/)" and has Tag 2.
        e.Caption = QStringLiteral("%1: ").arg(i + 1) + MenuEscape(QFileInfo(files.at(i)).fileName()) + QStringLiteral(" (")
                    + MenuEscape(ShortenPlaylistFolder(FolderWithSlash(files.at(i)))) + QLatin1Char(')');
        e.Hint = files.at(i);
        e.Tag = i;
        e.Image = 131;
        r << e;
    }
    return r;
}

QList<TMenuEntry> BuildOpenPlaylistEntries(const QStringList& files)
{
    QList<TMenuEntry> r;
    if (files.isEmpty())
        return r;
    r << TMenuEntry::MakeSeparator();
    for (int i = 0; i < files.size(); ++i) {
        TMenuEntry e;
        e.Caption = QStringLiteral("%1: ").arg(i + 1) + MenuEscape(QFileInfo(files.at(i)).fileName()) + QStringLiteral("\n(")
                    + ShortenPlaylistFolder(FolderWithSlash(files.at(i))) + QLatin1Char(')');
        e.Hint = files.at(i);
        e.Tag = i;
        e.Image = 131;
        r << e;
    }
    return r;
}

QList<TMenuEntry> BuildTagEntries(const QStringList& tagNames)
{
    QList<TMenuEntry> r;
    // No tags means no separator either, so the designed entries do not end in a stray line.
    if (tagNames.isEmpty())
        return r;
    r << TMenuEntry::MakeSeparator();
    for (int n = 1; n <= 9 && n <= tagNames.size(); ++n) {
        TMenuEntry e;
        e.Caption = QStringLiteral("&%1: ").arg(n) + MenuEscape(tagNames.at(n - 1));
        e.Hint = tagNames.at(n - 1);
        e.Tag = n - 1;
        e.Image = 174;
        r << e;
    }
    return r;
}

QList<TMenuEntry> BuildSortEntries(const QList<TColumnItem>& visibleColumns)
{
    QList<TMenuEntry> r;
    for (const TColumnItem& c : visibleColumns) {
        TMenuEntry e;
        e.Caption = MenuEscape(c.Name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The column's own index and not its place in the list, since hidden columns make the two
        // differ.
        e.Tag = c.Index;
        e.Image = 165;
        r << e;
    }
    return r;
}

THeaderPopupState HeaderPopupState(int clicked, int sortColumn, bool ascending, int defaultOrder)
{
    THeaderPopupState s;
    // Without a column under the mouse the defaults stand: everything is off.
    if (clicked < 0)
        return s;
    s.HideEnabled = true;
    s.HideTag = clicked + 10000;
    // A default order can only be in force while no column is sorted. With defaultOrder 1 the
    // first default is checked and disabled and the second can be chosen; with a sorted column
    // both can be chosen.
    if (sortColumn < 0) {
        s.DefIATChecked = defaultOrder == 1;
        s.DefATChecked = defaultOrder == 2;
        s.DefIATEnabled = !s.DefIATChecked;
        s.DefATEnabled = !s.DefATChecked;
    } else {
        s.DefIATEnabled = s.DefATEnabled = true;
    }
    // The order already in force is checked but disabled: clicking column 3 while it sorts
    // ascending leaves only descending to choose. clicked is not negative here, so a sortColumn of
    // -1 never matches.
    if (clicked == sortColumn) {
        s.SortDescEnabled = ascending;
        s.SortAscEnabled = !ascending;
        s.SortAscChecked = ascending;
        s.SortDescChecked = !ascending;
    } else {
        s.SortAscEnabled = s.SortDescEnabled = true;
    }
    return s;
}

} // namespace menufill
