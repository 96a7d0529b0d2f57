/*
 * Converts the identities a track carries between iTunes and the library. Persistent ids go from
 * two 32-bit halves or one 64-bit value to text and back, and a path becomes a file key or a
 * Location URL. The way back from a URL runs in a fixed order: check the scheme, decode the
 * escapes, take off the host, then drop the slash before a drive letter. The functions share no
 * state; bad input raises an error only in the URL direction, while bad id digits count as 0.
 */
#include "sync/ITunesIdentity.h"

#include "core/Errors.h"
#include "core/WebEncoding.h"

#include <QStringDecoder>

QString FormatPersistentID(quint32 high, quint32 low)
{
    // Base 16 comes out in lower case, hence the toUpper; 0x1A and 0xFF give "0000001A000000FF".
    return QStringLiteral("%1%2")
        .arg(high, 8, 16, QLatin1Char('0'))
        .arg(low, 8, 16, QLatin1Char('0'))
        .toUpper();
}

QString FormatPersistentID(quint64 id) { return FormatPersistentID(quint32(id >> 32), quint32(id & 0xFFFFFFFFu)); }

quint32 ParseHexUpper(QStringView text)
{
    quint32 v = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        v = (v << 4) | digit;
    }
    return v;
}

void SplitPersistentID(const QString& text, quint32& high, quint32& low)
{
    high = ParseHexUpper(QStringView(text).left(8));
    // The text is read from the left and not padded: "1A" gives high 26 and low 0, so
    // PersistentIDValue returns 0x1A00000000, not 26.
    low = ParseHexUpper(QStringView(text).mid(qMin<qsizetype>(8, text.size())).left(8));
}

quint64 PersistentIDValue(const QString& text)
{
    quint32 high = 0, low = 0;
    SplitPersistentID(text, high, low);
    return (quint64(high) << 32) | low;
}

QString ITunesFileKey(const QString& path)
{
    // Upper-casing first gives paths that differ only in letter case the same key.
    return QString::fromLatin1(HashStringHex(path.toUpper()));
}

bool IsFileURL(const QString& location)
{
    return location.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
}

namespace {

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Form decoding: "+" is a blank, "%XX" a byte, "%%" a percent sign.
QString FormDecode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            bytes += ' ';
        } else if (c == QLatin1Char('%')) {
            // Tested before the hex digits, since the second percent sign would fail as a digit.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%')) {
                bytes += '%';
                ++i;
                continue;
            }
            const int hi = i + 1 < text.size() ? HexValue(text.at(i + 1)) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text.at(i + 2)) : -1;
            if (hi < 0 || lo < 0)
                throw EMelomark(QStringLiteral("Invalid escape in location \"%1\" at position %2").arg(text).arg(i + 1));
            bytes += char(hi * 16 + lo);
            i += 2;
        } else if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    // Stateless makes a sequence cut off at the end count as an error. The decoder works only when
    // its result is turned into a QString, so hasError must be asked after that. Bytes that are
    // not UTF-8 are read as Latin-1: a lone "%E9" becomes "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(bytes);
}

bool IsDrivePath(const QString& path)
{
    // Accepts "/C:" and "/C:/a.mp3", but not "/C:a.mp3".
    return path.size() >= 3 && path.at(0) == QLatin1Char('/') && path.at(1).isLetter() && path.at(2) == QLatin1Char(':')
        && (path.size() == 3 || path.at(3) == QLatin1Char('/'));
}

} // namespace

QString ITunesLocationToPath(const QString& location)
{
    if (!IsFileURL(location))
        throw EMelomark(QStringLiteral("Location \"%1\" is no file URL").arg(location));
    QString rest = FormDecode(location).mid(7);
    // The character after the 9 of "localhost" is checked so that a host such as "localhost2"
    // stays a network share.
    if (rest.startsWith(QLatin1String("localhost"), Qt::CaseInsensitive)
        && (rest.size() == 9 || rest.at(9) == QLatin1Char('/')))
        rest = rest.mid(9);
    else if (!rest.startsWith(QLatin1Char('/')))
        rest = QStringLiteral("//") + rest; // a host: the path of a network share
    if (IsDrivePath(rest))
        rest = rest.mid(1);
    return rest;
}

QString MakeITunesLocationURL(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    QString out = QStringLiteral("file://localhost");
    if (!path.startsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    static const char kHex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-'
            || b == '.' || b == '_' || b == '~' || b == '/' || b == ':';
        if (keep) {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 15]);
        }
    }
    return out;
}
