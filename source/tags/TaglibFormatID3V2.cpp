/*
 * Reads and writes the fields of files tagged with ID3v2 frames. Plain numbers and texts run
 * through the keyed base class with the frame ids of Id3Keys, while user texts (TXXX), lyrics and
 * ratings (POPM) have their own methods that call the binding on FileHandle. Ratings are 0 to 100
 * for callers and a byte in the frame; PopmByteToRating and RatingToPopmByte convert between them.
 * TagSettings decides whose ratings are read and under which owners they are written. The Remove
 * methods delete groups of frames and report whether there was something to delete.
 */
#include "tags/TaglibFormats.h"

#include "tags/TagSettings.h"

namespace {

TTaglibKeys MakeId3Keys()
{
    // The MusicBrainz and AcoustID keys stay empty, so the base getters answer from the members.
    // That is why the setters below fill the member as well as the user text.
    TTaglibKeys k;
    k.track = "TRCK";
    k.disc = "TPOS";
    k.compilation = "TCMP";
    k.conductor = "TPE3";
    k.composer = "TCOM";
    k.remix = "TPE4";
    k.bpm = "TBPM";
    k.origYear = "TDOR";
    return k;
}

const TTaglibKeys& Id3Keys()
{
    static const TTaglibKeys k = MakeId3Keys();
    return k;
}

// The owner text the binding sees for an entry of RatingsIn/RatingsOut.
QByteArray OwnerOf(const QString& entry)
{
    // The settings hold a marker for a rating without an owner, while the frame itself has an
    // empty owner text.
    return entry == QLatin1String(kPopmNoOwner) ? QByteArray() : entry.toUtf8();
}

bool StartsWithAny(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (text.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

TTaglibID3V2::TTaglibID3V2(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, Id3Keys())
{
}

// Descriptions are compared without regard to case, and the first match wins. No match gives a
// null string.
QString TTaglibID3V2::GetUserText(const QByteArray& description)
{
    const int n = taglib_id3v2_framecount(FileHandle, QByteArrayLiteral("TXXX"));
    if (n <= 0)
        return QString();
    const QString wanted = QString::fromUtf8(description);
    for (int i = 0; i < n; ++i)
        if (QString::fromUtf8(taglib_id3v2_getUserTextDescription(FileHandle, i)).compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(taglib_id3v2_getUserText(FileHandle, i));
    return QString();
}

void TTaglibID3V2::SetUserText(const QByteArray& description, const QString& value)
{
    taglib_id3v2_setUserText(FileHandle, description, value.toUtf8());
}

void TTaglibID3V2::SetOrchestra(const QString& v)
{
    // An empty text removes the frame: a cleared orchestra must not come back
    // from the file on the next read.
    SetUserText("ORCHESTRA", v);
}

QString TTaglibID3V2::GetLyrics()
{
    // XXX is the ID3v2 language code for an unknown language; reading and writing pass the same
    // one.
    return QString::fromUtf8(taglib_id3v2_getLyrics(FileHandle, "XXX"));
}

void TTaglibID3V2::SetLyrics(const QString& v)
{
    taglib_id3v2_setLyrics(FileHandle, "XXX", v.toUtf8());
}

int TTaglibID3V2::GetOrigYear()
{
    // For WavPack files a frame count of 0 is not taken as an answer, and the year is looked up
    // all the same.
    if (taglib_id3v2_framecount(FileHandle, QByteArrayLiteral("TDOR")) == 0 && TaglibFileType != TAGLIB_TYPE_WAVPACK)
        return -1;
    const int v = GetIntFrame(QByteArrayLiteral("TDOR"));
    return v > 0 ? v : -1;
}

void TTaglibID3V2::SetMBAlbumID(const QByteArray& v)
{
    // The member must follow the frame, or a getter that answers from it would return the old id
    // until the file is read again.
    MBAlbumID = v;
    SetUserText("MusicBrainz Album Id", QString::fromUtf8(v));
}

void TTaglibID3V2::SetMBArtistID(const QByteArray& v)
{
    MBArtistID = v;
    SetUserText("MusicBrainz Artist Id", QString::fromUtf8(v));
}

void TTaglibID3V2::SetMBReleaseTrackID(const QByteArray& v)
{
    MBReleaseTrackID = v;
    SetUserText("MusicBrainz Release Track Id", QString::fromUtf8(v));
}

void TTaglibID3V2::SetMBAlbumType(const QByteArray& v)
{
    MBAlbumType = v;
    SetUserText("MusicBrainz AlbumType", QString::fromUtf8(v));
}

void TTaglibID3V2::SetAcoustID(const QByteArray& v)
{
    AcoustID = v;
    SetUserText("Acoustid Id", QString::fromUtf8(v));
}

// The tests are upper bounds and must stay in this order. The scale does not rise evenly: 1 gives
// 20, 2 to 8 give 0, 29 gives 30 and 30 to 39 give 10. Windows' star bytes 1, 64, 128, 196 and 255
// give 20, 40, 60, 80 and 100.
int TTaglibID3V2::PopmByteToRating(int b)
{
    if (b <= 0)
        return 0;
    if (b == 1)
        return 20;
    if (b <= 8)
        return 0;
    if (b <= 18)
        return 10;
    if (b <= 28)
        return 20;
    if (b == 29)
        return 30;
    if (b <= 39)
        return 10;
    if (b <= 49)
        return 20;
    if (b <= 59)
        return 30;
    if (b <= 69)
        return 40;
    if (b <= 90)
        return 30;
    if (b <= 113)
        return 40;
    if (b <= 123)
        return 50;
    if (b <= 133)
        return 60;
    if (b <= 141)
        return 50;
    if (b <= 167)
        return 60;
    if (b <= 191)
        return 70;
    if (b <= 218)
        return 80;
    if (b <= 247)
        return 90;
    return 100;
}

// Each band has its own offset, chosen so that multiples of ten survive the way back through
// PopmByteToRating: 50 becomes 118 and reads as 50, 80 becomes 196 and reads as 80. Values between
// them do not: 55 becomes 123 and reads as 50. Change the two methods together.
int TTaglibID3V2::RatingToPopmByte(int rating)
{
    if (rating <= 0)
        return 0;
    if (rating <= 25)
        return rating + 3;
    if (rating <= 45)
        return rating + 24;
    if (rating <= 65)
        return rating + 68;
    if (rating <= 85)
        return rating + 116;
    return qMin(255, rating + 152);
}

int TTaglibID3V2::GetRating()
{
    const TTagSettings& s = TagSettings();
    const int frames = taglib_id3v2_framecount(FileHandle, QByteArrayLiteral("POPM"));
    if (frames <= 0)
        return 0;
    // Line i is taken as the owner of frame i, so the loop below also stops when the lines run
    // out.
    const QList<QByteArray> owners = taglib_id3v2_getPopularimeterEmails(FileHandle).split('\n');
    bool anyOwner = false;
    for (const QString& entry : s.RatingsIn)
        if (entry == QLatin1String("*"))
            anyOwner = true;
    // The place in RatingsIn is the priority, and the smallest wins. 999 lies above the 998 given
    // to owners matched only by "*", so such a frame counts until a named owner turns up, wherever
    // "*" stands in the list.
    int best = 999;
    int result = 0;
    for (int i = 0; i < frames && i < owners.size(); ++i) {
        const QString owner = QString::fromUtf8(owners[i]);
        int priority = -1;
        for (int p = 0; p < s.RatingsIn.size(); ++p) {
            const QString entry = s.RatingsIn[p] == QLatin1String(kPopmNoOwner) ? QString() : s.RatingsIn[p];
            if (entry != QLatin1String("*") && entry.compare(owner, Qt::CaseInsensitive) == 0) {
                priority = p;
                break;
            }
        }
        if (priority < 0) {
            if (!anyOwner)
                continue;
            priority = 998;
        }
        // On equal priority the earlier frame stays.
        if (priority >= best)
            continue;
        best = priority;
        const int b = taglib_id3v2_getPopularimeterRating(FileHandle, owners[i]);
        if (b >= 0 && b <= 255)
            result = PopmByteToRating(b);
    }
    return result;
}

void TTaglibID3V2::SetRating(int v)
{
    const TTagSettings& s = TagSettings();
    // The deletion must come before the loop, or it would take the new ratings too. With an empty
    // RatingsOut nothing is written afterwards.
    if (s.RatingsRemoveOther)
        taglib_id3v2_deleteAllPopularimeterRatings(FileHandle);
    const int b = RatingToPopmByte(v);
    for (const QString& owner : s.RatingsOut)
        taglib_id3v2_setPopularimeterRating(FileHandle, OwnerOf(owner), b);
}

bool TTaglibID3V2::DeleteAllFrames(const QByteArray& id)
{
    // The count is taken first because the result tells the caller whether the tag changed.
    if (taglib_id3v2_framecount(FileHandle, id) <= 0)
        return false;
    DeleteFrame(id);
    return true;
}

bool TTaglibID3V2::RemoveGainTags()
{
    bool removed = false;
    // Runs from the last frame down, since deleting one moves the later ones to lower indexes.
    for (int i = taglib_id3v2_framecount(FileHandle, QByteArrayLiteral("TXXX")) - 1; i >= 0; --i) {
        const QString d = QString::fromUtf8(taglib_id3v2_getUserTextDescription(FileHandle, i));
        if (StartsWithAny(d, {"replaygain_", "mp3gain_"})) {
            taglib_id3v2_deleteUserText(FileHandle, i);
            removed = true;
        }
    }
    return removed;
}

bool TTaglibID3V2::RemoveComments()
{
    bool removed = DeleteAllFrames("COMM");
    // The call stands left of the || so that it runs even when removed is already true.
    removed = DeleteAllFrames("TEXT") || removed;
    // User texts that carry gains or MusicBrainz data stay; the rest go.
    const int n = taglib_id3v2_framecount(FileHandle, QByteArrayLiteral("TXXX"));
    QList<QPair<QByteArray, QByteArray>> kept;
    for (int i = n - 1; i >= 0; --i) {
        const QByteArray d = taglib_id3v2_getUserTextDescription(FileHandle, i);
        if (StartsWithAny(QString::fromUtf8(d), {"replaygain_", "mp3gain_", "musicbrainz"}))
            kept.append({d, taglib_id3v2_getUserText(FileHandle, i)});
    }
    // When every user text is to be kept, the frames are left alone and nothing counts as removed.
    // With 5 texts and 2 to keep, all 5 are deleted and the 2 are written again, so their text has
    // to be copied before DeleteFrame.
    if (kept.size() != n) {
        DeleteFrame("TXXX");
        for (const auto& k : kept)
            taglib_id3v2_setUserText(FileHandle, k.first, k.second);
        removed = true;
    }
    for (const char* id : {"TENC", "TCOP", "TSSE", "TOWN"})
        removed = DeleteAllFrames(id) || removed;
    return removed;
}

bool TTaglibID3V2::RemoveUrls()
{
    bool removed = false;
    // All ids are tried, whatever the earlier ones gave.
    for (const char* id : {"WCOM", "WCOP", "WOAR", "WOAF", "WOAS", "WORS", "WPAY", "WPUB", "WXXX"})
        removed = DeleteAllFrames(id) || removed;
    return removed;
}
