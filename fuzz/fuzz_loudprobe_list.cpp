// libFuzzer target: random list files through the scanner's list reader and
// back through the result encodings.
#include "loudprobe/ListFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const loudprobe::TListText list = loudprobe::ReadListText(bytes);
    for (const QString& e : list.entries) {
        // Entries are trimmed, never empty and never comments.
        if (e.isEmpty() || e.startsWith(u'#') || e.front().unicode() <= 0x20 || e.back().unicode() <= 0x20
            || e.contains(QChar(0)) || e.contains(u'\r') || e.contains(u'\n'))
            std::abort();
    }
    // Written in the list's encoding and read again, the entries come back
    // (UTF-16 keeps every code unit; UTF-8 only well-formed text).
    const QString text = list.entries.join(QStringLiteral("\r\n"));
    const loudprobe::TListText back = loudprobe::ReadListText(loudprobe::EncodeListText(text, list.encoding));
    const bool utf16 = list.encoding == loudprobe::TListEncoding::Utf16LE || list.encoding == loudprobe::TListEncoding::Utf16BE;
    if (utf16 && back.entries != list.entries)
        std::abort();
    if (!list.entries.isEmpty() && back.encoding != list.encoding && list.encoding != loudprobe::TListEncoding::Ansi)
        std::abort();
    return 0;
}
