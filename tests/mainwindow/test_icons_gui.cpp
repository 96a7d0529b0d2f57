// The tool bar and menus take the pictures the program ships no file of from
// the system's icon theme, and a picture that is missing all the same is told
// once a run, not at every paint.
#include "MainWindowSessionFixture.h"

#include <QMap>
#include <QStringDecoder>

using namespace mainwindowtest;

TEST_F(MainWindowSession, ThemeIconsFillTheGapsAndAMissingIconIsLoggedOnce)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")))
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "", "LogLevel", "0"}).exitCode, 0);
    // Menus opened and closed several times: each paints its pictures anew.
    QStringList steps;
    for (int i = 0; i < 3; ++i)
        steps << "rclick tree " + path << QStringLiteral("keys Escape") << QStringLiteral("focus list") << QStringLiteral("rclick list 0")
              << QStringLiteral("keys Escape") << QStringLiteral("dump actions");
    // One run's log: each run may tell a missing icon once.
    QFile::remove(DataFolder() + QStringLiteral("Logfile.txt"));
    const auto r = Gui({}, steps);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QFile log(DataFolder() + QStringLiteral("Logfile.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringDecoder utf16(QStringConverter::Utf16LE);
    QMap<QString, int> told;
    for (const QString& line : QString(utf16.decode(log.readAll())).split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QStringLiteral("Icon "));
        if (line.contains(QStringLiteral("IconSets")) && at >= 0)
            ++told[line.mid(at).trimmed()];
    }
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Pictures of the theme: delete, save, find, exit and the player's keys.
    QStringList missing;
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        for (int index : {33, 56, 146, 173, 194})
            if (it.key().startsWith(QStringLiteral("Icon %1 ").arg(index)))
                missing << it.key();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}
