/*
 * Keeps two newest-first lists in memory and moves one of them, External, to and from numbered
 * values under Section. Load, add and save all work on the same member, so an added file is stored
 * only once SaveExternal runs. Files and Ids form the second list, where one index describes one
 * playlist in both.
 */
#include "player/RecentPlaylists.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"

#include <QFileInfo>

const QString TRecentPlaylists::Section = QStringLiteral("MRU\\Playlist");

bool TRecentPlaylists::exists(const QString& f) const
{
    if (Exists)
        return Exists(f);
    return QFileInfo(AddLongPathPrefix(f)).isFile();
}

void TRecentPlaylists::LoadExternal()
{
    External.clear();
    RunLogged([this] {
        const int n = RegistryReadIntegerDefault(Section, QStringLiteral("Count"), 0);
        // Two limits apply: at most StoredMax values are looked at, and reading stops once
        // LoadedMax files were found. With Count 12 and I0 missing on disk, I1 to I10 fill the
        // list and I11 is not read.
        for (int i = 0; i < std::min(n, StoredMax) && External.size() < LoadedMax; ++i) {
            const QString f = RegistryReadStringDefault(Section, QStringLiteral("I%1").arg(i), QString());
            if (!f.isEmpty() && exists(f))
                External << f;
        }
    });
}

void TRecentPlaylists::SaveExternal() const
{
    QList<QPair<QString, QString>> values;
    const int n = std::min<int>(External.size(), StoredMax);
    values.append({QStringLiteral("Count"), QString::number(n)});
    for (int i = 0; i < n; ++i)
        values.append({QStringLiteral("I%1").arg(i), External.at(i)});
    RegistryWriteStrings(Section, values);
}

void TRecentPlaylists::AddExternal(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // Runs backwards so that a removal does not shift entries still to be compared.
    for (int i = External.size() - 1; i >= 0; --i)
        if (External.at(i).compare(fileName, Qt::CaseInsensitive) == 0)
            External.removeAt(i);
    External.prepend(fileName);
}

QStringList TRecentPlaylists::ExistingExternal() const
{
    QStringList out;
    for (const QString& f : External)
        if (exists(f))
            out << f;
    return out;
}

void TRecentPlaylists::AddRecent(int dataId, const QString& fileName)
{
    int i = -1;
    for (int k = 0; k < Files.size(); ++k)
        if (Files.at(k).compare(fileName, Qt::CaseInsensitive) == 0) {
            i = k;
            break;
        }
    // No entry has this path, so one with the same id is replaced, which covers a playlist whose
    // file name changed.
    if (i < 0)
        i = Ids.indexOf(QString::number(dataId));
    // The index must fit both lists, since the same position is removed from each.
    if (i >= 0 && i < Files.size() && i < Ids.size()) {
        Files.removeAt(i);
        Ids.removeAt(i);
    }
    Ids.prepend(QString::number(dataId));
    Files.prepend(fileName);
}

int PlaylistKindOf(int artistId, int albumId)
{
    // The album decides first: artist 5 with album 9 gives 2, artist 5 with album -1 gives 1.
    if (albumId != -1)
        return 2;
    if (artistId != -1)
        return 1;
    return 3;
}
