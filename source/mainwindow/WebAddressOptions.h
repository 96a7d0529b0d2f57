#pragma once
// The web addresses the main window's support entries use: where bug
// reports are uploaded, the home page, the pages that share it and the
// list of changes. Set in the settings store (section Settings) by whoever
// installs the program; the window only reads them. Empty when not set.
#include <QString>

struct TWebAddressOptions {
    QString BugReportURL;
    QString HomePageURL;
    QString FacebookShareURL;
    QString GooglePlusShareURL;
    QString TwitterShareURL;
    QString ChangeLogURL;

    static TWebAddressOptions Load();
};
