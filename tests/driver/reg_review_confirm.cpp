// The delete confirmation window in the driver:
//
//   mmkcli confirm-delete [--option N|cancel] [--answer A…] KIND TITLES ALBUMS EMPTY MOVE [ENTRY…]
//
// opens TConfirmDeleteForm (KIND 1 artist, 2 album; MOVE 0/1; the entries are
// the details list) and prints "caption|TEXT", "header|TEXT",
// "description|TEXT", "option|N|CAPTION|NOTE|ENABLED|CHECKED",
// "height|PIXELS AT 96 DPI", "details|VISIBLE" and, when a details list was
// given, the box "Details" shows as a question row; then it checks option N
// (default: the first), closes with OK (or Cancel) and prints
// "outcome|OPTION|ANSWER" with the merge engine's answer (0, 1, 3 or 2).
//
// Also as gui steps: open TConfirmDeleteForm KIND TITLES ALBUMS EMPTY MOVE
// [ENTRY…], "confirm-option N", "confirm-details", "confirm-close ok|cancel",
// "dump confirm-delete".
#include "GuiDriver.h"
#include "import/ui/ConfirmDeleteForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

TConfirmDeleteForm* Form(TGuiRun& run)
{
    auto* f = qobject_cast<TConfirmDeleteForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the delete confirmation is not open"));
    return f;
}

} // namespace

MMK_GUI_WINDOW("TConfirmDeleteForm", "KIND TITLES ALBUMS EMPTY MOVE [ENTRY…]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    CliNeedArgs(a, 5, "KIND TITLES ALBUMS EMPTY MOVE [ENTRY…]");
    auto* f = CreateMmkForm<TConfirmDeleteForm>(nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose);
    const long long kind = CliIntArg(a, 0, "KIND");
    if (kind != cdkArtist && kind != cdkAlbum)
        throw CliError(QStringLiteral("KIND must be 1 (artist) or 2 (album)"));
    f->SetKind(int(kind));
    f->SetTitleCount(int(CliIntArg(a, 1, "TITLES")));
    f->SetAlbumCount(int(CliIntArg(a, 2, "ALBUMS")));
    f->SetEmptyAlbumCount(int(CliIntArg(a, 3, "EMPTY")));
    f->SetMoveAllowed(CliBoolArg(a, 4, "MOVE"));
    f->SetDetails(a.mid(5));
    f->Prepare();
    f->show();
    run.SetWindow(f);
    return f;
});

MMK_GUI_STEP("confirm-option", "N", [](const QStringList& a, TGuiRun& run) {
    TConfirmDeleteForm* f = Form(run);
    const int n = int(CliIntArg(a, 0, "option"));
    if (n < 1 || n > f->OptionCount())
        throw CliError(QStringLiteral("there is no option %1 (of %2)").arg(n).arg(f->OptionCount()));
    // A click on the description, as the user would.
    f->CheckOption(n);
});

MMK_GUI_STEP("confirm-details", "", [](const QStringList&, TGuiRun& run) { Form(run)->btDetailsClick(); });

MMK_GUI_STEP("confirm-close", "ok|cancel", [](const QStringList& a, TGuiRun& run) {
    TConfirmDeleteForm* f = Form(run);
    const bool ok = CliArg(a, 0, "ok|cancel") == QLatin1String("ok");
    const int option = ok ? f->CheckedOption() : 0;
    run.Out.row({QStringLiteral("outcome"), QString::number(option), QString::number(ConfirmDeleteOutcome(f->Request(), option))});
    if (ok)
        f->accept();
    else
        f->reject();
});

MMK_GUI_DUMP("confirm-delete", "", [](const QStringList&, TGuiRun& run) {
    TConfirmDeleteForm* f = Form(run);
    run.Out.row({QStringLiteral("caption"), f->windowTitle()});
    run.Out.row({QStringLiteral("header"), f->lblDialog->text()});
    run.Out.row({QStringLiteral("description"), f->lblDialogDescription->text()});
    for (int i = 0; i < f->OptionCount(); ++i)
        run.Out.row({QStringLiteral("option"), QString::number(i + 1), f->rbOptions[i]->text(), f->lblNotes[i]->text(),
                     f->rbOptions[i]->isEnabled() ? "1" : "0", f->rbOptions[i]->isChecked() ? "1" : "0"});
    run.Out.row({QStringLiteral("height"), QString::number(f->Height96())});
    run.Out.row({QStringLiteral("details"), f->btDetails->isVisibleTo(f) ? "1" : "0"});
});

MMK_CLI_GUI_COMMAND("confirm-delete", "[--option N|cancel] [--answer A…] KIND TITLES ALBUMS EMPTY MOVE [ENTRY…]",
                    [](const QStringList& a, CliOut& o) {
    QStringList options, rest;
    QString option;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--answer"))
            options << x << CliArg(a, ++i, "answer");
        else if (x == QLatin1String("--option"))
            option = CliArg(a, ++i, "option");
        else
            rest << x;
    }
    CliNeedArgs(rest, 5, "KIND TITLES ALBUMS EMPTY MOVE [ENTRY…]");
    auto quoted = [](QString s) { return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"'); };
    QStringList open{QStringLiteral("open TConfirmDeleteForm")};
    for (const QString& r : rest)
        open << quoted(r);
    QStringList steps = options;
    steps << open.join(QLatin1Char(' ')) << QStringLiteral("dump confirm-delete");
    if (rest.size() > 5)
        steps << QStringLiteral("confirm-details");
    if (option == QLatin1String("cancel")) {
        steps << QStringLiteral("confirm-close cancel");
    } else {
        if (!option.isEmpty())
            steps << QStringLiteral("confirm-option %1").arg(CliIntArg({option}, 0, "option"));
        steps << QStringLiteral("confirm-close ok");
    }
    o.exitCode = RunGuiCommand(steps, o);
});
