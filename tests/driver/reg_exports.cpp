// List exports, the statistics report and the title-properties import:
//   mmkcli export FILE [--all|--node KIND=ID|--condition SQL] [NAME=VALUE…]
//     (the kind by the file's extension; NAME=VALUE are "Settings" values
//     such as CsvUtf8=true or TextExportOrder=…, stored first; true and
//     false are stored as switches)
//   mmkcli stats FILE (.html/.htm or .xlsx)
//   mmkcli props-import FILE [sep=;] [quote="] [header=0|1] [N=COLUMN…]
//     (N is the 1-based file column; columns 1 to 3 default to artist,
//     album and title)
//   mmkcli catalog import FILE [--incremental] [sep=;|tab] [quote="] [header=0|1] [N=COLUMN…]
//     (N is the 1-based file column, COLUMN a catalog column; without N=
//     the columns are chosen by the header's titles as the mapping page does)
//   mmkcli catalog search TEXT
//   mmkcli catalog tag ALBUMID TEXT [--choose N] [--name ALBUMNAME] [--set ROW:FIELD=VALUE…] [--save]
//     (searches the catalog with TEXT, applies album N (0-based, default 0),
//     prints the titles as they would be saved; --save saves them)
#include "CliLibrary.h"
#include "CliMediaArgs.h"
#include "CliRegistry.h"
#include "core/Errors.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "media/ListExport.h"
#include "media/Statistics.h"
#include "media/TitlePropertiesImport.h"
#include "media/DelimitedText.h"
#include "media/UserCatalogImport.h"
#include "media/UserCatalogTag.h"
#include "media/XMLExport.h"

#include <QFileInfo>

namespace {

// Registers the command-line commands that export titles, write statistics, import title
// properties and work with the user catalog, plus direct calls to some of their static helpers.
// The commands that touch the library create a CliLibrary and then TSettings, and stop if the
// settings failed to initialise. Arguments are then turned into ids or properties of a media
// class, which does the work. An EMelomark caught around the exports, reports, imports and the
// catalog save is rethrown as a CliError with the same message. Results go out as rows through
// CliOut.
QList<int> NodeTrackIds(const QString& node)
{
    const int eq = int(node.indexOf(QLatin1Char('=')));
    // Rejects both a missing equals sign (-1) and an empty kind (0). "Album=12" gives position 5,
    // kind "album" and id 12.
    if (eq <= 0)
        throw CliError(QStringLiteral("--node needs KIND=ID (folder, artist, album, title)"), 2);
    const QString kind = node.left(eq).toLower();
    bool ok = false;
    const int id = node.mid(eq + 1).toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("--node: not a number: %1").arg(node.mid(eq + 1)), 2);
    // The condition text comes from fixed strings and holds exactly one placeholder, so the single
    // bound id below fits whichever kind is chosen.
    QString where;
    if (kind == QLatin1String("folder"))
        where = QStringLiteral("album.folderid = ?");
    else if (kind == QLatin1String("artist"))
        where = QStringLiteral("title.artistid = ?");
    else if (kind == QLatin1String("album"))
        where = QStringLiteral("title.albumid = ?");
    else if (kind == QLatin1String("title"))
        where = QStringLiteral("title.trackid = ?");
    else
        throw CliError(QStringLiteral("--node: unknown kind %1").arg(kind), 2);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The join with album is needed for the folder kind, because folderid is a column of album. It
    // applies to the other kinds too, so a title without a matching album row is not returned.
    q->SQL = QStringLiteral("select distinct title.trackid from title, album where album.albumid = title.albumid "
                            "and title.main=1 and title.deleted=0 and ") + where;
    q->Params = {id};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

// Selects by the same main and deleted flags as NodeTrackIds but without the album join, so titles
// need no album row to be listed here.
QList<int> AllTrackIds()
{
    QList<int> ids;
    for (auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct trackid from title where main=1 and deleted=0")); !q->Eof();
         q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

} // namespace

MMK_CLI_COMMAND("export", "FILE [--all|--node KIND=ID|--condition SQL] [NAME=VALUE…]", [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // The options are taken out of the copy first, so that what remains is FILE followed by the
    // NAME=VALUE settings.
    const QString node = TakeCliValue(a, "--node");
    const QString condition = TakeCliValue(a, "--condition");
    // The result is not used: all titles are the default when neither a node nor a condition is
    // given. The flag is only removed so that it is not read as FILE or as a setting.
    TakeCliFlag(a, "--all");
    if (a.isEmpty())
        throw CliError(QStringLiteral("usage: export FILE [--all|--node KIND=ID|--condition SQL] [NAME=VALUE…]"), 2);
    const QString file = QFileInfo(a.takeFirst()).absoluteFilePath();
    // Not used by name again, but as a local it lives until the command returns.
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    // Settings are written before the titles are selected and before the exporter is created, so
    // the exporter runs with them in place. "CsvUtf8=true" splits at position 7 and is stored with
    // WriteBool; a value other than true or false, in any letter case, goes through WriteString as
    // text.
    for (const QString& s : a) {
        // Only the first equals sign separates, so a value may itself contain more of them.
        const int eq = int(s.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(s), 2);
        const QString value = s.mid(eq + 1);
        if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            TDBRegistry::WriteBool(QStringLiteral("Settings"), s.left(eq),
                                   value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        else
            TDBRegistry::WriteString(QStringLiteral("Settings"), s.left(eq), value);
    }
    // Stays empty when only a condition is given; the exporter then receives nullptr instead of a
    // list and has the condition to go by.
    QList<int> ids;
    if (!node.isEmpty())
        ids = NodeTrackIds(node);
    else if (condition.isEmpty())
        ids = AllTrackIds();
    // An empty selection is an error only without a condition, because the titles matching a
    // condition are not known here.
    if (condition.isEmpty() && ids.isEmpty())
        throw CliError(QStringLiteral("no titles to export"));
    QString lastStatus;
    // Prints a status only when it differs from the one before: "A", "A", "B" gives two rows.
    // lastStatus is captured by reference, so it has to outlive the exporters, which are local to
    // the try block.
    auto status = [&](const QString& t) {
        if (t != lastStatus)
            o.row({QStringLiteral("status"), t});
        lastStatus = t;
    };
    try {
        // XML has its own exporter class and is told its file name separately; for other
        // extensions CreateListExporter is given the file and returns the exporter to use.
        if (QFileInfo(file).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
            TXMLExporter x({}, status);
            x.SetFileName(file);
            x.Export(condition, ids.isEmpty() ? nullptr : &ids);
        } else {
            auto e = CreateListExporter(file, {}, status);
            e->Export(condition, ids.isEmpty() ? nullptr : &ids);
        }
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
    o.row({QStringLiteral("written"), file});
});

MMK_CLI_COMMAND("stats", "FILE (.html or .xlsx)", [](const QStringList& args, CliOut& o) {
    CliNeedArgs(args, 1, "FILE");
    const QString file = QFileInfo(args.at(0)).absoluteFilePath();
    // Lower case makes the comparisons below independent of how the extension is written, so
    // "Report.HTML" is accepted.
    const QString ext = QFileInfo(file).suffix().toLower();
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    try {
        // The two report classes are driven in a different order: the HTML report is created and
        // then saved to the file, while the spreadsheet report must know its file name before
        // CreateReport, as no save call follows.
        if (ext == QLatin1String("html") || ext == QLatin1String("htm")) {
            TStatistics s;
            s.CreateReport();
            s.SaveToFile(file);
        } else if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls")) {
            TStatisticsXLS s;
            s.SetFileName(file);
            s.CreateReport();
        } else {
            throw CliError(QStringLiteral("invalid format"));
        }
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
    o.row({QStringLiteral("written"), file});
});

MMK_CLI_COMMAND("props-import", "FILE [sep=;] [quote=\"] [header=0|1] [N=COLUMN…]", [](const QStringList& args, CliOut& o) {
    CliNeedArgs(args, 1, "FILE");
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    // The three default mappings are set before the arguments are read, so that N=COLUMN arguments
    // are applied after them.
    TTitlePropertiesImport imp;
    imp.SetFieldMapping(1, QStringLiteral("artistname"));
    imp.SetFieldMapping(2, QStringLiteral("albumname"));
    imp.SetFieldMapping(3, QStringLiteral("trackname"));
    // Starts at 1 because argument 0 is the file to import.
    for (int i = 1; i < args.size(); ++i) {
        const QString& s = args.at(i);
        const int eq = int(s.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(s), 2);
        const QString name = s.left(eq), value = s.mid(eq + 1);
        bool isNumber = false;
        // The name is tried as a number for every argument, but isNumber is looked at only after
        // the named options. A position below 1 ends as an unknown option, since file columns
        // count from 1.
        const int position = name.toInt(&isNumber);
        if (name == QLatin1String("sep"))
            imp.Separator = value == QLatin1String("tab") ? QChar(u'\t') : (value.isEmpty() ? QLatin1Char(';') : value.at(0));
        else if (name == QLatin1String("quote"))
            imp.Quote = value.isEmpty() ? QLatin1Char('"') : value.at(0);
        else if (name == QLatin1String("header"))
            imp.HasHeader = value == QLatin1String("1");
        else if (isNumber && position >= 1)
            imp.SetFieldMapping(position, value);
        else
            throw CliError(QStringLiteral("unknown option %1").arg(name), 2);
    }
    try {
        imp.ImportFile(args.at(0));
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
    // Reached only if ImportFile did not throw. Problems it recorded without throwing appear as
    // protocol rows, followed by the totals.
    for (const QString& line : imp.ErrorProtocol())
        o.row({QStringLiteral("protocol"), line});
    o.row({QStringLiteral("imported"), QString::number(imp.RecordsImported())});
    o.row({QStringLiteral("errors"), QString::number(imp.Errors())});
});

namespace {

// Expects the arguments without the verb, so that the file is at index 0 once the flag is removed.
// The list is passed by value because it is changed here.
void CatalogImport(QStringList a, CliOut& o)
{
    const bool incremental = TakeCliFlag(a, "--incremental");
    CliNeedArgs(a, 1, "import FILE");
    TUserCatalogImport imp;
    imp.FullImport = !incremental;
    // A single N=COLUMN argument is enough to switch off the choice by header titles; explicit and
    // automatic mappings are not mixed.
    bool mapped = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString& s = a.at(i);
        const int eq = int(s.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(s), 2);
        const QString name = s.left(eq), value = s.mid(eq + 1);
        bool isNumber = false;
        const int position = name.toInt(&isNumber);
        // An empty value falls back to the tab here, whereas props-import falls back to the
        // semicolon. Of a longer value other than "tab" only the first character counts.
        if (name == QLatin1String("sep"))
            imp.Separator = value == QLatin1String("tab") || value.isEmpty() ? QChar(u'\t') : value.at(0);
        else if (name == QLatin1String("quote"))
            imp.Quote = value.isEmpty() ? QLatin1Char('"') : value.at(0);
        else if (name == QLatin1String("header"))
            imp.HasHeader = value == QLatin1String("1");
        else if (isNumber && position >= 1) {
            imp.SetFieldMapping(position, value);
            mapped = true;
        } else
            throw CliError(QStringLiteral("unknown option %1").arg(name), 2);
    }
    try {
        if (!mapped) {
            // Must follow the argument loop, because the preview splits the file with the
            // separator, quote and header setting chosen there.
            const TDelimitedPreview p = ReadDelimitedPreview(a.at(0), imp.Separator, imp.Quote, imp.HasHeader);
            // RecognisedTitles and CatalogColumns are read with the same index, so entry t of one
            // must belong to entry t of the other. Reordering just one of them would map fields to
            // the wrong columns.
            for (int t = 0; t < TUserCatalogImport::RecognisedTitles().size(); ++t) {
                const int field = ChooseMappingField(p.Fields, TUserCatalogImport::RecognisedTitles().at(t));
                // The field index counts from 0 and SetFieldMapping from 1: field 0 is mapped as
                // column 1. A negative index means no field was chosen, and that catalog column
                // stays unmapped.
                if (field >= 0) {
                    imp.SetFieldMapping(field + 1, TUserCatalogImport::CatalogColumns().at(t));
                    o.row({QStringLiteral("mapping"), QString::number(field + 1), TUserCatalogImport::CatalogColumns().at(t)});
                }
            }
        }
        imp.ImportFile(a.at(0));
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
    o.row({QStringLiteral("imported"), QString::number(imp.RecordsImported())});
    o.row({QStringLiteral("errors"), QString::number(imp.Errors())});
    // Counts the whole table after the import, not just the records this run added.
    o.row({QStringLiteral("rows"), QString::number(QueryCount(QStringLiteral("select count(*) as anz from usercatalog")))});
}

// Prints the tagger's working copy as it stands, including unchecked titles, which are marked "-"
// instead of "x".
void PrintCatalogTitles(const TUserCatalogTagger& t, CliOut& o)
{
    o.row({QStringLiteral("album"), t.AlbumName});
    for (const TCatalogTitle& w : t.Working)
        o.row({QStringLiteral("title"), QString::number(w.TitleID), w.Checked ? QStringLiteral("x") : QStringLiteral("-"),
               QString::number(w.TrackNumber), w.Title, w.Artist, w.Genre, QString::number(w.Year)});
}

} // namespace

MMK_CLI_COMMAND("catalog", "import FILE [--incremental] [sep=C] [quote=C] [header=0|1] [N=COLUMN…] | search TEXT | tag ALBUMID TEXT [--choose N] [--name ALBUMNAME] [--set ROW:FIELD=VALUE…] [--save]",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // value(0) yields an empty string when there are no arguments, which then ends in the usage
    // error further down.
    const QString verb = a.value(0);
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    if (verb == QLatin1String("import")) {
        CatalogImport(a.mid(1), o);
        return;
    }
    // Shared by search and tag: search only lists the albums found, while tag first loads titles
    // to work on.
    TUserCatalogTagger t;
    if (verb == QLatin1String("search")) {
        CliNeedArgs(a, 2, "search TEXT");
        t.Search(a.at(1));
        for (const TCatalogAlbum& album : t.Albums)
            o.row({QStringLiteral("found"), album.ListText(), QString::number(album.Tracks.size()), album.Genre,
                   QString::number(album.Year)});
        if (t.Albums.isEmpty())
            o.row({QStringLiteral("message"), QStringLiteral("Das gesuchte Album wurde nicht gefunden.")});
        return;
    }
    if (verb != QLatin1String("tag"))
        throw CliError(QStringLiteral("usage: catalog import FILE … | search TEXT | tag ALBUMID TEXT …"), 2);
    // Drops the verb, so ALBUMID is at index 0 and TEXT at index 1 from here on.
    a.removeFirst();
    const bool save = TakeCliFlag(a, "--save");
    const int choose = TakeCliValue(a, "--choose", QStringLiteral("0")).toInt();
    const QString name = TakeCliValue(a, "--name");
    QStringList sets;
    // Each call takes one --set out of the list, so the option may be repeated. The loop ends at
    // the first empty result.
    for (QString v; !(v = TakeCliValue(a, "--set")).isEmpty();)
        sets << v;
    // Checked only after the options are removed, so that they are not counted as ALBUMID or TEXT.
    CliNeedArgs(a, 2, "tag ALBUMID TEXT");
    QString albumName;
    const QList<TCatalogTitle> titles = TUserCatalogTagger::TitlesOfAlbum(int(CliIntArg(a, 0, "ALBUMID")), &albumName);
    if (titles.isEmpty())
        throw CliError(QStringLiteral("album %1 has no titles").arg(a.at(0)));
    // The titles are loaded before the search, so that ApplyAlbum has working rows to fill.
    t.LoadTracks(albumName, titles);
    // Finding nothing is reported but does not end the command: the loaded titles can still be
    // changed with --name and --set, printed and saved.
    if (t.Search(a.at(1)) == 0)
        o.row({QStringLiteral("message"), QStringLiteral("Das gesuchte Album wurde nicht gefunden.")});
    else
        t.ApplyAlbum(choose);
    // Set after ApplyAlbum, so the name given on the command line has the last word.
    if (!name.isEmpty())
        t.AlbumName = name;
    // Runs after the album is applied, so these values override the catalog's. They are applied in
    // the order given; for the same row and field the last one stays.
    for (const QString& s : sets) {
        // "0:title=A=B" has its colon at 1 and its first equals sign at 7, giving row 0, the 5
        // characters "title" and the value "A=B".
        const int colon = int(s.indexOf(QLatin1Char(':'))), eq = int(s.indexOf(QLatin1Char('=')));
        const int row = s.left(colon).toInt();
        // A missing equals sign is -1 and so is caught by the comparison with colon. ROW counts
        // from 0 and must be an existing index of Working.
        if (colon <= 0 || eq < colon || row < 0 || row >= t.Working.size())
            throw CliError(QStringLiteral("--set ROW:FIELD=VALUE: %1").arg(s), 2);
        const QString field = s.mid(colon + 1, eq - colon - 1), value = s.mid(eq + 1);
        // A reference, so the assignments change the tagger's own row, which is what gets printed
        // and saved.
        TCatalogTitle& w = t.Working[row];
        if (field == QLatin1String("title"))
            w.Title = value;
        else if (field == QLatin1String("artist"))
            w.Artist = value;
        else if (field == QLatin1String("genre"))
            w.Genre = value;
        else if (field == QLatin1String("year"))
            w.Year = value.toInt();
        else if (field == QLatin1String("checked"))
            w.Checked = value == QLatin1String("1");
        else
            throw CliError(QStringLiteral("unknown field %1").arg(field), 2);
    }
    // Printed before saving and also without --save, which makes the command usable as a preview.
    PrintCatalogTitles(t, o);
    if (save) {
        try {
            t.Save();
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
        // RefreshRequired is read after Save and decides whether the row says changed or
        // unchanged.
        o.row({QStringLiteral("saved"), t.RefreshRequired ? QStringLiteral("changed") : QStringLiteral("unchanged")});
    }
});

// The headless helpers of the delimited-text imports.
MMK_CLI_CALL("SplitDelimitedFields", "RECORD SEPARATOR QUOTE (one field per line)", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "RECORD SEPARATOR QUOTE");
    // Guarantees that at(0) below exists for both. The word "tab" is not understood here as it is
    // for sep=; a tab must be passed as the character itself.
    if (a.at(1).size() != 1 || a.at(2).size() != 1)
        throw CliError(QStringLiteral("SEPARATOR and QUOTE are one character each"), 2);
    for (const QString& f : SplitDelimitedFields(a.at(0), a.at(1).at(0), a.at(2).at(0)))
        o.item(f);
});

MMK_CLI_CALL("TTitlePropertiesImport.ConvertRating", "TEXT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "TEXT");
    try {
        o.result(TTitlePropertiesImport::ConvertRating(a.at(0)));
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
});

// Prints the columns in the order whose index CatalogImport uses to pair them with the recognised
// titles.
MMK_CLI_CALL("TUserCatalogImport.CatalogColumns", "", [](const QStringList&, CliOut& o) {
    for (const QString& c : TUserCatalogImport::CatalogColumns())
        o.item(c);
});
