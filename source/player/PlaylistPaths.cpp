// The path algebra of playlist entries: pure functions over text.
//
// Two forms live side by side. A folder in Windows form (drive letter, UNC
// name, "\"-rooted, or "\" as its only separator) follows the Windows rules
// exactly: "\" and ":" split, "/" is part of a name when an entry is split,
// names compare ignoring case. A native folder ("/home/u/lists/") splits at
// "/" and at "\" alike, so relative entries of lists written on Windows find
// their files, and compares names exactly, as the file system does. An
// absolute entry in Windows form (drive or UNC) stays Windows text whatever
// the folder is.
#include "player/PlaylistTool.h"

#include "core/PathUtils.h"
#include "core/UnicodeCompare.h"

#include <cstring>

namespace {

const QChar kBack = QLatin1Char('\\');
const QChar kSlash = QLatin1Char('/');

bool IsSep(QChar c) { return c == kBack || c == kSlash; }

bool StartsUNC(const QString& p)
{
    return p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"));
}

// The Windows rule: longer than two characters with ":" second.
bool HasDrivePart(const QString& p) { return p.size() > 2 && p.at(1) == QLatin1Char(':'); }

// An absolute name in Windows form that no folder changes: "C:\…", "C:/…",
// "\\server\…", "//server/…".
bool IsWindowsAbsolute(const QString& p)
{
    if (StartsUNC(p))
        return true;
    return p.size() > 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && IsSep(p.at(2));
}

QString WithTrailing(const QString& s, QChar sep)
{
    return s.endsWith(sep) ? s : s + sep;
}

QString RemoveTrailingBackslashes(QString s)
{
    while (s.endsWith(kBack))
        s.chop(1);
    return s;
}

// ---- Windows rules ------------------------------------------------------------

QString WinNormalizePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString s = path;
    s.replace(kSlash, kBack);
    QStringList c = s.split(kBack);
    int i = 0;
    bool reached = false;
    auto advance = [&] {
        ++i;
        if (!reached && i < c.size() && !c.at(i).isEmpty())
            reached = true;
    };
    while (i < c.size()) {
        const QString part = c.at(i);
        if (part == QLatin1String(".")) {
            c.removeAt(i);
        } else if (part == QLatin1String("..")) {
            c.removeAt(i);
            // A drive, a server name or the first part of a relative path is
            // never removed: only a part with a non-empty one before it.
            if (i - 2 >= 0 && !c.at(i - 2).isEmpty()) {
                c.removeAt(i - 1);
                i -= 2;
            } else {
                i -= 1;
            }
            if (i < 0)
                i = 0;
        } else if (part.isEmpty() && reached) {
            c.removeAt(i);
        } else {
            advance();
        }
    }
    if (c.isEmpty())
        return QString();
    return WithTrailing(c.join(kBack), kBack);
}

QString WinCombinePath(const QString& base, const QString& relative)
{
    const QString b = RemoveLongPathPrefix(base);
    const QString r = RemoveLongPathPrefix(relative);
    if (r.isEmpty())
        return WinNormalizePath(b);
    if (StartsUNC(r) || HasDrivePart(r))
        return WinNormalizePath(r);
    if (!r.startsWith(kBack) && !r.startsWith(kSlash)) {
        QStringList parts = b.isEmpty() ? QStringList() : b.split(kBack);
        if (!parts.isEmpty() && parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        for (const QString& part : r.split(kBack)) {
            if (part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..")) {
                // A drive stays: ".." above the root names the root.
                if (!parts.isEmpty() && !(parts.size() == 1 && parts.first().endsWith(QLatin1Char(':'))))
                    parts.removeLast();
                continue;
            }
            parts << part;
        }
        return WithTrailing(parts.join(kBack), kBack);
    }
    // Root-relative: the drive's root, or the server of a UNC base (not its
    // share), as the server prefix of lists reads it.
    if (HasDrivePart(b))
        return WinNormalizePath(b.left(2) + r);
    if (b.size() > 2 && StartsUNC(b)) {
        int end = -1;
        for (int i = 2; i < b.size(); ++i)
            if (IsSep(b.at(i))) {
                end = i;
                break;
            }
        return WinNormalizePath((end < 0 ? b : b.left(end)) + r);
    }
    return WinNormalizePath(r);
}

QString WinExpand(const QString& folder, const QString& entry)
{
    const int cut = int(qMax(entry.lastIndexOf(kBack), entry.lastIndexOf(QLatin1Char(':'))));
    QString pathPart = entry.left(cut + 1);
    const QString name = entry.mid(cut + 1);
    if (pathPart != QLatin1String("\\") && pathPart != QLatin1String("/"))
        pathPart = RemoveTrailingBackslashes(pathPart);
    return WithTrailing(WinCombinePath(RemoveTrailingBackslashes(folder), pathPart), kBack) + name;
}

// ---- Native rules --------------------------------------------------------------

QString NativeNormalizePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString s = path;
    s.replace(kBack, kSlash);
    const bool rooted = s.startsWith(kSlash);
    QStringList out;
    for (const QString& part : s.split(kSlash, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << part;
    }
    if (out.isEmpty())
        return rooted ? QString(kSlash) : QString();
    return (rooted ? QString(kSlash) : QString()) + out.join(kSlash) + kSlash;
}

QString NativeCombinePath(const QString& base, const QString& relative)
{
    if (relative.isEmpty())
        return NativeNormalizePath(base);
    if (IsWindowsAbsolute(relative))
        return WinNormalizePath(relative);
    // "/x" and Windows' root-relative "\x" both start at the root.
    if (IsSep(relative.at(0)) || base.isEmpty())
        return NativeNormalizePath(relative);
    return NativeNormalizePath(base + kSlash + relative);
}

// The separator of the folder part of a name, and where that part ends.
int NameStart(const QString& path)
{
    if (TPlaylistTool::IsWindowsPathForm(path))
        return int(qMax(path.lastIndexOf(kBack), path.lastIndexOf(QLatin1Char(':')))) + 1;
    return int(qMax(path.lastIndexOf(kBack), path.lastIndexOf(kSlash))) + 1;
}

} // namespace

bool TPlaylistTool::IsWindowsPathForm(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (StartsUNC(path) || path.startsWith(kBack))
        return true;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return true;
    return path.contains(kBack) && !path.contains(kSlash);
}

QString TPlaylistTool::NormalizePath(const QString& path)
{
    return IsWindowsPathForm(path) ? WinNormalizePath(path) : NativeNormalizePath(path);
}

QString TPlaylistTool::CombinePath(const QString& base, const QString& relative)
{
    if (IsWindowsPathForm(base))
        return WinCombinePath(base, relative);
    return NativeCombinePath(RemoveLongPathPrefix(base), RemoveLongPathPrefix(relative));
}

bool TPlaylistTool::IsUrl(const QString& entry)
{
    // A scheme of two or more characters: "C://" is a drive, not an address.
    const qsizetype colon = entry.indexOf(QLatin1String("://"));
    if (colon < 2 || !entry.at(0).isLetter() || entry.at(0).unicode() > 127)
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const char16_t c = entry.at(i).unicode();
        if (!(c < 128 && (QChar(c).isLetterOrNumber() || c == '+' || c == '.' || c == '-')))
            return false;
    }
    return true;
}

namespace {

// An absolute native name with nothing to normalise: it is its own expansion
// (the common entry of lists written here, worth skipping the full walk).
bool IsPlainAbsoluteNative(const QString& e)
{
    if (e.size() < 2 || e.at(0) != kSlash || e.at(1) == kSlash || e.contains(kBack) || e.contains(QLatin1String("//")))
        return false;
    return !e.contains(QLatin1String("/./")) && !e.contains(QLatin1String("/../")) && !e.endsWith(QLatin1String("/."))
        && !e.endsWith(QLatin1String("/.."));
}

} // namespace

QString TPlaylistTool::ExpandPlaylistEntry(const QString& folder, const QString& entry)
{
    // Streams ("http://…") name no file: made into a path they would be lost.
    if (IsUrl(entry) || IsPlainAbsoluteNative(entry))
        return entry;
    if (IsWindowsAbsolute(entry) || IsWindowsPathForm(folder))
        return WinExpand(folder, entry);
    const int cut = int(qMax(entry.lastIndexOf(kBack), entry.lastIndexOf(kSlash)));
    const QString pathPart = entry.left(cut + 1);
    const QString name = entry.mid(cut + 1);
    const QString combined = NativeCombinePath(folder, pathPart);
    if (combined.isEmpty())
        return name;
    return WithTrailing(combined, TPlaylistTool::IsWindowsPathForm(combined) ? kBack : kSlash) + name;
}

void TPlaylistTool::SplitPathComponents(const QString& path, QStringList& components)
{
    components.clear();
    QString s = RemoveLongPathPrefix(path);
    if (s.isEmpty())
        return;
    if (IsWindowsPathForm(s)) {
        s.replace(kSlash, kBack);
        const bool unc = s.startsWith(QLatin1String("\\\\"));
        if (unc)
            s.remove(0, 2);
        s = RemoveTrailingBackslashes(s);
        components = s.split(kBack);
        if (unc)
            components.first().prepend(QLatin1String("\\\\"));
        return;
    }
    s.replace(kBack, kSlash);
    while (s.size() > 1 && s.endsWith(kSlash))
        s.chop(1);
    components = s == QString(kSlash) ? QStringList{QString()} : s.split(kSlash);
}

QString TPlaylistTool::ExtractRelativePath(const QString& fromFolder, const QString& toFolder)
{
    const bool windows = IsWindowsPathForm(fromFolder);
    if (windows != IsWindowsPathForm(toFolder))
        return toFolder;
    QStringList from, to;
    SplitPathComponents(fromFolder, from);
    SplitPathComponents(toFolder, to);
    // Names in Windows form compare as Windows does; native names exactly.
    auto same = [&](const QString& a, const QString& b) { return windows ? CompareTextWide(a, b) == 0 : a == b; };
    if (from.isEmpty() || to.isEmpty() || !same(from.first(), to.first()))
        return toFolder;
    int common = 1;
    while (common < from.size() && common < to.size() && same(from.at(common), to.at(common)))
        ++common;
    const QChar sep = windows ? kBack : kSlash;
    QString result;
    for (int i = common; i < from.size(); ++i)
        result += QStringLiteral("..") + sep;
    for (int i = common; i < to.size(); ++i)
        result += to.at(i) + sep;
    return result;
}

QString TPlaylistTool::MakeRelativeFileName(const QString& folder, const QString& fileName)
{
    const int start = NameStart(fileName);
    return ExtractRelativePath(folder, fileName.left(start)) + fileName.mid(start);
}

QString TPlaylistTool::SlashesToBackslashes(const QString& path)
{
    QString s = path;
    s.replace(kSlash, kBack);
    return s;
}

QString TPlaylistTool::FolderOfPath(const QString& path) { return path.left(NameStart(path)); }

QString TPlaylistTool::NameOfPath(const QString& path) { return path.mid(NameStart(path)); }

QString TPlaylistTool::AddServerPrefix(const QString& line, const QString& server)
{
    // Native lines starting with "/" are absolute paths here and stay.
    if (server.isEmpty() || line.size() <= 2 || line.at(0) != kBack || IsSep(line.at(1)))
        return line;
    return server + line;
}

QString TPlaylistTool::CutServerPrefix(const QString& path, const QString& server)
{
    if (server.isEmpty() || path.size() < server.size())
        return path;
    const QString head = SlashesToBackslashes(path.left(server.size()));
    if (CompareTextWide(head, SlashesToBackslashes(server)) != 0)
        return path;
    // Whole names only: "/mnt/nas" is no prefix of "/mnt/nasty/a.mp3".
    if (path.size() > server.size() && !IsSep(path.at(server.size())))
        return path;
    QString rest = SlashesToBackslashes(path.mid(server.size()));
    if (!rest.isEmpty() && !rest.startsWith(kBack))
        rest.prepend(kBack);
    return rest;
}

QString TPlaylistTool::ExtUrlLine(const QString& fileName, const TPlaylistOptions& options)
{
    QString p = fileName;
    p.replace(kBack, kSlash);
    if (options.CutExtUrlServerInPlaylist) {
        if (p.startsWith(QLatin1String("//"))) {
            p.remove(0, 2);
            const int slash = int(p.indexOf(kSlash));
            p = slash < 0 ? QString() : p.mid(slash);
        } else if (p.size() > 2 && p.at(1) == QLatin1Char(':')) {
            p.remove(0, 2);
        }
    }
    // A drive path gives file:///C:/…, not a host named after the drive.
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter())
        p.prepend(kSlash);
    const QByteArray bytes = options.UseExtUrlInPlaylistUTF8 ? p.toUtf8() : WideToAnsiString(p);
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const uchar b = uchar(ch);
        // "#" and "?" are encoded as well: unencoded they would cut the name
        // (a bookmark, a query) for every reader of the address.
        if (b < 32 || b > 127 || std::strchr("*#%<>+ []?", ch)) {
            encoded += '%';
            encoded += kHex[b >> 4];
            encoded += kHex[b & 15];
        } else {
            encoded += ch;
        }
    }
    return QStringLiteral("#EXTURL:file://") + QString::fromLatin1(encoded);
}
