#pragma once
// The separator last used to split artist names ("feat.", "vs.", ...),
// offered again the next time. Kept in the settings store, section Settings,
// value LastSplitter. Until one was used, the store gives the separator the
// caller passes (the program's ID3 artist separator or "feat.").
#include <QString>

struct TArtistSplitOptions {
    QString LastSplitter;

    static TArtistSplitOptions Load(const QString& defaultSplitter);
    void Save() const;
};
