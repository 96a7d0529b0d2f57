/*
 * Turns the raw bytes of a list file into trimmed path entries, and turns result text and gain
 * values back into the forms written out. ReadListText picks the decoder, splits the decoded text
 * and filters its lines. The encoding it records is what a caller passes to EncodeListText so that
 * the result matches the list. The functions share no mutable state, so the encoding has to travel
 * with the caller.
 */
#include "loudprobe/ListFile.h"

#include "core/TextUtils.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <cstring>

namespace loudprobe {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool StartsWith(const QByteArray& data, const char* bom, int len)
{
    // The size test comes first, so a file shorter than the mark is never read past its end.
    return data.size() >= len && std::memcmp(data.constData(), bom, size_t(len)) == 0;
}

QString DecodeUtf16(const QByteArray& data, qsizetype from, bool bigEndian)
{
    const qsizetype units = (data.size() - from) / 2; // an odd last byte is dropped
    QString s(units, Qt::Uninitialized);
    const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + from;
    for (qsizetype i = 0; i < units; ++i) {
        // Surrogate pairs need no special care, since each 16-bit unit is copied in order. The
        // bytes 41 00 give U+0041 in little-endian order, and 00 41 gives the same in big-endian.
        const char16_t u = bigEndian ? char16_t((p[2 * i] << 8) | p[2 * i + 1]) : char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        s[i] = QChar(u);
    }
    return s;
}

// The text up to its first NUL, split at CR LF, lone CR and lone LF.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const qsizetype end = text.indexOf(QChar(0)) >= 0 ? text.indexOf(QChar(0)) : text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // Skips the LF of a CR LF pair, which would otherwise produce an extra empty line.
            if (c == u'\r' && i + 1 < end && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no terminator; text ending in a terminator adds no empty line
    // after it.
    if (start < end)
        lines << text.mid(start, end - start);
    return lines;
}


} // namespace

QString ListEncodingName(TListEncoding encoding)
{
    switch (encoding) {
    case TListEncoding::Utf8Bom: return QStringLiteral("UTF-8");
    case TListEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TListEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TListEncoding::Ansi: break;
    }
    return QStringLiteral("ANSI");
}

QString DecodeWindows1252(const QByteArray& data)
{
    QString s(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar b = uchar(data[i]);
        // One byte gives one character: 0x80 takes table entry 0, U+20AC, while 0xE9 lies outside
        // the table and stays U+00E9.
        s[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

TListText ReadListText(const QByteArray& data)
{
    TListText r;
    QString text;
    if (StartsWith(data, "\xEF\xBB\xBF", 3)) {
        r.encoding = TListEncoding::Utf8Bom;
        text = QString::fromUtf8(data.constData() + 3, data.size() - 3);
    } else if (StartsWith(data, "\xFF\xFE", 2)) {
        r.encoding = TListEncoding::Utf16LE;
        text = DecodeUtf16(data, 2, false);
    } else if (StartsWith(data, "\xFE\xFF", 2)) {
        r.encoding = TListEncoding::Utf16BE;
        text = DecodeUtf16(data, 2, true);
    } else {
        r.encoding = TListEncoding::Ansi;
        // Stateless makes a multi-byte sequence cut off at the end of the data count as an error
        // instead of being held for a further call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(data);
        // Must follow the assignment to text, which runs the conversion. One invalid sequence
        // sends the whole file, not just its line, to Windows-1252.
        if (utf8.hasError())
            text = DecodeWindows1252(data);
    }
    for (const QString& line : SplitLines(text)) {
        const QString entry = TrimControls(line);
        // Tested after trimming, so an indented "#" line is skipped too.
        if (entry.isEmpty() || entry.startsWith(u'#'))
            continue;
        r.entries << entry;
    }
    return r;
}

QByteArray EncodeListText(const QString& text, TListEncoding encoding)
{
    QByteArray out;
    switch (encoding) {
    case TListEncoding::Ansi:
        return text.toUtf8();
    case TListEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TListEncoding::Utf16LE:
    case TListEncoding::Utf16BE: {
        const bool be = encoding == TListEncoding::Utf16BE;
        out.reserve(2 + text.size() * 2);
        // The explicit length 2 covers just the mark; the units follow in the same byte order.
        out.append(be ? "\xFE\xFF" : "\xFF\xFE", 2);
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            if (be) { out.append(hi); out.append(lo); }
            else { out.append(lo); out.append(hi); }
        }
        return out;
    }
    }
    return out;
}

QString FormatGain(double gain, const QLocale& locale)
{
    QLocale loc = locale;
    // Group separators are part of the form; the C locale has none.
    if (loc.language() != QLocale::C)
        loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString digits = loc.toString(std::fabs(gain), 'f', 6);
    const QString zero = loc.toString(0.0, 'f', 6);
    // Comparing the rounded digits avoids a negative zero: -0.0000001 gives "0.000000", while
    // -0.000001 keeps its sign.
    if (gain < 0 && digits != zero)
        return QLatin1Char('-') + digits;
    return digits;
}

QString FormatGainPlain(double gain)
{
    return FormatGain(gain, QLocale::c());
}

QLocale ScannerLocale()
{
    return QLocale::system();
}

} // namespace loudprobe
