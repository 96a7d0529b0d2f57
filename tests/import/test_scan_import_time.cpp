// Titles of a folder scan carry their import time in the library's date
// scale (days since 30 Dec 1899, local time), as titles imported one by one
// do: lists of recently imported titles compare them with the same clock.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "import/Merge.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ScanImportTime : importtest::ToneLibraryTest {};

} // namespace

TEST_F(ScanImportTime, ScannedTitlesAreStampedWithTheLibraryClock)
{
    if (!Ready())
        GTEST_SKIP() << "no tone fixtures";
    importtest::ToneMp3(dir + QStringLiteral("/.tone.wav"), dir + QStringLiteral("/Band/Album/1.mp3"), QStringLiteral("Scan Band"),
                        QStringLiteral("Scan Album"), QStringLiteral("Scan Song"));
    QFile::remove(dir + QStringLiteral("/.tone.wav"));
    TMerge m;
    m.CommitTargetFolder = mmktest::FreshDir(QStringLiteral("library"));
    const double before = DatabaseNow();
    m.ScanFolder(dir, true, 4, 2, 1);
    const double after = DatabaseNow();
    const QStringList stamps = importtest::Column(QStringLiteral("select imported, changed, replaced from title where main=1 and deleted=0"));
    ASSERT_EQ(stamps.size(), 1);
    const QStringList parts = stamps.first().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3);
    const double oneSecond = 1.0 / 86400.0;
    for (const QString& p : parts) {
        EXPECT_GE(p.toDouble(), before - oneSecond) << p.toStdString();
        EXPECT_LE(p.toDouble(), after + oneSecond) << p.toStdString();
    }
}
