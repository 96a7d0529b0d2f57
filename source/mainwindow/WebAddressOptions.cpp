/*
 * Fills a TWebAddressOptions from six text entries of the section Settings, reading the store
 * afresh on each call and writing nothing back.
 */
#include "mainwindow/WebAddressOptions.h"

#include "core/Registry.h"

TWebAddressOptions TWebAddressOptions::Load()
{
    // Section and entry names are the stored format: renaming one here loses the address already
    // set under it.
    const QString section = QStringLiteral("Settings");
    TWebAddressOptions o;
    o.BugReportURL = RegistryReadStringDefault(section, QStringLiteral("BugReportURL"), QString());
    o.HomePageURL = RegistryReadStringDefault(section, QStringLiteral("HomePageURL"), QString());
    o.FacebookShareURL = RegistryReadStringDefault(section, QStringLiteral("FacebookShareURL"), QString());
    o.GooglePlusShareURL = RegistryReadStringDefault(section, QStringLiteral("GooglePlusShareURL"), QString());
    o.TwitterShareURL = RegistryReadStringDefault(section, QStringLiteral("TwitterShareURL"), QString());
    o.ChangeLogURL = RegistryReadStringDefault(section, QStringLiteral("ChangeLogURL"), QString());
    return o;
}
