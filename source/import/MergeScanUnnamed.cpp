// Folders whose names are no valid UTF-8, met by the folder scan. Qt names
// no path below them, so the scan cannot import their files; renaming the
// folder would change the path of every file below it, those the import
// does not take too, outside any preview. Each file below is answered as
// refused instead, under its path with the stray bytes escaped, and counted
// among the files given.
#include "import/MergeImportRun.h"

#include "core/Logging.h"
#include "core/NativeFileNames.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

void CollectBelow(const QByteArray& folder, QSet<QPair<quint64, quint64>>& visited, QList<QByteArray>& files)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return;
    const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    if (visited.contains(id))
        return;
    visited.insert(id);
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    if (TMergeImportRun::FolderIniSkipsNative(base))
        return;
    DIR* d = ::opendir(base.constData());
    if (!d) {
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("Cannot list folder \"%1\"").arg(EscapedNativeName(base)));
        return;
    }
    QList<QByteArray> names;
    while (dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : std::as_const(names)) {
        const QByteArray path = base + name;
        struct stat est {};
        if (::stat(path.constData(), &est) != 0)
            continue;
        if (S_ISDIR(est.st_mode)) {
            // The tag backups the program keeps beside the music.
            if (name.compare(".Melomk.tag", Qt::CaseInsensitive) != 0)
                CollectBelow(path, visited, files);
        } else if (!TMergeImportRun::IsScanSkippedName(QFile::decodeName(name))) {
            files << path;
        }
    }
}

} // namespace

QList<QByteArray> TMergeImportRun::FilesBelowUnnamedFolder(const QByteArray& folder)
{
    QList<QByteArray> files;
    CollectBelow(folder, m_scanVisited, files);
    return files;
}

void TMergeImportRun::AnswerUnnamedFolder(const QByteArray& folder, const std::function<void()>& counted)
{
    const QString shownFolder = EscapedNativeName(folder);
    const QList<QByteArray> files = FilesBelowUnnamedFolder(folder);
    WriteLog("TMerge", LOG_WARN,
             QStringLiteral("Folder \"%1\" is not entered: its name is no valid UTF-8; its %2 files are not imported")
                 .arg(shownFolder)
                 .arg(files.size()));
    const QString reason =
        QCoreApplication::translate("TMerge", "Der Ordnername ist kein gültiges UTF-8, seine Dateien werden nicht importiert: %1")
            .arg(shownFolder);
    for (const QByteArray& file : files) {
        if (C.AbortFlag)
            return;
        const QString shown = EscapedNativeName(file);
        C.LastImportRefused = true;
        C.LastImportError = reason;
        C.AppendInvalidFile(shown, reason);
        if (C.OnFile)
            RunLogged([&] { C.OnFile(shown); });
        if (C.OnImportError)
            RunLogged([&] { C.OnImportError(shown, reason); });
        if (counted)
            counted();
    }
}
