// Background metadata loading: the playing title's tags, pictures and
// lyrics in a private work folder that lives until the title changes.
#include "common/TestEnv.h"
#include "core/MkThread.h"
#include "editing/LoadMetadataThread.h"
#include "tags/ID3AccessBase.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Loads small generated MP3 files through the background loader and checks the delivered data as
// well as the folders on disk. SetUp() redirects the temporary folder, so WorkFolders() sees what
// this test's loads created. Load() starts the work and returns; the result reaches the callback
// while WaitIdle() runs the calls queued for the main thread. For that reason the tests look at
// the collected results after WaitIdle(), not straight after Load().
class MetaloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("metaload"));
        // The work folders go below a temporary folder of this test alone.
        temp = mmktest::FreshDir(QStringLiteral("tmp"));
        // Has to be set before a load creates its folder. The variable belongs to the whole
        // process, and SetUp() sets it anew for each test.
        qputenv("TMPDIR", temp.toUtf8());
    }

    // A one-second MP3 with two pictures, lyrics and tags (written by an
    // independent tagger); empty when the tools are missing.
    QString TaggedMp3(const QString& name, bool pictures = true)
    {
        const QString mp3 = dir + QLatin1Char('/') + name;
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                                              QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                                                              QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-y"), mp3});
        if (r.exitCode != 0)
            return QString();
        // The pictures differ in size, colour and format so that a mix-up shows. The exact colour
        // is compared on the PNG, because JPEG is lossy and may shift it.
        QImage red(40, 30, QImage::Format_RGB32), blue(20, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        red.save(dir + QStringLiteral("/front.jpg"), "JPEG");
        blue.save(dir + QStringLiteral("/back.png"), "PNG");
        // After -c the script sees the MP3 as argv[1], the picture switch as argv[2] and the
        // picture files as argv[3] and argv[4]. The doubled backslash in the lyrics leaves an
        // escape for Python to turn into the line break; a single one would break the script's
        // string literal.
        const QString code = QStringLiteral(
            "import sys\n"
            "from mutagen.id3 import ID3, APIC, USLT, TIT2, TPE1, TALB, TRCK\n"
            "t = ID3()\n"
            "t.add(TIT2(encoding=3, text='Ärger'))\n"
            "t.add(TPE1(encoding=3, text='Artist'))\n"
            "t.add(TALB(encoding=3, text='Album'))\n"
            "t.add(TRCK(encoding=3, text='7'))\n"
            "t.add(USLT(encoding=3, lang='deu', desc='', text='Erste Zeile\\nZweite Zeile'))\n"
            "if sys.argv[2] == '1':\n"
            "    t.add(APIC(encoding=3, mime='image/jpeg', type=3, desc='Vorne', data=open(sys.argv[3], 'rb').read()))\n"
            "    t.add(APIC(encoding=3, mime='image/png', type=4, desc='Hinten', data=open(sys.argv[4], 'rb').read()))\n"
            "t.save(sys.argv[1])\n");
        const auto tag = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral("-c"), code, mp3, pictures ? QStringLiteral("1") : QStringLiteral("0"),
                                       dir + QStringLiteral("/front.jpg"), dir + QStringLiteral("/back.png")});
        return tag.exitCode == 0 ? mp3 : QString();
    }

    // Until the result is delivered and every load, the cancelled ones too,
    // has ended its work (and with it removed its folder).
    static bool WaitIdle(TBackgroundMetadataLoader& loader)
    {
        auto idle = [&] { return !loader.Busy() && TLoadMetadataThread::LoadsUnderWay() == 0; };
        QDeadlineTimer limit(120000);
        // Synchronized calls must be run here, on the waiting thread, or the result would never
        // arrive. It sleeps only when there was nothing to run, and gives up after 120000 ms, two
        // minutes. Asking idle() once more at the end accepts a load that finished just at the
        // limit.
        while (!idle() && !limit.hasExpired())
            if (!TMkThread::CheckSynchronize())
                QThread::msleep(2);
        return idle();
    }
    QStringList WorkFolders() const
    {
        // Gives bare names, not paths. The name pattern also keeps out "." and "..", which
        // QDir::Dirs would otherwise list.
        return QDir(temp).entryList({QStringLiteral("$Mk.*")}, QDir::Dirs | QDir::Hidden);
    }

    QString dir, temp;
};

} // namespace

TEST_F(MetaloadTest, TheFolderHoldsThePicturesAndLyricsWhileTheTitlePlays)
{
    const QString mp3 = TaggedMp3(QStringLiteral("song.mp3"));
    if (mp3.isEmpty())
        GTEST_SKIP() << "ffmpeg or mutagen missing";
    // Declared outside the block because the callback writes to it by reference, so it must
    // outlive the loader. The block ends the loader's life before the last check.
    QList<TLoadedMetadata> loaded;
    {
        TBackgroundMetadataLoader loader([&](const TLoadedMetadata& d) { loaded << d; });
        loader.Load(mp3);
        ASSERT_TRUE(WaitIdle(loader));
        ASSERT_EQ(loaded.size(), 1);
        // A reference into the list: the second delivery appends and may move the elements, so d
        // must not be used after the next WaitIdle().
        const TLoadedMetadata& d = loaded[0];
        EXPECT_TRUE(d.Valid);
        EXPECT_EQ(d.Title, QStringLiteral("Ärger"));
        EXPECT_EQ(d.Artist, QStringLiteral("Artist"));
        EXPECT_EQ(d.TrackNumber, 7);
        // Duration is a fraction of a day: one second is 1/86400. The tolerance leaves room for
        // MP3 padding and whole frames.
        EXPECT_NEAR(d.Duration * 86400, 1.0, 0.1);
        ASSERT_EQ(d.Pictures.size(), 2);
        // The map sorts by picture type, so the test does not depend on the order in which the
        // pictures were delivered.
        QMap<int, QString> byType;
        for (const TPictureFile& p : d.Pictures)
            byType.insert(p.PictureType, p.FileName);
        EXPECT_EQ(byType.keys(), (QList<int>{3, 4}));
        EXPECT_EQ(QImage(byType.value(3)).size(), QSize(40, 30));
        EXPECT_EQ(QImage(byType.value(4)).pixelColor(0, 0), QColor(Qt::blue));
        QFile lyrics(d.LyricsFile);
        ASSERT_TRUE(lyrics.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(lyrics.readAll()), QStringLiteral("Erste Zeile\nZweite Zeile"));
        EXPECT_EQ(loader.CurrentFolder(), d.Folder);
        EXPECT_TRUE(d.Folder.startsWith(temp + QStringLiteral("/$Mk.")));
        // For a file of the current user Qt reports the owner bits twice, as Owner and as User.
        // Together they mean mode 700; one group or other bit would make the comparison fail.
        EXPECT_EQ(QFileInfo(d.Folder).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                                  | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)
            << "private to the user";
        // Two pictures and the lyrics.
        EXPECT_EQ(QDir(d.Folder).entryList(QDir::Files).size(), 3);

        // The next title: the folder of the one before goes at once.
        const QString plain = TaggedMp3(QStringLiteral("plain.mp3"), false);
        loader.Load(plain);
        // Checked before WaitIdle() on purpose: the old folder has to be gone when Load() returns,
        // not when the new result arrives.
        EXPECT_FALSE(QFileInfo::exists(d.Folder));
        ASSERT_TRUE(WaitIdle(loader));
        ASSERT_EQ(loaded.size(), 2);
        EXPECT_TRUE(loaded[1].Pictures.isEmpty());
        // The plain file has no pictures but still has lyrics, so its load keeps a folder.
        EXPECT_EQ(WorkFolders().size(), 1);
    }
    EXPECT_TRUE(WorkFolders().isEmpty()) << "the loader removes its folder when it goes";
}

TEST_F(MetaloadTest, ASecondTitleCancelsTheFirstLoad)
{
    const QString first = TaggedMp3(QStringLiteral("first.mp3"));
    const QString second = TaggedMp3(QStringLiteral("second.mp3"));
    if (first.isEmpty() || second.isEmpty())
        GTEST_SKIP() << "ffmpeg or mutagen missing";
    QStringList loaded;
    TBackgroundMetadataLoader loader([&](const TLoadedMetadata& d) { loaded << QFileInfo(d.FileName).fileName(); });
    // Neither load gets past the tag lock before the second has been asked
    // for, however fast its thread starts.
    TagLock.Enter();
    loader.Load(first);
    loader.Load(second);
    // Must come before WaitIdle(): with the lock still held neither load could finish, and the
    // wait would run to its limit.
    TagLock.Leave();
    ASSERT_TRUE(WaitIdle(loader));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("second.mp3")});
    // Both loads count as started although one result was delivered.
    EXPECT_EQ(loader.Started(), 2);
    EXPECT_EQ(WorkFolders().size(), 1) << "the cancelled load left nothing behind";
}

TEST_F(MetaloadTest, AMissingFileGivesAnEmptyResultAndNoFolder)
{
    QList<TLoadedMetadata> loaded;
    TBackgroundMetadataLoader loader([&](const TLoadedMetadata& d) { loaded << d; });
    loader.Load(dir + QStringLiteral("/gone.mp3"));
    ASSERT_TRUE(WaitIdle(loader));
    // A failed load is still delivered, once, with Valid false, so the callback also hears about
    // files that cannot be read.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded[0].Valid);
    EXPECT_TRUE(loaded[0].Folder.isEmpty());
    EXPECT_TRUE(WorkFolders().isEmpty());

    // Not audio at all: read as nothing, the folder is gone again.
    const QString junk = dir + QStringLiteral("/junk.mp3");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Unlike the missing file this one can be opened, but it holds neither an ID3 header nor the
    // 0xFF byte an MPEG frame starts with.
    f.write(QByteArray(5000, '\x5a'));
    f.close();
    loader.Load(junk);
    ASSERT_TRUE(WaitIdle(loader));
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_FALSE(loaded[1].Valid);
    EXPECT_TRUE(WorkFolders().isEmpty());
}

TEST_F(MetaloadTest, TheDriverPrintsTheFolderItFills)
{
    const QString mp3 = TaggedMp3(QStringLiteral("cli.mp3"));
    if (mp3.isEmpty())
        GTEST_SKIP() << "ffmpeg or mutagen missing";
    const auto r = mmktest::Mmkcli({QStringLiteral("metaload"), dir + QStringLiteral("/missing.mp3"), mp3});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) yields an empty string when nothing was printed, so the check fails instead of
    // stopping the program.
    EXPECT_EQ(out.value(0), QStringLiteral("loaded|%1|True").arg(mp3)) << "the first title was cancelled by the second";
    EXPECT_TRUE(out.contains(QStringLiteral("Title=Ärger")));
    EXPECT_TRUE(out.contains(QStringLiteral("permissions=700")));
    int pictures = 0;
    for (const QString& l : out)
        pictures += l.startsWith(QStringLiteral("picture|"));
    EXPECT_EQ(pictures, 2);
    // Searches the whole output, since more text follows the last bar; contains() on the list
    // would need the complete line.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lyrics|Lyrics.txt|")));
    EXPECT_TRUE(out.contains(QStringLiteral("started=2")));
    EXPECT_TRUE(out.contains(QStringLiteral("delivered=1")));
    EXPECT_TRUE(out.contains(QStringLiteral("removed=True")));
}
