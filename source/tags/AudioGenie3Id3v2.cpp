// The engine's ID3v2 family: frames of the tag of an MPEG (or WAV/AIFF) file.
#include "tags/AudioGenie3Internal.h"

#include "core/Logging.h"

using namespace ag3;
using namespace TagLib;

namespace {

// Picks the version that FrameId translates ids for. Without a tag or header the answer is 4, so
// callers need no null check of their own.
int MajorOf(ID3v2::Tag* tag)
{
    return tag && tag->header() ? int(tag->header()->majorVersion()) : 4;
}

// The frames of one id. The map's own operator[] would add an empty entry
// for every id asked for and not found, an allocation per question.
const ID3v2::FrameList& FramesWithId(ID3v2::Tag* tag, const ByteVector& id)
{
    // One shared empty list, static because the function returns a reference that must outlive the
    // call. The tag itself must not be null here; callers check it first.
    static const ID3v2::FrameList none;
    const ID3v2::FrameListMap& map = tag->frameListMap();
    const auto it = map.find(id);
    return it == map.end() ? none : it->second;
}

// Finds the n-th frame of an id, counted from 1, or null. Positions count every frame under the
// id, including those of another class, so they agree with ID3V2GetFrameCountW and
// ID3V2DeleteSelectedFrameW. With two COMM frames, n = 2 advances one step from the first and n =
// 3 gives null.
template <class F>
F* NthFrame(ID3v2::Tag* tag, const char* id, int n)
{
    if (!tag || n < 1)
        return nullptr;
    const ID3v2::FrameList& list = FramesWithId(tag, id);
    if (n > int(list.size()))
        return nullptr;
    auto it = list.begin();
    std::advance(it, n - 1);
    // Null when the frame at that position is not an F, for example one TagLib kept as an unknown
    // frame. The search does not move on to the next one.
    return dynamic_cast<F*>(*it);
}

} // namespace

namespace ag3 {

// Reads only the first frame of the id; further frames with the same id are ignored.
QString FrameText(TagLib::ID3v2::Tag* tag, const TagLib::ByteVector& id)
{
    if (!tag)
        return QString();
    const ID3v2::FrameList& list = FramesWithId(tag, id);
    if (list.isEmpty())
        return QString();
    if (auto* t = dynamic_cast<ID3v2::TextIdentificationFrame*>(list.front()))
        return Q(tagtext::JoinValues(t->fieldList(), tagtext::ValueSeparator(TAGLIB_TYPE_MPEG)));
    // Frames that are not text frames still give something readable through TagLib's own string
    // form.
    return Q(list.front()->toString());
}

bool UnchangedUserText(TagLib::ID3v2::Tag* tag, const QString& description, const QString& text)
{
    if (!tag)
        return false;
    int matching = 0;
    bool same = false;
    for (auto* f : FramesWithId(tag, "TXXX")) {
        auto* u = dynamic_cast<ID3v2::UserTextIdentificationFrame*>(f);
        if (!u || Q(u->description()).compare(description, Qt::CaseInsensitive) != 0)
            continue;
        ++matching;
        const StringList fields = u->fieldList();
        // TagLib keeps the description as field 0, so exactly two fields mean one value. A frame
        // with the values "a" and "b" has three fields and counts as changed, even when the text
        // to write is "a/b".
        same = fields.size() == 2 && Q(fields[1]) == text;
    }
    // Two frames with the same description count as changed even if both hold the text, so that
    // the writer replaces them with one.
    return text.isEmpty() ? matching == 0 : matching == 1 && same;
}

} // namespace ag3

QString TAudioGenie3::ID3V2GetVersionW()
{
    if (!Ready(0))
        return QString();
    // For MPEG, TagLib can hold a tag object in memory although the file has no ID3v2 tag. Asking
    // the file keeps such an object from being reported as a version.
    if (d->mpeg && !d->mpeg->hasID3v2Tag())
        return QString();
    ID3v2::Tag* tag = d->id3(false);
    if (!tag || !tag->header())
        return QString();
    return QStringLiteral("2.%1").arg(tag->header()->majorVersion());
}

// Only stores the settings. The encoding goes into frames added later and, for MPEG, into all text
// frames on saving; the format matters only when ID3V2SaveChangesW chooses the version.
void TAudioGenie3::ID3V2SetFormatAndEncodingW(int format, int encoding)
{
    m_id3Format = format;
    m_id3Encoding = encoding;
}

QString TAudioGenie3::ID3V2GetTextFrameW(const QByteArray& id)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(false) : nullptr;
    return tag ? FrameText(tag, FrameId(id, MajorOf(tag))) : QString();
}

void TAudioGenie3::ID3V2SetTextFrameW(const QByteArray& id, const QString& text)
{
    // An unchanged text leaves the frame as it is, several values included.
    if (ID3V2GetTextFrameW(id) == text)
        return;
    // Reached only when the text differs. A missing frame reads as an empty string, so clearing it
    // has already returned and does not create a tag.
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag)
        return;
    const ByteVector fid = FrameId(id, MajorOf(tag));
    // Removes every frame of the id, so several frames become one, or none when the text is empty.
    tag->removeFrames(fid);
    if (text.isEmpty())
        return;
    auto* frame = new ID3v2::TextIdentificationFrame(fid, Id3Encoding(m_id3Encoding));
    frame->setText(T(text));
    // The tag owns the frame from here on and deletes it.
    tag->addFrame(frame);
}

QString TAudioGenie3::ID3V2GetGenreW()
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(false) : nullptr;
    if (!tag)
        return QString();
    const auto& list = FramesWithId(tag, "TCON");
    auto* frame = list.isEmpty() ? nullptr : dynamic_cast<ID3v2::TextIdentificationFrame*>(list.front());
    // The fields pass through Id3Genres before joining, so the result can differ from what
    // ID3V2GetTextFrameW returns for TCON.
    return frame ? Q(tagtext::JoinValues(tagtext::Id3Genres(frame->fieldList()), tagtext::ValueSeparator(TAGLIB_TYPE_MPEG))) : QString();
}

void TAudioGenie3::ID3V2SetGenreW(const QString& genre)
{
    // Compares in the form the getter shows. ID3V2SetTextFrameW compares the stored text, and
    // would rewrite a frame whose stored form differs from the genre shown.
    if (ID3V2GetGenreW() != genre)
        ID3V2SetTextFrameW("TCON", genre);
}

int TAudioGenie3::ID3V2GetFrameCountW(const QByteArray& id)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(false) : nullptr;
    if (!tag)
        return 0;
    // An empty id asks for the number of all frames in the tag.
    if (id.isEmpty())
        return int(tag->frameList().size());
    return int(FramesWithId(tag, FrameId(id, MajorOf(tag))).size());
}

QString TAudioGenie3::ID3V2GetCommentW(int n)
{
    auto* f = NthFrame<ID3v2::CommentsFrame>(Ready(0) ? d->id3(false) : nullptr, "COMM", n);
    return f ? Q(f->text()) : QString();
}

QString TAudioGenie3::ID3V2GetCommentDescriptionW(int n)
{
    auto* f = NthFrame<ID3v2::CommentsFrame>(Ready(0) ? d->id3(false) : nullptr, "COMM", n);
    return f ? Q(f->description()) : QString();
}

QString TAudioGenie3::ID3V2GetCommentLanguageW(int n)
{
    auto* f = NthFrame<ID3v2::CommentsFrame>(Ready(0) ? d->id3(false) : nullptr, "COMM", n);
    // The language is a plain byte field without a text encoding, hence the direct Latin-1
    // conversion.
    return f ? QString::fromLatin1(QB(f->language())) : QString();
}

void TAudioGenie3::ID3V2AddCommentW(const QString& language, const QString& description, const QString& text)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag)
        return;
    // One comment per description: a second one would be ambiguous to readers.
    for (auto* f : Frames(tag->frameListMap()["COMM"])) {
        auto* c = dynamic_cast<ID3v2::CommentsFrame*>(f);
        // The language is not compared: a comment with the same description in another language is
        // replaced too. Removal deletes the frame, which is why the loop runs over a copied list.
        if (c && Q(c->description()).compare(description, Qt::CaseInsensitive) == 0)
            tag->removeFrame(c, true);
    }
    // An empty text therefore just deletes the comments with that description.
    if (text.isEmpty())
        return;
    auto* frame = new ID3v2::CommentsFrame(Id3Encoding(m_id3Encoding));
    frame->setLanguage(Language(language).data(String::Latin1));
    frame->setDescription(T(description));
    frame->setText(T(text));
    tag->addFrame(frame);
}

QString TAudioGenie3::ID3V2GetUserTextDescriptionW(int n)
{
    auto* f = NthFrame<ID3v2::UserTextIdentificationFrame>(Ready(0) ? d->id3(false) : nullptr, "TXXX", n);
    return f ? Q(f->description()) : QString();
}

QString TAudioGenie3::ID3V2GetUserTextW(int n)
{
    auto* f = NthFrame<ID3v2::UserTextIdentificationFrame>(Ready(0) ? d->id3(false) : nullptr, "TXXX", n);
    if (!f)
        return QString();
    const StringList fields = f->fieldList();
    QStringList values;
    // Starts at 1 to skip the description. The fields "mood", "calm", "slow" give "calm/slow".
    for (unsigned i = 1; i < fields.size(); ++i)
        values << Q(fields[i]);
    return values.join(QLatin1Char('/'));
}

void TAudioGenie3::ID3V2AddUserTextW(const QString& description, const QString& text)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag)
        return;
    // Also keeps the stored spelling of the description: writing "mood" over a single "Mood" frame
    // with the same text changes nothing.
    if (UnchangedUserText(tag, description, text))
        return;
    for (auto* f : Frames(tag->frameListMap()["TXXX"])) {
        auto* u = dynamic_cast<ID3v2::UserTextIdentificationFrame*>(f);
        if (u && Q(u->description()).compare(description, Qt::CaseInsensitive) == 0)
            tag->removeFrame(u, true);
    }
    if (text.isEmpty())
        return;
    // The text is stored as one value, even if it contains "/".
    auto* frame = new ID3v2::UserTextIdentificationFrame(T(description), StringList(T(text)), Id3Encoding(m_id3Encoding));
    tag->addFrame(frame);
}

QString TAudioGenie3::ID3V2GetLyricW(int n)
{
    auto* f = NthFrame<ID3v2::UnsynchronizedLyricsFrame>(Ready(0) ? d->id3(false) : nullptr, "USLT", n);
    return f ? Q(f->text()) : QString();
}

QString TAudioGenie3::ID3V2GetLyricLanguageW(int n)
{
    auto* f = NthFrame<ID3v2::UnsynchronizedLyricsFrame>(Ready(0) ? d->id3(false) : nullptr, "USLT", n);
    return f ? QString::fromLatin1(QB(f->language())) : QString();
}

// Only appends: existing lyrics stay, whatever their language or description, and an empty text
// removes nothing.
void TAudioGenie3::ID3V2AddLyricW(const QString& language, const QString& description, const QString& text)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag || text.isEmpty())
        return;
    auto* frame = new ID3v2::UnsynchronizedLyricsFrame(Id3Encoding(m_id3Encoding));
    frame->setLanguage(Language(language).data(String::Latin1));
    frame->setDescription(T(description));
    frame->setText(T(text));
    tag->addFrame(frame);
}

QString TAudioGenie3::ID3V2GetPopularimeterEmailW(int n)
{
    auto* f = NthFrame<ID3v2::PopularimeterFrame>(Ready(0) ? d->id3(false) : nullptr, "POPM", n);
    return f ? Q(f->email()) : QString();
}

int TAudioGenie3::ID3V2GetPopularimeterRatingW(int n)
{
    auto* f = NthFrame<ID3v2::PopularimeterFrame>(Ready(0) ? d->id3(false) : nullptr, "POPM", n);
    return f ? f->rating() : 0;
}

int TAudioGenie3::ID3V2GetPopularimeterCounterW(int n)
{
    auto* f = NthFrame<ID3v2::PopularimeterFrame>(Ready(0) ? d->id3(false) : nullptr, "POPM", n);
    return f ? int(f->counter()) : 0;
}

void TAudioGenie3::ID3V2AddPopularimeterW(const QString& owner, int rating, int counter)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag)
        return;
    for (auto* f : Frames(tag->frameListMap()["POPM"])) {
        auto* p = dynamic_cast<ID3v2::PopularimeterFrame*>(f);
        // The owner is compared exactly, case included, unlike the descriptions of comments and
        // user texts.
        if (p && Q(p->email()) == owner)
            tag->removeFrame(p, true);
    }
    auto* frame = new ID3v2::PopularimeterFrame();
    frame->setEmail(T(owner));
    // The rating is a single byte in the frame, so 300 becomes 255 and -5 becomes 0. Negative
    // counters become 0 as well, before the conversion to unsigned could turn them into huge
    // numbers.
    frame->setRating(qBound(0, rating, 255));
    frame->setCounter(unsigned(qMax(0, counter)));
    tag->addFrame(frame);
}

// Deletes by the same 1-based position the getters use, whatever the frame's class. Later frames
// move up by one, so deleting several means going from the highest position down.
bool TAudioGenie3::ID3V2DeleteSelectedFrameW(const QByteArray& id, int n)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(false) : nullptr;
    if (!tag || n < 1)
        return false;
    const ID3v2::FrameList& list = tag->frameListMap()[FrameId(id, MajorOf(tag))];
    if (n > int(list.size()))
        return false;
    auto it = list.begin();
    std::advance(it, n - 1);
    tag->removeFrame(*it, true);
    return true;
}

void TAudioGenie3::ID3V2DeleteAllFramesW(const QByteArray& id)
{
    if (ID3v2::Tag* tag = Ready(0) ? d->id3(false) : nullptr)
        tag->removeFrames(FrameId(id, MajorOf(tag)));
}

bool TAudioGenie3::ID3V2SaveChangesW()
{
    if (!Ready(0))
        return false;
    // WAV and AIFF go through the common save; the steps below, with their ID3v1 and APE tags,
    // apply to MPEG files only.
    if (!d->mpeg)
        return SaveFile(d->f(), "ID3V2SaveChanges");
    if (d->mpeg->readOnly()) {
        SetError(4, QStringLiteral("The file is read-only"));
        return false;
    }
    ID3v2::Tag* tag = d->mpeg->ID3v2Tag(true);
    // Must ask the file, not the tag: the line above may just have created it. A file without an
    // ID3v2 tag counts as version 3, not as whatever the new object's header says.
    const int major = d->mpeg->hasID3v2Tag() ? MajorOf(tag) : 3;
    // Covers frames read from the file as well as new ones, so one save brings all text to the
    // chosen encoding.
    SetFramesEncoding(tag, Id3Encoding(m_id3Encoding));
    // ID3v1 and APE tags are written only where the file already has them, so saving does not add
    // either kind.
    int tags = MPEG::File::ID3v2;
    if (d->mpeg->hasID3v1Tag())
        tags |= MPEG::File::ID3v1;
    if (d->mpeg->hasAPETag())
        tags |= MPEG::File::APE;
    bool ok = false;
    // Cleared before the attempt, because a save that fails or throws may already have changed the
    // file, and the remembered size, time and first frame would no longer hold.
    d->fresh = false;
    try {
        // StripNone leaves tags outside the mask in place, and DoNotDuplicate stops TagLib from
        // copying values between ID3v1 and ID3v2.
        ok = d->mpeg->save(tags, File::StripNone, SaveVersion(m_id3Format, major), File::DoNotDuplicate);
    } catch (const std::exception& e) {
        // The exception ends here; ok stays false, so the caller sees the same error as for an
        // ordinary failure.
        WriteLog("TAudioGenie3", LOG_WARN, QStringLiteral("Saving \"%1\" failed: %2").arg(m_fileName, QString::fromLocal8Bit(e.what())));
    }
    if (!ok)
        SetError(4, QStringLiteral("Saving the ID3v2 tag failed"));
    return ok;
}

// ---- pictures ---------------------------------------------------------------------------

namespace {

// Recognises "#" followed by three characters that form a non-zero number: "#001" matches, while
// "#000", "#12" and "#abc" do not.
bool IsPlaceholderDescription(const QString& d)
{
    if (d.size() != 4 || !d.startsWith(QLatin1Char('#')))
        return false;
    bool ok = false;
    const int n = d.mid(1).toInt(&ok);
    return ok && n != 0;
}

} // namespace

qint64 TAudioGenie3::ID3V2GetPictureSizeW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    return f ? qint64(f->picture().size()) : 0;
}

QByteArray TAudioGenie3::ID3V2GetPictureArrayW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    // QB copies the bytes, so the array stays valid after the frame is deleted.
    return f ? QB(f->picture()) : QByteArray();
}

int TAudioGenie3::ID3V2GetPictureTypeW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    // 0 is also a valid picture type, so it does not prove that the picture is missing.
    return f ? int(f->type()) : 0;
}

QString TAudioGenie3::ID3V2GetPictureMimeW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    return f ? Q(f->mimeType()) : QString();
}

QString TAudioGenie3::ID3V2GetPictureDescriptionW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    if (!f)
        return QString();
    const QString desc = Q(f->description());
    // Hides placeholder descriptions from callers; ID3V2GetPictureRawDescriptionW returns them as
    // stored.
    return IsPlaceholderDescription(desc) ? QString() : desc;
}

QString TAudioGenie3::ID3V2GetPictureRawDescriptionW(int n)
{
    auto* f = NthFrame<ID3v2::AttachedPictureFrame>(Ready(0) ? d->id3(false) : nullptr, "APIC", n);
    return f ? Q(f->description()) : QString();
}

bool TAudioGenie3::ID3V2AddPictureFileW(const QString& file, const QString& description, int type, int /*index*/)
{
    ID3v2::Tag* tag = Ready(0) ? d->id3(true) : nullptr;
    if (!tag)
        return false;
    TAG3Picture pic;
    // Loaded before the frame is allocated, so a failure leaves the tag's frames unchanged and
    // nothing to free.
    if (!LoadPictureFile(file, pic)) {
        SetError(7, QStringLiteral("Cannot read the picture file"));
        return false;
    }
    auto* frame = new ID3v2::AttachedPictureFrame();
    frame->setTextEncoding(Id3Encoding(m_id3Encoding));
    frame->setMimeType(T(pic.Mime));
    // ID3v2 defines the picture types 0 to 20; a type of 25 becomes 20 and -1 becomes 0.
    frame->setType(ID3v2::AttachedPictureFrame::Type(qBound(0, type, 20)));
    frame->setDescription(T(description));
    frame->setPicture(B(pic.Data));
    // Appends without replacing a picture of the same type or description. The file changes only
    // with the next save.
    tag->addFrame(frame);
    return true;
}
