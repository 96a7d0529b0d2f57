// main() of every test program: an isolated home, offscreen Qt, then GoogleTest.
#include "common/TestEnv.h"
#include "database/TrackFromLibrary.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace mmktest {
void InitTestHome();
}

int main(int argc, char** argv)
{
    mmktest::InitTestHome();
    QApplication app(argc, argv);
    InstallLibraryTagHooks();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    mmktest::CleanupTestHome();
    return result;
}
