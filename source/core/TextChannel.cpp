/*
 * Reads or writes text lines through one small buffer over a borrowed stream. AssignStream binds
 * the stream, then Reset, Rewrite or Append chooses the direction, and Close ends it. For input,
 * m_pos to m_end marks the unread bytes; for output, 0 to m_end marks bytes still to be written.
 * The stream must outlive the channel or its last Close, as pending output is flushed there.
 */
#include "core/TextChannel.h"

#include "core/Errors.h"
#include "core/Logging.h"

#include <QIODevice>
#include <cstring>

void AssignStream(TTextChannel& channel, QIODevice* stream)
{
    if (!stream)
        throw EMelomark(QStringLiteral("AssignStream: no stream given"));
    // Pending output belongs to the former stream, so it is flushed before the pointer changes.
    if (channel.m_mode == TTextChannel::TMode::Output)
        channel.Flush();
    channel.m_stream = stream;
    channel.m_mode = TTextChannel::TMode::Closed;
    channel.m_pos = channel.m_end = 0;
}

TTextChannel::~TTextChannel()
{
    // Output still in the buffer belongs in the stream; a destructor must not
    // throw, so a failure is only logged.
    try {
        Close();
    } catch (const std::exception& e) {
        LogException("TTextChannel", QStringLiteral("Close"), &e);
    }
}

void TTextChannel::NeedMode(TMode mode, const char* operation) const
{
    if (!m_stream)
        throw EMelomark(QStringLiteral("%1: the text channel has no stream").arg(QLatin1String(operation)));
    if (m_mode != mode)
        throw EMelomark(QStringLiteral("%1: the text channel is not open for %2")
                            .arg(QLatin1String(operation), mode == TMode::Input ? QStringLiteral("input") : QStringLiteral("output")));
}

void TTextChannel::Reset()
{
    if (!m_stream)
        throw EMelomark(QStringLiteral("Reset: the text channel has no stream"));
    if (m_mode == TMode::Output)
        Flush();
    m_stream->seek(0);
    m_mode = TMode::Input;
    m_pos = m_end = 0;
}

void TTextChannel::Rewrite()
{
    if (!m_stream)
        throw EMelomark(QStringLiteral("Rewrite: the text channel has no stream"));
    if (m_mode == TMode::Output)
        Flush();
    m_stream->seek(0);
    m_mode = TMode::Output;
    m_pos = m_end = 0;
}

void TTextChannel::Append()
{
    // Rewrite flushes and sets the mode; nothing is written before the seek, so existing content
    // stays untouched.
    Rewrite();
    m_stream->seek(m_stream->size());
}

void TTextChannel::Close()
{
    if (m_mode == TMode::Output)
        Flush();
    m_mode = TMode::Closed;
    m_pos = m_end = 0;
}

// Reads only when no unread byte is left, since a read overwrites the buffer. A read error counts
// as the end, just like 0 bytes.
bool TTextChannel::Fill()
{
    if (m_pos < m_end)
        return true;
    const qint64 n = m_stream->read(m_buffer, BufferSize);
    m_pos = 0;
    m_end = n > 0 ? int(n) : 0;
    return m_end > 0;
}

bool TTextChannel::Eof()
{
    NeedMode(TMode::Input, "Eof");
    return !Fill();
}

bool TTextChannel::ReadLn(QByteArray& line)
{
    NeedMode(TMode::Input, "ReadLn");
    line.clear();
    if (!Fill())
        return false;
    for (;;) {
        // The stream ended after at least one byte was taken: a last line without a line break
        // still counts.
        if (!Fill())
            return true;
        const char* start = m_buffer + m_pos;
        const char* stop = start;
        const char* const end = m_buffer + m_end;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        line.append(start, stop - start);
        m_pos += int(stop - start);
        if (stop == end)
            continue;
        const char brk = m_buffer[m_pos++];
        // A CR may be the last byte of the buffer. Fill then loads the next block, and an LF at
        // its start is skipped as part of the same break.
        if (brk == '\r' && Fill() && m_buffer[m_pos] == '\n')
            ++m_pos;
        return true;
    }
}

// With an empty buffer, 300 bytes go out as two blocks of 128, and 44 stay pending. Flushing
// whenever the buffer is full keeps room above 0.
void TTextChannel::Write(const QByteArray& text)
{
    NeedMode(TMode::Output, "Write");
    qsizetype done = 0;
    while (done < text.size()) {
        const int room = BufferSize - m_end;
        const int take = int(std::min<qsizetype>(room, text.size() - done));
        std::memcpy(m_buffer + m_end, text.constData() + done, size_t(take));
        m_end += take;
        done += take;
        if (m_end == BufferSize)
            Flush();
    }
}

void TTextChannel::WriteLn(const QByteArray& text)
{
    Write(text);
    Write(QByteArrayLiteral("\r\n"));
}

void TTextChannel::Flush()
{
    if (m_mode != TMode::Output || m_end == 0)
        return;
    const int pending = m_end;
    // Emptied before the write, so a failed block is dropped and a later Close or the destructor
    // does not try it again.
    m_end = 0;
    if (m_stream->write(m_buffer, pending) != pending)
        throw EMelomark(QStringLiteral("Cannot write to stream: %1").arg(m_stream->errorString()));
}
