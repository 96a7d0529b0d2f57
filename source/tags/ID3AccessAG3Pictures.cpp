// The second back end: embedded pictures, ReplayGain values and the MP3Gain
// undo value.
#include "tags/ID3AccessAG3.h"

#include "core/FastMD5.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "tags/ID3AccessTaglib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Moves embedded pictures between tag and disk, and reads, sets and removes gain values, by
// calling the engine that GetAudioGenie returns. Picture work branches on FileFormat and gain work
// on TagKind, so the two halves can support different sets of files. Engine indices run from 1 to
// the count, and adding or deleting a picture drops the cached count so the next loop sees the
// real number. A gain of -100 means "no value" throughout. Changes to pictures and gain frames go
// into the engine's tag in memory, with flags noting what changed.
const char* const kSender = "TID3AccessAG3";
// 15 MiB for extraction against 40 MiB for hashing below, so a picture of 20 MiB still gets an MD5
// although it is not extracted.
constexpr qint64 kExtractBuffer = 15728640;
constexpr qint64 kMD5Buffer = 41943040;

// A file-name part without path separators, control and wildcard characters.
QString ValidNamePart(const QString& text)
{
    // Separators and colons become blanks, while wildcards and control characters vanish: "AC/DC:
    // Live?" gives "AC DC  Live" with two blanks. The result can be empty, so callers add their
    // own fixed parts or handle that.
    QString r;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c == QLatin1Char('*') || c == QLatin1Char('?'))
            continue;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('|') || c == QLatin1Char(':'))
            r += QLatin1Char(' ');
        else if (c == QLatin1Char('"'))
            r += QLatin1Char('\'');
        else if (c == QLatin1Char('<'))
            r += QLatin1Char('[');
        else if (c == QLatin1Char('>'))
            r += QLatin1Char(']');
        else
            r += c;
    }
    // Windows drops dots at the end of a name, so the stored name would differ from the one
    // returned.
    while (r.endsWith(QLatin1Char('.')))
        r.chop(1);
    return r;
}

// A free name: the number at the end of the base name counts up.
QString FreeFileName(const QString& fileName, int digits)
{
    // The digits argument is only a minimum width. With 2, an occupied "Front[03]_01.jpg" leads to
    // "Front[03]_02.jpg"; with 1, "cover.jpg" leads to "cover1.jpg", because a base name without
    // digits counts from 0.
    if (!QFileInfo::exists(fileName))
        return fileName;
    const QFileInfo fi(fileName);
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString base = fi.fileName();
    base.chop(ext.size());
    int start = int(base.size());
    // The code check keeps this to ASCII digits, since isDigit also accepts digits of other
    // scripts that toLongLong could not read.
    while (start > 0 && base[start - 1].isDigit() && base[start - 1].unicode() < 128)
        --start;
    const QString stem = base.left(start);
    qint64 number = start < base.size() ? base.mid(start).toLongLong() : 0;
    for (int tries = 0; tries < 100000; ++tries) {
        const QString candidate = fi.path() + QLatin1Char('/') + stem
            + QString::number(++number).rightJustified(digits, QLatin1Char('0')) + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // After 100000 occupied names the original comes back although it exists. Callers must
    // therefore create the file in a way that refuses to overwrite.
    return fileName;
}

QString ExtensionOfMime(const QString& mime)
{
    const int slash = int(mime.indexOf(QLatin1Char('/')));
    const int back = int(mime.indexOf(QLatin1Char('\\')));
    // The later of the first slash and the first backslash counts. With neither, p stays -1 and
    // the whole text is taken, so a bare "PNG" works as well as "image/PNG".
    int p = slash;
    if (back >= 0 && (slash < 0 || back > slash))
        p = back;
    QString ext = mime.mid(p + 1);
    // "image/" has nothing after the slash and gives "dat". Longer subtypes are cut to ten
    // characters, and "jpeg" in any case becomes "jpg".
    if (ext.isEmpty())
        ext = QStringLiteral("dat");
    ext = ext.left(10);
    if (ext.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0)
        ext = QStringLiteral("jpg");
    return ext;
}

} // namespace

QString GetPictureTypeIdent(int type)
{
    // Indexed by the picture type number, so the order is fixed. Types 1 and 2 share "Icon"; the
    // number in the extracted file name tells them apart.
    static const char* const names[21] = {"Other", "Icon", "Icon", "Front", "Back", "Leaflet", "MediaLabel",
                                          "Artist", "Performer", "Conductor", "Band", "Composer", "Lyricist",
                                          "RecordingLocation", "Recording", "Performance", "ScreenCapture",
                                          "Finish", "Illustration", "Logotype", "StudioLogotype"};
    return QString::fromLatin1(type >= 0 && type <= 20 ? names[type] : names[0]);
}

int TID3AccessAG3::GetPictureCount()
{
    TAudioGenie3* e = GetAudioGenie();
    switch (FileFormat) {
    // Only MPEG uses the cache, where -1 means unknown and the engine is asked. Code that changes
    // APIC frames must reset it to -1, or loops over the pictures run to a stale end.
    case TAG_FORMAT_MPEG: return PictureCountCache != -1 ? PictureCountCache : e->ID3V2GetFrameCountW("APIC");
    case TAG_FORMAT_WMA: return e->WMAGetPictureCountW();
    case TAG_FORMAT_FLAC: return e->FLACGetPictureCountW();
    case TAG_FORMAT_MP4: return e->MP4GetPictureCountW();
    default: return 0;
    }
}

namespace {

// Fills p from the engine's picture i, counted from 1. False means only that the format has no
// picture support; whether the picture holds data is left to the caller to check.
bool EnginePicture(TAudioGenie3* e, int format, int i, TAG3Picture& p)
{
    switch (format) {
    case TAG_FORMAT_MPEG:
        p.Data = e->ID3V2GetPictureArrayW(i);
        p.Type = e->ID3V2GetPictureTypeW(i);
        p.Mime = e->ID3V2GetPictureMimeW(i);
        p.Description = e->ID3V2GetPictureDescriptionW(i);
        return true;
    case TAG_FORMAT_WMA:
        p.Data = e->WMAGetPictureArrayW(i);
        p.Type = e->WMAGetPictureTypeW(i);
        p.Mime = e->WMAGetPictureMimeW(i);
        p.Description = e->WMAGetPictureDescriptionW(i);
        return true;
    case TAG_FORMAT_FLAC:
        p.Data = e->FLACGetPictureArrayW(i);
        p.Type = e->FLACGetPictureTypeW(i);
        p.Mime = e->FLACGetPictureMimeW(i);
        p.Description = e->FLACGetPictureDescriptionW(i);
        return true;
    case TAG_FORMAT_MP4:
        p.Data = e->MP4GetPictureArrayW(i);
        // MP4 cover art carries no type or description, so each one is reported as 3, "Front",
        // with an empty description.
        p.Type = 3;
        p.Mime = e->MP4GetPictureMimeW(i);
        p.Description.clear();
        return true;
    default: return false;
    }
}

} // namespace

int TID3AccessAG3::ExtractPictures(const QString& folder, QList<TPictureFile>& files)
{
    // Both lists are emptied before the format check, so an unsupported file leaves no results of
    // an earlier call. They then grow in step: entry k of one belongs to entry k of the other.
    // Skipped pictures get no entry, so list positions can differ from engine indices.
    PictureDescriptions.clear();
    files.clear();
    int count = 0;
    if (FileFormat != TAG_FORMAT_MPEG && FileFormat != TAG_FORMAT_WMA && FileFormat != TAG_FORMAT_FLAC && FileFormat != TAG_FORMAT_MP4)
        return 0;
    try {
        const int n = GetPictureCount();
        // The folder is created only when there is something to put in it.
        if (n > 0)
            QDir().mkpath(AddLongPathPrefix(folder));
        QString dir = folder;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        for (int i = 1; i <= n; ++i) {
            QString name;
            try {
                TAG3Picture p;
                if (!EnginePicture(GetAudioGenie(), FileFormat, i, p))
                    continue;
                // The inner handler catches this, so one oversized picture is logged and the loop
                // goes on to the next.
                if (p.Data.size() > kExtractBuffer)
                    throw std::runtime_error(QStringLiteral("Picture size exceeds buffer (%1)").arg(p.Data.size()).toStdString());
                // In ID3v2 the MIME type "-->" marks a link instead of image data. Here the text
                // after these three characters is used as the path of the source file, so empty
                // data is no reason to skip such a picture.
                const bool linked = p.Mime.startsWith(QLatin1String("-->"));
                if (p.Data.size() < 1 && !linked)
                    continue;
                const QString ident = GetPictureTypeIdent(p.Type);
                if (!linked) {
                    const QString tail = p.Description.isEmpty() ? QString() : ValidNamePart(QLatin1Char('_') + p.Description);
                    // Type 3, index 1, description "Cover" and "image/jpeg" give
                    // "Front[03]_01_Cover.jpg". The index keeps pictures of equal type and
                    // description apart within one file; FreeFileName deals with files left from
                    // other extractions.
                    name = dir + ident + QLatin1Char('[') + IntToZeroPaddedStr(p.Type, 2) + QStringLiteral("]_")
                        + IntToZeroPaddedStr(i, 2) + tail + QLatin1Char('.') + ValidNamePart(ExtensionOfMime(p.Mime));
                    name = FreeFileName(name, 2);
                    try {
                        QFile out(AddLongPathPrefix(name));
                        // NewOnly makes the open fail if the name is taken, which covers the case
                        // where FreeFileName found no free one. A short write counts as an error
                        // too, so the picture is listed only when all its bytes were accepted.
                        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(p.Data) != p.Data.size())
                            throw std::runtime_error(out.errorString().toStdString());
                        PictureDescriptions << p.Description;
                        files << TPictureFile{name, p.Type};
                        ++count;
                    } catch (const std::exception& ex) {
                        LogException(kSender, QStringLiteral("Error extracting picture %1 from file \"%2\" to \"%3\"").arg(i).arg(AudioFileName, name), &ex);
                    }
                } else {
                    const QString source = p.Mime.mid(3);
                    name = FreeFileName(dir + ValidNamePart(QFileInfo(source).fileName()), 1);
                    // QFile::copy does not replace an existing file, so an occupied name makes the
                    // picture drop out here without a log entry.
                    if (SafeFileExists(source) && QFile::copy(source, name)) {
                        files << TPictureFile{name, p.Type};
                        PictureDescriptions << p.Description;
                        ++count;
                    }
                }
            } catch (const std::exception& ex) {
                LogException(kSender, QStringLiteral("ExtractPictures(%1)").arg(AudioFileName), &ex);
            }
        }
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("General Error in ExtractPictures(%1)").arg(AudioFileName), &ex);
    }
    return count;
}

bool TID3AccessAG3::AddPicture(const QString& fileName, int pictureType, const QString& description)
{
    QString desc = description;
    const int existing = GetPictureCount();
    // ID3v2 tells APIC frames apart by their description, so a further picture without one could
    // clash with an existing one. With one picture present the new one is named "#002".
    if (desc.isEmpty() && existing > 0 && FileFormat == TAG_FORMAT_MPEG)
        desc = QLatin1Char('#') + IntToZeroPaddedStr(existing + 1, 3);
    const qint64 size = GetFileSize64(fileName);
    // Both limits are inclusive: a file of exactly the minimum or maximum size is accepted.
    if (size < kMinPictureFileSize) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("File \"%1\" skipped because it is too small").arg(fileName));
        return false;
    }
    if (size > kMaxPictureFileSize) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("File \"%1\" skipped because it is too big").arg(fileName));
        return false;
    }
    TAudioGenie3* e = GetAudioGenie();
    const QString file = AddLongPathPrefix(fileName);
    bool ok = false;
    switch (FileFormat) {
    case TAG_FORMAT_MPEG: ok = e->ID3V2AddPictureFileW(file, desc, pictureType, 0); break;
    // WMA is given the number after the current pictures, where the ID3v2 and FLAC calls get 0.
    case TAG_FORMAT_WMA: ok = e->WMAAddPictureFileW(file, desc, pictureType, e->WMAGetPictureCountW() + 1); break;
    case TAG_FORMAT_FLAC: ok = e->FLACAddPictureFileW(file, desc, pictureType, 0); break;
    // The type and description have no place in this call and are dropped, which matches what
    // EnginePicture reports for MP4.
    case TAG_FORMAT_MP4: ok = e->MP4AddPictureFileW(file); break;
    default: break;
    }
    // Flags and cache change only on success, so a failed add does not make the file look
    // modified. m_picturesChanged is what lets the MPEG rewrite take the engine's pictures over
    // the file's.
    if (ok) {
        PictureCountCache = -1;
        m_picturesChanged = true;
        Modified = true;
        return true;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("AddPicture for \"%1\" failed: %2").arg(fileName, e->AUDIOGetLastErrorTextW()), true);
    return false;
}

QByteArray TID3AccessAG3::GetPictureMD5(int index)
{
    // An empty result stands for an unsupported format, missing data, an oversized picture or an
    // exception; only the last two are logged.
    try {
        TAG3Picture p;
        if (!EnginePicture(GetAudioGenie(), FileFormat, index, p))
            return QByteArray();
        if (p.Data.size() > kMD5Buffer)
            throw std::runtime_error(QStringLiteral("Picture size exceeds buffer (%1)").arg(p.Data.size()).toStdString());
        if (p.Data.isEmpty())
            return QByteArray();
        TFastMD5 md5;
        md5.Update(p.Data.constData(), std::size_t(p.Data.size()));
        return md5.DigestHex();
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("GetPictureMD5(%1, %2)").arg(AudioFileName, QString::number(index)), &ex);
    }
    return QByteArray();
}

void TID3AccessAG3::DeletePicture(int index)
{
    TAudioGenie3* e = GetAudioGenie();
    // Index counts from 1 as in the extraction loop. The cache is dropped before the engine call,
    // so it cannot outlive the deletion.
    PictureCountCache = -1;
    bool known = true;
    switch (FileFormat) {
    case TAG_FORMAT_MPEG: e->ID3V2DeleteSelectedFrameW("APIC", index); break;
    case TAG_FORMAT_WMA: e->WMADeletePictureW(index); break;
    case TAG_FORMAT_FLAC: e->FLACDeletePictureW(index); break;
    case TAG_FORMAT_MP4: e->MP4DeletePictureW(index); break;
    default: known = false; break;
    }
    if (known) {
        m_picturesChanged = true;
        Modified = true;
    }
}

// ---- gains ---------------------------------------------------------------------------------

namespace {

// "-6.48 dB" gives -6.48; -100 when there is no number.
double GainOfText(const QString& text, bool& valid)
{
    QString t = text.trimmed();
    const int blank = int(t.indexOf(QLatin1Char(' ')));
    if (blank >= 0)
        t = t.left(blank);
    // Handles a unit written without a blank: "-6.48dB" is cut to "-6.48". A decimal comma as in
    // "-6,48" does not parse and gives -100 with valid set to false.
    const int dPos = int(t.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive));
    if (dPos >= 0)
        t = t.left(dPos);
    bool ok = false;
    const double v = t.toDouble(&ok);
    valid = ok;
    return ok ? v : -100;
}

} // namespace

// With lastWins, unreadable values are skipped and the last readable one counts; otherwise the
// first matching frame decides even if unreadable. For "abc", "-6.48 dB", "-7 dB" the results are
// -7 and -100.
double TID3AccessAG3::UserTextGain(const QString& description, bool lastWins)
{
    TAudioGenie3* e = GetAudioGenie();
    double result = -100;
    const int n = e->ID3V2GetFrameCountW("TXXX");
    for (int i = 1; i <= n; ++i) {
        if (e->ID3V2GetUserTextDescriptionW(i).compare(description, Qt::CaseInsensitive) != 0)
            continue;
        bool valid = false;
        const double v = GainOfText(e->ID3V2GetUserTextW(i), valid);
        if (!lastWins)
            return valid ? v : -100;
        if (valid)
            result = v;
    }
    return result;
}

double TID3AccessAG3::GetTrackGain()
{
    try {
        TAudioGenie3* e = GetAudioGenie();
        const QString name = QStringLiteral("REPLAYGAIN_TRACK_GAIN");
        // Chosen by TagKind, the reader that filled the values, not by FileFormat. Kinds without a
        // case, such as MP4, report -100, as does an exception.
        switch (TagKind) {
        case AG3_KIND_ID3V2: return UserTextGain(name, true);
        case AG3_KIND_WMA: return ParseGainValue(e->WMAGetUserItemW(name).toUtf8());
        case AG3_KIND_FLAC: return ParseGainValue(e->FLACGetUserItemW(name).toUtf8());
        case AG3_KIND_OGG: return ParseGainValue(e->OGGGetUserItemW(name).toUtf8());
        default: return -100;
        }
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
        return -100;
    }
}

double TID3AccessAG3::GetAlbumGain()
{
    try {
        TAudioGenie3* e = GetAudioGenie();
        const QString name = QStringLiteral("REPLAYGAIN_ALBUM_GAIN");
        switch (TagKind) {
        // Unlike the track gain, the first matching frame decides here, so a later duplicate has
        // no effect.
        case AG3_KIND_ID3V2: return UserTextGain(name, false);
        case AG3_KIND_WMA: return ParseGainValue(e->WMAGetUserItemW(name).toUtf8());
        case AG3_KIND_FLAC: return ParseGainValue(e->FLACGetUserItemW(name).toUtf8());
        case AG3_KIND_OGG: return ParseGainValue(e->OGGGetUserItemW(name).toUtf8());
        default: return -100;
        }
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
        return -100;
    }
}

void TID3AccessAG3::SetTrackGain(float gain)
{
    // The frame as read stays while the gain is the one it holds.
    if (TagKind != AG3_KIND_ID3V2 || gain == TrackGain)
        return;
    TrackGain = gain;
    // Written with six decimals and no unit, -6.48 becomes "-6.480000", which GainOfText reads
    // back.
    GetAudioGenie()->ID3V2AddUserTextW(QStringLiteral("REPLAYGAIN_TRACK_GAIN"), QString::number(double(gain), 'f', 6));
}

void TID3AccessAG3::SetAlbumGain(float gain)
{
    if (TagKind != AG3_KIND_ID3V2 || gain == AlbumGain)
        return;
    AlbumGain = gain;
    GetAudioGenie()->ID3V2AddUserTextW(QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), QString::number(double(gain), 'f', 6));
}

void TID3AccessAG3::RemoveGainTags()
{
    // Set for each kind before the early return, so the request is recorded even where no frames
    // are deleted here.
    GainTagsRemoved = true;
    if (TagKind != AG3_KIND_ID3V2)
        return;
    TAudioGenie3* e = GetAudioGenie();
    // Runs from the last frame down, so a deletion cannot shift the numbers of frames still to be
    // checked.
    for (int i = e->ID3V2GetFrameCountW("TXXX"); i >= 1; --i) {
        const QString desc = e->ID3V2GetUserTextDescriptionW(i);
        if (desc.startsWith(QLatin1String("replaygain_"), Qt::CaseInsensitive) || desc.startsWith(QLatin1String("mp3gain_"), Qt::CaseInsensitive))
            e->ID3V2DeleteSelectedFrameW("TXXX", i);
    }
    // With the fields back at "no value", setting the former gain again passes the equality test
    // in SetTrackGain and SetAlbumGain and writes a new frame.
    TrackGain = AlbumGain = -100;
}

double TID3AccessAG3::GetMP3GainUndo()
{
    if (TagKind != AG3_KIND_ID3V2)
        return -100;
    try {
        TAudioGenie3* e = GetAudioGenie();
        // Takes the number before the first comma: "-003,-003,N" gives -3. Text without a comma,
        // or with no number before it, gives -100.
        auto firstValue = [](const QString& text) -> double {
            const int comma = int(text.indexOf(QLatin1Char(',')));
            if (comma < 0)
                return -100;
            bool ok = false;
            const double v = text.left(comma).trimmed().toDouble(&ok);
            return ok ? v : -100;
        };
        // The APE item takes precedence. If it is absent or its first part is unreadable, the
        // search goes on to the TXXX frames, where the first one of that name settles the result.
        const QString ape = e->APEGetUserItemW(QStringLiteral("MP3GAIN_UNDO"));
        if (ape.contains(QLatin1Char(','))) {
            const double v = firstValue(ape);
            if (v != -100)
                return v;
        }
        const int n = e->ID3V2GetFrameCountW("TXXX");
        for (int i = 1; i <= n; ++i)
            if (e->ID3V2GetUserTextDescriptionW(i).compare(QLatin1String("MP3GAIN_UNDO"), Qt::CaseInsensitive) == 0)
                return firstValue(e->ID3V2GetUserTextW(i));
    } catch (const std::exception&) {
        LogCaught();
    }
    return -100;
}
