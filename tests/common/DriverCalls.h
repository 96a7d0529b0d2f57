#pragma once
// Calls of the test driver that are expected to succeed: one that does not
// end with 0 fails the calling test, naming its arguments and the driver's
// error output.
#include "common/TestEnv.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace drivercalls {

// Runs mmkcli (two minutes at most).
inline mmktest::RunResult Cli(const QStringList& args)
{
    const auto r = mmktest::Mmkcli(args, 120000);
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    return r;
}

// Runs statements on the library through "mmkcli sql": their rows, without
// the last line end.
inline QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

} // namespace drivercalls
