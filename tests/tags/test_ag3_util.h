#pragma once
// Helpers of the second back end's tests: a back end on one file, mutagen
// snippets that tag fixtures and read them back.
#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3AccessAG3.h"
#include "tags/TagSettings.h"

#include <QFile>

#include <memory>

namespace ag3test {

// A back end with a fixed format mode and encoding, opened on file.
inline std::unique_ptr<TID3AccessAG3> Open(const QString& file, int format = 0, int encoding = 1)
{
    auto a = std::make_unique<TID3AccessAG3>(format, encoding);
    a->SetFileName(file);
    return a;
}

// Runs python with mutagen on file (sys.argv[1]); argv[2..] follow.
inline QString Mutagen(const QString& code, const QString& file, const QStringList& more = {})
{
    QStringList args{file};
    args << more;
    return tagtest::Python(QStringLiteral("import sys\n") + code, args).trimmed();
}

inline QString Copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to) ? to : QString();
}

// Settings as the defaults, with changes applied by the caller.
inline TTagSettings Defaults()
{
    return TTagSettings();
}

} // namespace ag3test
