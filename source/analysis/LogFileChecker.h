#pragma once
// Followers of a text file that another process is writing: TBaseLogThread
// re-reads the file every Interval and hands its lines on; TMP3GainLogThread
// turns the gain tool's tab-separated result lines into items and reports
// their growing number as progress (on the main thread).
//
// A follower starts at once and runs until its owner asks it to stop
// (Terminate); it ends within about 100 ms. The owner frees it (Free()).
#include "core/MkThread.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TBaseLogThread : public TMkThread {
public:
    using TNewLinesHandler = std::function<void(TBaseLogThread* sender)>;

    // Starts following file (interval in ms, brought into 500 … 600,000).
    TBaseLogThread(const QString& file, int interval, TNewLinesHandler onNewLines);
    ~TBaseLogThread() override;

    QString LogFile() const { return m_logFile; }
    int Interval() const { return m_interval; }
    // The complete lines of the file at the last reading; a last line still
    // being written (no line end yet) waits for the next reading.
    QStringList Lines() const;
    // Index of the last line already handed on; -1 before the first reading.
    int LastLine() const { return m_lastLine; }

    // One reading now (on the calling thread); false when the file exists but
    // could not be read. A missing file is a successful reading of nothing.
    bool ReadFile();
    // Asks the follower to end without waiting for its next 100 ms step.
    void RequestStop();

    static constexpr int MinInterval = 500;
    static constexpr int MaxInterval = 600000;

protected:
    void executeInternal() override;
    // Called after each reading with the lines after LastLine.
    virtual void HandleNewLines();
    // For subclasses that start the thread themselves after construction.
    struct TDeferStart {};
    TBaseLogThread(const QString& file, int interval, TNewLinesHandler onNewLines, TDeferStart);

    QStringList m_lines;
    int m_lastLine = -1;
    mutable std::mutex m_linesLock;

private:
    std::mutex m_stopLock;
    std::condition_variable m_stopCv;
    QString m_logFile;
    int m_interval;
    TNewLinesHandler m_onNewLines;
};

// The file's bytes as text: a byte-order mark chooses UTF-8 or UTF-16; text
// without one is UTF-16 little-endian when it looks like it (NUL high bytes,
// as the scanner's progress lines), else UTF-8, else Windows-1252.
QString DecodeFollowedText(const QByteArray& data);

// One result line of the gain tool.
struct TMP3GainItem {
    QByteArray FileName;
    int MP3Gain = 0;
    double DBGain = 0;
    double MaxAmplitude = 0;
    int MaxGlobalGain = 0;
    int MinGlobalGain = 0;
};

class TMP3GainList {
public:
    int Count() const { return int(m_items.size()); }
    const TMP3GainItem& Item(int index) const { return m_items.at(size_t(index)); }
    void Add(const TMP3GainItem& item) { m_items.push_back(item); }
    void Clear() { m_items.clear(); }
private:
    std::vector<TMP3GainItem> m_items;
};

// Parses one line into the list. Lines without a tab, the header (first
// field "File") and the album summary (first field "\"Album\"") add nothing;
// a line of six fields or more adds an item. Decimal fields take "." and
// count 0 when they do not convert; an integer field that does not convert
// raises EMelomark.
void ParseMP3GainLine(const QString& line, TMP3GainList& items);

class TMP3GainLogThread : public TBaseLogThread {
public:
    using TProgressHandler = std::function<void(TMP3GainLogThread* sender)>;

    TMP3GainLogThread(const QString& file, int interval, TProgressHandler onProgress);

    int ItemCount() const;
    // A copy of the items parsed so far.
    TMP3GainList Items() const;
    int LastItem() const { return m_lastItem; }

protected:
    void HandleNewLines() override;

private:
    TMP3GainList m_items;
    int m_lastItem = -1;
    TProgressHandler m_onProgress;
    mutable std::mutex m_itemsLock;
};
