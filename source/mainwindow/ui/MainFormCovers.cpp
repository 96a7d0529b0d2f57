// The main window's cover and shop commands: the cover search wizard for
// the focused tree node ("Albencover suchen...") or for the album of the
// title in the details panel ("Albencover Suchen...", the picture pop-up's
// entry; Shift starts the search at once), the shop's product choice
// ("Amazon ASIN zuordnen...") and the album's track titles from the shop
// ("Suche bei Amazon..."). The CD rip dialog's cover search runs the same
// search thread for one album.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "database/RowQueries.h"
#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/OnlineWait.h"
#include "media/ui/CDRipForm.h"
#include "online/GetAlbumCoverThread.h"
#include "online/SearchAlbumCoverOptions.h"
#include "online/ui/SearchAmazonAlbumForm.h"
#include "online/ui/SearchAmazonAlbumResultForm.h"
#include "online/ui/WizardSearchAlbumCoverForm.h"
#include "tags/MP3List.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <memory>

namespace {


// Links the window's cover and shop actions to functions that gather an album's data, run a modal
// search form and then refresh what the window shows. The two cover commands build their wizard
// through MakeWizard and differ in where the album ids come from. SelectASIN and SearchAmazon
// query the shop before their dialog opens, so after the wait they check for program end and
// cancellation. SearchAmazon falls back on SelectASIN when the album has no stored ASIN.
// SearchCoversForRip works without a wizard and polls its search thread itself.
const TTranslator Tr("TMainForm");

// A compilation, or an artist made of blanks alone, gives album and suffix; otherwise the artist
// comes first. With the suffix untranslated, "Trio" and "Live" give "Trio Live CD Cover".
QString WebSearchText(const QString& artist, const QString& album, bool compilation)
{
    // The suffix is looked up in the context of TGetAlbumCoverThread, not in that of Tr, so its
    // translation has to be kept there.
    const QString suffix = QCoreApplication::translate("TGetAlbumCoverThread", "CD Cover");
    if (compilation || artist.trimmed().isEmpty())
        return album + QLatin1Char(' ') + suffix;
    return artist + QLatin1Char(' ') + album + QLatin1Char(' ') + suffix;
}

std::unique_ptr<TWizardSearchAlbumCoverForm> MakeWizard(TMainForm& form)
{
    std::unique_ptr<TWizardSearchAlbumCoverForm> w(CreateMmkForm<TWizardSearchAlbumCoverForm>(&form));
    w->SetTitle(Tr("Albencover suchen"));
    if (const TSettings* s = GlobalSettings()) {
        w->ProxyServer = s->ProxyServer;
        w->ProxyPort = s->ProxyPort;
    }
    return w;
}

// The wizard over the focused node's albums (the whole library for the top
// node or none).
void SearchCoversOfNode(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    // An open name edit is ended first, because the node's text is read below for the search
    // words.
    e->EndEditNodes();
    auto w = MakeWizard(form);
    QString hint = Tr("Es werden alle Alben der Datenbank verarbeitet.");
    TExplorerNode* node = e->Tree()->Focused();
    const TNodeData* data = node ? node->Data.get() : nullptr;
    if (data) {
        w->SetAdditionalWebSearch(true);
        if (data->AlbumID != -1) {
            hint = Tr("Es wird das aktuell markierte Album verarbeitet.");
            w->SetWebSearchOnly(true);
            // The artist stays empty for a sampler and when the lookup yields no name;
            // WebSearchText then searches by the album alone.
            QString artist;
            if (!data->Sampler)
                RunLogged([&] { GetArtistName(data->ArtistID, artist); });
            w->SetSearchText(WebSearchText(artist, node->Text, data->Sampler));
        } else if (data->ArtistID != -1 && !data->IsFolder) {
            hint = Tr("Es werden alle Alben des aktuell markierten Interpreten verarbeitet.");
        } else {
            hint = Tr("Es werden alle Alben des aktuell markierten Ordners verarbeitet.");
        }
        QStringList ids;
        bool allPreview = true, allDeleted = true;
        TMP3Explorer::CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
        for (const QString& id : ids)
            w->AlbumIds << id.toInt();
        // A node without albums leaves AlbumIds empty, which stands for the whole library, so the
        // hint is set back to match. Otherwise an artist or folder hint gets the count, for
        // example " (1 Album)" or " (12 Alben)".
        if (ids.isEmpty())
            hint = Tr("Es werden alle Alben der Datenbank verarbeitet.");
        else if (data->AlbumID == -1)
            hint += QStringLiteral(" (") + (ids.size() == 1 ? Tr("1 Album") : Tr("%1 Alben").arg(QLocale().toString(ids.size()))) +
                    QLatin1Char(')');
    }
    w->LabelHint->setText(hint);
    e->BeginTrans();
    w->exec();
    PicturePanelReload(form);
    if (w->ImportedCount() > 0)
        RunLogged([e] { e->RefreshTree(); });
}

// The wizard for the album of the title in the details panel.
void SearchCoversOfShownTitle(TMainForm& form)
{
    const TMP3Item* title = PicturePanelTitle(form);
    if (!title || title->AlbumID < 0)
        return;
    if (TMP3Explorer* e = MainExplorer(form)) {
        e->EndEditNodes();
        e->BeginTrans();
    }
    auto w = MakeWizard(form);
    w->SetWebSearchOnly(true);
    w->SetSearchText(WebSearchText(title->ArtistName, title->AlbumName, title->Sampler));
    w->AlbumIds = {title->AlbumID};
    w->LabelHint->setText(Tr("Es wird das aktuell markierte Album verarbeitet."));
    w->CloseWhenDone = true;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        w->TimerAutostart->Start();
    w->exec();
    if (w->ImportedCount() == 0)
        form.ShowStatus(Tr("Keine Bilder gefunden."));
    PicturePanelReload(form);
}

// Plain copies of the focused node's values. SearchAmazon uses them after waits and dialogs that
// handle events, when a pointer into the tree might no longer be valid. -1 stands for no id.
struct TFocusedAlbum {
    int AlbumId = -1;
    int ArtistId = -1;
    int FolderId = -1;
    bool Sampler = false;
};

// Returns false and leaves album as it was when there is no explorer, no focused node, no node
// data, or the node is not an album.
bool FocusedTreeAlbum(TMainForm& form, TFocusedAlbum& album)
{
    TMP3Explorer* e = MainExplorer(form);
    const TExplorerNode* node = e ? e->Tree()->Focused() : nullptr;
    const TNodeData* d = node ? node->Data.get() : nullptr;
    if (!d || d->AlbumID == -1)
        return false;
    album.AlbumId = d->AlbumID;
    album.ArtistId = d->ArtistID;
    album.FolderId = d->ID;
    album.Sampler = d->Sampler;
    return true;
}

// Lets the user choose the album's product; the chosen ASIN (stored when it
// changed), or the stored one.
QString SelectASIN(TMainForm& form, int albumId, bool compilation)
{
    // The two statements deliver the same three columns, so the code below need not know which one
    // ran. A compilation takes an empty artist name and skips the join, which would demand a
    // current artist row.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = compilation ? QStringLiteral("select '' as artistname, albumname, asin from album where albumid = ? and main=1 and deleted=0")
                         : QStringLiteral("select artist.artistname, album.albumname, album.asin from artist, album where album.albumid = ? "
                                          "and album.main=1 and album.deleted=0 and artist.artistid=album.artistid and artist.main=1 "
                                          "and artist.deleted=0");
    q->Params = {albumId};
    q->Open();
    if (q->Eof())
        throw EMelomark(QStringLiteral("Albumn ot found"));
    const QString stored = q->FieldByName(QStringLiteral("asin"))->AsString();
    // From here on each early return hands back the stored ASIN, so the caller sees an unchanged
    // value when the user cancels or the search does not run.
    QString result = stored;
    std::unique_ptr<TSearchAmazonAlbumForm> d(CreateMmkForm<TSearchAmazonAlbumForm>(&form));
    if (!d->Searcher().Services.HasAmazonAccount()) {
        ShowWarning(AmazonKeyMissingText());
        return result;
    }
    {
        // The shop is asked before the dialog shows, with the window alive:
        // the status bar's Cancel ends the search.
        TSearchAmazonAlbumForm* searching = d.get();
        // The wait object lives only for this block, so it is gone before the dialog runs and
        // before d, which its cancel function points to, is destroyed.
        TOnlineWait wait(form, [searching] { searching->CancelSearch(); });
        d->Search(q->FieldByName(QStringLiteral("artistname"))->AsString(), q->FieldByName(QStringLiteral("albumname"))->AsString());
    }
    // The main window closed meanwhile: the program ends.
    if (IsApplicationTerminating())
        return result;
    if (d->SearchCancelled()) {
        form.ShowStatus(Tr("Suchlauf wurde abgebrochen."));
        return result;
    }
    d->SelectASIN(stored);
    if (d->exec() != QDialog::Accepted)
        return result;
    result = d->GetSelectedASIN();
    // An empty choice does not clear a stored ASIN, and choosing the same one again writes
    // nothing.
    if (!result.isEmpty() && result != stored) {
        auto u = CreateQuery(TQueryMode::Editable);
        u->SQL = QStringLiteral("update album set asin = ? where albumid = ? and main=1 and deleted = 0");
        u->Params = {result, albumId};
        u->ExecSQL();
    }
    return result;
}

void SearchAmazon(TMainForm& form)
{
    TFocusedAlbum album;
    // The shop's data belong to one album: another node has none to look up.
    if (!FocusedTreeAlbum(form, album)) {
        ShowMessage(Tr("Bitte wählen Sie in der Baumansicht das Album aus, dessen Daten gesucht werden sollen."));
        return;
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select asin from album where albumid = ? and main=1 and deleted=0");
    q->Params = {album.AlbumId};
    q->Open();
    if (q->Eof())
        throw EMelomark(QStringLiteral("Albumn ot found"));
    QString asin = q->Fields(0)->AsString();
    if (asin.isEmpty())
        asin = SelectASIN(form, album.AlbumId, album.Sampler);
    if (asin.isEmpty() || IsApplicationTerminating())
        return;
    std::unique_ptr<TSearchAmazonAlbumResultForm> d(CreateMmkForm<TSearchAmazonAlbumResultForm>(&form));
    {
        TSearchAmazonAlbumResultForm* searching = d.get();
        TOnlineWait wait(form, [searching] { searching->CancelSearch(); });
        d->SearchAlbum(asin.toLatin1(), 0);
    }
    if (IsApplicationTerminating())
        return;
    if (d->SearchCancelled()) {
        form.ShowStatus(Tr("Suchlauf wurde abgebrochen."));
        return;
    }
    if (d->exec() != QDialog::Accepted)
        return;
    const TAmazonCDItem* disc = d->GetSelectedResult();
    if (!disc)
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    // Opened before the first rename, so that the explorer's transaction is there when the changes
    // begin.
    e->BeginTrans();
    TMerge merge;
    auto titles = CreateQuery(TQueryMode::ReadOnly);
    titles->SQL = QStringLiteral("select trackid, tracknumber, trackname from title where albumid = ? and main=1 and deleted=0 order by tracknumber");
    titles->Params = {album.AlbumId};
    titles->Open();
    // The rows are read to the end before the first rename, so no rename writes to the title table
    // while the query is still walking through it.
    QList<QPair<QString, int>> list;
    for (; !titles->Eof(); titles->Next())
        list << qMakePair(titles->Fields(2)->AsString(), titles->Fields(0)->AsInteger());
    // Titles and tracks are paired by position, not by number: the first entry of Tracks goes to
    // the title with the lowest track number. With 10 titles and 12 tracks n is 10 and the last
    // two tracks are left out.
    const int n = std::min<int>(int(list.size()), int(disc->Tracks.size()));
    for (int i = 0; i < n; ++i) {
        form.ShowProgress(i + 1, n);
        const TAmazonTrackItem& t = disc->Tracks[i];
        if (list[i].first != t.Title)
            merge.RenameTitle(list[i].second, album.FolderId, t.Title, t.TrackNumber, -1, QString(), QString(), -1);
    }
    form.ShowProgress(-1, -1);
    bool reload = false;
    QString albumName;
    bool sampler = false;
    GetAlbumNameAndSampler(album.AlbumId, sampler, albumName);
    if (albumName != d->sAlbum->text()) {
        merge.RenameAlbum(album.ArtistId, album.AlbumId, album.FolderId, d->sAlbum->text(), album.Sampler, false, true, false);
        reload = true;
    }
    QString artistName;
    if (album.ArtistId != -1)
        GetArtistName(album.ArtistId, artistName);
    if (!album.Sampler && album.ArtistId != -1 && artistName != d->sArtist->text()) {
        merge.RenameArtist(album.ArtistId, album.FolderId, d->sArtist->text(), false);
        reload = true;
    }
    LibraryEvents().PreviewAlbums({album.AlbumId});
    Q_UNUSED(reload);
    RunLogged([e] { e->RefreshTree(); });
}

// The CD rip dialog's cover search: one album, the wizard's sources, the
// pictures kept until the dialog has taken them.
QStringList SearchCoversForRip(const QString& album, const QString& artist)
{
    // The sources of the cover search wizard; the web search's words are not used here.
    const TSearchAlbumCoverOptions o = TSearchAlbumCoverOptions::Load(QString());
    std::unique_ptr<TGetAlbumCoverThread> t = std::make_unique<TGetAlbumCoverThread>(
        GlobalSettings() ? GlobalSettings()->ProxyServer : QString(), GlobalSettings() ? GlobalSettings()->ProxyPort : 0);
    t->UseLastFM = o.SearchLastFM;
    t->UseDiscogs = o.SearchDiscogs;
    t->UseCoverArtArchive = false;
    t->SetUseAmazon(o.SearchAmazon);
    t->SetUseGoogle(o.SearchGoogle);
    // One more than the configured count, which is held to 0 to 5, and at least 2: a count of 0 or
    // 1 gives 2, 3 gives 4, and 9 is cut to 5 and gives 6.
    t->ImageCount = std::max(2, std::clamp(o.SearchCount, 0, 5) + 1);
    t->KeepImages = true;
    t->Search(QByteArray(), artist, -1, -1, album);
    // The call holds its caller until the search ends, yet keeps handling events so that the
    // windows stay responsive. At program end it stops early and returns the files known so far.
    while (!t->Finished() && !IsApplicationTerminating()) {
        TMkThread::WaitForSynchronize(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QStringList files;
    for (int i = 0; i < t->Count(); ++i)
        files << t->GetImageFileName(i);
    // The file names are copied before this point, because the thread object is given up here. It
    // goes through its own Free instead of the unique_ptr's delete.
    TMkThread* raw = t.release();
    raw->Free();
    return files;
}

} // namespace

void InstallCoverActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("Albencoversuchen1"), [&form] { RunLogged([&] { SearchCoversOfNode(form); }); });
    for (const char* name : {"acSearchCover", "SucheAlbumCoverbeiGoogle1"})
        form.SetActionHandler(QLatin1String(name), [&form] { RunLogged([&] { SearchCoversOfShownTitle(form); }); });
    // Not wrapped in RunLogged, unlike the cover searches: an EMelomark from SelectASIN, or from
    // SearchAmazon below, passes on to whoever runs the action.
    form.SetActionHandler(QStringLiteral("acSelectASIN"), [&form] {
        TFocusedAlbum album;
        if (FocusedTreeAlbum(form, album))
            SelectASIN(form, album.AlbumId, album.Sampler);
    });
    form.SetActionHandler(QStringLiteral("acSearchAmazon"), [&form] { SearchAmazon(form); });
    TCDRipForm::CoverSearchHook = SearchCoversForRip;
}
