// The equalizer dialog ("Equalizer konfigurieren") in "mmkcli gui", once the
// main window's "acConfigEqualizer" opened it:
//
// Steps:  eqconfig window            makes the dialog current
//         eqconfig size W H          resizes it (a window lower than its bands)
//         eqconfig show BAND         scrolls a band's fields into view
// Dumps:  eqconfig                   eqfield|BAND|CENTRE|WIDTH|SHOWN (SHOWN: both
//                                    fields inside the visible part), then
//                                    eqscroll|VALUE|MAXIMUM|WIDTH|HEIGHT
#include "CliText.h"
#include "GuiDriver.h"
#include "player/EqualizerSettings.h"
#include "player/ui/EqualizerConfigForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

TEqualizerConfigForm* findDialog(TGuiRun& run)
{
    if (auto* d = qobject_cast<TEqualizerConfigForm*>(run.Window()))
        return d;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TEqualizerConfigForm*>(top); d && d->isVisible())
            return d;
    return nullptr;
}

TEqualizerConfigForm& dialog(TGuiRun& run)
{
    TEqualizerConfigForm* d = findDialog(run);
    if (!d)
        throw CliError(QStringLiteral("the equalizer dialog is not open"));
    return *d;
}

bool shown(QScrollArea* area, QWidget* w)
{
    const QPoint top = w->mapTo(area->viewport(), QPoint(0, 0));
    return top.y() >= 0 && top.y() + w->height() <= area->viewport()->height();
}

} // namespace

MMK_GUI_STEP("eqconfig", "window|size W H|show BAND", [](const QStringList& a, TGuiRun& run) {
    TEqualizerConfigForm& d = dialog(run);
    const QString what = CliArg(a, 0, "what");
    if (what == QLatin1String("window")) {
        run.SetWindow(&d);
    } else if (what == QLatin1String("size")) {
        d.resize(int(CliIntArg(a, 1, "width")), int(CliIntArg(a, 2, "height")));
        QCoreApplication::processEvents();
    } else if (what == QLatin1String("show")) {
        const int band = int(CliIntArg(a, 1, "band"));
        if (band < 0 || band >= eq::BandCount)
            throw CliError(QStringLiteral("no band %1").arg(band));
        d.Bands()->ensureWidgetVisible(d.WidthEdit(band), 0, 0);
        d.Bands()->ensureWidgetVisible(d.CentreEdit(band), 0, 0);
    } else {
        throw CliError(QStringLiteral("unknown eqconfig step: %1").arg(what));
    }
});

MMK_GUI_DUMP("eqconfig", "", [](const QStringList&, TGuiRun& run) {
    TEqualizerConfigForm* d = findDialog(run);
    if (!d)
        throw TGuiNotHere(QStringLiteral("the equalizer dialog is not open"));
    QScrollArea* area = d->Bands();
    for (int i = 0; i < eq::BandCount; ++i)
        run.Out.row({QStringLiteral("eqfield"), QString::number(i), d->CentreEdit(i)->text(), d->WidthEdit(i)->text(),
                     shown(area, d->CentreEdit(i)) && shown(area, d->WidthEdit(i)) ? QStringLiteral("1") : QStringLiteral("0")});
    run.Out.row({QStringLiteral("eqscroll"), QString::number(area->verticalScrollBar()->value()),
                 QString::number(area->verticalScrollBar()->maximum()), QString::number(d->width()), QString::number(d->height())});
});
