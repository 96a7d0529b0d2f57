// Audio CDs: mmkcli cd info|lookup|rip. "--drive image:FILE.cue" opens a disc
// image through libcdio's image driver; without it the first drive of the
// system is used. "--server URL" names the CDDB server, "--online"/"--offline"
// decide the online test. A CDDB look-up that failed adds the row
// cddberror|TEXT to "lookup". "rip" takes CancelAtProgress=P (a user's Cancel
// at the first progress report of position P or more) and CancelWhen=FILE (a
// Cancel once FILE exists, heard while the encoder runs); either prints
// children=COUNT of the children not yet reaped when the run has ended.
#include "ChildProcesses.h"
#include "CliEngine.h"
#include "CliLibrary.h"
#include "CliMediaArgs.h"
#include "CliRegistry.h"
#include "core/Errors.h"
#include "media/CDAlbumChoice.h"
#include "media/CDEncoder.h"
#include "media/CDRip.h"
#include "media/DiscID.h"
#include "media/LameAccess.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QFileInfo>

namespace {

// One opened disc: the encoder that reads it, its track list and the index of the drive within
// that encoder. OpenDisc fills it, and the verbs then pass the parts on together.
struct CliDisc {
    TEncoder Encoder;
    TCDTrackList Tracks;
    int Drive = 0;
};

// Takes its options out of a, so that whatever remains belongs to the verb; rip reads the rest as
// NAME=VALUE pairs. On return the track list holds at least one track, since an empty one throws.
void OpenDisc(QStringList& a, CliDisc& d, bool lookups)
{
    const QString drive = TakeCliValue(a, "--drive");
    d.Encoder.CDDBServer = TakeCliValue(a, "--server");
    d.Encoder.CDDBTimeoutMs = CliEngine::ToInt(QStringLiteral("--timeout"), TakeCliValue(a, "--timeout", QStringLiteral("20000")));
    // The override has to be set before IsOffline is asked further down. If both flags are given,
    // --offline wins because it is applied last.
    if (TakeCliFlag(a, "--online"))
        TCheckInternet::SetOverride(0);
    if (TakeCliFlag(a, "--offline"))
        TCheckInternet::SetOverride(1);
    if (!drive.isEmpty()) {
        d.Encoder.AddDrive(drive);
        // The added drive is taken to be the last one in the list: with two drives already present
        // the image gets index 2. Without --drive the index stays 0.
        d.Drive = d.Encoder.DriveCount() - 1;
    }
    if (d.Encoder.DriveCount() == 0)
        throw CliError(QStringLiteral("Kein CD-Laufwerk gefunden!"));
    // CDDB is asked only if the verb wants look-ups, a server was named and the online test
    // passes. This must be settled before FillTrackList runs.
    d.Encoder.CDDBEnabled = lookups && !d.Encoder.CDDBServer.isEmpty() && !TCheckInternet::IsOffline();
    QString status;
    // Keeps the last status text that is not empty, so that a disc without tracks can be reported
    // with the encoder's own reason.
    d.Encoder.OnStatus = [&status](const QString& s) {
        if (!s.isEmpty())
            status = s;
    };
    d.Encoder.FillTrackList(d.Drive, d.Tracks);
    // The callback refers to the local variable status, so it is removed before that variable goes
    // out of scope.
    d.Encoder.OnStatus = nullptr;
    if (d.Tracks.Count() == 0)
        throw CliError(status.isEmpty() ? QStringLiteral("Keine CD im Laufwerk.") : status);
}

// Minutes and two-digit seconds: 125 gives "2:05", and an hour gives "60:00". A negative length is
// printed as -1, so it cannot be mistaken for a time.
QString Length(int seconds)
{
    if (seconds < 0)
        return QStringLiteral("-1");
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The choices in the dialog's order: CD-TEXT, MusicBrainz (with --musicbrainz),
// CDDB.
QList<TAlbumChoice> Choices(CliDisc& d, bool musicBrainz)
{
    // The position in this list is what --choice selects, so a source that yields nothing moves
    // the later ones up: without CD-TEXT the first CDDB entry is choice 0.
    QList<TAlbumChoice> choices;
    TAlbumChoice cdtext;
    if (BuildCDTextChoice(d.Tracks, cdtext)) {
        // The album title comes from the encoder and replaces whatever BuildCDTextChoice has put
        // there.
        cdtext.AlbumName = d.Encoder.CDTextAlbumTitle;
        choices << cdtext;
    }
    if (musicBrainz && !TCheckInternet::IsOffline()) {
        TMusicBrainz mb;
        choices << MusicBrainzChoices(mb, d.Tracks.MusicBrainzDiscID);
    }
    choices << CddbChoices(d.Encoder.Entries);
    return choices;
}

} // namespace

MMK_CLI_COMMAND("cd", "info [--drive D] | drives | lookup [--drive D] [--server URL] [--musicbrainz] [--online|--offline] "
                      "| rip [--drive D] [--server URL] [--choice N] [--answer N…] [NAME=VALUE…]",
                [](const QStringList& args, CliOut& o) {
    // A copy, because the Take functions remove what they have read.
    QStringList a = args;
    const QString verb = a.value(0);
    a.removeFirst();
    // Lists the drives without opening a disc, so an empty drive is no error here.
    if (verb == QLatin1String("drives")) {
        TEncoder e;
        const QString drive = TakeCliValue(a, "--drive");
        if (!drive.isEmpty())
            e.AddDrive(drive);
        for (const QString& line : e.GetDrives())
            o.item(line);
        return;
    }
    if (verb == QLatin1String("info")) {
        CliDisc d;
        try {
            // false keeps CDDB switched off, so info shows what the disc itself provides.
            OpenDisc(a, d, false);
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
        for (const QString& line : d.Encoder.GetDrives())
            o.row({QStringLiteral("drive"), line});
        o.out(QStringLiteral("cddbid"), QString::fromLatin1(d.Tracks.CDDBDiscID));
        o.out(QStringLiteral("musicbrainzid"), QString::fromLatin1(d.Tracks.MusicBrainzDiscID));
        o.out(QStringLiteral("album"), d.Encoder.CDTextAlbumTitle);
        o.out(QStringLiteral("performer"), d.Encoder.CDTextAlbumArtist);
        for (int i = 0; i < d.Tracks.Count(); ++i) {
            const TCDTrack* t = d.Tracks[i];
            o.row({QString::number(t->Number), t->Title, Length(t->Length), t->TitleFromCDText ? QStringLiteral("cdtext") : QString()});
        }
        return;
    }
    if (verb == QLatin1String("lookup")) {
        // Taken out before OpenDisc; Choices receives it as a parameter.
        const bool mb = TakeCliFlag(a, "--musicbrainz");
        CliLibrary lib;
        CliDisc d;
        try {
            OpenDisc(a, d, true);
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
        const QList<TAlbumChoice> choices = Choices(d, mb);
        for (const TAlbumChoice& c : choices) {
            o.row({c.Text, c.AlbumName, c.AlbumArtist, c.Genre, c.Year});
            // A choice may come without a track list, so the pointer is tested in the loop
            // condition and such a choice prints just its own row.
            for (int i = 0; c.Tracks && i < c.Tracks->Count(); ++i) {
                const TTrackItem* t = c.Tracks->GetItem(i);
                o.row({QStringLiteral("  ") + QString::number(t->TrackNumber), t->ArtistName, t->Title});
            }
        }
        // Printed after the choices: a failed CDDB query does not suppress those found by other
        // means.
        if (!d.Encoder.CDDBError.isEmpty())
            o.row({QStringLiteral("cddberror"), d.Encoder.CDDBError});
        return;
    }
    if (verb == QLatin1String("rip")) {
        // The answers are removed from a here, or the settings loop below would reject them. The
        // scope object lives until the verb returns, so it covers the whole run.
        CliEngine::QuestionScope questions(o, CliEngine::TakeAnswers(a));
        const int choiceIndex = CliEngine::ToInt(QStringLiteral("--choice"), TakeCliValue(a, "--choice", QStringLiteral("0")));
        CliLibrary lib;
        CliDisc d;
        try {
            OpenDisc(a, d, true);
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
        TCDRipAlbum album;
        int cancelAtProgress = -1;
        QString cancelWhen;
        // The default for a run without CommandLine=. The lone "-" makes LAME read the audio from
        // standard input. The doubled percent signs are part of the text, as no format function
        // handles this string.
        album.CommandLine = TLameAccess::GetEncoderPath() + QStringLiteral(" -V 2 - \"%%targetfilename%%\"");
        const QList<TAlbumChoice> choices = Choices(d, false);
        // An index outside the list applies no choice at all, so --choice -1 rips with the data of
        // the disc and the settings alone.
        if (choiceIndex >= 0 && choiceIndex < choices.size()) {
            TAlbumFields fields;
            // Genre and year of the first CDDB entry are passed along whichever choice was picked,
            // and as empty strings when there is no entry.
            ApplyAlbumChoice(choices[choiceIndex], d.Tracks, fields,
                             d.Encoder.Entries.isEmpty() ? QString() : d.Encoder.Entries.first().Genre,
                             d.Encoder.Entries.isEmpty() ? QString() : d.Encoder.Entries.first().Year);
            album.AlbumName = fields.AlbumName;
            album.Genre = fields.Genre;
            album.Year = fields.Year;
            album.DiscNumber = fields.DiscNumber;
            album.DiscCount = fields.DiscCount;
            album.FolderID = fields.ProposedFolder;
        }
        // Tracks without an artist take the disc's CD-TEXT performer.
        for (int i = 0; i < d.Tracks.Count(); ++i)
            if (d.Tracks[i]->Artist.isEmpty())
                d.Tracks[i]->Artist = d.Encoder.CDTextAlbumArtist;
        // Runs after the choice and the CD-TEXT performer have been applied, so an explicit
        // setting overrides both. Names must match in letter case here. The cut is at the first
        // equals sign, so a CommandLine value may contain further ones.
        for (const QString& pair : a) {
            const int eq = int(pair.indexOf(QLatin1Char('=')));
            if (eq <= 0)
                throw CliError(QStringLiteral("NAME=VALUE expected: %1").arg(pair), 2);
            const QString name = pair.left(eq);
            const QString value = pair.mid(eq + 1);
            if (name == QLatin1String("Album"))
                album.AlbumName = value;
            else if (name == QLatin1String("Genre"))
                album.Genre = value;
            else if (name == QLatin1String("Year"))
                album.Year = value;
            else if (name == QLatin1String("Comment"))
                album.Comment = value;
            else if (name == QLatin1String("DiscNumber"))
                album.DiscNumber = CliEngine::ToInt(name, value);
            else if (name == QLatin1String("DiscCount"))
                album.DiscCount = CliEngine::ToInt(name, value);
            else if (name == QLatin1String("Folder"))
                album.FolderID = CliEngine::ToInt(name, value);
            else if (name == QLatin1String("ManualFolder"))
                album.ManualFolder = value;
            else if (name == QLatin1String("WAV"))
                album.WavMode = CliEngine::ToBool(name, value);
            else if (name == QLatin1String("CommandLine"))
                album.CommandLine = value;
            else if (name == QLatin1String("Normalize"))
                album.NormalizeMode = CliEngine::ToInt(name, value);
            else if (name == QLatin1String("Extension"))
                album.Extension = value;
            else if (name == QLatin1String("Artist")) {
                // Sets every track, including those that already had an artist from the disc or
                // the choice.
                for (int i = 0; i < d.Tracks.Count(); ++i)
                    d.Tracks[i]->Artist = value;
            } else if (name == QLatin1String("CancelAtProgress")) {
                cancelAtProgress = CliEngine::ToInt(name, value);
            } else if (name == QLatin1String("CancelWhen")) {
                cancelWhen = value;
            } else if (name == QLatin1String("Tracks")) {
                const QStringList numbers = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
                // Adds one flag per track in disc order, matched by track number as text. On a
                // disc with tracks 1 to 4, Tracks=1,3 gives true, false, true, false. Without this
                // setting Checked stays empty.
                for (int i = 0; i < d.Tracks.Count(); ++i)
                    album.Checked << numbers.contains(QString::number(d.Tracks[i]->Number));
            } else
                throw CliError(QStringLiteral("unknown setting %1").arg(name), 2);
        }
        TCDRipRun run(d.Encoder, d.Drive, d.Tracks);
        // A user's Cancel at the first progress report of at least that
        // position, or once FILE exists (the encoder has begun its work).
        if (cancelAtProgress >= 0)
            run.OnProgress = [&run, cancelAtProgress](int position, int) {
                // "At least" rather than "equal", because the reports may skip the wanted
                // position. The test of Cancelled keeps later reports from calling Cancel again.
                if (position >= cancelAtProgress && !run.Cancelled)
                    run.Cancel();
            };
        if (!cancelWhen.isEmpty())
            run.OnIdle = [&run, cancelWhen] {
                // Looks for the file at each idle call until the run is cancelled. This can be
                // combined with CancelAtProgress; whichever comes first cancels.
                if (!run.Cancelled && QFileInfo::exists(cancelWhen))
                    run.Cancel();
            };
        const bool went = run.Run(album);
        // Counted after Run has returned, so it shows what the cancelled run left behind. Other
        // runs do not print the row.
        if (cancelAtProgress >= 0 || !cancelWhen.isEmpty())
            o.out(QStringLiteral("children"), QString::number(UnreapedChildCount()));
        // Prints all tracks, also after a cancelled or failed run. value(i) gives the default for
        // a track that has no entry in States, where plain indexing would go out of range.
        for (int i = 0; i < d.Tracks.Count(); ++i)
            o.row({QString::number(d.Tracks[i]->Number), QString::number(run.States.value(i)), d.Tracks[i]->Artist,
                   d.Tracks[i]->Title});
        o.out(QStringLiteral("imported"), QString::number(run.ImportedIDs.size()));
        o.out(QStringLiteral("albums"), QString::number(run.AlbumIDs.size()));
        o.out(QStringLiteral("message"), run.Message);
        // A failure is reported through the exit code rather than an exception, so the rows above
        // are still part of the output.
        if (!went || run.MessageKind == 2)
            o.exitCode = 1;
        return;
    }
    // Reached by an unknown verb; every known one has returned by now.
    throw CliError(QStringLiteral("cd info|drives|lookup|rip"), 2);
});
