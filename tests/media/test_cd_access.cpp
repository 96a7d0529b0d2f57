// Audio CD access: disc ids, CD-TEXT, the CDDB protocol's replies, the speed
// list and reading tracks of generated BIN/CUE images through libcdio.
#include "CDImageFixture.h"
#include "common/TestEnv.h"
#include "core/test_web_server.h"
#include "core/Errors.h"
#include "media/CDAlbumChoice.h"
#include "media/CDDB.h"
#include "media/CDEncoder.h"
#include "media/DiscID.h"
#include "online/OnlineResults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QDeadlineTimer>
#include <QFile>

#ifdef MMK_HAVE_LIBDISCID
#include <discid/discid.h>
#endif

using namespace mediatest;

namespace {

// Results are compared with three kinds of reference: libdiscid where the build has it, canned
// CDDB replies, and the contents of disc images the tests generate. This function and LibFreedbId
// wrap libdiscid and return an empty array without it, so their callers compare under the same
// macro. The CDDB tests go from the reply check through the two parsers to TCddbClient, which
// talks to a local HTTP server. The image tests open a drive by an "image:" name, directly or
// through TEncoder, where AddDrive and FillTrackList come before RipTrack.
QByteArray LibDiscId(int first, int last, int leadout, const QList<int>& offsets)
{
#ifdef MMK_HAVE_LIBDISCID
    DiscId* d = discid_new();
    // libdiscid expects the lead-out at index 0 and track n at index n, hence 100 places for up to
    // 99 tracks. A disc starting with track 3 fills places 3, 4 and 5.
    int o[100] = {};
    o[0] = leadout;
    for (int i = 0; i < offsets.size(); ++i)
        o[first + i] = offsets[i];
    // The id stays empty if discid_put refuses the table, which makes the comparison in the caller
    // fail instead of passing by chance.
    QByteArray id;
    if (discid_put(d, first, last, o))
        id = QByteArray(discid_get_id(d));
    // discid_get_id points into the object, so the text has to be copied into the QByteArray
    // before this call.
    discid_free(d);
    return id;
#else
    Q_UNUSED(first);
    Q_UNUSED(last);
    Q_UNUSED(leadout);
    Q_UNUSED(offsets);
    return QByteArray();
#endif
}

// Takes the same table as LibDiscId but asks for the eight-digit FreeDB id, which is built from
// whole seconds instead of a hash.
QByteArray LibFreedbId(int first, int last, int leadout, const QList<int>& offsets)
{
#ifdef MMK_HAVE_LIBDISCID
    DiscId* d = discid_new();
    int o[100] = {};
    o[0] = leadout;
    for (int i = 0; i < offsets.size(); ++i)
        o[first + i] = offsets[i];
    QByteArray id;
    if (discid_put(d, first, last, o))
        id = QByteArray(discid_get_freedb_id(d));
    discid_free(d);
    return id;
#else
    Q_UNUSED(first);
    Q_UNUSED(last);
    Q_UNUSED(leadout);
    Q_UNUSED(offsets);
    return QByteArray();
#endif
}

} // namespace

TEST(CDDiscId, MatchesTheReferenceForTablesOfContents)
{
    struct Case {
        int first;
        int leadout;
        QList<int> offsets;
    };
    // Offsets and lead-outs are absolute frames, 75 to the second, including the 150 before the
    // first track. For the disc with one track, the start at second 2 has digit sum 2, the playing
    // time is 26 - 2 = 24 seconds (hex 18) and there is 1 track, giving the CDDB id 02001801.
    const QList<Case> cases = {
        {1, 95462, {150, 15363, 32314, 46592, 63414, 80489}},
        {1, 260000, {150, 20000, 40000, 60000, 80000, 100000, 120000, 140000, 160000, 180000, 200000, 220000}},
        {1, 2000, {150}},
        {3, 50000, {150, 10000, 20000}},
    };
    for (const Case& c : cases) {
        // The last track number follows from the first: 3 with three offsets gives 3 + 3 - 1 = 5.
        const int last = c.first + int(c.offsets.size()) - 1;
        const QByteArray mb = MusicBrainzDiscID(c.first, last, c.leadout, c.offsets);
        // A MusicBrainz id is a SHA-1 of 20 bytes in Base64, which makes 28 characters with
        // padding. Its alphabet replaces plus, slash and equals sign, which have a meaning of
        // their own in URLs.
        EXPECT_EQ(mb.size(), 28);
        EXPECT_FALSE(mb.contains('+') || mb.contains('/') || mb.contains('='));
        const QByteArray cddb = CddbDiscID(c.offsets, c.leadout);
        EXPECT_EQ(cddb.size(), 8);
        EXPECT_TRUE(IsHexDiscID(QString::fromLatin1(cddb)));
#ifdef MMK_HAVE_LIBDISCID
        EXPECT_EQ(mb, LibDiscId(c.first, last, c.leadout, c.offsets)) << c.leadout;
        // libdiscid counts a disc that starts with a later track from frame 0.
        if (c.first == 1) {
            EXPECT_EQ(cddb, LibFreedbId(c.first, last, c.leadout, c.offsets)) << c.leadout;
        }
#endif
    }
}

TEST(CDDiscId, DataTrackAtTheEndIsLeftOutOfTheMusicBrainzId)
{
    TCDToc toc;
    // The positions here are block addresses counted from 0, so 150 has to be added to get the
    // absolute frames both ids are built from. The last field tells audio from data.
    toc.Tracks = {{1, 0, 20000, true}, {2, 20000, 20000, true}, {3, 40000, 10000, false}};
    toc.LeadoutLba = 50000;
    // The audio part ends 11400 frames before the data track: 40150 - 11400 = 28750 serves as the
    // lead-out, and just two tracks are counted.
    EXPECT_EQ(MusicBrainzDiscID(toc), MusicBrainzDiscID(1, 2, 40150 - 11400, {150, 20150}));
    // The CDDB query keeps the data track: three offsets, then the whole length in seconds, (50000
    // + 150) / 75 = 668 with the fraction dropped.
    EXPECT_EQ(CddbQueryArguments(toc), CddbDiscID(toc) + " 3 150 20150 40150 668");
}

TEST(CDDB, ReplyCheckFollowsTheStatusCodes)
{
    struct Case {
        QByteArray reply;
        QStringList lines;
    };
    // A 200 reply carries its match in the status line, so that line is kept. For 210 and 211 the
    // status line, "#" notes and the closing dot are dropped, and a list without the dot gives
    // nothing, as it may have been cut off. The last two cases hold the same umlaut as UTF-8 and
    // as a Latin-1 byte that is not valid UTF-8; both must read as "Müller".
    const QList<Case> cases = {
        {"200 rock 0a0b0c0d Artist / Album\r\n", {"200 rock 0a0b0c0d Artist / Album"}},
        {"211 close matches\r\nrock 0a0b0c0d A / B\r\n# note\r\njazz 0a0b0c0e C / D\r\nmisc 0a0b0c0f E / F\r\n.\r\n",
         {"rock 0a0b0c0d A / B", "jazz 0a0b0c0e C / D", "misc 0a0b0c0f E / F"}},
        {"210 exact\r\nrock 0a0b0c0d A / B\r\n.\r\n", {"rock 0a0b0c0d A / B"}},
        {"210 found\r\n", {}},
        {"202 No match found\r\n", {}},
        {"401 rock 0a0b0c0d No such CD entry in database\r\n", {}},
        {"", {}},
        {"<html>garbage</html>", {}},
        {"200 rock 0a0b0c0d M\xc3\xbcller / \xc3\x84rger\r\n", {QStringLiteral("200 rock 0a0b0c0d Müller / Ärger")}},
        {"200 rock 0a0b0c0d M\xfcller / X\r\n", {QStringLiteral("200 rock 0a0b0c0d Müller / X")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CddbCheckReply(c.reply), c.lines) << c.reply.constData();
}

TEST(CDDB, QueryLinesBecomeEntries)
{
    // A single match still has its status code in front, which must not be taken for the category.
    // Lines of a list, as below, start with the category.
    const QList<TCddbEntry> one = ParseCddbQuery({"200 rock 0a0b0c0d Die Band / Das Album"});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].Category, "rock");
    EXPECT_EQ(one[0].DiscID, "0a0b0c0d");
    EXPECT_EQ(one[0].Artist, "Die Band");
    EXPECT_EQ(one[0].Title, "Das Album");
    const QList<TCddbEntry> list = ParseCddbQuery({"rock 0a0b0c0d A / B", "jazz 0a0b0c0e Nur Titel"});
    ASSERT_EQ(list.size(), 2);
    // Without a slash the whole text is the title and the artist stays empty.
    EXPECT_EQ(list[1].Artist, "");
    EXPECT_EQ(list[1].Title, "Nur Titel");
    // An id is removed only if eight hex digits are followed by a space and more text. The "g" in
    // the second example is no hex digit, and in the third nothing would be left.
    EXPECT_EQ(StripLeadingDiscID("0a0b0c0d  Rest"), "Rest");
    EXPECT_EQ(StripLeadingDiscID("0a0b0c0g Rest"), "0a0b0c0g Rest");
    EXPECT_EQ(StripLeadingDiscID("0a0b0c0d"), "0a0b0c0d");
}

TEST(CDDB, ReadReplyGivesGenreYearAndTracks)
{
    TCddbEntry e;
    // The artist known from the query is there to be replaced by the one in DTITLE.
    e.Artist = "Query Artist";
    const QStringList lines = CddbCheckReply("210 rock 0a0b0c0d CD database entry follows\r\n# xmcd\r\nDTITLE=Band / Album\r\n"
                                             "DYEAR=1999\r\nDGENRE=Rock\r\nTTITLE0=Erstes\r\nTTITLE1=Gast / Zweites\r\n"
                                             "TTITLE2=\r\nEXTD=\r\n.\r\n");
    ASSERT_TRUE(ParseCddbRead(lines, e));
    EXPECT_EQ(e.Artist, "Band");
    EXPECT_EQ(e.Title, "Album");
    EXPECT_EQ(e.Genre, "Rock");
    EXPECT_EQ(e.Year, "1999");
    // The empty TTITLE2 makes no track, so three lines give two entries.
    ASSERT_EQ(e.Tracks->Count(), 2);
    EXPECT_EQ(e.Tracks->GetItem(0)->Title, "Erstes");
    // A track title without an artist of its own takes the album's artist; "Gast / Zweites" brings
    // its own.
    EXPECT_EQ(e.Tracks->GetItem(0)->ArtistName, "Band");
    EXPECT_EQ(e.Tracks->GetItem(1)->Title, "Zweites");
    EXPECT_EQ(e.Tracks->GetItem(1)->ArtistName, "Gast");
    // TTITLE counts from 0, track numbers from 1.
    EXPECT_EQ(e.Tracks->GetItem(1)->TrackNumber, 2);
    // No lines, as left by a refused reply, must be reported as a failure and not as an empty
    // album.
    TCddbEntry none;
    EXPECT_FALSE(ParseCddbRead({}, none));
}

TEST(CDDB, LookupOverHttpDropsEntriesWhoseReadFails)
{
    // The handler tells the requests apart by their command: the query lists three matches, and
    // the read for "jazz" is answered with an error.
    webtest::TestHttpServer server([](const webtest::HttpRequest& r, int fd) {
        QByteArray body;
        if (r.target.contains("cmd=cddb+query"))
            body = "211 found\r\nrock 0a0b0c0d A / Eins\r\njazz 0a0b0c0e B / Zwei\r\nmisc 0a0b0c0f C / Drei\r\n.\r\n";
        else if (r.target.contains("cmd=cddb+read+jazz"))
            body = "401 jazz 0a0b0c0e No such CD entry in database\r\n";
        else if (r.target.contains("cmd=cddb+read+rock"))
            body = "210 rock 0a0b0c0d\r\nDTITLE=A / Eins\r\nDGENRE=Rock\r\nDYEAR=2001\r\nTTITLE0=T1\r\n.\r\n";
        else
            body = "210 misc 0a0b0c0f\r\nDTITLE=C / Drei\r\nDGENRE=Misc\r\nDYEAR=2003\r\nTTITLE0=U1\r\n.\r\n";
        webtest::SendAll(fd, webtest::Response(200, body));
    });
    ASSERT_TRUE(server.ok());
    TCDToc toc;
    toc.Tracks = {{1, 0, 20000, true}};
    toc.LeadoutLba = 20000;
    TCddbClient client(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()));
    const QList<TCddbEntry> entries = client.Lookup(toc);
    // The failed read in the middle costs just its own entry; the other two keep the order of the
    // query.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Title, "Eins");
    EXPECT_EQ(entries[0].Genre, "Rock");
    EXPECT_EQ(entries[1].Title, "Drei");
    EXPECT_EQ(entries[1].Year, "2003");
    const auto requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests[0].target.startsWith("/~cddb/cddb.cgi?cmd=cddb+query+"));
    // Protocol level 6 is the one in which a CDDB server answers in UTF-8.
    EXPECT_TRUE(requests[0].target.contains("&proto=6"));
}

// A server that lists thousands of matches, each with an entry of a
// megabyte: the lookup reads a bounded number of entries, refuses replies
// above their bound and takes a bounded number of bytes in all.
TEST(CDDB, AServerListingThousandsOfMatchesIsReadWithinBounds)
{
    // For each case maxRequests is an upper limit for the queries and reads sent. An entries value
    // of -1 means that the exact count is left open and has to be below MaxMatches.
    struct Case {
        int matches;
        int entryBytes;
        int maxRequests;
        int entries;
    } cases[] = {
        {20000, 1 << 20, 1, 0},                                                       // the list alone is too large
        {2000, 1 << 20, 1 + TCddbClient::MaxMatches, 0},                              // every entry too large
        {2000, 250 * 1024, 2 + int(TCddbClient::MaxLookupBytes / (250 * 1024)), -1}, // the bytes run out
        {2000, 100, 1 + TCddbClient::MaxMatches, TCddbClient::MaxMatches},            // the matches run out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        SCOPED_TRACE(c.entryBytes);
        webtest::TestHttpServer server([&c](const webtest::HttpRequest& r, int fd) {
            QByteArray body;
            if (r.target.contains("cmd=cddb+query")) {
                body = "211 found\r\n";
                // Counting up from hex 10000000 gives each match an id of its own that has eight
                // digits.
                for (int i = 0; i < c.matches; ++i)
                    body += "rock " + QByteArray::number(0x10000000 + i, 16) + " Band / Album " + QByteArray::number(i) + "\r\n";
                body += ".\r\n";
            } else {
                body = "210 rock 0a0b0c0d\r\nDTITLE=Band / Album\r\nTTITLE0=T1\r\n";
                // The filler is valid reply text of 77 bytes a line, so an entry is refused for
                // its size and not for its form. The loop passes entryBytes by less than one line.
                const QByteArray line = "EXTD=" + QByteArray(70, 'x') + "\r\n";
                while (body.size() < c.entryBytes)
                    body += line;
                body += ".\r\n";
            }
            webtest::SendAll(fd, webtest::Response(200, body));
        });
        ASSERT_TRUE(server.ok());
        TCDToc toc;
        toc.Tracks = {{1, 0, 20000, true}};
        toc.LeadoutLba = 20000;
        TCddbClient client(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()));
        const QList<TCddbEntry> entries = client.Lookup(toc);
        EXPECT_LE(server.requests().size(), c.maxRequests);
        if (c.entries >= 0)
            EXPECT_EQ(entries.size(), c.entries);
        else
            EXPECT_LT(entries.size(), TCddbClient::MaxMatches);
    }
}

TEST(CDDB, ServerThatNeverAnswersOrAnswersGarbageGivesNoEntries)
{
    // The silent server keeps its connection without a word until the client
    // has given up on it.
    std::atomic<bool> givenUp{false};
    // The flag is declared before the server and so outlives the handler that reads it. The limit
    // of 60 seconds ends the handler even if the flag is never set.
    webtest::TestHttpServer silent([&givenUp](const webtest::HttpRequest&, int) {
        QDeadlineTimer limit(60000);
        while (!givenUp && !limit.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    webtest::TestHttpServer garbage([](const webtest::HttpRequest&, int fd) {
        webtest::SendAll(fd, webtest::Response(200, QByteArray("\x01\x02 nonsense\r\n\xff\xfe")));
    });
    TCDToc toc;
    toc.Tracks = {{1, 0, 20000, true}};
    toc.LeadoutLba = 20000;
    TCddbClient a(QStringLiteral("http://127.0.0.1:%1/cddb.cgi").arg(silent.port()));
    // The short timeout keeps the test fast; the silent server would hold the connection far
    // longer than that.
    a.TimeoutMs = 400;
    EXPECT_TRUE(a.Lookup(toc).isEmpty());
    // Set after Lookup has returned, so the server cannot close early and turn the timeout into an
    // ordinary end of connection. It also releases the waiting handler before the server is
    // destroyed.
    givenUp = true;
    EXPECT_FALSE(a.LastError().isEmpty());
    TCddbClient b(QStringLiteral("http://127.0.0.1:%1/cddb.cgi").arg(garbage.port()));
    EXPECT_TRUE(b.Lookup(toc).isEmpty());
}

// What a server sends that is no usable answer is reported with what it
// was; a disc the database does not know ("202") is no error.
TEST(CDDB, BadRepliesAndServerErrorsAreReportedNotSwallowed)
{
    struct Case {
        const char* name;
        QByteArray query;
        QByteArray read;
        const char* error; // a part of LastError; nullptr: none
    } cases[] = {
        {"no match", "202 No match for disc ID 0a0b0c0d.\r\n", "", nullptr},
        {"server error", "500 Command syntax error\r\n", "", "500 Command syntax error"},
        {"html page", "<html><body>Gateway</body></html>\r\n", "", "<html><body>Gateway</body></html>"},
        {"empty list", "211 close matches found\r\n", "", "unvollständige Antwort"},
        {"no handshake", "409 No handshake\r\n", "", "409 No handshake"},
        {"unreadable entries", "211 found\r\nrock 0a0b0c0d A / B\r\n.\r\n", "403 Database entry is corrupt\r\n",
         "403 Database entry is corrupt"},
        {"found", "200 rock 0a0b0c0d A / B\r\n", "210 rock 0a0b0c0d\r\nDTITLE=A / B\r\nTTITLE0=T\r\n.\r\n", nullptr},
    };
    TCDToc toc;
    toc.Tracks = {{1, 0, 20000, true}};
    toc.LeadoutLba = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webtest::TestHttpServer server([&c](const webtest::HttpRequest& r, int fd) {
            webtest::SendAll(fd, webtest::Response(200, r.target.contains("cmd=cddb+query") ? c.query : c.read));
        });
        ASSERT_TRUE(server.ok());
        TCddbClient client(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()));
        const QList<TCddbEntry> entries = client.Lookup(toc);
        // Without an expected error just the empty LastError is checked, since "no match" and
        // "found" differ in their number of entries.
        if (!c.error) {
            EXPECT_TRUE(client.LastError().isEmpty()) << client.LastError().toStdString();
            continue;
        }
        EXPECT_TRUE(entries.isEmpty());
        EXPECT_TRUE(client.LastError().contains(QString::fromUtf8(c.error))) << client.LastError().toStdString();
        EXPECT_TRUE(client.LastError().contains(QStringLiteral("127.0.0.1"))) << "the server is named";
    }
}

TEST(CDSpeeds, ListIsSortedAsTextWithoutDoubles)
{
    // A drive that runs at most at 10x and only at even factors.
    const QList<TSpeedEntry> list = BuildSpeedList(1764, [](int kbps) {
        // The callback answers with the speed the drive would really set. A request of 529 is
        // 2.999 times 176.4, rounded up to 3, then to the even 4, and gives int(705.6) = 705.
        // Requests above 10x are held at 10x.
        const int factor = qMin(10, int(std::ceil(kbps / 176.4)));
        return int((factor + factor % 2) * 176.4);
    });
    QStringList texts;
    for (const TSpeedEntry& e : list)
        texts << e.Text;
    // Different requests end at the same even speed, which is listed once. The order is that of
    // text, so "10x" comes before "2x".
    EXPECT_EQ(texts, QStringList({"10x", "2x", "4x", "6x", "8x"}));
    EXPECT_TRUE(BuildSpeedList(0, [](int k) { return k; }).isEmpty());
}

// Each test writes its images into a freshly made directory, so files of an earlier run cannot be
// mistaken for its own.
class CDImageTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = mmktest::FreshDir(QStringLiteral("cdimage")); }
    QString m_dir;
};

TEST_F(CDImageTest, DriveReadsTocCdTextAndIds)
{
    const TCDImage image = ThreeTrackImage();
    const QString cue = WriteCDImage(m_dir, QStringLiteral("disc"), image);
    TCDDrivePtr drive = OpenCDDrive(QStringLiteral("image:") + cue);
    ASSERT_TRUE(drive->IsReady());
    const TCDToc toc = drive->ReadToc();
    int leadout = 0;
    // The expected starts are calculated from the image description, independent of what the drive
    // reads back from the file.
    const QList<int> starts = ImageTrackStarts(image, &leadout);
    ASSERT_EQ(toc.Tracks.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(toc.Tracks[i].StartLba, starts[i]);
    EXPECT_EQ(toc.LeadoutLba, leadout);
    const TCDText text = drive->ReadCDText();
    // Index 0 of the CD-TEXT is the disc itself, the tracks follow from 1; image.Tracks counts
    // from 0.
    EXPECT_EQ(text.Value(0, "TITLE"), image.Album);
    EXPECT_EQ(text.Value(1, "TITLE"), image.Tracks[0].Title);
    EXPECT_EQ(text.Value(3, "PERFORMER"), "Gast");
#ifdef MMK_HAVE_LIBDISCID
    QList<int> offsets;
    // The image's starts are block addresses, while libdiscid wants absolute frames.
    for (int s : starts)
        offsets << s + 150;
    EXPECT_EQ(MusicBrainzDiscID(toc), LibDiscId(1, 3, leadout + 150, offsets));
#endif
}

TEST_F(CDImageTest, TrackListTakesCdTextTitlesAndMarksDataTracks)
{
    TCDImage image = ThreeTrackImage();
    // Track 2 loses its CD-TEXT title so that the list has to make one up, and the fourth track
    // added next is data.
    image.Tracks[1].Title.clear();
    image.Tracks.append({3.0, QString(), QString(), true});
    const QString cue = WriteCDImage(m_dir, QStringLiteral("mixed"), image);
    TEncoder enc;
    enc.CDDBEnabled = false;
    enc.AddDrive(QStringLiteral("image:") + cue);
    // AddDrive appends, so the image is the last drive, whatever drives the encoder already knows
    // of.
    const int drive = enc.DriveCount() - 1;
    TCDTrackList list;
    QStringList status;
    // The handler has to be set before FillTrackList, which sends its messages while it runs.
    enc.OnStatus = [&](const QString& s) { status << s; };
    enc.FillTrackList(drive, list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0]->Title, image.Tracks[0].Title);
    EXPECT_TRUE(list[0]->TitleFromCDText);
    EXPECT_EQ(list[1]->Title, "Track 2");
    EXPECT_FALSE(list[1]->TitleFromCDText);
    // The track lasts 4.5 seconds; the fraction is dropped. A data track gets -1, as its playing
    // time means nothing.
    EXPECT_EQ(list[1]->Length, 4);
    EXPECT_EQ(list[3]->Title, "[data]");
    EXPECT_EQ(list[3]->Length, -1);
    EXPECT_EQ(enc.CDTextAlbumTitle, image.Album);
    EXPECT_EQ(list.CDDBDiscID.size(), 8);
    EXPECT_EQ(list.MusicBrainzDiscID.size(), 28);
    EXPECT_TRUE(status.contains("Lese CD-Informationen..."));
    // A data track is never read as audio.
    EXPECT_THROW(enc.Drive(drive)->ReadTrack(4, [](const char*, qint64) {}, {}), EMelomark);
}

TEST_F(CDImageTest, WavModeWritesTheTrackSamples)
{
    const TCDImage image = ThreeTrackImage();
    const QString cue = WriteCDImage(m_dir, QStringLiteral("wav"), image);
    TEncoder enc;
    enc.CDDBEnabled = false;
    enc.WavMode = true;
    enc.AddDrive(QStringLiteral("image:") + cue);
    TCDTrackList list;
    enc.FillTrackList(enc.DriveCount() - 1, list);
    const QString target = m_dir + QStringLiteral("/t2.wav");
    QList<int> progress;
    enc.OnProgress = [&](int p, int) { progress << p; };
    // RipTrack takes the place in the list, counted from 0, so 1 is the second track. ReadTrack,
    // used in the test before, takes the track number.
    enc.RipTrack(enc.DriveCount() - 1, 1, target);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray wav = out.readAll();
    QFile bin(m_dir + QStringLiteral("/wav.bin"));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray all = bin.readAll();
    // The second track starts after the 225 frames of the first, 529200 bytes into the image. Its
    // own 4.5 seconds are 337.5 frames, rounded to 338, or 794976 bytes.
    const int starts = int(std::lround(3.0 * 75)) * 2352;
    const int bytes = int(std::lround(4.5 * 75)) * 2352;
    // 44 bytes is the size of a plain WAV header; the samples must follow without padding or
    // further chunks.
    ASSERT_EQ(wav.size(), 44 + bytes);
    EXPECT_EQ(wav.left(4), "RIFF");
    // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of kilobytes of samples.
    EXPECT_TRUE(wav.mid(44) == all.mid(starts, bytes));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
}

TEST_F(CDImageTest, ImageCutShortMidTrackIsRefusedOrRaisesAReadError)
{
    TCDImage image = ThreeTrackImage();
    // One second of audio: 75 frames of 2352 bytes, taken from the end and so from the third
    // track.
    image.CutBytes = 75 * 2352;
    const QString sheet = WriteCDImage(m_dir, QStringLiteral("cut"), image);
    TEncoder enc;
    enc.CDDBEnabled = false;
    enc.WavMode = true;
    // Failing reads would otherwise wait between their retries and slow the test down.
    enc.RetryPauseMs = 0;
    enc.AddDrive(QStringLiteral("image:") + sheet);
    TCDTrackList list;
    QStringList status;
    enc.OnStatus = [&](const QString& s) { status << s; };
    enc.FillTrackList(enc.DriveCount() - 1, list);
    // libcdio either refuses the image whose data is shorter than its table
    // says, or its reads report the missing frames: never a silent file.
    if (list.Count() == 0) {
        EXPECT_TRUE(status.contains("Keine CD im Laufwerk."));
        return;
    }
    ASSERT_EQ(list.Count(), 3);
    // Index 2 is the third track, the one that has lost its end.
    EXPECT_THROW(enc.RipTrack(enc.DriveCount() - 1, 2, m_dir + QStringLiteral("/t3.wav")), EMelomark);
}

TEST_F(CDImageTest, CueImageCutShortEndsTheLastTrackEarly)
{
    TCDImage image = ThreeTrackImage();
    const QString cue = WriteCDImage(m_dir, QStringLiteral("short"), image);
    QFile bin(m_dir + QStringLiteral("/short.bin"));
    // The file is shortened after the cue sheet was written. The sheet gives no end for the last
    // track, so its length follows from the file's size and drops from 2 seconds to 1.
    ASSERT_TRUE(bin.resize(bin.size() - 75 * 2352));
    TEncoder enc;
    enc.CDDBEnabled = false;
    enc.AddDrive(QStringLiteral("image:") + cue);
    TCDTrackList list;
    enc.FillTrackList(enc.DriveCount() - 1, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2]->Length, 1);
}

TEST_F(CDImageTest, MissingImageAndNoDisc)
{
    EXPECT_THROW(OpenCDDrive(m_dir + QStringLiteral("/nothing.cue").prepend("image:")), EMelomark);
    TEncoder enc;
    // Through the encoder a missing image is no exception: the drive can be added, and filling the
    // list leaves it empty with a status message.
    enc.AddDrive(QStringLiteral("image:") + m_dir + QStringLiteral("/nothing.cue"));
    TCDTrackList list;
    QStringList status;
    enc.OnStatus = [&](const QString& s) { status << s; };
    enc.FillTrackList(enc.DriveCount() - 1, list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(status.contains("Keine CD im Laufwerk."));
}

TEST(CDText, TitlesSplitIntoArtistAndTitle)
{
    struct Case {
        QString text, artist, title;
    };
    // A separator needs a space after it, so "AC/DC" stays whole, and in "Band - B / C" the first
    // one counts. Parts in capitals alone are recased, each on its own: "DIE BAND" changes while
    // "Ein Lied" beside it does not.
    const QList<Case> cases = {
        {"Die Band / Ein Lied", "Die Band", "Ein Lied"},
        {"Die Band - Ein Lied", "Die Band", "Ein Lied"},
        {"Die Band \\ Ein Lied", "Die Band", "Ein Lied"},
        {"Band: Lied", "Band", "Lied"},
        {"AC/DC", "", "Ac/Dc"},
        {"a - c", "", "a - c"},
        {"Lied ohne Trenner", "", "Lied ohne Trenner"},
        {"Band - B / C", "Band", "B / C"},
        {"ZWEITER WEG", "", "Zweiter Weg"},
        {"DIE BAND / Ein Lied", "Die Band", "Ein Lied"},
    };
    for (const Case& c : cases) {
        QString artist, title;
        SplitCDTextTitle(c.text, artist, title);
        EXPECT_EQ(artist, c.artist) << c.text.toStdString();
        EXPECT_EQ(title, c.title) << c.text.toStdString();
    }
    // The result is the index of the separator character, not of the space before it: "Die Band"
    // fills 0 to 7, the space is 8, the slash 9. Without a separator it is -1.
    EXPECT_EQ(FindTitleSeparator("Die Band / Ein Lied"), 9);
    EXPECT_EQ(FindTitleSeparator("Band: Lied"), 4);
    EXPECT_EQ(FindTitleSeparator("Lied"), -1);
}
