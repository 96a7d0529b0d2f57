// The duplicate review in the driver:
//
//   mmkcli review [--trash] [--answer N…] [--input TEXT…] STEP…
//
// opens the review window (TCleanUpForm) over the last import (or, with
// --trash, over the trash folder), fills it and runs the steps on it:
//   dump rows          "row|N|STATUS|LEFT|DATE|SIZE|DURATION|BITRATE|CHANNEL"
//                      (N from 1 in list order; marks "<", "=", ">": the left
//                      file against the right title)
//   dump details       "field|SIDE|NAME|TEXT|COLOUR" (SIDE L or R; COLOUR the
//                      background green, yellow, red, silver or white, with
//                      "/red" for red text), "mark|SIDE|COLUMN|CODE"
//   dump actions       "action|NAME|ENABLED|CAPTION"
//   select N,…|all     selects rows (from 1; the first is focused)
//   edit FIELD TEXT    types into a left field: artist, album, title, moreartists
//   action NAME        any action of the window (acAccept, acImport, …);
//                      an import that stopped prints "aborted"
//   wait MS            steps the window clock
// Other steps are "mmkcli gui" steps on the same run. The dialogs take the
// --input values in order: acSearch file mask, artist, album, title;
// acImpAsDup of one row and acRenameExisting title, artist, album (empty
// keeps the offered value). Questions take the --answer button indexes. At
// the end "changes|N|rolledback|N"; closing keeps what was decided.
//
// Under "mmkcli gui": open TCleanUpForm [--trash], the steps "review-select",
// "review-edit", "review-action" and "dump review rows|details|actions".
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "maintenance/ui/CleanUpForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

using namespace CliEngine;

namespace {

// The --input values of "mmkcli review" for the window's dialogs.
QStringList g_inputs;
bool g_scriptedDialogs = false;

QString NextInput() { return g_inputs.isEmpty() ? QString() : g_inputs.takeFirst(); }

TCleanUpForm* Review(TGuiRun& run)
{
    auto* f = qobject_cast<TCleanUpForm*>(run.Window());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!f && w->isVisible())
            f = qobject_cast<TCleanUpForm*>(w);
    if (!f)
        throw CliError(QStringLiteral("the duplicate review is not open"));
    return f;
}


void DumpRows(TCleanUpForm* f, CliOut& o)
{
    int n = 0;
    for (int i : f->VisibleRows()) {
        const TCleanUpRow& row = f->Review().Rows[i];
        QStringList fields{QStringLiteral("row"), QString::number(++n),
                           row.Left.Preview ? QStringLiteral("neu importiert") : QStringLiteral("bestand"), row.Left.File};
        for (int m : TCleanUpReview::Marks(row))
            fields << TCleanUpReview::MarkText(m);
        o.row(fields);
    }
}

void DumpActions(TCleanUpForm* f, CliOut& o)
{
    f->UpdateActions();
    for (QAction* a : f->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (a->objectName().startsWith(QLatin1String("ac")))
            o.row({QStringLiteral("action"), a->objectName(), Bit(a->isEnabled()), a->text()});
}

void Select(TCleanUpForm* f, const QString& list)
{
    const int count = int(f->VisibleRows().size());
    QList<int> positions;
    if (list == QLatin1String("all")) {
        for (int p = 0; p < count; ++p)
            positions << p;
    } else {
        for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > count)
                throw CliError(QStringLiteral("there is no row %1 (of %2)").arg(part).arg(count));
            positions << n - 1;
        }
    }
    f->SelectListRows(positions);
}

void Edit(TCleanUpForm* f, const QString& field, const QString& text)
{
    static const QHash<QString, TCleanUpField> fields{{QStringLiteral("artist"), cfArtist},
                                                      {QStringLiteral("moreartists"), cfMoreArtists},
                                                      {QStringLiteral("album"), cfAlbum},
                                                      {QStringLiteral("title"), cfTitle}};
    if (!fields.contains(field.toLower()))
        throw CliError(QStringLiteral("unknown field %1").arg(field));
    // As typed by the user: the field becomes the user's value on every row.
    QWidget* w = f->Field(csLeft, fields.value(field.toLower()));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        emit e->textEdited(text);
        return;
    }
    SetGuiControl(w, text);
}

void Action(TCleanUpForm* f, const QString& name, CliOut& o)
{
    QAction* a = f->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (!a)
        throw CliError(QStringLiteral("unknown action %1").arg(name));
    f->UpdateActions();
    if (!a->isEnabled()) {
        o.row({QStringLiteral("disabled"), name});
        return;
    }
    a->trigger();
    if ((name == QLatin1String("acImport") || name == QLatin1String("acImpAsDup")) && f->LastRunAborted())
        o.row({QStringLiteral("aborted")});
}

void Dump(TCleanUpForm* f, const QString& what, CliOut& o)
{
    if (what == QLatin1String("rows"))
        DumpRows(f, o);
    else if (what == QLatin1String("actions"))
        DumpActions(f, o);
    else if (what == QLatin1String("details"))
        for (const QStringList& r : f->DetailRows())
            o.row(r);
    else
        throw CliError(QStringLiteral("dump review rows|details|actions, not %1").arg(what));
}

} // namespace

MMK_GUI_WINDOW("TCleanUpForm", "[--trash]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TCleanUpForm>(nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (a.contains(QStringLiteral("--trash")))
        f->SetShowResolved(true);
    CliOut* out = &run.Out;
    f->ShowInFileManager = [out](const QString& path, bool select) {
        out->row({QStringLiteral("filemanager"), path, select ? QStringLiteral("select") : QStringLiteral("folder")});
    };
    if (g_scriptedDialogs) {
        f->AskValues = [](TCleanUpForm::TEditValues& v) {
            for (QString* s : {&v.Title, &v.Artist, &v.Album}) {
                const QString in = NextInput();
                if (!in.isEmpty())
                    *s = in;
            }
            return true;
        };
        f->AskSearch = [](QStringList& texts) {
            texts.clear();
            for (int i = 0; i < 4; ++i)
                texts << NextInput();
            return true;
        };
    }
    // Without an explorer the decisions wait in the connection's savepoint:
    // closing the window keeps them.
    QObject::connect(f, &QDialog::finished, f, [f] {
        if (f->Modified() && GlobalConnection)
            GlobalConnection->CommitTrans();
    });
    f->Fill();
    return f;
});

MMK_GUI_STEP("review-select", "N,…|all", [](const QStringList& a, TGuiRun& run) { Select(Review(run), a.join(QString())); });
MMK_GUI_STEP("review-edit", "FIELD TEXT", [](const QStringList& a, TGuiRun& run) {
    Edit(Review(run), CliArg(a, 0, "field"), a.mid(1).join(QLatin1Char(' ')));
});
MMK_GUI_STEP("review-action", "NAME", [](const QStringList& a, TGuiRun& run) { Action(Review(run), CliArg(a, 0, "action"), run.Out); });
MMK_GUI_STEP("review-end", "", [](const QStringList&, TGuiRun& run) {
    TCleanUpForm* f = Review(run);
    run.Out.row({QStringLiteral("changes"), Bit(f->ChangesMade()), QStringLiteral("rolledback"), Bit(f->RolledBack())});
    f->accept();
});
MMK_GUI_DUMP("review", "rows|details|actions", [](const QStringList& a, TGuiRun& run) {
    Dump(Review(run), a.value(0, QStringLiteral("rows")), run.Out);
});

MMK_CLI_GUI_COMMAND("review", "[--trash] [--answer N…] [--input TEXT…] STEP…", [](const QStringList& args, CliOut& o) {
    QStringList options, steps;
    QString open = QStringLiteral("open TCleanUpForm");
    g_inputs.clear();
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        if (x == QLatin1String("--trash")) {
            open += QStringLiteral(" --trash");
        } else if (x == QLatin1String("--answer") || x == QLatin1String("--file")) {
            options << x << CliArg(args, ++i, "value");
        } else if (x == QLatin1String("--input")) {
            g_inputs << CliArg(args, ++i, "input");
        } else {
            // Steps of the review word for word; the rest are gui steps.
            auto quoted = [](QString s) { return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"'); };
            const QString verb = x.section(QLatin1Char(' '), 0, 0);
            const QString rest = x.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("dump") && (rest == QLatin1String("rows") || rest == QLatin1String("details") || rest == QLatin1String("actions")))
                steps << QStringLiteral("dump review ") + rest;
            else if (verb == QLatin1String("select"))
                steps << QStringLiteral("review-select ") + rest.trimmed();
            else if (verb == QLatin1String("action"))
                steps << QStringLiteral("review-action ") + rest.trimmed();
            else if (verb == QLatin1String("edit"))
                steps << QStringLiteral("review-edit ") + rest.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')
                             + quoted(rest.section(QLatin1Char(' '), 1));
            else
                steps << x;
        }
    }
    g_scriptedDialogs = true;
    QStringList all = options;
    all << open << steps << QStringLiteral("review-end");
    o.exitCode = RunGuiCommand(all, o);
    g_scriptedDialogs = false;
});

MMK_CLI_CALL("TCleanUpReview.ParseAdditionalArtists", "TEXT", [](const QStringList& a, CliOut& o) {
    for (const auto& [name, attribute] : TCleanUpReview::ParseAdditionalArtists(a.value(0)))
        o.row({name, attribute});
});
