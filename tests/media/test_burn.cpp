// Disc burning onto the simulated recorder: audio tracks, playing time and
// its cache, data images read back by isoinfo, the questions on the way, and
// a recorder that vanishes.
#include "MediaFixtures.h"
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "media/CDBurn.h"

#include <QDir>
#include <csignal>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace mediatest;

namespace {

struct Burning : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools({"sox", "lame"}))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("burn"));
        sim = dir + QStringLiteral("/recorder");
        QDir().mkpath(sim);
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
    }
    void TearDown() override { SetQuestionService(nullptr); }
    std::unique_ptr<TCDBurn> Burner(qint64 capacity = 359847)
    {
        auto b = std::make_unique<TCDBurn>(QList<TDiscRecorderPtr>{CreateSimulatedRecorder(sim, capacity)});
        b->OnStatus = [this](const QString& s) { statuses << s; };
        return b;
    }
    QStringList DiscLines(const char* prefix) const
    {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(Bytes(sim + QStringLiteral("/disc.txt"))).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String(prefix)))
                lines << l.mid(int(strlen(prefix)));
        return lines;
    }
    QString dir, sim;
    QStringList statuses;
    std::shared_ptr<TScriptedQuestionService> questions;
};

} // namespace

TEST_F(Burning, AnAudioCompilationBecomesWholeSectorTracksInOrder)
{
    const QStringList files{Tone(dir + QStringLiteral("/one.wav"), 180), Tone(dir + QStringLiteral("/two.wav"), 180, 22050, 1),
                            Tone(dir + QStringLiteral("/three.wav"), 1.3)};
    auto b = Burner();
    for (const QString& f : files.mid(0, 2))
        b->AddFile(f);
    // Two files of 3:00 play 6 minutes and 2 seconds with the pause.
    EXPECT_NEAR(b->GetTotalMinutes(), 6.0 + 2.0 / 60.0, 1e-6);
    b->AddFile(files[2]);
    b->SetAudioCD(true);
    b->SetFinalize(true);
    ASSERT_NO_THROW(b->Burn());
    EXPECT_FALSE(b->Cancelled());
    EXPECT_EQ(statuses.last(), QStringLiteral("Brennvorgang beendet."));
    EXPECT_EQ(Entries(sim), QStringList({"disc.txt", "track01.pcm", "track02.pcm", "track03.pcm"}));
    for (const char* t : {"track01.pcm", "track02.pcm", "track03.pcm"})
        EXPECT_EQ(QFileInfo(sim + QLatin1Char('/') + QLatin1String(t)).size() % 2352, 0) << t;
    // A 3:00 tone is exactly 13,500 sectors, whatever its rate and channels.
    EXPECT_EQ(QFileInfo(sim + QStringLiteral("/track01.pcm")).size(), 180 * 75 * 2352);
    EXPECT_EQ(QFileInfo(sim + QStringLiteral("/track02.pcm")).size(), 180 * 75 * 2352);
    // The work folder's track files, in compilation order, and none left.
    const QStringList tracks = DiscLines("track=");
    ASSERT_EQ(tracks.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tracks[i].endsWith(QStringLiteral("_cd/track000%1.pcm").arg(i))) << tracks[i].toStdString();
    EXPECT_TRUE(Entries(b->WorkFolder()).isEmpty());
    EXPECT_TRUE(DiscLines("finalized=").contains(QStringLiteral("1")));

    // mmkcli burn reports the same length.
    const auto r = mmktest::Mmkcli({"burn", "audio", "--device", QStringLiteral("sim:") + sim, files[0], files[1]});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("length|6:02\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("minutes|6.033\n"))) << r.out.toStdString();
    EXPECT_EQ(Entries(sim), QStringList({"disc.txt", "track01.pcm", "track02.pcm"}));
}

TEST_F(Burning, TotalsCountPausesOfEveryFileAndReadEachFileOnce)
{
    const QString song = Tone(dir + QStringLiteral("/song.wav"), 3.0);
    const QString text = dir + QStringLiteral("/readme.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto b = Burner();
    b->AddFile(song);
    b->AddFile(text);
    // The text file adds a pause of two seconds but no playing time.
    EXPECT_NEAR(b->GetTotalMinutes(), (3.0 + 2.0) / 60.0, 1e-6);
    EXPECT_EQ(b->GetTotalSize(), QFileInfo(song).size() + 1);
    const int reads = b->FileInfoReads();
    EXPECT_EQ(reads, 2);
    b->GetTotalMinutes();
    b->GetTotalSize();
    EXPECT_EQ(b->FileInfoReads(), reads) << "an unchanged list reads no file again";
    // Facts handed over by the editor are taken as they are.
    b->AddFile(dir + QStringLiteral("/elsewhere.flac"), true, 60.0, 1000);
    EXPECT_NEAR(b->GetTotalMinutes(), (3.0 + 2.0 + 60.0 + 2.0) / 60.0, 1e-6);
    EXPECT_EQ(b->FileInfoReads(), reads);
}

TEST_F(Burning, AFileThatIsNotAudioIsAskedAbout)
{
    const QString song = Tone(dir + QStringLiteral("/song.wav"), 1.0);
    const QString text = dir + QStringLiteral("/readme.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not audio");
    }
    // Cancel ends the burn; nothing is written.
    questions->QueueAnswer(qbCancel);
    auto b = Burner();
    b->SetAudioCD(true);
    b->AddFile(text);
    b->AddFile(song);
    EXPECT_NO_THROW(b->Burn());
    EXPECT_TRUE(b->Cancelled());
    EXPECT_EQ(statuses.last(), QStringLiteral("Brennvorgang abgebrochen."));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(QStringLiteral("keine gültige Audio-Datei")));
    EXPECT_TRUE(Entries(sim).isEmpty());
    // OK leaves the file out.
    questions->QueueAnswer(qbOK);
    EXPECT_NO_THROW(b->Burn());
    EXPECT_FALSE(b->Cancelled());
    EXPECT_EQ(DiscLines("tracks="), QStringList({"1"}));
    EXPECT_TRUE(QFileInfo::exists(text));
}

TEST_F(Burning, ADataDiscListsTheTemplateNames)
{
    if (!HaveTools({"isoinfo", "flac", "metaflac"}))
        GTEST_SKIP() << "isoinfo missing";
    const QString flac = TaggedFlac(dir + QStringLiteral("/a b.flac"), 0.5, true);
    const QString text = dir + QStringLiteral("/notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notes\n");
    }
    const auto r = mmktest::Mmkcli({"burn", "data", "--device", QStringLiteral("sim:") + sim, "--label", "Melomark Test",
                                    "--template", "%artist% - %title%", flac, text});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString iso = sim + QStringLiteral("/image.iso");
    const auto names = mmktest::Run(QStringLiteral("isoinfo"), {"-R", "-f", "-i", iso});
    ASSERT_EQ(names.exitCode, 0) << names.err.toStdString();
    EXPECT_EQ(names.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"/Flac Artist - Flac Title.flac", "/notes.txt"}));
    const auto info = mmktest::Run(QStringLiteral("isoinfo"), {"-d", "-i", iso});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Volume id: Melomark Test"))) << info.out.toStdString();
    // The file on the disc is the source file, byte for byte.
    if (mmktest::HaveProgram(QStringLiteral("xorriso"))) {
        const QString out = dir + QStringLiteral("/extracted.flac");
        const auto x = mmktest::Run(QStringLiteral("xorriso"), {"-osirrox", "on", "-indev", iso, "-extract",
                                                                 "/Flac Artist - Flac Title.flac", out});
        EXPECT_EQ(x.exitCode, 0) << x.err.toStdString();
        EXPECT_EQ(Bytes(out), Bytes(flac));
    }
}

TEST_F(Burning, WithoutUdfLongNamesAreShortenedAndDuplicatesKeptApart)
{
    const QString sub1 = dir + QStringLiteral("/one"), sub2 = dir + QStringLiteral("/two");
    QDir().mkpath(sub1);
    QDir().mkpath(sub2);
    const QString longName = QString(116, QLatin1Char('n')) + QStringLiteral(".txt"); // 120 characters
    QStringList files{sub1 + QLatin1Char('/') + longName, sub1 + QStringLiteral("/same.txt"), sub2 + QStringLiteral("/same.txt")};
    for (const QString& f : files) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("data");
    }
    auto b = Burner();
    b->FileSystems = DiscFsISO9660 | DiscFsJoliet;
    for (const QString& f : files)
        b->AddFile(f);
    ASSERT_NO_THROW(b->Burn());
    QStringList names;
    for (const QString& l : DiscLines("file="))
        names << l.section(QLatin1Char('|'), 0, 0);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0].size(), 107);
    EXPECT_TRUE(names[0].endsWith(QLatin1String(".txt")));
    EXPECT_EQ(names[1], QStringLiteral("same.txt"));
    EXPECT_EQ(names[2], QStringLiteral("same (2).txt"));
}

TEST_F(Burning, TooLittleRoomOnTheMediumIsAQuestion)
{
    const QString a = dir + QStringLiteral("/a.bin"), c = dir + QStringLiteral("/c.bin");
    for (const QString& f : {a, c}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("1");
    }
    // Two one-byte files need two whole sectors; the medium has one.
    questions->QueueAnswer(qbNo);
    auto b = Burner(1);
    b->AddFile(a);
    b->AddFile(c);
    EXPECT_NO_THROW(b->Burn());
    EXPECT_TRUE(b->Cancelled());
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(QStringLiteral("reicht voraussichtlich nicht aus")));
    // One file fits the check, but the image with its directories does not:
    // the recorder refuses it and nothing is written.
    auto one = Burner(1);
    one->AddFile(a);
    EXPECT_THROW(one->Burn(), EMelomark);
    EXPECT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(Entries(sim).isEmpty());
}

TEST_F(Burning, FailedTranscodingIsAskedAboutAndTheRestIsBurned)
{
    const QString good = Tone(dir + QStringLiteral("/good.wav"), 1.0);
    const QString bad = dir + QStringLiteral("/bad.wav");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    auto setup = [&](TCDBurn& b) {
        b.SetTranscode(true);
        b.SetEncoderCommandLine(QStringLiteral("lame --quiet \"%%sourcefilename%%\" \"%%targetfilename%%\""));
        b.SetEncoderExtension(QStringLiteral(".mp3"));
        b.AddFile(good);
        b.AddFile(bad);
    };
    // The bad file is not audio: it is burned as it is, without transcoding.
    auto b = Burner();
    setup(*b);
    ASSERT_NO_THROW(b->Burn());
    QStringList names;
    for (const QString& l : DiscLines("file="))
        names << l.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(names, QStringList({"good.mp3", "bad.wav"}));
    EXPECT_TRUE(questions->Asked().isEmpty());

    // An encoder that fails: the user is asked, No cancels.
    const QString failing = FakeEncoder(dir, QStringLiteral("fail"), 10, 1);
    auto c = Burner();
    c->SetTranscode(true);
    c->SetEncoderCommandLine(failing + QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\""));
    c->AddFile(good);
    c->AddFile(bad);
    questions->QueueAnswer(qbNo);
    EXPECT_NO_THROW(c->Burn());
    EXPECT_TRUE(c->Cancelled());
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(QStringLiteral("konnten nicht transcodiert werden")));
    // Yes burns the rest.
    questions->QueueAnswer(qbYes);
    EXPECT_NO_THROW(c->Burn());
    names.clear();
    for (const QString& l : DiscLines("file="))
        names << l.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(names, QStringList({"bad.wav"}));
    EXPECT_TRUE(QFileInfo::exists(good));
}

TEST_F(Burning, ARecorderThatVanishesIsAClearErrorAndTheSourcesStay)
{
    const QString song = Tone(dir + QStringLiteral("/song.wav"), 30.0);
    const QByteArray before = Bytes(song);
    auto b = Burner();
    b->SetAudioCD(true);
    b->AddFile(song);
    int writes = 0;
    b->OnProgress = [&](qint64 position, qint64) {
        // The first progress of the write pulls the recorder away.
        if (position >= 0 && statuses.last().startsWith(QLatin1String("Brenne")) && ++writes == 1)
            QDir(sim).removeRecursively();
    };
    try {
        b->Burn();
        ADD_FAILURE() << "burning to a vanished recorder succeeded";
    } catch (const EMelomark& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nicht mehr verfügbar"))) << e.message().toStdString();
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Bytes(song), before);
    EXPECT_TRUE(Entries(b->WorkFolder()).isEmpty());
    // Nothing to burn is said so.
    auto empty = Burner();
    EXPECT_THROW(empty->Burn(), EMelomark);
    // A recorder that is gone before the burn: the same message at once.
    auto gone = Burner();
    gone->AddFile(song);
    EXPECT_THROW(gone->Burn(), EMelomark);
}

namespace {
void CountSignal(int) {}
} // namespace

// The system's recorders are listed at every start of the main window:
// libburn must not take the program's signal handling with it (a SIGPIPE
// back on its default would end the program at a closed socket).
TEST(BurnRecorders, ListingThemLeavesTheProgramsSignalHandlingAlone)
{
    struct sigaction ignore {}, custom {}, oldPipe {}, oldUsr {};
    ignore.sa_handler = SIG_IGN;
    custom.sa_handler = CountSignal;
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &oldPipe), 0);
    ASSERT_EQ(sigaction(SIGUSR2, &custom, &oldUsr), 0);
    TCDBurn burn; // scans the system's drives through libburn
    (void)burn.RecorderNames();
    struct sigaction pipeNow {}, usrNow {};
    sigaction(SIGPIPE, nullptr, &pipeNow);
    sigaction(SIGUSR2, nullptr, &usrNow);
    EXPECT_EQ(pipeNow.sa_handler, SIG_IGN);
    EXPECT_EQ(usrNow.sa_handler, &CountSignal);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    sigaction(SIGUSR2, &oldUsr, nullptr);
}

// libburn scans on a thread of its own that writes its results when it ends:
// a scan is waited for, never left running into the caller's variables.
TEST(BurnRecorders, ScansOneAfterAnotherAllEnd)
{
    for (int i = 0; i < 40; ++i) {
        QList<TDiscRecorderPtr> found;
        ASSERT_NO_THROW(found = ScanDiscRecorders()) << i;
        for (const TDiscRecorderPtr& r : found)
            EXPECT_FALSE(r->Name().isEmpty());
    }
    // A scan that was still running was once taken for a failed one.
    EXPECT_FALSE(GetRecentLogLines(200, 0).contains(QStringLiteral("Error refreshing recorders")));
}
