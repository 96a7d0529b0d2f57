// The facade: which back end serves a file, the shared tag lock, activation
// and commit on deactivation, checksums.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/TagSettings.h"

#include <QFile>

#include <thread>

using namespace tagtest;

TEST(TagFacade, EveryFileReachesAWorkingBackEnd)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("choice"));
    const QString mp3 = MakeFixture(Kind::Mp3, dir);
    const QString wma = MakeFixture(Kind::Wma, dir);
    const QString wav = MakeFixture(Kind::Wav, dir);
    const QString flac = MakeFixture(Kind::Flac, dir);
    if (mp3.isEmpty() || wma.isEmpty() || wav.isEmpty() || flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The same content under an upper-case extension shows that the choice of back end does not
    // depend on the case of the name.
    const QString upper = dir + QStringLiteral("/UPPER.MP3");
    ASSERT_TRUE(QFile::copy(mp3, upper));
    for (int format : {0, 1, 2, 3}) {
        // One facade takes all five files in turn, so it also has to change between back ends
        // without carrying over state from the file before.
        TID3Access facade(format, 1);
        EXPECT_EQ(facade.ID3V2Format, format);
        for (const QString& f : {mp3, upper, wma, wav, flac}) {
            facade.SetFileName(f);
            TID3AccessBase* a = facade.GetAccess();
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->Valid) << f.toStdString() << " format " << format;
            EXPECT_EQ(facade.FileName, f);
            // AG3Access is empty when there is no second engine. The pointer handed out must then
            // be the TagLib object itself, whatever the format mode.
            if (!facade.AG3Access) {
                EXPECT_EQ(a, facade.TaglibAccess.get()) << "without the second engine TagLib serves everything";
            }
        }
    }
    // Mode 3 followed by mode 2 changes the chosen back end while a file is open, which the loop
    // above does not cover as it builds a new facade per mode.
    TID3Access facade(3, 1);
    facade.SetFileName(flac);
    EXPECT_TRUE(facade.UseTaglib);
    facade.SetID3V2Format(2);
    EXPECT_FALSE(facade.UseTaglib);
    EXPECT_EQ(facade.ID3V2Format, 2);
    // The switch opens nothing: the second back end, which never saw the
    // file, is handed out and says it holds no valid file, so callers that
    // test Valid read nothing stale. Opening the file again serves it.
    EXPECT_EQ(facade.GetAccess(), facade.AG3Access.get());
    EXPECT_FALSE(facade.GetAccess()->Valid);
    EXPECT_TRUE(facade.GetAccess()->Title.isEmpty());
    // The name is the same as before, yet the call has to open the file again and choose anew;
    // treating it as no change would leave the empty back end in place.
    facade.SetFileName(flac);
    EXPECT_TRUE(facade.UseTaglib) << "a FLAC file goes to TagLib in every format mode";
    EXPECT_TRUE(facade.GetAccess()->Valid);
}

TEST(TagFacade, LockLevelsAreReleasedByTheDestructor)
{
    // The lock is shared by the process, so a level left over from an earlier test would show up
    // here and spoil the counts below.
    EXPECT_FALSE(TagLock.IsLocked());
    {
        TID3Access facade;
        QString t1, t2;
        // The same thread locks twice without blocking. The levels are counted twice as well:
        // LockCount belongs to the object and TagLockDepth to the shared lock, and both reach 2.
        facade.lock(&facade, "outer", t1);
        facade.lock(&facade, "inner", t2);
        EXPECT_EQ(facade.LockCount, 2);
        EXPECT_TRUE(facade.IsLocked());
        EXPECT_EQ(TagLockDepth.load(), 2);
        EXPECT_TRUE(TagLock.HeldByCurrentThread());
    }
    // Neither ticket was given back with unlock, so the destructor has to release as many levels
    // as its object took; releasing one would leave the depth at 1 and block other threads.
    EXPECT_FALSE(TagLock.IsLocked());
    EXPECT_EQ(TagLockDepth.load(), 0);
    {
        // A back end used without the facade keeps the same promise, even when both levels write
        // to one ticket variable.
        TID3AccessTaglib backEnd(0, 1);
        QString t;
        backEnd.lock(&backEnd, "one", t);
        backEnd.lock(&backEnd, "two", t);
        EXPECT_EQ(backEnd.LockCount, 2);
    }
    EXPECT_FALSE(TagLock.IsLocked());
}

TEST(TagFacade, ThreadsTakeTurns)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("threads"));
    const QString a = MakeFixture(Kind::Ogg, dir, QStringLiteral("a"));
    const QString b = MakeFixture(Kind::Flac, dir, QStringLiteral("b"));
    if (a.isEmpty() || b.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // inside counts the threads that are between lock and unlock; a value above 1 means the lock
    // let two in at once.
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    auto work = [&](const QString& file, int n) {
        for (int i = 0; i < 5; ++i) {
            TID3Access facade;
            QString ticket;
            facade.lock(&facade, "thread", ticket);
            // The increment and the test use one atomic result, so of two threads inside together
            // at least one sees 2.
            if (++inside > 1)
                overlap = true;
            facade.SetFileName(file);
            TID3AccessBase* acc = facade.GetAccess();
            acc->SetTitle(QStringLiteral("t%1-%2").arg(n).arg(i));
            acc->Commit(true);
            // The file is closed while the lock is still held, so the whole span from opening to
            // closing belongs to one thread.
            facade.Setactive(false);
            // This must come before unlock. The other way round, the waiting thread could enter
            // while this one was still counted, and overlap would be reported though the lock had
            // worked.
            --inside;
            facade.unlock(ticket, &facade);
        }
    };
    // Each thread has its own file, so the final titles do not depend on who goes first: i runs
    // from 0 to 4, which leaves t1-4 in one and t2-4 in the other.
    std::thread t1(work, a, 1), t2(work, b, 2);
    t1.join();
    t2.join();
    EXPECT_FALSE(overlap);
    TID3Access check;
    check.SetFileName(a);
    EXPECT_EQ(check.GetAccess()->Title, QStringLiteral("t1-4"));
    check.SetFileName(b);
    EXPECT_EQ(check.GetAccess()->Title, QStringLiteral("t2-4"));
}

// Commit is never called here. Each block leaves a change pending in a different way and the next
// one reads it through a new facade, so the value must have come from the disk; the order of the
// blocks matters.
TEST(TagFacade, DeactivationCommitsPendingChanges)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("deactivate"));
    const QString file = MakeFixture(Kind::Flac, dir);
    const QString other = MakeFixture(Kind::Ogg, dir);
    if (file.isEmpty() || other.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    {
        TID3Access facade;
        facade.SetFileName(file);
        facade.GetAccess()->SetAlbum(QStringLiteral("via Setactive"));
        facade.Setactive(false);
        EXPECT_FALSE(facade.Active);
    }
    {
        TID3Access facade;
        facade.SetFileName(file);
        EXPECT_EQ(facade.GetAccess()->Album, QStringLiteral("via Setactive"));
        facade.GetAccess()->SetAlbum(QStringLiteral("via next file"));
        // Opening another file has to write the pending change to the first one before its name
        // and handle are replaced.
        facade.SetFileName(other);
    }
    {
        TID3Access facade;
        facade.SetFileName(file);
        EXPECT_EQ(facade.GetAccess()->Album, QStringLiteral("via next file"));
        facade.GetAccess()->SetAlbum(QStringLiteral("via destructor"));
    }
    TID3Access facade;
    facade.SetFileName(file);
    // The pointer is kept across the two Setactive calls below, which therefore have to close and
    // reopen the same back end object and not replace it.
    TID3AccessBase* a = facade.GetAccess();
    EXPECT_EQ(a->Album, QStringLiteral("via destructor"));
    facade.Setactive(false);
    facade.Setactive(true);
    EXPECT_TRUE(a->Valid) << "reactivation reopens the same file";
    EXPECT_TRUE(a->Active);
}

TEST(TagFacade, AudioChecksumIgnoresTags)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("md5"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TID3Access facade;
    facade.SetFileName(file);
    // The checksums are asked of the TagLib back end directly, whichever one the facade has chosen
    // for the file.
    auto* a = facade.TaglibAccess.get();
    const QByteArray fileBefore = a->GetFileMD5();
    const QByteArray audioBefore = a->GetAudioMD5();
    EXPECT_EQ(a->FileHandle, nullptr) << "the checksum leaves no file open";
    // The checksum is text, 32 hexadecimal digits, and not the 16 raw bytes of an MD5.
    EXPECT_EQ(audioBefore.size(), 32);
    // The checksum has closed the file, so it is opened again before the title is changed and
    // committed.
    facade.SetFileName(file);
    a->SetTitle(QString(500, QLatin1Char('x')));
    ASSERT_TRUE(a->Commit(true));
    // This shows that the write really changed the file; without it an unchanged audio checksum
    // would prove nothing.
    EXPECT_NE(a->GetFileMD5(), fileBefore);
    EXPECT_EQ(a->GetAudioMD5(), audioBefore);
}
