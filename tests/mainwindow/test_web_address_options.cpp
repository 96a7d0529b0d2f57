// The web addresses of the main window's support entries: empty when not
// set, and read from the settings store as they were set there.
#include "core/Registry.h"
#include "mainwindow/WebAddressOptions.h"

#include <gtest/gtest.h>

#include <QString>

#include <utility>
#include <vector>

// Walks one table of setting names and member pointers through clearing, loading, writing and
// loading again, so a new address needs only a new row here.
TEST(WebAddressOptions, AreReadFromTheSettingsStoreAsSet)
{
    using O = TWebAddressOptions;
    const QString section = QStringLiteral("Settings");
    const std::vector<std::pair<QString, QString O::*>> names = {
        {QStringLiteral("BugReportURL"), &O::BugReportURL},         {QStringLiteral("HomePageURL"), &O::HomePageURL},
        {QStringLiteral("FacebookShareURL"), &O::FacebookShareURL}, {QStringLiteral("GooglePlusShareURL"), &O::GooglePlusShareURL},
        {QStringLiteral("TwitterShareURL"), &O::TwitterShareURL},   {QStringLiteral("ChangeLogURL"), &O::ChangeLogURL},
    };
    // Values left in the store by an earlier run would break the check for empty fields.
    for (const auto& [name, field] : names)
        RegistryDeleteValue(section, name);
    const O empty = O::Load();
    for (const auto& [name, field] : names)
        EXPECT_TRUE((empty.*field).isEmpty()) << name.toStdString();

    // Each value ends in its own setting's name, so two fields read from swapped settings would be
    // noticed.
    for (const auto& [name, field] : names)
        RegistryWriteString(section, name, QStringLiteral("http://127.0.0.1/") + name);
    const O set = O::Load();
    for (const auto& [name, field] : names)
        EXPECT_EQ(set.*field, QStringLiteral("http://127.0.0.1/") + name) << name.toStdString();
    // The EXPECT checks above do not end the test, so this runs after a mismatch too.
    for (const auto& [name, field] : names)
        RegistryDeleteValue(section, name);
}
