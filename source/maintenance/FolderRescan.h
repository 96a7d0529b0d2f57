#pragma once
// Rebuilds the library from a music archive that the program laid out and
// committed earlier: empties the library, imports every folder below the
// base that carries a folder settings file ("Melomk.ini", older
// "Melomk.inf") with the folder ids of those files, restores user tags, play
// counts and the folder, artist and album status from the side files in the
// archive, and commits without moving or renaming a file.
//
// The library file is copied aside first; when the run fails the copy is
// put back, so a failed rescan leaves the library as it was.
#include "core/Errors.h"

#include <QString>
#include <QStringList>

#include <functional>

class TMerge;

struct TRescanResult {
    int Folders = 0;     // archive folders imported
    int Files = 0;       // files reported by the import
    int Committed = 0;   // titles committed
    int Failed = 0;      // titles the commit failed
    int TagFiles = 0;    // tag backup files restored
    int PlayInfo = 0;    // play-info lines applied
    QStringList Warnings; // restores that failed and were skipped
};

class TFolderRescan {
public:
    std::function<void(const QString&)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(int position, int maximum)> OnFolderProgress;
    std::function<void(const QString&)> OnFile;
    std::function<void(const QString&)> OnFolder;

    // True when folder + "Melomk.ini" (else "Melomk.inf") has a non-zero
    // BaseFolder in section [MeloMK].
    static bool IsArchiveBase(const QString& folder);
    // The value of key in section [MeloMK] of the folder's settings file.
    static QString FolderSetting(const QString& folder, const QString& key, const QString& def);

    // Raises "Das angegebene Verzeichnis ist kein Melomark Musikarchiv!" for
    // a folder that is no archive base (nothing changed then), and any error
    // of the run after the library was put back.
    TRescanResult RescanArchive(const QString& base);

    // The folders below base that carry a settings file, each before its
    // subfolders; hidden folders are not entered.
    static QStringList ArchiveFolders(const QString& base);

private:
    void rescanFolder(TMerge& m, const QString& folder);
    void run(const QString& base, TRescanResult& r);
    void status(const QString& text);
};
