// Files whose names were no valid UTF-8 get a valid one at their import;
// taking the import back in the main window ("Alles rückgängig machen") or
// in the drag-and-drop collector gives them their own names back, and the
// window names the files whose old names are taken meanwhile.
#include "MainWindowSessionFixture.h"
#include "common/NativeNames.h"

#include <cstdio>

using namespace mainwindowtest;

namespace {

class RollbackNamesSession : public MainWindowSession {
protected:
    void TearDown() override
    {
        // The fixture's folders hold names Qt cannot remove.
        if (!music.isEmpty())
            nativenames::RemoveTree(QFile::encodeName(music));
        MainWindowSession::TearDown();
    }
    // The album's files 1.mp3, 2.mp3 … under names that are no UTF-8: "1-\xff.mp3" ….
    QString BadlyNamedAlbum(const QString& folder, int titles)
    {
        const QString dir = Album(folder, QStringLiteral("Anna Berg"), QStringLiteral("Namen"), titles);
        for (int t = 1; t <= titles; ++t)
            EXPECT_EQ(std::rename(QFile::encodeName(dir + QStringLiteral("/%1.mp3").arg(t)).constData(), BadName(dir, t).constData()), 0);
        return dir;
    }
    static QByteArray BadName(const QString& dir, int t) { return QFile::encodeName(dir) + '/' + QByteArray::number(t) + "-\xff.mp3"; }
    static QString ValidName(const QString& dir, int t) { return dir + QStringLiteral("/%1-\u00ff.mp3").arg(t); }
};

} // namespace

TEST_F(RollbackNamesSession, TheWindowsRollbackGivesTheNamesBackAndNamesTheOnesItCannot)
{
    const QString dir = BadlyNamedAlbum(QStringLiteral("bad"), 2);
    const auto imported = mmktest::Mmkcli({"import", dir}, 300000);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(ValidName(dir, 1)) && QFileInfo::exists(ValidName(dir, 2))) << imported.out.toStdString();
    // Meanwhile another file takes the second one's old name.
    nativenames::Create(BadName(dir, 2), "newer file\n");

    const auto r = Gui({"--answer", "Yes", "--answer", "Yes"}, {"action acRollback"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(nativenames::Exists(BadName(dir, 1)));
    EXPECT_FALSE(QFileInfo::exists(ValidName(dir, 1)));
    EXPECT_TRUE(QFileInfo::exists(ValidName(dir, 2)));
    EXPECT_EQ(nativenames::Content(BadName(dir, 2)), QByteArray("newer file\n"));
    const QStringList asked = Lines(r.out, "question|");
    ASSERT_EQ(asked.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(asked[2].startsWith(QStringLiteral("question|warning|Änderungen rückgängig machen|"))) << asked[2].toStdString();
    EXPECT_TRUE(asked[2].contains(QStringLiteral("%1 (ursprünglich \"%2/2-\\xff.mp3\"): der ursprüngliche Name ist inzwischen vergeben")
                                      .arg(ValidName(dir, 2), dir)))
        << asked[2].toStdString();
    EXPECT_FALSE(asked[2].contains(ValidName(dir, 1))) << asked[2].toStdString();
}

// What the collector's Cancel takes back goes back with its names; a title
// that stays (a dropped folder's scan commits its rows as it goes) keeps its
// file under the name it has, and the main rollback gives that name back.
TEST_F(RollbackNamesSession, ADropTakenBackNeverLeavesATitleWithoutItsFile)
{
    const QString dir = BadlyNamedAlbum(QStringLiteral("dropped"), 1);
    // "No" in the preview's question takes the drop back.
    const auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TDNDModeForm", "dnd-drop " + dir, "press btnCancel"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    ASSERT_TRUE(r.out.contains(QStringLiteral("question|confirmation|Melomark|Möchten Sie die Änderungen speichern?|No")))
        << r.out.toStdString();
    const QStringList stored = Sql(QStringLiteral("select sourcefilename from title"));
    if (stored.isEmpty()) {
        EXPECT_TRUE(nativenames::Exists(BadName(dir, 1)));
        EXPECT_FALSE(QFileInfo::exists(ValidName(dir, 1)));
    } else {
        EXPECT_EQ(stored, QStringList{ValidName(dir, 1)});
        EXPECT_TRUE(QFileInfo::exists(ValidName(dir, 1)));
        EXPECT_FALSE(nativenames::Exists(BadName(dir, 1)));
    }
    const auto back = mmktest::Mmkcli({"rollback"}, 120000);
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(nativenames::Exists(BadName(dir, 1)));
    EXPECT_FALSE(QFileInfo::exists(ValidName(dir, 1)));
}
