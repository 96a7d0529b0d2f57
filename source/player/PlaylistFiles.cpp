// Reading and writing the text of playlist files, and the titles of their
// #EXTINF lines.
#include "player/PlaylistTool.h"

#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/SystemUtils.h"
#include "core/UnicodeCompare.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Larger files are no playlists anyone wrote; reading them would only cost
// memory.
constexpr qint64 kMaxPlaylistBytes = 256ll * 1024 * 1024;

// Lower case lets the comparisons with "pls" and "m3u8" ignore how the suffix was typed:
// "List.M3U8" gives "m3u8". A name without a dot gives an empty string.
QString Ext(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

bool DecodeUtf8(const QByteArray& bytes, QString& text)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, not something a next
    // call would continue. The text is filled even when the result is false, so the caller decides
    // whether to use it.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = d.decode(bytes);
    return !d.hasError();
}

// One invalid sequence sends the whole argument to the 8-bit code page. How much is passed in, a
// line or a whole file, therefore sets how far a single bad byte reaches.
QString Utf8OrAnsi(const QByteArray& bytes)
{
    QString text;
    return DecodeUtf8(bytes, text) ? text : AnsiToWideString(bytes);
}

// Splits at CR LF, LF or a lone CR.
template <class T>
QList<T> SplitLines(const T& text)
{
    // Blank lines are kept, but a line end at the very end opens no further line: "a\r\n\nb\n"
    // gives "a", "" and "b".
    QList<T> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = text.at(i);
        if (c == '\n' || c == '\r') {
            lines << text.mid(start, i - start);
            if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// A character the code page lacks does not survive the way there and back, so any difference means
// that writing the text in 8 bits would lose something.
bool IsAnsiText(const QString& s) { return AnsiToWideString(WideToAnsiString(s)) == s; }

QString OSError(int code) { return GetOSErrorText(code); }

} // namespace

// The new content goes to a temporary file beside the target and takes over its name by rename, so
// a write that breaks off leaves the old list as it was. Failures of these steps raise EMelomark
// with the system's reason.
void TPlaylistTool::ReplaceFile(const QString& target, const QByteArray& bytes, bool backup, bool sync)
{
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(targetPath.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "\"%1\" ist keine Datei.").arg(target));
    // A rename asks for write permission on the folder, not on the file it replaces. Without this
    // test a write-protected list would be replaced all the same.
    if (exists && ::access(targetPath.constData(), W_OK) != 0)
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht geschrieben werden: %2")
                            .arg(target, OSError(errno)));
    const QFileInfo info(target);
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems. "/m/a.m3u" gives "/m/.a.m3u.", twelve hex digits and ".tmp"; O_EXCL refuses a name
    // that is already taken.
    const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    const QByteArray tempPath = QFile::encodeName(temp);
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht geschrieben werden: %2")
                            .arg(target, OSError(errno)));
    // The error code comes in as a value because unlink may change errno before the message is
    // built.
    auto fail = [&](int code) {
        ::unlink(tempPath.constData());
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht geschrieben werden: %2")
                            .arg(target, OSError(code)));
    };
    qsizetype done = 0;
    // One write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // remaining 6. A call interrupted by a signal is repeated, and errno is saved before close can
    // change it.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            fail(code);
        }
        done += n;
    }
    // The temporary file was created with 0666 less the umask. A replaced list hands its own
    // permission bits on; a new list keeps the ones from creation.
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0)
        fail(errno);
    QString backupName;
    if (backup && exists) {
        // The backup is the old file itself under a new name, "a.m3u" as "a.m3u.bak", and an
        // earlier backup is dropped for it. After this rename nothing bears the target's name
        // until the last rename, so a failure there has to undo this step.
        backupName = target + QStringLiteral(".bak");
        const QByteArray backupPath = QFile::encodeName(backupName);
        ::unlink(backupPath.constData());
        if (::rename(targetPath.constData(), backupPath.constData()) != 0) {
            const int code = errno;
            ::unlink(tempPath.constData());
            throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Sicherungskopie \"%1\" kann nicht angelegt werden: %2")
                                .arg(backupName, OSError(code)));
        }
    }
    if (::rename(tempPath.constData(), targetPath.constData()) != 0) {
        // The first error is kept, since renaming the backup back may set another. An empty
        // backupName means that nothing was moved away.
        const int code = errno;
        if (!backupName.isEmpty())
            ::rename(QFile::encodeName(backupName).constData(), targetPath.constData());
        fail(code);
    }
}

namespace {

// The value part of a PLS "FileN=" line, where it starts; -1 for other lines.
int PlsFileValueStart(const QString& line)
{
    // The match ends right behind the equals sign: "File12=/m/a.mp3" gives 7. Blanks after the
    // sign still belong to the value, and SavePlaylistFile trims them.
    static const QRegularExpression re(QStringLiteral("^\\s*File\\s*\\d+\\s*="), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? int(m.capturedEnd()) : -1;
}

} // namespace

TPlaylistOptions TPlaylistOptions::From(const TSettings* s)
{
    TPlaylistOptions o;
    if (!s)
        return o;
    o.ExtendedM3U = s->ExtendedM3U;
    o.ExtendedM3UFormatString = s->ExtendedM3UFormatString;
    o.UseRelativePathInPlaylists = s->UseRelativePathInPlaylists;
    o.CreateBackupForPlaylists = s->CreateBackupForPlaylists;
    o.NASPlaylistServerName = s->NASPlaylistServerName;
    // Trailing slashes of both kinds go, so "//nas/" and "//nas" act as the same prefix. A name
    // made of slashes alone ends up empty, and then no prefix is added on loading.
    while (o.NASPlaylistServerName.endsWith(QLatin1Char('/')) || o.NASPlaylistServerName.endsWith(QLatin1Char('\\')))
        o.NASPlaylistServerName.chop(1);
    o.UseExtUrlInPlaylist = s->UseExtUrlInPlaylist;
    o.UseExtUrlInPlaylistUTF8 = s->UseExtUrlInPlaylistUTF8;
    o.UseExtTrackCountInPlaylist = s->UseExtTrackCountInPlaylist;
    o.CutExtUrlServerInPlaylist = s->CutExtUrlServerInPlaylist;
    return o;
}

TPlaylistOptions TPlaylistOptions::Current() { return From(GlobalSettings()); }

// Unlike ReadPlaylistText, this puts the server name in front for use in memory, and PathLineFor
// cuts it again on saving. Code that hands its lines straight to WritePlaylistLines should read
// with ReadPlaylistText, or the prefix would land in the file.
void TPlaylistTool::LoadPlaylistLines(const QString& fileName, QStringList& lines, TPlaylistTextFormat* format)
{
    ReadPlaylistText(fileName, lines, format);
    const QString server = TPlaylistOptions::Current().NASPlaylistServerName;
    if (!server.isEmpty())
        for (QString& line : lines)
            line = AddServerPrefix(line, server);
}

void TPlaylistTool::ReadPlaylistText(const QString& fileName, QStringList& lines, TPlaylistTextFormat* format)
{
    lines.clear();
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    // For an empty name stat is not called and errno says nothing about it, so ENOENT is given as
    // the reason.
    if (fileName.isEmpty() || ::stat(path.constData(), &st) != 0)
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht gelesen werden: %2")
                            .arg(fileName, OSError(fileName.isEmpty() ? ENOENT : errno)));
    // A folder, a device or a pipe is no playlist; opening a pipe would wait.
    if (!S_ISREG(st.st_mode))
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "\"%1\" ist keine Datei.").arg(fileName));
    if (st.st_size > kMaxPlaylistBytes)
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Datei \"%1\" ist zu groß für eine Playliste.").arg(fileName));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht gelesen werden: %2")
                            .arg(fileName, f.errorString()));
    const QByteArray raw = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Playliste \"%1\" kann nicht gelesen werden: %2")
                            .arg(fileName, f.errorString()));
    TPlaylistTextFormat fmt;
    QString text;
    // The UTF-16 marks are tested before the search for zero bytes, because Latin text in UTF-16
    // is full of them. UTF-16 text without a mark is refused as binary data for the same reason.
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        QStringDecoder d(raw.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = d.decode(QByteArrayView(raw).sliced(2));
        lines = SplitLines(text);
    } else {
        const bool bom = raw.startsWith("\xEF\xBB\xBF");
        const QByteArray body = bom ? raw.mid(3) : raw;
        if (body.contains('\0'))
            throw EMelomark(QCoreApplication::translate("TPlaylistTool", "Die Datei \"%1\" ist keine Playliste (Binärdaten).").arg(fileName));
        fmt.Utf8Bom = bom;
        if (bom) {
            // The mark settles the encoding, so the result is not asked for: invalid sequences
            // become replacement characters and the code page is not tried.
            DecodeUtf8(body, text);
            lines = SplitLines(text);
        } else if (Ext(fileName) == QLatin1String("m3u8")) {
            // Line by line: a line that is no valid UTF-8 stays as it reads
            // in the 8-bit code page.
            for (const QByteArray& line : SplitLines(body))
                lines << Utf8OrAnsi(line);
        } else {
            lines = SplitLines(Utf8OrAnsi(body));
        }
        // The first LF decides for the whole file: in "a\r\nb" it is at 2 with a CR before it,
        // which gives CrLf. A body without any LF counts as CR LF too.
        const int lf = int(body.indexOf('\n'));
        fmt.CrLf = lf < 0 || (lf > 0 && body.at(lf - 1) == '\r');
    }
    if (format) {
        if (!raw.startsWith("\xFF") && !raw.startsWith("\xFE"))
            *format = fmt;
        else
            *format = TPlaylistTextFormat{};
    }
}

// The file's suffix chooses the encoding, while format gives the line ends and, except for PLS,
// the UTF-8 mark. Every line gets a line end, the last one included.
void TPlaylistTool::WritePlaylistLines(const QStringList& lines, const QString& fileName, const TPlaylistTextFormat& format)
{
    const QString ext = Ext(fileName);
    const QString eol = format.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    bool ansi = true;
    bool flattened = false;
    for (const QString& given : lines) {
        // Whatever a writer passes as one line stays one line of the file.
        const QString line = OneLine(given);
        flattened = flattened || line != given;
        text += line;
        text += eol;
        if (ansi && !IsAnsiText(line))
            ansi = false;
    }
    if (flattened)
        WriteLog("TPlaylistTool", LOG_WARN, QStringLiteral("Line breaks inside lines of %1 were written as blanks").arg(fileName));
    QByteArray bytes;
    if (ext == QLatin1String("pls")) {
        // A PLS list stays in the 8-bit code page as long as every line fits; a single line that
        // does not turns the whole file into UTF-16.
        if (ansi) {
            bytes = WideToAnsiString(text);
        } else {
            bytes = "\xFF\xFE";
            // The low byte goes first, as the mark FF FE announces: U+20AC is written as AC 20.
            for (QChar c : text) {
                bytes += char(c.unicode() & 0xFF);
                bytes += char(c.unicode() >> 8);
            }
        }
    } else {
        if (format.Utf8Bom)
            bytes = "\xEF\xBB\xBF";
        bytes += text.toUtf8();
    }
    ReplaceFile(fileName, bytes, TPlaylistOptions::Current().CreateBackupForPlaylists);
}

QString TPlaylistTool::PathLineFor(const QString& path, const QString& playlistFileName, const TPlaylistOptions& o)
{
    if (IsUrl(path))
        return path;
    // The server prefix is cut before the relative path is formed, so that both sides of that step
    // are plain local paths.
    QString s = CutServerPrefix(path, o.NASPlaylistServerName);
    if (o.UseRelativePathInPlaylists)
        s = MakeRelativeFileName(FolderOfPath(playlistFileName), s);
    return s;
}

void TPlaylistTool::SavePlaylistFile(const QStringList& lines, const QString& fileName, QString& writtenFileName, bool)
{
    writtenFileName = fileName;
    const TPlaylistOptions o = TPlaylistOptions::Current();
    QStringList out;
    out.reserve(lines.size());
    if (Ext(fileName) == QLatin1String("pls")) {
        // A first line that opens a section marks the lines as PLS already. Other lines are
        // converted first, so that the loop finds its paths behind "FileN=" keys in both cases.
        const bool isPls = !lines.isEmpty() && lines.first().trimmed().startsWith(QLatin1Char('['));
        for (const QString& line : isPls ? lines : M3ULinesToPLS(lines)) {
            const int value = PlsFileValueStart(line);
            out << (value < 0 ? line : line.left(value) + PathLineFor(line.mid(value).trimmed(), fileName, o));
        }
    } else {
        for (const QString& line : lines)
            out << (line.isEmpty() || line.startsWith(QLatin1Char('#')) ? line : PathLineFor(line, fileName, o));
    }
    WritePlaylistLines(out, fileName, TPlaylistTextFormat{});
}

// The three lists grow together, so index i means the same entry in each. An entry without #EXTINF
// has an empty title and 0 seconds.
void TPlaylistTool::ParseM3ULines(const QStringList& lines, QStringList& entries, QStringList& titles, QList<int>& seconds)
{
    entries.clear();
    titles.clear();
    seconds.clear();
    // Set by an #EXTINF line until its entry comes: a second one is ignored.
    bool waiting = false;
    QString title;
    int duration = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (!waiting && line.left(8).compare(QLatin1String("#EXTINF:"), Qt::CaseInsensitive) == 0) {
                const QString rest = line.mid(8);
                const int comma = int(rest.indexOf(QLatin1Char(',')));
                if (comma >= 0) {
                    duration = LengthSecondsOf(rest.left(comma));
                    title = rest.mid(comma + 1);
                }
                waiting = true;
            }
            continue;
        }
        if (HasControlChars(line)) {
            WriteLog("TPlaylistTool", LOG_WARN, QStringLiteral("Playlist entry with control characters skipped"));
        } else {
            entries << line;
            titles << title;
            seconds << duration;
        }
        // This runs after a skipped entry as well; otherwise its title and length would pass to
        // the next one.
        title.clear();
        duration = 0;
        waiting = false;
    }
}

// A value without line breaks comes back unchanged, which lets WritePlaylistLines detect a change
// by comparing. "a\r\n\r\nb" becomes "a b".
QString TPlaylistTool::OneLine(const QString& value)
{
    auto endsLine = [](char16_t c) {
        return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    qsizetype first = 0;
    while (first < value.size() && !endsLine(value.at(first).unicode()))
        ++first;
    if (first == value.size())
        return value;
    QString r = value.left(first);
    r.reserve(value.size());
    bool inBreak = false;
    for (qsizetype i = first; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (endsLine(c.unicode())) {
            // CR LF and blank lines give one blank, not several.
            if (!inBreak)
                r += QLatin1Char(' ');
            inBreak = true;
        } else {
            r += c;
            inBreak = false;
        }
    }
    return r;
}

bool TPlaylistTool::HasControlChars(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

QStringList TPlaylistTool::M3ULinesToPLS(const QStringList& lines)
{
    QStringList entries, titles;
    QList<int> seconds;
    ParseM3ULines(lines, entries, titles, seconds);
    QStringList out{QStringLiteral("[playlist]")};
    for (int i = 0; i < entries.size(); ++i) {
        const int n = i + 1;
        // The entry is filled in by the last arg call, so a "%1" inside a file name is not taken
        // for a place marker.
        out << QStringLiteral("File%1=%2").arg(n).arg(entries.at(i));
        if (!titles.at(i).isEmpty())
            out << QStringLiteral("Title%1=%2").arg(n).arg(titles.at(i));
        if (seconds.at(i) != 0)
            out << QStringLiteral("Length%1=%2").arg(n).arg(seconds.at(i));
    }
    out << QStringLiteral("NumberOfEntries=%1").arg(entries.size()) << QStringLiteral("Version=2");
    return out;
}

bool TPlaylistTool::UseExtendedM3U() { return TPlaylistOptions::Current().ExtendedM3U; }

QString TPlaylistTool::FormatPlaylistTitle(const QString& artist, const QString& album, const QString& title,
                                           const QString& trackNumber)
{
    // The order matters: the plural forms expand to %Artist% and %Feat %, which the later lines
    // then resolve. Values go in protected and are released after the template functions have run,
    // so that a tag's own text is not read as template syntax.
    QString s = TPlaylistOptions::Current().ExtendedM3UFormatString;
    s = ReplacePlaceholder(s, QStringLiteral("%Artists%"), QStringLiteral("%Artist%%Feat %"));
    s = ReplacePlaceholder(s, QStringLiteral("%Interpreten%"), QStringLiteral("%Artist%%Feat %"));
    // No featured-artist data is read for a playlist title: the placeholder
    // stands for nothing.
    s = ReplacePlaceholder(s, QStringLiteral("%Feat %"), QString());
    s = ReplacePlaceholder(s, QStringLiteral("%Artist%"), ProtectTemplateValue(artist));
    s = ReplacePlaceholder(s, QStringLiteral("%Interpret%"), ProtectTemplateValue(artist));
    s = ReplacePlaceholder(s, QStringLiteral("%Album%"), ProtectTemplateValue(album));
    s = ReplacePlaceholder(s, QStringLiteral("%Title%"), ProtectTemplateValue(title));
    s = ReplacePlaceholder(s, QStringLiteral("%Titel%"), ProtectTemplateValue(title));
    s = ReplacePlaceholder(s, QStringLiteral("%Track%"), ProtectTemplateValue(trackNumber));
    s = ReplacePlaceholder(s, QStringLiteral("%Nummer%"), ProtectTemplateValue(trackNumber));
    return ReleaseTemplateValues(ApplyTemplateFunctions(s));
}

int TPlaylistTool::DurationToSeconds(double duration)
{
    // The duration is a day fraction: 0.0025 gives 216 seconds. The limit of 2e9 stays below the
    // largest 32-bit int, and NaN or infinity gives 0.
    const double seconds = duration * 86400.0;
    if (!std::isfinite(seconds) || std::fabs(seconds) > 2e9)
        return 0;
    return int(std::lround(seconds));
}

int TPlaylistTool::LengthSecondsOf(const QString& text)
{
    constexpr int kLongestTrackSeconds = 24 * 3600;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // -1 passes, as does a full day of 86400. "90000" or "12.5" gives 0, the same as no length.
    if (!ok || v < -1 || v > kLongestTrackSeconds)
        return 0;
    return v;
}

QString TPlaylistTool::ExtInfLine(double duration, const QString& title)
{
    // The title is joined to one line here because a break in it would turn its rest into an entry
    // of its own.
    return QStringLiteral("#EXTINF:%1,%2").arg(DurationToSeconds(duration)).arg(OneLine(title));
}
