#include "explorer/ListColumns.h"

#include "core/TextUtils.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <atomic>
#include <cmath>

namespace {

struct TColumnDef {
    const char* Caption;
    const char* Field;
    const char* Sort;
    bool Right;
    bool Editable;
};

// Captions are the German source texts; the catalog translates them.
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

std::atomic<bool> g_fileSystemView{false};

const TColumnDef* Def(int id) { return id >= 0 && id < ListColumnCount ? &kColumns[id] : nullptr; }

QString Num(qint64 v) { return QString::number(v); }
QString Grouped(qint64 v) { return QLocale().toString(v); }

// A gain typed by the user: the locale's decimal separator or a point.
bool ParseGain(const QVariant& value, float& out)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = float(v);
    return true;
}

QString GainText(const TMP3Item* item, float gain)
{
    return FormatGainValue(item->HasReplayGain && gain != float(NoGainValue), gain);
}

QString MoreArtistsText(const TMP3Item* item)
{
    QString text = const_cast<TMP3Item*>(item)->AdditionalArtists(4);
    if (text.startsWith(QLatin1Char(','))) {
        text.remove(0, 1);
        int a = 0, b = int(text.size());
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
    const QDateTime dt = DayNumberToDateTime(dayNumber);
    if (!dt.isValid())
        return QString();
    const QLocale locale;
    QString text = locale.toString(dt.date(), QLocale::ShortFormat);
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
    return d ? QCoreApplication::translate("Melomark", d->Caption) : QString();
}

Qt::Alignment GetColumnAlignment(int id)
{
    const TColumnDef* d = Def(id);
    return d && !d->Right ? Qt::AlignLeft : Qt::AlignRight;
}

bool IsColumnReadOnly(int id)
{
    if (id == ColFileName)
        return !FileSystemViewExists();
    const TColumnDef* d = Def(id);
    return !d || !d->Editable;
}

QString GetColumnDisplayText(const TMP3Item* item, int id)
{
    if (!item)
        return QString();
    switch (id) {
    case 0: return item->TrackName;
    case 1: return item->ArtistName;
    case 2: return item->AlbumName;
    case 3: return Num(item->TrackNumber);
    case 4: return FormatDaysAndTime(item->Duration);
    case 6: return Num(item->Bitrate);
    case 7: return item->IsVBR ? QStringLiteral("vbr") : QString();
    case 8: return Grouped(item->SampleRate);
    case 9: return ChannelModeToText(item->ChannelMode);
    case 10: return item->FileName;
    case 11: return item->Genre;
    case 12: return FormatFileSize(true, item->FileSize);
    case 13: return FormatListDateTime(item->Imported);
    case 14: return item->MD5Sum;
    case 15: return item->Year > 0 ? Num(item->Year) : QString();
    case 16: return QString::fromLatin1(item->FileType);
    case 17: return QString::fromLatin1(item->PUID);
    case 18: return QString::fromLatin1(item->ArtistMBID);
    case 19: return QString::fromLatin1(item->AlbumMBID);
    case 20: return item->ASIN;
    case 21: return item->Orchestra;
    case 22: return item->Conductor;
    case 23: return item->Composer;
    case 24: return item->Comment;
    case 25: return GainText(item, item->TrackGain);
    case 26: return GainText(item, item->AlbumGain);
    case 27: return item->RemixArtist;
    case 28: return item->Lyrics;
    case 29: return item->Deleted ? QString() : MoreArtistsText(item);
    case 30: return item->PlayCount > 0 ? Grouped(item->PlayCount) : QString();
    case 31: return item->LastPlayed > 1.0 ? FormatListDateTime(item->LastPlayed) : QString();
    case 32: return FormatListDateTime(item->Changed);
    case 33: return FormatListDateTime(item->Replaced);
    case 34:
        if (item->Frequency == -1)
            return QStringLiteral("defekt");
        return item->Frequency < -1 ? QString() : Num(item->Frequency);
    case 35: return item->EstimatedBitrate > 0 ? Num(item->EstimatedBitrate) : QString();
    case 36: return item->AlbumArtist;
    case 37: return Num(item->PicCount);
    case 38: return item->Sampler ? QStringLiteral("1") : QStringLiteral("0");
    case 39: return item->BPM > 0 ? Num(item->BPM) : QString();
    case 40: return QString::fromLatin1(item->ArtistDGID);
    case 41: return QString::fromLatin1(item->AlbumDGID);
    case 42: return item->ArtistComment;
    case 43: return item->AlbumComment;
    case 44: return item->VideoURL;
    case 45: return item->OrigYear > 0 ? Num(item->OrigYear) : QString();
    case 46: return item->FolderName;
    default: return QString();
    }
}

QVariant GetColumnValue(const TMP3Item* item, int id)
{
    if (!item)
        return QString();
    switch (id) {
    case 0: return item->TrackName;
    case 1: return item->ArtistName;
    case 2: return item->AlbumName;
    case 3: return item->TrackNumber;
    case 4: return item->Duration;
    case 6: return item->Bitrate;
    case 7: return item->IsVBR;
    case 8: return item->SampleRate;
    case 9: return item->ChannelMode;
    case 10: return item->FileName;
    case 11: return item->Genre;
    case 12: return item->FileSize;
    case 13: return item->Imported;
    case 14: return item->MD5Sum;
    case 15: return item->Year;
    case 16: return item->FileType;
    case 17: return item->PUID;
    case 18: return item->ArtistMBID;
    case 19: return item->AlbumMBID;
    case 20: return item->ASIN;
    case 21: return item->Orchestra;
    case 22: return item->Conductor;
    case 23: return item->Composer;
    case 24: return item->Comment;
    case 25: return double(item->TrackGain);
    case 26: return double(item->AlbumGain);
    case 27: return item->RemixArtist;
    case 28: return item->Lyrics;
    case 32: return item->Changed;
    case 33: return item->Replaced;
    case 34: return item->Frequency;
    case 35: return item->EstimatedBitrate;
    case 36: return item->AlbumArtist;
    case 37: return item->PicCount;
    case 38: return item->Sampler;
    case 39: return item->BPM;
    case 40: return item->ArtistDGID;
    case 41: return item->AlbumDGID;
    case 42: return item->ArtistComment;
    case 43: return item->AlbumComment;
    case 44: return item->VideoURL;
    case 45: return item->OrigYear;
    case 46: return item->FolderName;
    default: return QString();
    }
}

void SetColumnValue(TMP3Item* item, int id, const QVariant& v)
{
    if (!item)
        return;
    switch (id) {
    case 0: item->SetTrackName(v.toString()); break;
    case 1: item->SetArtistName(v.toString()); break;
    case 2: item->SetAlbumName(v.toString()); break;
    case 3: item->SetTrackNumber(VarToInt(v)); break;
    case 4: item->SetDuration(v.toDouble()); break;
    case 6: item->SetBitrate(VarToInt(v)); break;
    case 7: item->SetIsVBR(VarToBool(v)); break;
    case 8: item->SetSampleRate(VarToInt(v)); break;
    case 9: item->SetChannelMode(VarToInt(v)); break;
    case 11: item->SetGenre(v.toString()); break;
    case 12: item->SetFileSize(VarToInt(v)); break;
    case 13: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            item->Imported = d;
        break;
    }
    case 14: item->MD5Sum = v.toString(); break;
    case 15: item->SetYear(VarToInt(v)); break;
    case 16: item->SetFileType(v.toString().toLatin1()); break;
    case 18: item->ArtistMBID = v.toString().toLatin1(); break;
    case 19: item->AlbumMBID = v.toString().toLatin1(); break;
    case 20: item->ASIN = v.toString(); break;
    case 21: item->Orchestra = v.toString(); break;
    case 22: item->Conductor = v.toString(); break;
    case 23: item->Composer = v.toString(); break;
    case 24: item->Comment = v.toString(); break;
    case 25: ParseGain(v, item->TrackGain); break;
    case 26: ParseGain(v, item->AlbumGain); break;
    case 27: item->RemixArtist = v.toString(); break;
    case 28: item->Lyrics = v.toString(); break;
    case 34: item->Frequency = VarToInt(v); break;
    case 35: item->EstimatedBitrate = VarToInt(v); break;
    case 36: item->SetAlbumArtist(v.toString()); break;
    case 39: item->BPM = VarToInt(v); break;
    case 40: item->ArtistDGID = v.toString().toLatin1(); break;
    case 41: item->AlbumDGID = v.toString().toLatin1(); break;
    case 42: item->ArtistComment = v.toString(); break;
    case 43: item->AlbumComment = v.toString(); break;
    case 44: item->VideoURL = v.toString(); break;
    case 45: item->OrigYear = VarToInt(v); break;
    case 46: item->SetFolderName(v.toString()); break;
    default: break;
    }
}
