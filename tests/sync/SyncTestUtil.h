#pragma once
// Helpers of the iTunes exchange tests: music fixtures (sox and lame), iTunes
// library files written as text (the XML file iTunes exports, and the library
// of the simulated iTunes, which has the same form), and a scripted question
// service that keeps what a run showed.
#include "import/ImportTestUtil.h"

#include "core/QuestionService.h"
#include "core/Registry.h"
#include "sync/ITunesIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>

namespace synctest {

using importtest::Column;
using importtest::Scalar;

// One track of a library file; empty texts and negative numbers are left out.
struct TTrack {
    int ID = 0;
    QString PersistentID;
    QString Name, Artist, Album, AlbumArtist, Genre, Composer;
    QString Path;           // written as a file URL unless Location is set
    QString Location;       // written as it stands
    int Rating = -1;
    int TrackNumber = -1;
    int DiscNumber = -1;
    int DiscCount = -1;
    int PlayCount = -1;
    bool Compilation = false;
    bool Podcast = false;
    QString Type = QStringLiteral("File");
    QString Category;
};

// A playlist or folder of a library file.
struct TPlaylist {
    int ID = 0;
    QString PersistentID;
    QString Name;
    QString ParentPersistentID;
    bool Folder = false;
    bool Smart = false;
    bool Master = false;
    QList<int> Items;
};

inline QString Esc(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    r.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    r.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return r;
}

// The text of a library file as iTunes writes it.
inline QByteArray LibraryXml(const QList<TTrack>& tracks, const QList<TPlaylist>& playlists = {},
                             const QString& version = QStringLiteral("12.9.5.5"))
{
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Major Version</key><integer>1</integer>\n"
        "\t<key>Application Version</key><string>%1</string>\n"
        "\t<key>Tracks</key>\n\t<dict>\n").arg(version);
    auto str = [&x](const char* key, const QString& v) {
        if (!v.isEmpty())
            x += QStringLiteral("\t\t\t<key>%1</key><string>%2</string>\n").arg(QLatin1String(key), Esc(v));
    };
    auto num = [&x](const char* key, int v) {
        if (v >= 0)
            x += QStringLiteral("\t\t\t<key>%1</key><integer>%2</integer>\n").arg(QLatin1String(key)).arg(v);
    };
    for (const TTrack& t : tracks) {
        x += QStringLiteral("\t\t<key>%1</key>\n\t\t<dict>\n").arg(t.ID);
        num("Track ID", t.ID);
        str("Name", t.Name);
        str("Artist", t.Artist);
        str("Album Artist", t.AlbumArtist);
        str("Album", t.Album);
        str("Genre", t.Genre);
        str("Composer", t.Composer);
        num("Disc Number", t.DiscNumber);
        num("Disc Count", t.DiscCount);
        num("Track Number", t.TrackNumber);
        num("Rating", t.Rating);
        num("Play Count", t.PlayCount);
        if (t.Compilation)
            x += QStringLiteral("\t\t\t<key>Compilation</key><true/>\n");
        if (t.Podcast)
            x += QStringLiteral("\t\t\t<key>Podcast</key><true/>\n");
        str("Persistent ID", t.PersistentID);
        str("Track Type", t.Type);
        str("Category", t.Category);
        str("Location", !t.Location.isEmpty() ? t.Location : (t.Path.isEmpty() ? QString() : MakeITunesLocationURL(t.Path)));
        x += QStringLiteral("\t\t</dict>\n");
    }
    x += QStringLiteral("\t</dict>\n\t<key>Playlists</key>\n");
    x += playlists.isEmpty() ? QStringLiteral("\t<array/>\n") : QStringLiteral("\t<array>\n");
    for (const TPlaylist& p : playlists) {
        x += QStringLiteral("\t\t<dict>\n");
        str("Name", p.Name);
        if (p.Master)
            x += QStringLiteral("\t\t\t<key>Master</key><true/>\n");
        num("Playlist ID", p.ID);
        str("Playlist Persistent ID", p.PersistentID);
        str("Parent Persistent ID", p.ParentPersistentID);
        if (p.Folder)
            x += QStringLiteral("\t\t\t<key>Folder</key><true/>\n");
        if (p.Smart)
            x += QStringLiteral("\t\t\t<key>Smart Info</key><data>AQEAAwAAAAIAAAAZ</data>\n");
        if (!p.Items.isEmpty()) {
            x += QStringLiteral("\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n");
            for (int id : p.Items)
                x += QStringLiteral("\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>%1</integer>\n\t\t\t\t</dict>\n").arg(id);
            x += QStringLiteral("\t\t\t</array>\n");
        }
        x += QStringLiteral("\t\t</dict>\n");
    }
    if (!playlists.isEmpty())
        x += QStringLiteral("\t</array>\n");
    x += QStringLiteral("</dict>\n</plist>\n");
    return x.toUtf8();
}

inline void WriteFile(const QString& file, const QByteArray& data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

inline QByteArray ReadFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The run log "iTunesLog.txt" (UTF-16 with BOM) as lines.
inline QStringList ReadUtf16Lines(const QString& file)
{
    const QByteArray raw = ReadFile(file);
    if (raw.size() < 2)
        return {};
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + 2), (raw.size() - 2) / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The simulated iTunes of the test: its library file, named by the setting.
inline QString UseSimulatedLibrary(const QString& file)
{
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), file);
    return file;
}

// Track i (from 0) of the fixtures: artist Alpha, Bravo, … on the album
// Hits, title "Song i+1", track number i+1, id 101+i, persistent id
// 00000000ABCD01(i+1), and a tone MP3 of those tags at folder/ARTIST.mp3.
inline TTrack ToneTrack(int i, const QString& folder)
{
    static const char* const artists[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};
    TTrack t;
    t.ID = 101 + i;
    t.PersistentID = QStringLiteral("00000000ABCD01%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    t.Artist = QString::fromLatin1(artists[i % 6]);
    t.Album = QStringLiteral("Hits");
    t.Name = QStringLiteral("Song %1").arg(i + 1);
    t.TrackNumber = i + 1;
    t.Path = importtest::ToneMp3(folder + QStringLiteral("/tone.wav"), folder + QLatin1Char('/') + t.Artist + QStringLiteral(".mp3"),
                                 t.Artist, t.Album, t.Name, i + 1);
    return t;
}

// A track of its own at a new MP3 (folder/NAME.mp3).
inline TTrack OtherTrack(int id, const QString& persistentId, const QString& artist, const QString& album,
                         const QString& title, const QString& folder)
{
    TTrack t;
    t.ID = id;
    t.PersistentID = persistentId;
    t.Artist = artist;
    t.Album = album;
    t.Name = title;
    t.Path = importtest::ToneMp3(folder + QStringLiteral("/tone.wav"), folder + QLatin1Char('/') + title + QStringLiteral(".mp3"),
                                 artist, album, title);
    return t;
}

// A scripted question service installed for the scope of a test.
struct Questions {
    std::shared_ptr<TScriptedQuestionService> Service = std::make_shared<TScriptedQuestionService>();
    Questions() { SetQuestionService(Service); }
    ~Questions() { SetQuestionService(nullptr); }
    QStringList Texts() const
    {
        QStringList r;
        for (const TQuestion& q : Service->Asked())
            r << q.Text;
        return r;
    }
};

// A library over a fresh music folder with tone MP3 fixtures.
struct SyncTest : importtest::ToneLibraryTest {
    QString Mp3(const QString& name, const QString& artist, const QString& album, const QString& title, int track = 0)
    {
        return importtest::ToneMp3(dir + QStringLiteral("/tone.wav"), dir + QLatin1Char('/') + name, artist, album, title, track);
    }
    Questions questions;
};

} // namespace synctest
