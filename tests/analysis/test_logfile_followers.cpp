// The followers of a file another process writes: the gain tool's result
// lines become items, progress is reported once per reading that added
// some, and what is not a result line (header, album summary, the scanner's
// two-field lines, a line still being written) adds nothing.
#include "NormalizeTestSupport.h"

#include "analysis/LogFileChecker.h"
#include "core/MkThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

const char kHeader[] = "File\tMP3 gain\tdB gain\tMax Amplitude\tMax global_gain\tMin global_gain\n";

QByteArray DataLine(const char* name, int gain)
{
    return QByteArray(name) + "\t" + QByteArray::number(gain) + "\t-3.810000\t9344.201172\t154\t97\n";
}

// A follower whose thread is held at its start for the whole test, so it
// never reads by itself, however the machine schedules it: the test reads
// when it wants. Freeing it ends the held thread without a reading.
struct TQuietFollower {
    QString file;
    int progressCalls = 0;
    TMP3GainLogThread* thread;
    explicit TQuietFollower(const QString& path) : file(path)
    {
        TMkThread::HoldNewThreads(true);
        thread = new TMP3GainLogThread(path, TBaseLogThread::MaxInterval, [this](TMP3GainLogThread*) { ++progressCalls; });
    }
    ~TQuietFollower()
    {
        thread->Free();
        TMkThread::HoldNewThreads(false);
    }
};

} // namespace

TEST(LogFileFollowers, ResultLinesBecomeItemsWithOneProgressPerReading)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("follow"));
    TQuietFollower f(dir + QStringLiteral("/log.txt"));
    // Not there yet: a successful reading of nothing.
    EXPECT_TRUE(f.thread->ReadFile());
    EXPECT_EQ(f.thread->ItemCount(), 0);
    EXPECT_EQ(f.thread->LastLine(), -1);

    normtest::WriteBytes(f.file, QByteArray(kHeader) + DataLine("000-A.mp3", -3) + DataLine("001-B.mp3", 2) + DataLine("002-C.mp3", 0)
                                     + "\"Album\"\t-5\t-7.830000\t15699.441406\t173\t97\n"
                                     + "Applying mp3 gain change of -5 to 000-A.mp3...\n");
    EXPECT_TRUE(f.thread->ReadFile());
    EXPECT_EQ(f.thread->ItemCount(), 3);
    EXPECT_EQ(f.progressCalls, 1);
    const TMP3GainList items = f.thread->Items();
    EXPECT_EQ(items.Item(1).FileName, QByteArray("001-B.mp3"));
    EXPECT_EQ(items.Item(1).MP3Gain, 2);
    EXPECT_DOUBLE_EQ(items.Item(0).DBGain, -3.81);
    EXPECT_DOUBLE_EQ(items.Item(2).MaxAmplitude, 9344.201172);
    EXPECT_EQ(items.Item(2).MaxGlobalGain, 154);
    EXPECT_EQ(items.Item(2).MinGlobalGain, 97);

    // Nothing new: no progress; lines already read are not parsed again.
    EXPECT_TRUE(f.thread->ReadFile());
    EXPECT_EQ(f.thread->ItemCount(), 3);
    EXPECT_EQ(f.progressCalls, 1);
    EXPECT_EQ(f.thread->LastItem(), 2);
}

TEST(LogFileFollowers, ALineStillBeingWrittenWaitsForItsEnd)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("partial"));
    TQuietFollower f(dir + QStringLiteral("/log.txt"));
    const QByteArray whole = DataLine("000-A.mp3", -3);
    normtest::WriteBytes(f.file, QByteArray(kHeader) + whole.left(14));
    f.thread->ReadFile();
    EXPECT_EQ(f.thread->ItemCount(), 0);
    EXPECT_EQ(f.progressCalls, 0);
    normtest::WriteBytes(f.file, QByteArray(kHeader) + whole);
    f.thread->ReadFile();
    EXPECT_EQ(f.thread->ItemCount(), 1);
    EXPECT_EQ(f.thread->Items().Item(0).MinGlobalGain, 97);
}

TEST(LogFileFollowers, TheScannersResultGivesNoItems)
{
    // UTF-16 without a mark, as the scanner writes its progress lines.
    const QString dir = mmktest::FreshDir(QStringLiteral("scanner"));
    TQuietFollower f(dir + QStringLiteral("/result.txt"));
    QByteArray utf16;
    for (QChar c : QStringLiteral("/m/a.flac\t-3.120000\r\n/m/b.flac\t?\r\n")) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    normtest::WriteBytes(f.file, utf16);
    EXPECT_TRUE(f.thread->ReadFile());
    EXPECT_EQ(f.thread->Lines(), (QStringList{"/m/a.flac\t-3.120000", "/m/b.flac\t?"}));
    EXPECT_EQ(f.thread->ItemCount(), 0);
    EXPECT_EQ(f.progressCalls, 0);
}

TEST(LogFileFollowers, AnIntegerFieldThatDoesNotConvertEndsTheReading)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("badline"));
    TQuietFollower f(dir + QStringLiteral("/log.txt"));
    normtest::WriteBytes(f.file, QByteArray(kHeader) + DataLine("000-A.mp3", 1) + "001-B.mp3\tx\t1.0\t2.0\t3\t4\n" + DataLine("002-C.mp3", 1));
    EXPECT_TRUE(f.thread->ReadFile());
    // The line before it stays; the rest of this reading is lost, and the
    // reading reports nothing.
    EXPECT_EQ(f.thread->ItemCount(), 1);
    EXPECT_EQ(f.progressCalls, 0);
    // Decimal fields that do not convert count 0.
    TMP3GainList list;
    ParseMP3GainLine(QStringLiteral("a.mp3\t3\tabc\t\t10\t20"), list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).DBGain, 0.0);
    ParseMP3GainLine(QStringLiteral("FILE\t3\t1\t1\t10\t20"), list);
    ParseMP3GainLine(QStringLiteral("a.mp3\t3\t1\t1\t10"), list);
    ParseMP3GainLine(QStringLiteral("no tabs at all"), list);
    EXPECT_EQ(list.Count(), 1);
}

TEST(LogFileFollowers, ARunningFollowerReportsWhatTheToolAppends)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("live"));
    const QString file = dir + QStringLiteral("/log.txt");
    int lastCount = 0;
    int calls = 0;
    // 100 ms is asked for; the follower reads every 500 ms.
    auto* f = new TMP3GainLogThread(file, 100, [&](TMP3GainLogThread* t) {
        ++calls;
        lastCount = t->ItemCount();
    });
    EXPECT_EQ(f->Interval(), 500);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Append));
    out.write(kHeader);
    out.write(DataLine("000-A.mp3", 1));
    out.flush();
    QElapsedTimer t;
    t.start();
    while (lastCount < 1 && t.elapsed() < 60000) {
        TMkThread::CheckSynchronize();
        QThread::msleep(20);
    }
    EXPECT_EQ(lastCount, 1);
    out.write(DataLine("001-B.mp3", 1));
    out.write(DataLine("002-C.mp3", 1));
    out.flush();
    while (lastCount < 3 && t.elapsed() < 120000) {
        TMkThread::CheckSynchronize();
        QThread::msleep(20);
    }
    EXPECT_EQ(lastCount, 3);
    EXPECT_LE(calls, 3);
    QElapsedTimer stop;
    stop.start();
    f->Free();
    EXPECT_LT(stop.elapsed(), 1000);
}
