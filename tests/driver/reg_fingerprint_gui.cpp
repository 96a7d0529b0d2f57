// The lookup retry dialog in "mmkcli gui":
//   open TFPRetryForm [--no-auto] [ERROR…]   one memo line per argument;
//                                            --no-auto: no countdown
// Dump: fp-retry  -> fp-retry|REMAINING|LABEL|VISIBLE|RESULT|AUTO, then
//                    error|LINE per memo line
#include "AnalysisCli.h"
#include "GuiDriver.h"

#include "online/ui/FPRetryForm.h"

#include <QApplication>
#include <QLabel>

namespace {

TFPRetryForm* NeedRetry(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<TFPRetryForm*>(w))
            return t;
    throw CliError(QStringLiteral("no TFPRetryForm is open"));
}

} // namespace

MMK_GUI_WINDOW("TFPRetryForm", "[--no-auto] [ERROR…]", [](const QStringList& a, TGuiRun&) -> QWidget* {
    UseStoredLanguage();
    auto* w = CreateMmkForm<TFPRetryForm>();
    for (const QString& e : a) {
        if (e == QLatin1String("--no-auto"))
            w->SetAutoRetry(false);
        else
            w->AddError(e);
    }
    return w;
});

MMK_GUI_DUMP("fp-retry", "", [](const QStringList&, TGuiRun& run) {
    TFPRetryForm* w = NeedRetry(run);
    run.Out.row({QStringLiteral("fp-retry"), QString::number(w->RemainingSeconds()), w->lRetryTimer->text(),
                 w->isVisible() ? QStringLiteral("1") : QStringLiteral("0"), QString::number(w->result()),
                 w->AutoRetry() ? QStringLiteral("1") : QStringLiteral("0")});
    for (const QString& line : w->ErrorText().split(QLatin1Char('\n')))
        run.Out.row({QStringLiteral("error"), line});
});
