// Checks of the import path from the outside: checksums that must agree on
// every road to a file, and input the engine must store or refuse cleanly.
#include "common/TestEnv.h"
#include "database/OpenDatabase.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/ImportTestUtil.h"
#include "import/Merge.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct VerifyImport : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        m = std::make_unique<TMerge>();
    }
    void TearDown() override { m.reset(); }
    std::unique_ptr<TMerge> m;
};

// A large file whose tags are open must get the checksum of its size and
// ends, the one commit and later imports compute without opening it:
// otherwise copies of it are never recognised as duplicates.
TEST_F(VerifyImport, LargeFileChecksumDoesNotDependOnOpenTags)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("largetags"));
    const QString wav = dir + QStringLiteral("/a.wav"), mp3 = dir + QStringLiteral("/a.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "--tt", "Big", "--ta", "Huge Band", wav, mp3}).exitCode, 0);
    {
        QFile f(mp3);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(TMerge::LargeFileLimit + 1)); // sparse tail
    }
    const QString cold = m->GetMD5Sum(mp3, true);
    EXPECT_EQ(cold, TMerge::LargeFileMD5(mp3));
    ASSERT_TRUE(m->ReadFileTags(mp3));
    EXPECT_EQ(m->GetMD5Sum(mp3, true), cold) << "the open tags changed the checksum of a large file";
}

} // namespace
