/*
 * Copies titles' files into an archive folder, with optional subfolders for artist and album. Run
 * works through the list in order: it builds the path with TargetPath, creates the folder, picks a
 * free name and copies. A failed title is noted in Errors and does not stop the rest; only Cancel
 * ends the run early.
 */
#include "maintenance/DuplicateArchive.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "import/Merge.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// A name part that cannot leave its folder or hide itself.
QString SafePart(QString s)
{
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : s)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    s = s.trimmed();
    // Without its leading dots a name such as ".." becomes empty, and the callers then add no
    // folder for it.
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return s;
}

// The album's folder name: an album of several discs shares one folder, so
// its disc part is left out ("Live (disc 2)" goes to "Live"); a subtitle of
// the disc part stays ("Live (CD 2: Encore)" goes to "Live: Encore").
QString AlbumFolderName(const QString& album)
{
    const QString disc = TMerge::GetDiscSuffix(album, true);
    // Another suffix in the name is no disc part, so the album keeps its full name.
    if (disc.isEmpty() || !TMerge::IsDiscToken(disc))
        return album;
    return TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(disc);
}

} // namespace

// With both options on, song.mp3 by "A :: B" from "Live (disc 2)" goes to A/Live/song.mp3 below
// the target: only the first artist names the folder. Compilations get no artist folder, which
// keeps their titles together.
QString TDupArchive::TargetPath(const QString& targetFolder, const TDupTitle& t) const
{
    QString folder = QDir::cleanPath(targetFolder);
    if (FolderForArtist && !t.Compilation) {
        const QString a = SafePart(t.ArtistName.section(QStringLiteral(" :: "), 0, 0));
        if (!a.isEmpty())
            folder += QLatin1Char('/') + a;
    }
    if (FolderForAlbum) {
        const QString a = SafePart(AlbumFolderName(t.AlbumName));
        if (!a.isEmpty())
            folder += QLatin1Char('/') + a;
    }
    return folder + QLatin1Char('/') + QFileInfo(t.FileName).fileName();
}

bool TDupArchive::Run(const QString& targetFolder, const QList<TDupTitle>& titles)
{
    Errors.clear();
    Copied = Failed = 0;
    Cancel = false;
    int pos = 0;
    for (const TDupTitle& t : titles) {
        if (OnProgress)
            OnProgress(++pos, int(titles.size()));
        const QString wanted = TargetPath(targetFolder, t);
        QString target = wanted;
        QString why;
        if (!QFileInfo::exists(t.FileName)) {
            why = QString::fromLocal8Bit(std::strerror(ENOENT));
        } else if (!EnsureFolder(QFileInfo(wanted).path())) {
            why = QObject::tr("Der Ordner kann nicht angelegt werden.");
        } else {
            // A taken name leads to another free one instead of overwriting the file there; an
            // empty answer is reported as a name that already exists.
            target = GetUniqueFilename(wanted, 1);
            if (target.isEmpty()) {
                target = wanted;
                why = QString::fromLocal8Bit(std::strerror(EEXIST));
            } else {
                // Gets the address of Cancel, so that the flag can also end a copy in progress.
                if (!CopyFileWithProgress(t.FileName, target, true, &Cancel)) {
                    // The copy's own error: errno may have changed since.
                    const int e = LastCopyFileError;
                    why = Cancel ? QObject::tr("Abgebrochen.")
                                 : QString::fromLocal8Bit(std::strerror(e != 0 ? e : EIO));
                }
            }
        }
        if (why.isEmpty()) {
            ++Copied;
        } else {
            ++Failed;
            Errors << t.FileName + QLatin1Char('\n') + QStringLiteral("--> ") + target + QLatin1Char('\n')
                          + QObject::tr("Fehlermeldung") + QStringLiteral(": ") + why;
            WriteLog("TDupArchive", LOG_WARN, QStringLiteral("Archive copy of %1 to %2 failed: %3").arg(t.FileName, target, why));
        }
        // Tested after the counting: the current title is in Copied or Failed, the remaining ones
        // in neither.
        if (Cancel)
            break;
    }
    return Failed == 0;
}
