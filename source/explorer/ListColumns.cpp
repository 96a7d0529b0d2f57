/*
 * Describes the track-list columns with one constant table and three switches over the column id.
 * Field name, sort field, caption, alignment and editability come from the table through a
 * bounds-checked lookup. Display text, raw value and writing each have their own switch on the
 * track record, so a new column needs a table row and a look at all three. Display text is
 * formatted for reading and may blank out values that the raw value still returns. The one piece
 * of shared state is the flag for the file-system view, which decides whether the file name can be
 * edited.
 */
#include "explorer/ListColumns.h"

#include "core/TextUtils.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <atomic>
#include <cmath>

namespace {

// One row of the column table; the row's position is the column id. Field and Sort are read as
// Latin-1, while Caption is a translation key and is looked up only when asked for. Right selects
// the alignment. Editable is the general answer for the column, but the file name's is overruled
// in IsColumnReadOnly.
struct TColumnDef {
    const char* Caption;
    const char* Field;
    const char* Sort;
    bool Right;
    bool Editable;
};

// In id order (TListColumn). Captions are the German source texts; the
// catalog translates them.
const TColumnDef kColumns[ListColumnCount] = {
    {QT_TRANSLATE_NOOP("Melomark", "Titel"), "trackname", "trackname", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Interpret"), "artistname", "ArtistNameCI", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Album"), "albumname", "albumname", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Titel-Nummer"), "tracknumber", "tracknumber", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Dauer"), "duration", "duration", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Bewertung"), "", "", false, false},
    {QT_TRANSLATE_NOOP("Melomark", "Bitrate"), "bitrate", "bitrate", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "VBR"), "isVBR", "isVBR", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Samplerate"), "Samplerate", "Samplerate", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Channelmode"), "channelmode", "channelmode", false, false},
    {QT_TRANSLATE_NOOP("Melomark", "Dateiname"), "filename", "filename, sourcefilename", false, false},
    {QT_TRANSLATE_NOOP("Melomark", "Genre"), "genre", "genre", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Dateigröße"), "filesize", "filesize", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Importiert am"), "imported", "imported", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "MD5 Checksumme"), "md5sum", "md5sum", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Jahr"), "ID3Year", "ID3Year", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Dateityp"), "filetype", "filetype", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Fingerabdruck"), "puid", "puid", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Interpret-ID (MusicBrainz)"), "ArtistMBID", "ArtistMBID", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Album-ID (MusicBrainz)"), "AlbumMBID", "AlbumMBID", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "ASIN"), "asin", "asin", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Orchester"), "orchestra", "orchestra", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Dirigent"), "conductor", "conductor", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Komponist"), "composer", "composer", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Kommentar"), "comment", "comment", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "TrackGain"), "trackgain", "trackgain", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "AlbumGain"), "albumgain", "albumgain", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Remix von"), "remixartist", "remixartist", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Liedtext"), "lyrics", "lyrics", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Zusätzliche Interpreten"), "", "", false, false},
    {QT_TRANSLATE_NOOP("Melomark", "Anzahl Wiedergaben"), "", "", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Zuletzt gespielt"), "", "", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Geändert am"), "changed", "changed", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Ersetzt am"), "replaced", "replaced", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "max. Frequenz"), "frequency", "frequency", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Korrigierte Bitrate"), "estimatedbitrate", "estimatedbitrate", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Albuminterpret"), "albumartist", "albumartist", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Anzahl Bilder"), "piccount", "piccount", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "Compilation"), "sampler", "sampler", true, false},
    {QT_TRANSLATE_NOOP("Melomark", "BPM"), "bpm", "bpm", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Interpret-ID (Discogs)"), "ArtistDGID", "ArtistDGID", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Album-ID (Discogs)"), "AlbumDGID", "AlbumDGID", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Kommentar (Interpret)"), "artistcomment", "artistcomment", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Kommentar (Album)"), "albumcomment", "albumcomment", false, true},
    {QT_TRANSLATE_NOOP("Melomark", "Video"), "videourl", "videourl", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Org. Jahr"), "ID3OrigYear", "ID3OrigYear", true, true},
    {QT_TRANSLATE_NOOP("Melomark", "Ordner"), "folderid", "folderid", false, false},
};

// Atomic, so that one thread may set it while another asks whether the file name is editable,
// without a data race.
std::atomic<bool> g_fileSystemView{false};

// The one place where an id is checked against the table; callers test for null instead of the
// range. The table's size comes from ListColumnCount, so a forgotten last row still compiles and
// leaves that row without texts.
const TColumnDef* Def(int id) { return id >= 0 && id < ListColumnCount ? &kColumns[id] : nullptr; }

QString Num(qint64 v) { return QString::number(v); }
// Adds the default locale's group separators, so 44100 reads "44.100" in German. Num leaves them
// out, which suits years and track numbers.
QString Grouped(qint64 v) { return QLocale().toString(v); }

// A gain typed by the user: the locale's decimal separator or a point.
bool ParseGain(const QVariant& value, float& out)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    // The locale's reading wins and the C locale is only the fallback. With a German locale "-6,5"
    // succeeds here, while "-6.5" fails as a misplaced group separator and is then read with the
    // point.
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    // The number parser also accepts words such as "inf" and "nan", hence the finite test. On
    // failure out is untouched, so an empty or unreadable entry keeps the gain the record had.
    if (!ok || !std::isfinite(v))
        return false;
    out = float(v);
    return true;
}

QString GainText(const TMP3Item* item, float gain)
{
    // A gain counts as present only if the record has replay gain and the value is not the marker
    // for none. The marker is cast to float because the stored gain is one: compared as a wider
    // type, a value that float cannot hold exactly would never be equal.
    return FormatGainValue(item->HasReplayGain && gain != float(NoGainValue), gain);
}

QString MoreArtistsText(const TMP3Item* item)
{
    // The cast lets a function that takes a const record call AdditionalArtists on it.
    QString text = const_cast<TMP3Item*>(item)->AdditionalArtists(4);
    // Only a text that starts with a comma is cleaned up: ", A, B " becomes "A, B". Any other text
    // is returned as it came, outer blanks included.
    if (text.startsWith(QLatin1Char(','))) {
        text.remove(0, 1);
        int a = 0, b = int(text.size());
        // Strips everything up to U+0020, control characters included. Unlike trimmed(), this
        // leaves a no-break space in place.
        while (a < b && text.at(a) <= QLatin1Char(' '))
            ++a;
        while (b > a && text.at(b - 1) <= QLatin1Char(' '))
            --b;
        text = text.mid(a, b - a);
    }
    return text;
}

} // namespace

bool FileSystemViewExists() { return g_fileSystemView.load(); }
void SetFileSystemViewExists(bool exists) { g_fileSystemView.store(exists); }

QString FormatListDateTime(double dayNumber)
{
    // A day number that gives no valid date shows as an empty cell.
    const QDateTime dt = DayNumberToDateTime(dayNumber);
    if (!dt.isValid())
        return QString();
    const QLocale locale;
    QString text = locale.toString(dt.date(), QLocale::ShortFormat);
    // A time of exactly midnight cannot be told from a date without a time, so both show the date
    // alone. One millisecond later the time appears.
    if (dt.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + locale.toString(dt.time(), QLocale::LongFormat);
    return text;
}

QString GetColumnFieldName(int id)
{
    const TColumnDef* d = Def(id);
    return d ? QString::fromLatin1(d->Field) : QString();
}

QString GetColumnSortExpression(int id)
{
    const TColumnDef* d = Def(id);
    return d ? QString::fromLatin1(d->Sort) : QString();
}

QString GetColumnCaption(int id)
{
    const TColumnDef* d = Def(id);
    // Translated on each call, so a change of language shows the next time the caption is fetched.
    // The context must stay the same as in the table's QT_TRANSLATE_NOOP entries, or the catalog
    // lookup misses and the German source text is returned.
    return d ? QCoreApplication::translate("Melomark", d->Caption) : QString();
}

Qt::Alignment GetColumnAlignment(int id)
{
    const TColumnDef* d = Def(id);
    // Left needs a known column that is not marked Right; an unknown id therefore falls to the
    // right side.
    return d && !d->Right ? Qt::AlignLeft : Qt::AlignRight;
}

bool IsColumnReadOnly(int id)
{
    // Decided before the table is consulted, so the Editable flag in the file name's row has no
    // effect. The answer can change while the program runs, as the view comes and goes, and should
    // not be cached.
    if (id == ColFileName)
        return !FileSystemViewExists();
    const TColumnDef* d = Def(id);
    return !d || !d->Editable;
}

QString GetColumnDisplayText(const TMP3Item* item, int id)
{
    if (!item)
        return QString();
    // TListColumn has a fixed underlying type, so converting an id outside the table is well
    // defined and ends in the default case. The rating has no case either and gives an empty text.
    switch (Col(id)) {
    case TListColumn::Title: return item->TrackName;
    case TListColumn::Artist: return item->ArtistName;
    case TListColumn::Album: return item->AlbumName;
    case TListColumn::TrackNumber: return Num(item->TrackNumber);
    case TListColumn::Duration: return FormatDaysAndTime(item->Duration);
    case TListColumn::Bitrate: return Num(item->Bitrate);
    case TListColumn::VBR: return item->IsVBR ? QStringLiteral("vbr") : QString();
    case TListColumn::SampleRate: return Grouped(item->SampleRate);
    case TListColumn::ChannelMode: return ChannelModeToText(item->ChannelMode);
    case TListColumn::FileName: return item->FileName;
    case TListColumn::Genre: return item->Genre;
    case TListColumn::FileSize: return FormatFileSize(true, item->FileSize);
    case TListColumn::Imported: return FormatListDateTime(item->Imported);
    case TListColumn::MD5Sum: return item->MD5Sum;
    // Zero or less shows as blank here, as it does for the original year, BPM, play count and
    // estimated bitrate. GetColumnValue still returns the stored number, so an empty cell does not
    // mean an empty value.
    case TListColumn::Year: return item->Year > 0 ? Num(item->Year) : QString();
    // The file type, fingerprint and the MusicBrainz and Discogs ids are turned from Latin-1 into
    // text for display, whereas GetColumnValue hands them out unconverted.
    case TListColumn::FileType: return QString::fromLatin1(item->FileType);
    case TListColumn::Fingerprint: return QString::fromLatin1(item->PUID);
    case TListColumn::ArtistMBID: return QString::fromLatin1(item->ArtistMBID);
    case TListColumn::AlbumMBID: return QString::fromLatin1(item->AlbumMBID);
    case TListColumn::ASIN: return item->ASIN;
    case TListColumn::Orchestra: return item->Orchestra;
    case TListColumn::Conductor: return item->Conductor;
    case TListColumn::Composer: return item->Composer;
    case TListColumn::Comment: return item->Comment;
    case TListColumn::TrackGain: return GainText(item, item->TrackGain);
    case TListColumn::AlbumGain: return GainText(item, item->AlbumGain);
    case TListColumn::RemixArtist: return item->RemixArtist;
    case TListColumn::Lyrics: return item->Lyrics;
    // For a deleted record AdditionalArtists is not called at all.
    case TListColumn::MoreArtists: return item->Deleted ? QString() : MoreArtistsText(item);
    case TListColumn::PlayCount: return item->PlayCount > 0 ? Grouped(item->PlayCount) : QString();
    // Day numbers up to and including 1.0 are shown as blank instead of as a date.
    case TListColumn::LastPlayed: return item->LastPlayed > 1.0 ? FormatListDateTime(item->LastPlayed) : QString();
    case TListColumn::Changed: return FormatListDateTime(item->Changed);
    case TListColumn::Replaced: return FormatListDateTime(item->Replaced);
    case TListColumn::MaxFrequency:
        // Negative frequencies are markers: -1 gives "defekt" and anything lower, such as -2,
        // gives a blank. From 0 upward the number itself is shown.
        if (item->Frequency == -1)
            return QStringLiteral("defekt");
        return item->Frequency < -1 ? QString() : Num(item->Frequency);
    case TListColumn::EstimatedBitrate: return item->EstimatedBitrate > 0 ? Num(item->EstimatedBitrate) : QString();
    case TListColumn::AlbumArtist: return item->AlbumArtist;
    case TListColumn::PictureCount: return Num(item->PicCount);
    // Both states give a text here, while the VBR column leaves the cell empty for false.
    case TListColumn::Compilation: return item->Sampler ? QStringLiteral("1") : QStringLiteral("0");
    case TListColumn::BPM: return item->BPM > 0 ? Num(item->BPM) : QString();
    case TListColumn::ArtistDiscogsID: return QString::fromLatin1(item->ArtistDGID);
    case TListColumn::AlbumDiscogsID: return QString::fromLatin1(item->AlbumDGID);
    case TListColumn::ArtistComment: return item->ArtistComment;
    case TListColumn::AlbumComment: return item->AlbumComment;
    case TListColumn::Video: return item->VideoURL;
    case TListColumn::OriginalYear: return item->OrigYear > 0 ? Num(item->OrigYear) : QString();
    case TListColumn::Folder: return item->FolderName;
    default: return QString();
    }
}

QVariant GetColumnValue(const TMP3Item* item, int id)
{
    // Even without a record the answer is a valid variant holding an empty string, so isValid()
    // does not reveal the missing record.
    if (!item)
        return QString();
    // Values come out in their stored form, unformatted, for callers that compute or compare.
    // Rating, additional artists, play count and last played have no case and give an empty
    // string; they are the same four columns that have no field name in the table.
    switch (Col(id)) {
    case TListColumn::Title: return item->TrackName;
    case TListColumn::Artist: return item->ArtistName;
    case TListColumn::Album: return item->AlbumName;
    case TListColumn::TrackNumber: return item->TrackNumber;
    case TListColumn::Duration: return item->Duration;
    case TListColumn::Bitrate: return item->Bitrate;
    case TListColumn::VBR: return item->IsVBR;
    case TListColumn::SampleRate: return item->SampleRate;
    case TListColumn::ChannelMode: return item->ChannelMode;
    case TListColumn::FileName: return item->FileName;
    case TListColumn::Genre: return item->Genre;
    case TListColumn::FileSize: return item->FileSize;
    case TListColumn::Imported: return item->Imported;
    case TListColumn::MD5Sum: return item->MD5Sum;
    case TListColumn::Year: return item->Year;
    case TListColumn::FileType: return item->FileType;
    case TListColumn::Fingerprint: return item->PUID;
    case TListColumn::ArtistMBID: return item->ArtistMBID;
    case TListColumn::AlbumMBID: return item->AlbumMBID;
    case TListColumn::ASIN: return item->ASIN;
    case TListColumn::Orchestra: return item->Orchestra;
    case TListColumn::Conductor: return item->Conductor;
    case TListColumn::Composer: return item->Composer;
    case TListColumn::Comment: return item->Comment;
    // Widened so that the variant holds a double; a stored 0.1f comes out as roughly 0.1000000015.
    // The marker for no gain is passed on as it is, so a caller has to recognise it, as GainText
    // does.
    case TListColumn::TrackGain: return double(item->TrackGain);
    case TListColumn::AlbumGain: return double(item->AlbumGain);
    case TListColumn::RemixArtist: return item->RemixArtist;
    case TListColumn::Lyrics: return item->Lyrics;
    case TListColumn::Changed: return item->Changed;
    case TListColumn::Replaced: return item->Replaced;
    case TListColumn::MaxFrequency: return item->Frequency;
    case TListColumn::EstimatedBitrate: return item->EstimatedBitrate;
    case TListColumn::AlbumArtist: return item->AlbumArtist;
    case TListColumn::PictureCount: return item->PicCount;
    case TListColumn::Compilation: return item->Sampler;
    case TListColumn::BPM: return item->BPM;
    case TListColumn::ArtistDiscogsID: return item->ArtistDGID;
    case TListColumn::AlbumDiscogsID: return item->AlbumDGID;
    case TListColumn::ArtistComment: return item->ArtistComment;
    case TListColumn::AlbumComment: return item->AlbumComment;
    case TListColumn::Video: return item->VideoURL;
    case TListColumn::OriginalYear: return item->OrigYear;
    case TListColumn::Folder: return item->FolderName;
    default: return QString();
    }
}

void SetColumnValue(TMP3Item* item, int id, const QVariant& v)
{
    if (!item)
        return;
    // Editability is not checked here: read-only columns such as duration and bitrate are written
    // too, so a caller taking user input has to ask IsColumnReadOnly first. Columns without a case
    // are silently ignored: rating, file name, fingerprint, additional artists, play count, last
    // played, changed, replaced, picture count and compilation.
    switch (Col(id)) {
    case TListColumn::Title: item->SetTrackName(v.toString()); break;
    case TListColumn::Artist: item->SetArtistName(v.toString()); break;
    case TListColumn::Album: item->SetAlbumName(v.toString()); break;
    case TListColumn::TrackNumber: item->SetTrackNumber(VarToInt(v)); break;
    // A value that is no number becomes 0 here, unlike the import date below, which then keeps its
    // old value.
    case TListColumn::Duration: item->SetDuration(v.toDouble()); break;
    case TListColumn::Bitrate: item->SetBitrate(VarToInt(v)); break;
    case TListColumn::VBR: item->SetIsVBR(VarToBool(v)); break;
    case TListColumn::SampleRate: item->SetSampleRate(VarToInt(v)); break;
    case TListColumn::ChannelMode: item->SetChannelMode(VarToInt(v)); break;
    case TListColumn::Genre: item->SetGenre(v.toString()); break;
    case TListColumn::FileSize: item->SetFileSize(VarToInt(v)); break;
    case TListColumn::Imported: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Only a readable number replaces the date; otherwise the record would lose its import
        // date to the 0 that a failed conversion returns.
        if (ok)
            item->Imported = d;
        break;
    }
    case TListColumn::MD5Sum: item->MD5Sum = v.toString(); break;
    case TListColumn::Year: item->SetYear(VarToInt(v)); break;
    case TListColumn::FileType: item->SetFileType(v.toString().toLatin1()); break;
    // Stored as Latin-1 bytes, the counterpart of fromLatin1 in GetColumnDisplayText. Characters
    // outside Latin-1 do not survive the conversion.
    case TListColumn::ArtistMBID: item->ArtistMBID = v.toString().toLatin1(); break;
    case TListColumn::AlbumMBID: item->AlbumMBID = v.toString().toLatin1(); break;
    case TListColumn::ASIN: item->ASIN = v.toString(); break;
    case TListColumn::Orchestra: item->Orchestra = v.toString(); break;
    case TListColumn::Conductor: item->Conductor = v.toString(); break;
    case TListColumn::Composer: item->Composer = v.toString(); break;
    case TListColumn::Comment: item->Comment = v.toString(); break;
    // The result is dropped on purpose of the contract in ParseGain: a failed parse has not
    // touched the field, so the old gain simply stays.
    case TListColumn::TrackGain: ParseGain(v, item->TrackGain); break;
    case TListColumn::AlbumGain: ParseGain(v, item->AlbumGain); break;
    case TListColumn::RemixArtist: item->RemixArtist = v.toString(); break;
    case TListColumn::Lyrics: item->Lyrics = v.toString(); break;
    case TListColumn::MaxFrequency: item->Frequency = VarToInt(v); break;
    case TListColumn::EstimatedBitrate: item->EstimatedBitrate = VarToInt(v); break;
    case TListColumn::AlbumArtist: item->SetAlbumArtist(v.toString()); break;
    case TListColumn::BPM: item->BPM = VarToInt(v); break;
    case TListColumn::ArtistDiscogsID: item->ArtistDGID = v.toString().toLatin1(); break;
    case TListColumn::AlbumDiscogsID: item->AlbumDGID = v.toString().toLatin1(); break;
    case TListColumn::ArtistComment: item->ArtistComment = v.toString(); break;
    case TListColumn::AlbumComment: item->AlbumComment = v.toString(); break;
    case TListColumn::Video: item->VideoURL = v.toString(); break;
    case TListColumn::OriginalYear: item->OrigYear = VarToInt(v); break;
    case TListColumn::Folder: item->SetFolderName(v.toString()); break;
    default: break;
    }
}
