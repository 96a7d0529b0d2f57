// The main window's lyrics command: "Liedtexte suchen..." looks up the lyrics
// of the selected titles (or those of the focused node; none: every title
// of the library without lyrics) and keeps them as previews that the commit
// writes into the files. The CD rip's lyrics option uses the same service.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearchPanels.h"
#include "media/CDRip.h"
#include "online/LyricsAccess.h"
#include "online/ui/WizardSearchLyricsForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <memory>

namespace {

const TTranslator Tr("TMainForm");

void SearchLyrics(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction())
        return;
    e->EndEditNodes();
    std::unique_ptr<TWizardSearchLyricsForm> wizard(CreateMmkForm<TWizardSearchLyricsForm>(&form));
    QString hint;
    QList<int> ids;
    {
        THourglass wait;
        if (TrackListActive(form)) {
            e->GetSelectedIDs(ids, 0);
            hint = Tr("Es werden die Liedtexte der aktuell markierten Titel gesucht.");
        } else if (TExplorerNode* n = e->Tree()->Focused(); n && n->Data && n != e->Tree()->GetFirst()) {
            const TNodeData& d = *n->Data;
            hint = d.AlbumID != -1    ? Tr("Es werden die Liedtexte aller Titel des aktuell markierten Albums gesucht.")
                   : d.ArtistID != -1 ? Tr("Es werden die Liedtexte aller Titel des aktuell markierten Interpreten gesucht.")
                                      : Tr("Es werden die Liedtexte aller Titel des aktuell markierten Ordners gesucht.");
            if (e->IsFilterActive())
                e->GetAllIDs(ids, 0);
            else
                e->GetNodeTrackIDs(n, 0, ids);
        }
    }
    if (ids.isEmpty())
        hint = Tr("Es werden die Liedtexte aller Titel der Datenbank gesucht.");
    else
        hint += QStringLiteral(" (") + (ids.size() == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(QLocale().toString(int(ids.size())))) + QLatin1Char(')');
    wizard->TrackIds = ids;
    wizard->LabelHint->setText(hint);
    // The texts found stay previews inside the explorer's transaction.
    e->BeginTrans();
    wizard->exec();
    e->EndTrans(true);
    if (wizard->LyricsSaved() && !SearchPanelsRefreshTree(form))
        e->RefreshTree();
}

} // namespace

void InstallLyricsActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acSearchLyrics"), [&form] { RunLogged([&] { SearchLyrics(form); }); });
    InstallRipLyricsLookup();
}

void InstallRipLyricsLookup()
{
    // The CD rip looks up each track's lyrics through the same service (on
    // the main thread, where the rip runs); nothing found gives no lyrics.
    TCDRipRun::LyricsHook = [](const QString& artist, const QString& title) {
        TLyricsAccess access;
        access.SearchLyrics(artist, title);
        return access.Found() && !access.Cancelled() ? access.LyricsText : QString();
    };
}
