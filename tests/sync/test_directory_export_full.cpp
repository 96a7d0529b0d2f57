// The export of titles into a folder on a file system that runs out of room:
// a small tmpfs of its own, filled up to what is left for the copies. What
// does not fit is reported as the titles of a folder that cannot be written
// are, no copy is left half written, and the sources stay as they were.
#include "LibrarySyncFixture.h"

#include "core/SystemUtils.h"

#include <QCryptographicHash>
#include <QStorageInfo>
#include <QStringDecoder>

#include <cerrno>

using namespace librarysync;

namespace {

// The audio of an MP3 file: its bytes without the ID3v2 tag in front and
// the ID3v1 tag at the end (what a tag writer may change).
QByteArray AudioPart(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = f.readAll();
    if (data.startsWith("ID3") && data.size() >= 10) {
        const auto b = [&](int i) { return qint64(uchar(data[i]) & 0x7F); };
        qint64 size = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
        if (uchar(data[5]) & 0x10)
            size += 10; // a footer
        data = data.mid(size);
    }
    // Padding after the tag that its size does not count.
    qsizetype zeros = 0;
    while (zeros < data.size() && data[zeros] == '\0')
        ++zeros;
    data = data.mid(zeros);
    if (data.size() >= 128 && data.right(128).startsWith("TAG"))
        data.chop(128);
    return data;
}

QByteArray Digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() +
           QByteArray::number(QFileInfo(f).lastModified().toMSecsSinceEpoch());
}

QString ProbeTitle(const QString& file)
{
    const auto r = mmktest::Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags=title", "-of", "default=nw=1:nk=1", file});
    return r.out.trimmed();
}

struct DirectoryExportFullTarget : SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        if (IsSkipped())
            return;
        if (!mmktest::RunningAsRoot())
            GTEST_SKIP() << "mounting a file system of its own needs root";
        if (!mmktest::HaveProgram(QStringLiteral("ffprobe")))
            GTEST_SKIP() << "ffprobe missing";
        to = mmktest::FreshDir(QStringLiteral("full"));
        const auto m = mmktest::Run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=512k,mode=0755", "mmktest-full", to});
        if (m.exitCode != 0)
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << m.err.toStdString();
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted) {
            const auto u = mmktest::Run(QStringLiteral("umount"), {to});
            EXPECT_EQ(u.exitCode, 0) << u.err.toStdString();
        }
        SyncTest::TearDown();
    }
    // Empties the file system and fills it up to `room` bytes left.
    void LeaveRoom(qint64 room)
    {
        for (const QString& name : QDir(to).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            QFileInfo fi(to + QLatin1Char('/') + name);
            if (fi.isDir())
                QDir(fi.filePath()).removeRecursively();
            else
                QFile::remove(fi.filePath());
        }
        QStorageInfo info(to);
        info.refresh();
        const qint64 fill = info.bytesAvailable() - room;
        ASSERT_GE(fill, 0);
        QFile filler(to + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        ASSERT_EQ(filler.write(QByteArray(fill, 'x')), fill);
        filler.close();
        info.refresh();
        ASSERT_EQ(info.bytesAvailable(), room);
    }

    QString to;
    bool mounted = false;
};

TEST_F(DirectoryExportFullTarget, WhatDoesNotFitIsReportedAndNoCopyIsLeftHalfWritten)
{
    // The library's own titles and long lyrics, which only a complete copy
    // carries: its tag is much larger than the source's.
    Ok({QStringLiteral("sql"), QStringLiteral("update title set trackname = 'Exported ' || trackname, "
                                              "lyrics = replace(hex(zeroblob(4000)), '00', 'la ')")});
    const QString album = QStringLiteral("album=") + Sql(QStringLiteral("select albumid from album where albumname = 'Drive'"));
    // Plain copies (the settings store keeps what an earlier test stored).
    const QStringList options{QStringLiteral("--node"), album, QStringLiteral("ExportNoSubfolder=true"),
                              QStringLiteral("ExportMaskNormal=$num(%track%,2) %title%"), QStringLiteral("TranscodeOnExport=false")};
    QMap<QString, QByteArray> before;
    for (const QString& f : files)
        before.insert(f, Digest(f));
    // A complete copy, where there is room enough.
    const QString roomy = mmktest::FreshDir(QStringLiteral("roomy"));
    Ok(QStringList{QStringLiteral("sendto"), roomy} + options);
    const qint64 complete = QFileInfo(roomy + QStringLiteral("/01 Exported Road.mp3")).size();
    const qint64 source = QFileInfo(files[0]).size();
    ASSERT_GT(complete, source + 8192);
    const qint64 page = 4096;
    const auto pages = [](qint64 bytes) { return (bytes + page - 1) / page * page; };
    struct Case {
        const char* what;
        qint64 room;
    } cases[] = {
        {"no room at all", 0},
        {"room for less than the plain copy", source / page * page},
        {"room for the plain copy but not for its tags", pages(source)},
        {"room for one complete copy and a bit", pages(complete) + page},
        {"room for two complete copies and a bit", 2 * pages(complete) + page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaveRoom(c.room);
        const auto r = Cli(QStringList{QStringLiteral("sendto"), to} + options);
        // No crash, and the run itself ends: the failures are its report.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        QStringList exported, failed;
        QString message, failures;
        for (const QString& l : Lines(r.out)) {
            const QString kind = l.section(QLatin1Char('|'), 0, 0), value = l.section(QLatin1Char('|'), 1);
            if (kind == QLatin1String("exported"))
                exported << QFileInfo(value).fileName();
            else if (kind == QLatin1String("failed"))
                failed << value;
            else if (kind == QLatin1String("message"))
                message = value;
            else if (kind == QLatin1String("failures"))
                failures = value;
        }
        // Only the filler and the complete copies are in the folder: no
        // partial file, no temporary one.
        QStringList present = FilesBelow(to);
        present.removeAll(QStringLiteral("filler"));
        exported.sort();
        EXPECT_EQ(present, exported) << r.out.toStdString();
        const char* titles[] = {"Road", "Night", "Rain"};
        int missing = 0;
        QStringList missingSources;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("%1 Exported %2.mp3").arg(i + 1, 2, 10, QLatin1Char('0')).arg(QLatin1String(titles[i]));
            const QString copy = to + QLatin1Char('/') + name;
            if (!QFileInfo::exists(copy)) {
                ++missing;
                missingSources << files[i];
                continue;
            }
            EXPECT_EQ(AudioPart(copy), AudioPart(files[i])) << name.toStdString() << " is not complete";
            EXPECT_EQ(ProbeTitle(copy), QStringLiteral("Exported ") + QLatin1String(titles[i])) << name.toStdString();
        }
        if (c.room < complete) {
            EXPECT_EQ(missing, 3);
        }
        if (c.room > 2 * complete) {
            EXPECT_LT(missing, 3) << "a copy that fits is made";
        }
        EXPECT_EQ(failed.size(), missing) << r.out.toStdString();
        for (const QString& line : failed)
            EXPECT_TRUE(line.endsWith(GetOSErrorText(ENOSPC))) << line.toStdString();
        if (missing == 0)
            continue;
        // The same report as for a folder that cannot be written.
        EXPECT_TRUE(message.startsWith(QStringLiteral("%1 Titel konnte(n) nicht kopiert werden.").arg(missing))) << message.toStdString();
        QFile f(failures);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.out.toStdString();
        const QString text = QStringDecoder(QStringDecoder::Utf16LE)(f.readAll().mid(2));
        for (const QString& source : missingSources)
            EXPECT_TRUE(text.contains(source)) << source.toStdString() << "\n" << text.toStdString();
    }
    // The sources are untouched.
    for (const QString& f : files)
        EXPECT_EQ(Digest(f), before.value(f)) << f.toStdString();
}

} // namespace
