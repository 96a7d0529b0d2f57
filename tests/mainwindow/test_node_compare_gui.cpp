// "Nach Änderungen im Dateisystem suchen" on a tree node: the comparison
// with the disk limited to the folder the node's files share and to the
// node's titles; the root node compares the whole archive.
#include "MainWindowSessionFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

class NodeCompareGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        mainwindowtest::MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        first = QDir(ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 2)).absolutePath();
        second = QDir(ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Lind"), QStringLiteral("Second Album"), 2)).absolutePath();
    }
    QString first, second;
};

QStringList Rows(const QString& out, const char* prefix)
{
    QStringList rows;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String(prefix)))
            rows << l;
    return rows;
}

} // namespace

TEST_F(NodeCompareGui, AnAlbumNodeComparesTheFolderItsFilesShare)
{
    // A file that appeared beside the second album's files.
    importtest::ToneMp3(music + QStringLiteral("/.tone.wav"), second + QStringLiteral("/9.mp3"), QStringLiteral("Bo Lind"),
                        QStringLiteral("Second Album"), QStringLiteral("Song 9"), 9);
    // The first album: its own folder, and it is left alone.
    auto r = Gui({}, {"select tree " + AlbumPath(QStringLiteral("First Album")), "focus tree", "enable", "action acCheckForModifications",
                      "await TCompareArchiveOptionsForm", "dump compare", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "folder|"), QStringList{QStringLiteral("folder|") + first + QLatin1Char('/')}) << r.out.toStdString();

    // The second album: the new file is found, none of the first album's
    // files count as new or missing.
    r = Gui({}, {"select tree " + AlbumPath(QStringLiteral("Second Album")), "focus tree", "enable", "action acCheckForModifications",
                 "await TCompareArchiveOptionsForm", "dump compare", "set cCompareTags=0", "press btnOK", "await TCompareArchiveResultForm",
                 "dump compare", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "folder|"), QStringList{QStringLiteral("folder|") + second + QLatin1Char('/')}) << r.out.toStdString();
    const QStringList nodes = Rows(r.out, "node|");
    ASSERT_EQ(nodes.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(nodes[0].startsWith(QStringLiteral("node|tvNew|"))) << nodes[0].toStdString();
    EXPECT_TRUE(nodes[0].endsWith(QStringLiteral("9.mp3"))) << nodes[0].toStdString();
}

TEST_F(NodeCompareGui, TheRootNodeComparesTheWholeArchive)
{
    const auto whole = Gui({}, {"enable", "action acSearchNewMissingFiles", "await TCompareArchiveOptionsForm", "dump compare", "press btnCancel"});
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString() << whole.err.toStdString();
    const auto root = Gui({}, {"select tree (root)", "focus tree", "enable", "action acCheckForModifications", "await TCompareArchiveOptionsForm",
                               "dump compare", "press btnCancel"});
    ASSERT_EQ(root.exitCode, 0) << root.out.toStdString() << root.err.toStdString();
    EXPECT_EQ(Rows(root.out, "folder|"), Rows(whole.out, "folder|")) << root.out.toStdString();
    EXPECT_EQ(Rows(root.out, "folder|").size(), 1) << root.out.toStdString();
}
