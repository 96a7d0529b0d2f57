#pragma once
// A library artist with albums and titles, and a catalogue on the fixture
// server written at test time: the albums of one catalogue artist and the
// track list of each release, so synchronisation tests state both sides in
// one place.
#include "OnlineTestSupport.h"
#include "ResearchTestSupport.h"
#include "common/TextLines.h"
#include "core/Registry.h"
#include "online/SyncSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace synctest {

struct Track {
    QString name;
    int seconds;
    int number;
};

struct Release {
    QString id;
    QString title;
    QString date; // "1991-04-22" or empty
    QList<Track> tracks;
};

inline QString Xml(const QString& s) { return s.toHtmlEscaped(); }

// Answers: the albums of artistId, each release's tracks; answerAlbums
// overrides the album-list route (a status or garbage).
class Catalogue {
public:
    Catalogue(const QString& artistId, const QList<Release>& releases) : m_artist(artistId), m_releases(releases)
    {
        m_dir = mmktest::FreshDir(QStringLiteral("sync-catalogue"));
    }
    QJsonArray ExtraRoutes;

    QString Write() const
    {
        QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
                                      "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\"><release-list count=\"%1\" offset=\"0\">")
                           .arg(m_releases.size());
        QJsonArray routes = ExtraRoutes;
        for (const Release& r : m_releases) {
            list += QStringLiteral("<release id=\"%1\" ext:score=\"100\"><title>%2</title><status>Official</status>"
                                   "<release-group><primary-type>Album</primary-type></release-group>%3<country>GB</country>"
                                   "<medium-list count=\"1\"><track-count>%4</track-count><medium><format>CD</format><track-list count=\"%4\"/>"
                                   "</medium></medium-list></release>")
                        .arg(r.id, Xml(r.title), r.date.isEmpty() ? QString() : QStringLiteral("<date>%1</date>").arg(r.date))
                        .arg(r.tracks.size());
            QString tracks;
            int n = 0;
            for (const Track& t : r.tracks)
                tracks += QStringLiteral("<track id=\"%1-t%2\"><position>%3</position><number>%3</number><title>%4</title><length>%5</length></track>")
                              .arg(r.id)
                              .arg(n++)
                              .arg(t.number)
                              .arg(Xml(t.name))
                              .arg(t.seconds * 1000);
            const QString release =
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\"><release id=\"%1\">"
                               "<title>%2</title><artist-credit><name-credit><artist id=\"%3\"><name>Catalogue Artist</name></artist></name-credit>"
                               "</artist-credit><release-group><primary-type>Album</primary-type></release-group>%4<country>GB</country>"
                               "<medium-list count=\"1\"><medium><position>1</position><format>CD</format><track-list count=\"%5\" offset=\"0\">%6"
                               "</track-list></medium></medium-list></release></metadata>")
                    .arg(r.id, Xml(r.title), m_artist, r.date.isEmpty() ? QString() : QStringLiteral("<date>%1</date>").arg(r.date))
                    .arg(r.tracks.size())
                    .arg(tracks);
            WriteFile(QStringLiteral("release-%1.xml").arg(r.id), release.toUtf8());
            routes.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("/ws/2/release/") + r.id},
                                      {QStringLiteral("file"), QStringLiteral("release-%1.xml").arg(r.id)}});
        }
        list += QStringLiteral("</release-list></metadata>");
        WriteFile(QStringLiteral("albums.xml"), list.toUtf8());
        routes.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("/ws/2/release")},
                                  {QStringLiteral("query"), QJsonObject{{QStringLiteral("query"), QStringLiteral("arid:") + m_artist}}},
                                  {QStringLiteral("file"), QStringLiteral("albums.xml")}});
        WriteFile(QStringLiteral("not-xml.html"), "<html><body>Internal error</body></html>");
        WriteFile(QStringLiteral("routes.json"), QJsonDocument(routes).toJson());
        return m_dir + QStringLiteral("/routes.json");
    }
    QString Dir() const { return m_dir; }

private:
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(m_dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "cannot write " << name.toStdString();
        f.write(bytes);
    }
    QString m_artist;
    QList<Release> m_releases;
    QString m_dir;
};

// The library side: artist 1 "The Lanterns" with the albums given (ids from
// 10, titles from 100 in order).
struct LocalAlbum {
    QString name;
    QList<Track> tracks;
};

inline void CreateLibrary(const QList<LocalAlbum>& albums, const QString& artistName = QStringLiteral("The Lanterns"))
{
    using namespace researchtest;
    FreeGlobalConnection();
    QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
    ASSERT_TRUE(OpenConnection());
    AddArtist(1, artistName);
    int albumId = 10, trackId = 100;
    for (const LocalAlbum& a : albums) {
        AddAlbum(albumId, 1, 1, a.name, int(a.tracks.size()));
        for (const Track& t : a.tracks) {
            Exec(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                                "duration, filename, ID3Year) values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                 {trackId, albumId, t.number, t.name, GetNameCI(t.name), GetNameKey(t.name, 1), GetNameKeyList(t.name, 1), t.seconds / 86400.0,
                  QStringLiteral("/music/%1.mp3").arg(trackId)});
            ++trackId;
        }
        ++albumId;
    }
    GlobalConnection->CommitTrans();
}

// Every row the synchronisation may touch, as text, for before/after checks.
inline QStringList LibraryDump()
{
    QStringList rows;
    for (const char* sql :
         {"select 'artist', artistid, ArtistName, mbid, dgid, mbArtistName, dgArtistName, reviewed, ambiguous, main, deleted, preview from artist "
          "order by row_id",
          "select 'album', albumid, AlbumName, mbid, dgid, mbAlbumName, dgAlbumName, mbtype, reviewed, ambiguous, complete, main, deleted, preview "
          "from album order by row_id",
          "select 'title', trackid, albumid, artistid, TrackName, tracknumber, mbid, ID3Year, main, deleted, preview from title order by row_id",
          "select 'more', trackid, artistid, attrib, deleted, preview from moreartists order by row_id"}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QString::fromLatin1(sql);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            QStringList f;
            for (int i = 0; i < q->FieldCount(); ++i)
                f << q->Fields(i)->AsString();
            rows << f.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// A catalogue release id of the fixtures: number n in its last group.
inline QString ReleaseId(int n) { return QStringLiteral("1e000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

using textlines::Rows;

// The library's artist 1 with its albums, stored with the catalogue
// artist's id, and that artist's catalogue served on the fixture server with
// the program's settings pointing at it (for mmkcli runs).
class ServedCatalogue : public ::testing::Test {
protected:
    void Serve(const QList<LocalAlbum>& albums, const QString& artistId, const QList<Release>& releases, const QString& cacheName)
    {
        qputenv("MMK_LOOPBACK_ONLY", "1");
        CreateLibrary(albums);
        researchtest::Exec(QStringLiteral("update artist set mbid = ?, mbArtistName = 'Catalogue Artist' where artistid = 1"), {artistId});
        GlobalConnection->CommitTrans();
        FreeGlobalConnection();
        m_catalogue = std::make_unique<Catalogue>(artistId, releases);
        Restart();
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("MusicBrainzDelay"), 5);
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(cacheName));
    }
    // Serves the catalogue anew (after routes were added to it).
    void Restart()
    {
        m_server.reset();
        m_server = std::make_unique<onlinetest::FixtureServer>(m_catalogue->Write(), m_catalogue->Dir());
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("MusicBrainzURL"), m_server->Root());
    }
    void TearDown() override
    {
        m_server.reset();
        qunsetenv("MMK_LOOPBACK_ONLY");
    }
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<onlinetest::FixtureServer> m_server;
};

} // namespace synctest
