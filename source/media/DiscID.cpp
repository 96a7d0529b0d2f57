/*
 * Turns a table of contents into the CDDB and MusicBrainz ids. The TCDToc overloads shift the
 * logical addresses by the pregap through Offsets and hand the frame offsets to the overloads that
 * do the arithmetic. Without tracks the ids are empty byte arrays.
 */
#include "media/DiscID.h"

#include <QCryptographicHash>

namespace {

// Works for n >= 0; zero gives 0 and 125 gives 1 + 2 + 5 = 8.
int DigitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

QList<int> Offsets(const TCDToc& toc)
{
    QList<int> offsets;
    for (const TCDTocTrack& t : toc.Tracks)
        offsets << t.StartLba + CdPregapFrames;
    return offsets;
}

} // namespace

QByteArray CddbDiscID(const QList<int>& trackOffsets, int leadoutOffset)
{
    if (trackOffsets.isEmpty())
        return QByteArray();
    int n = 0;
    for (int offset : trackOffsets)
        n += DigitSum(offset / CdFramesPerSecond);
    // Both ends are cut to whole seconds before the subtraction, and the id depends on that: 15200
    // and 224 give 202 - 2 = 200, while (15200 - 224) / 75 would give 199.
    const int seconds = leadoutOffset / CdFramesPerSecond - trackOffsets.first() / CdFramesPerSecond;
    // One track at 150 and a lead-out at 15150 give digit sum 2, 200 seconds and one track:
    // 0200c801.
    const quint32 id = (quint32(n % 0xff) << 24) | (quint32(seconds & 0xffff) << 8) | quint32(trackOffsets.size() & 0xff);
    return QByteArray::number(id, 16).rightJustified(8, '0');
}

QByteArray MusicBrainzDiscID(int firstTrack, int lastTrack, int leadoutOffset, const QList<int>& trackOffsets)
{
    QByteArray text;
    text += QByteArray::number(firstTrack, 16).toUpper().rightJustified(2, '0');
    text += QByteArray::number(lastTrack, 16).toUpper().rightJustified(2, '0');
    text += QByteArray::number(leadoutOffset, 16).toUpper().rightJustified(8, '0');
    // Entries 1 to 99 belong to the track of that number.
    for (int track = 1; track <= 99; ++track) {
        // The offsets start at firstTrack, so with firstTrack 3 the entries 1 and 2 stay zero, as
        // do those after lastTrack.
        const int i = track - firstTrack;
        const int offset = track <= lastTrack && i >= 0 && i < trackOffsets.size() ? trackOffsets.at(i) : 0;
        text += QByteArray::number(offset, 16).toUpper().rightJustified(8, '0');
    }
    QByteArray id = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64();
    // Base64's +, / and = have a meaning in URLs, so the MusicBrainz alphabet replaces them.
    id.replace('+', '.').replace('/', '_').replace('=', '-');
    return id;
}

QByteArray CddbDiscID(const TCDToc& toc)
{
    return CddbDiscID(Offsets(toc), toc.LeadoutLba + CdPregapFrames);
}

QByteArray MusicBrainzDiscID(const TCDToc& toc)
{
    QList<int> offsets = Offsets(toc);
    if (offsets.isEmpty())
        return QByteArray();
    int leadout = toc.LeadoutLba + CdPregapFrames;
    int last = toc.LastTrack();
    // A data track after the audio tracks belongs to a second session: the
    // audio session ends 11,400 frames (lead-out and lead-in) before it.
    if (toc.Tracks.size() > 1 && !toc.Tracks.last().Audio) {
        // takeLast also drops the data track from the hashed offsets: a data track at 200000 puts
        // the lead-out at 188600.
        leadout = offsets.takeLast() - 11400;
        --last;
    }
    return MusicBrainzDiscID(toc.FirstTrack(), last, leadout, offsets);
}

QByteArray CddbQueryArguments(const TCDToc& toc)
{
    const QByteArray id = CddbDiscID(toc);
    QByteArray line = id + ' ' + QByteArray::number(toc.Tracks.size());
    for (const TCDTocTrack& t : toc.Tracks)
        line += ' ' + QByteArray::number(t.StartLba + CdPregapFrames);
    line += ' ' + QByteArray::number((toc.LeadoutLba + CdPregapFrames) / CdFramesPerSecond);
    return line;
}
