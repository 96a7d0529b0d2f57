#pragma once
// The scanner's list file (one album's paths, one a line) and the encoding and
// number forms of its result file.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace loudprobe {

// How a list file was encoded; its result is written the same way.
enum class TListEncoding {
    Ansi,     // no byte-order mark: UTF-8 when valid, else Windows-1252
    Utf8Bom,
    Utf16LE,  // with byte-order mark
    Utf16BE,  // with byte-order mark
};

// "ANSI", "UTF-8", "UTF-16LE", "UTF-16BE".
QString ListEncodingName(TListEncoding encoding);

struct TListText {
    TListEncoding encoding = TListEncoding::Ansi;
    // Every non-empty line that does not start with "#", trimmed, in order;
    // whether its file exists is the caller's question.
    QStringList entries;
};

// Decodes a whole list file: the byte-order mark selects the encoding; a
// NUL ends the text; lines end at CR LF, a lone CR or a lone LF; each is
// trimmed of characters up to U+0020.
TListText ReadListText(const QByteArray& data);

// Windows-1252 to Unicode (the undefined bytes keep their own code points).
QString DecodeWindows1252(const QByteArray& data);

// The text in the list's encoding, with its byte-order mark when the list had
// one; a list without a mark gives UTF-8 without one.
QByteArray EncodeListText(const QString& text, TListEncoding encoding);

// A gain as the result file and the console show it: six decimals, the
// locale's decimal and group separators, "-" for negative values.
QString FormatGain(double gain, const QLocale& locale);
// A gain as the progress file holds it: "." and six decimals, no grouping.
QString FormatGainPlain(double gain);

// The locale of the user's environment (LC_ALL, else LC_NUMERIC, else LANG).
QLocale ScannerLocale();

} // namespace loudprobe
