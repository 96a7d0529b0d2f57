#pragma once
// Saves iTunes playlists as playlist files below one folder: flat (every
// playlist beside the others, a clashing name gets " (1)", " (2)", …) or in
// sub-folders that mirror the iTunes folders. A playlist whose paths all fit
// Windows-1252 becomes ".m3u"; one that needs more becomes ".m3u8", or a PLS
// file when UTF-8 lists are not wanted. All files are UTF-8 without a mark.
//
// Use: BeginRun(target folder), then SavePlaylistFile per playlist; Messages
// holds what failed (the other playlists are still written).
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TItunesFolderData;

class TITunesPlaylistBackup {
public:
    bool KeepFolderStructure = true;
    // Playlists that need Unicode: ".m3u8" when true, else a PLS file.
    bool UTF8 = true;
    QStringList Messages;
    std::function<void(const QString& text)> OnStatus;
    // Asked between tracks: a playlist cancelled half-way writes no file.
    std::function<bool()> Cancelled;

    // A new run into the folder: no names used yet, no messages.
    void BeginRun(const QString& targetFolder);
    const QString& BaseFolder() const { return m_base; }

    // The file name without extension for the playlist, unique in this run
    // (ignoring case); the name is taken.
    QString MakePlaylistFileName(const TItunesFolderData& entry);
    // The written file, or empty (cancelled, or the failure is in Messages).
    QString SavePlaylistFile(const TItunesFolderData& entry);

    // The names of an iTunes path ("\\A\\B^\\C" gives A and B\C).
    static QStringList SplitITunesPath(const QString& path);
    static bool FitsWindows1252(const QString& text);

private:
    void status(const QString& text);
    QString m_base; // ends with "/"
    QSet<QString> m_used;
};
