/*
 * Prepares play-history tests in which the output clock moves by explicit steps. SetUp selects the
 * stepped clock and opens the library; a test then adds titles, steps the clock and reads play
 * counts and times back from the database. The recorder is created on first use and freed before
 * the connection.
 */
#pragma once
// A library with a few titles, the stepped output clock and one play-history
// recorder: what the history tests start from.
#include "common/TestEnv.h"
#include "core/Logging.h"
#include "core/audio/output/AudioClock.h"
#include "database/Connection.h"
#include "database/DbTestUtil.h"
#include "database/OpenDatabase.h"
#include "player/PlayInfo.h"

#include <gtest/gtest.h>

class HistoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
        ASSERT_TRUE(OpenConnection());
    }
    void TearDown() override
    {
        FreePlayInfo();
        FreeGlobalConnection();
    }

    // A committed title row (trackid, filename, sourcefilename).
    static void AddTitle(int id, const QString& file, const QString& source = QString(), int playCount = 0,
                         double lastPlayed = 0)
    {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("insert into title (trackid, filename, sourcefilename, playcount, lastplayed, main, deleted, preview) "
                                "values (?, ?, ?, ?, ?, 1, 0, 0)");
        // An empty source and a last-played time of zero or less are stored as null.
        q->Params = {id, file, source.isEmpty() ? QVariant() : QVariant(source), playCount,
                     lastPlayed > 0 ? QVariant(lastPlayed) : QVariant()};
        q->ExecSQL();
        GlobalConnection->CommitTrans();
    }
    static int PlayCount(int id)
    {
        return dbtest::Scalar(QStringLiteral("select playcount from title where trackid = %1").arg(id)).toInt();
    }
    static QString LastPlayed(int id)
    {
        // SQLite's printf turns a null into "0.000000", so an unplayed title reads as zero.
        return dbtest::Scalar(QStringLiteral("select printf('%.6f', lastplayed) from title where trackid = %1").arg(id));
    }

    TPlayInfo& Recorder()
    {
        if (!PlayInfo)
            CreatePlayInfo();
        return *PlayInfo;
    }
    static void Step(double ms) { mmkaudio::StepOutputClock(ms); }
    static void StepSeconds(double s)
    {
        // Long spans are split into steps of at most one second: 2.5 gives 1, 1 and 0.5. The small
        // limit ignores rounding remainders.
        while (s > 1e-9) {
            const double step = std::min(1.0, s);
            Step(step * 1000.0);
            s -= step;
        }
    }
    static double Day(double seconds) { return seconds / 86400.0; }
};
