/*
 * Ties each file type to a class and a table of the field names its tags use.
 * RegisterTaglibFormatClasses hands the factory a maker per type, and the object made passes its
 * format's table to TTaglibKeyed, which turns the general getters and setters into frame reads and
 * writes under those names. An empty name means the format has no such field; several values then
 * live in the object's members only. The subclasses override what their format does differently,
 * such as separate total fields in Vorbis comments, star ratings in FLAC and the rating scale of
 * ASF.
 */
#include "tags/TaglibFormats.h"

#include "core/Logging.h"
#include "core/Errors.h"
#include "tags/ID3AccessBase.h"

#include <QLocale>

#include <cmath>

namespace {

// Gives each class a plain function of the same signature, whose address the factory can store.
// The object comes from new, so whoever calls the maker has to take ownership.
template <class T>
TTaglibBase* Make(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
{
    return new T(type, fileName, tag, file);
}

// Ogg and FLAC share these names except for the original year, ORIGINALDATE in one and ORIGYEAR in
// the other.
TTaglibKeys MakeXiphKeys(const QByteArray& origYear)
{
    TTaglibKeys k;
    k.track = "TRACKNUMBER";
    k.disc = "DISCNUMBER";
    k.compilation = "COMPILATION";
    k.conductor = "CONDUCTOR";
    k.composer = "COMPOSER";
    k.orchestra = "ORCHESTRA";
    k.remix = "MIXARTIST";
    k.rating = "RATING";
    k.lyrics = "LYRICS";
    k.bpm = "BPM";
    k.origYear = origYear;
    k.trackGain = "REPLAYGAIN_TRACK_GAIN";
    k.albumGain = "REPLAYGAIN_ALBUM_GAIN";
    k.mbAlbumID = "MUSICBRAINZ_ALBUMID";
    k.mbArtistID = "MUSICBRAINZ_ARTISTID";
    k.mbReleaseTrackID = "MUSICBRAINZ_RELEASETRACKID";
    k.mbAlbumType = "MUSICBRAINZ_ALBUMTYPE";
    k.acoustID = "ACOUSTID_ID";
    return k;
}

TTaglibKeys MakeApeKeys()
{
    // No names are set for the original year or the MusicBrainz and AcoustID ids, so the base
    // keeps those in memory. The MP3 gain undo field is named in this table alone.
    TTaglibKeys k;
    k.track = "TRACK";
    k.disc = "DISCNUMBER";
    k.compilation = "ITUNESCOMPILATION";
    k.conductor = "CONDUCTOR";
    k.composer = "COMPOSER";
    k.orchestra = "ORCHESTRA";
    k.remix = "MIXARTIST";
    k.rating = "RATING";
    k.lyrics = "LYRICS";
    k.bpm = "BPM";
    k.trackGain = "REPLAYGAIN_TRACK_GAIN";
    k.albumGain = "REPLAYGAIN_ALBUM_GAIN";
    k.mp3GainUndo = "MP3GAIN_UNDO";
    return k;
}

TTaglibKeys MakeWavKeys()
{
    // The length of a name decides where it is stored: WavFrameText takes four bytes as an INFO
    // field and looks anything else up as an ID3v2 user text. The two gain names go the second
    // way.
    TTaglibKeys k;
    k.track = "ITRK";
    k.disc = "IDSC";
    k.compilation = "CPIL";
    k.conductor = "IDIR";
    k.composer = "IWRT";
    k.orchestra = "IORC";
    k.remix = "RMIX";
    k.rating = "RATE";
    k.lyrics = "ILYR";
    k.bpm = "IBPM";
    k.trackGain = "REPLAYGAIN_TRACK_GAIN";
    k.albumGain = "REPLAYGAIN_ALBUM_GAIN";
    return k;
}

TTaglibKeys MakeMp4Keys()
{
    TTaglibKeys k;
    k.track = "trkn";
    k.disc = "disk";
    k.compilation = "cpil";
    k.conductor = "\xC2\xA9" "dir";
    k.composer = "\xC2\xA9" "wrt";
    k.orchestra = "\xC2\xA9" "orc";
    k.remix = "rmix";
    k.rating = "rate";
    k.lyrics = "\xC2\xA9" "lyr";
    k.bpm = "tmpo";
    k.trackGain = "REPLAYGAIN_TRACK_GAIN";
    k.albumGain = "REPLAYGAIN_ALBUM_GAIN";
    return k;
}

TTaglibKeys MakeAsfKeys()
{
    TTaglibKeys k;
    k.track = "WM/TrackNumber";
    k.disc = "WM/PartOfSet";
    k.compilation = "ITUNESCOMPILATION";
    k.conductor = "WM/Conductor";
    k.composer = "WM/Composer";
    k.orchestra = "WM/ORCHESTRA";
    k.remix = "WM/MIXARTIST";
    k.rating = "WM/SharedUserRating";
    k.lyrics = "WM/Lyrics";
    k.bpm = "WM/BEATSPERMINUTE";
    k.trackGain = "REPLAYGAIN_TRACK_GAIN";
    k.albumGain = "REPLAYGAIN_ALBUM_GAIN";
    return k;
}

// Built once: a format object is made for every file that is opened.
const TTaglibKeys& ApeKeys() { static const TTaglibKeys k = MakeApeKeys(); return k; }
// A local static is built on the first call; other threads that arrive meanwhile wait for it.
const TTaglibKeys& WavKeys() { static const TTaglibKeys k = MakeWavKeys(); return k; }
const TTaglibKeys& Mp4Keys() { static const TTaglibKeys k = MakeMp4Keys(); return k; }
const TTaglibKeys& AsfKeys() { static const TTaglibKeys k = MakeAsfKeys(); return k; }
const TTaglibKeys& OggKeys() { static const TTaglibKeys k = MakeXiphKeys("ORIGINALDATE"); return k; }
const TTaglibKeys& FlacKeys() { static const TTaglibKeys k = MakeXiphKeys("ORIGYEAR"); return k; }

} // namespace

// Several types share a class. Ogg FLAC goes to TTaglibOGG, not TTaglibFlac, so its rating is a
// plain number instead of stars and its original year is in ORIGINALDATE.
void RegisterTaglibFormatClasses(TTaglibFactory& f)
{
    f.RegisterClass(&Make<TTaglibAPE>, TAGLIB_TYPE_APE);
    f.RegisterClass(&Make<TTaglibASF>, TAGLIB_TYPE_ASF);
    f.RegisterClass(&Make<TTaglibFlac>, TAGLIB_TYPE_FLAC);
    f.RegisterClass(&Make<TTaglibMP4>, TAGLIB_TYPE_MP4);
    f.RegisterClass(&Make<TTaglibAPE>, TAGLIB_TYPE_MPC);
    f.RegisterClass(&Make<TTaglibID3V2>, TAGLIB_TYPE_MPEG);
    f.RegisterClass(&Make<TTaglibOGG>, TAGLIB_TYPE_OGGFLAC);
    f.RegisterClass(&Make<TTaglibOGG>, TAGLIB_TYPE_SPEEX);
    f.RegisterClass(&Make<TTaglibOGG>, TAGLIB_TYPE_VORBIS);
    f.RegisterClass(&Make<TTaglibID3V2>, TAGLIB_TYPE_AIFF);
    f.RegisterClass(&Make<TTaglibWAV>, TAGLIB_TYPE_WAV);
    f.RegisterClass(&Make<TTaglibID3V2>, TAGLIB_TYPE_TTA);
    f.RegisterClass(&Make<TTaglibID3V2>, TAGLIB_TYPE_WAVPACK);
    f.RegisterClass(&Make<TTaglibOGG>, TAGLIB_TYPE_OPUS);
}

// ---- TTaglibKeyed --------------------------------------------------------------------

TTaglibKeyed::TTaglibKeyed(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file,
                           const TTaglibKeys& keys)
    : TTaglibBase(type, fileName, tag, file), m_keys(keys)
{
}

int TTaglibKeyed::GetTrackNumber()
{
    // A negative result of the parser becomes 0, so callers see one value for a missing number.
    // The three getters after this one do the same.
    return qMax(0, ParseNumberPart(GetFrame(m_keys.track)));
}

int TTaglibKeyed::GetTrackCount()
{
    return qMax(0, ParseCountPart(GetFrame(m_keys.track)));
}

int TTaglibKeyed::GetDiscNumber()
{
    return qMax(0, ParseNumberPart(GetFrame(m_keys.disc)));
}

int TTaglibKeyed::GetDiscCount()
{
    return qMax(0, ParseCountPart(GetFrame(m_keys.disc)));
}

bool TTaglibKeyed::GetCompilation()
{
    // Only the exact text "1" counts; other texts, and a missing field, mean false.
    return GetFrame(m_keys.compilation) == QLatin1String("1");
}

void TTaglibKeyed::SetCompilation(bool v)
{
    // A file without the mark says "no compilation" already: no "0" is
    // written where nobody set one.
    if (!v && GetFrame(m_keys.compilation).isEmpty())
        return;
    SetFrame(m_keys.compilation, v ? QStringLiteral("1") : QStringLiteral("0"));
}

int TTaglibKeyed::GetRating()
{
    return StrToIntSafe(GetFrame(m_keys.rating));
}

void TTaglibKeyed::SetRating(int v)
{
    SetFrame(m_keys.rating, QString::number(v));
}

float TTaglibKeyed::GetMP3GainUndo()
{
    // Formats without an undo field answer -100.
    return m_keys.mp3GainUndo.isEmpty() ? -100.0f : ParseGain(GetFrame(m_keys.mp3GainUndo));
}

int TTaglibKeyed::GetBPM()
{
    // Without a field name, the value last set on this object is returned.
    return m_keys.bpm.isEmpty() ? BPM : GetIntFrame(m_keys.bpm);
}

void TTaglibKeyed::SetBPM(int v)
{
    // The member is set in both cases, since it is all the getter has when the format has no
    // field.
    BPM = v;
    if (!m_keys.bpm.isEmpty())
        SetIntFrame(m_keys.bpm, v);
}

int TTaglibKeyed::GetOrigYear()
{
    return m_keys.origYear.isEmpty() ? OrigYear : GetIntFrame(m_keys.origYear);
}

void TTaglibKeyed::SetOrigYear(int v)
{
    OrigYear = v;
    if (!m_keys.origYear.isEmpty())
        SetIntFrame(m_keys.origYear, v);
}

// With a field name the tag is asked on each call, and the member is not looked at.
QByteArray TTaglibKeyed::TextOrMemory(const QByteArray& key, const QByteArray& memory)
{
    return key.isEmpty() ? memory : GetFrame(key).toUtf8();
}

// For an APE file, SetMBAlbumID changes MBAlbumID and nothing else: the getter returns the new id,
// but it never reaches the file.
void TTaglibKeyed::WriteTextOrMemory(const QByteArray& key, QByteArray& memory, const QByteArray& value)
{
    memory = value;
    if (!key.isEmpty())
        SetFrame(key, QString::fromUtf8(value));
}

QByteArray TTaglibKeyed::GetMBAlbumID() { return TextOrMemory(m_keys.mbAlbumID, MBAlbumID); }
QByteArray TTaglibKeyed::GetMBArtistID() { return TextOrMemory(m_keys.mbArtistID, MBArtistID); }
QByteArray TTaglibKeyed::GetMBReleaseTrackID() { return TextOrMemory(m_keys.mbReleaseTrackID, MBReleaseTrackID); }
QByteArray TTaglibKeyed::GetAcoustID() { return TextOrMemory(m_keys.acoustID, AcoustID); }
QByteArray TTaglibKeyed::GetMBAlbumType() { return TextOrMemory(m_keys.mbAlbumType, MBAlbumType); }
void TTaglibKeyed::SetMBAlbumID(const QByteArray& v) { WriteTextOrMemory(m_keys.mbAlbumID, MBAlbumID, v); }
void TTaglibKeyed::SetMBAlbumType(const QByteArray& v) { WriteTextOrMemory(m_keys.mbAlbumType, MBAlbumType, v); }
void TTaglibKeyed::SetMBArtistID(const QByteArray& v) { WriteTextOrMemory(m_keys.mbArtistID, MBArtistID, v); }
void TTaglibKeyed::SetMBReleaseTrackID(const QByteArray& v) { WriteTextOrMemory(m_keys.mbReleaseTrackID, MBReleaseTrackID, v); }
void TTaglibKeyed::SetAcoustID(const QByteArray& v) { WriteTextOrMemory(m_keys.acoustID, AcoustID, v); }

// Here the count is part of the disc field's text and is written together with the number by
// SetDisc. TTaglibOGG overrides this, as it has a separate field for the count.
void TTaglibKeyed::SetDiscCount(int)
{
    throw EMelomark(QStringLiteral("Not allowed"));
}

void TTaglibKeyed::SetDiscNumber(int v)
{
    WriteZeroRuled(m_keys.disc, v, QByteArray::number(v));
}

void TTaglibKeyed::SetTrackNumber(int v)
{
    WriteZeroRuled(m_keys.track, v, QByteArray::number(v));
}

void TTaglibKeyed::SetDisc(int count, int number)
{
    // Mind the order: this method takes the count first, FormatDiscNumber the number first. The
    // number is also passed by itself, so that the zero rule can judge it apart from the text.
    WriteZeroRuled(m_keys.disc, number, FormatDiscNumber(number, count));
}

void TTaglibKeyed::SetTrack(int count, int number)
{
    WriteZeroRuled(m_keys.track, number, FormatTrackNumber(number, count));
}

bool TTaglibKeyed::RemoveGainTags()
{
    DeleteFrame(m_keys.trackGain);
    DeleteFrame(m_keys.albumGain);
    // The result is fixed and does not tell whether a field was there.
    return false;
}

// ---- APE and WAV -----------------------------------------------------------------------

TTaglibAPE::TTaglibAPE(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, ApeKeys())
{
}

TTaglibWAV::TTaglibWAV(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, WavKeys())
{
}

// ---- Ogg and FLAC -------------------------------------------------------------------------

TTaglibOGG::TTaglibOGG(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, OggKeys())
{
}

// Lets TTaglibFlac reuse the Vorbis comment handling with its own table.
TTaglibOGG::TTaglibOGG(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file,
                       const TTaglibKeys& keys)
    : TTaglibKeyed(type, fileName, tag, file, keys)
{
}

int TTaglibOGG::GetTrackCount()
{
    const int count = TTaglibKeyed::GetTrackCount();
    // A count inside TRACKNUMBER, as in "3/12", goes before the separate total fields. The last
    // argument of VorbisTotal is false for tracks and true for discs.
    return count > 0 ? count : VorbisTotal([this](const QString& n) { return GetFrame(n.toLatin1()); }, false);
}

int TTaglibOGG::GetDiscNumber()
{
    return qMax(0, ParseNumberPart(GetFrame(QByteArrayLiteral("DISCNUMBER"))));
}

// Three sources are tried in turn: DISCCOUNT, the part behind the slash in DISCNUMBER, then the
// other total fields. A count of 0 is treated like a missing one and moves on to the next.
int TTaglibOGG::GetDiscCount()
{
    const QString countText = GetFrame(QByteArrayLiteral("DISCCOUNT"));
    int count = -1;
    // Whatever a failed parse left in count is discarded.
    if (!TagStrToInt(countText, count))
        count = -1;
    if (count <= 0)
        count = ParseCountPart(GetFrame(QByteArrayLiteral("DISCNUMBER")));
    if (count <= 0)
        count = VorbisTotal([this](const QString& n) { return GetFrame(n.toLatin1()); }, true);
    return qMax(0, count);
}

// Returns the first listed name whose field has a text, so the order of the list is the order of
// preference. An empty result means that the tag has none of them.
QByteArray TTaglibOGG::CountField(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (!GetFrame(QByteArray(name)).isEmpty())
            return QByteArray(name);
    return QByteArray();
}

void TTaglibOGG::SetDisc(int count, int number)
{
    const QByteArray total = CountField({"DISCCOUNT", "DISCTOTAL", "TOTALDISCS"});
    // A tag that keeps its total under another name gets it updated there, and no DISCCOUNT is
    // added beside it. With DISCTOTAL 2 and a plain DISCNUMBER, setting disc 1 of 3 writes 1 and 3
    // into those two fields.
    if (!total.isEmpty() && total != "DISCCOUNT") {
        // Has to be read before the next line overwrites the field.
        const bool slashForm = GetFrame("DISCNUMBER").contains(QLatin1Char('/'));
        WriteZeroRuled("DISCNUMBER", number, slashForm ? FormatDiscNumber(number, count) : QByteArray::number(number));
        WriteZeroRuled(total, count, QByteArray::number(count));
        return;
    }
    WriteZeroRuled("DISCNUMBER", number, QByteArray::number(number));
    WriteZeroRuled("DISCCOUNT", count, QByteArray::number(count));
    // For more than one disc the plain number just written is replaced by the formatted text with
    // number and count. The second condition keeps a suppressed 0 from coming back this way.
    if (count > 1 && (number > 0 || !SupressZeroValues))
        SetFrame("DISCNUMBER", QString::fromUtf8(FormatDiscNumber(number, count)));
}

void TTaglibOGG::SetTrack(int count, int number)
{
    const QByteArray total = CountField({"TRACKTOTAL", "TOTALTRACKS"});
    // The separate total is used only if the tag already has one, no user format is on and
    // TRACKNUMBER holds no slash. In the other cases number and count go into TRACKNUMBER as one
    // text.
    if (total.isEmpty() || UserTrackFormatOn || GetFrame("TRACKNUMBER").contains(QLatin1Char('/'))) {
        TTaglibKeyed::SetTrack(count, number);
        return;
    }
    WriteZeroRuled("TRACKNUMBER", number, QByteArray::number(number));
    WriteZeroRuled(total, count, QByteArray::number(count));
}

void TTaglibOGG::SetDiscNumber(int v)
{
    // Writes a 0 like any other number, while the FLAC version applies the zero rule.
    SetFrame("DISCNUMBER", QString::number(v));
}

void TTaglibOGG::SetDiscCount(int v)
{
    WriteZeroRuled("DISCCOUNT", v, QByteArray::number(v));
}

bool TTaglibOGG::RemoveGainTags()
{
    TTaglibKeyed::RemoveGainTags();
    return true;
}

TTaglibFlac::TTaglibFlac(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibOGG(type, fileName, tag, file, FlacKeys())
{
}

int TTaglibFlac::GetTrackNumber()
{
    return qMax(0, ParseNumberPart(GetFrame(QByteArrayLiteral("TRACKNUMBER"))));
}

int TTaglibFlac::GetDiscNumber()
{
    const int n = ParseNumberPart(GetFrame(QByteArrayLiteral("DISCNUMBER")));
    // A FLAC file without a disc number reports disc 1, where other Vorbis comment files report 0.
    return n < 1 ? 1 : n;
}

void TTaglibFlac::SetDiscNumber(int v)
{
    WriteZeroRuled("DISCNUMBER", v, QByteArray::number(v));
}

void TTaglibFlac::SetDiscCount(int v)
{
    // Does not apply the zero rule: a count of 0 is written as "0".
    SetFrame("DISCCOUNT", QString::number(v));
}

int TTaglibFlac::GetRating()
{
    return FlacRatingFromText(GetFrame(QByteArrayLiteral("RATING")));
}

void TTaglibFlac::SetRating(int v)
{
    SetFrame("RATING", FlacRatingText(v));
}

bool TTaglibFlac::RemoveGainTags()
{
    // Goes past TTaglibOGG's version, which deletes the same fields but returns true.
    TTaglibKeyed::RemoveGainTags();
    return false;
}

// 20 points make a star: 80 gives "4", 70 gives "3.5". One decimal keeps even ratings exact, while
// an odd one reads back one point higher or lower. The decimal sign is a point whatever the
// system's locale.
QString FlacRatingText(int rating)
{
    const double stars = double(rating) / 20.0;
    if (stars != std::floor(stars))
        return QString::number(stars, 'f', 1);
    return QString::number(qint64(stars));
}

int FlacRatingFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The system's locale comes first, so "3,5" is understood where a comma is the decimal sign.
    // The C locale then covers texts with a point. An empty or unreadable text means no rating.
    double v = QLocale::system().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return 0;
    // Up to 5 the value counts as stars, so "3.5" gives 70 and "5" gives 100. Anything larger is
    // already on the scale to 100, and "80" stays 80.
    if (v > 5)
        return int(std::lround(v));
    return int(std::lround(v * 20));
}

// ---- MP4 ---------------------------------------------------------------------------------

TTaglibMP4::TTaglibMP4(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, Mp4Keys())
{
}

int TTaglibMP4::GetDiscNumber()
{
    int n = qMax(0, ParseNumberPart(GetFrame(QByteArrayLiteral("disk"))));
    // The second name, with its leading space, is asked only when "disk" gives no number.
    if (n == 0)
        n = qMax(0, ParseNumberPart(GetFrame(QByteArrayLiteral(" dsk"))));
    return n;
}

int TTaglibMP4::GetDiscCount()
{
    int c = qMax(0, ParseCountPart(GetFrame(QByteArrayLiteral("disk"))));
    if (c == 0)
        c = qMax(0, ParseNumberPart(GetFrame(QByteArrayLiteral(" dsk"))));
    return c;
}

bool TTaglibMP4::GetCompilation()
{
    // The mark may be readable as a number or as a text; either form counts.
    if (GetIntFrame(QByteArrayLiteral("cpil")) != 0)
        return true;
    return GetFrame(QByteArrayLiteral("cpil")) == QLatin1String("1");
}

void TTaglibMP4::SetCompilation(bool v)
{
    // Unlike the base version, this writes a 0 even when the file had no mark.
    SetIntFrame("cpil", v ? 1 : 0);
}

void TTaglibMP4::SetTrack(int count, int number)
{
    // The number alone decides: with zeros suppressed, number 0 removes the whole field even if a
    // count was given, because both share it.
    if (number != 0 || !SupressZeroValues) {
        SetFrame("trkn", QString::fromUtf8(FormatTrackNumber(number, count)));
    } else {
        SetFrame("trkn", QStringLiteral("-1"));
        DeleteFrame("trkn");
    }
}

void TTaglibMP4::SetTrackNumber(int v)
{
    if (v != 0 || !SupressZeroValues) {
        SetFrame("trkn", QString::number(v));
    } else {
        SetFrame("trkn", QStringLiteral("-1"));
        DeleteFrame("trkn");
    }
}

bool TTaglibMP4::RemoveGainTags()
{
    // An exception from the deletion is logged and goes no further, so the caller carries on. If
    // the first of the two fields throws, the second is not tried.
    try {
        TTaglibKeyed::RemoveGainTags();
    } catch (...) {
        LogCaught();
    }
    return false;
}

// ---- ASF ---------------------------------------------------------------------------------

TTaglibASF::TTaglibASF(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file)
    : TTaglibKeyed(type, fileName, tag, file, AsfKeys())
{
}

// w is the shared rating, s the finer one from SDB/Rating. The bands of w give whole stars: 1, 25,
// 50, 75 and 99 become 20, 40, 60, 80 and 100.
int AsfRatingFromValues(int w, int s)
{
    int mapped;
    if (w == 0)
        mapped = 0;
    else if (w >= 1 && w <= 10)
        mapped = 20;
    else if (w >= 11 && w <= 30)
        mapped = 40;
    else if (w >= 31 && w <= 60)
        mapped = 60;
    else if (w >= 61 && w <= 85)
        mapped = 80;
    else
        mapped = 100;
    // s is believed only when it lies exactly half a star from the band's value. With w 50, an s
    // of 50 or 70 is returned as it is, while an s of 90 is ignored and the result is 60. A w of 0
    // stays 0.
    if (mapped != 0 && std::abs(mapped - s) == 10)
        return s;
    return mapped;
}

// Each result falls into the band that AsfRatingFromValues maps to the nearest whole star: 80
// becomes 75 and reads as 80. Half stars are lost in this field: 70 becomes 50, which by itself
// reads as 60.
int AsfRatingToShared(int rating)
{
    if (rating == 0)
        return 0;
    if (rating >= 1 && rating <= 30)
        return 1;
    if (rating >= 31 && rating <= 50)
        return 25;
    if (rating >= 51 && rating <= 70)
        return 50;
    if (rating >= 71 && rating <= 90)
        return 75;
    return 99;
}

int TTaglibASF::GetRating()
{
    return AsfRatingFromValues(StrToIntSafe(GetFrame(QByteArrayLiteral("WM/SharedUserRating"))), StrToIntSafe(GetFrame(QByteArrayLiteral("SDB/Rating"))));
}

void TTaglibASF::SetRating(int v)
{
    SetFrame("WM/SharedUserRating", QString::number(AsfRatingToShared(v)));
}
