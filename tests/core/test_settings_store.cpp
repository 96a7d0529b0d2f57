#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

TEST(SettingsStore, ReadsDefaultsAndWrittenValues)
{
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Nothing", "dflt"), QString("dflt"));
    RegistryWriteString("Settings\\Sub", "Name", QString::fromUtf8("Müller"));
    EXPECT_EQ(RegistryReadStringDefault("Settings/Sub", "Name", ""), QString::fromUtf8("Müller"));
    RegistryWriteInteger("Settings", "Count", 42);
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Count", 0), 42);
    RegistryWriteBoolean("Settings", "Flag", true);
    EXPECT_TRUE(RegistryReadBoolDefault("Settings", "Flag", false));
    RegistryDeleteKey("Settings");
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Count", 7), 7);
}

TEST(SettingsStore, DriverSeesTheSameStore)
{
    auto r = mmktest::Mmkcli({"settings-store", "set", "Settings", "Probe", "abc"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Probe", ""), QString("abc"));
    r = mmktest::Mmkcli({"call", "GetApplicationDataFolder"});
    EXPECT_EQ(r.out.trimmed(), GetApplicationDataFolder());
}
