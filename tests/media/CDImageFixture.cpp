/*
 * Generates small CD images on disk for tests: raw sector data in a BIN file plus a text sheet
 * that describes it. WriteCDImage turns each track's seconds into whole frames, writes the sectors
 * in track order and builds the CUE text in the same loop, so sheet positions and BIN offsets
 * advance together. ImageTrackStarts repeats that frame arithmetic without touching the disk,
 * which gives a test the positions to expect. Both must keep rounding through FramesOf, or the two
 * would drift apart.
 */
#include "CDImageFixture.h"

#include <QFile>
#include <QTextStream>
#include <QtEndian>
#include <cmath>

namespace mediatest {

namespace {

constexpr int kFrame = 2352;

// A CD second has 75 frames. Halves round away from zero, so 4.5 seconds, or 337.5 frames, become
// 338.
int FramesOf(const TCDImageTrack& t)
{
    return int(std::lround(t.Seconds * 75));
}

QString Msf(int frames)
{
    return QStringLiteral("%1:%2:%3")
        .arg(frames / (75 * 60), 2, 10, QLatin1Char('0'))
        .arg((frames / 75) % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 75, 2, 10, QLatin1Char('0'));
}

// A double quote inside the text would end the quoted field early, so it becomes an apostrophe.
QString Quoted(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

// For ThreeTrackImage the frame counts 225, 338 and 165 give the starts 0, 225 and 563 and a
// lead-out of 728. leadout may be null.
QList<int> ImageTrackStarts(const TCDImage& image, int* leadout)
{
    QList<int> starts;
    int at = 0;
    for (const TCDImageTrack& t : image.Tracks) {
        starts << at;
        at += FramesOf(t);
    }
    if (leadout)
        *leadout = at;
    return starts;
}

// An empty return means a file could not be opened; a BIN written before the sheet failed stays in
// the folder.
QString WriteCDImage(const QString& folder, const QString& name, const TCDImage& image)
{
    const QString binName = name + QStringLiteral(".bin");
    QFile bin(folder + QLatin1Char('/') + binName);
    if (!bin.open(QIODevice::WriteOnly))
        return QString();
    QString cue;
    QTextStream s(&cue);
    if (!image.Performer.isEmpty())
        s << "PERFORMER " << Quoted(image.Performer) << "\n";
    if (!image.Album.isEmpty())
        s << "TITLE " << Quoted(image.Album) << "\n";
    s << "FILE " << Quoted(binName) << " BINARY\n";
    int at = 0;
    for (int i = 0; i < image.Tracks.size(); ++i) {
        const TCDImageTrack& t = image.Tracks[i];
        s << QStringLiteral("  TRACK %1 %2\n").arg(i + 1, 2, 10, QLatin1Char('0')).arg(t.Data ? "MODE1/2352" : "AUDIO");
        if (!t.Title.isEmpty())
            s << "    TITLE " << Quoted(t.Title) << "\n";
        if (!t.Performer.isEmpty())
            s << "    PERFORMER " << Quoted(t.Performer) << "\n";
        s << "    INDEX 01 " << Msf(at) << "\n";
        const int frames = FramesOf(t);
        QByteArray data(qsizetype(frames) * kFrame, '\0');
        if (!t.Data) {
            // A tone per track, left and right a fifth apart.
            const double f = 220.0 * (i + 2);
            char* p = data.data();
            // 588 stereo samples of 4 bytes make one 2352-byte frame, so the loop fills the buffer
            // exactly.
            for (qint64 n = 0; n < qint64(frames) * 588; ++n) {
                const double phase = 2 * M_PI * f * double(n) / 44100.0;
                qToLittleEndian<qint16>(qint16(8000 * std::sin(phase)), p + n * 4);
                qToLittleEndian<qint16>(qint16(8000 * std::sin(phase * 1.5)), p + n * 4 + 2);
            }
        } else {
            for (int fr = 0; fr < frames; ++fr)
                memcpy(data.data() + qsizetype(fr) * kFrame, "\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x00", 12);
        }
        bin.write(data);
        at += frames;
    }
    bin.close();
    // A cut image returns from inside this branch, so the CUE text built above is dropped and its
    // titles and performers do not reach the TOC.
    if (image.CutBytes > 0) {
        bin.resize(qMax<qint64>(0, bin.size() - image.CutBytes));
        // A CUE sheet takes the last track's length from the BIN file; a
        // cdrdao TOC file states every length, so the cut lies inside it.
        QString toc = QStringLiteral("CD_DA\n");
        int start = 0;
        for (const TCDImageTrack& t : image.Tracks) {
            toc += t.Data ? QStringLiteral("TRACK MODE1_RAW\n") : QStringLiteral("TRACK AUDIO\n");
            toc += QStringLiteral("DATAFILE \"%1\" %2 %3\n").arg(binName, Msf(start), Msf(FramesOf(t)));
            start += FramesOf(t);
        }
        toc.replace(QStringLiteral("DATAFILE"), QStringLiteral("FILE"));
        const QString tocPath = folder + QLatin1Char('/') + name + QStringLiteral(".toc");
        QFile f(tocPath);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(toc.toUtf8());
        return tocPath;
    }
    const QString cuePath = folder + QLatin1Char('/') + name + QStringLiteral(".cue");
    QFile f(cuePath);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(cue.toUtf8());
    return cuePath;
}

TCDImage ThreeTrackImage()
{
    TCDImage image;
    image.Album = QStringLiteral("Gläserne Tage");
    image.Performer = QStringLiteral("Die Testband");
    image.Tracks = {
        {3.0, QStringLiteral("Die Testband / Erster Morgen"), QStringLiteral("Die Testband"), false},
        {4.5, QStringLiteral("ZWEITER WEG"), QStringLiteral("Die Testband"), false},
        {2.2, QStringLiteral("Gast - Dritte Nacht"), QStringLiteral("Gast"), false},
    };
    return image;
}

} // namespace mediatest
