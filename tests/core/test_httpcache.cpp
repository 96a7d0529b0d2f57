// The web-answer cache: layout, zipped entries, purges, scans and the four
// process-wide caches.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FastMD5.h"
#include "core/HTTPCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <unistd.h>

using mmktest::FreshDir;

namespace {

// Writes a file with its folders, replacing an existing one, and sets its modification time back
// by ageDays; 0 leaves the time of writing. A failed ASSERT leaves only this helper, not the test
// that called it.
void WriteAgedFile(const QString& path, const QByteArray& data, int ageDays = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.flush(); // a later flush would set the time again
    if (ageDays)
        f.setFileTime(QDateTime::currentDateTime().addDays(-ageDays), QFileDevice::FileModificationTime);
}

// A file that cannot be opened gives "<missing>", so a comparison can tell it from an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the order of Entries(), most recently used first, which the purge tests rely on.
QStringList Names(const THTTPCache& c)
{
    QStringList n;
    for (const TCacheListItem& i : c.Entries())
        n << i.fileName;
    return n;
}

// Lists the files at any depth as sorted paths relative to dir, so a test can compare the whole
// tree at once. Empty folders do not show up.
QStringList FilesBelow(const QString& dir)
{
    QStringList files;
    const QDir base(dir);
    // A std::function, because the lambda has to call itself by name. Hidden entries are asked for
    // so that a file named ".xml" is listed.
    std::function<void(const QString&)> walk = [&](const QString& d) {
        for (const QFileInfo& fi : QDir(d).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                walk(fi.absoluteFilePath());
            else
                files << base.relativeFilePath(fi.absoluteFilePath());
        }
    };
    walk(dir);
    files.sort();
    return files;
}

} // namespace

TEST(HTTPCache, FolderLayoutOfKeys)
{
    const QString dir = FreshDir(QStringLiteral("layout"));
    // After the folder come the size limit in MB and the maximum age in days; the last two flags
    // make the cache unlimited and zipped.
    THTTPCache plain(dir, 100, 180, nullptr, false, false);
    plain.SetEnabled(true);
    // The constructor starts a scan of the folder; waiting for it keeps it apart from the Put
    // calls counted below.
    ASSERT_TRUE(plain.WaitForScan(5000));
    plain.Put(QStringLiteral("0A1B2C.xml"), "<xml/>");
    plain.Put(QStringLiteral("A"), "one level");
    plain.Put(QStringLiteral(".xml"), "no level");
    plain.Put(QStringLiteral("B.json"), "b");
    // The first two characters before the extension name the folders: 0A1B2C.xml goes to 0/A. A
    // single character gives one level, and ".xml", with nothing before its dot, stays at the top.
    EXPECT_EQ(FilesBelow(dir), (QStringList{".xml", "0/A/0A1B2C.xml", "A/A", "B/B.json"}));
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/0/A/0A1B2C.xml")), "<xml/>");
    EXPECT_TRUE(plain.Contains(QStringLiteral("0A1B2C.xml")));
    EXPECT_EQ(plain.Get(QStringLiteral("A")), "one level");
    EXPECT_EQ(plain.Get(QStringLiteral(".xml")), "no level");
    // The sizes of the four answers in bytes, 24 together.
    EXPECT_EQ(plain.TotalSize(), 6 + 9 + 8 + 1);

    // The clients' usual key: the MD5 of the request (RFC 1321 vector) plus ".xml".
    TFastMD5 md5;
    md5.UpdateAnsiString("message digest");
    const QString key = QString::fromLatin1(md5.DigestHex()) + QStringLiteral(".xml");
    ASSERT_EQ(key, QStringLiteral("F96B697D7CB7938D525A2F31AAF161D0.xml"));
    plain.Put(key, "answer");
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/F/9/F96B697D7CB7938D525A2F31AAF161D0.xml")), "answer");

    // A zipped cache keeps one archive per key, the entry named by the key.
    const QString zdir = FreshDir(QStringLiteral("layoutz"));
    THTTPCache zipped(zdir, 100, 180, nullptr, false, true);
    zipped.SetEnabled(true);
    const QByteArray answer = QByteArray("<metadata>").repeated(100);
    zipped.Put(QStringLiteral("0A1B2C.xml"), answer);
    zipped.Put(QStringLiteral("NOEXT"), "x");
    // On disk ".zip" takes the place of the key's extension, or is added where there is none; the
    // full key lives on as the entry name inside.
    EXPECT_EQ(FilesBelow(zdir), (QStringList{"0/A/0A1B2C.zip", "N/O/NOEXT.zip"}));
    // Python's zipfile reads the archive as an independent judge. The 10 characters of the answer
    // repeated 100 times give the length 1000, and compression type 8 is deflate.
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QStringLiteral("import sys,zipfile\n"
                                                             "z=zipfile.ZipFile(sys.argv[1])\n"
                                                             "print([i.filename for i in z.infolist()], len(z.read('0A1B2C.xml')), z.infolist()[0].compress_type)"),
                        zdir + QStringLiteral("/0/A/0A1B2C.zip")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("['0A1B2C.xml'] 1000 8")) << r.err.toStdString();
    EXPECT_TRUE(zipped.Contains(QStringLiteral("0A1B2C.xml")));
    EXPECT_EQ(zipped.Get(QStringLiteral("0A1B2C.xml")), answer);
    // A zipped cache counts the bytes of its archives, not those of the answers.
    EXPECT_EQ(zipped.TotalSize(), QFileInfo(zdir + QStringLiteral("/0/A/0A1B2C.zip")).size() +
                                      QFileInfo(zdir + QStringLiteral("/N/O/NOEXT.zip")).size());
}

TEST(HTTPCache, EmptyDataDisabledCacheAndEmptyFiles)
{
    const QString dir = FreshDir(QStringLiteral("edge"));
    THTTPCache c(dir, 100, 180, nullptr, false, false);
    // A new cache is disabled until SetEnabled(true). Empty data is dropped without an error and
    // leaves no file.
    c.Put(QStringLiteral("AB.xml"), "");
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/A/B/AB.xml")));

    // Disabled: Contains answers false even for a stored answer, Put stores.
    c.Put(QStringLiteral("AB.xml"), "data");
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/A/B/AB.xml")));
    EXPECT_FALSE(c.Contains(QStringLiteral("AB.xml")));
    c.SetEnabled(true);
    EXPECT_TRUE(c.Contains(QStringLiteral("AB.xml")));

    // An empty file reads as empty and changes neither list nor file time.
    c.Put(QStringLiteral("CD.xml"), "cd");
    // Empties the file behind the cache's back while its entry stays listed. The age of three days
    // would make a refreshed file time visible.
    WriteAgedFile(dir + QStringLiteral("/A/B/AB.xml"), "", 3);
    const QDateTime before = QFileInfo(dir + QStringLiteral("/A/B/AB.xml")).lastModified();
    EXPECT_EQ(c.Get(QStringLiteral("AB.xml")), "");
    // AB.xml stays behind CD.xml, though a Get that finds data would have moved it to the front.
    EXPECT_EQ(Names(c), (QStringList{"CD.xml", "AB.xml"}));
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/A/B/AB.xml")).lastModified(), before);

    // A missing entry raises; Delete removes file and list entry.
    EXPECT_THROW(c.Get(QStringLiteral("EF.xml")), EMelomark);
    c.Delete(QStringLiteral("CD.xml"));
    EXPECT_FALSE(c.Contains(QStringLiteral("CD.xml")));
    EXPECT_EQ(Names(c), QStringList{"AB.xml"});
}

TEST(HTTPCache, KeysCannotLeaveTheFolder)
{
    // The cache lies one level below the fresh folder, so a key such as "../evil.xml" would still
    // land inside the test's own folder.
    const QString dir = FreshDir(QStringLiteral("keys")) + QStringLiteral("/cache");
    THTTPCache c(dir, 100, 180, nullptr, false, false);
    c.SetEnabled(true);
    // Separators are refused, and so are two dots anywhere in the key and a lone dot; ".xml"
    // remains a valid key. For a bad key Contains answers false, while Put and Get raise.
    for (const char* key : {"../evil.xml", "..", "a/b.xml", "a\\b.xml", "/etc/x", "x..y", "."}) {
        EXPECT_FALSE(THTTPCache::IsValidKey(QString::fromLatin1(key))) << key;
        EXPECT_FALSE(c.Contains(QString::fromLatin1(key))) << key;
        EXPECT_THROW(c.Put(QString::fromLatin1(key), "x"), EMelomark) << key;
        EXPECT_THROW(c.Get(QString::fromLatin1(key)), EMelomark) << key;
        // Must return quietly: an exception from Delete would fail the test.
        c.Delete(QString::fromLatin1(key));
    }
    EXPECT_EQ(FilesBelow(dir + QStringLiteral("/..")), QStringList());
}

TEST(HTTPCache, SizePurgeDropsLeastRecentlyUsed)
{
    const QString dir = FreshDir(QStringLiteral("size"));
    THTTPCache c(dir, 1, 180, nullptr, false, false);
    c.SetEnabled(true);
    // 400 KB are 409600 bytes. Two chunks make 819200 and fit the limit of 1048576; a third makes
    // 1228800, so exactly one has to go.
    const QByteArray chunk(400 * 1024, 'x');
    c.Put(QStringLiteral("K1.xml"), chunk);
    c.Put(QStringLiteral("K2.xml"), chunk);
    EXPECT_EQ(Names(c), (QStringList{"K2.xml", "K1.xml"}));
    // Reading K1 makes it the most recent, so K2 goes when K3 arrives.
    EXPECT_EQ(c.Get(QStringLiteral("K1.xml")).size(), chunk.size());
    c.Put(QStringLiteral("K3.xml"), chunk);
    EXPECT_EQ(Names(c), (QStringList{"K3.xml", "K1.xml"}));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/K/2/K2.xml")));
    EXPECT_EQ(c.TotalSize(), 2 * chunk.size());

    // An entry larger than the whole limit does not survive its own purge.
    c.Put(QStringLiteral("K4.xml"), QByteArray(1100 * 1024, 'y'));
    // K4 has 1126400 bytes, more than the whole limit. The older K1 and K3 go as well, so the list
    // ends up empty.
    EXPECT_EQ(Names(c), QStringList());
    EXPECT_EQ(c.TotalSize(), 0);

    // Lowering the limit purges at once.
    c.Put(QStringLiteral("K5.xml"), chunk);
    c.Put(QStringLiteral("K6.xml"), chunk);
    // For a cache that is not unlimited, 0 MB means that nothing fits, not that there is no limit.
    c.SetMaxSizeMB(0);
    EXPECT_EQ(Names(c), QStringList());
    EXPECT_EQ(FilesBelow(dir), QStringList());
}

TEST(HTTPCache, ScanExpiresMovesAndLeavesOtherCachesAlone)
{
    const QString dir = FreshDir(QStringLiteral("scan"));
    // All files are there before the cache is built, so only its scan can find them. Their ages
    // are set against the limit of 180 days.
    WriteAgedFile(dir + QStringLiteral("/1/2/12.xml"), "new", 1);
    WriteAgedFile(dir + QStringLiteral("/3/4/34.xml"), "ancient", 200);
    WriteAgedFile(dir + QStringLiteral("/FLAT.xml"), "flat layout", 2);
    WriteAgedFile(dir + QStringLiteral("/.xml"), "stays", 3);
    WriteAgedFile(dir + QStringLiteral("/AMS/A/B/AB.zip"), "other cache", 400);
    WriteAgedFile(dir + QStringLiteral("/Fingerprint/F/P/FP.dat"), "other cache", 400);

    THTTPCache c(dir, 100, 180, nullptr, false, false);
    // The scan runs in the background and does its work although the cache is still disabled; the
    // checks below need it finished.
    ASSERT_TRUE(c.WaitForScan(5000));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/3/4/34.xml")));
    // A file lying flat at the top is moved into the folders of its key, F/L. The move keeps its
    // file time, otherwise it would be listed before 12.xml.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/F/L/FLAT.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/FLAT.xml")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/.xml")));
    // At 400 days these files are far past the limit, but AMS and Fingerprint belong to other
    // caches, so this scan neither deletes nor counts them.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/AMS/A/B/AB.zip")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Fingerprint/F/P/FP.dat")));
    EXPECT_EQ(Names(c), (QStringList{"12.xml", "FLAT.xml", ".xml"})); // latest first
    // "new", "flat layout" and "stays"; the expired file no longer counts.
    EXPECT_EQ(c.TotalSize(), 3 + 11 + 5);

    // A shorter maximum age expires listed entries at once.
    c.SetMaxAgeDays(2);
    // FLAT.xml, two days old, and .xml, three days old, have reached the new limit; 12.xml is one
    // day old and stays.
    EXPECT_EQ(Names(c), QStringList{"12.xml"});
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/F/L/FLAT.xml")));

    // Clearing empties the tree but not the other caches' folders.
    c.Clear();
    EXPECT_EQ(Names(c), QStringList());
    EXPECT_EQ(c.TotalSize(), 0);
    EXPECT_EQ(FilesBelow(dir), (QStringList{"AMS/A/B/AB.zip", "Fingerprint/F/P/FP.dat"}));
    c.SetEnabled(true);
    // Clear removed the key folders too, so Put has to be able to create them anew.
    c.Put(QStringLiteral("AGAIN.xml"), "works after clear");
    EXPECT_EQ(c.Get(QStringLiteral("AGAIN.xml")), "works after clear");
}

TEST(HTTPCache, UnlimitedCacheKeepsNoListButExpiresFiles)
{
    const QString dir = FreshDir(QStringLiteral("unlimited"));
    WriteAgedFile(dir + QStringLiteral("/O/L/OLD.fp"), "old", 4000);
    WriteAgedFile(dir + QStringLiteral("/N/E/NEW.fp"), "new", 10);
    // The flag for an unlimited cache switches off the size limit, not the age: OLD.fp with 4000
    // days is past 3650 and goes, NEW.fp with 10 stays.
    THTTPCache c(dir, 0, 3650, nullptr, true, false);
    ASSERT_TRUE(c.WaitForScan(5000));
    c.SetEnabled(true);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/O/L/OLD.fp")));
    c.Put(QStringLiteral("FP1.fp"), QByteArray(5000, 'f')); // far beyond its 0 MB "limit"
    EXPECT_TRUE(c.Contains(QStringLiteral("FP1.fp")));
    EXPECT_TRUE(c.Contains(QStringLiteral("NEW.fp")));
    // The list stays empty although both files are there, so Contains cannot depend on it in an
    // unlimited cache.
    EXPECT_TRUE(c.Entries().isEmpty());
    c.Clear();
    // Clear has no list to go by here either, yet it removes the stored file as well as the one
    // found in the folder.
    EXPECT_EQ(FilesBelow(dir), QStringList());
    EXPECT_FALSE(c.Contains(QStringLiteral("FP1.fp")));
}

TEST(HTTPCache, DamagedZippedEntryIsDropped)
{
    const QString dir = FreshDir(QStringLiteral("damaged"));
    THTTPCache c(dir, 100, 180, nullptr, false, true);
    c.SetEnabled(true);
    c.Put(QStringLiteral("AB.xml"), QByteArray("answer ").repeated(50));
    const QString path = dir + QStringLiteral("/A/B/AB.zip");
    const QByteArray whole = ReadFile(path);
    // A zip archive keeps its directory at the end, so the first half alone cannot be opened as an
    // archive.
    WriteAgedFile(path, whole.left(whole.size() / 2));
    // The failed read raises and also drops the file, its entry and its size, so the damaged
    // answer is not offered again.
    EXPECT_THROW(c.Get(QStringLiteral("AB.xml")), EMelomark);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(c.Contains(QStringLiteral("AB.xml")));
    EXPECT_EQ(c.TotalSize(), 0);
}

TEST(HTTPCache, FolderThatCannotExistRaisesCleanly)
{
    // A file where the cache folder should be: nothing can be created there,
    // whoever runs the test.
    const QString dir = FreshDir(QStringLiteral("blocked"));
    WriteAgedFile(dir + QStringLiteral("/file"), "user data");
    // The path runs through a regular file, so creating the folder fails whatever rights the user
    // has.
    THTTPCache c(dir + QStringLiteral("/file/cache"), 100, 180, nullptr, false, true);
    c.SetEnabled(true);
    // The scan has to come to an end even when there is no folder to scan.
    ASSERT_TRUE(c.WaitForScan(5000));
    EXPECT_FALSE(c.Contains(QStringLiteral("AB.xml")));
    EXPECT_THROW(c.Put(QStringLiteral("AB.xml"), "x"), EMelomark);
    EXPECT_THROW(c.Get(QStringLiteral("AB.xml")), EMelomark);
    // Clear must neither raise nor remove the file that stands in the way; its content is checked
    // next.
    c.Clear();
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/file")), "user data");
}

TEST(HTTPCache, UnwritableFolderRaisesAndLosesNothing)
{
    // Permission bits do not hold back root, so the checks below mean something only for an
    // ordinary user. When the helper returns true, this run has nothing left to do.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString dir = FreshDir(QStringLiteral("readonly"));
    THTTPCache c(dir, 100, 180, nullptr, false, false);
    c.SetEnabled(true);
    c.Put(QStringLiteral("AB.xml"), "kept");
    // Locking the top folder stops the new folder C for CD.xml. Locking A/B stops the replacement
    // of AB.xml, whose own file stays writable: a Put that wrote over it in place would not raise.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(dir + QStringLiteral("/A/B"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(c.Put(QStringLiteral("CD.xml"), "new"), EMelomark);
    EXPECT_THROW(c.Put(QStringLiteral("AB.xml"), "replacement"), EMelomark);
    // The failed replacement left the old answer whole and readable.
    EXPECT_EQ(c.Get(QStringLiteral("AB.xml")), "kept");
    // Gives the rights back, because files in a folder without write permission cannot be deleted
    // by a later cleanup.
    QFile::setPermissions(dir + QStringLiteral("/A/B"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(HTTPCache, FolderSwitchRestartsTheScan)
{
    const QString a = FreshDir(QStringLiteral("switchA"));
    const QString b = FreshDir(QStringLiteral("switchB"));
    // Enough files to keep the first scan busy. Each lies in the folders its name asks for: i = 20
    // gives the hex digits 4 and 1, so the path is /4/1/4120.xml. The i at the end keeps the names
    // unique.
    for (int i = 0; i < 300; ++i)
        WriteAgedFile(a + QStringLiteral("/%1/%2/%1%2%3.xml").arg(i % 16, 0, 16).arg(i / 16 % 16, 0, 16).arg(i), "a");
    WriteAgedFile(b + QStringLiteral("/B/1/B1.xml"), "bb");
    THTTPCache c(a, 100, 180, nullptr, false, false);
    c.SetCacheFolder(b); // may cut the first scan short
    ASSERT_TRUE(c.WaitForScan(5000));
    // Nothing the first scan had already found may stay in the list or in the total, which is just
    // the two bytes of B1.xml.
    EXPECT_EQ(Names(c), QStringList{"B1.xml"});
    EXPECT_EQ(c.TotalSize(), 2);
    // The folder was set without a slash at its end; CacheFolder() always gives it with one here.
    EXPECT_EQ(c.CacheFolder(), b + QLatin1Char('/'));
}

TEST(HTTPCache, ThreadsShareOneCache)
{
    const QString dir = FreshDir(QStringLiteral("threads"));
    THTTPCache c(dir, 1, 180, nullptr, false, true);
    c.SetEnabled(true);
    std::atomic<bool> stop{false};
    std::atomic<int> errors{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w]() {
            for (int i = 0; !stop; ++i) {
                // Seven first digits and five second ones make at most 35 keys, so the threads
                // keep meeting on the same entries. For example, i = 8 and w = 1 give "10.xml".
                const QString key = QStringLiteral("%1%2.xml").arg(i % 7, 0, 16).arg((i * 13 + w) % 5);
                try {
                    // Every third pass stores; the others read a key that is present, or delete
                    // one that was absent a moment ago and may have been stored since.
                    if (i % 3 == 0)
                        c.Put(key, QByteArray(20000 + w, char('a' + w)));
                    else if (c.Contains(key))
                        c.Get(key);
                    else
                        c.Delete(key);
                } catch (const EMelomark&) {
                    // A key deleted by another thread between Contains and Get.
                } catch (...) {
                    // An exception that left the thread's function would end the whole program, so
                    // anything unexpected is counted here and checked after the join.
                    ++errors;
                }
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        // Switches between 0 and 1 MB, so every other round purges everything while the workers go
        // on storing. The last round is 19 and leaves the limit at 1 MB.
        c.SetMaxSizeMB(round % 2);
        c.SetMaxAgeDays(100 + round);
        QThread::msleep(10);
    }
    // Has to come before the join, since the workers loop until they see it.
    stop = true;
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(errors, 0);
    qint64 sum = 0;
    // With the workers gone the cache is at rest: each listed entry must have its file, and the
    // sizes must add up to the running total.
    for (const TCacheListItem& i : c.Entries()) {
        sum += i.size;
        EXPECT_TRUE(QFileInfo::exists(c.GetEntryPath(i.fileName))) << i.fileName.toStdString();
    }
    EXPECT_EQ(c.TotalSize(), sum);
}

TEST(HTTPCache, ProcessWideCaches)
{
    // Holds only while no earlier code in the process has left the caches configured;
    // FreeHTTPCaches at the end brings this state back.
    EXPECT_EQ(GeneralHTTPCache(), nullptr);
    const QString root = FreshDir(QStringLiteral("pw"));
    THTTPCacheConfig cfg;
    cfg.cacheFolder = root;
    cfg.cacheSize = 50;
    // Switches off the music recognition cache alone; the others checked below stay enabled.
    cfg.useAcoustIdCache = false;
    ConfigureHTTPCaches(cfg);
    ASSERT_NE(GeneralHTTPCache(), nullptr);
    EXPECT_EQ(GeneralHTTPCache()->CacheFolder(), root + QLatin1Char('/'));
    // The special caches live in folders inside the general cache's own, which is why its scan and
    // Clear have to pass them by.
    EXPECT_EQ(MusicRecognitionHTTPCache()->CacheFolder(), root + QStringLiteral("/AMS/"));
    EXPECT_EQ(VideoSearchHTTPCache()->CacheFolder(), root + QStringLiteral("/YT/"));
    EXPECT_EQ(FingerprintHTTPCache()->CacheFolder(), root + QStringLiteral("/Fingerprint/"));
    EXPECT_TRUE(GeneralHTTPCache()->Enabled());
    EXPECT_FALSE(MusicRecognitionHTTPCache()->Enabled());
    EXPECT_TRUE(VideoSearchHTTPCache()->Enabled());
    EXPECT_TRUE(MusicRecognitionHTTPCache()->Zipped());
    EXPECT_TRUE(FingerprintHTTPCache()->Unlimited());
    EXPECT_EQ(GeneralHTTPCache()->MaxSize(), 50LL * 1048576);
    // Does not follow cacheSize, which is 50 here and sets only the general cache's limit.
    // MaxSize() answers in bytes.
    EXPECT_EQ(MusicRecognitionHTTPCache()->MaxSize(), 400LL * 1048576);
    EXPECT_EQ(GeneralHTTPCache()->MaxAgeDays(), 180);
    EXPECT_EQ(VideoSearchHTTPCache()->MaxAgeDays(), 90);

    // Answers of the nested caches survive the general cache's scan and clear.
    MusicRecognitionHTTPCache()->Put(QStringLiteral("AB.xml"), "ams");
    GeneralHTTPCache()->Put(QStringLiteral("CD.xml"), "general");
    GeneralHTTPCache()->Clear();
    // The answer was stored although its cache is disabled, since Put does not ask for that, and
    // it lies below the folder just cleared.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/AMS/A/B/AB.zip")));

    // Reconfiguring moves the caches; an unusable folder falls back to the
    // data folder.
    THTTPCache* general = GeneralHTTPCache();
    // No folder can be created below /proc, not even by root, so the fallback is certain to be
    // taken.
    cfg.cacheFolder = QStringLiteral("/proc/no/such/folder");
    cfg.expireOffset = 30;
    ConfigureHTTPCaches(cfg);
    // Reconfiguring keeps the object and changes its settings, so a pointer fetched earlier stays
    // usable until FreeHTTPCaches.
    EXPECT_EQ(GeneralHTTPCache(), general);
    EXPECT_EQ(general->CacheFolder(), GetApplicationDataFolder() + QStringLiteral("HTTPCache/"));
    // expireOffset is the maximum age in days and replaces the 180 seen above.
    EXPECT_EQ(general->MaxAgeDays(), 30);
    FreeHTTPCaches();
    EXPECT_EQ(GeneralHTTPCache(), nullptr);
}
