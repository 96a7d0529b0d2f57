#pragma once
// Tag values as the file holds them, beside TagLib's reading of them.
//
// TagLib reads a text value of a Vorbis comment, an MP4 item or a WMA
// attribute only up to its first NUL character, and when it saves, it writes
// the whole tag again from what it read: the rest of such a value would be
// gone without a word. The readers here see the whole values, so that reading
// can say what was cut and saving can put the whole value back into every
// field that nobody changed.
//
// TagLib also keeps the values of one WMA attribute name in the order of the
// header's objects, while other programs read the content description, then
// the extended content description, then the metadata objects: the first of
// two genres would change places with the second.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace TagLib {
class File;
}

// Bytes of a file at a position (fewer at its end, none on error).
using TRawReadAt = std::function<QByteArray(qint64 position, qint64 length)>;

// Where a WMA value lies; the order in which other programs read them.
enum class TAsfPlace { ContentDescription = 0, ExtendedContentDescription = 1, Metadata = 2, MetadataLibrary = 3 };

struct TRawTagValue {
    // Vorbis: the field name upper-cased. MP4: the item's name as TagLib
    // keys it (four characters, or "----:mean:name"). WMA: the attribute's
    // name; the content description's fields as "Title", "Author",
    // "Copyright", "Description" and "Rating".
    QString Key;
    QString Value; // whole, NULs included
    TAsfPlace Place = TAsfPlace::ExtendedContentDescription; // WMA only
    // WMA only, and only where the binary values were asked for: a byte
    // array value (a picture), whose bytes are here instead of in Value.
    bool IsBinary = false;
    QByteArray Binary{};
};

// The text items of an MP4 file's ilst box, in file order; nothing when the
// file has none or is no MP4 file.
std::optional<QList<TRawTagValue>> ReadRawMp4Items(const TRawReadAt& at, qint64 fileLength);
// The text values of a WMA file's header (content description, extended
// content description, metadata and metadata library), in the order other
// programs read them; with withBinary the byte array values (pictures) too.
std::optional<QList<TRawTagValue>> ReadRawAsfValues(const TRawReadAt& at, qint64 fileLength, bool withBinary = false);

// Every value of each key that has a value holding a NUL, whole, in order.
using TNulValues = QMap<QString, QStringList>;
// The text values of a FLAC, Ogg, Opus, MP4 or WMA file (by its content),
// as the readers above give them.
std::optional<QList<TRawTagValue>> ReadRawTagValues(const QString& path);
// The same through a reader of the file's bytes.
std::optional<QList<TRawTagValue>> ReadRawTagValues(const TRawReadAt& at, qint64 fileLength);
TNulValues NulValuesOf(const QList<TRawTagValue>& values);
// A value as TagLib reads it: up to its first NUL.
QString CutAtNul(const QString& value);

// Whether the file's name says it is of a kind these readers know.
bool HasRawTagReader(const QString& path);
// Logs one line per field of the file that holds a NUL, naming file and
// field.
void LogNulValues(const QString& path);
// The same through a file that TagLib has just parsed: its stream keeps the
// blocks the parse read, so the raw values come from bytes already read.
void LogNulValues(TagLib::File* file, const QString& path);

// The NUL check of one file that a tag facade opens: the first TagLib parse
// of that path on this thread while the check lives does it on what the
// parse read (CheckNulValuesOnOpen); when none came by, the file's values
// are read for it at the end. Either way one check per file.
class TNulValueCheck {
public:
    explicit TNulValueCheck(const QString& path);
    ~TNulValueCheck();
    TNulValueCheck(const TNulValueCheck&) = delete;
    TNulValueCheck& operator=(const TNulValueCheck&) = delete;

private:
    friend void CheckNulValuesOnOpen(TagLib::File* file, const QString& path);
    QString m_path;
    TNulValueCheck* m_outer;
    bool m_done = false;
};
// Called where TagLib has parsed a file (both tag back ends).
void CheckNulValuesOnOpen(TagLib::File* file, const QString& path);
// To be called right before TagLib saves file, while path (the file itself,
// or /proc/self/fd/N of its descriptor) still holds it as it was read: puts
// the whole values back into every field that still holds exactly what
// TagLib read (the values cut at their NUL); a field set to anything else
// stays as set. Does nothing for other formats.
void KeepNulValuesOnSave(TagLib::File* file, const QString& path);
// To be called right after TagLib opened a file: a WMA file's values of one
// name are put in the order other programs read them. Other files stay as
// they are.
void PutTagValuesInReadingOrder(TagLib::File* file);
// To be called right after TagLib saved file: TagLib writes every text of a
// WMA file's content description, the empty ones as a lone terminating
// zero, which other programs read as a text that is there and empty (an
// empty "Copyright" and "Rating" after any save). Such texts are made
// absent again, the bytes going to the header's padding object, so that
// nothing else in the file moves; without a padding object the file stays
// as TagLib wrote it. Other files stay as they are.
void DropEmptyDescriptionTexts(TagLib::File* file);
// To be called right after TagLib opened a file: TagLib reads the date of
// an ID3v2.2 tag's TYE and TDA frames (and its time in TIM) as the year
// alone and drops the rest when it writes the tag, which it always does as
// ID3v2.3 or 2.4. The date goes into the year frame whole, where TagLib
// keeps it (and writes it as TYER and TDAT for ID3v2.3). Other files stay
// as they are.
void KeepId3v22Dates(TagLib::File* file);
// To be called right before TagLib saves file, while path still holds it
// as it was read: TagLib writes every item it sets under its own spelling of
// the key ("YEAR"), where the file may have had "Year". An APE item whose key
// the file holds in another case keeps the file's spelling. Other files stay
// as they are.
void KeepApeKeySpellings(TagLib::File* file, const QString& path);
