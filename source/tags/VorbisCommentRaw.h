#pragma once
// A reader of the Vorbis comment of FLAC, Ogg Vorbis and Opus files that
// keeps every byte of a value (RawTagValues.h says why).
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct TRawVorbisField {
    QString Key;      // upper case, as TagLib keys it
    QByteArray Value; // the value's bytes as stored (UTF-8), NULs included
};

// Bytes of a file at a position (fewer at its end, none on error).
using TRawBytesAt = std::function<QByteArray(qint64 position, qint64 length)>;

// The comment fields of a FLAC file (metadata block 4, an ID3v2 tag before
// the stream skipped) or of the first logical stream of an Ogg Vorbis or Opus
// file (its comment packet). Nothing when the file has none or is not
// readable as one of these.
std::optional<QList<TRawVorbisField>> ReadRawVorbisComment(const QString& path);
// The same through a reader of the file's bytes (an open file's, or those
// a parse of it already holds).
std::optional<QList<TRawVorbisField>> ReadRawVorbisComment(const TRawBytesAt& at);
// The same over the bytes of a comment block (vendor, count, fields).
std::optional<QList<TRawVorbisField>> ParseVorbisCommentBlock(const QByteArray& block);
