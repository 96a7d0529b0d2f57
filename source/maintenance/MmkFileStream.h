#pragma once
// The line-oriented text file of the side files (status backups and the
// like): UTF-16 little-endian without a byte-order mark, lines ending in
// CR LF when written; when read, any run of CR and LF ends a line and empty
// lines are skipped by the callers.
//
// A stream opened for writing goes to a temporary file beside the target;
// Commit() puts it in place. A stream destroyed without Commit() (an error
// on the way) leaves any earlier file of that name as it was. A short write
// raises at once, so a full disk never yields a silently cut file.
#include "core/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

class EMmkFileStreamError : public EMelomark {
public:
    using EMelomark::EMelomark;
};

class TMmkFileStream {
public:
    // The mode words of the callers.
    static constexpr unsigned fmCreate = 0xFFFF;
    static constexpr unsigned fmOpenReadShareDenyNone = 0x0040;
    static constexpr unsigned fmOpenReadShareDenyWrite = 0x0020;
    // One read fills at most this many bytes.
    static constexpr int BufferBytes = 8192;

    // Raises EMmkFileStreamError when the file cannot be opened or created.
    TMmkFileStream(const QString& fileName, unsigned mode);
    ~TMmkFileStream();
    TMmkFileStream(const TMmkFileStream&) = delete;
    TMmkFileStream& operator=(const TMmkFileStream&) = delete;

    // The next line; an empty text at the end of the data (EndOfFile is set
    // then) and for a run of line breaks at the very start of the file.
    // A U+0000 inside a line ends the text returned there. A line of any
    // length is returned whole.
    QString ReadLine();
    bool EndOfFile = false;

    // The text's UTF-16 units, little-endian, without a line break.
    void WriteText(const QString& text);
    // The text and CR LF.
    void WriteLine(const QString& text);
    // Puts a written file in place (raises when that fails). Without it the
    // target stays as it was.
    void Commit();

    QString FileName() const { return m_fileName; }

private:
    bool fill();

    QString m_fileName;
    std::unique_ptr<QFile> m_in;
    std::unique_ptr<QSaveFile> m_out;
    QByteArray m_buffer;
    int m_units = 0;
    int m_pos = 0;
    int m_lastRead = 0;
    char16_t m_last = 0;
    bool m_bufferHeldData = false;
};
