// The duplicate review in the driver:
//
//   mmkcli review [--trash] [--answer N…] [--input TEXT…] STEP…
//
// fills the review of the last import (or, with --trash, of the trash folder)
// and runs the steps:
//   dump rows          "row|N|STATUS|LEFT|DATE|SIZE|DURATION|BITRATE|CHANNEL"
//                      (N from 1 in list order; marks "<", "=", ">": the left
//                      file against the right title)
//   dump actions       "action|NAME|ENABLED|CAPTION"
//   select N,…|all     selects rows (from 1)
//   edit FIELD TEXT    a left field: artist, album, title, moreartists
//   action NAME        acAccept, acImport, acImpAsDup, acRenameExisting,
//                      acUndo, acResetResolved, acSearch, acResetFilter,
//                      acSelectAll
//   wait MS            nothing to wait for without the window
// The dialogs take the --input values in order: acSearch file mask, artist,
// album, title; acImpAsDup of one row and acRenameExisting title, artist,
// album. Questions take the --answer button indexes. At the end
// "changes|N|rolledback|N".
#include "CliEngine.h"
#include "CliRegistry.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "import/CleanUpReview.h"
#include "import/Merge.h"

#include <QSet>

#include <algorithm>

using namespace CliEngine;

namespace {

struct ReviewRun {
    TCleanUpReview review;
    QList<int> selected; // indexes into review.Rows
    QStringList inputs;
    QString artist, album, title, moreArtists;
    bool artistEdited = false, albumEdited = false, titleEdited = false;
    bool filter = false;
    QList<int> shown; // the filter's rows; empty: all

    explicit ReviewRun(bool trash) : review(trash) {}

    QString input()
    {
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
    QList<int> visible() const
    {
        QList<int> v;
        for (int i = 0; i < review.Rows.size(); ++i)
            if (!filter || shown.contains(i))
                v << i;
        return v;
    }
    // The left field's value over the selection: empty when the rows differ
    // and nobody typed into it (each row keeps its own then).
    QString forced(QString TCleanUpRecord::*field, bool edited, const QString& typed) const
    {
        if (edited)
            return typed;
        QSet<QString> values;
        for (int i : selected)
            values.insert(review.Rows[i].Left.*field);
        return values.size() == 1 ? *values.begin() : QString();
    }
    void afterDecision()
    {
        selected.clear();
        if (!review.Rows.isEmpty())
            selected << 0;
        shown.clear();
        filter = false;
        artistEdited = albumEdited = titleEdited = false;
    }
};

QString StatusText(const TCleanUpRecord& r) { return r.Preview ? QStringLiteral("neu importiert") : QStringLiteral("bestand"); }

void DumpRows(ReviewRun& r, CliOut& o)
{
    int n = 0;
    for (int i : r.visible()) {
        const TCleanUpRow& row = r.review.Rows[i];
        QStringList f{QStringLiteral("row"), QString::number(++n), StatusText(row.Left), row.Left.File};
        for (int m : TCleanUpReview::Marks(row))
            f << TCleanUpReview::MarkText(m);
        o.row(f);
    }
}

void DumpActions(ReviewRun& r, CliOut& o)
{
    const bool any = !r.selected.isEmpty();
    const QList<QPair<QString, bool>> actions{
        {QStringLiteral("acAccept"), any},
        {QStringLiteral("acImport"), any},
        {QStringLiteral("acImpAsDup"), any},
        {QStringLiteral("acRenameExisting"), any},
        {QStringLiteral("acArchiveDuplicates"), false},
        {QStringLiteral("acShowSpectrum"), false},
        {QStringLiteral("acUndo"), r.review.Modified && r.review.UndoEnabled},
        {QStringLiteral("acResetResolved"), !r.review.TrashMode},
        {QStringLiteral("acResetFilter"), r.filter || r.selected.size() > 1},
    };
    for (const auto& a : actions)
        o.row({QStringLiteral("action"), a.first, a.second ? "1" : "0"});
}

void Select(ReviewRun& r, const QString& list)
{
    const QList<int> vis = r.visible();
    r.selected.clear();
    if (list == QLatin1String("all")) {
        r.selected = vis;
        return;
    }
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > vis.size())
            throw CliError(QStringLiteral("there is no row %1 (of %2)").arg(part).arg(vis.size()));
        r.selected << vis[n - 1];
    }
}

void Action(ReviewRun& r, TMerge& m, const QString& name, CliOut& o)
{
    TCleanUpReview& v = r.review;
    if (name == QLatin1String("acSelectAll")) {
        r.selected = r.visible();
    } else if (name == QLatin1String("acAccept")) {
        v.Accept(r.selected);
        r.afterDecision();
    } else if (name == QLatin1String("acImport")) {
        const QString artist = r.forced(&TCleanUpRecord::Artist, r.artistEdited, r.artist);
        const QString album = r.forced(&TCleanUpRecord::Album, r.albumEdited, r.album);
        const QString title = r.forced(&TCleanUpRecord::Track, r.titleEdited, r.title);
        const QString artistFull = r.moreArtists.isEmpty() || artist.isEmpty() ? artist : artist + QLatin1Char(' ') + r.moreArtists;
        if (!v.Import(m, r.selected, artistFull, album, title))
            o.row({QStringLiteral("aborted")});
        r.afterDecision();
    } else if (name == QLatin1String("acImpAsDup")) {
        QString title, artist, album;
        if (r.selected.size() == 1) {
            title = r.input();
            artist = r.input();
            album = r.input();
        }
        if (!v.ImportAsDuplicate(m, r.selected, artist, album, title))
            o.row({QStringLiteral("aborted")});
        r.afterDecision();
    } else if (name == QLatin1String("acRenameExisting")) {
        if (r.selected.isEmpty())
            return;
        const int i = r.selected.first();
        const TCleanUpRecord right = v.Rows[i].Right;
        QString title = r.input(), artist = r.input(), album = r.input();
        v.RenameExisting(m, i, artist.isEmpty() ? right.Artist : artist, album.isEmpty() ? right.Album : album,
                         title.isEmpty() ? right.Track : title, -1, r.moreArtists);
    } else if (name == QLatin1String("acUndo")) {
        v.Undo();
        r.afterDecision();
    } else if (name == QLatin1String("acResetResolved")) {
        if (v.TrashMode)
            return;
        TQuestion q;
        q.Kind = TQuestionKind::Confirmation;
        q.Text = QStringLiteral("Hierdurch werden alle bereits bearbeiteten Dubletten zurückgesetzt und erneut zur Bearbeitung "
                                "angezeigt.\nMöchten Sie alle Dubletten wieder anzeigen?");
        q.Buttons = {qbYes, qbNo};
        if (AskQuestion(q).Button == qbNo)
            return;
        v.ResetResolved();
        r.afterDecision();
    } else if (name == QLatin1String("acSearch")) {
        const QString file = r.input(), artist = r.input(), album = r.input(), title = r.input();
        const QList<int> found = v.Search(file, artist, album, title);
        if (found.isEmpty()) {
            ShowMessage(QStringLiteral("Keine Titel gefunden"));
            return;
        }
        r.selected = found;
        r.shown = found;
        r.filter = true;
    } else if (name == QLatin1String("acResetFilter")) {
        if (r.filter) {
            r.filter = false;
            r.shown.clear();
        } else if (r.selected.size() > 1) {
            r.filter = true;
            r.shown = r.selected;
        }
    } else {
        throw CliError(QStringLiteral("unknown action %1").arg(name));
    }
}

} // namespace

MMK_CLI_COMMAND("review", "[--trash] [--answer N…] [--input TEXT…] STEP…", [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    QuestionScope questions(o, TakeAnswers(a), false);
    bool trash = false;
    QStringList inputs, steps;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--trash"))
            trash = true;
        else if (a[i] == QLatin1String("--input"))
            inputs << CliArg(a, ++i, "input");
        else
            steps << a[i];
    }
    Library lib;
    TMerge m;
    ReviewRun r(trash);
    r.inputs = inputs;
    r.review.Fill();
    if (!r.review.Rows.isEmpty())
        r.selected << 0;
    for (const QString& step : steps) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString rest = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("dump") && rest == QLatin1String("rows")) {
            DumpRows(r, o);
        } else if (verb == QLatin1String("dump") && rest == QLatin1String("actions")) {
            DumpActions(r, o);
        } else if (verb == QLatin1String("select")) {
            Select(r, rest.trimmed());
        } else if (verb == QLatin1String("action")) {
            Action(r, m, rest.trimmed(), o);
        } else if (verb == QLatin1String("edit")) {
            const QString field = rest.section(QLatin1Char(' '), 0, 0).toLower();
            const QString text = rest.section(QLatin1Char(' '), 1);
            if (field == QLatin1String("artist")) {
                r.artist = text;
                r.artistEdited = true;
            } else if (field == QLatin1String("album")) {
                r.album = text;
                r.albumEdited = true;
            } else if (field == QLatin1String("title")) {
                r.title = text;
                r.titleEdited = true;
            } else if (field == QLatin1String("moreartists")) {
                r.moreArtists = text;
            } else {
                throw CliError(QStringLiteral("unknown field %1").arg(field));
            }
        } else if (verb == QLatin1String("wait")) {
            continue;
        } else {
            throw CliError(QStringLiteral("unknown step %1").arg(step));
        }
    }
    // Closing keeps what was decided.
    if (r.review.Modified && GlobalConnection)
        GlobalConnection->CommitTrans();
    o.row({QStringLiteral("changes"), r.review.ChangesMade ? "1" : "0", QStringLiteral("rolledback"),
           r.review.RolledBack ? "1" : "0"});
});
