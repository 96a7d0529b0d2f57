// A new title made with File > New > Title and the first edit of it, through
// "mmkcli gui": the editor opens on the new title's row, what is typed there
// reaches that title and no other, and the numbers the window shows follow
// the interface language.
#include "MainWindowSessionFixture.h"

#include <QLocale>

namespace {

using namespace mainwindowtest;

class NewTitleGui : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        // Each title with a tone of its own: equal audio would make them
        // duplicates of each other.
        const QString dir = music + QStringLiteral("/erstes");
        QDir().mkpath(dir);
        for (int t = 1; t <= 3; ++t) {
            const QString wav = music + QStringLiteral("/.newtitle%1.wav").arg(t);
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(300 + 37 * t)}).exitCode, 0);
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Erstes", "--tt",
                                                            QStringLiteral("Song %1").arg(t), "--tn", QString::number(t), wav,
                                                            dir + QStringLiteral("/%1.mp3").arg(t)}).exitCode, 0);
            QFile::remove(wav);
        }
        ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
        path = AlbumPath(QStringLiteral("Erstes"));
        ASSERT_FALSE(path.isEmpty());
    }
    // The titles of the library as "id|name|deleted", by id.
    QStringList Titles() { return Sql(QStringLiteral("select trackid, trackname, deleted from title order by trackid")); }
    // The name of the list row that holds the editor ("" when none does).
    static QString EditedRow(const QString& out)
    {
        QString edited;
        for (const QString& l : out.split(QLatin1Char('\n'))) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() > 3 && f[2].split(QLatin1Char(',')).contains(QStringLiteral("editing")))
                edited = f[3];
        }
        return edited;
    }
    // The steps up to File > New > Title on the album, with the second title
    // focused in the list before (the tree has the focus for the command).
    QStringList NewTitleSteps(const QStringList& before = {}) const
    {
        return before + QStringList{"select tree " + path, "focus list", "select list 1", "focus tree", "enable",
                                    "action acNewTrack", "settle"};
    }

    QString path;
};

} // namespace

TEST_F(NewTitleGui, TheEditorOpensOnTheNewTitleAndNeverOnTheRowFocusedBefore)
{
    // Plain: the new title is the edited row.
    auto r = Gui({}, NewTitleSteps() + QStringList{"dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(EditedRow(r.out), QStringLiteral("Neuer Titel")) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Neuer Titel' and deleted = 0"), QStringList{"1"});

    // A title filter the new title does not pass keeps it out of the list:
    // the user is told so, and no editor opens on the row focused before.
    const QStringList filter{"action acQuickSearch", "set sSearchTitle=Song", "key Return sSearchTitle"};
    r = Gui({}, NewTitleSteps(filter) + QStringList{"dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(EditedRow(r.out), QString()) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "question|information|").size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Filters"))) << r.out.toStdString();
}

TEST_F(NewTitleGui, WhatIsTypedReachesTheTitleItWasTypedOn)
{
    const QStringList before = Titles();
    ASSERT_EQ(before.size(), 3);

    // The new title's name goes to the new title; its neighbours keep theirs.
    auto r = Gui({}, NewTitleSteps() + QStringList{"type Lied", "key Return", "settle"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList after = Titles();
    EXPECT_EQ(after.mid(0, 3), before) << after.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Lied' and deleted = 0 and trackid not in (1, 2, 3)"),
              QStringList{"1"})
        << after.join(QLatin1Char(' ')).toStdString();

    // Under a filter that hides the new title nothing typed afterwards
    // renames the row focused before.
    const QStringList filter{"action acQuickSearch", "set sSearchTitle=Song", "key Return sSearchTitle"};
    r = Gui({}, NewTitleSteps(filter) + QStringList{"type Falsch", "key Return", "settle"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    after = Titles();
    EXPECT_EQ(after.mid(0, 3), before) << after.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Falsch'"), QStringList{"0"});

    // An editor on a row outside the selection writes that row alone, not
    // the selected title beside it.
    r = Gui({}, {"select tree " + path, "focus list", "select list 1", "edit list 0 0 Anders"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select trackname from title where trackid = 1"), QStringList{"Anders"});
    EXPECT_EQ(Sql("select trackname from title where trackid = 2"), QStringList{"Song 2"});
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and trackid in (1, 2, 3)"), QStringList{"3"});
}

TEST_F(NewTitleGui, NumbersFollowTheInterfaceLanguageNotTheSystemLocale)
{
    const int rate = Sql(QStringLiteral("select samplerate from title where trackid = 1")).value(0).toInt();
    ASSERT_GE(rate, 1000);
    struct Case { const char* language; const char* system; const char* locale; };
    // The system's locale says the other way each time.
    const Case cases[] = {{"DEU", "en_US.UTF-8", "de"}, {"ENU", "de_DE.UTF-8", "en"}};
    const QByteArray oldAll = qgetenv("LC_ALL");
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    for (const Case& c : cases) {
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", c.language}).exitCode, 0);
        qputenv("LC_ALL", c.system);
        const auto r = Gui({}, {"select tree " + path, "dump list"});
        if (hadAll)
            qputenv("LC_ALL", oldAll);
        else
            qunsetenv("LC_ALL");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString shown = QLocale(QString::fromLatin1(c.locale)).toString(rate);
        const QString other = QLocale(QString::fromLatin1(c.locale) == QLatin1String("de") ? QStringLiteral("en") : QStringLiteral("de")).toString(rate);
        ASSERT_NE(shown, other);
        const QString row = Lines(r.out, "0|").value(0);
        EXPECT_TRUE(row.contains(QLatin1Char('|') + shown + QLatin1Char('|'))) << c.language << " " << row.toStdString();
        EXPECT_FALSE(row.contains(QLatin1Char('|') + other + QLatin1Char('|'))) << c.language << " " << row.toStdString();
    }
}

TEST_F(NewTitleGui, ANewTitleShowsNoHintOfFilesMovedToTheTrash)
{
    // Made and named, as a user does.
    auto r = Gui({}, NewTitleSteps() + QStringList{"type Lied", "key Return", "settle", "dump balloon"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Lied' and deleted = 0"), QStringList{"1"});
    EXPECT_FALSE(r.out.contains(QStringLiteral("Papierkorb verschoben"))) << "nothing went to the trash\n" << r.out.toStdString();
}
