// The main window's research entries through "mmkcli gui": the library and
// online commands open one research window in their mode, and closing an
// online window stores its catalogue.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns the lines whose first field is exactly the kind, in output order and with their prefix.
// The bar is part of the match, so "mode" would not pick up "model|x".
QStringList KindLines(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(kind + QLatin1Char('|')))
            r << line;
    return r;
}

bool StoredDiscogs()
{
    // Read in the test's own process after mmkcli has ended, so it shows what the run left in the
    // store. A missing value reads as false, the same as a stored MusicBrainz choice.
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("UseDiscogsOnlineResearch"), false);
}

class MainWindowResearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        // Only the library is reset here. The catalogue setting outlives a test, so each test
        // writes it before its run.
        QFile::remove(GetDatabaseFileName());
    }
};

} // namespace

TEST_F(MainWindowResearch, TheEntriesShareOneWindowInTheirMode)
{
    // Starts from the opposite of the expected end: the final check for false can only pass if the
    // run itself changed the value.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseDiscogsOnlineResearch"), true);
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("click InDatenbanksuchen1"), QStringLiteral("dump research"),
                                    QStringLiteral("click MusicbrainzonlineSuche1"), QStringLiteral("dump research"),
                                    QStringLiteral("action acSearchMusicBrainz"), QStringLiteral("action acClose")},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(KindLines(r.out, QStringLiteral("mode")),
              (QStringList{QStringLiteral("mode|Lokale Datenbank durchsuchen"), QStringLiteral("mode|Discogs online-Recherche")}));
    // One line per dump: the second click switched the open window to online mode instead of
    // adding another.
    EXPECT_EQ(KindLines(r.out, QStringLiteral("instances")), (QStringList{QStringLiteral("instances|1"), QStringLiteral("instances|1")}));
    // Closed on MusicBrainz: the next online opening searches MusicBrainz.
    EXPECT_FALSE(StoredDiscogs());
}

TEST_F(MainWindowResearch, AWindowClosedInLibraryModeLeavesTheCatalogueAlone)
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseDiscogsOnlineResearch"), true);
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("click InDatenbanksuchen1"), QStringLiteral("action acClose"),
                                    QStringLiteral("click MusicbrainzonlineSuche1"), QStringLiteral("dump research")},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(StoredDiscogs());
    // The library window was closed before the only dump, so a single mode line is expected, still
    // on the catalogue set at the start.
    EXPECT_EQ(KindLines(r.out, QStringLiteral("mode")), QStringList{QStringLiteral("mode|Discogs online-Recherche")});
}
