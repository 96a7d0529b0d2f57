#pragma once
// Background metadata loading: the tags, embedded pictures and lyrics of the
// title being played, read on a worker thread so the main window can show
// them without waiting.
//
// TLoadMetadataThread reads one file into a work folder of its own (private
// to the user) and hands the result to the main thread. TBackgroundMetadataLoader
// is what the main window keeps: one load per played title, a new title
// cancels the load of the one before, and the work folder of a title stays
// until the title changes (or the loader goes), so its pictures can be shown
// as long as it plays.
#include "core/MkThread.h"
#include "tags/ID3Access.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TLoadMetadataThread : public TMkThread {
public:
    using TResultCallback = std::function<void(TLoadMetadataThread* thread)>;
    // Starts at once and frees itself when done. cancelled, when given, is a
    // flag the owner sets instead of touching the thread again.
    static TLoadMetadataThread* Create(const QString& fileName, TResultCallback callback,
                                       std::shared_ptr<std::atomic<bool>> cancelled = {});
    // Loads made by Create whose work has not ended yet (a cancelled one
    // included: it ends on its own and removes its folder). Whoever must know
    // that all is quiet (the driver, tests) waits for 0.
    static int LoadsUnderWay();

    // During the callback (main thread):
    const QString& FileName() const { return m_fileName; }
    // The tag values and audio properties; nullptr when the file could not be
    // read.
    TID3AccessBase* Access() const;
    // The picture files extracted, in stored order, and the lyrics file
    // ("Lyrics.txt", UTF-8) when the title has lyrics.
    const QList<TPictureFile>& PictureFiles() const { return m_pictures; }
    const QString& LyricsFile() const { return m_lyricsFile; }
    // The work folder (ending with "/"); empty when none was made.
    const QString& Folder() const { return m_folder; }
    // The callback takes the work folder over: the thread leaves it in place
    // and the taker removes it.
    QString AdoptFolder();

    bool Cancelled() const;

protected:
    TLoadMetadataThread(const QString& fileName, TResultCallback callback, std::shared_ptr<std::atomic<bool>> cancelled);
    void executeInternal() override;

private:
    void RunCallback(bool withData);

    QString m_fileName;
    TResultCallback m_callback;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::unique_ptr<TID3Access> m_access;
    bool m_readOk = false;
    QList<TPictureFile> m_pictures;
    QString m_lyricsFile;
    QString m_folder;
    bool m_adopted = false;
};

// What a load found, as the loader hands it on.
struct TLoadedMetadata {
    QString FileName;
    bool Valid = false; // the file was read
    QString Artist, Album, Title;
    int TrackNumber = 0;
    double Duration = 0; // day fraction
    int Bitrate = 0;
    int SampleRate = 0;
    QString Folder;      // the work folder, empty when the file could not be read
    QList<TPictureFile> Pictures;
    QString LyricsFile;
};

class TBackgroundMetadataLoader {
public:
    using TLoadedCallback = std::function<void(const TLoadedMetadata& data)>;
    explicit TBackgroundMetadataLoader(TLoadedCallback onLoaded);
    // Cancels a running load and removes the current work folder.
    ~TBackgroundMetadataLoader();
    TBackgroundMetadataLoader(const TBackgroundMetadataLoader&) = delete;
    TBackgroundMetadataLoader& operator=(const TBackgroundMetadataLoader&) = delete;

    // A new title: cancels the running load, removes the work folder of the
    // title before and starts reading this one.
    void Load(const QString& fileName);
    // The work folder of the current title (empty before its load ended).
    QString CurrentFolder() const { return m_folder; }
    // Loads started and loads whose result arrived.
    int Started() const { return m_started; }
    int Delivered() const { return m_delivered; }
    // True while the latest load has not delivered yet.
    bool Busy() const;

private:
    struct Core;
    std::shared_ptr<Core> m_core;
    QString m_folder;
    int m_started = 0;
    int m_delivered = 0;
    bool m_waiting = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

// Removes a work folder of the loader with everything in it.
void RemoveMetadataFolder(const QString& folder);
