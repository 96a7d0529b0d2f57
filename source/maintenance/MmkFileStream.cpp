/*
 * Reads and writes UTF-16 text one line at a time, holding either an input file or a save file,
 * never both, as the constructor picks one by the mode. Reading pulls blocks of BufferBytes
 * through fill(), and ReadLine() puts lines together from them, carrying the last unit in m_last
 * from call to call. Writing goes straight to the save file; once Commit() has let go of it,
 * further writes raise.
 */
#include "maintenance/MmkFileStream.h"

#include "core/Logging.h"

#include <QCoreApplication>

namespace {
constexpr const char* kSender = "TMmkFileStream";
}

TMmkFileStream::TMmkFileStream(const QString& fileName, unsigned mode) : m_fileName(fileName)
{
    if (mode == fmCreate) {
        m_out = std::make_unique<QSaveFile>(fileName);
        if (!m_out->open(QIODevice::WriteOnly)) {
            const QString err = m_out->errorString();
            m_out.reset();
            throw EMmkFileStreamError(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, err));
        }
        return;
    }
    m_in = std::make_unique<QFile>(fileName);
    if (!m_in->open(QIODevice::ReadOnly)) {
        const QString err = m_in->errorString();
        m_in.reset();
        throw EMmkFileStreamError(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, err));
    }
    m_buffer.resize(BufferBytes);
}

TMmkFileStream::~TMmkFileStream()
{
    if (m_out)
        m_out->cancelWriting();
}

bool TMmkFileStream::fill()
{
    const qint64 got = m_in->read(m_buffer.data(), BufferBytes);
    if (got < 0)
        throw EMmkFileStreamError(QStringLiteral("Cannot read file \"%1\": %2").arg(m_fileName, m_in->errorString()));
    m_lastRead = int(got);
    // Only whole 16-bit units count: 8192 bytes give 4096 units, and an odd last byte of a read is
    // dropped.
    m_units = m_lastRead / 2;
    m_pos = 0;
    if (m_units > 0)
        m_bufferHeldData = true;
    return m_units > 0;
}

QString TMmkFileStream::ReadLine()
{
    QString line;
    if (EndOfFile || !m_in)
        return line;
    // EndOfFile is set together with the last text, so a caller must still use the line that
    // arrives with it.
    const auto finish = [&]() {
        EndOfFile = true;
        const qsizetype nul = line.indexOf(QChar(u'\0'));
        if (nul >= 0)
            line.truncate(nul);
        return line;
    };
    for (;;) {
        // m_lastRead starts at 0, which would look like a short read; m_bufferHeldData keeps an
        // untouched stream from ending before its first fill().
        if (m_pos >= m_units) {
            // A short read ends the data: nothing follows it.
            if (m_bufferHeldData && m_lastRead < BufferBytes)
                return finish();
            if (!fill())
                return finish();
        }
        const char16_t u =
            char16_t(uchar(m_buffer.at(2 * m_pos)) | (char16_t(uchar(m_buffer.at(2 * m_pos + 1))) << 8));
        ++m_pos;
        const bool brk = u == u'\r' || u == u'\n';
        const bool lastBrk = m_last == u'\r' || m_last == u'\n';
        m_last = u;
        // m_last outlives the call: for "a", CR, LF, "b" the CR returns "a" and the next call
        // skips the LF, even when the two lie in different blocks.
        if (brk && !lastBrk) {
            const qsizetype nul = line.indexOf(QChar(u'\0'));
            if (nul >= 0)
                line.truncate(nul);
            return line;
        }
        if (brk)
            continue;
        line.append(QChar(u));
    }
}

void TMmkFileStream::WriteText(const QString& text)
{
    if (!m_out)
        throw EMmkFileStreamError(QStringLiteral("File \"%1\" is not open for writing").arg(m_fileName));
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        // U+0041 becomes the bytes 41 00, whatever the byte order of the machine.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    const qint64 written = m_out->write(bytes);
    if (written != bytes.size()) {
        const QString err = m_out->errorString();
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Short write to \"%1\": %2").arg(m_fileName, err));
        throw EMmkFileStreamError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, err));
    }
}

void TMmkFileStream::WriteLine(const QString& text) { WriteText(text + QStringLiteral("\r\n")); }

void TMmkFileStream::Commit()
{
    if (!m_out)
        return;
    if (!m_out->commit()) {
        const QString err = m_out->errorString();
        m_out.reset();
        throw EMmkFileStreamError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, err));
    }
    m_out.reset();
}
