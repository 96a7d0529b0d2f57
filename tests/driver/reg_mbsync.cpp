// The synchronisation of a library artist or compilation against the
// catalogue, without its window: "mbsync --artist ID|--album ID …" loads
// both sides, matches, applies, saves or undoes as asked and prints
//   album|LOCALID|NAME|ONLINEID|SCORE|ASSIGNMENT|MARKED
//   track|TRACKID|NAME|NR|ONLINEID|ONLINENAME|ONLINENR|SCORE|MARKED
// and a status line; what it saved is kept as the user's pending changes.
// --reassign-unmarked, --search-missing and --auto run the window's commands
// on an album (the last prints the review rows
// "review|ROW|LOCALNAME|RESULT|RESULTALBUM|SCORE|MARKED" before it writes).
// "mbsync score-track" prints the score of a local track against one search
// result with four decimals; "mbsync score-album" scores two albums given as
// track lists and prints the album score and the assignment text.
#include "CliLibrary.h"
#include "CliEngine.h"
#include "CliRegistry.h"
#include "core/HTTPCache.h"
#include "core/WebRequest.h"
#include "database/Settings.h"
#include "online/SyncMatching.h"
#include "online/SyncSession.h"

#include <QHash>

using CliEngine::Bit;

namespace {

// NAME SECONDS NR from args[at..at+2].
void ReadTrack(const QStringList& args, int at, TTrackItem& t)
{
    t.Title = CliArg(args, at, "name");
    // Durations are held as fractions of a day, so the seconds are divided by 86400: 216 seconds
    // become 0.0025.
    t.Duration = CliFloatArg(args, at + 1, "seconds") / 86400.0;
    t.TrackNumber = int(CliIntArg(args, at + 2, "number"));
}

// "NAME/SECONDS/NR;NAME/SECONDS/NR;…" into an album's tracks.
void ReadAlbum(const QString& name, const QString& tracks, int libraryId, TAlbumItem& album)
{
    album.Title = name;
    album.LibraryAlbumID = libraryId;
    int n = 0;
    // Empty parts are skipped, so a trailing or doubled semicolon adds no track, and an empty text
    // gives an album without tracks.
    for (const QString& spec : tracks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = spec.split(QLatin1Char('/'));
        // Empty fields survive this split: "Name//3" still has three and gets a duration of 0. A
        // slash inside a name makes a fourth field and is refused.
        if (f.size() != 3)
            throw CliError(QStringLiteral("a track is NAME/SECONDS/NR: %1").arg(spec), 2);
        // n is raised only when the library ID is set below, so the text ID counts from 0 and the
        // library ID from 1: the first track is "t0" with 1, the second "t1" with 2.
        auto* t = new TTrackItem(QStringLiteral("t%1").arg(n));
        t->Title = f[0];
        t->Duration = f[1].toDouble() / 86400.0;
        t->TrackNumber = f[2].toInt();
        t->LibraryTrackID = ++n;
        album.Tracks->Add(t);
    }
    album.TrackCount = album.Tracks->Count();
}

} // namespace

MMK_CLI_COMMAND("mbsync score-track", "LOCALNAME SECONDS NR ONLINENAME SECONDS NR", [](const QStringList& args, CliOut& o) {
    CliNeedArgs(args, 6, "LOCALNAME SECONDS NR ONLINENAME SECONDS NR");
    TTrackItem local{QString()}, online{QString()};
    ReadTrack(args, 0, local);
    ReadTrack(args, 3, online);
    o.result(QString::number(ScoreTrackMatch(local, online), 'f', 4));
});

MMK_CLI_COMMAND("mbsync score-album", "LOCALNAME LOCALTRACKS ONLINENAME ONLINETRACKS (tracks: NAME/SECONDS/NR;…)",
                [](const QStringList& args, CliOut& o) {
    CliNeedArgs(args, 4, "LOCALNAME LOCALTRACKS ONLINENAME ONLINETRACKS");
    TAlbumItem local{QString()}, online{QStringLiteral("online")};
    ReadAlbum(args[0], args[1], 1, local);
    ReadAlbum(args[2], args[3], -1, online);
    const TAlbumMatch m = ScoreAlbumMatch(local, online, false);
    o.row({QStringLiteral("album"), QString::number(m.Score, 'f', 4), m.Assignment, QString::number(m.Assigned), QString::number(m.Unassigned)});
});

// ---- the synchronisation of one artist or compilation ----

namespace {


// Prints each album row followed directly by the rows of its tracks. It only reads the session, so
// it can run after any combination of commands.
void PrintSession(const TMBSyncSession& s, CliOut& o)
{
    for (const TAlbumItem* a : s.LocalAlbums) {
        const TAmbiguousItem* c = a->Candidates->GetItem(a->ChosenCandidate);
        QString assignment;
        for (const TTrackItem* t : *a->Tracks) {
            const TAmbiguousItem* tc = t->Candidates->GetItem(t->ChosenCandidate);
            // One entry per local track in list order, each ending in a comma. Two tracks, the
            // first with candidate 2 at score 90 and the second with none, give "2:90,-1,".
            assignment += tc ? QStringLiteral("%1:%2,").arg(tc->Index).arg(tc->Score) : QStringLiteral("-1,");
        }
        // Without a chosen candidate the online ID, score and assignment stay empty. A candidate
        // without an album leaves only the ID empty.
        o.row({QStringLiteral("album"), QString::number(a->LibraryAlbumID), a->Title, c && c->Album ? c->Album->ID : QString(),
               c ? QString::number(c->Score) : QString(), c ? assignment : QString(), Bit(a->Applied)});
        for (const TTrackItem* t : *a->Tracks) {
            // The online track and the chosen candidate are looked up separately and either may be
            // null, so each column tests the pointer it reads.
            const TTrackItem* ot = AssignedOnlineTrack(*t);
            const TAmbiguousItem* tc = t->Candidates->GetItem(t->ChosenCandidate);
            o.row({QStringLiteral("track"), QString::number(t->LibraryTrackID), t->Title, QString::number(t->TrackNumber), ot ? ot->ID : QString(),
                   ot ? ot->Title : QString(), ot ? QString::number(ot->TrackNumber) : QString(), tc ? QString::number(tc->Score) : QString(),
                   Bit(t->Accepted)});
        }
    }
}

} // namespace

MMK_CLI_COMMAND("mbsync",
                "--artist ID|--album ID [--discogs] [--online ID] [--apply-all] [--save] [--undo] [--undo-all] [--delete-unmarked ALBUMID] "
                "[--reassign-unmarked ALBUMID NAME] [--search-missing ALBUMID] [--auto [--answer ROW:0|1]…]",
                [](const QStringList& args, CliOut& o) {
    // Locals are destroyed in reverse order, so the session and the settings go before the
    // library.
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage.simplified());
    // The variable only has to exist; its value is not read. The resolver has to be in place
    // before the session makes its first request. The names are compared exactly, and for any
    // other host it returns false.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    bool discogs = false, applyAll = false, save = false, undo = false, undoAll = false;
    // -1 stands for "not given"; the tests below use the sign, so 0 counts as an ID.
    int artist = -1, album = -1, deleteUnmarked = -1, reassignUnmarked = -1, searchMissing = -1;
    bool automatic = false;
    QHash<int, bool> reviewMarks;
    QString online, reassignName;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it as
        // an option. a stays bound to the option itself, which keeps the error text right.
        auto value = [&]() {
            if (i + 1 >= args.size())
                throw CliError(QStringLiteral("option %1 needs a value").arg(a), 2);
            return args[++i];
        };
        if (a == QLatin1String("--artist"))
            artist = value().toInt();
        else if (a == QLatin1String("--album"))
            album = value().toInt();
        else if (a == QLatin1String("--online"))
            online = value();
        else if (a == QLatin1String("--delete-unmarked"))
            deleteUnmarked = value().toInt();
        else if (a == QLatin1String("--reassign-unmarked")) {
            // Two calls take two arguments, and their order fixes the syntax: first the album ID,
            // then the name.
            reassignUnmarked = value().toInt();
            reassignName = value();
        } else if (a == QLatin1String("--search-missing"))
            searchMissing = value().toInt();
        else if (a == QLatin1String("--auto"))
            automatic = true;
        else if (a == QLatin1String("--answer")) {
            const QString v = value();
            bool ok = false;
            // For "3:1" this is row 3. Text without a colon comes back whole, so "3" alone would
            // pass as a number; hence the separate colon test.
            const int row = v.section(QLatin1Char(':'), 0, 0).toInt(&ok);
            if (!ok || !v.contains(QLatin1Char(':')))
                throw CliError(QStringLiteral("--answer wants ROW:0|1, not %1").arg(v), 2);
            // Only exactly "1" after the first colon marks the row; anything else unmarks it. A
            // later answer for the same row replaces the earlier one.
            reviewMarks.insert(row, v.section(QLatin1Char(':'), 1) == QLatin1String("1"));
        } else if (a == QLatin1String("--discogs"))
            discogs = true;
        else if (a == QLatin1String("--apply-all"))
            applyAll = true;
        else if (a == QLatin1String("--save"))
            save = true;
        else if (a == QLatin1String("--undo"))
            undo = true;
        else if (a == QLatin1String("--undo-all"))
            undoAll = true;
        else
            throw CliError(QStringLiteral("unknown option %1").arg(a), 2);
    }
    // The two sides are equal when both IDs are given or neither is, and both cases are refused.
    if ((artist < 0) == (album < 0))
        throw CliError(QStringLiteral("give either --artist ID or --album ID"), 2);
    TMBSyncSession s(discogs);
    QString status;
    // Keeps the last text that is not empty, so clearing the status does not lose the message for
    // the final row. The commands below overwrite it with their own result.
    s.OnStatus = [&status](const QString& text) {
        if (!text.isEmpty())
            status = text;
    };
    s.AlbumMode = album >= 0;
    s.LocalID = s.AlbumMode ? album : artist;
    s.ReadSelection();
    if (const QString why = s.WhyNotSynchronisable(); !why.isEmpty())
        throw CliError(why);
    s.FillTree();
    s.OnlineID = online.isEmpty() ? s.StoredOnlineID : online;
    s.OnlineName = s.StoredOnlineName;
    // The search by name runs only when neither --online nor the stored link supplies an ID.
    if (s.OnlineID.isEmpty() && !s.SearchOnline(s.LocalName))
        throw CliError(s.ErrorText);
    if (!s.LoadOnline())
        throw CliError(s.ErrorText);
    s.Modified = s.OnlineID != s.StoredOnlineID;
    // From here the commands run in this fixed order, whatever their order on the command line,
    // and the last one that sets a status determines the status row.
    if (applyAll) {
        // Albums without a chosen candidate keep their state. ApplyAlbum runs once, after all the
        // flags are set.
        for (TAlbumItem* a : s.LocalAlbums)
            if (a->ChosenCandidate >= 0) {
                a->Applied = true;
                a->Unconfirmed = false;
            }
        s.ApplyAlbum(true);
    }
    if (save) {
        s.Modified = true;
        s.SaveChanges();
        s.RefreshAll();
        status = QStringLiteral("saved");
    }
    // An ID that matches no local album changes nothing here, whereas the commands using albumById
    // end with an error.
    if (deleteUnmarked >= 0)
        for (TAlbumItem* a : s.LocalAlbums)
            if (a->LibraryAlbumID == deleteUnmarked)
                status = QStringLiteral("deleted %1").arg(s.DeleteNonMarkedTracks(*a));
    // The return type is spelled out because a deduced one would drop the reference and return a
    // copy, and changes would miss the session's album.
    auto albumById = [&s](int id) -> TAlbumItem& {
        for (TAlbumItem* a : s.LocalAlbums)
            if (a->LibraryAlbumID == id)
                return *a;
        throw CliError(QStringLiteral("album %1 is not among the local albums").arg(id));
    };
    if (reassignUnmarked >= 0)
        status = QStringLiteral("moved %1").arg(s.ReassignNonMarked(albumById(reassignUnmarked), reassignName));
    if (searchMissing >= 0) {
        int found = 0, notFound = 0;
        if (!s.SearchMissingTracks(albumById(searchMissing), found, notFound))
            status = QStringLiteral("no catalogue album");
        else
            status = QStringLiteral("found %1 missing %2").arg(found).arg(notFound);
    }
    if (automatic) {
        // The review as the dialog shows it: one row per searched track with
        // its best result and its mark; --answer changes marks.
        auto tracks = s.CollectUnassigned(nullptr);
        // Owns the search results, since MatchedItem is only a raw pointer to them. They must live
        // until the commit below; growth of the vector moves the owners, not the items.
        std::vector<std::unique_ptr<TTrackItem>> results;
        int row = 0;
        for (auto& t : tracks) {
            std::unique_ptr<TTrackItem> r = s.SearchTrackOnline(*t);
            t->MatchedItem = r.get();
            // Shows the assigned online track if there is one, else the result itself; without a
            // result the columns stay empty.
            const TTrackItem* chosen = r ? AssignedOnlineTrack(*r) : nullptr;
            const TTrackItem* shown = chosen ? chosen : r.get();
            t->Accepted = r && TMBSyncSession::MarkedByScore(r->Score);
            // An answer overrides the mark derived from the score, but a track without a result
            // stays unmarked whatever the answer says.
            if (reviewMarks.contains(row) && r)
                t->Accepted = reviewMarks.value(row);
            o.row({QStringLiteral("review"), QString::number(row), t->Title, shown ? shown->Title : QString(), shown ? shown->AlbumTitle : QString(),
                   r ? QString::number(r->Score) : QString(), Bit(t->Accepted)});
            if (r)
                results.push_back(std::move(r));
            // Tracks without a result are counted too, so ROW in --answer always matches the
            // printed review row.
            ++row;
        }
        // Begun once, after all searches and directly before the commit.
        s.BeginChangeStep();
        int skipped = 0;
        const int written = s.CommitMatchedTtracks(tracks, skipped);
        s.RefreshAll();
        status = QStringLiteral("assigned %1 skipped %2").arg(written).arg(skipped);
    }
    // Undoing comes after every change, so one run can save and take back again. With both options
    // --undo runs first and the status reads "all undone".
    if (undo) {
        s.Undo();
        status = QStringLiteral("undone");
    }
    if (undoAll) {
        s.UndoAll();
        status = QStringLiteral("all undone");
    }
    PrintSession(s, o);
    o.row({QStringLiteral("status"), status});
    s.Finish();
});
