// The property tools over the data folder's library:
//   mmkcli props album ID [--library N] [CONTROL=VALUE…] [--apply]
//   mmkcli props title ID… [CONTROL=VALUE…] [--apply]
//   mmkcli props artist ID FOLDERID [--library N] [CONTROL=VALUE…] [--apply]
//   mmkcli props folder ID [--library N] [--albums ID,…] [CONTROL=VALUE…] [--apply]
//   mmkcli props mask FOLDERID MASK [--seed N]
//   mmkcli pictures TRACKID… [list] [add FILE [TYPE] [DESC]] [remove N] [move N M] [type N T] [desc N TEXT]
//                  [accept N] [next N] [prev N] [save]
//   mmkcli sampler resolve|review|folder ID [--no-musicbrainz] [--recorded FILE] [ROW=ARTIST|FOLDER|ALBUM…] [--untick ROW]
//   mmkcli fill genre|year|both [--node album=ID…] [--titles ID,…] [cForceAll=1] [sDefaultYearA=N] [sDefaultGenreA=TEXT]
//               [--online]
// Values print as "field|TEXT|red"; an apply prints "changed|…" lines.
#include "CliLibrary.h"
#include "CliEngine.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "core/AppFolders.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "editing/CoverTools.h"
#include "editing/PropertyEngines.h"
#include "editing/ResolveSampler.h"
#include "editing/TitleProperties.h"
#include "editing/UpdateGenreYear.h"
#include "editing/UserPathMask.h"
#include "import/Merge.h"
#include "online/OnlineResults.h"
#include "player/LastFM.h"
#include "tags/ID3AccessAG3.h"

#include <QLocale>
#include <QMap>

#include <QCoreApplication>
#include <QFile>

using CliEngine::Bit;

namespace {

// Makes a value fit for one column of a row. The bar separates columns, so it is escaped too,
// after clitext::Escape, so that the backslash added here does not go through that function.
QString F(const QString& s) { return clitext::Escape(s).replace(QLatin1Char('|'), QLatin1String("\\|")); }

// Accepts exactly "1" and "0". Words such as "true" and an empty value throw, with the control's
// name in the message.
bool Bool(const QString& name, const QString& v)
{
    if (v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("0"))
        return false;
    throw CliError(QStringLiteral("%1 needs 0 or 1").arg(name), 2);
}

// The text must be a number as a whole: "12x" and an empty string throw. Callers pass
// Positional.value(n), which is empty for a missing argument, so a missing id ends here as well.
int Int(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 needs a number").arg(name), 2);
    return n;
}

// What Parse found on the command line. Controls is a list and not a map, because the edits are
// applied in the order typed and a repeated control counts again. Library stays -1 when no
// --library is given.
struct Args {
    QStringList Positional;
    QList<QPair<QString, QString>> Controls;
    bool Apply = false;
    int Library = -1;
    QString Albums;
};

// Sorts the arguments from index from into options, CONTROL=VALUE edits and positionals. An option
// it does not know is not refused but lands among the positionals, which PropsMask relies on for
// --seed.
Args Parse(const QStringList& a, int from)
{
    Args r;
    for (int i = from; i < a.size(); ++i) {
        const QString arg = a.at(i);
        if (arg == QLatin1String("--apply"))
            r.Apply = true;
        else if (arg == QLatin1String("--library"))
            r.Library = int(CliIntArg(a, ++i, "library id"));
        else if (arg == QLatin1String("--albums"))
            r.Albums = CliArg(a, ++i, "album ids");
        else if (arg == QLatin1String("--answer")) {
            // Answers are queued while parsing, so they are in place before a property object is
            // loaded or applied. This works only while the question service is the scripted one;
            // otherwise the option throws.
            auto* scripted = dynamic_cast<TScriptedQuestionService*>(&QuestionService());
            if (!scripted || !scripted->QueueAnswers(CliArg(a, ++i, "button")))
                throw CliError(QStringLiteral("--answer: unknown button"), 2);
        } else if (arg.contains(QLatin1Char('=')) && !arg.startsWith(QLatin1Char('='))) {
            // Splits at the first equals sign, so "sNameA=a=b" gives the name "snamea" and the
            // value "a=b". Names are lowered here, which is why the handlers compare with
            // lower-case names.
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            r.Controls.append({arg.left(eq).toLower(), arg.mid(eq + 1)});
        } else
            r.Positional << arg;
    }
    return r;
}

void Unknown(const QString& name) { throw CliError(QStringLiteral("unknown control ") + name, 2); }

// The third column is "red" for a field marked as mixed and empty otherwise.
void Field(CliOut& o, const char* name, const TPropertyField& f) { o.row({QLatin1String(name), F(f.Text), f.Red ? QStringLiteral("red") : QString()}); }

void SetField(TPropertyField& f, const QString& v)
{
    // Typing into a field takes its mixed-value marker away.
    f.Text = v;
    f.Red = false;
}

// Runs the SQL the property object built and prints one row of totals. The flag picks the reader
// that fits the query: the folder reader for folders, the album reader for albums and artists.
// Callers print it before Apply, so the totals are those from before the change.
void Sums(CliOut& o, const QString& sql, bool folder)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, sql);
    const TPropertySums s = folder ? TFolderProperties::ReadSums(*q) : TAlbumProperties::ReadSums(*q);
    o.row({QStringLiteral("sums"), QString::number(s.TrackCount), FormatDaysAndTime(s.Duration), FormatFileSize(true, s.Size),
           F(s.ItemName), QString::number(s.ArtistCount)});
}

void PropsAlbum(const Args& args, CliOut& o)
{
    // Declared before p, which is built on it, so it is destroyed after p. The artist and folder
    // functions keep the same order.
    TMerge merge;
    TAlbumProperties p(merge);
    p.Load(Int(QStringLiteral("album id"), args.Positional.value(0)), args.Library);
    // The edits run in the order typed, as if made one after the other in the dialog, so a later
    // control can undo an earlier one. An unknown name throws before anything is applied.
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("snamea")) p.Name = v;
        else if (n == QLatin1String("syeara")) SetField(p.Year, v);
        else if (n == QLatin1String("sorgyeara")) SetField(p.OrgYear, v);
        else if (n == QLatin1String("sgenrea")) SetField(p.Genre, v);
        else if (n == QLatin1String("mcommenta")) p.Comment = v;
        else if (n == QLatin1String("salbumartista")) p.AlbumArtist = v;
        else if (n == QLatin1String("crevieweda")) {
            p.Reviewed = Bool(n, v);
            // Complete implies Reviewed. Taking Reviewed away therefore clears Complete, and
            // setting Complete below sets Reviewed.
            if (!p.Reviewed)
                p.Complete = false;
        } else if (n == QLatin1String("ccompletea")) {
            p.Complete = Bool(n, v);
            if (p.Complete)
                p.Reviewed = true;
        } else if (n == QLatin1String("cmbdiscnumber")) {
            p.DiscEntry = Int(n, v);
            // The disc number is worked into the name as it stands at this point. A new name typed
            // after the disc number replaces the result, so sNameA should come first when both are
            // given.
            p.Name = TAlbumProperties::NameWithDisc(p.Name, p.DiscEntry);
        } else Unknown(n);
    }
    // From here on the edited values are printed, whether or not --apply follows. Without it the
    // command is a preview.
    o.row({QStringLiteral("name"), F(p.Name)});
    o.row({QStringLiteral("disc"), p.DiscEntry == 0 ? QStringLiteral("(Einzel-CD)") : QString::number(p.DiscEntry)});
    o.row({QStringLiteral("albumartist"), p.AlbumArtist.isEmpty() ? QStringLiteral("<Automatisch>") : F(p.AlbumArtist)});
    Field(o, "year", p.Year);
    Field(o, "orgyear", p.OrgYear);
    Field(o, "genre", p.Genre);
    o.row({QStringLiteral("comment"), F(p.Comment)});
    // Columns: reviewed, complete, whether an MBID or a DGID is present, ambiguous.
    o.row({QStringLiteral("marks"), Bit(p.Reviewed), Bit(p.Complete), Bit(!p.MBID.isEmpty() || !p.DGID.isEmpty()), Bit(p.Ambiguous)});
    Sums(o, p.SumsSQL(), false);
    if (args.Apply) {
        // Runs on the edited name, directly ahead of the write.
        p.CheckName();
        p.Apply();
        o.row({QStringLiteral("changed"), QStringLiteral("titles=%1").arg(p.TitlesChanged), QStringLiteral("album=%1").arg(p.AlbumID)});
    }
}

void PropsArtist(const Args& args, CliOut& o)
{
    TMerge merge;
    TArtistProperties p(merge);
    p.Load(Int(QStringLiteral("artist id"), args.Positional.value(0)), Int(QStringLiteral("folder id"), args.Positional.value(1)),
           args.Library);
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("snamea")) p.Name = v;
        else if (n == QLatin1String("sgenrea")) p.Genre = v;
        else if (n == QLatin1String("mcommenta")) p.Comment = v;
        else if (n == QLatin1String("crevieweda")) p.Reviewed = Bool(n, v);
        else if (n == QLatin1String("cforcegenre")) {
            p.ForceGenre = Bool(n, v);
            // ForceSampler needs ForceGenre, so switching the genre off takes the sampler mark
            // with it. Switching the sampler mark on below switches the genre on, while switching
            // it off leaves the genre alone. "cForceSampler=1 cForceGenre=0" ends with both off,
            // the reverse order with both on.
            if (!p.ForceGenre)
                p.ForceSampler = false;
        } else if (n == QLatin1String("cforcesampler")) {
            p.ForceSampler = Bool(n, v);
            p.ForceGenre = p.ForceGenre || p.ForceSampler;
        } else if (n == QLatin1String("clibrarya")) p.LibID = Int(n, v);
        else Unknown(n);
    }
    o.row({QStringLiteral("name"), F(p.Name)});
    o.row({QStringLiteral("genre"), F(p.Genre)});
    o.row({QStringLiteral("comment"), F(p.Comment)});
    o.row({QStringLiteral("marks"), Bit(p.ForceGenre), Bit(p.ForceSampler), Bit(p.Reviewed), QString::number(p.LibID)});
    QStringList names;
    auto q = OpenQuery(TQueryMode::ReadOnly, p.AlbumCountSQL());
    // The names are in column 0 of this query. The folder's query has them in column 1.
    for (q->First(); !q->Eof(); q->Next())
        names << q->Fields(0)->AsString();
    o.row({QStringLiteral("albums"), AlbumCountText(names)});
    Sums(o, p.SumsSQL(), false);
    if (args.Apply) {
        // Apply returns the reason for a refusal as text, and an empty string means it went
        // through.
        const QString refused = p.Apply();
        if (!refused.isEmpty())
            throw CliError(refused);
        o.row({QStringLiteral("changed"), QStringLiteral("artist=%1").arg(p.ArtistID)});
    }
}

void PropsFolder(const Args& args, CliOut& o)
{
    TMerge merge;
    TFolderProperties p(merge);
    QString condition;
    if (!args.Albums.isEmpty()) {
        QList<int> ids;
        // Empty parts are skipped, so "3,,4" gives 3 and 4. A part that is not a number throws.
        for (const QString& s : args.Albums.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << Int(QStringLiteral("--albums"), s);
        condition = AlbumIdCondition(ids);
    }
    // condition stays empty without --albums; with it, the folder is loaded with a condition built
    // from those album ids.
    p.Load(Int(QStringLiteral("folder id"), args.Positional.value(0)), args.Library, condition);
    // Set before Apply, so the question about many titles can be answered there. The number is
    // formatted for the locale, so 1234 may show a thousands separator.
    p.ConfirmManyTitles = [](int n) {
        return AskYesNo(QCoreApplication::translate("TFolderPropertiesForm",
                                                    "Durch die Änderung an den Ordnereinstellungen müssen %1 Titel in den Vorschaumodus gesetzt "
                                                    "werden. \r\nDies kann einige Zeit in Anspruch nehmen. Möchten Sie die Änderungen jetzt anwenden?")
                            .arg(QLocale().toString(n)),
                        false);
    };
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("snamea")) p.Name = v;
        else if (n == QLatin1String("smaska")) p.Mask = v;
        else if (n == QLatin1String("csampler")) {
            // A locked folder accepts the value it already has and throws only on a real change,
            // so a command that repeats the current state still works.
            if (p.SamplerLocked && Bool(n, v) != p.Sampler)
                throw CliError(QStringLiteral("cSampler cannot change for this folder"), 2);
            p.Sampler = Bool(n, v);
            // A sampler folder does not take the artist from its path, so turning Sampler on
            // clears IncludeArtist.
            if (p.Sampler)
                p.IncludeArtist = false;
        } else if (n == QLatin1String("cincludeartist")) p.IncludeArtist = Bool(n, v);
        else if (n == QLatin1String("cincludealbum")) p.IncludeAlbum = Bool(n, v);
        else if (n == QLatin1String("csubcategories")) p.Subcategories = Bool(n, v);
        else if (n == QLatin1String("userdefined")) {
            // An empty value switches the user-defined mask off. Any other text is cleaned first
            // and then handed to SetUserMask.
            if (v.isEmpty())
                p.Userdefined = false;
            else
                p.SetUserMask(TUserPathMask::CleanMask(v));
        } else Unknown(n);
    }
    o.row({QStringLiteral("name"), F(p.Name)});
    o.row({QStringLiteral("mask"), p.Mask.isEmpty() ? QStringLiteral("<Standard aus Einstellungen verwenden>") : F(p.Mask)});
    // Columns: sampler, include artist, include album, subcategories, user-defined, mask path.
    o.row({QStringLiteral("rules"), Bit(p.Sampler), Bit(p.IncludeArtist), Bit(p.IncludeAlbum), Bit(p.Subcategories), Bit(p.Userdefined), F(p.MaskPath)});
    QStringList names;
    auto q = OpenQuery(TQueryMode::ReadOnly, p.AlbumNamesSQL());
    for (q->First(); !q->Eof(); q->Next())
        names << q->Fields(1)->AsString();
    o.row({QStringLiteral("albums"), AlbumCountText(names)});
    Sums(o, p.SumsSQL(), true);
    if (args.Apply) {
        // A read-only node can still be shown; only --apply is refused, after the rows have been
        // printed.
        if (p.ReadOnly)
            throw CliError(QStringLiteral("this node shows sums only"));
        const QString refused = p.Apply();
        if (!refused.isEmpty())
            throw CliError(refused);
        o.row({QStringLiteral("changed"), QStringLiteral("folder=%1").arg(p.FolderID)});
    }
}

void PropsTitle(const Args& args, CliOut& o)
{
    QList<int> ids;
    for (const QString& s : args.Positional)
        ids << Int(QStringLiteral("track id"), s);
    // Checked here because ids.first() below needs at least one entry.
    if (ids.isEmpty())
        throw CliError(QStringLiteral("props title needs track ids"), 2);
    TTitleProperties p;
    TTitleValues v;
    if (!ReadTitleValues(ids.first(), v))
        throw CliError(QStringLiteral("title %1 not found").arg(ids.first()));
    // The first title fills the fields. With several titles every one of them is then added, the
    // first included: for ids 5 and 6 the calls are SetTrack(5), AddTrack(5), AddTrack(6). A
    // single title stops after SetTrack.
    p.SetTrack(v);
    if (ids.size() > 1)
        for (int id : ids) {
            TTitleValues t;
            if (!ReadTitleValues(id, t))
                throw CliError(QStringLiteral("title %1 not found").arg(id));
            p.AddTrack(t);
        }
    // Maps control names to fields. The names must be lower case, since Parse lowers what was
    // typed and the comparison is exact.
    static const QList<QPair<const char*, TTitleProperties::Field>> names = {
        {"stitlea", TTitleProperties::fTitle}, {"stracknumbera", TTitleProperties::fTrack}, {"sgenrea", TTitleProperties::fGenre},
        {"syeara", TTitleProperties::fYear}, {"sorgyeara", TTitleProperties::fOrgYear}, {"scomposera", TTitleProperties::fComposer},
        {"sconductora", TTitleProperties::fConductor}, {"sorchestraa", TTitleProperties::fOrchestra}, {"mcommenta", TTitleProperties::fComment}};
    for (const auto& [n, val] : args.Controls) {
        // Tracks whether one of the two ways to match took the name. The rating has its own branch
        // because it is set by a list entry's number through SetRatingEntry and not as text
        // through Edit.
        bool done = false;
        for (const auto& [name, f] : names)
            if (n == QLatin1String(name)) {
                p.Edit(f, val);
                done = true;
            }
        if (n == QLatin1String("jvcba")) {
            p.SetRatingEntry(Int(n, val));
            done = true;
        }
        if (!done)
            Unknown(n);
    }
    o.row({QStringLiteral("caption"), F(p.Caption())});
    // Indexed by the field's enum value, so the order must follow TTitleProperties::Field, and a
    // field added there needs a label here. The rating entry only holds its place, as that row is
    // printed by a branch of its own.
    static const char* labels[] = {"title", "track", "genre", "year", "orgyear", "rating", "orchestra", "composer", "conductor", "comment", "artist", "album"};
    for (int f = 0; f < TTitleProperties::FieldCount; ++f) {
        if (f == TTitleProperties::fRating)
            o.row({QStringLiteral("rating"), F(TTitleProperties::RatingEntryText(p.RatingEntry)), p.RatingRed ? QStringLiteral("red") : QString()});
        else
            o.row({QLatin1String(labels[f]), F(p.Fields[f].Text), p.Fields[f].Red ? QStringLiteral("red") : QString()});
    }
    if (args.Apply) {
        TMerge merge;
        // Apply gets all ids, not just the first, and its return value is printed as the number of
        // titles.
        o.row({QStringLiteral("changed"), QStringLiteral("titles=%1").arg(p.Apply(merge, ids))});
    }
}

// Prints a preview of a path mask on sample titles of a folder. It takes the whole argument list,
// with the kind still at index 0, and parses it itself.
void PropsMask(const QStringList& a, CliOut& o)
{
    TUserPathMask m;
    const Args args = Parse(a, 1);
    // Parse does not know --seed and leaves it and its number among the positionals. The folder id
    // and the mask therefore have to stand before it, or value(0) and value(1) below would pick up
    // the wrong arguments. The seed is set before LoadSamples, which may depend on it.
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) == QLatin1String("--seed"))
            m.Seed = quint32(CliIntArg(a, i + 1, "seed"));
    m.LoadSamples(Int(QStringLiteral("folder id"), args.Positional.value(0)));
    if (!m.UpdatePreview(args.Positional.value(1)))
        throw CliError(m.Error);
    int real = 0;
    // Each comparison adds 1 or 0, so samples with the track id "-1" are left out. Five samples,
    // two of them with "-1", print titles=3.
    for (const TMaskSample& s : m.Samples)
        real += s.TrackID != QLatin1String("-1");
    o.row({QStringLiteral("samples"), QString::number(m.Samples.size()), QStringLiteral("titles=%1").arg(real)});
    for (const QString& l : m.Lines())
        o.item(l);
}

MMK_CLI_COMMAND("props", "album|title|artist|folder|mask ID… [--library N] [--albums ID,…] [CONTROL=VALUE…] [--apply]",
                [](const QStringList& a, CliOut& o) {
    const QString kind = CliArg(a, 0, "kind (album, title, artist, folder, mask)").toLower();
    CliLibrary lib;
    // Handled before the common parsing and the write-protection test, because a mask preview has
    // no apply step.
    if (kind == QLatin1String("mask")) {
        PropsMask(a, o);
        return;
    }
    const Args args = Parse(a, 1);
    // Write protection stops only --apply. Showing values, and trying out edits on them, still
    // works.
    if (args.Apply && LibraryReadOnlyMode())
        throw CliError(QStringLiteral("the library is write-protected"));
    if (kind == QLatin1String("album")) PropsAlbum(args, o);
    else if (kind == QLatin1String("artist")) PropsArtist(args, o);
    else if (kind == QLatin1String("folder")) PropsFolder(args, o);
    else if (kind == QLatin1String("title")) PropsTitle(args, o);
    else throw CliError(QStringLiteral("unknown kind ") + kind, 2);
});

// ---- pictures ------------------------------------------------------------------

void PrintRows(const TPictureRows& rows, CliOut& o)
{
    // Rows are numbered from 1 here, and the operations of the pictures command take the same
    // numbers.
    for (int i = 0; i < rows.Rows.size(); ++i) {
        const TCoverRow& r = rows.Rows.at(i);
        o.row({QStringLiteral("row"), QString::number(i + 1), r.Differs ? QStringLiteral("lamp") : QStringLiteral("check"), GetPictureTypeIdent(r.PictureType),
               F(r.Description), F(r.InfoText), QString::fromLatin1(r.MD5)});
    }
}

MMK_CLI_COMMAND("pictures", "TRACKID… [list] [add FILE [TYPE] [DESC]] [remove N] [move N M] [type N T] [desc N TEXT] [accept N] "
                            "[next N] [prev N] [save]",
                [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    QList<int> ids;
    // Shared by two loops: the first reads the leading track ids and stops at the first argument
    // that is not a number, the second goes on from there with the operations.
    int i = 0;
    for (; i < a.size(); ++i) {
        bool ok = false;
        const int id = a.at(i).toInt(&ok);
        if (!ok)
            break;
        ids << id;
    }
    if (ids.isEmpty())
        throw CliError(QStringLiteral("pictures needs track ids"), 2);
    TCoverTools tools(GetFiledataFolder());
    bool missing = false, unsupported = false;
    for (int id : ids) {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select filename, sourcefilename from title where trackid = %1 and main = 1 and deleted = 0").arg(id));
        if (q->IsEmpty())
            throw CliError(QStringLiteral("title %1 not found").arg(id));
        QString file = q->Fields(0)->AsString();
        // A title without a filename falls back to its sourcefilename.
        if (file.isEmpty())
            file = q->Fields(1)->AsString();
        // A missing or unsupported file does not end the command. It is noted in a flag and the
        // other titles go on, so each hint appears at most once however many files it concerns.
        if (!QFile::exists(file))
            missing = true;
        else if (!tools.AddMusicFile(file, id))
            unsupported = true;
    }
    if (missing)
        o.row({QStringLiteral("hint"), QCoreApplication::translate("TFileImageEditForm", "Eine oder mehrere Dateien konnten nicht im Dateisystem gefunden werden.")});
    if (unsupported)
        o.row({QStringLiteral("hint"), QCoreApplication::translate("TFileImageEditForm",
                                                                   "Eingebettete Bilder werden derzeit nur für MP3, MP4/M4A, WMA, OGG/OPUS und FLAC Dateien unterstützt.")});
    TPictureRows rows(tools);
    rows.WriteProtected = LibraryReadOnlyMode();
    rows.Build();
    // Set before any operation runs, so a save can report each file that failed as a row. It
    // returns true without asking.
    rows.OnSaveFailed = [&o](const QString& f) {
        o.row({QStringLiteral("failed"), F(f), QCoreApplication::translate("TFileImageEditForm", "Fehler: ID-Tags konnten nicht gesetzt werden.")});
        return true;
    };
    // Reads the row number at the given argument and turns it into an index: with 3 rows, 1 to 3
    // become 0 to 2, while 0 and 4 throw. The size is read at call time, so it follows earlier
    // adds and removes.
    auto row = [&](int at) {
        const int n = int(CliIntArg(a, at, "row")) - 1;
        if (n < 0 || n >= rows.Rows.size())
            throw CliError(QStringLiteral("no row %1").arg(n + 1), 2);
        return n;
    };
    // Operations run from left to right on the same rows, so numbers refer to the rows as the
    // operations before have left them. Each one moves i over its own arguments.
    for (; i < a.size(); ++i) {
        const QString op = a.at(i).toLower();
        if (op == QLatin1String("list")) PrintRows(rows, o);
        else if (op == QLatin1String("add")) {
            const QString file = CliArg(a, ++i, "FILE");
            // The row count before adding is used as the index of the new row: with 2 rows
            // present, the new one has index 2.
            const int before = int(rows.Rows.size());
            if (!rows.Add(file)) {
                o.row({QStringLiteral("refused"), F(file), QCoreApplication::translate("TFileImageEditForm",
                                                                                       "Ein Bild konnte nicht importiert werden (keine Bilddatei oder Bild zu groß)")});
                continue;
            }
            bool ok = false;
            // The comma expression runs the conversion for its effect on ok and then tests ok, so
            // TYPE is taken only if the next argument is a number.
            if (i + 1 < a.size() && (a.at(i + 1).toInt(&ok), ok)) {
                rows.SetType({before}, a.at(++i).toInt());
                // A description is read only after a type, and only if it is not the name of an
                // operation. "add F 3 save" saves, and a description such as "list" has to be set
                // with desc.
                if (i + 1 < a.size() && !QStringList{"list", "add", "remove", "move", "type", "desc", "accept", "next", "prev", "save"}.contains(a.at(i + 1).toLower()))
                    rows.SetDescription({before}, a.at(++i));
            }
        } else if (op == QLatin1String("remove")) rows.Remove({row(++i)});
        else if (op == QLatin1String("move")) {
            // Two separate statements fix the order in which the arguments are read: first the row
            // to move, then its destination.
            int from = row(++i);
            const int to = row(++i);
            // Moves one place at a time and follows the row with from. From index 0 to 2 the calls
            // are Move(0, 1) and Move(1, 1); equal rows make no call.
            while (from != to) {
                rows.Move(from, to > from ? 1 : -1);
                from += to > from ? 1 : -1;
            }
        } else if (op == QLatin1String("type")) {
            const int r = row(++i);
            const int t = int(CliIntArg(a, ++i, "type"));
            if (t < 0 || t > 20)
                throw CliError(QStringLiteral("picture types are 0..20"), 2);
            rows.SetType({r}, t);
        } else if (op == QLatin1String("desc")) {
            const int r = row(++i);
            rows.SetDescription({r}, CliArg(a, ++i, "TEXT"));
        } else if (op == QLatin1String("accept")) rows.Accept({row(++i)});
        else if (op == QLatin1String("next")) rows.Step(row(++i), 1);
        else if (op == QLatin1String("prev")) rows.Step(row(++i), -1);
        else if (op == QLatin1String("save")) {
            // Edits are allowed in memory on a write-protected library, and only saving is
            // refused.
            if (rows.WriteProtected)
                throw CliError(QStringLiteral("the library is write-protected"));
            rows.Save();
            o.row({QStringLiteral("saved"), QString::number(rows.SavedFiles), QString::number(rows.FailedFiles.size())});
        } else throw CliError(QStringLiteral("unknown operation ") + op, 2);
    }
    // True only when the command line holds nothing but ids, in which case the rows are listed as
    // if "list" had been given.
    if (a.size() == ids.size())
        PrintRows(rows, o);
});

// ---- sampler -------------------------------------------------------------------

// Recorded MusicBrainz answers, one per line:
//   track|ARTIST|SCORE
//   release|TITLE|TYPE|ARTIST|RECORDING|SCORE|SECONDS
class TFileSource : public TSamplerOnlineSource {
public:
    // Reads the whole file once, so the searches work from memory. Empty lines are skipped, and a
    // file that cannot be opened throws before any title is resolved.
    explicit TFileSource(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw CliError(QStringLiteral("cannot read ") + file);
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            m_lines << line.split(QLatin1Char('|'));
    }
    // Ignores what is searched for: every call gets all the recorded track lines in file order. A
    // line with too few columns gives empty text and the score 0, and the search reports success
    // even if nothing was recorded.
    bool SearchTrack(const QString&, int, TTrackList& list) override
    {
        for (const QStringList& l : m_lines)
            if (l.value(0) == QLatin1String("track")) {
                auto* t = new TTrackItem(QString());
                t->ArtistName = l.value(1);
                t->Score = l.value(2).toInt();
                list.Add(t);
            }
        return true;
    }
    // Answers like SearchTrack, but from the release lines, and again the same for every
    // recording.
    bool FindAlbumsOfRecording(const QString&, const QString&, int, TAlbumList& list) override
    {
        for (const QStringList& l : m_lines)
            if (l.value(0) == QLatin1String("release")) {
                auto* r = new TAlbumItem(QString());
                r->Title = l.value(1);
                r->ReleaseKind = l.value(2);
                r->ArtistName = l.value(3);
                r->MatchedTitle = l.value(4);
                r->Score = l.value(5).toInt();
                // The file gives seconds while Duration is a fraction of a day, so 216 seconds
                // become 0.0025.
                r->Duration = l.value(6).toDouble() / 86400.0;
                list.Add(r);
            }
        return true;
    }

private:
    QList<QStringList> m_lines;
};

QString Candidates(const TSamplerCandidates& list)
{
    QStringList t;
    // The tab is taken out of a copy, so the candidate's own text stays as it is.
    for (const TSamplerCandidate& c : list)
        t << QString(c.Text).remove(QLatin1Char('\t'));
    return F(t.join(QStringLiteral(" / ")));
}

MMK_CLI_COMMAND("sampler", "resolve|review|folder ID [--no-musicbrainz] [--recorded FILE] [ROW=ARTIST|FOLDER|ALBUM…] [--untick ROW]",
                [](const QStringList& a, CliOut& o) {
    const QString mode = CliArg(a, 0, "mode (resolve, review, folder)").toLower();
    const int id = int(CliIntArg(a, 1, "id"));
    CliLibrary lib;
    TResolveSampler r;
    // On until --no-musicbrainz or the check after the loop turns it off, so only a run with
    // --recorded and without that option uses it.
    r.UseMusicBrainz = true;
    QList<int> unticked;
    // Choices by row, numbered from 1 as in the output. "2=X|7|Y" stores X, 7 and Y for row 2, and
    // a second choice for the same row replaces the first.
    QMap<int, QStringList> chosen;
    for (int i = 2; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--no-musicbrainz"))
            r.UseMusicBrainz = false;
        else if (a.at(i) == QLatin1String("--recorded"))
            r.Online = std::make_unique<TFileSource>(CliArg(a, ++i, "FILE"));
        else if (a.at(i) == QLatin1String("--untick"))
            unticked << int(CliIntArg(a, ++i, "row"));
        else if (a.at(i).contains(QLatin1Char('='))) {
            const qsizetype eq = a.at(i).indexOf(QLatin1Char('='));
            chosen.insert(Int(QStringLiteral("row"), a.at(i).left(eq)), a.at(i).mid(eq + 1).split(QLatin1Char('|')));
        } else
            throw CliError(QStringLiteral("unknown argument ") + a.at(i), 2);
    }
    // Without recorded answers the web is not asked from the driver.
    if (!r.Online)
        r.UseMusicBrainz = false;
    // Decides what the id means: a folder in this mode, an album in the others. The rows below are
    // printed the same way for all of them.
    if (mode == QLatin1String("folder")) {
        r.ResolveFolder(id);
    } else {
        r.ResolveAlbum(id);
    }
    for (int i = 0; i < r.Count(); ++i) {
        // Negative when there is no best candidate, and the column is then left empty.
        const int best = TResolveSampler::BestIndex(r.AlbumCandidates(i));
        o.row({QStringLiteral("title"), QString::number(i + 1), F(r.TitleArtist(i)), F(r.Title(i)),
               best < 0 ? QString() : F(QString(r.AlbumCandidates(i).at(best).Text).remove(QLatin1Char('\t'))),
               QString::number(r.TargetFolder(i))});
        o.row({QStringLiteral("albums"), QString::number(i + 1), Candidates(r.AlbumCandidates(i))});
        o.row({QStringLiteral("artists"), QString::number(i + 1), Candidates(r.ArtistCandidates(i))});
    }
    // resolve and folder end with the printed rows. Only review goes on to assign the titles.
    if (mode == QLatin1String("review")) {
        int assigned = 0;
        for (int i = 0; i < r.Count(); ++i) {
            if (unticked.contains(i + 1))
                continue;
            const QStringList c = chosen.value(i + 1);
            // A row without a choice passes an empty artist and album with the folder found for
            // it. A choice may leave parts out: "3=||Y" sets only the album and keeps that folder,
            // because its second part is empty.
            r.AssignTitle(i, c.value(0), c.size() > 1 && !c.at(1).isEmpty() ? Int(QStringLiteral("folder"), c.at(1)) : r.TargetFolder(i),
                          c.value(2));
            // Counts the titles passed to AssignTitle, which are all except the unticked ones.
            ++assigned;
        }
        o.row({QStringLiteral("assigned"), QString::number(assigned)});
    }
});

// ---- fill ----------------------------------------------------------------------

MMK_CLI_COMMAND("fill", "genre|year|both [--node album=ID…] [--titles ID,…] [cForceAll=0|1] [sDefaultYearA=N] [sDefaultGenreA=TEXT] [--online]",
                [](const QStringList& a, CliOut& o) {
    const QString what = CliArg(a, 0, "genre, year or both").toLower();
    if (what != QLatin1String("genre") && what != QLatin1String("year") && what != QLatin1String("both"))
        throw CliError(QStringLiteral("fill genre, year or both"), 2);
    CliLibrary lib;
    TUpdateGenreYear e;
    // Each flag is off only for the other word, so "both" turns the two of them on.
    e.FillGenre = what != QLatin1String("year");
    e.FillYear = what != QLatin1String("genre");
    QStringList ids;
    bool online = false;
    QString year, genre;
    // These tell an option given with an empty value from one not given at all, since both leave
    // the text empty.
    bool yearSet = false, genreSet = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString arg = a.at(i);
        if (arg == QLatin1String("--online"))
            online = true;
        else if (arg == QLatin1String("--node")) {
            const QString node = CliArg(a, ++i, "album=ID");
            if (!node.startsWith(QLatin1String("album="), Qt::CaseInsensitive))
                throw CliError(QStringLiteral("--node takes album=ID"), 2);
            // The number is parsed and written again, so only plain digits reach Ids: "007"
            // becomes "7".
            ids << QString::number(Int(QStringLiteral("album"), node.mid(6)));
        } else if (arg == QLatin1String("--titles")) {
            // One flag covers the whole id list, so album ids from --node and track ids from
            // --titles cannot be told apart afterwards.
            e.ByTrack = true;
            for (const QString& s : CliArg(a, ++i, "track ids").split(QLatin1Char(','), Qt::SkipEmptyParts))
                ids << QString::number(Int(QStringLiteral("--titles"), s));
        } else if (arg.startsWith(QLatin1String("cForceAll="), Qt::CaseInsensitive))
            e.ForceAll = Bool(QStringLiteral("cForceAll"), arg.mid(10));
        else if (arg.startsWith(QLatin1String("sDefaultYearA="), Qt::CaseInsensitive)) {
            year = arg.mid(14);
            yearSet = true;
        } else if (arg.startsWith(QLatin1String("sDefaultGenreA="), Qt::CaseInsensitive)) {
            genre = arg.mid(15);
            genreSet = true;
        } else
            throw CliError(QStringLiteral("unknown argument ") + arg, 2);
    }
    // Has to be set before LoadDefaults, which computes the defaults for these titles.
    e.Ids = ids;
    e.LoadDefaults();
    // Prints the computed defaults, before the typed values replace them. A year of 0 or an empty
    // genre stands for automatic.
    o.row({QStringLiteral("defaults"), e.DefaultYear > 0 ? QString::number(e.DefaultYear) : QStringLiteral("<Automatisch>"),
           e.DefaultGenre.isEmpty() ? QStringLiteral("<Automatisch>") : F(e.DefaultGenre)});
    // The dialog's edits: typed values replace the computed defaults.
    if (yearSet) {
        bool ok = false;
        const int y = year.trimmed().toInt(&ok);
        // Blank text and "<Automatisch>" both mean automatic and give 0, and a number is taken as
        // typed. Other text such as "abc" throws before Execute, so nothing has been changed by
        // then.
        if (!year.trimmed().isEmpty() && year.trimmed().compare(QLatin1String("<Automatisch>"), Qt::CaseInsensitive) != 0 && !ok)
            throw CliError(QCoreApplication::translate("TFillTagsForm", "Bitte überprüfen Sie Ihre Eingaben!"));
        e.DefaultYear = ok ? y : 0;
    }
    if (genreSet)
        e.DefaultGenre = genre.compare(QLatin1String("<Automatisch>"), Qt::CaseInsensitive) == 0 ? QString() : genre;
    // No lookup is set without --online, so a web query has to be asked for.
    if (online)
        e.Lookup = CreateOnlineGenreYearLookup();
    // Set before Execute, so each changed title is printed as it is reported, ahead of the status
    // row.
    e.OnTrackChanged = [&o](int id) { o.row({QStringLiteral("changed"), QString::number(id)}); };
    e.Execute();
    o.row({QStringLiteral("status"), TUpdateGenreYear::StatusText(e.Cancelled, e.GenreCount, e.YearCount)});
});

} // namespace
