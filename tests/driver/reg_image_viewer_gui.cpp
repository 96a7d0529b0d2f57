// The picture viewer and the cover choice dialog:
//   gui open TImageViewerForm FILE…        (also TImageViewerDialogForm)
//   gui … check N,… | uncheck N,…          check boxes of list items (0-based)
//   gui … dump viewer                      "viewer|COUNT|CHECKED|PREVIEWKIND", an
//                                          "item|N|CAPTION|CHECKED|SELECTED" per item,
//                                          "actions|NAME=0/1,…" and for the dialog "ok|0/1"
// Files the viewer hands to the desktop are printed as "open|FILE", never opened.
//   mmkcli call DrawImageScaled PICW PICH WIDTH HEIGHT ENLARGE TOPLEFT RESIZE [TOP LEFT]
#include "CliRegistry.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "explorer/ImageViewerLogic.h"
#include "explorer/ui/ImageViewerForm.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

using CliEngine::Bit;

namespace {


// Lets the driver open the picture viewer or its dialog variant, set the check boxes of its items
// and dump its state, and prints the geometry that DrawImageScaledGeometry() works out.
// openViewer() fills and shows the window and redirects the opening of files to the output. Later
// steps and the dump keep no pointer to it but look it up again through viewer(), which throws
// when none is open.
QString kindName(TImageLoadKind k)
{
    switch (k) {
    case TImageLoadKind::Picture: return QStringLiteral("picture");
    case TImageLoadKind::NoData: return QStringLiteral("nodata");
    case TImageLoadKind::TooLarge: return QStringLiteral("toolarge");
    case TImageLoadKind::Icon: return QStringLiteral("icon");
    }
    return QString();
}

// Climbs from the run's current window through its parents first, so the viewer is found even
// while a child dialog is in front. Only then are the visible top-level windows searched. The
// dialog variant is found as well, because it is a TImageViewerForm too.
TImageViewerForm* viewer(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* v = qobject_cast<TImageViewerForm*>(w))
            return v;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TImageViewerForm*>(top); v && v->isVisible())
            return v;
    throw TGuiNotHere(QStringLiteral("no picture viewer is open"));
}

QWidget* openViewer(TImageViewerForm* v, const QStringList& files, TGuiRun& run)
{
    run.NeedLibrary();
    CliOut* out = &run.Out;
    // Installed before the first file is added and the window is shown. The lambda keeps a pointer
    // to the run's output, which has to stay alive as long as the handler can be called.
    ImageViewerOpenHandler = [out](const QString& f) {
        out->row({QStringLiteral("open"), f});
        return true;
    };
    for (const QString& f : files)
        v->AddImageFile(f);
    v->show();
    // Lets the pending show and layout events run, so the next step meets a finished window.
    QApplication::processEvents();
    return v;
}

void setChecks(const QStringList& a, TGuiRun& run, bool checked)
{
    TImageViewerForm* v = viewer(run);
    // Items are handled one after the other: "0,9" on a list of three sets item 0 and then throws
    // for 9, leaving item 0 changed. Empty parts are skipped, so "1,,2" equals "1,2".
    for (const QString& n : CliArg(a, 0, "items").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int i = n.toInt(&ok);
        if (!ok || i < 0 || i >= v->List()->count())
            throw CliError(QStringLiteral("no item %1").arg(n));
        v->SetChecked(i, checked);
    }
    QApplication::processEvents();
}

} // namespace

MMK_GUI_WINDOW("TImageViewerForm", "FILE…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    return openViewer(new TImageViewerForm, a, run);
});
MMK_GUI_WINDOW("TImageViewerDialogForm", "FILE…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    return openViewer(new TImageViewerDialogForm, a, run);
});

MMK_GUI_STEP("check", "N,…", [](const QStringList& a, TGuiRun& run) { setChecks(a, run, true); });
MMK_GUI_STEP("uncheck", "N,…", [](const QStringList& a, TGuiRun& run) { setChecks(a, run, false); });

MMK_GUI_DUMP("viewer", "", [](const QStringList&, TGuiRun& run) {
    TImageViewerForm* v = viewer(run);
    run.Out.row({QStringLiteral("viewer"), QString::number(v->Count()), QString::number(v->GetCheckedCount()),
                 kindName(v->LastLoadKind())});
    for (int i = 0; i < v->List()->count(); ++i) {
        QListWidgetItem* it = v->List()->item(i);
        // A line break in a caption is written as a backslash and an n, so that each item stays on
        // one output line.
        run.Out.row({QStringLiteral("item"), QString::number(i), it->text().replace(QLatin1Char('\n'), QStringLiteral("\\n")),
                     Bit(it->checkState() == Qt::Checked), Bit(it->isSelected())});
    }
    QStringList states;
    // The order of this list is the order in the "actions" row. Each name has to be known to
    // Action(), whose result is used directly.
    for (const char* n : {"acOpen", "acRename", "acMove", "acDelete", "acDeleteOther"})
        states << QLatin1String(n) + QLatin1Char('=') + Bit(v->Action(QLatin1String(n))->isEnabled());
    run.Out.row({QStringLiteral("actions"), states.join(QLatin1Char(','))});
    // Only the dialog variant has an OK button, so the cast decides whether the row appears.
    if (auto* d = qobject_cast<TImageViewerDialogForm*>(v))
        run.Out.row({QStringLiteral("ok"), Bit(d->OkButton()->isEnabled())});
});

MMK_CLI_CALL("DrawImageScaled", "PICW PICH WIDTH HEIGHT ENLARGE TOPLEFT RESIZE [TOP LEFT]", [](const QStringList& a, CliOut& o) {
    // The three flags are true for any number but 0. TOP comes before LEFT on the command line,
    // and each is 0 when missing.
    const TScaledDrawing d = DrawImageScaledGeometry(
        int(CliIntArg(a, 0, "picture width")), int(CliIntArg(a, 1, "picture height")), int(CliIntArg(a, 2, "width")),
        int(CliIntArg(a, 3, "height")), CliIntArg(a, 4, "enlarge") != 0, CliIntArg(a, 5, "top-left") != 0,
        CliIntArg(a, 6, "resize") != 0, a.size() > 7 ? int(CliIntArg(a, 7, "top")) : 0,
        a.size() > 8 ? int(CliIntArg(a, 8, "left")) : 0);
    auto rect = [](const QRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    o.result(rect(d.Picture));
    o.out(QStringLiteral("area"), rect(d.Area));
    // An invalid size prints as an empty field and not as a pair of negative numbers.
    o.out(QStringLiteral("target"), d.TargetSize.isValid() ? QStringLiteral("%1x%2").arg(d.TargetSize.width()).arg(d.TargetSize.height()) : QString());
});
