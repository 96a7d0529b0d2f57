/*
 * Walks a name's bytes one UTF-8 sequence at a time and replaces what is not UTF-8, for display or
 * for a new name. Utf8SequenceAt decides what counts as valid; the escaping and the repairing loop
 * both rest on it and differ in what they put in place of a rejected byte. The rename starts from
 * the repaired name, goes on to numbered variants in the same folder, and shows its callback a
 * free name before the file gets it.
 */
#include "core/NativeFileNames.h"

#include "core/RenameNoReplace.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The length of the valid UTF-8 sequence at p (n bytes left), 0 when the
// byte there starts none: overlong forms, surrogates and code points beyond
// U+10FFFF are no valid sequences either.
int Utf8SequenceAt(const unsigned char* p, qsizetype n)
{
    // n must be at least 1, since the first byte is read unchecked; the callers' loops see to
    // that.
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int len = 0;
    // Bounds of the second byte alone, where overlong forms and surrogates show: ED A0 80 would be
    // U+D800, so ED caps that byte at 9F.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first so that a sequence cut off at the end is not read past it.
    if (n < len || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < len; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    return len;
}

QString Windows1252Char(unsigned char b)
{
    // A decoder keeps state between calls, so each thread has its own. Without the codec the byte
    // is read as Latin-1, where 80 to 9F are control characters and become "_".
    thread_local QStringDecoder decoder("windows-1252");
    QString c = decoder.isValid() ? decoder.decode(QByteArray(1, char(b))) : QString(QChar(b));
    if (c.size() != 1 || c.at(0).category() == QChar::Other_Control || c.at(0) == QChar::ReplacementCharacter)
        return QStringLiteral("_");
    return c;
}

} // namespace

bool NativeNameRoundTrips(const QByteArray& native)
{
    return QFile::encodeName(QFile::decodeName(native)) == native;
}

QString EscapedNativeName(const QByteArray& native)
{
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
    const qsizetype n = native.size();
    for (qsizetype i = 0; i < n;) {
        const int len = Utf8SequenceAt(p + i, n - i);
        if (len == 0) {
            out += QStringLiteral("\\x%1").arg(uint(p[i]), 2, 16, QLatin1Char('0'));
            // One byte is consumed, not the length its lead byte promised, so the text behind it
            // survives: 61 E9 62 gives "a\xe9b".
            ++i;
            continue;
        }
        if (p[i] == '\\')
            out += QStringLiteral("\\\\");
        else
            out += QString::fromUtf8(native.constData() + i, len);
        i += len;
    }
    return out;
}

QString EscapedNativeName(const QString& path, const QByteArray& native)
{
    // A path whose bytes round trip comes back as it is, its backslashes not doubled.
    return native.isEmpty() || NativeNameRoundTrips(native) ? path : EscapedNativeName(native);
}

QString RepairedNativeName(const QByteArray& native)
{
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
    const qsizetype n = native.size();
    for (qsizetype i = 0; i < n;) {
        const int len = Utf8SequenceAt(p + i, n - i);
        if (len == 0) {
            out += Windows1252Char(p[i]);
            ++i;
            continue;
        }
        out += QString::fromUtf8(native.constData() + i, len);
        i += len;
    }
    return out;
}

QString RenameToValidName(const QByteArray& nativePath, QString* error, const TBeforeValidRename& beforeRename)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray folder = nativePath.left(slash + 1);
    const QByteArray name = nativePath.mid(slash + 1);
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!NativeNameRoundTrips(folder))
        return fail(QStringLiteral("the folder's name is no valid UTF-8 either"));
    const QString repaired = RepairedNativeName(name);
    if (repaired.isEmpty() || repaired == QLatin1String(".") || repaired == QLatin1String(".."))
        return fail(QStringLiteral("no valid name can be made of it"));
    const qsizetype dot = repaired.lastIndexOf(QLatin1Char('.'));
    // A leading dot stays in the stem: ".abc" becomes ".abc (2)", while "a.mp3" becomes "a
    // (2).mp3".
    const QString stem = dot > 0 ? repaired.left(dot) : repaired;
    const QString ext = dot > 0 ? repaired.mid(dot) : QString();
    const QString folderText = QFile::decodeName(folder);
    int err = 0;
    // A few numbered names: a folder that holds all of them is not one to guess further in.
    for (int k = 1; k <= 20; ++k) {
        const QString candidate = folderText + (k == 1 ? repaired : QStringLiteral("%1 (%2)%3").arg(stem).arg(k).arg(ext));
        const QByteArray target = QFile::encodeName(candidate);
        if (target.size() - folder.size() > 255)
            return fail(QStringLiteral("the valid name would be longer than 255 bytes"));
        struct stat st {};
        // lstat also finds a link whose target is gone, which stat would report as a free name.
        if (::lstat(target.constData(), &st) == 0) {
            err = EEXIST;
            continue;
        }
        QString why;
        if (beforeRename && !beforeRename(target, &why))
            return fail(why);
        // Another program can take the name after the lstat. EEXIST then leads to the next number,
        // and beforeRename is called again for that one.
        err = RenameNoReplaceNative(nativePath, target);
        if (err == 0)
            return candidate;
        if (err != EEXIST)
            break;
    }
    return fail(err == EEXIST ? QStringLiteral("every valid name for it is taken")
                              : QString::fromLocal8Bit(std::strerror(err)));
}
