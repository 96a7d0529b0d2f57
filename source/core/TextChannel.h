#pragma once
// A buffered line-oriented 8-bit text reader or writer over a stream that the
// caller owns: reads fill a 128-byte buffer from the stream, writes go to the
// stream when the buffer is flushed. Closing leaves the stream open.
#include <QByteArray>

class QIODevice;

class TTextChannel {
public:
    static constexpr int BufferSize = 128;
    enum class TMode { Closed, Input, Output };

    TTextChannel() = default;
    ~TTextChannel();
    TTextChannel(const TTextChannel&) = delete;
    TTextChannel& operator=(const TTextChannel&) = delete;

    // Opens for input at the stream's start.
    void Reset();
    // Opens for output at the stream's start.
    void Rewrite();
    // Opens for output at the stream's end.
    void Append();
    // Flushes pending output; the stream stays open.
    void Close();

    // One line without its line break (CR, LF or CR LF). False at the end of
    // the stream, with line empty.
    bool ReadLn(QByteArray& line);
    bool Eof();
    void Write(const QByteArray& text);
    // The text and CR LF.
    void WriteLn(const QByteArray& text);
    // Writes the buffered bytes to the stream (output only).
    void Flush();

    TMode Mode() const { return m_mode; }
    QIODevice* Stream() const { return m_stream; }

private:
    friend void AssignStream(TTextChannel& channel, QIODevice* stream);
    bool Fill();
    void NeedMode(TMode mode, const char* operation) const;

    QIODevice* m_stream = nullptr;
    TMode m_mode = TMode::Closed;
    char m_buffer[BufferSize] = {};
    int m_pos = 0;
    int m_end = 0;
};

// Binds the channel to the stream (closed, no file name). Throws EMelomark
// when no stream is given.
void AssignStream(TTextChannel& channel, QIODevice* stream);
