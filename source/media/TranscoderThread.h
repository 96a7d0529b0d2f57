#pragma once
// TTransCoderThread runs a TTranscoder on a worker thread, one file per pass,
// and asks its owner for the next file through OnGetNextFile on the main
// thread. OnGetNextFile also runs after the last file and after a cancel, so
// the owner can record what the thread finished before it answers false.
#include "core/MkThread.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TMP3Item;
class TProgramGroup;

class TTransCoderThread : public TMkThread {
public:
    // On the main thread: source, target and lookup name of the next file
    // (all cleared before the call); true to go on with what it left there.
    using TGetNextFile = std::function<bool(QString& source, QString& target, QString& lookupName)>;

    // Not started; the creator sets the fields and callbacks, then Start().
    TTransCoderThread();
    // Stores everything and starts at once, for one file.
    TTransCoderThread(const QString& source, const QString& target, const QString& lookupName,
                      const QString& commandLine, bool deleteSource, bool reencodeSameFormat, bool alwaysReport,
                      bool writeWav, std::function<void(TMkThread*)> onTerminate, TMP3Item* track, bool enforceID3v2);

    TGetNextFile OnGetNextFile;
    QString SourceFile;
    QString TargetFile;
    QString LookupName;
    bool DeleteSource = false;
    QString CommandLine;
    bool ReencodeSameFormat = false;
    bool AlwaysReport = false;
    bool EnforceID3v2 = false;
    bool WriteWav = false;
    // Attached by the creator and read back by it; the thread does not touch it.
    TMP3Item* Track = nullptr;
    // The job's programs: the encoders of this thread are among them (see
    // TTranscoder::Programs).
    std::shared_ptr<TProgramGroup> Programs;

    // The thread finishes the file in hand and asks for no new one (a job
    // that wants the encoder in hand ended too ends its Programs).
    void Cancel();
    bool Cancelled() const { return m_cancel.load(); }
    // The message of the last file (set when it failed, or always with
    // AlwaysReport); read it inside OnGetNextFile or OnTerminate.
    QString LastMessage() const;
    // Whether the last file was converted (the transcoder answered true).
    bool LastSucceeded() const { return m_lastOk.load(); }

protected:
    void executeInternal() override;

private:
    void TranscodeCurrent(class TTranscoder& transcoder);
    bool AskNextFile();

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_lastOk{false};
    mutable std::mutex m_messageLock;
    QString m_lastMessage;
};
