#pragma once
// TBackGroundScanner: the worker thread that completes playlist-editor
// entries added as bare file names. It asks the editor for the next entry,
// reads the file's tags on its own thread under the shared tag lock and hands
// the values back, one entry at a time; the editor decides what comes next
// and applies the results. Both calls run synchronised on the main thread,
// and neither runs once the reader was told to terminate.
#include "core/MkThread.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class TBackGroundScanner : public TMkThread {
public:
    using TCallback = std::function<void(TBackGroundScanner* reader)>;
    // Starts at once and frees itself when it ends; onTerminate runs on the
    // main thread at the end (unless the application is terminating).
    TBackGroundScanner(TCallback onTerminate, TCallback onItemDone, TCallback onNextItem);
    static TBackGroundScanner* Create(TCallback onTerminate, TCallback onItemDone, TCallback onNextItem);

    // Set by the editor inside OnNextItem. The node is the editor's key of
    // the entry; the reader only hands it back.
    void SetNode(quint64 node) { Node = node; }
    void SetFileName(const QString& name) { FileName = name; }
    // Stops the reader without its termination callback (the editor's stop).
    void StopSilently();
    // Readers whose thread still needs the main thread (for its callbacks
    // and its hand-over to the garbage collector); 0 once all are through.
    static int ActiveCount();

    int ID3V2Format = 0;
    int ID3V2Encoding = 1;
    QString FileName;
    quint64 Node = 0;
    QString Title;
    // Day fraction; 0 when nothing was read.
    double Duration = 0;
    QString Artist;
    QString Album;
    QByteArray Year;
    QString Genre;
    bool FirstResult = true;
    int TrackNumber = 0;
    bool FileExists = false;
    int ArtistID = -1;
    int AlbumID = -1;
    TCallback OnNextItem;
    TCallback OnItemDone;

protected:
    void executeInternal() override;
    void Execute() override;

private:
    // Main thread only.
    bool m_silent = false;
};
