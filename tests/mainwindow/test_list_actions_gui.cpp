// The main window's catalog and import commands end to end through
// "mmkcli gui": the action opens the import pages, their answers run the
// import, and the catalog holds the file's rows afterwards.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(MainWindowListActions, CatalogImportRunsThroughItsPagesFromTheMenu)
{
    QDir().mkpath(GetApplicationDataFolder());
    QFile::remove(GetDatabaseFileName());
    const QString dir = mmktest::FreshDir(QStringLiteral("listactions"));
    const QString file = dir + QStringLiteral("/catalog.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CD;Interpret;Album;Titel\r\nX-1;Band;Platte;Eins\r\nX-1;Band;Platte;Zwei\r\n");
    }
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("action acImportUserCatalog"),
                                    QStringLiteral("set \"sFilenameA=%1\"").arg(file), QStringLiteral("set \"cSeparator=#2\""),
                                    QStringLiteral("set cHasHeader=1"), QStringLiteral("press btnOK"), QStringLiteral("dump mapping"),
                                    QStringLiteral("press btnOK")},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("target|ComboBox2A|DiscID|CD|1"))) << r.out.toStdString();
    const auto rows = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select discid, tracknumber, trackname from usercatalog order by tracknumber")});
    EXPECT_EQ(rows.out.trimmed(), QStringLiteral("X-1|1|Eins\nX-1|2|Zwei")) << rows.out.toStdString();
}
