#pragma once
// Many files converted at once: one transcoding thread per processor, each
// asking for the next file when it is done, so every core stays busy. Used
// where a whole list goes through the encoder (exports, copies to devices).
#include <QList>
#include <QString>
#include <functional>

struct TTranscodeJob {
    QString Source;
    QString Target;
    // Filled in by the run.
    bool Done = false;
    QString Message;
};

// Converts the jobs on `threads` threads (0: one per processor), keeping the
// calling thread's events going. cancelled, asked between files, stops the
// hand-out; the files in hand are finished. Answers the number converted.
int TranscodeInParallel(QList<TTranscodeJob>& jobs, const QString& commandLine, int threads = 0,
                        const std::function<bool()>& cancelled = {});
