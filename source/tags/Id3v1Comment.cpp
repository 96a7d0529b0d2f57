#include "tags/Id3v1Comment.h"

#include "core/UnicodeCompare.h"
#include "tags/TagText.h"

#include <QStringDecoder>
#include <QStringList>

#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>


QByteArray Id3v1CommentBytes(TagLib::MPEG::File& file)
{
    // TagLib finds an ID3v1 tag only in the last 128 bytes; its own reading
    // of the comment cuts blanks and knows Latin-1 alone.
    if (!file.hasID3v1Tag() || file.length() < 128)
        return QByteArray();
    file.seek(-128, TagLib::File::End);
    const TagLib::ByteVector tag = file.readBlock(128);
    if (tag.size() != 128 || !tag.startsWith("TAG"))
        return QByteArray();
    const bool withTrack = tag[125] == 0 && tag[126] != 0;
    QByteArray field(tag.data() + 97, withTrack ? 28 : 30);
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    return field;
}

QString Id3v1CommentText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return (utf8.hasError() ? AnsiToWideString(bytes) : text).trimmed();
}

bool Id3v1CommentHeldBy(const QByteArray& bytes, const QString& text)
{
    const QByteArray comment = bytes.trimmed();
    if (comment.isEmpty())
        return true;
    QStringList candidates = text.split(QLatin1Char('\n'));
    if (candidates.size() > 1)
        candidates.prepend(text);
    for (const QString& candidate : candidates) {
        const QString trimmed = candidate.trimmed();
        // A tagger cuts what does not fit at the field's end, in the code
        // page it writes.
        for (const QByteArray& encoded : {WideToAnsiString(trimmed), trimmed.toUtf8()})
            for (const int field : {28, 30})
                if (encoded.left(field).trimmed() == comment)
                    return true;
    }
    return false;
}

bool KeepId3v1Comment(TagLib::ID3v2::Tag& tag, const QByteArray& bytes, const QString& comment, TagLib::String::Type encoding)
{
    if (bytes.trimmed().isEmpty() || Id3v1CommentHeldBy(bytes, comment))
        return false;
    const QString description = QString::fromLatin1(kId3v1CommentDescription);
    TagLib::ID3v2::CommentsFrame* kept = nullptr;
    for (TagLib::ID3v2::Frame* f : tag.frameList("COMM")) {
        auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(f);
        if (!c)
            continue;
        if (Id3v1CommentHeldBy(bytes, tagtext::FromTag(c->text())))
            return false;
        if (!kept && tagtext::FromTag(c->description()).compare(description, Qt::CaseInsensitive) == 0)
            kept = c;
    }
    const QString text = Id3v1CommentText(bytes);
    if (kept) {
        // Two frames of one description and language are not allowed: the
        // text kept there before stays, the new one follows it.
        kept->setText(tagtext::ToTag(tagtext::FromTag(kept->text()) + QLatin1Char('\n') + text));
        return true;
    }
    auto* frame = new TagLib::ID3v2::CommentsFrame(encoding);
    frame->setLanguage("eng");
    frame->setDescription(tagtext::ToTag(description));
    frame->setText(tagtext::ToTag(text));
    tag.addFrame(frame);
    return true;
}
