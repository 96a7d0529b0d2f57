// "mmkcli import FILE…" as one run: the files share an outer level that is
// committed as the run goes, and UseImportCaches=1 makes them one import
// batch. Both must leave the same library as importing file by file did.
#include "ImportTestUtil.h"

#include "common/TestEnv.h"
#include "core/AppFolders.h"

#include <QDir>
#include <QFile>

namespace {

struct SpeedImport : ::testing::Test {
    QString dir;
    QStringList files;

    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("speed"));
        const QString wav = dir + QStringLiteral("/tone.wav");
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        struct Song {
            const char* artist;
            const char* album;
            const char* title;
            const char* track;
        };
        // Names close to each other on purpose: the look-ups must not merge
        // other titles, albums or artists than before.
        const Song songs[] = {
            {"Anna Berg", "Best Of", "Morning", "1"},    {"Anna Berg", "Best Of", "Evening", "2"},
            {"Anna Berg", "Best Of 2", "Morning", "1"},  {"Anna Berg", "Live", "Morning (Live)", "1"},
            {"Carl Dorn", "Best Of", "Morning", "1"},    {"Carl Dorn", "Roads", "Road No. 5", "5"},
            {"Carl Dorn", "Roads", "Road No. 6", "6"},   {"O'Brien", "100%_Pure", "It's", "1"},
        };
        int n = 0;
        for (const Song& s : songs) {
            const QString mp3 = dir + QStringLiteral("/%1.mp3").arg(++n, 2, 10, QLatin1Char('0'));
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", s.artist, "--tl", s.album, "--tt",
                                                            s.title, "--tn", s.track, wav, mp3})
                          .exitCode,
                      0);
            files << mp3;
        }
        // A file that is no audio at all: an error line, no row, the run goes on.
        QFile bad(dir + QStringLiteral("/broken.mp3"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(300, 'x'));
        bad.close();
        files.insert(3, bad.fileName());
    }

    static void FreshLibrary()
    {
        const QString db = GetApplicationDataFolder() + QStringLiteral("Melomark.db3");
        QFile::remove(db);
        QFile::remove(db + QStringLiteral("-journal"));
    }

    // The library's rows without time stamps.
    static QStringList Rows()
    {
        QStringList r;
        for (const char* sql :
             {"select t.trackid, t.artistid, t.albumid, t.TrackName, t.tracknumber, t.main, t.deleted, t.preview, "
              "t.sourcefilename from title t order by t.sourcefilename, t.trackid",
              "select albumid, artistid, folderid, AlbumName, main, deleted, sampler from album order by albumid, AlbumName",
              "select artistid, ArtistName, main, deleted from artist order by artistid, ArtistName"}) {
            const auto out = mmktest::Mmkcli({"sql", QString::fromLatin1(sql)});
            EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
            r << out.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return r;
    }

    QStringList Import(const QStringList& options)
    {
        // Files that are no music are kept as metadata files, whatever the
        // settings' default says.
        QStringList args{QStringLiteral("import"), QStringLiteral("CalcMD5=0"), QStringLiteral("FileImportMode=0")};
        args << options << files;
        const auto out = mmktest::Mmkcli(args);
        EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
        QStringList kinds;
        // The answers of the files; each run's summary counts them.
        for (const QString& line : out.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("summary|")))
                kinds << line.section(QLatin1Char('|'), 0, 1);
        return kinds;
    }
};

} // namespace

TEST_F(SpeedImport, OneRunAndOneBatchLeaveTheRowsOfFileByFileImports)
{
    // File by file, one command each: every file its own commit.
    FreshLibrary();
    QStringList eachKinds;
    for (const QString& f : std::as_const(files)) {
        const auto out = mmktest::Mmkcli({"import", "CalcMD5=0", "FileImportMode=0", f});
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        for (const QString& line : out.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("summary|")))
                eachKinds << line.section(QLatin1Char('|'), 0, 1);
    }
    const QStringList each = Rows();
    ASSERT_EQ(each.filter(QStringLiteral("broken.mp3")).size(), 0);
    ASSERT_EQ(eachKinds.filter(QStringLiteral("imported|")).size(), 8);
    ASSERT_EQ(eachKinds.filter(QStringLiteral("|") + files.at(3)).size(), 1);

    FreshLibrary();
    EXPECT_EQ(Import({}), eachKinds);
    EXPECT_EQ(Rows(), each);

    FreshLibrary();
    EXPECT_EQ(Import({QStringLiteral("UseImportCaches=1")}), eachKinds);
    EXPECT_EQ(Rows(), each);

    // Run again over the same library: every file is known now.
    const QStringList again = Import({QStringLiteral("UseImportCaches=1")});
    EXPECT_EQ(again.filter(QStringLiteral("imported|")).size(), 0);
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select count(*) from title where deleted = 0 and main = 1"}).out.trimmed(),
              QStringLiteral("8"));
    EXPECT_EQ(mmktest::Mmkcli({"sql", "pragma integrity_check"}).out.trimmed(), QStringLiteral("ok"));
}
