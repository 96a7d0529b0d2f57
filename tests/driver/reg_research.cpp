// The research window's search without the window: "mmkcli research" fills
// the fields, runs the search of the mode (with the selection cascade of the
// library mode) and prints the three lists as the window shows them, the
// status panel and every message box.
//
//   mmkcli research local|mb|discogs [--artist A] [--album B] [--title T]
//          [--barcode C] [--phonetic] [--no-cache] [FIELD=VALUE…]
//   FIELD: genre, year, bpm, rating, orchestra, conductor, composer,
//          filename, lyrics, comment, tags
//
// Rows: artist|ID|NAME|INFO|SCORE
//       album|ID|NAME|TRACKS|TYPE|ARTISTID|ARTIST
//       title|TRACKID|ARTIST|ALBUM|TITLE|NR|DURATION|RATING
//       (the "[alle]" rows with ID "*"), then status|TEXT; message|TEXT as
//       boxes come. Service addresses come from the settings; with
//       MMK_LOOPBACK_ONLY set only the loopback address is reached.
// Also: mmkcli call WildcardsToLike|WildcardsToLikeWords|HasWildcard|
//       MakeLikePattern|DigitsOnly|RatingStars|TitleCountText TEXT…
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/HTTPCache.h"
#include "core/QuestionService.h"
#include "core/WebRequest.h"
#include "database/Settings.h"
#include "online/ResearchSession.h"
#include "online/ResearchText.h"

#include <QHash>

#include <memory>

namespace {

// Every message box of the run as one line; answered with its default.
class TPrintingQuestions : public TScriptedQuestionService {
public:
    // Keeps a reference to the output, not a copy, so the service has to be uninstalled before
    // that output goes away.
    explicit TPrintingQuestions(CliOut& out) : m_out(out) {}
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        QString text = q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text;
        // Each line break character turns into its own space, so a box stays on one row: a CR LF
        // pair prints as two spaces.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The row goes out before the base class picks the answer, so it stands ahead of whatever
        // that answer sets off.
        m_out.row({QStringLiteral("message"), text});
        return TScriptedQuestionService::Ask(q);
    }

private:
    CliOut& m_out;
};

void PrintLists(const TResearchSession& s, CliOut& o)
{
    for (const TArtistRow& r : s.ArtistRows) {
        // Item is read just for rows without the All flag. The "[alle]" row is filled up with
        // empty columns so that both kinds have the same width.
        if (r.All)
            o.row({QStringLiteral("artist"), QStringLiteral("*"), QStringLiteral("[alle]"), QString(), QString()});
        else
            o.row({QStringLiteral("artist"), r.Item->ID, r.Item->Name, r.Item->Disambiguation, QString::number(r.Item->Score)});
    }
    for (const TAlbumRow& r : s.AlbumRows) {
        if (r.All)
            o.row({QStringLiteral("album"), QStringLiteral("*"), QStringLiteral("[alle]"), QString(), QString(), QString(), QString()});
        else
            o.row({QStringLiteral("album"), r.Item->ID, r.Item->Title, QString::number(r.Item->TrackCount), r.Item->ReleaseKind, r.Item->ArtistID,
                   r.Item->ArtistName});
    }
    for (int i = 0; i < s.TitleRows.size(); ++i) {
        const TTrackItem& t = *s.TitleRows.at(i).Item;
        // -1 marks a title without a library entry: a LibraryTrackID of 42 prints 42, while -1
        // prints the ID the item carries. The last column is the plain number from TitleRating,
        // not the text of the rating cell.
        o.row({QStringLiteral("title"), t.LibraryTrackID != -1 ? QString::number(t.LibraryTrackID) : t.ID, TitleArtistText(t), t.AlbumTitle, t.Title,
               QString::number(t.TrackNumber), s.CellText(rlTitles, i, 4), QString::number(TitleRating(t))});
    }
    o.row({QStringLiteral("status"), s.Status()});
}

} // namespace

MMK_CLI_COMMAND("research",
                "local|mb|discogs [--artist A] [--album B] [--title T] [--barcode C] [--phonetic] [--no-cache] [FIELD=VALUE…]",
                [](const QStringList& args, CliOut& o) {
    const QString mode = CliArg(args, 0, "local|mb|discogs");
    // The mode is settled before the library or the settings are opened, which also lets the last
    // branch further down stand for "mb" without a test.
    if (mode != QLatin1String("local") && mode != QLatin1String("mb") && mode != QLatin1String("discogs"))
        throw CliError(QStringLiteral("mode must be local, mb or discogs: %1").arg(mode), 2);
    TResearchFields fields;
    bool phonetic = false, noCache = false;
    // Maps a name to the member it fills, so one assignment serves all of them. The keys must be
    // lower case because the lookup lowers what was typed: "BPM=120" finds "bpm".
    const QHash<QString, QString TResearchFields::*> named{
        {QStringLiteral("genre"), &TResearchFields::Genre},       {QStringLiteral("year"), &TResearchFields::Year},
        {QStringLiteral("bpm"), &TResearchFields::BPM},           {QStringLiteral("rating"), &TResearchFields::Rating},
        {QStringLiteral("orchestra"), &TResearchFields::Orchestra}, {QStringLiteral("conductor"), &TResearchFields::Conductor},
        {QStringLiteral("composer"), &TResearchFields::Composer}, {QStringLiteral("filename"), &TResearchFields::FileName},
        {QStringLiteral("lyrics"), &TResearchFields::Lyrics},     {QStringLiteral("comment"), &TResearchFields::Comment},
        {QStringLiteral("tags"), &TResearchFields::Tags}};
    // These take their value from the following argument and are matched with exact case, unlike
    // the names above.
    const QHash<QString, QString TResearchFields::*> options{{QStringLiteral("--artist"), &TResearchFields::Artist},
                                                              {QStringLiteral("--album"), &TResearchFields::Album},
                                                              {QStringLiteral("--title"), &TResearchFields::Title},
                                                              {QStringLiteral("--barcode"), &TResearchFields::Barcode}};
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--phonetic")) {
            phonetic = true;
        } else if (a == QLatin1String("--no-cache")) {
            noCache = true;
        } else if (options.contains(a)) {
            if (i + 1 >= args.size())
                throw CliError(QStringLiteral("option %1 needs a value").arg(a), 2);
            // The increment consumes the value, so it is stored as it stands even if it starts
            // with dashes or holds an equals sign. A repeated option overwrites the earlier value.
            fields.*options.value(a) = args.at(++i);
        } else if (const int eq = int(a.indexOf(QLatin1Char('='))); eq > 0 && named.contains(a.left(eq).toLower())) {
            // The split is at the first equals sign: "comment=a=b" has eq 7 and stores "a=b".
            // "genre=" stores an empty text, and "=x" fails eq > 0 and ends in the error below.
            fields.*named.value(a.left(eq).toLower()) = a.mid(eq + 1);
        } else {
            throw CliError(QStringLiteral("unknown argument %1").arg(a), 2);
        }
    }
    // The presence of the variable counts, not its value, so MMK_LOOPBACK_ONLY=0 sets the fence
    // too. It has to stand before the search sends its first request.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    // Locals are destroyed in reverse order, so the library outlives the settings and the session
    // declared after it.
    CliLibrary library;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage.simplified());
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    SetQuestionService(std::make_shared<TPrintingQuestions>(o));
    // Takes the printing service out again on every way out of the command, also when Search
    // throws, because the service refers to this run's output. The session is declared later and
    // is therefore gone first.
    struct Restore {
        ~Restore() { SetQuestionService(nullptr); }
    } restore;

    TResearchSession s;
    s.NameKeyMode = TSettings::GetNameMatchMode();
    if (mode == QLatin1String("local"))
        s.SetSearchLocal(true);
    else if (mode == QLatin1String("discogs"))
        s.SetSearchDiscogs(true);
    else
        s.SetSearchMusicBrainz(true);
    if (phonetic)
        s.SetPhonetic(true);
    s.UseCache = settings.UseCache;
    // The session asks through a callable. Here the answer is fixed for the whole run, so a copy
    // of the flag is enough.
    s.BypassCache = [noCache] { return noCache; };
    s.Fields = fields;
    s.Search();
    PrintLists(s, o);
});

// The flag comes back through the pointer. It starts as false, so the second line is defined even
// if the function leaves it alone.
MMK_CLI_CALL("WildcardsToLike", "TEXT", [](const QStringList& a, CliOut& o) {
    bool phonetic = false;
    o.result(WildcardsToLike(CliArg(a, 0, "text"), &phonetic));
    o.out(QStringLiteral("phonetic"), phonetic ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("WildcardsToLikeWords", "TEXT", [](const QStringList& a, CliOut& o) {
    bool phonetic = false;
    o.result(WildcardsToLikeWords(CliArg(a, 0, "text"), &phonetic));
    o.out(QStringLiteral("phonetic"), phonetic ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("HasWildcard", "TEXT", [](const QStringList& a, CliOut& o) { o.result(HasWildcard(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("MakeLikePattern", "TEXT", [](const QStringList& a, CliOut& o) { o.result(MakeLikePattern(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("DigitsOnly", "TEXT", [](const QStringList& a, CliOut& o) { o.result(DigitsOnly(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("RatingStars", "RATING", [](const QStringList& a, CliOut& o) { o.result(RatingStars(int(CliIntArg(a, 0, "rating")))); });
MMK_CLI_CALL("TitleCountText", "SHOWN TOTAL", [](const QStringList& a, CliOut& o) {
    o.result(TitleCountText(int(CliIntArg(a, 0, "shown")), int(CliIntArg(a, 1, "total"))));
});
