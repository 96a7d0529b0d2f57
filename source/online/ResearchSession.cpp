// The research session: modes and their client, the searches (library and
// online) and the artists and albums derived from their results.
#include "online/ResearchSession.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "online/Discogs.h"
#include "online/OnlineSettings.h"
#include "online/ResearchText.h"
#include "online/ThMusicBrainz.h"

#include <QCoreApplication>

namespace {

const char* const kSender = "TMBResearchForm";

const TTranslator Tr("TMBResearchForm");

QString WaitingText() { return Tr("Warte auf Antwort von MusicBrainz..."); }

} // namespace

bool TResearchFields::HasDetail() const
{
    for (const QString* f : {&Genre, &FileName, &Year, &BPM, &Rating, &Orchestra, &Conductor, &Lyrics, &Comment, &Composer})
        if (!f->trimmed().isEmpty())
            return true;
    return false;
}

TResearchSession::TCacheSwitch::TCacheSwitch(TResearchSession& s) : m_client(s.m_client.get()), m_saved(m_client->IgnoreCachedAnswers)
{
    bool bypass = false;
    try {
        bypass = s.BypassCache && s.BypassCache();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reading the cache switch"), &e);
    }
    m_client->IgnoreCachedAnswers = !s.UseCache || bypass;
}

TResearchSession::TBusyScope::TBusyScope(TResearchSession& s) : m_session(s)
{
    s.m_busy = true;
    if (s.OnBusy)
        s.OnBusy(true);
}

TResearchSession::TBusyScope::~TBusyScope()
{
    m_session.m_busy = false;
    if (m_session.OnBusy)
        RunLogged([this] { m_session.OnBusy(false); });
}

TResearchSession::TResearchSession(TClientFactory clientFactory) : m_makeClient(std::move(clientFactory))
{
    makeClient(false);
}

TResearchSession::~TResearchSession()
{
    if (m_client)
        m_client->Cancel();
}

void TResearchSession::makeClient(bool discogs)
{
    if (m_client)
        m_client->Cancel();
    m_client.reset();
    if (m_makeClient) {
        m_client = m_makeClient(discogs);
    } else if (discogs) {
        m_client = std::make_unique<TDiscogs>();
    } else {
        auto client = std::make_unique<TThMusicBrainz>(
            [this](TThMusicBrainz*) {
                if (m_status == WaitingText())
                    SetStatus(QString());
            },
            [this](TThMusicBrainz*) { SetStatus(WaitingText()); });
        m_client = std::move(client);
    }
    if (!m_client)
        throw EMelomark(QStringLiteral("No catalogue client"));
    if (!m_proxyServer.isEmpty())
        m_client->SetProxyServer(m_proxyServer);
    if (m_proxyPort > 0)
        m_client->SetProxyPort(m_proxyPort);
}

void TResearchSession::SetProxyServer(const QString& host)
{
    m_proxyServer = host;
    m_client->SetProxyServer(host);
}

void TResearchSession::SetProxyPort(int port)
{
    m_proxyPort = port;
    m_client->SetProxyPort(port);
}

void TResearchSession::SetSearchLocal(bool v)
{
    if (v == m_local)
        return;
    m_local = v;
    if (v) {
        SetSearchMusicBrainz(false);
        SetSearchDiscogs(false);
    }
    if (OnModeChanged)
        OnModeChanged();
}

void TResearchSession::SetSearchDiscogs(bool v)
{
    if (v == m_discogs)
        return;
    m_discogs = v;
    makeClient(v);
    if (v) {
        SetSearchLocal(false);
        SetSearchMusicBrainz(false);
        // The title field is off in Discogs mode.
        Fields.Title.clear();
    }
    if (OnModeChanged)
        OnModeChanged();
}

void TResearchSession::SetSearchMusicBrainz(bool v)
{
    if (v == m_musicBrainz)
        return;
    if (v) {
        SetSearchLocal(false);
        SetSearchDiscogs(false);
    }
    m_musicBrainz = v;
    if (OnModeChanged)
        OnModeChanged();
}

void TResearchSession::SetPhonetic(bool v)
{
    m_phonetic = v;
    if (OnModeChanged)
        OnModeChanged();
}

QString TResearchSession::ModeCaption() const
{
    if (m_local)
        return m_phonetic ? Tr("Lokale Datenbank phonetisch durchsuchen") : Tr("Lokale Datenbank durchsuchen");
    return m_discogs ? Tr("Discogs online-Recherche") : Tr("MusicBrainz online-Recherche");
}

void TResearchSession::SetStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    if (OnStatusChanged)
        OnStatusChanged();
}

void TResearchSession::ShowHitCountHint() { SetStatus(HitCountHintText(m_client->ResultCount, m_client->ReportedCount)); }

void TResearchSession::message(TQuestionKind kind, const QString& text, TResearchField field)
{
    if (OnMessage) {
        OnMessage(kind, text, field);
        return;
    }
    MessageBoxQuestion(text, kind, {qbOK});
}

void TResearchSession::clearResults()
{
    // The rows refer to the items: they go first.
    ArtistRows.clear();
    AlbumRows.clear();
    TitleRows.clear();
    for (int& f : m_focus)
        f = -1;
    m_shownTitles = nullptr;
    for (int list : {rlArtists, rlAlbums, rlTitles})
        rowsChanged(list);
    Titles.Clear();
    Albums.Clear();
    Artists.Clear();
    m_libraryResults = false;
}

bool TResearchSession::Search()
{
    if (m_busy)
        return false;
    if (m_local)
        return SearchLocal();
    TCacheSwitch cache(*this);
    m_client->StatusFilter = TOnlineSettings::Current().OfficialAlbumsOnly ? 1 : 0;
    return SearchOnline();
}

bool TResearchSession::SearchLocal()
{
    if (m_busy)
        return false;
    TBusyScope busy(*this);
    SetStatus(QString());
    m_searchCondition = TBoundSql();
    const TResearchFields& f = Fields;
    bool phonetic = false;
    const QString artistText = WildcardsToLike(f.Artist.trimmed(), &phonetic);
    const QString albumText = WildcardsToLike(f.Album.trimmed(), &phonetic);
    QString title = WildcardsToLike(f.Title.trimmed(), &phonetic);
    // A "~" in any field that takes wildcards asks for the phonetic search
    // (genre and tag expressions give "~" meanings of their own).
    for (const QString* d : {&f.Conductor, &f.Orchestra, &f.Composer, &f.Lyrics, &f.Comment, &f.FileName})
        WildcardsToLike(*d, &phonetic);
    if (phonetic)
        SetPhonetic(true);
    QString artist = artistText, album = albumText;
    const bool detail = f.HasDetail();
    if (m_phonetic && (HasWildcard(artist) || HasWildcard(album) || HasWildcard(title))) {
        message(TQuestionKind::Information, Tr("Platzhalter (* oder ?) werden bei der phonetischen Suche nicht unterstützt."));
        return false;
    }
    if (artist.isEmpty() && album.isEmpty() && title.isEmpty() && f.Tags.trimmed().isEmpty() && !detail) {
        message(TQuestionKind::Information, Tr("Bitte geben Sie mindestens einen Suchbegriff an."));
        return false;
    }
    if (!m_phonetic) {
        artist = MakeLikePattern(artist);
        album = MakeLikePattern(album);
        if (!title.startsWith(QLatin1Char('"')))
            title = MakeLikePattern(title);
    }
    clearResults();
    m_libraryResults = true;
    try {
        if (!title.isEmpty() || !f.Tags.trimmed().isEmpty() || detail) {
            QueryTitles(artist, album, title, Titles);
            DeriveArtistsAndAlbums();
        } else if (!album.isEmpty()) {
            QueryAlbums(artist, album, Albums);
            if (!Albums.IsEmpty())
                DeriveArtists();
        } else {
            QueryArtists(artist, Artists);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SearchLocal"), &e);
        clearResults();
        message(TQuestionKind::Error, Tr("Die Suche ist fehlgeschlagen: %1").arg(QString::fromUtf8(e.what())));
        ShowResults();
        return false;
    }
    ShowResults();
    return true;
}

bool TResearchSession::SearchOnline()
{
    if (m_busy)
        return false;
    TBusyScope busy(*this);
    m_searchCondition = TBoundSql();
    SetStatus(QString());
    auto prepare = [](const QString& text) {
        QString s = RemoveDoubleSpaces(text.trimmed());
        while (s.endsWith(QLatin1Char('?')))
            s.chop(1);
        // "Lanterns ?" would otherwise send a trailing blank.
        return s.trimmed();
    };
    const QString artist = prepare(Fields.Artist);
    const QString album = prepare(Fields.Album);
    const QString title = m_discogs ? QString() : prepare(Fields.Title);
    // The barcode field is MusicBrainz's; its blanks and hyphens are typing
    // aids, not part of the code.
    QString barcode;
    if (m_musicBrainz) {
        barcode = Fields.Barcode;
        barcode.remove(QLatin1Char(' '));
        barcode.remove(QLatin1Char('-'));
    }
    if (artist.isEmpty() && album.isEmpty() && title.isEmpty() && barcode.isEmpty()) {
        message(TQuestionKind::Error, Tr("Bitte geben Sie mindestens einen Suchbegriff an."));
        return false;
    }
    if (barcode.isEmpty()) {
        const QList<QPair<QString, TResearchField>> typed{{Fields.Artist.trimmed(), TResearchField::Artist},
                                                          {Fields.Album.trimmed(), TResearchField::Album},
                                                          {m_discogs ? QString() : Fields.Title.trimmed(), TResearchField::Title}};
        for (const auto& [text, field] : typed) {
            if (text.startsWith(QLatin1Char('*')) || text.startsWith(QLatin1Char('?'))) {
                message(TQuestionKind::Error, Tr("Das erste Zeichen darf kein Platzhalter (* oder ?) sein."), field);
                return false;
            }
        }
        int n = 0;
        for (const QString* v : {&artist, &album, &title})
            if (!v->isEmpty())
                ++n;
        if (n >= 2 && (TMusicBrainz::ContainsWildcards(artist) || TMusicBrainz::ContainsWildcards(album) || TMusicBrainz::ContainsWildcards(title))) {
            message(TQuestionKind::Error,
                    Tr("Eine Suche mit Platzhaltern (* oder ?) wird von MusicBrainz nur für eine einzelene Suchbedingung unterstützt."));
            return false;
        }
    }
    m_client->Cancel();
    bool ok = false;
    try {
        if (barcode.isEmpty() && !title.isEmpty()) {
            TTrackList found;
            if (!artist.isEmpty())
                ok = m_client->SearchRecordingOfArtist(artist, title, 100, found);
            else if (!album.isEmpty())
                ok = m_client->SearchAlbumRecording(album, title, 100, found);
            else
                ok = m_client->SearchTrack(title, found, 100);
            if (ok) {
                ShowHitCountHint();
                clearResults();
                MoveItems(found, Titles);
                DeriveArtistsAndAlbums();
            }
        } else {
            TAlbumList albums;
            TArtistList artists;
            if (!barcode.isEmpty())
                ok = m_client->SearchBarcode(barcode, albums, 25);
            else if (artist.isEmpty())
                ok = m_client->SearchAlbum(album, albums, 100);
            else if (!album.isEmpty())
                ok = m_client->SearchAlbumOfArtist(artist, album, 100, albums);
            else
                ok = m_client->SearchArtist(artist, artists, 100);
            if (ok) {
                clearResults();
                if (!albums.IsEmpty()) {
                    ShowHitCountHint();
                    MoveItems(albums, Albums);
                }
                MoveItems(artists, Artists);
                if (!Albums.IsEmpty())
                    DeriveArtists();
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SearchOnline"), &e);
        message(TQuestionKind::Error, QString::fromUtf8(e.what()));
        return false;
    }
    if (ok) {
        ShowResults();
    } else if (MainWindowHandle() && !m_client->LastError.isEmpty()) {
        // With a main window the client reported its error only as a status
        // text; without one it has shown it already.
        message(TQuestionKind::Error, m_client->LastError);
    }
    return ok;
}

void TResearchSession::DeriveArtistsAndAlbums()
{
    Artists.Clear();
    Albums.Clear();
    for (const TTrackItem* t : Titles) {
        if (!Artists.ContainsID(t->ArtistID)) {
            auto* a = new TArtistItem(t->ArtistID);
            a->Name = t->ArtistName;
            a->Disambiguation = t->ArtistComment;
            a->Score = t->Score;
            a->RefID = TitleLibraryArtistID(*t);
            Artists.Add(a);
        }
        if (!Albums.ContainsID(t->ReleaseID)) {
            auto* al = new TAlbumItem(t->ReleaseID);
            al->Title = t->AlbumTitle;
            al->TrackCount = t->TrackCount;
            al->Score = t->Score;
            al->ReleaseKind = t->ReleaseKind;
            al->ArtistName = t->ArtistName;
            al->ArtistID = t->ArtistID;
            al->Releases->CopyFrom(*t->Releases);
            bool isNumber = false;
            const int id = t->ReleaseID.toInt(&isNumber);
            al->LibraryAlbumID = isNumber ? id : -1;
            al->LibraryArtistID = TitleLibraryArtistID(*t);
            Albums.Add(al);
        }
    }
    m_client->FilterAlbums(Albums);
}

void TResearchSession::DeriveArtists()
{
    Artists.Clear();
    for (const TAlbumItem* al : Albums) {
        // An album without an artist credit gives no artist row (it would
        // be a blank one).
        if (al->ArtistID == QLatin1String("-1") || (al->ArtistID.isEmpty() && al->ArtistName.isEmpty()) || Artists.ContainsID(al->ArtistID))
            continue;
        auto* a = new TArtistItem(al->ArtistID);
        a->Name = al->ArtistName;
        a->RefID = al->LibraryArtistID;
        a->Score = al->Score;
        Artists.Add(a);
    }
}
