// The maintenance steps behind the wait window: the worker reports its steps
// there, and the main connection is usable again afterwards, also after a
// failure.
#include "DbTestUtil.h"

#include "core/MkThread.h"
#include "core/ui/WaitForm.h"
#include "database/DBRegistry.h"
#include "database/ui/ThreadedDBToolsForm.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <mutex>

using namespace dbtest;

namespace {
struct TStatusLog {
    std::mutex lock;
    QStringList texts;
};
} // namespace

TEST(UiThreadedDBTools, FullReorganisationShowsItsStepsInTheWaitWindow)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, preview, deleted) values (1, 1, 1, 'Empty', 1, 0, 0)"));
    GlobalConnection->CommitTrans();
    TStatusLog log;
    TThreadedDBToolsForm::StatusShown = [&](const QString& s) {
        std::lock_guard<std::mutex> g(log.lock);
        log.texts << s;
    };
    // What the window shows while the worker runs. The worker is held at its
    // start until the window has been seen, so a fast machine cannot end the
    // run before the first look.
    QStringList labels;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TWaitForm*>(QApplication::activeModalWidget())) {
            if (labels.isEmpty() || labels.last() != w->LabelStatus->text())
                labels << w->LabelStatus->text();
            TMkThread::HoldNewThreads(false);
        }
    });
    poll.start(1);
    QWidget parent;
    TMkThread::HoldNewThreads(true);
    EXPECT_TRUE(TThreadedDBToolsForm::ReorganizeDatabaseFull(&parent));
    TMkThread::HoldNewThreads(false);
    poll.stop();
    TThreadedDBToolsForm::StatusShown = nullptr;
    EXPECT_EQ(log.texts, (QStringList{QStringLiteral("Reorganisiere Datenbank (Schritt 1 von 3)..."),
                                      QStringLiteral("Reorganisiere Datenbank (Schritt 2 von 3)..."),
                                      QStringLiteral("Reorganisiere Datenbank (Schritt 6 von 6)...")}));
    EXPECT_FALSE(labels.isEmpty());
    EXPECT_TRUE(GlobalConnection->Connected());
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from album where albumid = 1")), QStringLiteral("1"));
    EXPECT_FALSE(QApplication::activeModalWidget());
    FreeGlobalConnection();
}

TEST(UiThreadedDBTools, FailureIsLoggedAndTheConnectionIsReopened)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("drop table album"));
    GlobalConnection->CommitTrans();
    EXPECT_FALSE(TThreadedDBToolsForm::ReorganizeDatabase(nullptr));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("execute")));
    EXPECT_TRUE(GlobalConnection->Connected());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("4"));
    EXPECT_TRUE(TThreadedDBToolsForm::UpdateStatistics(nullptr));
    FreeGlobalConnection();
    // Without a library nothing runs.
    EXPECT_FALSE(TThreadedDBToolsForm::UpdateStatistics(nullptr));
}
