#pragma once
// The checks of the video search settings YoutubeResultCount (default 25)
// and YoutubeSearchMode (default "strict").
#include <QString>

class TYoutube {
public:
    // 5 for n <= 4, 50 for n > 50, else n.
    static int ValidateResultCount(int n);
    // "strict", "moderate" or "none" (any case) in lower case, else "strict".
    static QString ValidateSearchMode(const QString& mode);
};
