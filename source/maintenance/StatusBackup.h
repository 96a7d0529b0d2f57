#pragma once
// The library's state that no tag carries, written into side files beside
// the music and read back into a rebuilt library: one folder file, one
// artist file, one album file per folder and the auto-correct dictionary in
// a base folder, and a track status file with one line per title.
//
// Every file is replaced whole or not at all (see TMmkFileStream); values
// reach SQL bound.
#include "core/Errors.h"

#include <QString>
#include <QStringList>

#include <functional>

class TMP3UNIDacConnection;

using TStatusCancel = std::function<bool()>;
using TStatusProgress = std::function<void(int position, int maximum)>;

// What a restore of the status files did.
struct TStatusRestoreResult {
    int Folders = 0;        // folder lines read
    int Artists = 0;        // artist rows written
    int Albums = 0;         // album rows written
    int BadLines = 0;       // lines dropped
};

// What a track status run did.
struct TTrackStatusResult {
    int Lines = 0;     // lines written or read
    int Rows = 0;      // title rows gone through
    int Restored = 0;  // title rows written
    int BadLines = 0;
    bool Stopped = false;
};

class TStatusBackup {
public:
    // The bits of RestoreTrackStatus.
    enum : unsigned char {
        rfPuid = 1,        // puid, puidstate, fpchk
        rfBPM = 2,         // bpm
        rfFrequency = 4,   // frequency, estimatedbitrate
        rfPlayCount = 8,   // playcount, lastplayed
        rfTimestamps = 16, // imported, replaced, changed
        rfQuality = 32,    // quality
        rfVideoURL = 64,   // videourl
        rfReplayGain = 128 // trackgain, albumgain
    };

    // The base folder with its trailing "/" and the file's name. With
    // deleteExisting an existing file of that name goes first; the writers
    // here do not ask for that, as they replace a file only once its
    // successor is complete.
    static QString GetFolderStatusFileName(const QString& base, bool deleteExisting = false);
    static QString GetArtistStatusFileName(const QString& base, bool deleteExisting = false);
    static QString GetAlbumStatusFileName(const QString& base, int folderId, bool deleteExisting = false);
    static QString GetDictionaryFileName(const QString& base);
    // The file name given, or "$TR.track" in the documents folder.
    static QString GetTrackStatusFileName(const QString& fileName, bool deleteExisting = false);

    // Folder, artist, album and dictionary files, in that order, on the main
    // connection. The name of each file written is added to writtenFiles.
    // Raises when a file cannot be written.
    static void WriteStatusFiles(const QString& base, QStringList* writtenFiles = nullptr);
    // Folder mapping, artists, albums and dictionary from the files of a base
    // folder; commits as it goes. Missing files restore nothing. Raises on a
    // cycle in the folder parents or two backup folders with one path.
    static TStatusRestoreResult RestoreStatusFiles(const QString& base);

    static TTrackStatusResult BackupTrackStatus(const QString& fileName, bool fillMD5,
                                                TMP3UNIDacConnection* connection = nullptr,
                                                QStringList* writtenFiles = nullptr, const TStatusCancel& cancel = {},
                                                const TStatusProgress& progress = {});
    // Raises when the file cannot be read.
    static TTrackStatusResult RestoreTrackStatus(const QString& fileName, bool fillMD5, unsigned char flags,
                                                 const TStatusCancel& cancel = {}, const TStatusProgress& progress = {});

    // Steps, reachable on their own.
    static int BackupFolders(const QString& base, QStringList* writtenFiles);
    static int BackupArtists(const QString& base, QStringList* writtenFiles);
    static int BackupAlbums(const QString& base, QStringList* writtenFiles);
    // "\Rock\Live" for folder Live below Rock; ids not in the lists give "?".
    // Raises when the parents form a cycle.
    static QString BuildFolderPath(int id, const QHash<int, QPair<int, QString>>& folders);
};

// Makes the commit write the status files and "$playInfo.txt" into the
// library's hidden tag folder after every run (the program calls it once at
// start-up).
void InstallStatusBackupWriter();
