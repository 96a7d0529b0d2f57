// zlib helpers and zip archives; archives are checked with Python's zipfile.
#include "common/TestEnv.h"
#include "core/Compression.h"
#include "core/Errors.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using mmktest::FreshDir;

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Python prints the archive's entries as name=content-hex, one per line.
QString PythonListZip(const QString& zip)
{
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sys,zipfile\n"
                                       "z=zipfile.ZipFile(sys.argv[1])\n"
                                       "assert z.testzip() is None\n"
                                       "for i in z.infolist(): print(i.filename+'='+z.read(i).hex()+'='+str(i.compress_type))\n"),
                        zip});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

QByteArray RandomBytes(int n, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

} // namespace

TEST(Compression, Base64LinesAndRoundTrip)
{
    EXPECT_EQ(TCompressionTools::CompressToBase64(""), "");
    EXPECT_EQ(TCompressionTools::DecompressFromBase64(""), "");

    // Random bytes do not shrink: find inputs whose compressed form is 57 and
    // 58 bytes, the limits of one 76-character line.
    QByteArray in57, in58;
    for (int n = 1; n < 80 && (in57.isEmpty() || in58.isEmpty()); ++n) {
        const QByteArray data = RandomBytes(n, 7);
        const qsizetype size = TCompressionTools::Compress(data).size();
        if (size == 57) in57 = data;
        if (size == 58) in58 = data;
    }
    ASSERT_FALSE(in57.isEmpty());
    ASSERT_FALSE(in58.isEmpty());
    const QByteArray one = TCompressionTools::CompressToBase64(in57);
    EXPECT_EQ(one.size(), 76);
    EXPECT_FALSE(one.contains('\r'));
    const QByteArray two = TCompressionTools::CompressToBase64(in58);
    EXPECT_EQ(two.indexOf("\r\n"), 76);
    EXPECT_FALSE(two.endsWith("\r\n"));
    EXPECT_EQ(TCompressionTools::DecompressFromBase64(two), in58);

    const QByteArray text = QByteArray("tree state ").repeated(5000);
    const QByteArray packed = TCompressionTools::CompressToBase64(text);
    EXPECT_EQ(TCompressionTools::DecompressFromBase64(packed), text);

    // The same bytes Python's zlib makes at level 9 (RFC 1950 format).
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QStringLiteral("import sys,zlib,base64\n"
                                                             "print(zlib.decompress(base64.b64decode(sys.argv[1])).decode())"),
                        QString::fromLatin1(TCompressionTools::CompressToBase64("hello zlib").replace("\r\n", ""))});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("hello zlib"));
}

TEST(Compression, CorruptAndTruncatedInputRaise)
{
    const QByteArray good = TCompressionTools::Compress(QByteArray("some data to pack ").repeated(100));
    QByteArray bad = good;
    bad[5] = char(bad[5] ^ 0x55);
    bad[6] = char(bad[6] ^ 0x55);
    EXPECT_THROW(TCompressionTools::Decompress(bad), EMelomark);
    EXPECT_THROW(TCompressionTools::Decompress(good.left(good.size() / 2)), EMelomark);
    EXPECT_THROW(TCompressionTools::Decompress("not zlib at all"), EMelomark);

    QByteArray stream = "xx" + good;
    TCompressionTools::DecompressStream(stream, 2);
    EXPECT_EQ(stream, QByteArray("some data to pack ").repeated(100));
}

TEST(ZipArchive, WrittenArchivesReadByPython)
{
    const QString dir = FreshDir(QStringLiteral("zipw"));
    const QString src = dir + QStringLiteral("/song.txt");
    WriteFile(src, RandomBytes(20000, 3)); // more than one 8,192-byte chunk
    const QString zipName = dir + QStringLiteral("/out.zip");
    {
        TMiniZip z;
        z.SetZipFileName(zipName);
        QList<TMiniZip::PrgsType> events;
        z.OnProgress = [&](TMiniZip*, TMiniZip::PrgsType t, const QString&, qint64) { events << t; };
        EXPECT_EQ(z.AddString("first", QStringLiteral("dup.txt")), 0);
        EXPECT_EQ(z.AddString("second", QStringLiteral("dup.txt")), 0);
        EXPECT_EQ(z.AddString("ü", QStringLiteral("dir/Ünïcode.txt")), 0);
        EXPECT_EQ(z.AddFile(src, QStringLiteral("song.txt")), 0);
        EXPECT_EQ(z.AddString("", QStringLiteral("empty.txt")), -1);
        EXPECT_EQ(z.AddString("x", QString()), -1);
        EXPECT_EQ(z.AddFile(dir + QStringLiteral("/missing"), QStringLiteral("m")), -1);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.first(), TMiniZip::ptZipStart);
        EXPECT_EQ(events.count(TMiniZip::ptZipping), 3);
    } // closing completes the archive

    const QString listing = PythonListZip(zipName);
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << listing.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("dup.txt=") + QString::fromLatin1(QByteArray("first").toHex()) + QStringLiteral("=8"));
    EXPECT_EQ(lines[1], QStringLiteral("dup.txt=") + QString::fromLatin1(QByteArray("second").toHex()) + QStringLiteral("=8"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("dir/Ünïcode.txt=")));
    EXPECT_EQ(lines[3], QStringLiteral("song.txt=") + QString::fromLatin1(ReadFile(src).toHex()) + QStringLiteral("=8"));

    // Reading back: the first of two equal names, names ignoring case, the
    // file's date on extraction.
    TMiniZip r;
    r.SetUnzipFileName(zipName);
    ASSERT_TRUE(r.ExtractToMemory(QStringLiteral("DUP.TXT")));
    EXPECT_EQ(r.MemoryStream(), "first");
    EXPECT_FALSE(r.ExtractToMemory(QStringLiteral("nothing.txt")));
    EXPECT_EQ(r.MemoryStream(), "first");
    const QString outDir = dir + QStringLiteral("/x");
    ASSERT_TRUE(r.ExtractFile(QStringLiteral("song.txt"), outDir));
    EXPECT_EQ(ReadFile(outDir + QStringLiteral("/song.txt")), ReadFile(src));
    EXPECT_LE(qAbs(QFileInfo(outDir + QStringLiteral("/song.txt")).lastModified().secsTo(QFileInfo(src).lastModified())), 2);
    ASSERT_TRUE(r.ExtractFile(QStringLiteral("dir/Ünïcode.txt"), outDir));
    EXPECT_EQ(ReadFile(outDir + QStringLiteral("/dir/Ünïcode.txt")), "ü");
    r.UzWithoutPath = true;
    ASSERT_TRUE(r.ExtractFile(QStringLiteral("dir/Ünïcode.txt"), outDir));
    EXPECT_TRUE(QFileInfo::exists(outDir + QStringLiteral("/Ünïcode.txt")));
}

TEST(ZipArchive, ExtractKeepsExistingFileWithoutOverwrite)
{
    const QString dir = FreshDir(QStringLiteral("zipo"));
    const QString zipName = dir + QStringLiteral("/a.zip");
    {
        TMiniZip z;
        z.SetZipFileName(zipName);
        ASSERT_EQ(z.AddString("new", QStringLiteral("f.txt")), 0);
    }
    WriteFile(dir + QStringLiteral("/t/f.txt"), "old");
    TMiniZip r;
    r.UzOverwrite = false;
    r.SetUnzipFileName(zipName);
    bool asked = false;
    r.OnUnzipFile = [&](TMiniZip*, const QDateTime&, qint64 unc, qint64, const QString& dest, bool& can) {
        asked = true;
        EXPECT_EQ(unc, 3);
        EXPECT_TRUE(dest.endsWith(QStringLiteral("t/f.txt")));
        EXPECT_FALSE(can);
    };
    EXPECT_FALSE(r.ExtractFile(QStringLiteral("f.txt"), dir + QStringLiteral("/t")));
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/t/f.txt")), "old");
    r.OnUnzipFile = [](TMiniZip*, const QDateTime&, qint64, qint64, const QString&, bool& can) { can = true; };
    EXPECT_TRUE(r.ExtractFile(QStringLiteral("f.txt"), dir + QStringLiteral("/t")));
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/t/f.txt")), "new");
}

TEST(ZipArchive, UnsafeEntriesAreRefused)
{
    const QString dir = FreshDir(QStringLiteral("zipu"));
    const QString zipName = dir + QStringLiteral("/evil.zip");
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sys,zipfile\n"
                                       "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                       "z.writestr('../escape.txt','x')\n"
                                       "z.writestr('/abs.txt','x')\n"
                                       "z.writestr('a\\\\..\\\\..\\\\back.txt','x')\n"
                                       "i=zipfile.ZipInfo('link')\n"
                                       "i.create_system=3\n"
                                       "i.external_attr=(0o120777<<16)\n"
                                       "z.writestr(i,'/etc/passwd')\n"
                                       "z.writestr('ok.txt','fine')\n"
                                       "z.close()\n"),
                        zipName});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString target = dir + QStringLiteral("/in/deeper");
    TMiniZip z;
    z.SetUnzipFileName(zipName);
    for (const char* name : {"../escape.txt", "/abs.txt", "a\\..\\..\\back.txt", "link"})
        EXPECT_FALSE(z.ExtractFile(QString::fromLatin1(name), target)) << name;
    EXPECT_TRUE(z.ExtractFile(QStringLiteral("ok.txt"), target));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/in/escape.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/back.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/link")).exists());
    EXPECT_EQ(ReadFile(target + QStringLiteral("/ok.txt")), "fine");
}

TEST(ZipArchive, TruncatedArchiveFailsCleanly)
{
    const QString dir = FreshDir(QStringLiteral("zipt"));
    const QString zipName = dir + QStringLiteral("/t.zip");
    {
        TMiniZip z;
        z.SetZipFileName(zipName);
        ASSERT_EQ(z.AddString(RandomBytes(50000, 9), QStringLiteral("big.bin")), 0);
    }
    const QByteArray whole = ReadFile(zipName);
    for (qsizetype cut : {whole.size() - 10, whole.size() / 2, qsizetype(30), qsizetype(0)}) {
        WriteFile(zipName, whole.left(cut));
        TMiniZip r;
        r.SetUnzipFileName(zipName);
        EXPECT_FALSE(r.ExtractToMemory(QStringLiteral("big.bin"))) << cut;
        EXPECT_FALSE(r.ExtractFile(QStringLiteral("big.bin"), dir + QStringLiteral("/out"))) << cut;
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/out/big.bin"))) << cut;
    }
    // A damaged entry body (CRC mismatch) fails as well.
    QByteArray damaged = whole;
    damaged[200] = char(damaged[200] ^ 0xFF);
    WriteFile(zipName, damaged);
    TMiniZip r;
    r.SetUnzipFileName(zipName);
    EXPECT_FALSE(r.ExtractToMemory(QStringLiteral("big.bin")));
}

TEST(ZipArchive, FileListZipperWithPatterns)
{
    const QString dir = FreshDir(QStringLiteral("zipl"));
    WriteFile(dir + QStringLiteral("/a/b/c.txt"), "c");
    WriteFile(dir + QStringLiteral("/a/b/sub/d.txt"), "d");
    WriteFile(dir + QStringLiteral("/a/b/sub/e.log"), "e");
    WriteFile(dir + QStringLiteral("/a/single.db"), "s");

    for (bool keep : {true, false}) {
        const QString zipName = dir + (keep ? QStringLiteral("/keep.zip") : QStringLiteral("/flat.zip"));
        TCASMiniZip z;
        z.KeepLastFolderLevel = keep;
        z.SetZipFileName(zipName);
        QStringList statuses;
        QList<int> percents;
        z.OnStatus = [&](TCASMiniZip*, const QString& text, int percent, bool&) {
            statuses << text;
            percents << percent;
        };
        QList<int> fileProgress;
        z.OnFileProgress = [&](TCASMiniZip*, const QString&, int percent, bool&) { fileProgress << percent; };
        ASSERT_TRUE(z.CompressFiles({dir + QStringLiteral("/a/b/*.txt"), dir + QStringLiteral("/a/single.db")}));
        ASSERT_TRUE(z.CloseArchives());
        EXPECT_EQ(statuses.first(), QStringLiteral("Preparing compress"));
        EXPECT_EQ(percents, (QList<int>{0, 33, 66, 100}));
        EXPECT_EQ(fileProgress, (QList<int>{100, 100, 100}));
        QStringList names;
        for (const QString& line : PythonListZip(zipName).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('='), 0, 0);
        names.sort();
        if (keep)
            EXPECT_EQ(names, (QStringList{QStringLiteral("a/single.db"), QStringLiteral("b/c.txt"), QStringLiteral("b/sub/d.txt")}));
        else
            EXPECT_EQ(names, (QStringList{QStringLiteral("c.txt"), QStringLiteral("single.db"), QStringLiteral("sub/d.txt")}));
    }

    // Cancelling in the first status report writes nothing and deletes nothing.
    TCASMiniZip c;
    c.DeleteSources = true;
    c.SetZipFileName(dir + QStringLiteral("/cancel.zip"));
    c.OnStatus = [](TCASMiniZip*, const QString&, int, bool& cancel) { cancel = true; };
    EXPECT_FALSE(c.CompressFiles({dir + QStringLiteral("/a/single.db")}));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/a/single.db")));

    // Deleting the sources happens after a complete run only.
    TCASMiniZip d;
    d.DeleteSources = true;
    d.SetZipFileName(dir + QStringLiteral("/del.zip"));
    ASSERT_TRUE(d.CompressFiles({dir + QStringLiteral("/a/single.db")}));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/a/single.db")));
    EXPECT_TRUE(PythonListZip(dir + QStringLiteral("/del.zip")).startsWith(QStringLiteral("a/single.db=73")));
}
