// Commands of the main window started while a title's in-place editor is
// open, opened as a user does: two titles selected with clicks, then a slow
// second click on the second one. A command ends an untouched editor without
// writing, writes a typed text as the edit says, and acts on the titles the
// user selected; no title is renamed by accident or moved to the trash.
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

QStringList Sql(const QString& sql)
{
    const auto r = Mmkcli({QStringLiteral("sql"), sql});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rows of every "dump list" in order: ROW|IMAGE|MARKS|TEXT….
QList<QStringList> ListRows(const QString& out)
{
    QList<QStringList> rows;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char('|'));
        bool number = false;
        f.value(0).toInt(&number);
        if (number && f.size() > 3)
            rows << f;
    }
    return rows;
}

QStringList Marks(const QStringList& row) { return row.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts); }

class EditCommandsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("editcmdhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        restore = true;
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        // Three titles of one album, each a tone of its own (equal audio
        // would make them duplicates of each other).
        const QString music = mmktest::FreshDir(QStringLiteral("editcmdmusic"));
        const QString dir = music + QStringLiteral("/Erstes");
        QDir().mkpath(dir);
        for (int t = 1; t <= 3; ++t) {
            const QString wav = music + QStringLiteral("/tone%1.wav").arg(t);
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(300 + 37 * t)}).exitCode, 0);
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Erstes", "--tt",
                                                            QStringLiteral("Erstes %1").arg(t), "--tn", QString::number(t), wav,
                                                            dir + QStringLiteral("/%1.mp3").arg(t)}).exitCode, 0);
            QFile::remove(wav);
        }
        ASSERT_EQ(Mmkcli({"import", dir}, 300000).exitCode, 0);
        ASSERT_EQ(Sql("update title set preview = 0; update album set preview = 0; update artist set preview = 0").size(), 0);
        const auto tree = Gui({"dump tree"});
        QStringList stack;
        for (const QString& l : tree.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2)
                continue;
            while (stack.size() > f[0].toInt())
                stack.removeLast();
            stack << f[1];
            if (f[1] == QLatin1String("Erstes"))
                albumPath = stack.mid(1).join(QLatin1Char('/'));
        }
        ASSERT_FALSE(albumPath.isEmpty()) << tree.out.toStdString();
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    mmktest::RunResult Gui(const QStringList& steps)
    {
        return Mmkcli(QStringList{QStringLiteral("gui"), QStringLiteral("expandall")} + steps, 300000);
    }
    static QStringList Titles() { return Sql("select trackname from title where deleted = 0 and main = 1 order by trackname"); }
    static QString InTrash()
    {
        return Sql("select count(*) from title where deleted = 0 and albumid in (select albumid from album where folderid = 3 and "
                   "deleted = 0)")
            .value(0);
    }

    QString home, albumPath;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

// Edit > Protect and File > Title properties (the entry of the focused
// list), each started from its menu entry while a title's editor is open
// and untouched: opened by a slow second click on the second title (which
// leaves it alone selected), by that second click with two titles selected
// (both stay selected), or by F2 with the first two titles selected.
// Before, the command wrote the edited title's name to both selected titles
// (one went to the trash as a duplicate) and moved the selection on.
TEST_F(EditCommandsGui, AMenuCommandEndsAnUntouchedEditorWithoutWritingAndActsOnTheSelection)
{
    const QStringList names{QStringLiteral("Erstes 1"), QStringLiteral("Erstes 2"), QStringLiteral("Erstes 3")};
    ASSERT_EQ(Titles(), names);
    const QStringList slowClick{QStringLiteral("lclick list 1 0"), QStringLiteral("lclick list 1 0")};
    const QStringList f2{QStringLiteral("focus list"), QStringLiteral("select list 0,1"), QStringLiteral("keys F2")};
    // As the user does it: two titles selected by clicks (the first row is
    // focused at the start, so a click there would edit it: the third is
    // clicked first), then the second clicked once more; the editor opens
    // and both stay selected.
    const QStringList twoThenSlowClick{QStringLiteral("lclick list 2 0"), QStringLiteral("lclick list 0 0"),
                                       QStringLiteral("lclick list 1 0 ctrl"), QStringLiteral("lclick list 1 0")};
    struct Case {
        QStringList open;
        int editedRow;
        const char* entry;
        QStringList after;
        QList<bool> selected;
        QStringList protectedTitles;
        // The title properties dialog opens on the selected titles.
        QString caption;
    };
    const Case cases[] = {
        {slowClick, 1, "mnProperties", {"dump props", "close"}, {false, true, false}, {}, QStringLiteral("caption|Eigenschaften von Erstes 2\n")},
        {f2, 0, "mnProperties", {"dump props", "close"}, {true, true, false}, {}, QStringLiteral("caption|Eigenschaften von Erstes 1 (")},
        {slowClick, 1, "Schtzen1", {}, {false, true, false}, {QStringLiteral("Erstes 2")}, {}},
        {f2, 0, "Schtzen1", {}, {true, true, false}, {QStringLiteral("Erstes 1"), QStringLiteral("Erstes 2")}, {}},
        {twoThenSlowClick, 1, "mnProperties", {"dump props", "close"}, {true, true, false}, {}, QStringLiteral("caption|Eigenschaften von Erstes ")},
        {twoThenSlowClick, 1, "Schtzen1", {}, {true, true, false}, {QStringLiteral("Erstes 1"), QStringLiteral("Erstes 2")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.open.join(QLatin1Char(' ')), QLatin1String(c.entry)).toStdString());
        ASSERT_EQ(Sql("update title set IsProtected = 0").size(), 0);
        const auto r = Gui(QStringList{"select tree " + albumPath} + c.open +
                           QStringList{QStringLiteral("dump list"), QStringLiteral("click %1").arg(QLatin1String(c.entry))} + c.after +
                           QStringList{QStringLiteral("dump list")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("does not belong to this view"))) << r.err.toStdString();
        if (!c.caption.isEmpty())
            EXPECT_TRUE(r.out.contains(c.caption)) << r.out.toStdString();
        const QList<QStringList> rows = ListRows(r.out);
        ASSERT_EQ(rows.size(), 6) << r.out.toStdString();
        // Before the command the title is edited; after it nothing is, and
        // the same titles are selected.
        EXPECT_TRUE(Marks(rows[c.editedRow]).contains(QStringLiteral("editing"))) << rows[c.editedRow].join('|').toStdString();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Marks(rows[i]).contains(QStringLiteral("selected")), c.selected[i]) << rows[i].join('|').toStdString();
            EXPECT_EQ(Marks(rows[i + 3]).contains(QStringLiteral("selected")), c.selected[i]) << rows[i + 3].join('|').toStdString();
            EXPECT_FALSE(Marks(rows[i + 3]).contains(QStringLiteral("editing"))) << rows[i + 3].join('|').toStdString();
        }
        EXPECT_EQ(Titles(), names);
        EXPECT_EQ(InTrash(), QStringLiteral("0"));
        EXPECT_EQ(Sql("select trackname from title where IsProtected = 1 and deleted = 0 order by trackname"), c.protectedTitles);
    }
}

// A typed name is written when a command ends the edit, to the row the edit
// applies to (the one selected title), and the command acts on that title.
TEST_F(EditCommandsGui, AMenuCommandWritesATypedNameToTheEditedTitle)
{
    const auto r = Gui({"select tree " + albumPath, "lclick list 1 0", "lclick list 1 0", "keys N", "keys E", "keys U", "dump list",
                        "click Schtzen1", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("does not belong to this view"))) << r.err.toStdString();
    const QList<QStringList> rows = ListRows(r.out);
    ASSERT_EQ(rows.size(), 6) << r.out.toStdString();
    EXPECT_TRUE(Marks(rows[1]).contains(QStringLiteral("editing"))) << rows[1].join('|').toStdString();
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(Marks(rows[i]).contains(QStringLiteral("selected")), i == 4) << rows[i].join('|').toStdString();
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Erstes 1"), QStringLiteral("Erstes 3"), QStringLiteral("neu")}));
    EXPECT_EQ(InTrash(), QStringLiteral("0"));
    EXPECT_EQ(Sql("select trackname from title where IsProtected = 1 and deleted = 0 order by trackname"), QStringList{QStringLiteral("neu")});
}

} // namespace
