// Compilation resolution: candidate scoring and layout, library and recorded
// MusicBrainz candidates, and the assignment of titles to their albums.
#include "BatchRows.h"
#include "editing/ResolveSampler.h"
#include "online/OnlineResults.h"

using namespace batchtest;

namespace {

// Runs the compilation resolver against a small library and canned online answers, and checks
// scores, candidate lists and the rows left in the database. The records here are what the fake
// source hands out; the resolver takes ownership of that source, so a test fills it first and
// keeps a raw pointer to read its call count later. The database tests share one fixture with a
// compilation (album 20) and an artist's own album (21). ResolveAlbum just collects candidates and
// a later assign call moves the title, while ResolveFolder does both.
struct TRecordedRelease {
    QString title, type, artist, recording;
    int score;
    int seconds;
};

// Ignores the title and length it is asked about and returns its lists unfiltered, so whatever is
// missing from the candidates was dropped by the resolver itself.
class TRecordedSource : public TSamplerOnlineSource {
public:
    QList<QPair<QString, int>> Tracks; // artist, score
    QList<TRecordedRelease> Releases;
    // Counts both kinds of query together, so 0 shows that neither lookup went out.
    int Calls = 0;
    QString AskedArtist;
    bool SearchTrack(const QString&, int, TTrackList& list) override
    {
        ++Calls;
        for (const auto& [artist, score] : Tracks) {
            auto* t = new TTrackItem(QString());
            t->ArtistName = artist;
            t->Score = score;
            list.Add(t);
        }
        // An empty list is still reported as a success: a test without recorded tracks stands for
        // a search that found nothing, not for one that failed.
        return true;
    }
    bool FindAlbumsOfRecording(const QString& artist, const QString&, int, TAlbumList& list) override
    {
        ++Calls;
        AskedArtist = artist;
        for (const TRecordedRelease& r : Releases) {
            auto* a = new TAlbumItem(QString());
            a->Title = r.title;
            a->ReleaseKind = r.type;
            a->ArtistName = r.artist;
            a->MatchedTitle = r.recording;
            a->Score = r.score;
            // Durations are fractions of a day: 200 seconds become 200 / 86400, about 0.00231.
            a->Duration = r.seconds / 86400.0;
            list.Add(a);
        }
        return true;
    }
};

TEST(SamplerScore, ReleaseScoresAndEntryTexts)
{
    // The type text lowers the match score: 100 stays 100 for an official album but falls to 77
    // for a single and to 10 for a promotion.
    struct {
        int score;
        const char* type;
        int expected;
    } cases[] = {{100, "Single, Official", 77}, {100, "Compilation Live", 31}, {100, "Album, Official", 100},
                 {90, "EP", 64}, {100, "Bootleg", 33}, {100, "Other, Promotion", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(TResolveSampler::ReleaseScore(c.score, QLatin1String(c.type)), c.expected) << c.type;

    EXPECT_EQ(TResolveSampler::EntryText(QStringLiteral("Hits"), 87), QStringLiteral("Hits\t (87%)"));
    // Reading an entry back must cope with text that has no percentage: a bracket without a number
    // counts as 0, and the name ends at the tab. The separator row holds no name, so the caller's
    // fallback is returned.
    struct {
        const char* text;
        int score;
        const char* name;
    } entries[] = {{"Hits\t (87%)", 87, "Hits"}, {"Mein Album\t (benutzerdefiniert)", 0, "Mein Album"},
                   {"----------", 0, "?"}, {"X\t (abc%)", 0, "X"}};
    for (const auto& e : entries) {
        EXPECT_EQ(TResolveSampler::EntryScore(QLatin1String(e.text)), e.score) << e.text;
        EXPECT_EQ(TResolveSampler::EntryName(QLatin1String(e.text), QStringLiteral("?")), QLatin1String(e.name)) << e.text;
    }
}

TSamplerCandidates Entries(const QList<QPair<QString, int>>& list)
{
    TSamplerCandidates r;
    // The second member is the same for all entries, so the orders expected below rest on the text
    // and its score alone.
    for (const auto& [name, score] : list)
        r.append({TResolveSampler::EntryText(name, score), 1});
    return r;
}

QStringList Texts(const TSamplerCandidates& list)
{
    QStringList r;
    // Shortens an entry to name:score, such as Hits:87. An entry without a tab, like the
    // separator, is printed bare, which makes it visible in the joined string.
    for (const auto& c : list)
        r << c.Text.section(QLatin1Char('\t'), 0, 0) + (c.Text.contains(QLatin1Char('\t')) ? QLatin1Char(':') + QString::number(TResolveSampler::EntryScore(c.Text)) : QString());
    return r;
}

TEST(SamplerScore, CandidateLayout)
{
    // Seven entries give 3 + 1 + 7 = 11 rows: the best ones are repeated on top, not moved, so
    // they appear again in the sorted part.
    auto seven = Entries({{"G", 10}, {"B", 90}, {"F", 50}, {"A", 90}, {"E", 70}, {"C", 20}, {"D", 30}});
    TResolveSampler::LayoutAlbums(seven);
    // The three best (ties: the later in text order first), the separator, all sorted.
    EXPECT_EQ(Texts(seven).join(QLatin1Char(' ')), QStringLiteral("B:90 A:90 E:70 ---------- A:90 B:90 C:20 D:30 E:70 F:50 G:10"));
    // With nine entries the top block holds five instead of three: 5 + 1 + 9 = 15 rows.
    auto nine = Entries({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}, {"h", 8}, {"i", 9}});
    TResolveSampler::LayoutAlbums(nine);
    EXPECT_EQ(Texts(nine).mid(0, 6).join(QLatin1Char(' ')), QStringLiteral("i:9 h:8 g:7 f:6 e:5 ----------"));
    EXPECT_EQ(nine.size(), 15);
    // Five entries are left as they came, without a separator and unsorted, as b before a shows.
    auto five = Entries({{"b", 1}, {"a", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
    TResolveSampler::LayoutAlbums(five);
    EXPECT_EQ(Texts(five).join(QLatin1Char(' ')), QStringLiteral("b:1 a:2 c:3 d:4 e:5"));

    // Six artists are enough for a top block of three, 3 + 1 + 6 = 10 rows.
    auto artists = Entries({{"Zed", 90}, {"Amy", 80}, {"Bob", 70}, {"Cat", 60}, {"Dan", 50}, {"Eve", 40}});
    TResolveSampler::LayoutArtists(artists);
    EXPECT_EQ(Texts(artists).join(QLatin1Char(' ')), QStringLiteral("Zed:90 Amy:80 Bob:70 ---------- Amy:80 Bob:70 Cat:60 Dan:50 Eve:40 Zed:90"));
    // On a tie the first entry wins: b and c both have 100, and the index of b is returned.
    EXPECT_EQ(TResolveSampler::BestIndex(Entries({{"a", 50}, {"b", 100}, {"c", 100}})), 1);
}

struct Sampler : BatchRows {
    void SetUp() override
    {
        BatchRows::SetUp();
        // Folder 1 stays because it is the parent of the two folders added next.
        Exec(QStringLiteral("delete from folders where folderid <> 1"));
        Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, SamplerFolder, deleted) values (2, 'Compilations', 1, 1, 0)"));
        Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, SamplerFolder, deleted) values (3, 'Rock', 1, 0, 0)"));
        Artist(1, QStringLiteral("Various Artists"));
        Artist(2, QStringLiteral("Anna"));
        Artist(3, QStringLiteral("Bert"));
        Album(20, 1, QStringLiteral("Hits 2020"));
        // The compilation has no artist of its own (-1), which lets the last test tell it from an
        // album of the same name under a real artist.
        Exec(QStringLiteral("update album set sampler = 1, folderid = 2, artistid = -1 where albumid = 20"));
        Album(21, 2, QStringLiteral("Annas Album"));
        Exec(QStringLiteral("update album set folderid = 3 where albumid = 21"));
    }
};

TEST_F(Sampler, LibraryMatchSkipsTheWebAndAssignsToTheArtistsAlbum)
{
    Title(2, 21, QStringLiteral("Sommerlied"), 1);
    // Differs from the title on album 21 in case alone, which still counts as a full match of 100
    // and makes an online lookup needless.
    const int t = Title(2, 20, QStringLiteral("SOMMERLIED"), 1);
    TResolveSampler r;
    auto src = std::make_unique<TRecordedSource>();
    TRecordedSource* s = src.get();
    r.Online = std::move(src);
    r.ResolveAlbum(20);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(s->Calls, 0);
    EXPECT_EQ(Texts(r.AlbumCandidates(0)).join(QLatin1Char(' ')), QStringLiteral("Annas Album:100 Unbekanntes Album:0"));
    // The folder comes from the matched album 21, not from folder 2 where the compilation lies.
    EXPECT_EQ(r.TargetFolder(0), 3);
    EXPECT_EQ(Texts(r.ArtistCandidates(0)).join(QLatin1Char(' ')), QStringLiteral("Anna:100"));
    r.AssignAll();
    // The title left the compilation; on the artist's album it meets its twin,
    // which the merge engine keeps once.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = 20 and main = 1 and deleted = 0")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) > 0 from title where albumid = 21 and main = 1 and deleted = 0")), QStringLiteral("1"));
    (void)t;
}

TEST_F(Sampler, WeakLibraryMatchAsksTheWebAndFiltersReleases)
{
    Title(2, 21, QStringLiteral("Sommerliedchen"), 1);
    const int t = Title(2, 20, QStringLiteral("Sommerlied"), 1);
    // The releases are measured against these 180 seconds: 200 is accepted and 225 is not, so the
    // limit for a longer recording lies between 20 and 45 seconds.
    Exec(QStringLiteral("update title set duration = %1 where trackid = %2").arg(180.0 / 86400.0).arg(t));
    TResolveSampler r;
    auto src = std::make_unique<TRecordedSource>();
    // Sonne comes twice with different types, so comparing the finished entries, which include the
    // type, would not catch the repeat; the title has to be compared. The first one is kept, and
    // 100 as a single gives 77.
    src->Releases = {{QStringLiteral("Sonne"), QStringLiteral("Single"), QStringLiteral("Anna"), QStringLiteral("Sommerlied"), 100, 200},
                     {QStringLiteral("Zu lang"), QString(), QStringLiteral("Anna"), QStringLiteral("Sommerlied"), 100, 225},
                     {QStringLiteral("Fremd"), QString(), QStringLiteral("Zacharias"), QStringLiteral("Sommerlied"), 100, 180},
                     {QStringLiteral("Anderes Lied"), QString(), QStringLiteral("Anna"), QStringLiteral("Winterreise"), 100, 180},
                     {QStringLiteral("Sonne"), QStringLiteral("Album"), QStringLiteral("Anna"), QStringLiteral("Sommerlied"), 90, 180}};
    TRecordedSource* s = src.get();
    r.Online = std::move(src);
    r.ResolveAlbum(20);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_GT(s->Calls, 0);
    const QStringList texts = Texts(r.AlbumCandidates(0));
    // Online candidates first (the 45-second longer one, a foreign artist,
    // another recording and a repeated title left out), then the library.
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(texts.at(0), QStringLiteral("Sonne, Single:77"));
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("Annas Album:"))) << texts.at(1).toStdString();
    EXPECT_LT(TResolveSampler::EntryScore(r.AlbumCandidates(0).at(1).Text), 96);
    EXPECT_EQ(texts.at(2), QStringLiteral("Unbekanntes Album:0"));

    // Nothing was assigned above, so the title is still on album 20 and can be resolved again.
    // With the switch off, the library album and the catch-all entry remain.
    TResolveSampler off;
    off.UseMusicBrainz = false;
    off.Online = std::make_unique<TRecordedSource>();
    off.ResolveAlbum(20);
    EXPECT_EQ(Texts(off.AlbumCandidates(0)).size(), 2);
}

TEST_F(Sampler, VariousArtistsTitleTakesTheBestRecordingArtistAndReviewAssigns)
{
    const int t = Title(1, 20, QStringLiteral("Nachtflug"), 1);
    TResolveSampler r;
    auto src = std::make_unique<TRecordedSource>();
    // Carla comes with 80 and 70 and is listed once, with 80. Dora has the highest score, so the
    // query for releases asks for her.
    src->Tracks = {{QStringLiteral("Carla"), 80}, {QStringLiteral("Dora"), 95}, {QStringLiteral("Carla"), 70}};
    src->Releases = {{QStringLiteral("Flugzeuge"), QStringLiteral("Album"), QStringLiteral("Dora"), QStringLiteral("Nachtflug"), 88, 0}};
    TRecordedSource* s = src.get();
    r.Online = std::move(src);
    r.ResolveAlbum(20);
    EXPECT_EQ(s->AskedArtist, QStringLiteral("Dora"));
    // The title's own artist stays on the list with 0, so the found artists outrank it.
    EXPECT_EQ(Texts(r.ArtistCandidates(0)).join(QLatin1Char(' ')), QStringLiteral("Various Artists:0 Carla:80 Dora:95"));
    EXPECT_EQ(Texts(r.AlbumCandidates(0)).first(), QStringLiteral("Flugzeuge, Album:88"));
    // The review assigns the title to a new album in another folder.
    r.AssignTitle(0, QString(), 3, QStringLiteral("Neue Platte"));
    // The title was filed under Various Artists and the assignment passed an empty artist name, so
    // the best candidate, Dora with 95, is filled in.
    EXPECT_EQ(Scalar(QStringLiteral("select artist.artistname || '|' || album.albumname || '|' || album.folderid from title, album, artist "
                                    "where title.TrackName = 'Nachtflug' and title.main = 1 and title.deleted = 0 and album.albumid = title.albumid "
                                    "and album.main = 1 and album.deleted = 0 and artist.artistid = title.artistid and artist.main = 1 "
                                    "and artist.deleted = 0")),
              QStringLiteral("Dora|Neue Platte|3"));
    (void)t;
}

TEST_F(Sampler, NoCandidatesGiveTheCurrentAlbumAndFolderRunAssigns)
{
    const int t = Title(3, 20, QStringLiteral("Einsam"), 1);
    TResolveSampler r;
    r.UseMusicBrainz = false;
    r.ResolveFolder(2);
    ASSERT_EQ(r.Count(), 1);
    // With nothing found in the library, the compilation's own name is offered with 50, which
    // beats the catch-all entry with 0.
    EXPECT_EQ(Texts(r.AlbumCandidates(0)).join(QLatin1Char(' ')), QStringLiteral("Hits 2020:50 Unbekanntes Album:0"));
    // The folder run has already assigned the title: its album now belongs to artist 3, not to -1
    // like album 20.
    EXPECT_EQ(Scalar(QStringLiteral("select album.albumname || '|' || album.artistid from title, album where title.TrackName = 'Einsam' and title.main = 1 "
                                    "and title.deleted = 0 and album.albumid = title.albumid and album.main = 1 and album.deleted = 0")),
              QStringLiteral("Hits 2020|3"));
    (void)t;
}

} // namespace
