// The lock history keeps its steps and makes their texts only when it is
// shown: each line must still tell when and on which thread its step
// happened, not when or where the history was asked for.
#include "core/LockManager.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The fields are, in order: time, thread id, step, and then what the step has to tell, such as
// lock kind, class and caller.
QStringList Fields(const QString& line)
{
    return line.split(QLatin1Char('\t'));
}

// A line without a readable time gives an invalid QDateTime, which the test checks before it
// compares.
QDateTime Stamp(const QString& line)
{
    return QDateTime::fromString(Fields(line).value(0), QStringLiteral("yyyy.MM.dd HH:mm:ss.zzz"));
}

} // namespace

TEST(LockHistory, LinesTellTheTimeAndThreadOfTheirStep)
{
    TLockManager lm;
    // Stamps in the lines carry whole milliseconds, so the window gets one millisecond of slack at
    // each end.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    long otherThread = 0;
    // Joining at once makes this step the first line, and makes otherThread readable here without
    // a lock.
    std::thread([&] {
        otherThread = long(::syscall(SYS_gettid));
        lm.AddHistoryLine(QStringLiteral("FROM THREAD"), 1, QStringLiteral("T"), QStringLiteral("c"));
    }).join();
    TCriticalSection cs;
    QString ticket;
    // Enter adds two lines, the attempt and its outcome. With the line from the other thread that
    // makes the three expected below.
    lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("caller"), QStringLiteral("TBackend"));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    // The pause is far longer than the slack. A line stamped when the history is asked for would
    // fall about 30 ms after the step and fail the upper bound.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const QString first = lm.GetHistory();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Compared after a second pause, so a time taken while the text is made would show as a
    // difference.
    EXPECT_EQ(lm.GetHistory(), first) << "asking again changes no line";

    const QStringList lines = first.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) {
        const QDateTime at = Stamp(line);
        ASSERT_TRUE(at.isValid()) << line.toStdString();
        EXPECT_GE(at, before) << line.toStdString();
        EXPECT_LE(at, after) << "the time of the step, not of the question: " << line.toStdString();
    }
    // The other thread has ended by now and the main thread asks, so the id must have been stored
    // with the step.
    EXPECT_EQ(Fields(lines[0]).value(1).toLong(), otherThread);
    EXPECT_EQ(Fields(lines[0]).value(2), QStringLiteral("FROM THREAD"));
    EXPECT_EQ(Fields(lines[1]).value(1).toLong(), long(::syscall(SYS_gettid)));
    EXPECT_EQ(Fields(lines[1]).mid(2), (QStringList{QStringLiteral("TRY ENTER"), QStringLiteral("AG"), QStringLiteral("TBackend"),
                                                   QStringLiteral("caller")}));

    // The active ticket shows its latest line, as the history does.
    EXPECT_EQ(lm.GetActiveLocks(), lines[2] + QStringLiteral("\r\n"));
    // Leaving takes the ticket off the active list.
    lm.Leave(cs, ticket, QStringLiteral("caller"), QStringLiteral("TBackend"));
    EXPECT_TRUE(lm.GetActiveLocks().isEmpty());
}

TEST(LockHistory, TicketsAreUpperCaseAndCompareIgnoringCase)
{
    TLockManager lm;
    TCriticalSection cs;
    QString ticket;
    // Enter fills in the ticket, which Leave then needs to find the lock.
    lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("c"), QStringLiteral("T"));
    EXPECT_EQ(ticket, ticket.toUpper()) << "tickets are handed out in upper case";
    EXPECT_TRUE(lm.IsTicketActive(ticket.toLower()));
    // Leaving with the lower-case form must release the same lock. The checks below look at both
    // the ticket list and the section itself.
    lm.Leave(cs, ticket.toLower(), QStringLiteral("c"), QStringLiteral("T"));
    EXPECT_FALSE(lm.IsTicketActive(ticket));
    EXPECT_FALSE(cs.IsLocked());
}
