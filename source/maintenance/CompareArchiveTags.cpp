// The tag comparison of one file with its library values: each difference
// replaces the item's value by the file's and adds one line to its
// differences text.
#include "maintenance/CompareArchive.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace {

const TTranslator Tr("TCompareArchive");

// Compares one value at a time. The library value comes in by reference and is overwritten with
// the file's once a difference is written, so a caller passing a local copy must store it back
// into the item itself.
struct TDiffWriter {
    TFileItem* item;
    void line(const QString& label, const QString& lib, const QString& file)
    {
        item->Changed = true;
        item->Differences += label + QStringLiteral(":\t{Melomark} ") + lib + QStringLiteral(" --> ") + file
                             + QStringLiteral(" {") + Tr("Datei") + QStringLiteral("}\r\n");
    }
    // Only the first n characters decide, but a difference replaces the whole value. With n = 255,
    // two titles that part at character 280 count as equal and the library's text stays.
    void text(const QString& label, QString& lib, const QString& file, int n)
    {
        if (lib.left(n) == file.left(n))
            return;
        line(label, lib, file);
        lib = file;
    }
    // A gap up to the tolerance is no difference: with tolerance 1, bitrates 320 and 321 are
    // equal, 319 and 321 are not.
    void number(const QString& label, int& lib, int file, int tolerance)
    {
        if (std::abs(lib - file) <= tolerance)
            return;
        line(label, QString::number(lib), QString::number(file));
        lib = file;
    }
    // Gains are compared as the text shown, with one decimal: -6.52 and -6.48 both give "-6.5" and
    // count as equal. Everything from -100 down means no gain and gives "n/a".
    static QString gainText(float g) { return g <= -100 ? QStringLiteral("n/a") : QString::asprintf("%1.1f", double(g)); }
    void gain(const QString& label, float& lib, float file)
    {
        const QString a = gainText(lib), b = gainText(file);
        if (a == b)
            return;
        line(label, a, b);
        lib = file;
    }
};

// Folds negative values into 0, so that a library value of -1, such as the default
// FirstReleaseYear, equals a file value of 0.
int Zero(int v) { return v < 0 ? 0 : v; }

} // namespace

// Runs on the scan thread and works only with the item's values and the file, not with the
// database. Each field is compared by TDiffWriter; values needing preparation first go into a
// local copy that is written back afterwards, even when no difference was found.
void TScanFolderThread::compIDTags(const QString& path, TFileItem* item)
{
    // With the modification check on, a file whose time lies before the reference date is not
    // opened, and its item stays unchanged.
    if (m_checkModTime && GetFileDateTimeSafe(path) < m_referenceDate)
        return;
    // Created for the first file that needs it and then reused for the following ones.
    if (!m_access)
        m_access = std::make_unique<TID3Access>();
    QString ticket;
    try {
        m_access->lock(this, "CompIDTags", ticket);
        m_access->SetFileName(path);
        TID3AccessBase* b = m_access->GetAccess();
        // WAV files and files without valid access yield no differences at all.
        if (b && b->Valid && b->FileFormat != TAG_FORMAT_WAV) {
            const QString ext = QFileInfo(path).suffix().toLower();
            TDiffWriter d{item};
            // The library's artist is compared, and kept in the item, in the form CutAtDoubleColon
            // returns.
            QString libArtist = CutAtDoubleColon(item->Artist);
            d.text(Tr("Interpret"), libArtist, b->Artist, 255);
            item->Artist = libArtist;
            QString libAlbum = item->Album;
            // A file without an album matches a library album that stands for an unknown one;
            // without this, each such file would be reported as changed.
            if (b->Album.isEmpty() && libAlbum != b->Album && IsUnknownAlbum(libAlbum))
                libAlbum.clear();
            // Not done through text(), because the line shows the file's album as it stands while
            // the item receives the name rebuilt with disc number and count.
            if (libAlbum.left(255) != b->Album.left(255)) {
                d.line(Tr("Album"), libAlbum, b->Album);
                item->Album = TMerge::RebuildAlbumNameWithDisc(b->Album, b->DiscNumber, b->DiscCount);
            }
            if (ext != QLatin1String("mpc")) {
                QString fileAlbumArtist = b->AlbumArtist;
                // An empty album artist in the file is first resolved from the other tags, by the
                // compilation or the album rule depending on the library's flag, so that the
                // comparison uses the resolved value instead of the empty tag.
                if (fileAlbumArtist.isEmpty()) {
                    const QString album = TMerge::GetAlbumNameWithoutDisc(b->Album);
                    if (item->Compilation)
                        TMerge::ResolveAlbumArtistCompilation(album, b->Artist, fileAlbumArtist, b->Comment, b->Composer);
                    else
                        TMerge::ResolveAlbumArtistAlbum(album, b->Artist, fileAlbumArtist, b->Comment, b->Composer);
                }
                d.text(Tr("Albuminterpret"), item->AlbumArtist, fileAlbumArtist, 255);
            }
            d.text(Tr("Titel"), item->Title, b->Title, 255);
            d.text(Tr("Genre"), item->Genre, b->Genre, 255);
            d.number(Tr("Titel-Nummer"), item->TrackNumber, b->TrackNumber, 0);
            int r = Zero(item->Rating);
            d.number(Tr("Rating"), r, Zero(b->Rating), 0);
            item->Rating = r;
            int dn = Zero(item->DiscNumber), dc = Zero(item->DiscCount);
            // Disc 1 (of at most 1) is what the library holds for a file
            // without disc numbers, and what a commit leaves unwritten.
            int fileDn = Zero(b->DiscNumber), fileDc = Zero(b->DiscCount);
            // Library 1 of 1 against file 0 of 0 turns the file's values into 1 of 1, and no line
            // is written. Library 1 of 2 against file 0 of 0 fails the test, and both numbers are
            // reported.
            if (fileDn == 0 && fileDc <= 1 && dn == 1 && dc <= 1)
                fileDn = 1, fileDc = dc;
            d.number(Tr("CD-Nummer"), dn, fileDn, 0);
            d.number(Tr("Anz. CDs"), dc, fileDc, 0);
            item->DiscNumber = dn;
            item->DiscCount = dc;
            int y = Zero(item->Year), oy = Zero(item->FirstReleaseYear), bpm = Zero(item->BPM);
            d.number(Tr("Jahr"), y, Zero(b->Year), 0);
            d.number(Tr("Org. Jahr"), oy, Zero(b->OrigYear), 0);
            d.number(Tr("BPM"), bpm, Zero(b->BPM), 0);
            item->Year = y;
            item->FirstReleaseYear = oy;
            item->BPM = bpm;
            d.text(Tr("Dirigent"), item->Conductor, b->Conductor, 255);
            d.text(Tr("Komponist"), item->Composer, b->Composer, 255);
            d.text(Tr("Orchester"), item->Orchestra, b->Orchestra, 255);
            // Both sides are normalised, so line breaks of a different kind or blanks at the ends
            // are no difference.
            QString libComment = TCompareArchive::NormaliseText(item->Comment);
            d.text(Tr("Kommentar"), libComment, TCompareArchive::NormaliseText(b->Comment), 1000);
            item->Comment = libComment;
            d.gain(QStringLiteral("TrackGain"), item->TrackGain, float(b->GetTrackGain()));
            d.gain(QStringLiteral("AlbumGain"), item->AlbumGain, float(b->GetAlbumGain()));
            d.number(Tr("Anzahl Bilder"), item->PictureCount, b->GetPictureCount(), 0);
            d.text(Tr("Remix von"), item->RemixArtist, b->RemixArtist, 255);
            QString libLyrics = TCompareArchive::NormaliseText(item->Lyrics);
            d.text(Tr("Liedtext"), libLyrics, TCompareArchive::NormaliseText(b->Lyrics), 255);
            item->Lyrics = libLyrics;
            // The bitrate of ogg and opus files is not compared.
            if (ext != QLatin1String("ogg") && ext != QLatin1String("opus"))
                d.number(QStringLiteral("Bitrate"), item->Bitrate, b->Bitrate, 1);
            d.number(QStringLiteral("Channelmode"), item->ChannelMode, b->ChannelMode, 0);
            d.number(QStringLiteral("Samplerate"), item->SampleRate, b->SampleRate, 1);
            // The item holds the size as an int, so a larger file is capped: 3,221,225,472 bytes
            // become 2,147,483,647 instead of wrapping to a negative number.
            d.number(Tr("Dateigröße"), item->FileSize, int(std::min<qint64>(b->FileSize, INT_MAX)), 0);
        }
    } catch (const std::exception& e) {
        LogException("TScanFolderThread", QStringLiteral("Error in CompIDTags(") + path + QStringLiteral(")"), &e);
    } catch (...) {
        LogCaught();
    }
    // Stands after the catch blocks so that the access is released after a caught exception too;
    // left locked or active, it would carry over to the next file, which uses the same object.
    RunLogged([&] { m_access->unlock(ticket, this); });
    RunLogged([&] { m_access->Setactive(false); });
}
