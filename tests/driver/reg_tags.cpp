// Tag access: reading and writing the tags of a file, its pictures, and the
// parsers and formatters of the tag interface.
#include "CliRegistry.h"
#include "CliTagValues.h"
#include "CliText.h"

#include "core/Errors.h"
#include "core/NativeFileNames.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/MP3List.h"
#include "tags/RawTagValues.h"
#include "tags/TagSettings.h"
#include "tags/TaglibBinding.h"
#include "tags/TaglibFormats.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using clitext::Escape;

// Gives the command line access to music file tags: reading, writing, pictures, single frames and
// the parsing and formatting helpers behind them. Commands that read or change a whole file
// through the facade go through OpenedFile, which holds the tag lock for its lifetime and offers
// the back end as "access". Changes are first made on that object and reach the file only through
// Commit. The helper calls need no file; they work on static functions or on short-lived objects
// that get their options from the arguments. Each lambda at the end registers one command name
// with its usage text.
QString Bool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Fixed notation with two decimals, so -6.5 prints as "-6.50" and rows stay comparable as text.
QString Gain(double g)
{
    return QString::number(g, 'f', 2);
}

// Opens a file through the facade under the tag lock; raises with the back
// end's error text when the file cannot be read.
struct OpenedFile {
    // Declared in the object itself, since lock() and unlock() are both given its address as the
    // owner. For that reason an OpenedFile must stay where it was built.
    TID3Access facade;
    // The same ticket must go to lock() and later to unlock(), so it is kept for the object's
    // lifetime.
    QString ticket;
    // Borrowed from the facade and not deleted here; it must not be used once this object is gone.
    TID3AccessBase* access = nullptr;

    // A name whose bytes are no valid UTF-8 is opened by its bytes; the tag
    // layer reaches that file through the descriptor's name in /proc.
    explicit OpenedFile(const QString& given)
    {
        const QByteArray native = CliNativeArg(given);
        QString file = given;
        if (!NativeNameRoundTrips(native)) {
            // Built before open() so that this work cannot disturb the errno that the error
            // message below reads.
            const QString shown = EscapedNativeName(native);
            // O_NONBLOCK keeps the open from hanging when the name belongs to a FIFO without a
            // writer, and O_CLOEXEC keeps the descriptor out of programs started later. Read-only
            // is enough even for writing tags: opening the /proc name makes a new open of the same
            // file with its own access mode.
            m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (m_fd < 0)
                throw CliError(QStringLiteral("%1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
            // The path is valid only while m_fd stays open, so the descriptor is kept until the
            // destructor. With descriptor 7 the tag layer sees "/proc/self/fd/7", an ordinary
            // ASCII name.
            file = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
            m_shown = shown;
        } else if (!QFileInfo::exists(file)) {
            // This only asks whether something of that name exists. A directory passes here and is
            // left to the Valid test below.
            throw CliError(QStringLiteral("%1: File does not exist").arg(file));
        }
        // The lock comes before the file name is set and the back end is fetched, so that all work
        // on the file happens under it.
        facade.lock(&facade, "mmkcli", ticket);
        facade.SetFileName(file);
        access = facade.GetAccess();
        if (!access->Valid) {
            const QString error = access->GetLastErrorText();
            // Names the file as the user knows it: m_shown is filled only for names opened by
            // their bytes, where the /proc path would tell the reader nothing. An empty back end
            // text is replaced by a general one, so the message always gives a cause.
            throw CliError(QStringLiteral("%1: %2").arg(m_shown.isEmpty() ? file : m_shown,
                                                        error.isEmpty() ? QStringLiteral("not a readable music file") : error));
        }
    }
    // The order matters: the facade is made inactive while the lock is still held, then the lock
    // is returned, and the descriptor goes last because the facade's file name may refer to it.
    ~OpenedFile()
    {
        facade.Setactive(false);
        facade.unlock(ticket, &facade);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would return the same ticket and close the same descriptor a second time.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    // Stays -1 for files opened by name, which tells the destructor that there is nothing to
    // close.
    int m_fd = -1;
    QString m_shown;
    // Turns a failed commit into an exception, so callers print their result only after the
    // changes were accepted.
    void Commit()
    {
        if (!access->Commit(true))
            throw CliError(QStringLiteral("%1: %2").arg(facade.FileName, access->GetLastErrorText()));
    }
};

// The facade is needed only to tell which back end was chosen, by comparing addresses; all values
// come from that back end. The order of the lines is part of the output format.
void PrintTags(TID3Access& facade, TID3AccessBase* a, CliOut& o)
{
    o.out(QStringLiteral("Backend"), a == facade.TaglibAccess.get() ? QStringLiteral("TagLib") : QStringLiteral("Second"));
    o.out(QStringLiteral("Valid"), Bool(a->Valid));
    o.out(QStringLiteral("FileFormat"), QString::number(a->FileFormat));
    // Tag texts may hold characters that would upset the line-based output, so the free texts go
    // through Escape, unlike the identifiers further down.
    o.out(QStringLiteral("Title"), Escape(a->Title));
    o.out(QStringLiteral("Artist"), Escape(a->Artist));
    o.out(QStringLiteral("MoreArtists"), Escape(a->MoreArtists));
    o.out(QStringLiteral("MoreArtistsAttributes"), Escape(a->MoreArtistsAttributes));
    o.out(QStringLiteral("Album"), Escape(a->Album));
    o.out(QStringLiteral("AlbumArtist"), Escape(a->AlbumArtist));
    o.out(QStringLiteral("Genre"), Escape(a->Genre));
    o.out(QStringLiteral("Comment"), Escape(a->Comment));
    o.out(QStringLiteral("Composer"), Escape(a->Composer));
    o.out(QStringLiteral("Conductor"), Escape(a->Conductor));
    o.out(QStringLiteral("Orchestra"), Escape(a->Orchestra));
    o.out(QStringLiteral("RemixArtist"), Escape(a->RemixArtist));
    o.out(QStringLiteral("Lyrics"), Escape(a->Lyrics));
    o.out(QStringLiteral("Year"), QString::number(a->Year));
    o.out(QStringLiteral("OrigYear"), QString::number(a->OrigYear));
    o.out(QStringLiteral("TrackNumber"), QString::number(a->TrackNumber));
    o.out(QStringLiteral("TrackCount"), QString::number(a->TrackCount));
    o.out(QStringLiteral("DiscNumber"), QString::number(a->DiscNumber));
    o.out(QStringLiteral("DiscCount"), QString::number(a->DiscCount));
    o.out(QStringLiteral("Compilation"), Bool(a->Compilation));
    o.out(QStringLiteral("Rating"), QString::number(a->Rating));
    o.out(QStringLiteral("BPM"), QString::number(a->BPM));
    o.out(QStringLiteral("TrackGain"), Gain(a->GetTrackGain()));
    o.out(QStringLiteral("AlbumGain"), Gain(a->GetAlbumGain()));
    o.out(QStringLiteral("MP3GainUndo"), Gain(a->GetMP3GainUndo()));
    // The identifiers are kept as UTF-8 bytes and have to be decoded for output.
    o.out(QStringLiteral("MBArtistID"), QString::fromUtf8(a->MBArtistID));
    o.out(QStringLiteral("MBAlbumID"), QString::fromUtf8(a->MBAlbumID));
    o.out(QStringLiteral("MBReleaseTrackID"), QString::fromUtf8(a->MBReleaseTrackID));
    o.out(QStringLiteral("AcoustID"), QString::fromUtf8(a->AcoustID));
    o.out(QStringLiteral("Bitrate"), QString::number(a->Bitrate));
    o.out(QStringLiteral("SampleRate"), QString::number(a->SampleRate));
    o.out(QStringLiteral("ChannelMode"), QString::number(a->ChannelMode));
    o.out(QStringLiteral("IsVBR"), Bool(a->IsVBR));
    // Duration is a fraction of a day, so it is multiplied by the 86400 seconds of a day: 0.0025
    // prints as "216.000".
    o.out(QStringLiteral("DurationSeconds"), QString::number(a->Duration * 86400.0, 'f', 3));
    o.out(QStringLiteral("FileSize"), QString::number(a->FileSize));
    o.out(QStringLiteral("PictureCount"), QString::number(a->GetPictureCount()));
}

void ReadTags(const QStringList& a, CliOut& o)
{
    CliNeedArgs(a, 1, "FILE");
    OpenedFile f(a[0]);
    PrintTags(f.facade, f.access, o);
}


// All assignments are applied before the single Commit at the end. A malformed argument or a
// rejected value throws first, so the commit is not reached for the earlier ones either.
void WriteTags(const QStringList& a, CliOut& o)
{
    CliNeedArgs(a, 2, "FILE NAME=VALUE...");
    OpenedFile f(a[0]);
    for (int i = 1; i < a.size(); ++i) {
        const qsizetype eq = a[i].indexOf(QLatin1Char('='));
        // Covers a missing sign (-1) and an empty name (0). Only the first sign splits, so
        // "Comment=a=b" sets Comment to "a=b", and "Title=" passes an empty value.
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(a[i]), 2);
        ApplyTagValue(f.access, a[i].left(eq), a[i].mid(eq + 1));
    }
    f.Commit();
    o.result(QStringLiteral("OK"));
}

// Without an operation the pictures are listed. Only "add" and "delete" commit; listing and
// "extract" leave the file's tags as they are. The count those two print is read again after the
// commit.
void Pictures(const QStringList& a, CliOut& o)
{
    CliNeedArgs(a, 1, "FILE [extract DIR | add PICTURE TYPE DESCRIPTION | delete N]");
    OpenedFile f(a[0]);
    TID3AccessBase* acc = f.access;
    const QString op = a.value(1);
    if (op.isEmpty()) {
        // Picture details are available only from the TagLib back end. With another one the cast
        // gives null, and each row shows type 0, size 0 and empty texts beside the checksum.
        auto* tl = dynamic_cast<TID3AccessTaglib*>(acc);
        for (int i = 1; i <= acc->GetPictureCount(); ++i) {
            // Picture numbers are shown from 1, but Picture() counts from 0; GetPictureMD5 below
            // takes the number from 1.
            const TaglibPicture* p = tl ? tl->Picture(i - 1) : nullptr;
            o.row({QString::number(i), QString::number(p ? p->pictureType : 0),
                   GetPictureTypeName(p ? p->pictureType : 0),
                   p && p->mimeType ? QString::fromLatin1(p->mimeType) : QString(),
                   QString::number(p ? p->size : 0),
                   p && p->description ? QString::fromUtf8(p->description) : QString(),
                   QString::fromLatin1(acc->GetPictureMD5(i))});
        }
    } else if (op == QLatin1String("extract")) {
        QList<TPictureFile> files;
        // The return value is printed as the result line, followed by one row for each entry the
        // back end put into the list.
        const int n = acc->ExtractPictures(CliArg(a, 2, "folder"), files);
        o.result(QString::number(n));
        for (const TPictureFile& file : files)
            o.row({file.FileName, QString::number(file.PictureType)});
    } else if (op == QLatin1String("add")) {
        const QString picture = CliArg(a, 2, "picture file");
        // A refusal throws before the commit. The description may be left out, in which case
        // value(4) gives an empty text.
        if (!acc->AddPicture(picture, int(CliIntArg(a, 3, "picture type")), a.value(4)))
            throw CliError(QStringLiteral("%1: picture not added (see the log)").arg(picture));
        f.Commit();
        o.result(QString::number(acc->GetPictureCount()));
    } else if (op == QLatin1String("delete")) {
        acc->DeletePicture(int(CliIntArg(a, 2, "picture number")));
        f.Commit();
        o.result(QString::number(acc->GetPictureCount()));
    } else {
        throw CliError(QStringLiteral("unknown pictures operation: %1").arg(op), 2);
    }
}

// An object to call the formatters on, set up from the optional flags.
struct Formatter {
    TID3AccessTaglib access{0, 1};
    Formatter(const QStringList& a, int from)
    {
        // "from" is the index of the first flag; the callers pass 2, after number and count. Each
        // flag is tested by itself and defaults to true. With five arguments, indexes 2 to 4 set
        // the three flags and no user format applies.
        access.IncludeTrackCount = a.size() > from ? CliBoolArg(a, from, "IncludeTrackCount") : true;
        access.IncludeDiscCount = a.size() > from + 1 ? CliBoolArg(a, from + 1, "IncludeDiscCount") : true;
        access.SupressZeroValues = a.size() > from + 2 ? CliBoolArg(a, from + 2, "SupressZeroValues") : true;
        if (a.size() > from + 3) {
            // The format text is stored before the format is switched on. An argument that is
            // present but empty counts as given, since only the list's size is tested.
            access.UserTrackFormat = a[from + 3].toUtf8();
            access.SetUserTrackFormat(true);
        }
    }
};

// The file format classes do not share a type with the access object here, so the options are
// carried over by member name; a target type must have all five. This lets both FormatTrackNumber
// calls run with identical settings.
template <class T>
void CopyOptions(const TID3AccessTaglib& from, T& to)
{
    to.IncludeTrackCount = from.IncludeTrackCount;
    to.IncludeDiscCount = from.IncludeDiscCount;
    to.SupressZeroValues = from.SupressZeroValues;
    to.UserTrackFormat = from.UserTrackFormat;
    to.UserTrackFormatOn = from.UserTrackFormatOn;
}

// A format object without a file, for the pure helpers.
struct FreeFormatObject : TTaglibAPE {
    // There is no file behind this object: the name is empty and both pointers are null. Call only
    // methods on it that work from their arguments and options.
    FreeFormatObject() : TTaglibAPE(TAGLIB_TYPE_APE, QString(), nullptr, nullptr) {}
};

} // namespace

MMK_CLI_COMMAND("tags read", "FILE", [](const QStringList& a, CliOut& o) { ReadTags(a, o); });
// A second name for "tags read"; both go through ReadTags, so their output cannot drift apart.
MMK_CLI_CALL("TID3Access.ReadTags", "FILE", [](const QStringList& a, CliOut& o) { ReadTags(a, o); });
MMK_CLI_COMMAND("tags write", "FILE NAME=VALUE...", [](const QStringList& a, CliOut& o) { WriteTags(a, o); });
MMK_CLI_COMMAND("tags pictures", "FILE [extract DIR | add PICTURE TYPE DESCRIPTION | delete N]",
                [](const QStringList& a, CliOut& o) { Pictures(a, o); });
MMK_CLI_COMMAND("tags frame", "FILE KEY", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE KEY");
    TaglibFileHandle h = taglib_file_new_w(a[0]);
    if (!h || !taglib_file_is_valid(h)) {
        // The handle has no owner that would free it, so it is released before the throw as well
        // as at the normal end.
        taglib_file_free(h);
        throw CliError(QStringLiteral("%1: not a readable music file").arg(a[0]));
    }
    // The text is turned into a QString, which copies it, before the file is freed.
    o.result(QString::fromUtf8(taglib_tag_frame_get(taglib_file_tag(h), a[1].toUtf8())));
    taglib_file_free(h);
});
MMK_CLI_CALL("taglib_get_file_type", "FILE", [](const QStringList& a, CliOut& o) {
    TaglibFileHandle h = taglib_file_new_w(CliArg(a, 0, "file"));
    // -1 stands for a file that gave no handle. The result is printed before the handle is freed.
    o.result((long long)(h ? taglib_get_file_type(h) : -1));
    taglib_file_free(h);
});

MMK_CLI_CALL("TID3AccessBase.ParseTrackNumber", "TEXT", [](const QStringList& a, CliOut& o) {
    // The parser returns the number but leaves the count in the object, hence an object made for
    // this one call and a second output line.
    TID3AccessTaglib acc(0, 1);
    o.result((long long)acc.ParseTrackNumber(a.value(0)));
    o.out(QStringLiteral("TrackCount"), QString::number(acc.TrackCount));
});
MMK_CLI_CALL("TID3AccessBase.ParseDiscNumber", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result((long long)TID3AccessBase::ParseDiscNumber(a.value(0)));
});
MMK_CLI_CALL("TID3AccessBase.ParseDiscCount", "TEXT WHOLETEXTISCOUNT", [](const QStringList& a, CliOut& o) {
    o.result((long long)TID3AccessBase::ParseDiscCount(a.value(0), CliBoolArg(a, 1, "WholeTextIsCount")));
});
MMK_CLI_CALL("TID3AccessBase.StrToIntSafe", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result((long long)TID3AccessBase::StrToIntSafe(a.value(0)));
});
MMK_CLI_CALL("TID3AccessBase.GetYearFromDate", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result((long long)TID3AccessBase::GetYearFromDate(a.value(0)));
});
MMK_CLI_CALL("TID3AccessBase.ParseVersionHigh", "VERSION", [](const QStringList& a, CliOut& o) {
    o.result(QString::number(TID3AccessBase::ParseVersionHigh(a.value(0))));
});
MMK_CLI_CALL("TID3AccessBase.ParseVersionLow", "VERSION", [](const QStringList& a, CliOut& o) {
    o.result(QString::number(TID3AccessBase::ParseVersionLow(a.value(0))));
});
MMK_CLI_CALL("TID3AccessBase.FormatTrackNumber", "NUMBER COUNT [INCLUDETRACKCOUNT INCLUDEDISCCOUNT SUPRESSZERO USERFORMAT]",
             [](const QStringList& a, CliOut& o) {
                 Formatter f(a, 2);
                 o.result(QString::fromUtf8(f.access.FormatTrackNumber(int(CliIntArg(a, 0, "number")), int(CliIntArg(a, 1, "count")))));
             });
MMK_CLI_CALL("TID3AccessBase.FormatDiscNumber", "NUMBER COUNT [INCLUDETRACKCOUNT INCLUDEDISCCOUNT SUPRESSZERO]",
             [](const QStringList& a, CliOut& o) {
                 Formatter f(a, 2);
                 o.result(QString::fromUtf8(f.access.FormatDiscNumber(int(CliIntArg(a, 0, "number")), int(CliIntArg(a, 1, "count")))));
             });
// The argument is narrowed to float before the check, so the check sees the rounded value.
MMK_CLI_CALL("TID3AccessBase.IsValidGain", "GAIN", [](const QStringList& a, CliOut& o) {
    o.result(TID3AccessBase::IsValidGain(float(CliFloatArg(a, 0, "gain"))));
});
MMK_CLI_CALL("TID3AccessBase.SetRating", "VALUE", [](const QStringList& a, CliOut& o) {
    TID3AccessTaglib acc(0, 1);
    acc.SetRating(int(CliIntArg(a, 0, "value")));
    // Prints what the setter stored and not the argument, so any adjustment made by the setter
    // shows up; the genre and artist calls do the same.
    o.result((long long)acc.Rating);
});
MMK_CLI_CALL("TID3AccessBase.SetGenre", "TEXT", [](const QStringList& a, CliOut& o) {
    TID3AccessTaglib acc(0, 1);
    acc.SetGenre(a.value(0));
    o.result(acc.Genre);
});
MMK_CLI_CALL("TID3AccessBase.SetArtist", "TEXT", [](const QStringList& a, CliOut& o) {
    TID3AccessTaglib acc(0, 1);
    acc.SetArtist(a.value(0));
    o.result(acc.Artist);
});
MMK_CLI_CALL("SplitArtists", "ARTIST ALBUM ALBUMARTIST", [](const QStringList& a, CliOut& o) {
    // The main artist starts as the full artist text, so that text is printed if the split leaves
    // it alone. The other two start empty.
    QString attributes, more, main = a.value(0);
    SplitArtists(a.value(0), a.value(1), a.value(2), attributes, more, main);
    o.result(main);
    o.out(QStringLiteral("MoreArtists"), more);
    o.out(QStringLiteral("Attributes"), attributes);
});
MMK_CLI_CALL("TTaglibBase.ParseNumberPair", "TEXT", [](const QStringList& a, CliOut& o) {
    // Both start at 0, so a part that the parser does not set is printed as 0.
    int number = 0, count = 0;
    TTaglibBase::ParseNumberPair(a.value(0), number, count);
    o.result((long long)number);
    o.out(QStringLiteral("Count"), QString::number(count));
});
MMK_CLI_CALL("TTaglibBase.FormatTrackNumber", "NUMBER COUNT [INCLUDETRACKCOUNT INCLUDEDISCCOUNT SUPRESSZERO USERFORMAT]",
             [](const QStringList& a, CliOut& o) {
                 Formatter f(a, 2);
                 FreeFormatObject fo;
                 // The options are parsed into the access object first, because Formatter can fill
                 // only that type, and are then copied to the object under test.
                 CopyOptions(f.access, fo);
                 o.result(QString::fromUtf8(fo.FormatTrackNumber(int(CliIntArg(a, 0, "number")), int(CliIntArg(a, 1, "count")))));
             });
MMK_CLI_CALL("TTaglibBase.FormatDiscNumber", "NUMBER COUNT [INCLUDETRACKCOUNT INCLUDEDISCCOUNT SUPRESSZERO]",
             [](const QStringList& a, CliOut& o) {
                 Formatter f(a, 2);
                 FreeFormatObject fo;
                 CopyOptions(f.access, fo);
                 o.result(QString::fromUtf8(fo.FormatDiscNumber(int(CliIntArg(a, 0, "number")), int(CliIntArg(a, 1, "count")))));
             });
MMK_CLI_CALL("TTaglibBase.BuildArtistText", "ARTIST ADDITIONAL ATTRIBUTES CAPTION [SEPARATOR]",
             [](const QStringList& a, CliOut& o) {
                 FreeFormatObject fo;
                 // The separator is replaced only when a fifth argument is given; otherwise the
                 // object keeps the one it was built with. Missing texts before it count as empty.
                 if (a.size() > 4)
                     fo.SetArtistSeparator(a[4]);
                 o.result(fo.BuildArtistText(a.value(0), a.value(1), a.value(2), a.value(3)));
             });
MMK_CLI_CALL("TTaglibBase.ParseGain", "TEXT", [](const QStringList& a, CliOut& o) {
    FreeFormatObject fo;
    // The default number format keeps six significant digits, so -6.54321987 would print as
    // "-6.54322".
    o.result(QString::number(double(fo.ParseGain(a.value(0)))));
});
MMK_CLI_CALL("TTaglibID3V2.RatingToPopmByte", "RATING", [](const QStringList& a, CliOut& o) {
    o.result((long long)TTaglibID3V2::RatingToPopmByte(int(CliIntArg(a, 0, "rating"))));
});
MMK_CLI_CALL("TTaglibID3V2.PopmByteToRating", "BYTE", [](const QStringList& a, CliOut& o) {
    o.result((long long)TTaglibID3V2::PopmByteToRating(int(CliIntArg(a, 0, "byte"))));
});
MMK_CLI_CALL("TTaglibASF.RatingFromValues", "SHAREDUSERRATING SDBRATING", [](const QStringList& a, CliOut& o) {
    o.result((long long)AsfRatingFromValues(int(CliIntArg(a, 0, "WM/SharedUserRating")), int(CliIntArg(a, 1, "SDB/Rating"))));
});
MMK_CLI_CALL("TTaglibASF.RatingToShared", "RATING", [](const QStringList& a, CliOut& o) {
    o.result((long long)AsfRatingToShared(int(CliIntArg(a, 0, "rating"))));
});
MMK_CLI_CALL("TTaglibFlac.RatingText", "RATING", [](const QStringList& a, CliOut& o) {
    o.result(FlacRatingText(int(CliIntArg(a, 0, "rating"))));
});
MMK_CLI_CALL("TTaglibFlac.RatingFromText", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result((long long)FlacRatingFromText(a.value(0)));
});
MMK_CLI_CALL("ReadRawTagValues", "FILE", [](const QStringList& a, CliOut& o) {
    // Indexed by the numeric value of Place below, so the order and number of names must follow
    // that enumeration.
    static const char* const places[] = {"ContentDescription", "ExtendedContentDescription", "Metadata", "MetadataLibrary"};
    const auto values = ReadRawTagValues(CliArg(a, 0, "file"));
    // A missing result means the file could not be interpreted and is an error; an empty list is a
    // valid answer and simply prints no rows.
    if (!values)
        throw CliError(QStringLiteral("%1: no tag block this reader knows").arg(a[0]));
    // The place is printed only for names ending in .wma or .asf, in upper or lower case. The test
    // looks at the name and not at the content; other files get an empty column.
    const bool asf = a[0].endsWith(QLatin1String(".wma"), Qt::CaseInsensitive) || a[0].endsWith(QLatin1String(".asf"), Qt::CaseInsensitive);
    for (const TRawTagValue& v : *values) {
        QString value = Escape(v.Value);
        // Embedded NUL characters are made visible as a backslash and a zero. This comes after
        // Escape so that the added backslash does not pass through it.
        value.replace(QChar(u'\0'), QLatin1String("\\0"));
        o.row({v.Key, asf ? QLatin1String(places[int(v.Place)]) : QString(), value});
    }
});
MMK_CLI_CALL("TagBoolSettings", "", [](const QStringList&, CliOut& o) {
    // Field is a pointer to member, so the table alone decides which settings are printed; a new
    // table entry appears here without a change.
    for (const TTagBoolSetting& b : TagBoolSettings())
        o.row({QLatin1String(b.Name), Bool(TagSettings().*b.Field)});
});
MMK_CLI_CALL("GetPictureTypeName", "TYPE", [](const QStringList& a, CliOut& o) {
    o.result(GetPictureTypeName(int(CliIntArg(a, 0, "picture type"))));
});
MMK_CLI_CALL("TMP3Item.GetKey", "FOLDERID TRACKID DELETED PREVIEW", [](const QStringList& a, CliOut& o) {
    TMP3Item item;
    // Without arguments the key of a default item is printed. As soon as one argument is given,
    // all four are read.
    if (!a.isEmpty()) {
        item.FolderID = int(CliIntArg(a, 0, "folder id"));
        item.TrackID = int(CliIntArg(a, 1, "track id"));
        item.Deleted = CliBoolArg(a, 2, "deleted");
        item.Preview = CliBoolArg(a, 3, "preview");
    }
    o.result(QString::fromUtf8(item.GetKey()));
});
MMK_CLI_CALL("TMP3Item.SetGenreID", "INDEX", [](const QStringList& a, CliOut& o) {
    TMP3Item item;
    item.SetGenreID(int(CliIntArg(a, 0, "genre index")));
    o.result(item.GenreName);
});
MMK_CLI_CALL("TMP3Item.CreateFromTrackID", "TRACKID", [](const QStringList& a, CliOut& o) {
    const int trackID = int(CliIntArg(a, 0, "track id"));
    // The library of the data folder, opened for this call only.
    const bool opened = !GlobalConnection && OpenConnection();
    struct Close {
        bool opened;
        ~Close()
        {
            if (opened)
                FreeGlobalConnection();
        }
    } closer{opened};
    std::unique_ptr<TMP3Item> item;
    try {
        // The function returns a raw pointer, which the smart pointer takes over here.
        item.reset(TMP3Item::CreateFromTrackID(trackID));
    } catch (const EMelomark& e) {
        // Converted into the error type that the other commands throw, keeping the message text.
        throw CliError(e.message());
    }
    o.result(item->FileName);
    o.out(QStringLiteral("TrackName"), item->TrackName);
    o.out(QStringLiteral("ArtistName"), item->ArtistName);
    o.out(QStringLiteral("AlbumName"), item->AlbumName);
});
