#pragma once
// The comment of an MPEG file's ID3v1 tag beside an ID3v2 tag. A write drops
// the ID3v1 tag (or, with the setting SaveID3V1, fills it anew from the
// values), so a comment that only the ID3v1 tag held would be lost: it goes
// into the ID3v2 tag, in the comment frame described "ID3v1 Comment" that
// other taggers read an ID3v1 comment as.
#include <QByteArray>
#include <QString>

#include <taglib/tstring.h>

namespace TagLib {
namespace MPEG {
class File;
}
namespace ID3v2 {
class Tag;
}
} // namespace TagLib

inline constexpr const char* kId3v1CommentDescription = "ID3v1 Comment";

// The comment field of the file's ID3v1 tag as its bytes stand, up to the
// first NUL (28 bytes in an ID3v1.1 tag, which keeps a track number after
// them, else 30); empty without an ID3v1 tag.
QByteArray Id3v1CommentBytes(TagLib::MPEG::File& file);

// The text of such bytes: UTF-8 where they are valid UTF-8, else
// Windows-1252 (the code page of nearly every ID3v1 tag); blanks around it
// trimmed.
QString Id3v1CommentText(const QByteArray& bytes);

// Whether text holds the ID3v1 comment already: the comment is text, or the
// part of it that an ID3v1 field of 28 or 30 bytes takes (in Windows-1252 or
// in UTF-8), or one line of it.
bool Id3v1CommentHeldBy(const QByteArray& bytes, const QString& text);

// Gives the ID3v2 tag the ID3v1 comment of those bytes unless one of its
// comment frames or comment (the comment the write gives the file) holds
// it already: in the frame described "ID3v1 Comment", a new one in language
// "eng", or one there already that holds another text, on a line of its
// own after it. True when the tag changed.
bool KeepId3v1Comment(TagLib::ID3v2::Tag& tag, const QByteArray& bytes, const QString& comment, TagLib::String::Type encoding);
