// A title rename goes through the import step with the title's values: the
// rows it leaves, its result and its notices, also when a title of the new
// name is there already (the better file keeps the title, the other goes to
// the trash), for a change of case only and for a title moved into another
// folder.
#include "ImportTestUtil.h"
#include "common/LibraryEventLog.h"
#include "common/TestEnv.h"
#include "core/LibraryEvents.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TitleRenameRowsTest : importtest::ToneLibraryTest {
    QString RenameRowsMp3(const QString& name, const QString& title, int track, int bitrate)
    {
        const QString wav = dir + QStringLiteral("/rename-tone.wav");
        if (!QFileInfo::exists(wav))
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"})
                          .exitCode,
                      0);
        const QString out = dir + QLatin1Char('/') + name;
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", QString::number(bitrate), "--ta", "Anna Berg", "--tl",
                                                        "Best Of", "--tt", title, "--tn", QString::number(track), wav, out})
                      .exitCode,
                  0);
        return out;
    }
};

// The title rows as "title|name|folder|main|deleted|preview|file", the
// titles named by the files they were imported from ("a", "b") or "new".
QStringList RenameRowsOfTitles(const QHash<int, QString>& names)
{
    QStringList rows;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select t.trackid, t.TrackName, a.folderid, t.main, t.deleted, t.preview, t.sourcefilename "
                            "from title t left join album a on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 "
                            "order by t.row_id");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const int id = q->Fields(0)->AsInteger();
        rows << QStringList{names.value(id, QStringLiteral("new")), q->Fields(1)->AsString(), q->Fields(2)->AsString(),
                            q->Fields(3)->AsString(), q->Fields(4)->AsString(), q->Fields(5)->AsString(),
                            QFileInfo(q->Fields(6)->AsString()).completeBaseName()}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

TEST_F(TitleRenameRowsTest, RowsResultsAndNoticesOfATitleRename)
{
    if (!Ready())
        return;
    struct Case {
        const char* what;
        bool committed;
        int otherBitrate; // a second title "Other" in the album (0: none)
        const char* newName;
        int folder;
        const char* result; // "a", "b"
        QStringList rows;
    };
    const Case cases[] = {
        {"a preview title is renamed in place", false, 0, "New Song", 1, "a", {"a|New Song|1|1|0|1|a"}},
        {"a committed title keeps its retired row", true, 0, "New Song", 1, "a",
         {"a|Song|1|1|1|0|a", "a|New Song|1|1|0|1|a"}},
        {"a change of case only is a rename", true, 0, "song", 1, "a", {"a|Song|1|1|1|0|a", "a|song|1|1|0|1|a"}},
        {"a title moved into another folder gets an album there", true, 0, "Song", 4, "a",
         {"a|Song|1|1|1|0|a", "a|Song|4|1|0|1|a"}},
        // The renamed file is the better one: it keeps the title and the
        // other title's file goes to the trash under a title of its own.
        {"into a worse title's name", true, 32, "Other", 1, "a",
         {"a|Song|1|1|1|0|a", "a|Other|1|1|1|0|b", "new|Other|3|1|0|1|b", "a|Other|1|1|0|1|a"}},
        // The other title's file is the better one: the renamed file goes to
        // the trash and the rename answers the other title.
        {"into a better title's name", true, 128, "Other", 1, "b",
         {"a|Song|1|1|1|0|a", "b|Other|1|1|0|0|b", "new|Other|3|1|0|1|a"}},
        // Of two files alike the title's own stays; the renamed preview
        // title's file is kept in the trash under the new name.
        {"into a preview title's name", false, 64, "other", 1, "b", {"b|Other|1|1|0|1|b", "new|other|3|1|0|1|a"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"title", "album", "artist", "tagrel", "moreartists"})
            importtest::Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        auto m = std::make_unique<TMerge>();
        m->SetImportTime(DatabaseNow());
        ++n;
        ASSERT_TRUE(m->ImportFile(RenameRowsMp3(QStringLiteral("a%1.mp3").arg(n), QStringLiteral("Song"), 1, 64), nullptr, false));
        QHash<int, QString> names{{m->LastTitleID, QStringLiteral("a")}};
        const int a = m->LastTitleID;
        int b = -1;
        if (c.otherBitrate) {
            ASSERT_TRUE(m->ImportFile(RenameRowsMp3(QStringLiteral("b%1.mp3").arg(n), QStringLiteral("Other"), 2, c.otherBitrate),
                                      nullptr, false));
            b = m->LastTitleID;
            names.insert(b, QStringLiteral("b"));
        }
        if (c.committed) {
            for (const char* t : {"artist", "album"})
                importtest::Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
            importtest::Exec(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
        }
        QStringList renamed;
        QObject receiver;
        QObject::connect(&LibraryEvents(), &TLibraryEvents::TitleRenamed, &receiver, [&](const TLibraryRename& r) {
            renamed << QStringLiteral("%1>%2 %3>%4").arg(r.OldName, r.NewName, names.value(r.OldId), names.value(r.NewId));
        });
        mmktest::LibraryEventLog log;

        const int result = m->RenameTitle(a, c.folder, QLatin1String(c.newName), -1, -1, QString(), QString(), -1);
        const int expected = QLatin1String(c.result) == QLatin1String("a") ? a : b;
        EXPECT_EQ(result, expected);
        QStringList rows = RenameRowsOfTitles(names);
        for (QString& r : rows)
            r.replace(QRegularExpression(QStringLiteral("\\|([ab])\\d+$")), QStringLiteral("|\\1"));
        EXPECT_EQ(rows, c.rows);
        const QStringList notices = log.Take();
        const QString titles = expected == a ? QStringLiteral("titles:%1").arg(a) : QStringLiteral("titles:%1,%2").arg(a).arg(b);
        EXPECT_EQ(notices, (QStringList{titles, QStringLiteral("pending:1")}));
        EXPECT_EQ(renamed, QStringList{QStringLiteral("Song>%1 a>%2").arg(QLatin1String(c.newName), QLatin1String(c.result))});
    }
}

} // namespace
