// The lyrics and cache windows in "mmkcli gui":
//   open TWizardSearchLyricsForm [TRACKID,…] [--url ADDRESS] [--spacing MS] [--limit MS]
//   open TEditLyricsForm [TRACKID]      (the title's stored lyrics in the memo)
//   open TClearCacheForm
// Dump "lyrics": the wizard's options, progress and last message, or the
// editor's text and modified mark, or the cache boxes and what OK emptied.
#include "AnalysisCli.h"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "core/HTTPCache.h"

#include "core/ui/RootForm.h"
#include "database/Query.h"
#include "online/ui/EditLyricsForm.h"
#include "online/ui/WizardSearchLyricsForm.h"
#include "settingsui/ui/ClearCacheForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

using CliEngine::Bit;

namespace {


// Finds the open form of type T, first from the window the run acts on, then among the
// application's top-level windows. Gives null when neither search finds one, so callers test the
// result.
template <class T>
T* Open(TGuiRun& run)
{
    // The walk begins at the window itself and climbs, so a form is also found from a child or
    // dialog parented to it.
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    // Hidden top-level widgets are in this list too, hence the visibility test. The parent walk
    // above makes no such test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

MMK_GUI_WINDOW("TWizardSearchLyricsForm", "[TRACKID,…] [--url ADDRESS] [--spacing MS] [--limit MS]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TWizardSearchLyricsForm>();
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--url")) {
            // The increment consumes the option's value, so the loop doesn't take it for a track
            // list. With nothing after the option, value() gives an empty string, and the numeric
            // options become 0.
            w->ServiceURL = a.value(++i);
        } else if (a[i] == QLatin1String("--spacing")) {
            w->SpacingMs = a.value(++i).toInt();
        } else if (a[i] == QLatin1String("--limit")) {
            w->TitleTimeLimitMs = a.value(++i).toInt();
        } else {
            // Lists add up over several arguments and empty parts are dropped: "3,,5 --limit 200
            // 8" gives the ids 3, 5 and 8 and a limit of 200.
            for (const QString& id : a[i].split(QLatin1Char(','), Qt::SkipEmptyParts))
                w->TrackIds << id.toInt();
        }
    }
    return w;
});

MMK_GUI_WINDOW("TEditLyricsForm", "[TRACKID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TEditLyricsForm>();
    // Without an id the form keeps the text it was created with; an id that matches no main,
    // undeleted title sets an empty text.
    if (!a.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select lyrics from title where trackid = ? and main = 1 and deleted = 0");
        q->Params = {a.first().toInt()};
        q->Open();
        w->SetLyrics(q->IsEmpty() ? QString() : q->Fields(0)->AsString());
    }
    return w;
});

MMK_GUI_WINDOW("TClearCacheForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    return CreateMmkForm<TClearCacheForm>();
});

// The first form found wins and ends the dump. As the lookup also covers other top-level windows,
// a visible wizard is reported even while the run acts on the editor.
MMK_GUI_DUMP("lyrics", "", [](const QStringList&, TGuiRun& run) {
    if (auto* w = Open<TWizardSearchLyricsForm>(run)) {
        run.Out.row({QStringLiteral("wizard"), w->windowTitle(), QStringLiteral("page=%1").arg(w->GetActivePageIndex()),
                     QStringLiteral("force=") + Bit(w->cForceRecalc->isChecked()), QStringLiteral("suspend=") + w->cSuspend->text(),
                     QStringLiteral("hint=") + w->LabelHint->text()});
        run.Out.row({QStringLiteral("progress"), w->lChecked->text(), w->lErrors->text(), w->lFile->text(),
                     QStringLiteral("%1/%2").arg(w->ProgressBar1->value()).arg(w->ProgressBar1->maximum())});
        // Line breaks become spaces to keep the message in one row.
        if (!w->LastMessage().isEmpty())
            run.Out.row({QStringLiteral("message"), QString(w->LastMessage()).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        return;
    }
    if (auto* w = Open<TEditLyricsForm>(run)) {
        run.Out.row({QStringLiteral("editor"), w->windowTitle(), QStringLiteral("modified=") + Bit(w->Modified())});
        // Empty lines are kept: "a", a blank line and "b" give three rows, and an empty text still
        // gives one.
        for (const QString& line : w->GetLyrics().split(QLatin1Char('\n')))
            run.Out.row({QStringLiteral("line"), line});
        return;
    }
    if (auto* w = Open<TClearCacheForm>(run)) {
        // With nothing emptied, the last field is a bare "cleared=".
        run.Out.row({QStringLiteral("cache"), w->windowTitle(), QStringLiteral("mb=") + Bit(w->cClearMB->isChecked()),
                     QStringLiteral("ams=") + Bit(w->cClearAMS->isChecked()), QStringLiteral("yt=") + Bit(w->cClearYT->isChecked()),
                     QStringLiteral("cleared=") + w->Cleared().join(QLatin1Char(','))});
        return;
    }
    throw TGuiNotHere(QStringLiteral("no lyrics or cache window is open"));
});
