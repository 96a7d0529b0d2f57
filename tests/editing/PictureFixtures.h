#pragma once
// Audio files with embedded pictures for the picture editor's tests, written
// by an independent tagger (mutagen), and a reader of what a file holds.
#include "common/QStringPrinter.h"
#include "common/TestEnv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace picturetest {

inline QString Python() { return QStringLiteral("/usr/bin/python3"); }

// A one-second file made by ffmpeg; empty when the tools are missing.
inline QString Audio(const QString& dir, const QString& name)
{
    const QString path = dir + QLatin1Char('/') + name;
    const bool flac = name.endsWith(QLatin1String(".flac"));
    const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-c:a"),
                                 flac ? QStringLiteral("flac") : QStringLiteral("libmp3lame"), QStringLiteral("-y"), path});
    return r.exitCode == 0 ? path : QString();
}

// A small picture of one colour; the text makes pictures of one colour differ.
inline QString Picture(const QString& dir, const QString& name, QColor colour, int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir + QLatin1Char('/') + name;
    img.save(path, name.endsWith(QLatin1String(".png")) ? "PNG" : "JPEG");
    return path;
}

// Embeds pictures "file:type:desc" in that order.
inline bool Embed(const QString& audio, const QStringList& pictures)
{
    const QString code = QStringLiteral(
        "import sys\n"
        "from mutagen.id3 import ID3, APIC\n"
        "from mutagen.flac import FLAC, Picture\n"
        "f = sys.argv[1]\n"
        "pics = [p.split(':', 2) for p in sys.argv[2:]]\n"
        "def mime(p): return 'image/png' if p.endswith('.png') else 'image/jpeg'\n"
        "if f.endswith('.flac'):\n"
        "    a = FLAC(f)\n"
        "    for p, t, d in pics:\n"
        "        pic = Picture(); pic.type = int(t); pic.desc = d; pic.mime = mime(p); pic.data = open(p, 'rb').read(); a.add_picture(pic)\n"
        "    a.save()\n"
        "else:\n"
        "    try:\n"
        "        a = ID3(f)\n"
        "    except Exception:\n"
        "        a = ID3()\n"
        "    for i, (p, t, d) in enumerate(pics):\n"
        "        a.add(APIC(encoding=3, mime=mime(p), type=int(t), desc=d, data=open(p, 'rb').read()))\n"
        "    a.save(f)\n");
    QStringList args{QStringLiteral("-c"), code, audio};
    args += pictures;
    return mmktest::Run(Python(), args).exitCode == 0;
}

// "type|desc|md5" per picture, in stored order.
inline QStringList List(const QString& audio)
{
    const QString code = QStringLiteral(
        "import sys, hashlib\n"
        "f = sys.argv[1]\n"
        "if f.endswith('.flac'):\n"
        "    from mutagen.flac import FLAC\n"
        "    pics = [(p.type, p.desc, p.data) for p in FLAC(f).pictures]\n"
        "else:\n"
        "    from mutagen.id3 import ID3\n"
        "    pics = [(p.type, p.desc, p.data) for p in ID3(f).getall('APIC')]\n"
        "for t, d, data in pics:\n"
        "    print('%d|%s|%s' % (t, d, hashlib.md5(data).hexdigest().upper()))\n");
    const auto r = mmktest::Run(Python(), {QStringLiteral("-c"), code, audio});
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QString MD5(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex().toUpper());
}

} // namespace picturetest
