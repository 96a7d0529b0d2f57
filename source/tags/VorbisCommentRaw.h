#pragma once
// A reader of the Vorbis comment of FLAC, Ogg Vorbis and Opus files that
// keeps every byte of a value.
//
// TagLib reads a comment value only up to its first NUL character and, when
// it saves, writes the comment again from what it read: the rest of such a
// value would be gone without a word. This reader sees the whole value, so
// that reading can say what was cut and saving can put the whole value back
// into every field that nobody changed.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace TagLib {
class File;
namespace Ogg {
class XiphComment;
}
} // namespace TagLib

struct TRawVorbisField {
    QString Key;      // upper case, as TagLib keys it
    QByteArray Value; // the value's bytes as stored (UTF-8), NULs included
};

// Whether the file's name says it carries a Vorbis comment (FLAC, Ogg, Opus).
bool HasVorbisCommentExtension(const QString& path);

// The comment fields of a FLAC file (metadata block 4, an ID3v2 tag before
// the stream skipped) or of the first logical stream of an Ogg Vorbis or Opus
// file (its comment packet). Nothing when the file has none or is not
// readable as one of these.
std::optional<QList<TRawVorbisField>> ReadRawVorbisComment(const QString& path);
// The same over the bytes of a comment block (vendor, count, fields).
std::optional<QList<TRawVorbisField>> ParseVorbisCommentBlock(const QByteArray& block);

// The values of every key that has a value with a NUL character, all its
// values in file order, whole.
using TVorbisNulValues = QMap<QString, QStringList>;
TVorbisNulValues FindNulValues(const QList<TRawVorbisField>& fields);
// A value as TagLib reads it: up to its first NUL.
QString CutAtNul(const QString& value);

// Logs one line per field of the file that holds a NUL, naming file and
// field. The fields found, for the caller's use.
TVorbisNulValues LogNulValues(const QString& path);

// Puts the whole values back into every field of the comment that still
// holds exactly what TagLib read (the values cut at their NUL): a field that
// was set to anything else stays as set. The number of fields put back.
int RestoreNulValues(TagLib::Ogg::XiphComment* comment, const TVorbisNulValues& values);

// To be called right before TagLib saves file, while path (the file itself,
// or /proc/self/fd/N of its descriptor) still holds it as it was read: restores the whole values of unchanged fields into the
// comment that will be written. Does nothing for other formats.
void KeepNulValuesOnSave(TagLib::File* file, const QString& path);
