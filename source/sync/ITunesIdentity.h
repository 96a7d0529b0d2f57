#pragma once
// How a track is known between iTunes and the library: its persistent id (64
// bits, written as 16 upper-case hexadecimal digits, the high half first), the
// file key kept in title.itunesref, and the "Location" file URL of the library
// XML file and the automation interface.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// 16 upper-case digits: the high 32 bits, then the low 32 bits, each padded.
QString FormatPersistentID(quint32 high, quint32 low);
QString FormatPersistentID(quint64 id);
// Each character shifts the value left by four bits and adds its digit: "0" to
// "9" and "A" to "F" count, every other character (lower-case letters
// included) counts 0. The result keeps the low 32 bits.
quint32 ParseHexUpper(QStringView text);
// The high half from characters 1 to 8, the low half from 9 to 16.
void SplitPersistentID(const QString& text, quint32& high, quint32& low);
quint64 PersistentIDValue(const QString& text);

// The key title.itunesref holds for a file: HashStringHex of the upper-cased
// path (empty for an empty path).
QString ITunesFileKey(const QString& path);

// The path a "Location" names. The text must be a file URL ("file://" in any
// letter case, host "localhost" or none); it is percent-decoded as form
// text ("+" is a blank, "%XX" a byte, "%%" a percent sign) and taken as UTF-8.
// "file://localhost/home/a.mp3" and "file:///home/a.mp3" give "/home/a.mp3";
// "file://localhost/C:/a.mp3" gives "C:/a.mp3" (kept as it stands);
// "file://localhost//server/share/a.mp3" and "file://server/share/a.mp3"
// give "//server/share/a.mp3". Raises EMelomark for any other scheme and for
// a malformed escape.
QString ITunesLocationToPath(const QString& location);
// True when the text starts with "file://" (any letter case).
bool IsFileURL(const QString& location);
// The "Location" of a path: "file://localhost" and the path ("/" put between
// them when the path does not begin with one), every byte of its UTF-8 form
// that is no letter, digit, "-", ".", "_", "~", "/" or ":" written as %XX.
// ITunesLocationToPath of the result gives the path back.
QString MakeITunesLocationURL(const QString& path);
