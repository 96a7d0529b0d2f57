// The second back end: construction, opening a file and reading it.
#include "tags/ID3AccessAG3.h"

#include "core/Errors.h"
#include "core/FastMD5.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "tags/Id3v1Comment.h"
#include "tags/TagSettings.h"
#include "tags/TagText.h"

#include <taglib/id3v1genres.h>

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <functional>

#include <cmath>

namespace {

const char* const kSender = "TID3AccessAG3";

// The names of the ID3v1 genre list (with the Winamp extensions), made once:
// looking a name up per file compared it with every entry.
const QStringList& TagLibGenres()
{
    // C++ runs this initializer once, even when several threads arrive together. The list holds
    // 148 entries, indexes 0 to 147, and the position of a name is its genre ID. GenreIDOf and
    // GenreNameOf use the same upper bound, so the three limits must change together.
    static const QStringList names = [] {
        QStringList l;
        for (int i = 0; i <= 147; ++i)
            l << tagtext::FromTag(TagLib::ID3v1::genre(i));
        return l;
    }();
    return names;
}

// Expects an index already checked to lie in 0 to 147, because QStringList::at does not accept one
// outside the list. GenreNameOf makes that check before calling.
QString TagLibGenre(int i)
{
    return TagLibGenres().at(i);
}

// Reports the first match, ignoring case, and its position. The index is written on failure too,
// as -1, and ReadPopularimeters relies on that to tell an unlisted owner from a listed one.
bool ContainsText(const QStringList& list, const QString& text, int& index)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) {
            index = i;
            return true;
        }
    index = -1;
    return false;
}

} // namespace

// ---- tables -------------------------------------------------------------------------------

int TID3AccessAG3::GenreIDOf(const QString& name)
{
    // Finds the position of a name in the genre list, ignoring case and surrounding blanks. The
    // result 255 means "no known genre" and is what an empty or unlisted name gives; callers test
    // for exactly that number. The misspelled name is sent through the method once more under its
    // listed spelling, and the recursion ends there because that spelling no longer equals the
    // alias.
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 255;
    if (n.compare(QLatin1String("psychadelic"), Qt::CaseInsensitive) == 0)
        return GenreIDOf(QStringLiteral("Psychedelic"));
    const QStringList& genres = TagLibGenres();
    for (int i = 0; i <= 147; ++i)
        if (genres[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return 255;
}

// Gives an empty string for an ID outside the list, which covers both markers used for "no genre":
// 255 from GenreIDOf and Clear, and -1 from ResetTagValues. Callers may therefore pass GenreID
// without checking it first.
QString TID3AccessAG3::GenreNameOf(int id)
{
    return (id >= 0 && id <= 147) ? TagLibGenre(id) : QString();
}

// Turns the rating byte of a POPM frame into the 0 to 100 scale, so 128 gives 60 and 196 gives 80.
// The results do not rise steadily with the byte: 29 gives 30 but 30 gives 10, and 60 gives 40 but
// 70 gives 30. A formula or a binary search over the ratings therefore cannot stand in for the
// table.
int TID3AccessAG3::PopularimeterToRating(int v)
{
    // The 0 to 5 stars in halves that the common players write, times 20.
    struct Range { int from, to, rating; };
    static const Range table[] = {
        {0, 0, 0}, {1, 1, 20}, {2, 8, 0}, {9, 18, 10}, {19, 28, 20}, {29, 29, 30}, {30, 39, 10},
        {40, 49, 20}, {50, 59, 30}, {60, 69, 40}, {70, 90, 30}, {91, 113, 40}, {114, 123, 50},
        {124, 133, 60}, {134, 141, 50}, {142, 167, 60}, {168, 191, 70}, {192, 218, 80},
        {219, 247, 90}, {248, 255, 100},
    };
    for (const Range& r : table)
        if (v >= r.from && v <= r.to)
            return r.rating;
    // The ranges above cover 0 to 255 without a gap, so this proportional value is reached just
    // for numbers outside a byte.
    return int(std::lround(double(v) / 256.0 * 100.0));
}

// Counterpart of PopularimeterToRating for the 0 to 100 scale. The offsets are chosen so that the
// multiples of ten survive a write and a read: 50 becomes 118, which lies in 114 to 123 and reads
// back as 50; 70 becomes 186 and reads back as 70; 100 becomes 252 and reads back as 100. Changing
// an offset or a table range needs that round trip checked again. The qMin keeps ratings from 104
// up within one byte.
int TID3AccessAG3::RatingToPopularimeter(int r)
{
    if (r <= 0)
        return 0;
    if (r <= 25)
        return r + 3;
    if (r <= 45)
        return r + 24;
    if (r <= 65)
        return r + 68;
    if (r <= 85)
        return r + 116;
    return qMin(255, r + 152);
}

// Maps the shared WMA rating to whole stars of 20 points, with 0 kept as "not rated". The steps
// end at 10, 30, 60 and 85, so 25 gives 40 and 75 gives 80. A negative number takes the same
// branch as one above 85 and gives 100.
int TID3AccessAG3::WmaSharedRatingToRating(int v)
{
    if (v == 0)
        return 0;
    if (v < 0 || v > 85)
        return 100;
    if (v <= 10)
        return 20;
    if (v <= 30)
        return 40;
    if (v <= 60)
        return 60;
    return 80;
}

// Writes one of six fixed texts, so half stars are lost: 30 and 20 both become "1", which
// WmaSharedRatingToRating reads as 20. Whole stars come back unchanged, for example 60 as "50" and
// then 60. ReadWMA recovers the half star from a second item.
QString TID3AccessAG3::RatingToWmaSharedRating(int r)
{
    if (r <= 0)
        return QStringLiteral("0");
    if (r <= 30)
        return QStringLiteral("1");
    if (r <= 50)
        return QStringLiteral("25");
    if (r <= 70)
        return QStringLiteral("50");
    if (r <= 90)
        return QStringLiteral("75");
    return QStringLiteral("99");
}

// ---- lifetime ----------------------------------------------------------------------------

TID3AccessAG3::TID3AccessAG3()
{
    // ApplyNumberSettings runs after Init because Init switches the number flags on; in the other
    // order Init would overwrite what the settings had chosen. The constructor with fixed format
    // and encoding leaves those flags as Init sets them.
    const TTagSettings& s = TagSettings();
    Init(s.ID3V2_Format, s.ID3V2_Encoding);
    ApplyNumberSettings();
}

TID3AccessAG3::TID3AccessAG3(int format, int encoding)
{
    Init(format, encoding);
}

// Shared start of both constructors. The order matters: the format is stored before
// SetID3V2Encoding, which may replace it, and both are final before GetAudioGenie creates the
// engine, which receives them at that moment. An encoding of 3 thus turns whatever format was
// passed into 3.
void TID3AccessAG3::Init(int format, int encoding)
{
    PictureCountCache = -1;
    GainTagsRemoved = UrlsRemoved = CommentsRemoved = false;
    LockCount = 0;
    ID3V2Format = format;
    SetID3V2Encoding(encoding);
    GetAudioGenie();
    IncludeDiscCount = IncludeTrackCount = SupressZeroValues = true;
    TrackCount = 0;
    Active = false;
    TagKind = AG3_KIND_NONE;
    Clear();
}

// Ends the object by deactivating it, which writes pending changes through Commit. An exception
// leaving a destructor would end the program, so a failed write is logged here and goes no
// further.
TID3AccessAG3::~TID3AccessAG3()
{
    try {
        SetActive(false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Destroy"), &e);
    }
}

// Creates the engine on first use and hands over the current format and encoding. Later changes
// reach it through SetID3V2Format and SetID3V2Encoding, which skip the call while no engine
// exists. The pointer stays owned by this object; callers borrow it and must not delete it.
TAudioGenie3* TID3AccessAG3::GetAudioGenie()
{
    if (!Engine) {
        Engine = std::make_unique<TAudioGenie3>();
        Engine->ID3V2SetFormatAndEncodingW(ID3V2Format, ID3V2Encoding);
    }
    return Engine.get();
}

QString TID3AccessAG3::GetLibraryVersion()
{
    return TAudioGenie3::GetAudioGenieVersionW();
}

// The engine is part of this program: it is always the version it expects.
bool TID3AccessAG3::IsLibraryVersionOK() { return true; }

// A refusal recorded by this class takes precedence over the engine's own error. Otherwise the
// engine's text and number are joined, in the form "text (Error-Code: 5)". An empty result means
// that neither has anything to report, and SetFileName uses that to decide whether it must supply
// a reason itself.
QString TID3AccessAG3::GetLastErrorText()
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    const QString text = GetAudioGenie()->AUDIOGetLastErrorTextW();
    const int number = GetAudioGenie()->AUDIOGetLastErrorNumberW();
    if (text.isEmpty() && number == 0)
        return QString();
    return text + QStringLiteral(" (Error-Code: ") + QString::number(number) + QLatin1Char(')');
}

void TID3AccessAG3::SetID3V2Format(int format)
{
    ID3V2Format = format;
    if (Engine)
        Engine->ID3V2SetFormatAndEncodingW(format, ID3V2Encoding);
}

void TID3AccessAG3::SetID3V2Encoding(int code)
{
    // Encoding and format are tied together: choosing encoding 3 forces format 3, and leaving it
    // brings back the format from the settings, with a stored 0 taken as 2. Going from encoding 3
    // to 1 with a stored format of 0 therefore ends at format 2. A change between two other
    // encodings leaves the format alone. The test needs the old encoding, so the member is
    // assigned after it.
    if (code == 3) {
        ID3V2Format = 3; // UTF-8 exists from ID3v2.4 on
    } else if (ID3V2Encoding == 3) {
        const int stored = TagSettings().ID3V2_Format;
        ID3V2Format = stored == 0 ? 2 : stored;
    }
    ID3V2Encoding = code;
    if (Engine)
        Engine->ID3V2SetFormatAndEncodingW(ID3V2Format, code);
}

// Raises Modified, so on an active object the next SetActive(false) writes the change through
// Commit.
void TID3AccessAG3::SetMoreArtistsCaption(const QString& v)
{
    MoreArtistsCaption = v;
    Modified = true;
}

void TID3AccessAG3::SetActive(bool value)
{
    // Writes happen on the step from active to inactive, and then just when something was
    // modified; setting the same state again does nothing. Active changes after Commit, so an
    // exception out of Commit leaves the object active.
    if (Active && !value && Modified)
        Commit(false);
    Active = value;
}

// Returns the object to the state without a file: genre 255, numbers 0, no file name, no
// checksums. Modified is dropped without a Commit, so unsaved changes are lost here. ReadMP3 also
// calls it when reading fails, which means that AudioFileName is empty after such a failure.
void TID3AccessAG3::Clear()
{
    PictureDescriptions.clear();
    TID3AccessBase::Clear();
    Compilation = false;
    TrackNumber = 0;
    Year = 0;
    OrigYear = -1;
    GenreID = 255;
    Genre.clear();
    ChannelMode = SampleRate = Bitrate = 0;
    IsVBR = false;
    FileSize = 0;
    AudioFileName.clear();
    MoreArtistsAttributes.clear();
    Duration = 0;
    StatedDuration = 0;
    Valid = false;
    Modified = false;
    Rating = 0;
    DiscNumber = DiscCount = 0;
    SetBPM(0);
    FileMD5.clear();
    AudioMD5.clear();
}

// Prepares the tag values for the next file. Unlike Clear, it keeps the file name, the size and
// the stream data, and it starts the track and disc numbers at 1 and GenreID at -1. The readers do
// not fill every field for every format, so without this step a value of the previous file would
// show up in the next one.
void TID3AccessAG3::ResetTagValues()
{
    Comment.clear();
    Composer.clear();
    Conductor.clear();
    RemixArtist.clear();
    Orchestra.clear();
    MoreArtistsStorage.clear();
    MoreArtists.clear();
    MoreArtistsAttributes.clear();
    Genre.clear();
    Artist.clear();
    Album.clear();
    Title.clear();
    AlbumArtist.clear();
    GenreID = -1;
    TrackNumber = TrackCount = DiscCount = DiscNumber = 1;
    Duration = 0;
    StatedDuration = 0;
    Compilation = false;
    MBReleaseTrackID.clear();
    MBArtistID.clear();
    MBAlbumID.clear();
    AcoustID.clear();
    MBAlbumType.clear();
    SetBPM(0);
    Year = 0;
    OrigYear = -1;
    TrackGain = AlbumGain = -100;
    ForgetReadArtist();
}

// ---- opening --------------------------------------------------------------------------------

void TID3AccessAG3::SetFileName(const QString& name)
{
    // Opens a file and reads its tags: take the tag lock, close the previous file, reset the
    // values, let the engine determine the format, run the matching reader, then fetch the audio
    // properties. The outcome is in Valid and GetLastErrorText rather than in a return value.
    PictureDescriptions.clear();
    GainTagsRemoved = UrlsRemoved = CommentsRemoved = false;
    m_picturesChanged = false;
    PictureCountCache = -1;
    QString ticket;
    // A nested entry writes no history, so it needs no caller text.
    EnterTagLock(LockCount, TagLockHeldByCurrentThread() ? QString() : QStringLiteral("SetFilename ") + name,
                 TagOwnerClassName(typeid(*this)), ticket);
    // Releases the tag lock on whichever way the method is left, including the early return after
    // a failed analysis and an exception from a reader. It refers to the ticket instead of copying
    // it, so the ticket has to be declared before it and outlive it.
    struct Leave {
        TID3AccessAG3* self;
        QString& ticket;
        ~Leave() { LeaveTagLock(self->LockCount, ticket, QStringLiteral("SetFilename"), TagOwnerClassName(typeid(*self))); }
    } leave{this, ticket};

    ReadRating = ReadDiscNumber = ReadDiscCount = -1;
    Rating = -1;
    Valid = false;
    TagKind = AG3_KIND_NONE;
    SetActive(false);
    // GetLastErrorText answers with this text first, so one left over from the previous file would
    // hide the engine's message about the new file.
    m_refusal.clear();
    AudioFileName = AddLongPathPrefix(name);
    FileMD5.clear();
    AudioMD5.clear();
    ResetTagValues();
    TAudioGenie3* e = GetAudioGenie();
    try {
        // The format found here selects the reader below and later steers ReadAUDIO,
        // ReadAudioProperties and IsID3V24. If the analysis throws, no reader runs and the file
        // counts as having no known format.
        FileFormat = e->AUDIOAnalyzeFileW(AudioFileName);
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("Error analyzing \"%1\"").arg(AudioFileName), &ex);
        FileFormat = TAG_FORMAT_NONE;
        Valid = false;
        return;
    }
    if (FileFormat == TAG_FORMAT_NONE)
        WriteLog(kSender, LOG_INFO, QStringLiteral("\"%1\" is no audio file this engine reads: %2").arg(AudioFileName, GetLastErrorText()));
    const bool engineValid = e->AUDIOIsValidFormatW();
    // ReadMP3 puts the ID3v2 lyrics in place of these first thing; it looks
    // for a Lyrics3 block only when that fails.
    if (!engineValid || (FileFormat != TAG_FORMAT_MPEG && FileFormat != TAG_FORMAT_AAC))
        Lyrics = e->LYRICSGetLyricsW(); // empty without a Lyrics3 block
    if (engineValid) {
        // The readers set Valid to false at the start and to true at the end of their work, so an
        // exception they catch midway leaves it false. A new format needs its reader here;
        // otherwise it falls into the default branch, which runs no reader and records a refusal
        // instead.
        switch (FileFormat) {
        case TAG_FORMAT_MPEG:
        case TAG_FORMAT_AAC: ReadMP3(); break;
        case TAG_FORMAT_WMA: ReadWMA(); break;
        case TAG_FORMAT_APE:
        case TAG_FORMAT_WAV:
        case TAG_FORMAT_OTHER:
        case TAG_FORMAT_TTA:
        case TAG_FORMAT_WAVPACK: ReadAUDIO(); break;
        case TAG_FORMAT_FLAC: ReadFLAC(); break;
        case TAG_FORMAT_OGG: ReadOGG(); break;
        case TAG_FORMAT_MP4: ReadMP4(); break;
        default:
            // Opus and Speex: the TagLib back end reads them.
            m_refusal = QStringLiteral("This engine has no reader for files of format %1 (Opus or Speex); the TagLib back end reads them")
                            .arg(FileFormat);
            break;
        }
        // Loading values is not an edit. ReadMP3 activates the object, so a Modified flag left
        // over from reading would make the next SetActive(false) write the file although nobody
        // changed anything.
        Modified = false;
        // These copies must be taken after the reader has finished, as they record what the file
        // held, apart from later edits to Rating, DiscNumber and DiscCount.
        ReadRating = Rating;
        ReadDiscNumber = DiscNumber;
        ReadDiscCount = DiscCount;
        KeepValuesAsRead();
    } else if (FileFormat != TAG_FORMAT_NONE) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("\"%1\" cannot be read: %2").arg(AudioFileName, GetLastErrorText()));
    }
    // Both must agree: the engine accepted the format and the reader reached its end. Audio
    // properties are fetched on success alone. After a failure the caller is sure to get some
    // explanation, because a general text is set when neither a refusal nor an engine error
    // exists.
    Valid = Valid && engineValid;
    if (Valid)
        ReadAudioProperties();
    else if (GetLastErrorText().isEmpty())
        m_refusal = QStringLiteral("The tags could not be read (the log names the step that failed)");
}

bool TID3AccessAG3::IsID3V24()
{
    // Valid and the format are tested first, so the engine is asked for the ID3v2 version just for
    // an MPEG file that was read. An AAC file gives false, although ReadMP3 reads it too.
    return Valid && FileFormat == TAG_FORMAT_MPEG && GetAudioGenie()->ID3V2GetVersionW() == QLatin1String("2.4");
}

// ---- MPEG -----------------------------------------------------------------------------------

QString TID3AccessAG3::GetID3v2Lyrics()
{
    // Engine frame numbers start at 1. A frame with the language "XXX" ends the search and wins;
    // without one, the last frame wins. Frames in the order eng, XXX, deu give the second, while
    // eng, deu gives the deu text.
    TAudioGenie3* e = GetAudioGenie();
    QString result;
    const int n = e->ID3V2GetFrameCountW("USLT");
    for (int i = 1; i <= n; ++i) {
        result = e->ID3V2GetLyricW(i);
        if (e->ID3V2GetLyricLanguageW(i) == QLatin1String("XXX"))
            break;
    }
    return result;
}

bool TID3AccessAG3::GetID3v2Compilation()
{
    // A TCMP of "1" settles the question at once. Otherwise the first comment frame named
    // ITUNESCOMPILATION that holds a number decides: "0" gives false and ends the search, while a
    // text that is no number is passed over.
    TAudioGenie3* e = GetAudioGenie();
    if (e->ID3V2GetTextFrameW("TCMP") == QLatin1String("1"))
        return true;
    const int n = e->ID3V2GetFrameCountW("COMM");
    for (int i = 1; i <= n; ++i) {
        if (e->ID3V2GetCommentDescriptionW(i).compare(QLatin1String("ITUNESCOMPILATION"), Qt::CaseInsensitive) != 0)
            continue;
        int v = 0;
        if (TagStrToInt(e->ID3V2GetCommentW(i), v))
            return v != 0;
    }
    return false;
}

QString TID3AccessAG3::GetUserTextByDescription(const QString& description)
{
    // Takes the first TXXX frame whose description matches, ignoring case. An empty result can
    // mean that there is no such frame or that its text is empty; callers do not learn which.
    TAudioGenie3* e = GetAudioGenie();
    const int n = e->ID3V2GetFrameCountW("TXXX");
    for (int i = 1; i <= n; ++i)
        if (e->ID3V2GetUserTextDescriptionW(i).compare(description, Qt::CaseInsensitive) == 0)
            return e->ID3V2GetUserTextW(i);
    return QString();
}

void TID3AccessAG3::ReadPopularimeters()
{
    // Picks one POPM frame by its owner's place in the RatingsIn setting, the lowest place winning
    // whatever the order in the file. With the list "a", "*" and frames of "x" and then "a", "x"
    // is taken first at rank 998 and then replaced by "a" at rank 0. Without "*", unlisted owners
    // are skipped, and Rating stays at -1 if no frame qualifies.
    TAudioGenie3* e = GetAudioGenie();
    const QStringList& order = TagSettings().RatingsIn;
    int dummy = -1;
    const bool wildcard = ContainsText(order, QStringLiteral("*"), dummy);
    Rating = -1;
    ReadPlayCounter = 0;
    int best = 999;
    const int n = e->ID3V2GetFrameCountW("POPM");
    for (int i = 1; i <= n; ++i) {
        QString owner = e->ID3V2GetPopularimeterEmailW(i);
        // A frame without an owner is looked up under a fixed name, so the settings can rank it
        // like the others.
        if (owner.isEmpty())
            owner = QString::fromLatin1(kPopmNoOwner);
        int p = -1;
        ContainsText(order, owner, p);
        if (wildcard && p < 0)
            p = 998;
        // The strict comparison keeps the first of several frames with equal rank, such as two
        // unlisted owners that both stand at 998.
        if (p >= 0 && p < best) {
            best = p;
            ReadPlayCounter = e->ID3V2GetPopularimeterCounterW(i);
            const int v = e->ID3V2GetPopularimeterRatingW(i);
            // The plain percentage goes through the setter, then the table value replaces it. For
            // 196 the setter receives 77, and Rating ends at 80, a whole number of stars.
            SetRating(int(std::lround(double(v) / 256.0 * 100.0)));
            Rating = PopularimeterToRating(v);
        }
    }
}

void TID3AccessAG3::ReadMP3()
{
    // Builds the values in layers: ID3v1 or the engine's generic fields first, then ID3v2 texts
    // over them where they are not empty, with APE items filling gaps in some fields. Later steps
    // depend on earlier ones, so moving a block can change which source wins. AAC files take this
    // path as well.
    Valid = false;
    TAudioGenie3* e = GetAudioGenie();
    const TTagSettings& s = TagSettings();
    try {
        try {
            Lyrics = GetID3v2Lyrics();
        } catch (const std::exception&) {
            // The values stay as they were before this reading: the Lyrics3 text.
            Lyrics = e->LYRICSGetLyricsW(); // empty without a Lyrics3 block
            throw;
        }
        // A failure in this older layer is logged and reading goes on, since the ID3v2 frames
        // below may still supply the values. Fields assigned before the failure keep what they
        // got.
        try {
            if (e->ID3V1ExistsW()) {
                Artist = e->ID3V1GetArtistW().trimmed();
                Album = e->ID3V1GetAlbumW().trimmed();
                Title = e->ID3V1GetTitleW().trimmed();
                Year = GetYearFromDate(e->ID3V1GetYearW());
                TrackNumber = ParseTrackNumber(e->ID3V1GetTrackW());
            } else {
                // Without an ID3v1 tag, an APE tag's values stand in for it
                // (the engine's generic fields), so an MP3 tagged only in APE
                // does not read empty.
                Artist = e->AUDIOGetArtistW().trimmed();
                Album = e->AUDIOGetAlbumW().trimmed();
                Title = e->AUDIOGetTitleW().trimmed();
                Year = GetYearFromDate(e->AUDIOGetYearW());
                TrackNumber = ParseTrackNumber(e->AUDIOGetTrackW());
            }
            GenreID = e->ID3V1GetGenreIDW();
        } catch (const std::exception&) {
            LogCaught();
        }
        SetActive(true);
        // A value the ID3v2 tag lacks is the APE tag's where the file has
        // one (some programs tag MP3 files in APE alone); the rewrite keeps
        // that tag and its values.
        const auto orApe = [e](const QString& id3, const char* item) {
            return id3.isEmpty() ? e->APEGetUserItemW(QLatin1String(item)) : id3;
        };
        const QString version = e->ID3V2GetVersionW();
        const QString talb = e->ID3V2GetTextFrameW("TALB").trimmed();
        if (!talb.isEmpty())
            Album = talb;
        AlbumArtist = orApe(e->ID3V2GetTextFrameW("TPE2"), "Album Artist");
        const QString tpe1 = e->ID3V2GetTextFrameW("TPE1");
        if (!tpe1.trimmed().isEmpty())
            Artist = tpe1.trimmed();
        // SplitArtists also receives Album and AlbumArtist, so both have to be filled before it.
        // It and KeepReadArtist get the frame's text as stored, without trimming, while Artist
        // itself was trimmed above.
        SplitArtists(tpe1, Album, AlbumArtist, MoreArtistsAttributes, MoreArtists, Artist);
        KeepReadArtist(tpe1);

        MoreArtistsStorage.clear();
        Comment.clear();
        const int comments = e->ID3V2GetFrameCountW("COMM");
        // The comment an ID3v1 tag had, kept in a frame of its own, is
        // another field beside the comment (as other taggers show it, and as
        // TagLib reads the comment): the comment only where no other is.
        QString id3v1Comment;
        // Ordinary comment frames are joined with line breaks, so "A" and "B" become two lines.
        // Frames for which HasMeloMKBlock is true are left out of the comment.
        for (int i = 1; i <= comments; ++i) {
            const QString text = e->ID3V2GetCommentW(i);
            if (HasMeloMKBlock(text))
                continue;
            const QString description = e->ID3V2GetCommentDescriptionW(i);
            if (description.compare(QLatin1String("Melomark"), Qt::CaseInsensitive) == 0) {
                // A frame with this description replaces what was gathered so far and ends the
                // loop. Clearing the ID3v1 text as well means that an empty comment in this frame
                // stays empty and is not filled by the fallback after the loop.
                Comment = text;
                id3v1Comment.clear();
                break;
            }
            if (description.compare(QLatin1String(kId3v1CommentDescription), Qt::CaseInsensitive) == 0) {
                if (id3v1Comment.isEmpty())
                    id3v1Comment = text;
                continue;
            }
            Comment = Comment.isEmpty() ? text : Comment + QStringLiteral("\r\n") + text;
        }
        if (Comment.isEmpty())
            Comment = id3v1Comment;
        // Like the other values, a comment the ID3v2 tag lacks is the
        // ID3v1 tag's: the rewrite, which drops that tag, carries it over.
        if (comments == 0)
            Comment = orApe(e->ID3V1GetCommentW().trimmed(), "Comment");
        Compilation = GetID3v2Compilation();
        const QString tit2 = e->ID3V2GetTextFrameW("TIT2").trimmed();
        if (!tit2.isEmpty())
            Title = tit2;
        const QString trck = e->ID3V2GetTextFrameW("TRCK");
        if (!trck.isEmpty())
            TrackNumber = ParseTrackNumber(trck);
        try {
            // ID3v2.4 keeps the recording time in TDRC, while older versions keep the year in
            // TYER. The separate try block limits a failure to this field: the year then comes
            // from the generic field and the rest of the tag is still read.
            const QString yearText = e->ID3V2GetTextFrameW(version == QLatin1String("2.4") ? "TDRC" : "TYER");
            if (!yearText.isEmpty())
                Year = GetYearFromDate(yearText);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            Year = GetYearFromDate(e->AUDIOGetYearW());
        }
        // The APE genre is considered just where no ID3v1 tag exists. With an ID3v1 tag, a genre
        // missing in ID3v2 is filled further down from that tag's genre ID.
        SetGenre(e->ID3V1ExistsW() ? e->ID3V2GetGenreW() : orApe(e->ID3V2GetGenreW(), "Genre"));
        // Works on a copy, so Genre keeps the full text while GenreID follows its first entry.
        // "Rock/Pop/" loses the trailing slash, splits into "Rock" and "Pop", and yields the ID of
        // "Rock". If the first entry is not in the list, the ID3v1 number is used instead.
        QString genreText = Genre;
        while (genreText.endsWith(QLatin1Char('/')))
            genreText.chop(1);
        // Compiled once: building the expression per file cost more than the rest of the genre handling.
        static const QRegularExpression separators(QStringLiteral("[/|]"));
        const QStringList lines = genreText.split(separators, Qt::SkipEmptyParts);
        if (!lines.isEmpty()) {
            GenreID = GenreIDOf(lines.first());
            if (GenreID == 255)
                GenreID = e->ID3V1GetGenreIDW();
        }
        if (Genre.isEmpty() && GenreID > 0)
            SetGenre(GenreNameOf(GenreID));
        OrigYear = -1;
        const QString tory = e->ID3V2GetTextFrameW("TORY").trimmed();
        if (!tory.isEmpty()) {
            int y = 0;
            // The first four characters are enough for a date: "1984-05-01" gives 1984. A missing
            // or non-numeric text leaves OrigYear at -1, the mark for unknown.
            if (TagStrToInt(tory.left(4), y))
                OrigYear = y;
        }
        RemixArtist = orApe(e->ID3V2GetTextFrameW("TPE4"), "MixArtist");
        Conductor = orApe(e->ID3V2GetTextFrameW("TPE3"), "Conductor");
        Composer = orApe(e->ID3V2GetTextFrameW("TCOM"), "Composer");
        Lyrics = orApe(Lyrics, "Lyrics");
        Orchestra = GetUserTextByDescription(QStringLiteral("ORCHESTRA"));
        const QString tpos = e->ID3V2GetTextFrameW("TPOS");
        DiscNumber = ParseDiscNumber(tpos);
        DiscCount = ParseDiscCount(tpos, false);
        int bpm = 0;
        SetBPM(TagStrToInt(e->ID3V2GetTextFrameW("TBPM"), bpm) ? bpm : 0);
        // With the setting off, the IDs stay empty, as ResetTagValues left them.
        if (s.ReadMusicbrainzIDs) {
            MBArtistID = GetUserTextByDescription(QStringLiteral("MusicBrainz Artist Id")).toLocal8Bit();
            MBAlbumID = GetUserTextByDescription(QStringLiteral("MusicBrainz Album Id")).toLocal8Bit();
            MBAlbumType = GetUserTextByDescription(QStringLiteral("MusicBrainz AlbumType")).toLocal8Bit();
            MBReleaseTrackID = GetUserTextByDescription(QStringLiteral("MusicBrainz Release Track Id")).toLocal8Bit();
            AcoustID = GetUserTextByDescription(QStringLiteral("Acoustid Id")).toLocal8Bit();
        }
        ReadPopularimeters();
        // The gain store answers by the tag kind: set first, so that the
        // gains read are the file's and a later write sees them unchanged.
        TagKind = AG3_KIND_ID3V2;
        TrackGain = float(GetTrackGain());
        AlbumGain = float(GetAlbumGain());
        Valid = true;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReadMP3"), &ex);
        // A failed MP3 reading discards the partial values. The readers for the other formats
        // differ: they log the exception and leave what they had read so far, with Valid still
        // false.
        Clear();
        Valid = false;
    }
    // Also covers genre ID 0, which the test inside the try block leaves out. After a failed
    // reading GenreID is 255 from Clear, so nothing is set here.
    if (Genre.trimmed().isEmpty() && GenreID >= 0 && GenreID != 255)
        SetGenre(GenreNameOf(GenreID));
}

// ---- other formats --------------------------------------------------------------------------

void TID3AccessAG3::ReadWMA()
{
    Valid = false;
    TAudioGenie3* e = GetAudioGenie();
    try {
        AlbumArtist = e->WMAGetUserItemW(QStringLiteral("WM/AlbumArtist"));
        Artist = e->WMAGetUserItemW(QStringLiteral("WM/Author"));
        // SplitArtists gets Artist as its source and again as its last argument. The text is
        // copied beforehand so that KeepReadArtist receives it as the file had it.
        const QString artistText = Artist;
        SetAlbum(e->WMAGetUserItemW(QStringLiteral("WM/AlbumTitle")).trimmed());
        Lyrics = e->WMAGetUserItemW(QStringLiteral("WM/Lyrics")).trimmed();
        Compilation = e->WMAGetUserItemW(QStringLiteral("ITUNESCOMPILATION")) == QLatin1String("1");
        SplitArtists(Artist, Album, AlbumArtist, MoreArtistsAttributes, MoreArtists, Artist);
        KeepReadArtist(artistText);
        SetTitle(e->WMAGetUserItemW(QStringLiteral("WM/Title")).trimmed());
        int sdb = 0;
        if (!TagStrToInt(e->WMAGetUserItemW(QStringLiteral("SDB/Rating")), sdb))
            sdb = 0;
        int shared = 0;
        if (!TagStrToInt(e->WMAGetUserItemW(QStringLiteral("WM/SharedUserRating")), shared))
            shared = 0;
        Rating = WmaSharedRatingToRating(shared);
        // The shared rating knows whole stars, so SDB/Rating refines it when the two lie exactly
        // half a star apart. A shared 1 reads as 20, and with an SDB rating of 30 the result is
        // 30. An SDB rating of 50 would be too far off and is ignored, as it is when the shared
        // rating is 0.
        if (Rating != 0 && std::abs(Rating - sdb) == 10)
            Rating = sdb;
        // The provider's rating is a last resort, used while the shared rating gives nothing.
        if (Rating <= 0) {
            int provider = 0;
            if (TagStrToInt(e->WMAGetUserItemW(QStringLiteral("WM/ProviderRating")), provider))
                SetRating(provider);
        }
        SetYear(GetYearFromDate(e->WMAGetUserItemW(QStringLiteral("WM/Year"))));
        TrackNumber = ParseTrackNumber(e->WMAGetUserItemW(QStringLiteral("WM/TrackNumber")));
        SetGenre(e->WMAGetUserItemW(QStringLiteral("WM/Genre")).trimmed());
        GenreID = GenreIDOf(Genre);
        SetFileSize(e->AUDIOGetFileSizeW());
        int bpm = 0;
        SetBPM(TagStrToInt(e->WMAGetUserItemW(QStringLiteral("WM/BEATSPERMINUTE")), bpm) ? bpm : 0);
        SetOrigYear(-1);
        const QString orig = e->WMAGetUserItemW(QStringLiteral("WM/OriginalReleaseYear"));
        int y = 0;
        if (!orig.isEmpty() && TagStrToInt(orig, y))
            SetOrigYear(y);
        const QString part = e->WMAGetUserItemW(QStringLiteral("WM/PartOfSet"));
        DiscNumber = ParseDiscNumber(part);
        DiscCount = ParseDiscCount(part, false);
        Comment = RemoveMeloMKBlock(e->WMAGetUserItemW(QStringLiteral("WM/Description")));
        Composer = e->WMAGetUserItemW(QStringLiteral("WM/Composer"));
        Conductor = e->WMAGetUserItemW(QStringLiteral("WM/Conductor"));
        Orchestra = e->WMAGetUserItemW(QStringLiteral("WM/ORCHESTRA"));
        RemixArtist = e->WMAGetUserItemW(QStringLiteral("WM/MIXARTIST"));
        TagKind = AG3_KIND_WMA;
        TrackGain = float(GetTrackGain());
        AlbumGain = float(GetAlbumGain());
        MoreArtistsStorage.clear();
        Valid = true;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReadWMA"), &ex);
    }
}

namespace {

// Reads the MusicBrainz and AcoustID items for Ogg and FLAC, which use the same item names; the
// caller passes in how its format looks up an item. ReadMP3 does not use it because ID3v2 keeps
// these IDs under other descriptions.
void ReadIds(TID3AccessAG3* self, const std::function<QString(const QString&)>& item)
{
    if (!TagSettings().ReadMusicbrainzIDs)
        return;
    self->MBArtistID = item(QStringLiteral("MUSICBRAINZ_ARTISTID")).toLocal8Bit();
    self->MBAlbumID = item(QStringLiteral("MUSICBRAINZ_ALBUMID")).toLocal8Bit();
    self->MBAlbumType = item(QStringLiteral("MUSICBRAINZ_ALBUMTYPE")).toLocal8Bit();
    self->MBReleaseTrackID = item(QStringLiteral("MUSICBRAINZ_RELEASETRACKID")).toLocal8Bit();
    self->AcoustID = item(QStringLiteral("ACOUSTID_ID")).toLocal8Bit();
}

} // namespace

void TID3AccessAG3::ReadOGG()
{
    // Ogg reader; like its siblings it sets Valid as the last step of the try block, so a partly
    // read tag is not reported as valid.
    Valid = false;
    TAudioGenie3* e = GetAudioGenie();
    try {
        Artist = AlbumArtist = e->OGGGetArtistW();
        const QString artistText = Artist;
        SetAlbum(e->OGGGetAlbumW().trimmed());
        SetTitle(e->OGGGetTitleW().trimmed());
        SplitArtists(Artist, Album, QString(), MoreArtistsAttributes, MoreArtists, Artist);
        KeepReadArtist(artistText);
        AlbumArtist = Artist;
        int r = 0;
        if (TagStrToInt(e->OGGGetUserItemW(QStringLiteral("RATING")), r))
            SetRating(r);
        Lyrics = e->OGGGetUserItemW(QStringLiteral("LYRICS"));
        SetOrigYear(-1);
        const QString orig = e->OGGGetUserItemW(QStringLiteral("ORIGINALDATE"));
        int y = 0;
        if (!orig.isEmpty() && TagStrToInt(orig.left(4), y))
            SetOrigYear(y);
        const auto item = [e](const QString& n) { return e->OGGGetUserItemW(n); };
        const QString discNumber = e->OGGGetUserItemW(QStringLiteral("DISCNUMBER"));
        const QString discCount = e->OGGGetUserItemW(QStringLiteral("DISCCOUNT"));
        SetDiscNumber(ParseDiscNumber(discNumber));
        // DISCTOTAL, as other taggers write it, where there is neither a
        // DISCCOUNT nor the "N/M" form.
        const int total = discCount.isEmpty() && !discNumber.contains(QLatin1Char('/')) ? VorbisTotal(item, true) : 0;
        // With DISCNUMBER "1" and no DISCCOUNT, the total found by VorbisTotal is used if it is
        // above 0. With DISCCOUNT "3", total stays 0 and the count is parsed from that item.
        SetDiscCount(total > 0 ? total : ParseDiscCount(discCount, true));
        SetYear(GetYearFromDate(e->OGGGetDateW()));
        TrackNumber = ParseTrackNumber(e->OGGGetTrackW());
        // TrackCount stands at 1 after ResetTagValues, so the separate total item is looked up
        // just where the calls above have brought the count to zero or less.
        if (TrackCount <= 0)
            TrackCount = VorbisTotal(item, false);
        SetGenre(e->OGGGetGenreW().trimmed());
        GenreID = GenreIDOf(Genre);
        int bpm = 0;
        SetBPM(TagStrToInt(e->OGGGetUserItemW(QStringLiteral("BPM")), bpm) ? bpm : 0);
        SetFileSize(e->AUDIOGetFileSizeW());
        ReadIds(this, [e](const QString& n) { return e->OGGGetUserItemW(n); });
        Comment = RemoveMeloMKBlock(e->OGGGetCommentW());
        Composer = e->OGGGetUserItemW(QStringLiteral("COMPOSER"));
        Conductor = e->OGGGetUserItemW(QStringLiteral("CONDUCTOR"));
        Orchestra = e->OGGGetUserItemW(QStringLiteral("ORCHESTRA"));
        RemixArtist = e->OGGGetUserItemW(QStringLiteral("MIXARTIST"));
        TagKind = AG3_KIND_OGG;
        TrackGain = float(GetTrackGain());
        AlbumGain = float(GetAlbumGain());
        MoreArtistsStorage.clear();
        Valid = true;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReadOGG"), &ex);
    }
}

void TID3AccessAG3::ReadFLAC()
{
    Valid = false;
    TAudioGenie3* e = GetAudioGenie();
    try {
        SetAlbum(e->FLACGetUserItemW(QStringLiteral("ALBUM")).trimmed());
        SetTitle(e->FLACGetUserItemW(QStringLiteral("TITLE")).trimmed());
        Year = GetYearFromDate(e->FLACGetUserItemW(QStringLiteral("DATE")));
        int bpm = 0;
        SetBPM(TagStrToInt(e->FLACGetUserItemW(QStringLiteral("BPM")), bpm) ? bpm : 0);
        Lyrics = e->FLACGetUserItemW(QStringLiteral("LYRICS"));
        AlbumArtist = e->FLACGetUserItemW(QStringLiteral("ARTIST"));
        Artist = AlbumArtist;
        const QString artistText = Artist;
        // The track artist serves as album artist until a non-empty ALBUMARTIST replaces it, so
        // AlbumArtist is empty just when both items are.
        const QString albumArtist = e->FLACGetUserItemW(QStringLiteral("ALBUMARTIST"));
        if (!albumArtist.isEmpty())
            AlbumArtist = albumArtist;
        SplitArtists(Artist, Album, QString(), MoreArtistsAttributes, MoreArtists, Artist);
        KeepReadArtist(artistText);
        // A rating above 5 is on the 0..100 scale, else it counts stars.
        const QString ratingText = e->FLACGetUserItemW(QStringLiteral("RATING")).trimmed();
        double x = 0;
        // A text that is missing or does not start with a digit leaves x at 0, so the rating
        // becomes 0. Otherwise the number is tried in the user's locale first, which accepts a
        // decimal comma where that locale has one, and then with a point.
        if (!ratingText.isEmpty() && ratingText[0].isDigit()) {
            bool ok = false;
            x = QLocale().toDouble(ratingText, &ok);
            if (!ok)
                x = ratingText.toDouble(&ok);
            if (!ok) {
                // Leading digits (with a point) of a partly numeric text.
                static const QRegularExpression lead(QStringLiteral("^[0-9]+(\\.[0-9]+)?"));
                x = lead.match(ratingText).captured(0).toDouble();
            }
        }
        // "4.5" counts as stars and gives 90, "5" gives 100, and "80" is taken as it stands. A
        // text such as "3 stars" has been cut to its leading number and gives 60.
        SetRating(x > 5 ? int(std::lround(x)) : int(std::lround(x * 20)));
        SetOrigYear(-1);
        const QString orig = e->FLACGetUserItemW(QStringLiteral("ORIGINALDATE"));
        int y = 0;
        if (!orig.isEmpty() && TagStrToInt(orig.left(4), y))
            SetOrigYear(y);
        const auto item = [e](const QString& n) { return e->FLACGetUserItemW(n); };
        TrackNumber = ParseTrackNumber(e->FLACGetUserItemW(QStringLiteral("TRACKNUMBER")));
        if (TrackCount <= 0)
            TrackCount = VorbisTotal(item, false);
        SetGenre(e->FLACGetUserItemW(QStringLiteral("GENRE")).trimmed());
        GenreID = GenreIDOf(Genre);
        SetFileSize(e->AUDIOGetFileSizeW());
        const QString disc = e->FLACGetUserItemW(QStringLiteral("DISCNUMBER"));
        DiscNumber = ParseDiscNumber(disc);
        DiscCount = ParseDiscCount(disc, false);
        // A DISCNUMBER like "1/2" carries its own total and is left alone. For a plain "1" a
        // separate total item replaces the parsed count, unless VorbisTotal returns 0.
        if (!disc.contains(QLatin1Char('/')))
            if (const int total = VorbisTotal(item, true))
                DiscCount = total;
        ReadIds(this, item);
        Composer = e->FLACGetUserItemW(QStringLiteral("COMPOSER"));
        Comment = RemoveMeloMKBlock(e->FLACGetUserItemW(QStringLiteral("COMMENT")));
        Conductor = e->FLACGetUserItemW(QStringLiteral("CONDUCTOR"));
        Orchestra = e->FLACGetUserItemW(QStringLiteral("ORCHESTRA"));
        RemixArtist = e->FLACGetUserItemW(QStringLiteral("MIXARTIST"));
        TagKind = AG3_KIND_FLAC;
        TrackGain = float(GetTrackGain());
        AlbumGain = float(GetAlbumGain());
        MoreArtistsStorage.clear();
        Valid = true;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReadFLAC"), &ex);
    }
}

void TID3AccessAG3::ReadAUDIO()
{
    // Reader for formats served by the engine's generic fields. ReadMP4 uses it as its first step
    // too, which is why the MP4 format is tested below although SetFileName does not send it here
    // directly.
    Valid = false;
    TAudioGenie3* e = GetAudioGenie();
    try {
        Artist = AlbumArtist = e->AUDIOGetArtistW();
        SetAlbum(e->AUDIOGetAlbumW().trimmed());
        SetTitle(e->AUDIOGetTitleW().trimmed());
        SetTrackNumber(ParseTrackNumber(e->AUDIOGetTrackW()));
        SetGenre(e->AUDIOGetGenreW().trimmed());
        GenreID = GenreIDOf(Genre);
        SetFileSize(e->AUDIOGetFileSizeW());
        Year = GetYearFromDate(e->AUDIOGetYearW());
        // The generic comment too: the writer writes it, and a comment it had
        // not read (a WAV file's ID3 chunk) would be deleted by any write.
        Comment = RemoveMeloMKBlock(e->AUDIOGetCommentW());
        // For MP4 the artist is split in ReadMP4Atoms instead, since that method reads Artist and
        // AlbumArtist again from the atoms.
        if (FileFormat != TAG_FORMAT_MP4) {
            const QString artistText = Artist;
            SplitArtists(Artist, Album, QString(), MoreArtistsAttributes, MoreArtists, Artist);
            KeepReadArtist(artistText);
        }
        if (FileFormat == TAG_FORMAT_WAV || FileFormat == TAG_FORMAT_WAVPACK)
            ReadWavInfo();
        else if (FileFormat == TAG_FORMAT_MP4)
            ReadMP4Atoms();
        MoreArtistsStorage.clear();
        TagKind = AG3_KIND_AUDIO;
        Valid = true;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReadAUDIO"), &ex);
    }
}

void TID3AccessAG3::ReadWavInfo()
{
    // Adds fields from the WAV text frames after the generic ones. An empty frame changes nothing,
    // so a value already present is not erased. Rating, conductor, composer and orchestra replace
    // earlier values, while the comment just fills a gap.
    TAudioGenie3* e = GetAudioGenie();
    const QString irtd = e->WAVGetTextFrameW("IRTD");
    if (!irtd.isEmpty())
        SetRating(StrToIntSafe(irtd));
    const QString idir = e->WAVGetTextFrameW("IDIR");
    if (!idir.isEmpty())
        Conductor = idir;
    const QString iwrt = e->WAVGetTextFrameW("IWRT");
    if (!iwrt.isEmpty())
        Composer = iwrt;
    const QString iorc = e->WAVGetTextFrameW("IORC");
    if (!iorc.isEmpty())
        Orchestra = iorc;
    // The generic comment has it already where the ID3 chunk has none.
    const QString icmt = e->WAVGetTextFrameW("ICMT");
    if (!icmt.isEmpty() && Comment.isEmpty())
        Comment = RemoveMeloMKBlock(icmt);
}

void TID3AccessAG3::ReadMP4()
{
    // ReadAUDIO comes first because it decides Valid and sets TagKind to the generic kind; the MP4
    // kind has to be assigned after it. ReadAudioProperties keeps the VBR flag set here.
    ReadAUDIO();
    SetIsVBR(true);
    SetOrigYear(-1);
    TagKind = AG3_KIND_MP4;
    ReadMP4Atoms();
}

void TID3AccessAG3::ReadMP4Atoms()
{
    TAudioGenie3* e = GetAudioGenie();
    // Several atom names begin with the single byte A9. Reading it as Latin-1 gives the matching
    // character; as UTF-8 the lone byte would be invalid and the names would not match.
    const QString c = QString::fromLatin1("\xA9");
    Compilation = e->MP4GetTextFrameW(QStringLiteral("cpil")) == QLatin1String("1");
    int r = 0;
    if (TagStrToInt(e->MP4GetTextFrameW(QStringLiteral("rate")), r))
        SetRating(r);
    Lyrics = e->MP4GetTextFrameW(c + QStringLiteral("lyr"));
    // These assignments are unconditional, so for MP4 the atoms replace the generic values of
    // ReadAUDIO even where an atom is empty.
    AlbumArtist = e->MP4GetTextFrameW(QStringLiteral("aART"));
    Artist = e->MP4GetTextFrameW(c + QStringLiteral("ART"));
    Album = e->MP4GetTextFrameW(c + QStringLiteral("alb"));
    Composer = e->MP4GetTextFrameW(c + QStringLiteral("wrt"));
    Orchestra = e->MP4GetTextFrameW(c + QStringLiteral("orc"));
    Conductor = e->MP4GetTextFrameW(c + QStringLiteral("dir"));
    RemixArtist = e->MP4GetiTuneFrameW(QStringLiteral("MIXARTIST"));
    // The TagLib back end keeps the remix artist in the atom "rmix".
    if (RemixArtist.isEmpty())
        RemixArtist = e->MP4GetTextFrameW(QStringLiteral("rmix"));
    Comment = RemoveMeloMKBlock(e->MP4GetTextFrameW(c + QStringLiteral("cmt")));
    int bpm = 0;
    SetBPM(TagStrToInt(e->MP4GetTextFrameW(QStringLiteral("tmpo")), bpm) ? bpm : 0);
    const QString artistText = Artist;
    SplitArtists(Artist, Album, AlbumArtist, MoreArtistsAttributes, MoreArtists, Artist);
    KeepReadArtist(artistText);
    const QString disk = e->MP4GetTextFrameW(QStringLiteral("disk"));
    DiscNumber = ParseDiscNumber(disk);
    DiscCount = ParseDiscCount(disk, false);
    // Second atom name for the disc number, tried when "disk" is missing or gives 0.
    if (DiscNumber == 0)
        DiscNumber = ParseDiscNumber(e->MP4GetTextFrameW(QStringLiteral(" dsk")));
}

// ---- audio properties and checksums -------------------------------------------------------

void TID3AccessAG3::ReadAudioProperties()
{
    // Each property has its own try block, so one that cannot be determined gets a fallback while
    // the others are still read. The fallbacks differ: an unknown file size is -1, most other
    // values are 0.
    TAudioGenie3* e = GetAudioGenie();
    try { Bitrate = e->AUDIOGetBitrateW(); } catch (const std::exception&) { LogCaught(LOG_DEBUG); Bitrate = 0; }
    // MPEGIsVBRW does not speak for MP4, so the flag that ReadMP4 set is kept for that format and
    // dropped for the others.
    try { IsVBR = e->MPEGIsVBRW() || (FileFormat == TAG_FORMAT_MP4 && IsVBR); } catch (const std::exception&) { LogCaught(LOG_DEBUG); IsVBR = false; }
    try { SampleRate = e->AUDIOGetSampleRateW(); } catch (const std::exception&) { LogCaught(LOG_DEBUG); SampleRate = 0; }
    try { FileSize = e->AUDIOGetFileSizeW(); } catch (const std::exception&) { LogCaught(LOG_DEBUG); FileSize = -1; }
    try {
        // The time the analysis found, while the engine has written nothing since.
        qint64 seconds = 0, nanoseconds = 0;
        if (e->FileName() == AudioFileName && e->AUDIOGetFileTimeW(seconds, nanoseconds))
            FileDate = FileTimeToLocalDateTime(seconds, nanoseconds);
        else
            FileDate = GetFileDateTimeSafe(AudioFileName);
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
        FileDate = 0;
    }
    // Durations are kept in days: 216 seconds are stored as 0.0025. Duration has to be known
    // before StatedDuration, which falls back to it.
    try { Duration = e->AUDIOGetDurationW() / 86400.0; } catch (const std::exception&) { LogCaught(LOG_DEBUG); Duration = 0; }
    try { StatedDuration = e->AUDIOGetStatedDurationW() / 86400.0; } catch (const std::exception&) { LogCaught(LOG_DEBUG); StatedDuration = Duration; }
    // The codes are 0 for stereo, 1 for joint stereo, 2 for dual channel and 3 for mono. -1
    // remains for more than two channels, an unrecognised mode text or a failed query.
    ChannelMode = -1;
    try {
        const int channels = e->AUDIOGetChannelsW();
        if (channels == 1) {
            ChannelMode = 3;
        } else if (channels == 2) {
            const QString mode = e->AUDIOGetChannelModeW();
            if (mode.compare(QLatin1String("Joint Stereo"), Qt::CaseInsensitive) == 0)
                ChannelMode = 1;
            else if (mode.compare(QLatin1String("Dual Channel"), Qt::CaseInsensitive) == 0)
                ChannelMode = 2;
            else if (mode.compare(QLatin1String("Stereo"), Qt::CaseInsensitive) == 0)
                ChannelMode = 0;
        }
    } catch (const std::exception&) {
        LogCaught();
    }
}

QByteArray TID3AccessAG3::GetAudioMD5()
{
    // Calculated on first request and then kept until SetFileName or Clear empties it. An empty
    // result is not remembered as a failure; the next call tries again.
    if (AudioMD5.isEmpty())
        AudioMD5 = GetAudioGenie()->AUDIOGetMD5ValueW();
    return AudioMD5;
}

QByteArray TID3AccessAG3::GetFileMD5()
{
    if (FileMD5.isEmpty()) {
        // If the engine's calculation throws, the program's own MD5 routine takes over, converted
        // to bytes so that callers get the same type either way. The result is cached like the
        // audio checksum.
        try {
            FileMD5 = TAudioGenie3::GetMD5ValueFromFileW(AudioFileName);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            FileMD5 = FileMD5Hex(AudioFileName).toLatin1();
        }
    }
    return FileMD5;
}
