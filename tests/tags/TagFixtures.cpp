/*
 * Builds audio files for the tag tests by running command-line encoders, gives some of them
 * starting tags through short mutagen scripts, and reads tags back in a separate python process,
 * independent of the back ends under test. Fixtures in a folder come from one tone, made on first
 * use and then reused. A missing tool gives an empty path and no failure, while a tool that runs
 * and fails also records a test failure. The last functions turn the bytes of a good file into
 * damaged ones by following the container's own length fields; they touch no disk, so callers load
 * and store around them.
 */
#include "TagFixtures.h"

#include "common/TestEnv.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tagtest {

using mmktest::Run;

const char* BackendName(Backend b)
{
    return b == Backend::Taglib ? "TagLib" : "second";
}

std::unique_ptr<TID3AccessBase> OpenWith(Backend backend, const QString& file)
{
    std::unique_ptr<TID3AccessBase> a;
    if (backend == Backend::Taglib)
        a = std::make_unique<TID3AccessTaglib>(0, 1);
    else
        a = std::make_unique<TID3AccessAG3>(0, 1);
    // The file name is set only after construction; callers read Valid and the tag values straight
    // after this call, so the object must not be handed out before it.
    a->SetFileName(file);
    return a;
}

QString KindName(Kind k)
{
    switch (k) {
    case Kind::Mp3: return QStringLiteral("Mp3");
    case Kind::Mp3Id3v23: return QStringLiteral("Mp3Id3v23");
    case Kind::Mp3Id3v1: return QStringLiteral("Mp3Id3v1");
    case Kind::Mp3Ape: return QStringLiteral("Mp3Ape");
    case Kind::Flac: return QStringLiteral("Flac");
    case Kind::Ogg: return QStringLiteral("Ogg");
    case Kind::Opus: return QStringLiteral("Opus");
    case Kind::M4a: return QStringLiteral("M4a");
    case Kind::Wma: return QStringLiteral("Wma");
    case Kind::Wav: return QStringLiteral("Wav");
    }
    // Reached only by a value outside the enum. As the switch has no default label, a compiler can
    // warn when a new kind is added and forgotten here.
    return QString();
}

// The four MP3 kinds share one extension, so two of them made in the same folder need different
// names, or the second replaces the first.
QString KindExtension(Kind k)
{
    switch (k) {
    case Kind::Mp3:
    case Kind::Mp3Id3v23:
    case Kind::Mp3Id3v1:
    case Kind::Mp3Ape: return QStringLiteral(".mp3");
    case Kind::Flac: return QStringLiteral(".flac");
    case Kind::Ogg: return QStringLiteral(".ogg");
    case Kind::Opus: return QStringLiteral(".opus");
    case Kind::M4a: return QStringLiteral(".m4a");
    case Kind::Wma: return QStringLiteral(".wma");
    case Kind::Wav: return QStringLiteral(".wav");
    }
    return QString();
}

namespace {

// ADD_FAILURE marks the test as failed but does not leave it, so the caller has to act on the
// returned false.
bool Ok(const mmktest::RunResult& r, const QString& what)
{
    if (r.exitCode != 0) {
        ADD_FAILURE() << what.toStdString() << " failed: " << r.err.toStdString();
        return false;
    }
    return true;
}

// The tone is kept per folder, so several fixtures cost one sox run. It is half a second of 8000
// Hz mono at 16 bits, 0.5 x 8000 x 2 = 8000 bytes of samples, which keeps encoding quick.
QString BaseWav(const QString& folder)
{
    const QString wav = folder + QStringLiteral("/base-tone.wav");
    if (QFileInfo::exists(wav))
        return wav;
    if (!Ok(Run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"), QStringLiteral("-c"),
                                         QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav,
                                         QStringLiteral("synth"), QStringLiteral("0.5"), QStringLiteral("sine"),
                                         QStringLiteral("440")}),
            QStringLiteral("sox")))
        return QString();
    return wav;
}

} // namespace

QString MakeFixture(Kind k, const QString& folder, const QString& name)
{
    // All five tools are required whatever the kind, even for a WAV that only needs sox. Nothing
    // is recorded as a failure here, so the caller can turn the empty path into a skip.
    for (const char* tool : {"sox", "lame", "flac", "oggenc", "ffmpeg"})
        if (!mmktest::HaveProgram(QLatin1String(tool)))
            return QString();
    const QString wav = BaseWav(folder);
    if (wav.isEmpty())
        return QString();
    const QString out = folder + QLatin1Char('/') + name + KindExtension(k);
    // An older file of that name has to go first: QFile::copy refuses to overwrite, and the
    // existence check at the end would otherwise accept a leftover as the new result.
    QFile::remove(out);
    // The codec options stand between the input and the output because ffmpeg applies options to
    // the file that follows them. The container comes from the extension of the output name, and
    // -y keeps ffmpeg from asking before it overwrites.
    auto ffmpeg = [&](const QStringList& codec) {
        QStringList args{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav};
        args << codec << out;
        return Ok(Run(QStringLiteral("ffmpeg"), args), QStringLiteral("ffmpeg"));
    };
    bool ok = false;
    switch (k) {
    case Kind::Mp3:
    case Kind::Mp3Id3v23:
    case Kind::Mp3Ape:
        ok = Ok(Run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("32"), wav, out}), QStringLiteral("lame"));
        // The two ID3v2 kinds differ only in the version passed to the script: 3 for Mp3Id3v23, 4
        // for Mp3. The APE kind is left out, so that it gets no ID3v2 tag from this step.
        if (ok && k != Kind::Mp3Ape) {
            // An ID3v2 tag of the wanted version with a title, so the file
            // starts with a real tag.
            Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, TIT2\n"
                                  "t = ID3()\nt.add(TIT2(encoding=3, text=['Start']))\n"
                                  "t.save(sys.argv[1], v2_version=int(sys.argv[2]))\n"),
                   {out, k == Kind::Mp3Id3v23 ? QStringLiteral("3") : QStringLiteral("4")});
        }
        if (ok && k == Kind::Mp3Ape) {
            Python(QStringLiteral("import sys\nfrom mutagen.apev2 import APEv2\n"
                                  "t = APEv2()\nt['Title'] = 'Ape Title'\nt['Artist'] = 'Ape Artist'\nt['Album'] = 'Ape Album'\n"
                                  "t['Track'] = '4/10'\nt.save(sys.argv[1])\n"),
                   {out});
        }
        break;
    case Kind::Mp3Id3v1:
        // With --id3v1-only lame writes no ID3v2 tag beside the old one, so a reader has to take
        // these values from the ID3v1 block.
        ok = Ok(Run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("32"),
                                              QStringLiteral("--id3v1-only"), QStringLiteral("--tt"), QStringLiteral("V1 Title"),
                                              QStringLiteral("--ta"), QStringLiteral("V1 Artist"), QStringLiteral("--tl"),
                                              QStringLiteral("V1 Album"), QStringLiteral("--ty"), QStringLiteral("2001"),
                                              QStringLiteral("--tn"), QStringLiteral("5"), wav, out}),
                QStringLiteral("lame"));
        break;
    case Kind::Flac:
        ok = Ok(Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), wav, QStringLiteral("-o"), out}), QStringLiteral("flac"));
        break;
    case Kind::Ogg:
        ok = Ok(Run(QStringLiteral("oggenc"), {QStringLiteral("-Q"), wav, QStringLiteral("-o"), out}), QStringLiteral("oggenc"));
        break;
    case Kind::Opus: ok = ffmpeg({QStringLiteral("-c:a"), QStringLiteral("libopus")}); break;
    case Kind::M4a: ok = ffmpeg({QStringLiteral("-c:a"), QStringLiteral("aac")}); break;
    case Kind::Wma: ok = ffmpeg({QStringLiteral("-c:a"), QStringLiteral("wmav2")}); break;
    case Kind::Wav: ok = QFile::copy(wav, out); break;
    }
    // Exit code zero is not enough, the file must also exist; callers need to test only for an
    // empty path.
    return ok && QFileInfo::exists(out) ? out : QString();
}

// Doubles the side until the file reaches minBytes. Random pixels hardly compress, so the size
// follows the pixel count: a PNG of at least 3000 bytes ends at side 32, where 32 x 32 x 3 gives
// 3072 bytes of noise. The last side tried is 4096, so a very large minBytes may not be reached.
QString MakePicture(const QString& folder, const QString& name, bool png, int minBytes)
{
    const QString file = folder + QLatin1Char('/') + name + (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    int side = 8;
    for (;;) {
        QImage img(side, side, QImage::Format_RGB32);
        // Seeding with the side makes the pixels the same on every run, and different from one
        // size to the next.
        QRandomGenerator rng{quint32(side)};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                img.setPixel(x, y, rng.generate());
        img.save(file, png ? "PNG" : "JPG");
        if (QFileInfo(file).size() >= minBytes || side > 2048)
            break;
        side *= 2;
    }
    return file;
}

// With -c, python puts the first extra argument into sys.argv[1]. Output is returned even after a
// failure, since the failure recorded here does not stop the caller.
QString Python(const QString& code, const QStringList& args)
{
    QStringList a{QStringLiteral("-c"), code};
    a << args;
    const mmktest::RunResult r = Run(QStringLiteral("/usr/bin/python3"), a);
    if (r.exitCode != 0)
        ADD_FAILURE() << "python failed: " << r.err.toStdString();
    return r.out;
}

bool HaveMutagen()
{
    // Calls Run directly because Python() would record a test failure when the import fails, and
    // here that is a normal answer.
    return Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import mutagen")}).exitCode == 0;
}

QMap<QString, QString> MutagenTags(const QString& file)
{
    static const QString code = QStringLiteral(R"PY(
import sys, mutagen
from mutagen.id3 import ID3
from mutagen.apev2 import APEv2
path = sys.argv[1]
out = []
def put(k, v):
    out.append(str(k) + '=' + str(v).replace('\\', '\\\\').replace('\r', '\\r').replace('\n', '\\n'))
f = mutagen.File(path)
tags = f.tags if f is not None else None
if path.lower().endswith('.mp3') or path.lower().endswith('.wav'):
    try:
        tags = ID3(path)
    except Exception:
        tags = getattr(f, 'tags', None)
    if path.lower().endswith('.mp3'):
        try:
            ape = APEv2(path)
            for k in ape.keys():
                put('APE:' + k.upper(), ape[k])
        except Exception:
            pass
        with open(path, 'rb') as fh:
            fh.seek(-128, 2)
            put('HASID3V1', 1 if fh.read(3) == b'TAG' else 0)
pics = []
if tags is not None and hasattr(tags, 'getall'):
    put('ID3VERSION', '%d.%d' % (tags.version[0], tags.version[1]))
    for key, frame in tags.items():
        if key.startswith('POPM'):
            put('POPM:' + frame.email, frame.rating)
        elif key.startswith('APIC'):
            pics.append((int(frame.type), frame.desc, frame.mime, len(frame.data)))
        elif key.startswith('USLT'):
            put('USLT', frame.text)
        elif key.startswith('COMM'):
            put('COMM', frame.text[0] if frame.text else '')
        else:
            put(key, frame)
elif tags is not None:
    for key in tags.keys():
        vals = tags[key]
        if key == 'covr':
            for c in vals:
                pics.append((3, '', 'image/png' if c.imageformat == 14 else 'image/jpeg', len(bytes(c))))
            continue
        if key.lower() == 'metadata_block_picture':
            import base64
            from mutagen.flac import Picture
            for v in vals:
                p = Picture(base64.b64decode(v))
                pics.append((int(p.type), p.desc, p.mime, len(p.data)))
            continue
        if key == 'WM/Picture':
            for v in vals:
                pics.append(('asf', '', '', len(v.value)))
            continue
        if not isinstance(vals, list):
            vals = [vals]
        texts = []
        for v in vals:
            if hasattr(v, 'value'):
                v = v.value
            texts.append(str(v))
        k = key.upper() if not (key.startswith('\xa9') or len(key) == 4 or key.startswith('WM/') or key.startswith('----')) else key
        put(k, ';'.join(texts))
if hasattr(f, 'pictures'):
    for p in f.pictures:
        pics.append((int(p.type), p.desc, p.mime, len(p.data)))
for i, p in enumerate(pics):
    put('PIC%d' % (i + 1), '%s|%s|%s|%d' % p)
print('\n'.join(out))
)PY");
    QMap<QString, QString> map;
    const QString text = Python(code, {file});
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain more of them. A line without a
        // key is dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0) {
            QString v = line.mid(eq + 1);
            v.replace(QLatin1String("\\n"), QLatin1String("\n"));
            v.replace(QLatin1String("\\r"), QLatin1String("\r"));
            v.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            // A later item with the same key replaces the earlier one, so of several comment or
            // lyrics frames the last one printed remains.
            map.insert(line.left(eq), v);
        }
    }
    return map;
}

// A file that cannot be opened and an empty file both give an empty array; a test that must tell
// them apart has to check for existence itself.
QByteArray FileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool StoreBytes(const QString& file, const QByteArray& data)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

namespace {

// Shifts by 24, 16, 8 and 0 bits, so 300 becomes 00 00 01 2C. FLAC picture fields use this order.
QByteArray BigEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xff);
    return b;
}

} // namespace

QByteArray FlacWithBadPicture(const QByteArray& flac, qint64 dataLength, qint64 descriptionLength)
{
    if (!flac.startsWith("fLaC") || flac.size() < 8)
        return QByteArray();
    // The length is the 24-bit number in bytes 5 to 7, after the type byte. For the usual 34
    // bytes, the block with its header is the 38 bytes from offset 4, and the rest of the stream
    // starts at 42.
    const int streamInfoLength = (quint8(flac[5]) << 16) | (quint8(flac[6]) << 8) | quint8(flac[7]);
    QByteArray streamInfo = flac.mid(4, 4 + streamInfoLength);
    // The top bit of the type byte marks the last metadata block. If STREAMINFO had it, the flag
    // must move to the inserted picture, or a reader would take the picture for audio and never
    // parse it.
    const bool wasLast = (quint8(streamInfo[0]) & 0x80) != 0;
    streamInfo[0] = char(quint8(streamInfo[0]) & 0x7f);
    const QByteArray mime = "image/png";
    const QByteArray description = "cover";
    const QByteArray data = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(92, 'p');
    // Only the two length fields inside the block can lie. The block header below counts the bytes
    // really present, 146 with this mime type, description and data, so a reader that skips the
    // block still lands on the next one.
    QByteArray body = BigEndian32(3) + BigEndian32(quint32(mime.size())) + mime
        + BigEndian32(quint32(descriptionLength >= 0 ? descriptionLength : description.size())) + description
        + BigEndian32(1) + BigEndian32(1) + BigEndian32(24) + BigEndian32(0)
        + BigEndian32(quint32(dataLength >= 0 ? dataLength : data.size())) + data;
    QByteArray header = BigEndian32(quint32(body.size()));
    // The size is far below 2^24, so the top byte of the 32-bit number is zero and free for the
    // block type, 6 for a picture, and the last flag.
    header[0] = char(6 | (wasLast ? 0x80 : 0));
    return QByteArray("fLaC") + streamInfo + header + body + flac.mid(8 + streamInfoLength);
}

QByteArray OggHeadersOnly(const QByteArray& ogg)
{
    // Pages up to the last one whose granule position is still 0.
    qsizetype pos = 0;
    qsizetype end = 0;
    // An Ogg page has 27 fixed bytes, then a table with one length byte per segment, then the
    // data. One segment of 30 bytes makes a page of 27 + 1 + 30 = 58 bytes.
    while (pos + 27 <= ogg.size() && ogg.mid(pos, 4) == "OggS") {
        // The granule position is stored low byte first at offset 6, so the loop runs from the
        // highest byte down.
        qint64 granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | quint8(ogg[pos + 6 + i]);
        const int segments = quint8(ogg[pos + 26]);
        qsizetype size = 27 + segments;
        for (int i = 0; i < segments && pos + 27 + i < ogg.size(); ++i)
            size += quint8(ogg[pos + 27 + i]);
        if (granule > 0)
            break;
        pos += size;
        end = pos;
    }
    // If the last page is itself cut short, end lies past the data and left() returns everything
    // there is.
    return ogg.left(end);
}

QByteArray AsfHeaderOnly(const QByteArray& wma)
{
    if (wma.size() < 24)
        return QByteArray();
    // The header object starts with a 16-byte identifier, followed by its total size as 64 bits,
    // low byte first. That size counts the identifier and itself, so it is also the offset of the
    // data object, whose own header takes the 50 bytes added below.
    qint64 headerSize = 0;
    for (int i = 7; i >= 0; --i)
        headerSize = (headerSize << 8) | quint8(wma[16 + i]);
    return wma.left(headerSize + 50);
}

} // namespace tagtest
