// The main window's fingerprint entries through "mmkcli gui": the
// unprocessed results open the result window over every pending result
// (Shift: the last search only), and the search without a client key says
// what is missing instead of starting.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

class FingerprintEntriesGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Settings/Language"), QStringLiteral("DEU"));
        ini.remove(QStringLiteral("Settings/AcoustIDClientKey"));
        ini.sync();
        QFile::remove(GetDatabaseFileName());
        // Two titles of the last search and one of an older one.
        const QStringList sql{
            QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'ABBA', 'ABBA', 1, 0, 0)"),
            QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview, sampler) values "
                           "(1, 1, 1, 'Arrival', 'ARRIVAL', 1, 0, 0, 0)"),
            QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, duration, puid, puidstate, "
                           "fpchk, main, deleted, preview) values "
                           "(1, 1, 1, 'Dancing Queen', '/m/1.mp3', 2, 0.0025, 'p1', 1, 1, 1, 0, 0), "
                           "(2, 1, 1, 'Money', '/m/2.mp3', 3, 0.0025, 'p2', 0, 1, 1, 0, 0), "
                           "(3, 1, 1, 'Older', '/m/3.mp3', 4, 0.0025, 'p3', 0, 0, 1, 0, 0)"),
            QStringLiteral("insert into puidcache (puid, artistname, albumname, trackname, tracknumber, duration, albumtype, status, score) "
                           "values ('p1', 'ABBA', 'Arrival', 'Dancing Queen', 2, 0.0025, 'Album', 1, 0.9)")};
        for (const QString& s : sql) {
            const auto r = mmktest::Mmkcli({QStringLiteral("sql"), s});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    mmktest::RunResult gui(const QStringList& steps) { return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + steps, 120000); }
};

} // namespace

TEST_F(FingerprintEntriesGui, UnprocessedResultsOpenTheResultWindow)
{
    auto r = gui({QStringLiteral("action acLastFingerprintResults"), QStringLiteral("dump fpresult")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("fpresult|3|3|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|1|2|0|0|"))) << r.out.toStdString();
}

TEST_F(FingerprintEntriesGui, TheSearchWithoutAClientKeySaysWhatIsMissing)
{
    const auto r = gui({QStringLiteral("expandall"), QStringLiteral("action acFingerprintSearch")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("AcoustIDClientKey"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("fpresult|"))) << r.out.toStdString();
}
