// The review of fingerprint results without windows:
//   mmkcli fp results [--all] [--album-mode] [--filter STATES] [--expert]
//                     [--choose TRACKID=INDEX…] [--set TRACKID:FIELD=VALUE…]
//                     [--remove TRACKID…] [--delete TRACKID…]
//                     [--apply [OPTION=0|1…]] [--rows all|checked|selected]
//   loads the pending results as the result window does (the last search, or
//   with --all every pending one) and prints per file
//     file|TRACKID|STATE|SELECTED|TITLE|ARTIST|ALBUM|NR   (the values to write)
//   and per listed candidate
//     cand|TRACKID|INDEX|TITLE|ARTIST|ALBUM|TYPE|SCORE|HIDDEN
//   after the choices (--choose takes a candidate, --set edits a value:
//   FIELD title, artist, album, nr, genre, year); --remove takes rows out of
//   the list, --delete marks titles for deletion. --apply writes the rows as
//   previews with the stored options of the apply dialog, changed by
//   OPTION=0|1 (UseTitle, UseArtist, UseAlbum, UseGenre, UseYear,
//   UseTrackNumber, AlwaysUseFolder, RenA1…RenA3), then prints
//     applied|WRITTEN|LEFT, failed|TRACKID|TEXT per failed row.
//   --rows: all rows (default), the ticked ones, or the selected ones (the
//   rows named by --choose, --set, --remove and --delete).
#include "AnalysisCli.h"
#include "CliLibrary.h"
#include "CliRegistry.h"

#include "analysis/FingerprintResults.h"
#include "database/Connection.h"

#include <QSet>

using namespace fpdata;

namespace {

int IdArg(const QString& text, const char* what)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 wants a title id, not %2").arg(QLatin1String(what), text), 2);
    return v;
}

TFileItem* FileOf(TFingerprintResults& r, int trackId)
{
    for (TFileItem* f : r.Files)
        if (f->TrackID == trackId)
            return f;
    throw CliError(QStringLiteral("title %1 has no pending result").arg(trackId));
}

int ColumnOf(const QString& field)
{
    const QString f = field.toLower();
    if (f == QLatin1String("title"))
        return 2;
    if (f == QLatin1String("artist"))
        return 3;
    if (f == QLatin1String("album"))
        return 4;
    if (f == QLatin1String("nr") || f == QLatin1String("number"))
        return 5;
    if (f == QLatin1String("genre"))
        return 6;
    if (f == QLatin1String("year"))
        return 7;
    throw CliError(QStringLiteral("--set: unknown field %1 (title, artist, album, nr, genre, year)").arg(field), 2);
}

void PrintRows(TFingerprintResults& r, CliOut& o)
{
    for (TFileItem* f : r.Rows()) {
        const TMatchItem* m = f->SelectedMatch();
        auto pick = [](const QString& chosen, const QString& current) { return chosen.isEmpty() ? current : chosen; };
        o.row({QStringLiteral("file"), QString::number(f->TrackID), QString::number(f->State), QString::number(f->Selected),
               pick(m ? m->Title : QString(), f->CurTitle), pick(m ? m->Artist : QString(), f->CurArtist),
               pick(m ? m->Album : QString(), f->CurAlbum), pick(m ? m->TrackNumber : QString(), f->CurTrackNumber)});
        for (const TMatchItem* c : f->Matches)
            o.row({QStringLiteral("cand"), QString::number(f->TrackID), QString::number(c->Index), c->Title, c->Artist,
                   c->Album, c->AlbumType, QString::number(c->Score), c->Hidden ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

} // namespace

MMK_CLI_COMMAND("fp results",
                "[--all] [--album-mode] [--filter STATES] [--expert] [--choose TRACKID=INDEX…] [--set TRACKID:FIELD=VALUE…] "
                "[--remove TRACKID…] [--delete TRACKID…] [--apply [OPTION=0|1…]] [--rows all|checked|selected]",
                [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    UseStoredLanguage();
    TFingerprintResults r;
    bool all = false, apply = false;
    QString rows = QStringLiteral("all");
    QStringList choose, sets, removes, deletes, options;
    QStringList* list = nullptr;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x.startsWith(QLatin1String("--")))
            list = nullptr;
        if (x == QLatin1String("--all"))
            all = true;
        else if (x == QLatin1String("--album-mode"))
            r.AlbumMode = true;
        else if (x == QLatin1String("--expert")) {
            // The review itself does not differ by mode; the window shows more columns.
        }
        else if (x == QLatin1String("--filter") && i + 1 < a.size())
            r.SetFilter(a[++i]);
        else if (x == QLatin1String("--rows") && i + 1 < a.size())
            rows = a[++i];
        else if (x == QLatin1String("--choose"))
            list = &choose;
        else if (x == QLatin1String("--set"))
            list = &sets;
        else if (x == QLatin1String("--remove"))
            list = &removes;
        else if (x == QLatin1String("--delete"))
            list = &deletes;
        else if (x == QLatin1String("--apply")) {
            apply = true;
            list = &options;
        } else if (list)
            *list << x;
        else
            throw CliError(QStringLiteral("fp results: unknown argument %1").arg(x), 2);
    }
    TFPRowChoice choice = TFPRowChoice::All;
    if (rows == QLatin1String("checked"))
        choice = TFPRowChoice::Checked;
    else if (rows == QLatin1String("selected"))
        choice = TFPRowChoice::Selected;
    else if (rows != QLatin1String("all"))
        throw CliError(QStringLiteral("--rows wants all, checked or selected, not %1").arg(rows), 2);

    r.LoadResults(all);
    QList<TFileItem*> selected;
    auto select = [&selected](TFileItem* f) {
        if (!selected.contains(f))
            selected << f;
    };
    for (const QString& c : choose) {
        TFileItem* f = FileOf(r, IdArg(c.section(QLatin1Char('='), 0, 0), "--choose"));
        if (!r.TakeCandidate(f, IdArg(c.section(QLatin1Char('='), 1), "--choose")))
            throw CliError(QStringLiteral("--choose: title %1 has no candidate %2").arg(f->TrackID).arg(c.section(QLatin1Char('='), 1)));
        select(f);
    }
    for (const QString& s : sets) {
        const int colon = int(s.indexOf(QLatin1Char(':'))), eq = int(s.indexOf(QLatin1Char('=')));
        if (colon < 1 || eq < colon)
            throw CliError(QStringLiteral("--set wants TRACKID:FIELD=VALUE, not %1").arg(s), 2);
        TFileItem* f = FileOf(r, IdArg(s.left(colon), "--set"));
        r.EditColumn({f}, ColumnOf(s.mid(colon + 1, eq - colon - 1)), s.mid(eq + 1));
        select(f);
    }
    QList<TFileItem*> marked, removed;
    for (const QString& d : deletes)
        marked << FileOf(r, IdArg(d, "--delete"));
    for (const QString& d : removes)
        removed << FileOf(r, IdArg(d, "--remove"));
    r.SetMarkedForDeletion(marked, true);
    r.RemoveFiles(removed);
    for (TFileItem* f : marked + removed)
        select(f);
    PrintRows(r, o);
    if (!apply)
        return;

    TFPStoredOptions stored;
    stored.Load();
    for (const QString& opt : options) {
        const int eq = int(opt.indexOf(QLatin1Char('=')));
        if (eq < 1 || !stored.Set(opt.left(eq), opt.mid(eq + 1) == QLatin1String("1")))
            throw CliError(QStringLiteral("--apply: unknown option %1").arg(opt), 2);
    }
    r.ReadDefaultFolders();
    const int before = int(r.Rows().size());
    TFPApplyHooks hooks;
    hooks.Failed = [&o](TFileItem* f, const QString& text) {
        o.row({QStringLiteral("failed"), QString::number(f->TrackID), QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    };
    // One level for the whole run, as the explorer's savepoint in the program.
    TTransactionLevel level;
    r.ApplyCommand(stored, choice, selected, hooks);
    level.Commit();
    const int left = int(r.Rows().size());
    o.row({QStringLiteral("applied"), QString::number(before - left), QString::number(left)});
    if (!r.LastFailures.isEmpty())
        o.exitCode = 1;
});
