// The second tag back end and its engine: reading and writing a file through
// it directly (not through the facade's choice), its tables, pictures, gains
// and checksums, and which back end the facade chooses.
#include "CliRegistry.h"
#include "CliTagValues.h"
#include "CliText.h"

#include "tags/AudioGenie3.h"
#include "tags/AudioStreamBytes.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"

#include <QFileInfo>

namespace {

using clitext::Escape;


// The back end on one file, under the tag lock, with fixed ID3v2 format mode
// and encoding (defaults 0 and 1) or the stored settings ("settings").
struct AG3File {
    // Owns the back end. It is created in the constructor body, after the file check, because the
    // constructor used depends on the arguments.
    std::unique_ptr<TID3AccessAG3> a;
    // Filled in by lock and handed back to unlock, so it has to live as long as the lock is held.
    QString ticket;
    // args[0] is the file and firstOption the index where FORMAT and ENCODING may start. On return
    // the back end is locked, has the file loaded and reports Valid; in every other case the
    // constructor throws and holds no lock.
    AG3File(const QStringList& args, int firstOption)
    {
        CliNeedArgs(args, 1, "FILE");
        // Tested before the back end exists, so a wrong path gets this plain message and there is
        // no lock to undo.
        if (!QFileInfo::exists(args[0]))
            throw CliError(QStringLiteral("%1: File does not exist").arg(args[0]));
        // value() gives an empty string when the index is past the end, so a call with FILE alone
        // falls through to the fixed defaults. With firstOption 1, "a.mp3" opens with 0 and 1,
        // "a.mp3 3" with 3 and 1, and "a.mp3 settings" takes the constructor without arguments.
        if (args.value(firstOption) == QLatin1String("settings"))
            a = std::make_unique<TID3AccessAG3>();
        else
            a = std::make_unique<TID3AccessAG3>(args.size() > firstOption ? CliIntValue(QStringLiteral("FORMAT"), args[firstOption]) : 0,
                                                args.size() > firstOption + 1 ? CliIntValue(QStringLiteral("ENCODING"), args[firstOption + 1]) : 1);
        // The lock comes before SetFileName, so that the file is loaded under it.
        a->lock(a.get(), "mmkcli", ticket);
        a->SetFileName(args[0]);
        if (!a->Valid) {
            // The text is copied while the lock is still held, because it describes the load that
            // has just failed.
            const QString error = a->GetLastErrorText();
            // A constructor that throws gets no destructor call, so ~AG3File cannot release this
            // lock and it has to be done here.
            a->unlock(ticket, a.get());
            throw CliError(QStringLiteral("%1: %2").arg(args[0], error));
        }
    }
    // Runs on normal return as well as when a later step throws a CliError, which is why the calls
    // below contain no unlock of their own.
    ~AG3File()
    {
        if (a && a->LockCount > 0) {
            // Deactivated while the lock is still held; after unlock the back end no longer
            // belongs to this ticket.
            a->SetActive(false);
            a->unlock(ticket, a.get());
        }
    }
};

// Writes one NAME value pair per property, in a fixed order. Texts go through Escape, numbers
// through i, and values that need a fixed number of decimals are formatted first and then passed
// to s. The caller must keep the AG3File alive during the call.
void Print(TID3AccessAG3* a, CliOut& o)
{
    auto s = [&o](const char* n, const QString& v) { o.out(QString::fromLatin1(n), Escape(v)); };
    auto i = [&o](const char* n, double v) { o.out(QString::fromLatin1(n), QString::number(v)); };
    i("FileFormat", a->FileFormat);
    i("TagKind", a->TagKind);
    s("Title", a->Title);
    s("Artist", a->Artist);
    s("MoreArtists", a->MoreArtists);
    s("Album", a->Album);
    s("AlbumArtist", a->AlbumArtist);
    s("Genre", a->Genre);
    i("GenreID", a->GenreID);
    s("Comment", a->Comment);
    s("Composer", a->Composer);
    s("Conductor", a->Conductor);
    s("Orchestra", a->Orchestra);
    s("RemixArtist", a->RemixArtist);
    s("Lyrics", a->Lyrics);
    i("Year", a->Year);
    i("OrigYear", a->OrigYear);
    i("TrackNumber", a->TrackNumber);
    i("TrackCount", a->TrackCount);
    i("DiscNumber", a->DiscNumber);
    i("DiscCount", a->DiscCount);
    i("Compilation", a->Compilation ? 1 : 0);
    i("Rating", a->Rating);
    i("ReadPlayCounter", a->ReadPlayCounter);
    i("BPM", a->BPM);
    // Gains are printed with two fixed decimals, so that 0 appears as "0.00" and outputs can be
    // compared as text.
    s("TrackGain", QString::number(a->GetTrackGain(), 'f', 2));
    s("AlbumGain", QString::number(a->GetAlbumGain(), 'f', 2));
    s("MP3GainUndo", QString::number(a->GetMP3GainUndo(), 'f', 2));
    // The two identifiers are byte strings, not QStrings, and need a conversion before they can be
    // escaped.
    s("MBArtistID", QString::fromLocal8Bit(a->MBArtistID));
    s("AcoustID", QString::fromLocal8Bit(a->AcoustID));
    i("Bitrate", a->Bitrate);
    i("SampleRate", a->SampleRate);
    i("ChannelMode", a->ChannelMode);
    i("IsVBR", a->IsVBR ? 1 : 0);
    // Duration is a fraction of a day, and a day has 86400 seconds: 0.0025 is printed as
    // "216.000".
    s("DurationSeconds", QString::number(a->Duration * 86400.0, 'f', 3));
    i("FileSize", double(a->FileSize));
    i("PictureCount", a->GetPictureCount());
    // Asked of the engine below the back end, because it is a property of the engine's own view of
    // the file.
    s("ID3V2Version", a->GetAudioGenie()->ID3V2GetVersionW());
}


} // namespace

MMK_CLI_CALL("TID3AccessAG3.ReadTags", "FILE [FORMAT ENCODING | settings]", [](const QStringList& a, CliOut& o) {
    // The whole argument list is passed on, so the constructor itself picks up FORMAT and
    // ENCODING, or "settings", from index 1.
    AG3File f(a, 1);
    Print(f.a.get(), o);
});

// Values as NAME=VALUE; options in front of them: format=N, encoding=N.
MMK_CLI_CALL("TID3AccessAG3.WriteTags", "FILE [format=N] [encoding=N] NAME=VALUE...", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE NAME=VALUE...");
    // Rebuilds the positional list that AG3File expects: file, format, encoding. Both options are
    // thus always present, with the same defaults the constructor uses.
    QStringList open{a[0], QStringLiteral("0"), QStringLiteral("1")};
    int first = 1;
    // Options count only in front of the values; the first argument that is neither ends the loop
    // and becomes the first value. "FILE format=3 Title=X" leaves first at 2, while "FILE Title=X
    // format=3" treats format=3 as a tag value.
    for (; first < a.size(); ++first) {
        if (a[first].startsWith(QLatin1String("format=")))
            open[1] = a[first].mid(7);
        else if (a[first].startsWith(QLatin1String("encoding=")))
            open[2] = a[first].mid(9);
        else
            break;
    }
    AG3File f(open, 1);
    for (int i = first; i < a.size(); ++i) {
        // Split at the first equals sign, so a value may contain more of them: "Comment=a=b" sets
        // Comment to "a=b".
        const qsizetype eq = a[i].indexOf(QLatin1Char('='));
        // -1 means there is no equals sign and 0 that the name is empty; both are refused. An
        // empty value, as in "Title=", is passed on. Throwing here skips the Commit below, so
        // values applied earlier in the loop are not committed.
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(a[i]), 2);
        ApplyTagValue(f.a.get(), a[i].left(eq), a[i].mid(eq + 1));
    }
    // One commit for all values, after the last of them has been accepted.
    if (!f.a->Commit(true))
        throw CliError(QStringLiteral("%1: %2").arg(a[0], f.a->GetLastErrorText()));
    o.result(true);
});

MMK_CLI_CALL("TID3AccessAG3.ExtractPictures", "FILE FOLDER", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE FOLDER");
    // Just the file is handed over. With the full list, AG3File would take FOLDER at index 1 for
    // FORMAT and try to read it as a number. The picture calls below do the same for this reason.
    AG3File f({a[0]}, 1);
    QList<TPictureFile> files;
    // The call fills files as well as returning a number, so it has to come before the loop that
    // prints the names.
    o.result(static_cast<long long>(f.a->ExtractPictures(a[1], files)));
    for (const TPictureFile& p : files)
        o.item(p.FileName);
});

MMK_CLI_CALL("TID3AccessAG3.AddPicture", "FILE PICTURE TYPE DESCRIPTION", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 4, "FILE PICTURE TYPE DESCRIPTION");
    AG3File f({a[0]}, 1);
    const bool ok = f.a->AddPicture(a[1], CliIntValue(QStringLiteral("TYPE"), a[2]), a[3]);
    // Committed only when the picture was added. A refused picture is reported as a false result,
    // a failed commit as an error with the back end's text.
    if (ok && !f.a->Commit(true))
        throw CliError(QStringLiteral("%1: %2").arg(a[0], f.a->GetLastErrorText()));
    o.result(ok);
});

MMK_CLI_CALL("TID3AccessAG3.DeletePicture", "FILE INDEX", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE INDEX");
    AG3File f({a[0]}, 1);
    // The deletion itself reports nothing here; the result printed next is that of the commit.
    f.a->DeletePicture(CliIntValue(QStringLiteral("INDEX"), a[1]));
    o.result(f.a->Commit(true));
});

MMK_CLI_CALL("TID3AccessAG3.GetPictureMD5", "FILE INDEX", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE INDEX");
    AG3File f({a[0]}, 1);
    o.result(QString::fromLatin1(f.a->GetPictureMD5(CliIntValue(QStringLiteral("INDEX"), a[1]))));
});

MMK_CLI_CALL("TID3AccessAG3.GetAudioMD5", "FILE", [](const QStringList& a, CliOut& o) {
    // Passes the full list, so FORMAT and ENCODING are accepted after FILE here too, as they are
    // in GetFileMD5.
    AG3File f(a, 1);
    o.result(QString::fromLatin1(f.a->GetAudioMD5()));
});

MMK_CLI_CALL("TID3AccessAG3.GetFileMD5", "FILE", [](const QStringList& a, CliOut& o) {
    AG3File f(a, 1);
    o.result(QString::fromLatin1(f.a->GetFileMD5()));
});

MMK_CLI_CALL("AudioDataMD5Hex", "FILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE");
    // A free function that works from the path alone, with no back end and no tag lock. An empty
    // digest is its sign of failure.
    const QByteArray md5 = AudioDataMD5Hex(a[0]);
    if (md5.isEmpty())
        throw CliError(QStringLiteral("%1: the audio data cannot be read").arg(a[0]));
    o.result(QString::fromLatin1(md5));
});

// The audio stream's layout: its format, the length of the stream and of
// the set-up compared beside it.
MMK_CLI_CALL("AudioStreamLayoutOfFile", "FILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE");
    const TAudioStreamLayout l = AudioStreamLayoutOfFile(a[0]);
    // Format, StreamLength and Setup are used only once Valid has been confirmed.
    if (!l.Valid)
        throw CliError(QStringLiteral("%1: no audio stream layout known").arg(a[0]));
    o.result(QString::fromLatin1(l.Format));
    o.out(QStringLiteral("StreamLength"), QString::number(l.StreamLength()));
    o.out(QStringLiteral("SetupLength"), QString::number(l.Setup.size()));
});

MMK_CLI_CALL("CompareAudioStreams", "FILE_A FILE_B", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE_A FILE_B");
    // There is no default branch: an enumerator added later would print no result until it gets a
    // case here.
    switch (CompareAudioStreams(a[0], a[1])) {
    case TAudioStreamCompare::Same: o.result(QStringLiteral("Same")); break;
    case TAudioStreamCompare::Different: o.result(QStringLiteral("Different")); break;
    case TAudioStreamCompare::NoLayout: o.result(QStringLiteral("NoLayout")); break;
    }
});

MMK_CLI_CALL("TAudioGenie3.AUDIOAnalyzeFileW", "FILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE");
    // The engine on its own, without a back end around it. The two queries below take no path and
    // answer for the file analysed last, so the analysis has to run first, and on the same object.
    TAudioGenie3 e;
    o.result(static_cast<long long>(e.AUDIOAnalyzeFileW(a[0])));
    o.out(QStringLiteral("Valid"), e.AUDIOIsValidFormatW() ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("Error"), e.AUDIOGetLastErrorTextW());
});

// Which back end the facade gives the file to in an ID3v2 format mode.
MMK_CLI_CALL("TID3Access.ChosenBackend", "FILE FORMAT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE FORMAT");
    // Converted before the lock is taken, so a FORMAT that is not a number throws with nothing to
    // release. The encoding is fixed at 1.
    TID3Access facade(CliIntValue(QStringLiteral("FORMAT"), a[1]), 1);
    QString ticket;
    facade.lock(&facade, "mmkcli", ticket);
    facade.SetFileName(a[0]);
    // The choice is read by comparing pointers: GetAccess returns the back end in use, and it is
    // either the facade's TagLib object or the other one. This has to come after SetFileName,
    // since the choice depends on the file.
    const bool taglib = facade.GetAccess() == facade.TaglibAccess.get();
    o.result(taglib ? QStringLiteral("TagLib") : QStringLiteral("AG3"));
    o.out(QStringLiteral("Valid"), facade.GetAccess()->Valid ? QStringLiteral("True") : QStringLiteral("False"));
    // Same order as in ~AG3File, written out by hand because the facade has no guard object here.
    facade.Setactive(false);
    facade.unlock(ticket, &facade);
});

MMK_CLI_CALL("TID3AccessAG3.PopularimeterToRating", "BYTE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "BYTE");
    // The conversions from here on are static or free functions, so they need neither a file nor
    // the tag lock. The argument count is checked first because a[0] on an empty list is not
    // allowed.
    o.result(static_cast<long long>(TID3AccessAG3::PopularimeterToRating(CliIntValue(QStringLiteral("BYTE"), a[0]))));
});
MMK_CLI_CALL("TID3AccessAG3.RatingToPopularimeter", "RATING", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "RATING");
    o.result(static_cast<long long>(TID3AccessAG3::RatingToPopularimeter(CliIntValue(QStringLiteral("RATING"), a[0]))));
});
MMK_CLI_CALL("TID3AccessAG3.WmaSharedRatingToRating", "VALUE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "VALUE");
    o.result(static_cast<long long>(TID3AccessAG3::WmaSharedRatingToRating(CliIntValue(QStringLiteral("VALUE"), a[0]))));
});
MMK_CLI_CALL("TID3AccessAG3.RatingToWmaSharedRating", "RATING", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "RATING");
    o.result(TID3AccessAG3::RatingToWmaSharedRating(CliIntValue(QStringLiteral("RATING"), a[0])));
});
MMK_CLI_CALL("TID3AccessAG3.GenreIDOf", "NAME", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "NAME");
    o.result(static_cast<long long>(TID3AccessAG3::GenreIDOf(a[0])));
});
MMK_CLI_CALL("TID3AccessAG3.GenreNameOf", "ID", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "ID");
    o.result(TID3AccessAG3::GenreNameOf(CliIntValue(QStringLiteral("ID"), a[0])));
});
MMK_CLI_CALL("GetPictureTypeIdent", "TYPE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "TYPE");
    o.result(GetPictureTypeIdent(CliIntValue(QStringLiteral("TYPE"), a[0])));
});
