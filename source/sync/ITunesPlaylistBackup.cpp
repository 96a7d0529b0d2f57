/*
 * Turns iTunes playlists into list files, one SavePlaylistFile call per playlist. The call first
 * gathers the track locations, then lets MakePlaylistFileName pick and reserve a name, and last
 * chooses the format and writes. BeginRun has to come first, since it sets the base path that
 * names are built on and empties the set of names in use. That set and Messages last for the whole
 * run, so names stay distinct across calls and failures pile up for the caller.
 */
#include "sync/ITunesPlaylistBackup.h"

#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "player/PlaylistTool.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesFolderData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>

namespace {

const char* const kSender = "TITunesPlaylistBackup";

const TTranslator Tr("TITunesPlaylistBackup");

// Blanks and control characters off both ends.
QString TrimBlanks(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// A name of nothing but blanks becomes the translated "(leer)", so that it still yields a file
// name. The second trim catches blanks left at the ends after unescaping.
QString SafeName(const QString& name, bool escaped)
{
    QString n = TrimBlanks(name);
    if (n.isEmpty())
        n = Tr("(leer)");
    if (escaped)
        n = TITunesFolderAccess::UnescapeITunesName(n);
    return MakeValidFilename(TrimBlanks(n), false, false);
}

} // namespace

void TITunesPlaylistBackup::BeginRun(const QString& targetFolder)
{
    m_base = targetFolder;
    if (!m_base.endsWith(QLatin1Char('/')))
        m_base += QLatin1Char('/');
    m_used.clear();
    m_used.reserve(20000);
    Messages.clear();
}

void TITunesPlaylistBackup::status(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

QStringList TITunesPlaylistBackup::SplitITunesPath(const QString& path)
{
    // "^" escapes the character after it, so "^\" never starts a separator.
    QStringList names;
    QString current;
    bool started = false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The escape sign stays in the returned name, and SafeName removes it later. A "^" at the
        // very end has nothing to escape and counts as an ordinary character.
        const QChar c = path.at(i);
        if (c == QLatin1Char('^') && i + 1 < path.size()) {
            current += c;
            current += path.at(++i);
        } else if (c == QLatin1Char('\\') && i + 1 < path.size() && path.at(i + 1) == QLatin1Char('\\')) {
            // Text before the first separator is dropped; a path without any separator becomes a
            // single name.
            if (started)
                names << current;
            current.clear();
            started = true;
            ++i;
        } else {
            current += c;
        }
    }
    if (started || !current.isEmpty())
        names << current;
    return names;
}

// Text fits when the trip to the narrow encoding and back returns it unchanged; a character
// without a counterpart there does not survive it.
bool TITunesPlaylistBackup::FitsWindows1252(const QString& text) { return AnsiToWideString(WideToAnsiString(text)) == text; }

QString TITunesPlaylistBackup::MakePlaylistFileName(const TItunesFolderData& entry)
{
    QString result = m_base;
    if (KeepFolderStructure) {
        // An entry without a path is treated as lying at the top level. Its plain name is escaped
        // first because SafeName unescapes each part.
        const QString path = entry.Path.isEmpty() ? QStringLiteral("\\\\") + TITunesFolderAccess::EscapeITunesName(entry.Name) : entry.Path;
        QStringList parts;
        for (const QString& name : SplitITunesPath(path))
            parts << SafeName(name, true);
        result += parts.join(QLatin1Char('/'));
    } else {
        result += SafeName(entry.Name, false);
    }
    QString unique = result;
    // The number goes on the plain name each time: "Rock", "rock" and "ROCK" in one folder become
    // "Rock", "rock (1)" and "ROCK (2)".
    for (int n = 1; m_used.contains(unique.toUpper()); ++n)
        unique = result + QStringLiteral(" (%1)").arg(n);
    m_used.insert(unique.toUpper());
    return unique;
}

QString TITunesPlaylistBackup::SavePlaylistFile(const TItunesFolderData& entry)
{
    const QString what = Tr("Verarbeite") + QLatin1Char(' ') + entry.Name;
    status(what);
    QStringList lines;
    bool unicode = false;
    // An entry without a playlist counts as having no tracks and still gets an empty list file.
    const auto tracks = entry.Playlist ? entry.Playlist->Tracks() : nullptr;
    const int count = tracks ? tracks->Count() : 0;
    // Below 100 tracks no percentage is shown, as i never reaches 100; with 200 tracks it is shown
    // at 25, 50, 75 and 100 percent.
    const int every = count < 100 ? 100 : 50;
    for (int i = 1; i <= count; ++i) {
        if (Cancelled && Cancelled())
            return QString();
        if (i % every == 0)
            status(what + QStringLiteral(" (") + QLocale().toString(qint64(i) * 100 / count) + QStringLiteral("%)"));
        std::shared_ptr<IITFileOrCDTrack> file;
        try {
            const auto track = tracks->Item(i);
            if (track->Kind() != ITTrackKindFile)
                continue;
            file = AsFileTrack(track);
            if (!file)
                throw EMelomark(QStringLiteral("no file track"));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot cast track as IITFileOrCDTrack"), &e);
            continue;
        }
        const QString location = RemoveLongPathPrefix(file->Location());
        if (location.isEmpty())
            continue;
        // A single path of this kind decides the format of the whole list.
        if (!FitsWindows1252(location))
            unicode = true;
        lines << location;
    }
    if (Cancelled && Cancelled())
        return QString();
    // The name is reserved only after the last cancel check, so a cancelled playlist uses none up.
    const QString base = MakePlaylistFileName(entry);
    const QString folder = QFileInfo(base).path();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        const int error = errno;
        // The write below is still tried, and a failure there adds its own message.
        Messages << Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: %2").arg(folder, GetOSErrorText(error));
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    }
    QString fileName;
    QByteArray bytes;
    auto join = [](const QStringList& l) {
        QString text;
        for (const QString& line : l)
            text += TPlaylistTool::OneLine(line) + QStringLiteral("\r\n");
        return text.toUtf8();
    };
    if (!unicode) {
        fileName = base + QStringLiteral(".m3u");
        bytes = join(lines);
    } else if (UTF8) {
        fileName = base + QStringLiteral(".m3u8");
        bytes = join(lines);
    } else {
        fileName = base + QStringLiteral(".pls");
        bytes = join(TPlaylistTool::M3ULinesToPLS(lines));
    }
    try {
        TPlaylistTool::ReplaceFile(fileName, bytes, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cannot write \"%1\"").arg(fileName), &e);
        Messages << Tr("Die Datei \"%1\" konnte nicht angelegt werden: %2").arg(fileName, QString::fromUtf8(e.what()));
        return QString();
    }
    return fileName;
}
