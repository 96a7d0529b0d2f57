// The fingerprint search: the evaluation of AcoustID answers, the candidate
// lists with their preferred candidate and state, the thread count, and whole
// lookups over library titles against a local stand-in of the service (fpcalc
// computes real fingerprints of generated files; the stand-in answers by the
// duration that fpcalc reports).
#include "AnalysisTestSupport.h"
#include "common/AcoustIDServer.h"
#include "core/test_web_server.h"

#include "analysis/AcoustID.h"
#include "analysis/CalcPuid.h"
#include "analysis/PuidTools.h"
#include "core/Errors.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/WebRequest.h"
#include "import/Merge.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

using namespace analysistest;

namespace {

// ---- answers ---------------------------------------------------------------------------

QJsonObject Artist(const QString& name) { return QJsonObject{{"id", name.toLower() + "-id"}, {"name", name}}; }

// A release of a group with one medium whose first track is the recording.
QJsonObject Group(const QString& type, const QString& release, const QString& releaseId, const QString& artist,
                  const QString& track, int year, const QString& country = QStringLiteral("DE"))
{
    // Year 0 leaves the date key out of the release altogether instead of sending an empty date,
    // which is how the tests get an undated release.
    QJsonObject date;
    if (year > 0)
        date = QJsonObject{{"year", year}, {"month", 5}, {"day", 2}};
    const QJsonObject t{{"title", track}, {"id", "trk-" + releaseId}, {"position", 3}, {"artists", QJsonArray{Artist(artist)}}};
    const QJsonObject medium{{"position", 1}, {"format", "CD"}, {"track_count", 12}, {"tracks", QJsonArray{t}}};
    // The release and its track name the same artist, so the evaluation sees no difference between
    // album artist and track artist.
    QJsonObject rel{{"title", release}, {"id", releaseId}, {"country", country}, {"medium_count", 1},
                    {"artists", QJsonArray{Artist(artist)}}, {"mediums", QJsonArray{medium}}};
    if (year > 0)
        rel.insert("date", date);
    return QJsonObject{{"type", type}, {"releases", QJsonArray{rel}}};
}

// The number of sources is what the evaluation compares between the recordings of a result. The
// duration is in seconds, and callers that test lengths replace it.
QJsonObject Recording(const QString& artist, int sources, const QJsonArray& groups, int seconds = 180)
{
    return QJsonObject{{"sources", sources}, {"duration", seconds}, {"artists", QJsonArray{Artist(artist)}}, {"releasegroups", groups}};
}

QJsonObject Result(const QString& id, double score, const QJsonArray& recordings)
{
    return QJsonObject{{"id", id}, {"score", score}, {"recordings", recordings}};
}

QJsonObject AnswerWithResults(const QJsonArray& results) { return QJsonObject{{"status", "ok"}, {"results", results}}; }

// The ampersand in the key is deliberate: sent without encoding it would end the form value at
// "k3y". The short pauses keep the retry tests quick, and tests that measure spacing or write ids
// to files override the values here.
TAcoustIDSettings TestSettings()
{
    TAcoustIDSettings s;
    s.ClientKey = "k3y&secret";
    s.SpacingMs = 50;
    s.BusyPauseMs = 10;
    s.ApplyMusicbrainzIDs = false;
    s.UserAgent = "Melomark-test";
    return s;
}

bool HaveFpcalc() { return !QStandardPaths::findExecutable(QStringLiteral("fpcalc")).isEmpty(); }

// ---- evaluation tables ---------------------------------------------------------------------

struct EvalCase {
    // One answer and what EvaluateResults must make of it. The reference artist is checked even
    // when nothing is found, since it can be set although no candidate is left.
    const char* name;
    QJsonObject answer;
    bool found;
    QStringList acoustIds; // per candidate
    QString reference;
};

TEST(AcoustIDEvaluation, ScoresSourcesAndKeysDecideTheCandidates)
{
    if (!HaveFpcalc())
        GTEST_SKIP() << "fpcalc missing";
    const QJsonArray album{Group("Album", "First", "r1", "Ann", "Song", 2001)};
    // The first two cases fix the score limit. With a best score of 0.95 the result at 0.70 falls
    // below 0.8 and goes; with a best of 0.6 the limit is 0.6 itself, which still passes, while
    // 0.5 does not. The order of the list matters, because the third case is used again by its
    // index below.
    const QList<EvalCase> cases{
        {"threshold 0.8 of 0.95 and 0.70", AnswerWithResults({Result("a1", 0.95, {Recording("Ann", 3, album)}), Result("a2", 0.70, {Recording("Ann", 3, album)})}),
         true, {"a1"}, "Ann"},
        {"threshold 0.6 of 0.6 and 0.5", AnswerWithResults({Result("a1", 0.6, {Recording("Ann", 9, album)}), Result("a2", 0.5, {Recording("Bob", 9, {Group("Album", "Other", "r9", "Bob", "X", 1999)})})}),
         true, {"a1"}, "Ann"},
        {"sources 1,1,10,12: 10 only as the reference artist",
         AnswerWithResults({Result("a1", 0.9, {Recording("Cid", 1, {Group("Album", "C1", "c1", "Cid", "S", 2000)}),
                                               Recording("Dee", 1, {Group("Album", "D1", "d1", "Dee", "S", 2000)}),
                                               Recording("Eve", 10, {Group("Album", "E1", "e1", "Eve", "S", 2000)}),
                                               Recording("Ann", 12, {Group("Album", "A1", "a1r", "Ann", "S", 2000)})})}),
         true, {"a1"}, "Ann"},
        {"all single sources are accepted",
         AnswerWithResults({Result("a1", 0.9, {Recording("Cid", 1, {Group("Album", "C1", "c1", "Cid", "S", 2000)}),
                                               Recording("Dee", 1, {Group("Album", "D1", "d1", "Dee", "S", 2000)})})}),
         true, {"a1", "a1"}, "Cid"},
        {"no sources at all: relevance 0, nothing divides by zero",
         AnswerWithResults({Result("a1", 0.9, {Recording("Cid", 0, {Group("Album", "C1", "c1", "Cid", "S", 2000)})})}), true, {"a1"}, "Cid"},
        {"empty results", AnswerWithResults({}), false, {}, ""},
        {"two releases differing only by id are one candidate",
         AnswerWithResults({Result("a1", 0.9, {Recording("Ann", 2, {Group("Album", "Same", "r1", "Ann", "S", 2000), Group("Album", "Same", "r2", "Ann", "S", 2000)})})}),
         true, {"a1"}, "Ann"},
        {"a group without releases stops that recording's groups",
         AnswerWithResults({Result("a1", 0.9, {Recording("Ann", 2, {QJsonObject{{"type", "Album"}}, Group("Album", "Later", "r5", "Ann", "S", 2000)})})}),
         false, {}, "Ann"},
    };
    // Each case gets a client of its own, so candidates and the reference artist of one answer
    // cannot show up in the next.
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAcoustID client(TestSettings());
        EXPECT_EQ(client.EvaluateResults(c.answer), c.found);
        QStringList ids;
        // The ids are listed per candidate, not per result: two accepted recordings of result a1
        // give "a1" twice, while two releases that differ only by id give it once.
        for (int i = 0; i < client.Results().Count(); ++i)
            ids << QString::fromLatin1(client.Results().GetItem(i)->AcoustID);
        EXPECT_EQ(ids, c.acoustIds);
        EXPECT_EQ(client.ReferenceArtist(), c.reference);
    }
    // The kept recording of 10 sources in case 3 is Ann's alone (Eve's 10 < C = 12).
    TAcoustID client(TestSettings());
    client.EvaluateResults(cases[2].answer);
    // The count has to be asserted before GetItem(0) is used, or a failed evaluation would read an
    // item that does not exist.
    ASSERT_EQ(client.Results().Count(), 1);
    EXPECT_EQ(client.Results().GetItem(0)->TrackArtistName, QStringLiteral("Ann"));
    EXPECT_DOUBLE_EQ(client.Results().GetItem(0)->Relevance, 1.0);
    // A release without date gives date 0; a dated one its day number.
    TAcoustID dated(TestSettings());
    dated.EvaluateResults(AnswerWithResults({Result("a1", 0.9, {Recording("Ann", 2, {Group("Album", "Old", "r1", "Ann", "S", 0), Group("Single", "New", "r2", "Ann", "S", 2001)})})}));
    ASSERT_EQ(dated.Results().Count(), 2);
    EXPECT_EQ(dated.Results().GetItem(0)->ReleaseDate, 0);
    // The day number counts from 30 December 1899. Group dates its releases 2 May, so the year
    // 2001 gives 37013.
    EXPECT_EQ(dated.Results().GetItem(1)->ReleaseDate, double(QDate(1899, 12, 30).daysTo(QDate(2001, 5, 2))));
}

// A recording's length beyond a day, below zero or beyond any number is no
// length: the candidate has none, nothing wraps around.
TEST(AcoustIDEvaluation, OutOfRangeLengthsAreNoLengths)
{
    if (!HaveFpcalc())
        GTEST_SKIP() << "fpcalc missing";
    // A full day of 86400 s is the last accepted length, and 86401 already counts as none. The
    // text 4294967476 is 2^32 + 180: cut to 32 bits it would pass as a plausible 180 s, so this
    // case shows that the range is checked before any narrowing.
    const struct {
        QJsonValue seconds;
        int kept;
    } cases[] = {{180, 180}, {86400, 86400}, {86401, 0}, {-3, 0}, {1e300, 0}, {QStringLiteral("99999999999"), 0}, {QStringLiteral("4294967476"), 0}};
    for (const auto& c : cases) {
        // A JSON document needs an array or object at its top, so the bare value is wrapped in an
        // array to print it in the trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.seconds}).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject rec = Recording("Ann", 3, {Group("Album", "First", "r1", "Ann", "Song", 2001)});
        // Recording has already set a duration of 180, which this insert replaces.
        rec.insert("duration", c.seconds);
        TAcoustID client(TestSettings());
        ASSERT_TRUE(client.EvaluateResults(AnswerWithResults({Result("a1", 0.95, {rec})})));
        ASSERT_EQ(client.Results().Count(), 1);
        // The candidate holds its length as a fraction of a day. Multiplying by 86400 gives
        // seconds, and rounding removes the error of the division.
        EXPECT_EQ(qRound(client.Results().GetItem(0)->Duration * 86400.0), c.kept);
    }
}

// ---- candidate lists ---------------------------------------------------------------------------

TTrackItem* Track(const QString& artist, const QString& title, const QString& kind, int score)
{
    // The callers pass the new item straight to TTrackList::Add and keep no pointer to it.
    auto* t = new TTrackItem(QString());
    t->ArtistName = artist;
    t->Title = title;
    t->ReleaseKind = kind;
    t->Score = score;
    return t;
}

TEST(FingerprintCandidates, StateOfTheList)
{
    // The state tells how far the candidates agree: 0 for an empty list, 1 for a single candidate,
    // 3 for several with the same artist and title, 4 when only the artists differ, 5 when only
    // the titles differ and 6 when both do. The comparison ignores case, so "ann / SONG" agrees
    // with "Ann / Song".
    struct Case {
        QList<QPair<QString, QString>> tracks;
        int state;
    };
    const QList<Case> cases{
        {{}, 0},
        {{{"Ann", "Song"}}, 1},
        {{{"Ann", "Song"}, {"ann", "SONG"}, {"Ann", "Song"}}, 3},
        {{{"Ann", "Song"}, {"Bob", "Song"}}, 4},
        {{{"Ann", "Song"}, {"Ann", "Other"}}, 5},
        {{{"Ann", "Song"}, {"Bob", "Song"}, {"Ann", "Other"}}, 6},
    };
    for (const Case& c : cases) {
        TTrackList list;
        for (const auto& t : c.tracks)
            list.Add(Track(t.first, t.second, QStringLiteral("Album"), 50));
        EXPECT_EQ(PuidStateOf(list), c.state) << c.tracks.size();
    }
}

TEST(FingerprintCandidates, PreferredCandidate)
{
    struct Cand {
        const char* artist;
        const char* kind;
        int score;
    };
    struct Case {
        const char* name;
        QList<Cand> cands;
        int preferred;
    };
    // The first and fourth case hold the same two candidates in opposite order, and each time the
    // first one is preferred: order counts, not just kind and score. A later EP replaces a single
    // of score 40 but not one of score 60. In the fifth case Ann's score of 10 beats Bob's 95,
    // because only her album matches the wanted artist.
    const QList<Case> cases{
        {"album 60 before single 80", {{"Ann", "Album", 60}, {"Ann", "Single", 80}}, 0},
        {"single 40 then EP 45", {{"Ann", "Single", 40}, {"Ann", "EP", 45}}, 1},
        {"single 60 then EP 70", {{"Ann", "Single", 60}, {"Ann", "EP", 70}}, 0},
        {"single 80 then album 60", {{"Ann", "Single", 80}, {"Ann", "Album", 60}}, 0},
        {"other artists never, unless nothing qualifies", {{"Bob", "Compilation", 90}, {"Bob", "Album", 95}, {"Ann", "Album", 10}}, 2},
        {"nothing qualifies: the first", {{"Bob", "Album", 90}, {"Cid", "Album", 95}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPUIDListItem item;
        item.ArtistName = QStringLiteral("Ann");
        item.Title = QStringLiteral("Song");
        item.Albums = std::make_unique<TAlbumList>();
        int i = 0;
        for (const Cand& k : c.cands) {
            // The running number serves as a distinct id for each album.
            auto* a = new TAlbumItem(QString::number(i++));
            a->ArtistName = QString::fromUtf8(k.artist);
            a->ReleaseKind = QString::fromUtf8(k.kind);
            a->Score = k.score;
            // The release gets an empty id and date 0, which the check of Year below relies on.
            a->Releases->Add(QString(), 0);
            item.Albums->Add(a);
        }
        TTrackList out;
        BuildTrackLists(item, QStringLiteral("Ann"), out);
        // Every album has one release and gives one track, so the index in the output is the index
        // in the case.
        ASSERT_EQ(out.Count(), c.cands.size());
        // Status is 1 for the preferred track and 0 otherwise, so the sum counts the marks. The
        // position is compared only for a marked track; without the final check of the sum, a list
        // with no mark at all would pass.
        int marked = 0;
        for (int j = 0; j < out.Count(); ++j) {
            marked += out[j]->Status;
            if (out[j]->Status == 1) {
                EXPECT_EQ(j, c.preferred);
            }
        }
        EXPECT_EQ(marked, 1);
        EXPECT_EQ(out[0]->Year, 0); // no date: 0, not 1899
    }
}

TEST(FingerprintCandidates, MostFrequentValue)
{
    struct Case {
        QStringList values;
        QString result;
    };
    // A value has to occur at least twice, so three different ones give an empty result. Case is
    // ignored and the first spelling is returned: "Y" and "y" count as two and give "Y". Empty
    // values do not compete, although they occur just as often there. The last case is a tie of
    // two against two, which goes to "a".
    const QList<Case> cases{
        {{"a", "b", "c"}, ""},
        {{"a", "B", "b", "A", "a"}, "a"},
        {{"x", "", "", "Y", "y"}, "Y"},
        {{"b", "a", "a", "b"}, "a"},
    };
    for (const Case& c : cases) {
        TTrackList list;
        for (const QString& v : c.values)
            list.Add(Track(v, QString(), QString(), 0));
        EXPECT_EQ(MostFrequentValue(list, [](const TTrackItem& t) { return t.ArtistName; }), c.result) << c.values.join(',').toStdString();
    }
}

TEST(FingerprintThreads, CountAndPlacement)
{
    struct Case {
        int processors;
        double memory;
        int files;
        int threads;
    };
    // Processors, memory and files each limit the count. One processor allows 2 threads and two
    // allow 4, but eight still give 4. With two processors, memory of 175 is enough for 4 threads
    // and 150 only for 2. Three files never get more than 3 threads.
    const QList<Case> cases{
        {1, 10000, 100, 2}, {2, 175, 100, 4}, {2, 150, 100, 2}, {8, 10000, 100, 4}, {4, 60, 100, 1}, {4, 10000, 3, 3}, {16, 10000, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupThreadCount(c.processors, c.memory, c.files), c.threads) << c.processors << " " << c.memory;
    // Too little memory for even one thread is an error, not a count of 0, and a negative amount
    // is treated the same way.
    EXPECT_THROW(LookupThreadCount(4, 20, 10), EMelomark);
    EXPECT_THROW(LookupThreadCount(4, -1, 10), EMelomark);
    // A mask has one bit per processor. Four threads on four processors get one bit each; on eight
    // they get neighbouring pairs, 3 being bits 0 and 1, and 12 bits 2 and 3. With fewer
    // processors than threads the masks start over: 1, 2, 1, 2.
    EXPECT_EQ(LookupThreadMasks(4, 4), (QList<quint64>{1, 2, 4, 8}));
    EXPECT_EQ(LookupThreadMasks(8, 4), (QList<quint64>{3, 12, 48, 192}));
    EXPECT_EQ(LookupThreadMasks(2, 4), (QList<quint64>{1, 2, 1, 2}));
}

// ---- lookups against the local service ---------------------------------------------------------

using mmktest::AcoustIDServer;

// A generated file of whole seconds (sox), different music per seed; 16-bit
// samples, which every decoder of fpcalc reads (also once copied to FLAC).
QString MusicFile(const QString& name, int seconds, int seed)
{
    return Fixture(QStringLiteral("s16-") + name, [&](const QString& path) {
        // The seed sets a rising tone and a steady one: seed 1 sweeps from 297 to 1031 Hz over a
        // tone of 350 Hz. Tests that use the same name also pass the same length and seed, so that
        // a name stands for one piece of audio.
        const QString from = QString::number(200 + seed * 97), to = QString::number(900 + seed * 131);
        return Tool(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", QString::number(seconds), "sine",
                                            from + "-" + to, "sine", QString::number(300 + seed * 50)});
    });
}

// Sets up the process-wide state a lookup touches: host resolver, HTTP caches, request spacing and
// thread start delay. Each test starts from empty caches, because an answer kept from an earlier
// test would replace the request it wants to count.
struct FingerprintLookupTest : LibraryTest {
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        if (!HaveFpcalc())
            GTEST_SKIP() << "fpcalc missing";
        // Only the loopback address resolves. A lookup with a wrong base address fails here
        // instead of reaching the public service.
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1")
                return false;
            address = host;
            return true;
        });
        // Caches that are still open are released before the new folder is configured, and the
        // fresh folder holds no earlier answers.
        FreeHTTPCaches();
        THTTPCacheConfig config;
        config.cacheFolder = mmktest::FreshDir(QStringLiteral("fp-cache")) + QLatin1Char('/');
        ConfigureHTTPCaches(config);
        MusicRecognitionHTTPCache()->WaitForScan(5000);
        // Found candidates are also kept in this table, so it is emptied as well as the HTTP
        // cache.
        Exec(QStringLiteral("delete from puidcache"));
        // The time of the last request is shared by all clients; without the reset the first
        // request could wait for one made by an earlier test.
        TAcoustID::ResetSpacing();
        TPUIDHelper::ThreadStartDelayMs = 0;
    }
    void TearDown() override
    {
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
        LibraryTest::TearDown();
    }

    // Runs a job over the titles and waits for its end.
    std::unique_ptr<TPUIDHelper> RunJob(const QList<int>& ids, const TAcoustIDSettings& settings, const QStringList& names = {},
                                        TPuidErrorHandler onError = nullptr)
    {
        // Names and ids are parallel lists. Missing names are filled with empty strings, which
        // leaves the title id to identify the file.
        QStringList files = names;
        while (files.size() < ids.size())
            files << QString();
        int doneCalls = 0;
        auto helper = std::make_unique<TPUIDHelper>(files, ids, QList<QByteArray>{}, [&doneCalls](TPUIDHelper*) { ++doneCalls; }, nullptr);
        helper->Settings = settings;
        // The default handler answers every error with "do not abort", so a job goes on through
        // failed lookups unless the test passes its own handler.
        helper->OnError = onError ? onError : [](const QString&, bool& abort) { abort = false; };
        helper->Run();
        QElapsedTimer t;
        t.start();
        // Waits in short steps until the job reports its end, for at most 60 seconds. After a
        // timeout the counter is still 0 and the check below fails.
        while (doneCalls == 0 && t.elapsed() < 60000)
            TMkThread::WaitForSynchronize(20);
        EXPECT_EQ(doneCalls, 1);
        // Let the self-freeing threads end before the fixture goes.
        for (int i = 0; i < 20; ++i)
            TMkThread::WaitForSynchronize(10);
        return helper;
    }
    static QString Row(int id)
    {
        // In SQL a null operand makes the whole concatenation null, hence the coalesce on each
        // column. It also keeps two outcomes apart: "|0|1" is a title looked up without a match,
        // "null|null|0" one that was not touched.
        return FirstRow(QStringLiteral("select coalesce(puid, 'null') || '|' || coalesce(puidstate, 'null') || '|' || coalesce(fpchk, 'null') "
                                       "from title where trackid = %1").arg(id));
    }
};

QJsonObject LibraryAnswers()
{
    // The keys are the durations in seconds that the client sends. A test therefore chooses its
    // answer by the length of the file it generates, and two files of equal length would get the
    // same one.
    QJsonObject answers;
    // 11 s: one candidate.
    answers.insert("11", QJsonObject{{"body", AnswerWithResults({Result("aid-one", 0.95, {Recording("Ann", 5, {Group("Album", "Solo", "rel-1", "Ann", "Song", 2004)})})})}});
    // 12 s: one recording on three albums.
    answers.insert("12", QJsonObject{{"body", AnswerWithResults({Result("aid-three", 0.9, {Recording("Bob", 7, {Group("Album", "Best", "rel-2", "Bob", "Hit", 2001),
                                                                                                                 Group("Album", "Live", "rel-3", "Bob", "Hit", 2003),
                                                                                                                 Group("Single", "Hit", "rel-4", "Bob", "Hit", 2000)})})})}});
    // 13 s: the same song by another artist too.
    answers.insert("13", QJsonObject{{"body", AnswerWithResults({Result("aid-other", 0.9, {Recording("Cid", 4, {Group("Album", "Covers", "rel-5", "Cid", "Tune", 2010)}),
                                                                                            Recording("Dee", 4, {Group("Album", "Tunes", "rel-6", "Dee", "Tune", 2011)})})})}});
    // 14 s: garbage; 15 s: status 500.
    answers.insert("14", QJsonObject{{"body", "this is no json"}});
    // This entry sets the HTTP status itself; the others leave it out and give only a body.
    answers.insert("15", QJsonObject{{"status", 500}, {"body", "Internal error"}});
    return answers;
}

TEST_F(FingerprintLookupTest, LookupWritesStatesCacheRowsAndIsSpaced)
{
    if (!Ready())
        return;
    AcoustIDServer server(LibraryAnswers());
    ASSERT_GT(server.Port(), 0);
    Title(1, 1, MusicFile(QStringLiteral("fp11.wav"), 11, 1), 11);
    Title(2, 1, MusicFile(QStringLiteral("fp12.flac"), 12, 2), 12);
    Title(3, 1, MusicFile(QStringLiteral("fp13.wav"), 13, 3), 13);
    // The mark of an earlier check does not keep a title out when its id is given to the job:
    // title 1 is still looked up.
    Exec(QStringLiteral("update title set fpchk = 1 where trackid = 1"));
    TAcoustIDSettings s = TestSettings();
    s.BaseURL = server.Base();
    // The second between requests is what the measured times below depend on; the 50 ms of the
    // test settings would be lost in the noise.
    s.SpacingMs = 1000;
    auto job = RunJob({1, 2, 3}, s);
    EXPECT_TRUE(job->Success()) << job->LastError().toStdString();
    EXPECT_EQ(job->Processed(), 3);
    // The three states follow the answers: a single candidate gives 1, the same song on three
    // releases 3, and the same title by two artists 4.
    EXPECT_EQ(Row(1), QStringLiteral("aid-one|1|1"));
    EXPECT_EQ(Row(2), QStringLiteral("aid-three|3|1"));
    EXPECT_EQ(Row(3), QStringLiteral("aid-other|4|1"));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from puidcache where puid = 'aid-one'")), QStringLiteral("1"));
    EXPECT_EQ(FirstRow(QStringLiteral("select Status || '|' || score || '|' || ID3Year || '|' || AlbumMBID from puidcache where puid = 'aid-one'")),
              QStringLiteral("1|1.0|2004|rel-1"));
    // Every candidate becomes a row of the cache table, three for the three releases, and Status 1
    // marks the preferred one among them.
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from puidcache where puid = 'aid-three'")), QStringLiteral("3"));
    EXPECT_EQ(FirstRow(QStringLiteral("select AlbumName from puidcache where puid = 'aid-three' and Status = 1")), QStringLiteral("Best"));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from title where md5sum is null or md5sum = ''")), QStringLiteral("0"));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3);
    QList<double> times;
    for (const auto& r : requests) {
        EXPECT_EQ(r.Path, QStringLiteral("/v2/lookup"));
        // The comparison with the decoded value proves that the ampersand in the key was encoded
        // on the way.
        EXPECT_EQ(r.Body.queryItemValue("client", QUrl::FullyDecoded), QStringLiteral("k3y&secret"));
        // Decoding by QUrlQuery leaves a plus sign as it is, while a form may send blanks that
        // way, so both spellings are brought to blanks before comparing.
        EXPECT_EQ(r.Body.queryItemValue("meta", QUrl::FullyDecoded).replace('+', ' '), QStringLiteral("sources recordings releases tracks releasegroups"));
        EXPECT_FALSE(r.Body.queryItemValue("fingerprint").isEmpty());
        times << r.Time;
    }
    // Several threads send the requests, so the arrival times are sorted before the gaps are
    // taken.
    std::sort(times.begin(), times.end());
    // The client spaces the starts of its requests by a second; the stand-in
    // notes their arrival, which a busy machine delays by a varying amount.
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.85);
    // Three requests have two gaps, 2 seconds in all; a tenth of a second is allowed for late
    // arrival.
    EXPECT_GE(times.last() - times.first(), 1.9);
    // The key never reaches the log.
    EXPECT_FALSE(GetRecentLogLines(400, 0).contains(QStringLiteral("k3y")));

    // A second run answers from the cache.
    s.SpacingMs = 50;
    // The same titles are asked again. The request count stays at 3, and the rows for the second
    // title stay at 3 too, so a repeated run replaces cache rows and does not add to them.
    job = RunJob({1, 2, 3}, s);
    EXPECT_EQ(server.Requests().size(), 3);
    EXPECT_TRUE(GetRecentLogLines(400, 0).contains(QStringLiteral(": Cache was used.")));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from puidcache where puid = 'aid-three'")), QStringLiteral("3"));
}

TEST_F(FingerprintLookupTest, BadAnswersUnreadableAndVanishedFilesLeaveTheRunGoing)
{
    if (!Ready())
        return;
    AcoustIDServer server(LibraryAnswers());
    ASSERT_GT(server.Port(), 0);
    const QString broken = WorkDir() + QStringLiteral("/broken.mp3");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    // The lengths 14 and 15 select the garbage and the status 500 answer. The good title comes
    // last in the list, to show that the failures before it do not end the run.
    Title(1, 1, MusicFile(QStringLiteral("fp14.wav"), 14, 4), 14);
    Title(2, 1, MusicFile(QStringLiteral("fp15.wav"), 15, 5), 15);
    Title(3, 1, broken, 10);
    Title(4, 1, WorkDir() + QStringLiteral("/gone.mp3"), 10);
    Title(5, 1, MusicFile(QStringLiteral("fp11.wav"), 11, 1), 11);
    // A stored id gives the failing lookup something to lose: the service error must leave both id
    // and state as they are.
    Exec(QStringLiteral("update title set puid = 'kept-id', puidstate = 5 where trackid = 2"));
    TAcoustIDSettings s = TestSettings();
    s.BaseURL = server.Base();
    // Only with this setting does a found id go into the file, which is what turns title 5 into a
    // preview below.
    s.ApplyMusicbrainzIDs = true;
    QStringList errors;
    // Not aborting lets the client use up its attempts on the 500 answers, which the request count
    // at the end depends on.
    auto job = RunJob({1, 2, 3, 4, 5}, s, {}, [&errors](const QString& text, bool& abort) {
        errors << text;
        abort = false;
    });
    EXPECT_TRUE(job->Success());
    EXPECT_EQ(job->Missing(), 1);
    EXPECT_EQ(Row(1), QStringLiteral("|0|1"));        // garbage: looked up, nothing found
    EXPECT_EQ(Row(2), QStringLiteral("kept-id|5|1")); // status 500: the stored id and state stay
    EXPECT_EQ(Row(3), QStringLiteral("|0|1"));        // fpcalc cannot read it
    EXPECT_EQ(Row(4), QStringLiteral("null|null|0")); // vanished: skipped
    EXPECT_EQ(Row(5), QStringLiteral("aid-one|1|1")); // the run went on
    // The found id reaches the file at commit: the title is a preview whose
    // retired copy keeps the committed state; titles without a new id stay.
    EXPECT_EQ(Column(QStringLiteral("select trackid, preview, deleted, coalesce(puid, 'null') from title "
                                    "where trackid in (1, 2, 5) order by trackid, deleted")),
              (QStringList{"1|0|0|", "2|0|0|kept-id", "5|1|0|aid-one", "5|0|1|null"}));
    // Titles are handled by several threads, so either bad answer may be reported first, and the
    // check accepts both.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Invalid response from Server: ")) || errors.first().contains(QStringLiteral("500")))
        << errors.first().toStdString();
    // The 500 answers were retried until the attempts ran out: 8 requests.
    int fifteen = 0;
    // The comparison adds 1 for each request with a duration of 15 seconds, so the repeated
    // requests for title 2 are counted apart from the others.
    for (const auto& r : server.Requests())
        fifteen += r.Body.queryItemValue("duration") == QLatin1String("15");
    EXPECT_EQ(fifteen, 8);
}

TEST_F(FingerprintLookupTest, MissingFpcalcOrKeyFailsTheJobAndWritesNothing)
{
    if (!Ready())
        return;
    Title(1, 1, MusicFile(QStringLiteral("fp11.wav"), 11, 1), 11);
    Title(2, 1, MusicFile(QStringLiteral("fp12.flac"), 12, 2), 12);
    struct Case {
        const char* program;
        QByteArray key;
        QString error;
    };
    // An absolute path that does not exist, a bare name that is not on the search path, and a
    // usable program with an empty key. Each of them concerns the whole job, so the job itself
    // fails and no title is marked as checked.
    const QList<Case> cases{{"/nonexistent/fpcalc", "key", QString::fromLatin1(TAcoustID::MissingFpcalcText)},
                            {"no-such-fpcalc-anywhere", "key", QString::fromLatin1(TAcoustID::MissingFpcalcText)},
                            {"fpcalc", "", QStringLiteral("AcoustIDClientKey")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TAcoustIDSettings s = TestSettings();
        // No server is started for this test; the job has to fail before it needs one.
        s.BaseURL = QStringLiteral("http://127.0.0.1:9/v2/");
        s.FpcalcProgram = QString::fromLatin1(c.program);
        s.ClientKey = c.key;
        auto job = RunJob({1, 2}, s);
        EXPECT_FALSE(job->Success());
        EXPECT_TRUE(job->LastError().contains(c.error)) << job->LastError().toStdString();
        EXPECT_EQ(Row(1), QStringLiteral("null|null|0"));
        EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from puidcache")), QStringLiteral("0"));
    }
}

// A service that cannot be reached is reported at the first failed request,
// naming its address (the pauses for a busy server would only make every
// title wait); giving up there writes nothing about the title, and the job
// counts it as a lookup the service gave no answer for.
TEST_F(FingerprintLookupTest, NoConnectionIsReportedAtTheFirstFailedRequest)
{
    if (!Ready())
        return;
    Title(1, 1, MusicFile(QStringLiteral("fp11.wav"), 11, 1), 11);
    TAcoustIDSettings s = TestSettings();
    // The test expects a refused connection, so nothing may be listening on port 9 of the machine.
    s.BaseURL = QStringLiteral("http://127.0.0.1:9/v2/");
    // Long enough that a lookup pausing as for a busy server never reports
    // within the job's waiting time.
    s.BusyPauseMs = 600000;
    QStringList errors;
    // Aborting gives up the lookup but is no failure of the job: Success stays true, and the lost
    // lookup shows only in LookupFailures and its text.
    auto job = RunJob({1}, s, {}, [&errors](const QString& text, bool& abort) {
        errors << text;
        abort = true;
    });
    // Asserted, because first() below must not be called on an empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Keine Verbindung zum Dienst der Musikerkennung (127.0.0.1:9)."))) << errors.first().toStdString();
    // The cause in the user's words, naming the service, not the transport's.
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral("\nAcoustID: Der Server ist nicht erreichbar (Verbindung abgelehnt)"))) << errors.first().toStdString();
    EXPECT_TRUE(job->Success());
    EXPECT_EQ(job->LookupFailures(), 1);
    EXPECT_EQ(job->LookupFailureText(), errors.first());
    EXPECT_EQ(Row(1), QStringLiteral("null|null|0"));
}

// The job's Cancel while the service took the request and keeps silent: the
// lookup ends at once instead of after the request's time limits, asks
// nothing and counts no failed lookup (the service did not fail, the user
// stopped).
TEST_F(FingerprintLookupTest, CancelEndsALookupWaitingForASilentService)
{
    if (!Ready())
        return;
    Title(1, 1, MusicFile(QStringLiteral("fp11.wav"), 11, 1), 11);
    // The server's handler counts on another thread while the test reads the value, hence the
    // atomic.
    std::atomic<int> arrived{0};
    // The handler needs the server it belongs to, which does not exist yet when the lambda is
    // written. The pointer is filled in right after construction, before the job can send its
    // first request.
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++arrived;
        // Holds the request without answering until the server is stopped, so that the server can
        // still shut down at the end of the test.
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    TAcoustIDSettings s = TestSettings();
    s.BaseURL = QStringLiteral("http://127.0.0.1:%1/v2/").arg(silent.port());
    int doneCalls = 0;
    QStringList errors;
    // RunJob would block until the end of the job, so the helper is driven by hand here. It is
    // declared after the server, the counter and the error list, and is therefore destroyed before
    // the things its callbacks refer to.
    TPUIDHelper helper({QString()}, {1}, QList<QByteArray>{}, [&doneCalls](TPUIDHelper*) { ++doneCalls; }, nullptr);
    helper.Settings = s;
    helper.OnError = [&errors](const QString& text, bool& abort) {
        errors << text;
        abort = true;
    };
    helper.Run();
    QElapsedTimer t;
    t.start();
    // Cancelling makes sense only once the request has arrived. The loop also ends when the job is
    // done, so a lookup that fails early does not cost the full two minutes, and the assertion
    // below then reports it.
    while (arrived.load() == 0 && doneCalls == 0 && t.elapsed() < 120000)
        TMkThread::WaitForSynchronize(20);
    ASSERT_EQ(arrived.load(), 1);
    helper.Stop(false);
    // Far below the request's own limits (a minute of silence).
    t.restart();
    // The clock was restarted after the stop, so the 20 seconds measure the cancelling alone and
    // not the fingerprint before it.
    while (doneCalls == 0 && t.elapsed() < 20000)
        TMkThread::WaitForSynchronize(20);
    EXPECT_EQ(doneCalls, 1) << "the lookup still waited for the service";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(helper.LookupFailures(), 0);
    EXPECT_EQ(Row(1), QStringLiteral("null|null|0"));
    // Let the self-freeing thread end before the fixture goes.
    for (int i = 0; i < 20; ++i)
        TMkThread::WaitForSynchronize(10);
}

TEST_F(FingerprintLookupTest, TwoFileFingerprintsTellTheSameMusicApart)
{
    if (!Ready())
        return;
    QJsonObject answers = LibraryAnswers();
    // Length 16 is used only in this test and gets an id of its own, so it cannot be confused with
    // the 11 s file.
    answers.insert("16", QJsonObject{{"body", AnswerWithResults({Result("aid-sixteen", 0.95, {Recording("Eve", 5, {Group("Album", "E", "rel-7", "Eve", "S", 2004)})})})}});
    AcoustIDServer server(answers);
    ASSERT_GT(server.Port(), 0);
    const QString wav = MusicFile(QStringLiteral("fp16.wav"), 16, 6);
    // FLAC is lossless, so both files decode to the same samples and must lead to the same id
    // although their bytes differ.
    const QString flac = Fixture(QStringLiteral("s16-fp16.flac"), [&](const QString& path) {
        return Tool(QStringLiteral("flac"), {"--silent", "-f", "-o", path, wav});
    });
    const QString other = MusicFile(QStringLiteral("fp11.wav"), 11, 1);
    TAcoustIDSettings s = TestSettings();
    s.BaseURL = server.Base();
    const TPuidErrorHandler retry = [](const QString&, bool& abort) { abort = false; };
    struct Case {
        QString a, b;
        bool same;
    };
    for (const Case& c : QList<Case>{{wav, flac, true}, {wav, other, false}}) {
        QByteArray p1, p2;
        int s1 = 0, s2 = 0;
        // The title ids of -1 mean that these files belong to no title. The results come back
        // through the four reference arguments: an id and a state for each file.
        CalcTwoFilePuids(c.a, c.b, -1, -1, {}, {}, retry, p1, p2, s1, s2, &s);
        EXPECT_FALSE(p1.isEmpty());
        EXPECT_FALSE(p2.isEmpty());
        // The compared values are the ids the service gave: both 16 s files get "aid-sixteen", the
        // 11 s file "aid-one".
        EXPECT_EQ(p1 == p2, c.same) << p1.constData() << " " << p2.constData();
        EXPECT_EQ(s1, 1);
    }
    // A missing file: nothing is computed.
    QByteArray p1 = "x", p2 = "y";
    // The results are preset to values that no lookup here gives, so the checks show that the call
    // overwrote them. One missing file clears both ids and sets both states to -1000, even though
    // the first file exists.
    int s1 = 7, s2 = 7;
    CalcTwoFilePuids(wav, WorkDir() + QStringLiteral("/none.wav"), -1, -1, {}, {}, retry, p1, p2, s1, s2, &s);
    EXPECT_TRUE(p1.isEmpty() && p2.isEmpty());
    EXPECT_EQ(s1, -1000);
    EXPECT_EQ(s2, -1000);
    // One file, with title id -1: no title row changes, the cache rows are written.
    QByteArray one;
    int state = 42;
    CalcFilePuid(flac, -1, {}, retry, one, state, &s);
    EXPECT_EQ(one, QByteArray("aid-sixteen"));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from puidcache where puid = 'aid-sixteen'")), QStringLiteral("1"));
    // An unidentified file: empty id, state -1000.
    CalcFilePuid(MusicFile(QStringLiteral("fp14.wav"), 14, 4), -1, {}, retry, one, state, &s);
    EXPECT_TRUE(one.isEmpty());
    EXPECT_EQ(state, -1000);
}

} // namespace

namespace {

TEST_F(FingerprintLookupTest, DriverCommands)
{
    if (!Ready())
        return;
    // Ends the open transaction before the driver is started, so that its commands do not meet one
    // held by this test.
    GlobalConnection->CommitTrans();
    const QString wav = MusicFile(QStringLiteral("fp16.wav"), 16, 6);
    auto r = mmktest::Mmkcli({"fp", "calc", wav});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The output is two lines of name and value divided by a bar, with the duration in whole
    // seconds at the end.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("fingerprint|AQ"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nduration|16\n"))) << r.out.toStdString();
    r = mmktest::Mmkcli({"fp", "calc", WorkDir() + QStringLiteral("/none.wav")});
    // A file that cannot be read must show in the exit code as well as in the error text, since a
    // script may look only at the code.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Could not compute fingerprint"))) << r.err.toStdString();
    // No client key stored: the comparison says what is missing.
    r = mmktest::Mmkcli({"fp", "compare", wav, wav});
    // The missing key is reported even though both arguments are the same file: equal paths are no
    // shortcut past the lookup.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("AcoustIDClientKey"))) << r.err.toStdString();
}

} // namespace
