// "Cache leeren": the caches chosen are empty afterwards, the fingerprint
// answers' check dates are reset with the recognition cache, the others stay.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/HTTPCache.h"
#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "settingsui/ui/ClearCacheForm.h"

#include <QCheckBox>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void Exec(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->ExecSQL();
}

// Reads the first field of the first row, so the statement should return exactly one value.
int Scalar(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    return q->Fields(0)->AsInteger();
}

class ClearCache : public ::testing::Test {
protected:
    // Also called by the test itself for every case, so it has to start from whatever the previous
    // round left: the connection is freed before the database file is removed, and the caches
    // before they are configured anew.
    void SetUp() override
    {
        FreeGlobalConnection();
        QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
        ASSERT_TRUE(OpenConnection());
        Exec(QStringLiteral("insert into puidcache (puid, trackname, checkedon) values ('p1', 'One', 46000)"));
        // Committed at once, so that the row does not hang in an open transaction when the dialog
        // starts to work.
        GlobalConnection->CommitTrans();
        FreeHTTPCaches();
        THTTPCacheConfig config;
        config.cacheFolder = mmktest::FreshDir(QStringLiteral("clear-cache")) + QLatin1Char('/');
        ConfigureHTTPCaches(config);
        for (THTTPCache* c : Caches()) {
            ASSERT_NE(c, nullptr);
            // The cache's scan of its folder is waited for before the entry goes in, so the two do
            // not overlap.
            c->WaitForScan(5000);
            c->SetEnabled(true);
            c->Put(QStringLiteral("AB12.xml"), "answer");
        }
        // The answers come from a queue, so no message box waits for a user, and the questions
        // asked can be read afterwards.
        m_questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(m_questions);
    }
    void TearDown() override
    {
        SetQuestionService(nullptr);
        FreeHTTPCaches();
        FreeGlobalConnection();
    }
    static QList<THTTPCache*> Caches()
    {
        // This order fixes the digits of Left(): "0110" means that the general and the fingerprint
        // cache were emptied and the other two kept their entry.
        return {GeneralHTTPCache(), MusicRecognitionHTTPCache(), VideoSearchHTTPCache(), FingerprintHTTPCache()};
    }
    // Which of the four caches still hold their entry (general, ams, yt, fingerprint).
    static QString Left()
    {
        QString s;
        for (THTTPCache* c : Caches())
            s += c->Contains(QStringLiteral("AB12.xml")) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    std::shared_ptr<TScriptedQuestionService> m_questions;
};

TEST_F(ClearCache, ChosenCachesAreEmptiedAfterTheQuestion)
{
    // The first box clears two caches, general and fingerprint; the other two boxes clear one
    // each. Only the second box resets the check date, from 46000 to 0. "No" leaves everything
    // alone, even with all boxes checked, and keeps the dialog open.
    const struct {
        bool mb, ams, yt;
        const char* answer;
        const char* left;
        int checkedOn;
        bool closed;
    } cases[] = {
        {true, true, true, "No", "1111", 46000, false},
        {true, false, false, "Yes", "0110", 46000, true},
        {false, true, false, "Yes", "1010", 0, true},
        {false, false, true, "Yes", "1100", 46000, true},
    };
    for (const auto& c : cases) {
        // Each case needs filled caches and the original date again. The framework's own SetUp and
        // TearDown run around the loop as well, so both must bear being called twice in a row.
        SetUp();
        std::unique_ptr<TClearCacheForm> w(CreateMmkForm<TClearCacheForm>());
        EXPECT_TRUE(w->cClearMB->isChecked() && w->cClearAMS->isChecked() && w->cClearYT->isChecked());
        w->cClearMB->setChecked(c.mb);
        w->cClearAMS->setChecked(c.ams);
        w->cClearYT->setChecked(c.yt);
        m_questions->QueueAnswers(QString::fromLatin1(c.answer));
        // Neither Accepted nor Rejected, so the result read below can only be Accepted if the
        // click set it.
        w->setResult(-1);
        w->btnOKClick();
        // Fatal on purpose: first() below needs an entry in the list.
        ASSERT_EQ(m_questions->Asked().size(), 1);
        EXPECT_EQ(m_questions->Asked().first().Text, QStringLiteral("Möchten Sie den Cache wirklich leeren?"));
        EXPECT_EQ(Left(), QString::fromLatin1(c.left)) << c.answer << c.mb << c.ams << c.yt;
        EXPECT_EQ(Scalar(QStringLiteral("select checkedon from puidcache where puid = 'p1'")), c.checkedOn) << c.left;
        EXPECT_EQ(w->result() == QDialog::Accepted, c.closed) << c.left;
        TearDown();
    }
}

} // namespace
