/*
 * Gathers the pictures of a group of music files, offers them as one editable list of rows and
 * writes that list back into the files. AddMusicFile extracts a file's pictures to the temp folder
 * and copies new ones, told apart by MD5, to the cache folder and into Distinct; rows refer to
 * them by MD5 and index. Build then merges the files position by position and marks rows with
 * Differs where the files disagree. Edits such as Replace or Move clear that mark, and Save writes
 * unmarked rows to all files while a marked row leaves a file its own picture.
 */
#include "editing/CoverTools.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

namespace {

const char* const kSender = "TCoverTools";

// The bytes pass through quint8 because char may be signed: 0xFF would otherwise widen to -1 and
// set all higher bits. There is no bounds check here or in the two helpers below, so callers first
// make sure the data is long enough.
quint32 Be32(const QByteArray& d, int at)
{
    return (quint32(quint8(d[at])) << 24) | (quint32(quint8(d[at + 1])) << 16) | (quint32(quint8(d[at + 2])) << 8) | quint8(d[at + 3]);
}
int Be16(const QByteArray& d, int at) { return (int(quint8(d[at])) << 8) | quint8(d[at + 1]); }
int Le16(const QByteArray& d, int at) { return int(quint8(d[at])) | (int(quint8(d[at + 1])) << 8); }

// Width and height from the picture's header; false when the data is no
// PNG, JPEG, GIF or BMP picture.
bool PictureSize(const QString& file, int& width, int& height)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first 256 KiB are examined. That is plenty for the fixed headers, but a JPEG whose
    // frame header comes later, behind large metadata, yields no size.
    const QByteArray d = f.read(256 * 1024);
    // After the 8 signature bytes come the length and the name of the first chunk, 4 bytes each,
    // so the width starts at 16 and the height at 20. A value above the int range turns negative
    // and is rejected below.
    if (d.size() >= 24 && d.startsWith("\x89PNG\r\n\x1a\n")) {
        width = int(Be32(d, 16));
        height = int(Be32(d, 20));
        return width > 0 && height > 0;
    }
    // GIF stores its screen size little-endian right after the 6 signature bytes.
    if (d.size() >= 10 && (d.startsWith("GIF87a") || d.startsWith("GIF89a"))) {
        width = Le16(d, 6);
        height = Le16(d, 8);
        return width > 0 && height > 0;
    }
    if (d.size() >= 26 && d.startsWith("BM")) {
        width = int(qint32(quint32(quint8(d[18])) | quint32(quint8(d[19])) << 8 | quint32(quint8(d[20])) << 16 | quint32(quint8(d[21])) << 24));
        // A BMP stored from top to bottom has a negative height; -600 means 600 lines.
        height = std::abs(int(qint32(quint32(quint8(d[22])) | quint32(quint8(d[23])) << 8 | quint32(quint8(d[24])) << 16 | quint32(quint8(d[25])) << 24)));
        return width > 0 && height > 0;
    }
    if (d.size() >= 4 && quint8(d[0]) == 0xFF && quint8(d[1]) == 0xD8) {
        int i = 2;
        // The furthest byte read in the loop is i + 8, the low byte of the width, so this bound
        // covers all reads.
        while (i + 9 < d.size()) {
            // Anything but 0xFF is no marker; the search moves on byte by byte until it meets one.
            if (quint8(d[i]) != 0xFF) {
                ++i;
                continue;
            }
            const int marker = quint8(d[i + 1]);
            // A marker may be preceded by extra 0xFF fill bytes; stepping by one finds the last of
            // them, which belongs to the marker.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            // The markers C0 to CF start a frame and carry the size, except C4 (Huffman tables),
            // C8 (reserved) and CC (arithmetic coding conditions).
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // Two marker bytes, two length bytes and one byte of sample precision come before
                // the height, hence the offset 5; the width follows at 7.
                height = Be16(d, i + 5);
                width = Be16(d, i + 7);
                return width > 0 && height > 0;
            }
            // These markers stand alone without a length field, so reading one would jump to a
            // wrong place.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                i += 2;
                continue;
            }
            // The length counts its own two bytes but not the marker: a segment at 2 with length
            // 16 ends at 2 + 2 + 16 = 20. Even a length of 0 moves on by 2, so damaged data cannot
            // hold the loop.
            i += 2 + Be16(d, i + 2);
        }
    }
    return false;
}

QString TypeNameOf(const QString& extension)
{
    static QMimeDatabase db;
    const QString c = db.mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension).comment();
    return c.isEmpty() ? extension.mid(1).toUpper() + QStringLiteral("-Datei") : c;
}

} // namespace

bool ReadPictureSize(const QString& file, int& width, int& height) { return PictureSize(file, width, height); }

// The folder names are appended directly, so fileDataFolder must end with a separator. Files left
// in the cache by an earlier run are removed before the first picture arrives, and the size limit
// is read once, here.
TCoverTools::TCoverTools(const QString& fileDataFolder)
    : TempFolder(fileDataFolder + QStringLiteral("~temp/")), CacheFolder(fileDataFolder + QStringLiteral("~cache/")),
      MaxSize(MaxImageSizePreview())
{
    EmptyFolder(CacheFolder);
    QDir().mkpath(CacheFolder);
    QDir().mkpath(TempFolder);
}

// Removes the cached pictures too, so a CacheFile path taken from an item must not be used after
// this object is gone.
TCoverTools::~TCoverTools()
{
    EmptyFolder(CacheFolder);
    EmptyFolder(TempFolder);
}

// Removes the files directly in the folder, including hidden and system ones, but leaves
// subfolders alone. A file that cannot be removed is logged and the rest are still tried; a
// missing folder is no error.
void TCoverTools::EmptyFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!QFile::remove(fi.absoluteFilePath()))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot remove %1").arg(fi.absoluteFilePath()));
}

// Returns the hash of the content as 32 upper-case hex digits. An empty result means the file
// could not be read, as even an empty file has a hash.
QByteArray TCoverTools::FileMD5(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Md5);
    if (!h.addData(&f))
        return QByteArray();
    return h.result().toHex().toUpper();
}

QString TCoverTools::PictureInfoText(qint64 size, int width, int height)
{
    const QLocale l;
    return QStringLiteral("%1 (%2x%3)").arg(FormatFileSize(true, size), l.toString(width), l.toString(height));
}

// Returns the entry in Distinct, or null with the reason in LastError. The pointer leads into the
// list, so it is good only until the next picture is appended; callers copy what they need at
// once.
const TCoverItem* TCoverTools::AddCoverFile(const QString& file)
{
    LastError.clear();
    const QFileInfo fi(file);
    if (!fi.isFile()) {
        LastError = QStringLiteral("missing file");
        return nullptr;
    }
    const QByteArray md5 = FileMD5(file);
    if (md5.isEmpty()) {
        LastError = QStringLiteral("unreadable file");
        return nullptr;
    }
    // This comes before the limits, so a picture already known, for example from a music file, is
    // accepted whatever its size.
    if (const int known = IndexOf(md5); known >= 0)
        return &Distinct[known];
    if (fi.size() > MaxSize) {
        LastError = QStringLiteral("larger than %1 bytes").arg(MaxSize);
        return nullptr;
    }
    int w = 0, h = 0;
    if (!PictureSize(file, w, h)) {
        LastError = QStringLiteral("no picture");
        return nullptr;
    }
    // The product is formed in 64 bits: 70000 x 70000 is 4,900,000,000 and would overflow an int.
    if (qint64(w) * h > MaxPicturePixels) {
        LastError = QStringLiteral("%1 x %2 pixels").arg(w).arg(h);
        return nullptr;
    }
    TCoverItem item;
    // In the ID3 picture types 3 is the front cover and 0 is other, so the first picture known
    // becomes the cover.
    item.PictureType = Distinct.isEmpty() ? 3 : 0;
    item.FileName = fi.fileName();
    item.Extension = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix().toLower();
    item.TypeName = TypeNameOf(item.Extension);
    item.Size = fi.size();
    item.MD5 = md5;
    item.Width = w;
    item.Height = h;
    item.InfoText = PictureInfoText(item.Size, w, h);
    item.PictureIndex = int(Distinct.size());
    item.CacheFile = CacheFolder + QString::fromLatin1(md5) + item.Extension;
    // The name comes from the content, so an existing cache file already holds this picture, and
    // QFile::copy would refuse to overwrite it. A failed copy throws before Distinct and m_index
    // change, which keeps the two in step.
    if (!QFile::exists(item.CacheFile) && !QFile::copy(file, item.CacheFile)) {
        QFile probe(file);
        throw EMelomark(QStringLiteral("Could not extract picture to cache: ") + probe.errorString());
    }
    // The size is taken before the append because it is then the index the new item will get.
    m_index.insert(md5, int(Distinct.size()));
    Distinct.append(item);
    return &Distinct.last();
}

// Returns false, without an entry in Files, when the tags cannot be accessed or the format is not
// in the list below; Save then does not touch that file.
bool TCoverTools::AddMusicFile(const QString& file, int trackId)
{
    TID3Access access;
    QString ticket;
    access.lock(this, "AddMusicFile", ticket);
    // Releases the lock on the early returns and also when extracting or copying throws. It is
    // declared after access and ticket, so it is destroyed while both still exist.
    struct TUnlock {
        TID3Access& a;
        QString& t;
        TCoverTools* self;
        ~TUnlock() { a.unlock(t, self); }
    } unlock{access, ticket, this};
    access.SetFileName(file);
    TID3AccessBase* b = access.GetAccess();
    if (!b || !b->Valid)
        return false;
    static const int formats[] = {TAG_FORMAT_MPEG, TAG_FORMAT_WMA, TAG_FORMAT_FLAC, TAG_FORMAT_OGG, TAG_FORMAT_MP4,
                                  TAG_FORMAT_OPUS, TAG_FORMAT_SPEEX};
    if (std::find(std::begin(formats), std::end(formats), b->FileFormat) == std::end(formats))
        return false;
    TFileItem entry;
    entry.FileName = file;
    entry.TrackID = trackId;
    // For MP4 files Save passes on an empty description instead of the row's text.
    entry.KeepsDescriptions = b->FileFormat != TAG_FORMAT_MP4;
    if (b->GetPictureCount() > 0) {
        // Files left from an earlier extraction must not mix with the pictures of this one.
        EmptyFolder(TempFolder);
        QList<TPictureFile> pictures;
        b->ExtractPictures(TempFolder, pictures);
        for (int i = 0; i < pictures.size(); ++i) {
            const TPictureFile& p = pictures.at(i);
            const QByteArray md5 = FileMD5(p.FileName);
            TCoverItem item;
            if (const int known = IndexOf(md5); known >= 0) {
                item = Distinct.at(known);
            } else {
                const QFileInfo pf(p.FileName);
                int w = 0, h = 0;
                // The result is ignored on purpose of keeping the picture: one in an unrecognised
                // format is still listed, as 0 x 0, whereas AddCoverFile turns it down.
                PictureSize(p.FileName, w, h);
                item.FileName = pf.fileName();
                item.Extension = pf.suffix().isEmpty() ? QString() : QLatin1Char('.') + pf.suffix().toLower();
                item.TypeName = TypeNameOf(item.Extension);
                item.Size = pf.size();
                item.MD5 = md5;
                item.Width = w;
                item.Height = h;
                item.InfoText = PictureInfoText(item.Size, w, h);
                item.PictureIndex = int(Distinct.size());
                item.CacheFile = CacheFolder + QString::fromLatin1(md5) + item.Extension;
                if (!QFile::exists(item.CacheFile) && !QFile::copy(p.FileName, item.CacheFile))
                    throw EMelomark(QStringLiteral("Could not extract picture to cache: ") + p.FileName);
                item.PictureType = p.PictureType;
                item.Description = i < b->PictureDescriptions.size() ? b->PictureDescriptions.at(i) : QString();
                m_index.insert(md5, int(Distinct.size()));
                Distinct.append(item);
            }
            // Type and description belong to this file's use of the picture. For a known picture
            // they replace the values copied from Distinct, which keeps those of its first use.
            item.PictureType = p.PictureType;
            item.Description = i < b->PictureDescriptions.size() ? b->PictureDescriptions.at(i) : QString();
            entry.Pictures.append(item);
        }
        EmptyFolder(TempFolder);
    }
    Files.append(entry);
    return true;
}

// ---- rows --------------------------------------------------------------------

TCoverRow TPictureRows::RowOf(const TCoverItem& item)
{
    // Differs is not part of an item, so the row starts with the default and Build sets it
    // afterwards.
    TCoverRow r;
    r.PictureType = item.PictureType;
    r.InfoText = item.InfoText;
    r.TypeName = item.TypeName;
    r.Extension = item.Extension;
    r.FileName = item.FileName;
    r.Description = item.Description;
    r.MD5 = item.MD5;
    r.PictureIndex = item.PictureIndex;
    return r;
}

// Changed stays set once any edit was made, even after Save clears Modified. With write protection
// Modified stays false although Changed is set.
void TPictureRows::SetModified(bool m)
{
    if (m)
        Changed = true;
    Modified = m && !WriteProtected;
}

// Starts over from the files, so edits to the rows are lost. Example: with A, B in the first file
// and A, C, D in the second, row 0 is A and agreed, row 1 is B and differs, and row 2 is D and
// differs because the first file has nothing there.
void TPictureRows::Build()
{
    Rows.clear();
    for (int j = 0; j < m_tools.Files.size(); ++j) {
        const TCoverTools::TFileItem& f = m_tools.Files.at(j);
        // Begins at the current row count, so a file adds rows only for positions that no earlier
        // file reached.
        for (int p = int(Rows.size()); p < f.Pictures.size(); ++p) {
            TCoverRow r = RowOf(f.Pictures.at(p));
            r.Differs = j > 0;
            Rows.append(r);
        }
        for (int p = 0; p < f.Pictures.size(); ++p) {
            TCoverRow& r = Rows[p];
            const TCoverItem& pic = f.Pictures.at(p);
            // A row not yet marked comes from the first file, so this compares the file with the
            // first one by content, description and type.
            if (!r.Differs && !(r.MD5 == pic.MD5 && r.Description == pic.Description && r.PictureType == pic.PictureType))
                r.Differs = true;
        }
        // A file with fewer pictures disagrees about the positions it lacks.
        if (j > 0)
            for (int p = int(f.Pictures.size()); p < Rows.size(); ++p)
                Rows[p].Differs = true;
    }
}

bool TPictureRows::Add(const QString& file)
{
    const TCoverItem* item = m_tools.AddCoverFile(file);
    if (!item)
        return false;
    Rows.append(RowOf(*item));
    SetModified(true);
    return true;
}

// Swaps only the picture; the row keeps its type and description. As Differs is cleared, the new
// picture goes to all files. When it returns false for a valid row, LastError of the tools has the
// reason.
bool TPictureRows::Replace(int row, const QString& file)
{
    if (row < 0 || row >= Rows.size())
        return false;
    const TCoverItem* item = m_tools.AddCoverFile(file);
    if (!item)
        return false;
    TCoverRow& r = Rows[row];
    r.MD5 = item->MD5;
    r.FileName = item->FileName;
    r.InfoText = item->InfoText;
    r.TypeName = item->TypeName;
    r.Extension = item->Extension;
    r.PictureIndex = item->PictureIndex;
    r.Differs = false;
    SetModified(true);
    return true;
}

void TPictureRows::Remove(QList<int> rows)
{
    // Sorted and without duplicates, because a number given twice would otherwise remove the
    // following row as well.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // Positions after a removed row change: their pictures go to all files.
    for (int i = rows.first(); i < Rows.size(); ++i)
        Rows[i].Differs = false;
    // Working from the back keeps the remaining numbers right: for rows 1 and 3, removing 3 first
    // leaves 1 where it was.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows.at(i) >= 0 && rows.at(i) < Rows.size())
            Rows.removeAt(rows.at(i));
    SetModified(true);
}

bool TPictureRows::Move(int row, int delta)
{
    const int other = row + delta;
    if (Rows.size() < 2 || row < 0 || row >= Rows.size() || other < 0 || other >= Rows.size())
        return false;
    Rows.swapItemsAt(row, other);
    // A marked row means each file's own picture at that position, which no longer fits once the
    // rows are swapped, so both now go to all files as shown.
    Rows[row].Differs = false;
    Rows[other].Differs = false;
    SetModified(true);
    return true;
}

void TPictureRows::SetType(const QList<int>& rows, int type)
{
    bool changed = false;
    for (int i : rows) {
        if (i < 0 || i >= Rows.size())
            continue;
        changed = changed || Rows[i].PictureType != type;
        Rows[i].PictureType = type;
        Rows[i].Differs = false;
    }
    if (changed)
        SetModified(true);
}

void TPictureRows::SetDescription(const QList<int>& rows, const QString& text)
{
    // Cut before the comparison, so a text that differs only after 255 characters does not count
    // as a change.
    const QString t = text.left(255);
    bool changed = false;
    for (int i : rows) {
        if (i < 0 || i >= Rows.size())
            continue;
        changed = changed || Rows[i].Description != t;
        Rows[i].Description = t;
    }
    if (changed)
        SetModified(true);
}

// Settles the disagreement in favour of the picture shown: without the mark, Save writes it to all
// files at this position.
void TPictureRows::Accept(const QList<int>& rows)
{
    bool any = false;
    for (int i : rows)
        if (i >= 0 && i < Rows.size()) {
            any = any || Rows[i].Differs;
            Rows[i].Differs = false;
        }
    if (any)
        SetModified(true);
}

// Steps through the distinct pictures and wraps at the ends: with three pictures, 2 + 1 goes to 0
// and 0 - 1 goes to 2. The whole row is replaced, so type and description also come from the entry
// in Distinct.
bool TPictureRows::Step(int row, int delta)
{
    const int n = int(m_tools.Distinct.size());
    if (row < 0 || row >= Rows.size() || n == 0)
        return false;
    int idx = Rows[row].PictureIndex + delta;
    if (idx >= n)
        idx = 0;
    if (idx < 0)
        idx = n - 1;
    Rows[row] = RowOf(m_tools.Distinct.at(idx));
    SetModified(true);
    return true;
}

// A drop outside the rows appends. On row 2, Below gives 3 and the other places give 2.
int TPictureRows::InsertPosition(int target, TDropPlace place) const
{
    if (target < 0 || target >= Rows.size() || place == TDropPlace::Nowhere)
        return int(Rows.size());
    return place == TDropPlace::Below ? target + 1 : target;
}

bool TPictureRows::InsertFile(int pos, const QString& file)
{
    const TCoverItem* item = m_tools.AddCoverFile(file);
    if (!item)
        return false;
    // A position out of range is moved to the nearest end instead of being refused.
    pos = std::clamp(pos, 0, int(Rows.size()));
    Rows.insert(pos, RowOf(*item));
    // Positions after the new row change: their pictures go to all files.
    for (int i = pos; i < Rows.size(); ++i)
        Rows[i].Differs = false;
    SetModified(true);
    return true;
}

// Returns the row that now shows the picture, or -1 for an unknown index. Dropped on a row, the
// picture replaces the old one but leaves type and description; otherwise a new row is inserted.
int TPictureRows::DropDistinct(int pictureIndex, int target, TDropPlace place)
{
    if (pictureIndex < 0 || pictureIndex >= m_tools.Distinct.size())
        return -1;
    const TCoverItem& item = m_tools.Distinct.at(pictureIndex);
    const bool onRow = target >= 0 && target < Rows.size();
    // Needed for a drop below the row: the target then lies before the new row and the loop
    // further down does not reach it.
    if (onRow)
        Rows[target].Differs = false;
    if (onRow && place == TDropPlace::On) {
        TCoverRow& r = Rows[target];
        r.MD5 = item.MD5;
        r.FileName = item.FileName;
        r.InfoText = item.InfoText;
        r.TypeName = item.TypeName;
        r.Extension = item.Extension;
        r.PictureIndex = item.PictureIndex;
        SetModified(true);
        return target;
    }
    const int pos = InsertPosition(target, place);
    Rows.insert(pos, RowOf(item));
    for (int i = pos; i < Rows.size(); ++i)
        Rows[i].Differs = false;
    SetModified(true);
    return pos;
}

// Splits the rows into moved and remaining ones and puts the moved block back in its old order,
// returning its new positions. Example: moving rows 0 and 2 of A, B, C, D below row 3 gives B, D,
// A, C and returns 2 and 3.
QList<int> TPictureRows::MoveRowsTo(QList<int> rows, int target, TDropPlace place)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= Rows.size(); }), rows.end());
    if (rows.isEmpty())
        return {};
    QList<TCoverRow> moved, rest;
    int at = -1;
    for (int i = 0; i < Rows.size(); ++i) {
        // The target counts in the old order, so it is translated to the number of remaining rows
        // before it. One is added for Below only if the target itself stays, as a moved target is
        // not in rest.
        if (i == target)
            at = int(rest.size()) + (place == TDropPlace::Below && !rows.contains(i) ? 1 : 0);
        if (rows.contains(i)) {
            moved << Rows.at(i);
            moved.last().Differs = false;
        } else
            rest << Rows.at(i);
    }
    // The target was no row, so the block goes to the end.
    if (at < 0)
        at = int(rest.size());
    QList<int> positions;
    for (int k = 0; k < moved.size(); ++k) {
        rest.insert(at + k, moved.at(k));
        positions << at + k;
    }
    Rows = rest;
    SetModified(true);
    return positions;
}

// Writes the rows into the files one after another, each under its own lock. A failure is noted in
// FailedFiles and the run goes on unless OnSaveFailed returns false.
void TPictureRows::Save()
{
    if (WriteProtected)
        return;
    SavedOnce = true;
    CancelRequested = false;
    SavedFiles = 0;
    FailedFiles.clear();
    TSettings* s = TMerge::EngineSettings();
    const bool resize = s && s->ResizeImages;
    const int maxX = s ? s->ResizeX : 1024, maxY = s ? s->ResizeY : 1024;
    const int count = int(m_tools.Files.size());
    TID3Access access;
    for (int j = 0; j < count; ++j) {
        if (OnProgress)
            OnProgress(j, count - 1);
        if (ProcessEvents)
            ProcessEvents();
        // A cancel requested while ProcessEvents ran takes effect here, between two files, so a
        // file already begun is finished.
        if (CancelRequested)
            break;
        TCoverTools::TFileItem& f = m_tools.Files[j];
        if (BeforeFile)
            BeforeFile(f.FileName);
        // Stays false unless Commit is reached and succeeds, so a missing file or one without
        // valid tags counts as failed.
        bool ok = false;
        QList<TCoverItem> written;
        QString ticket;
        access.lock(this, "Save", ticket);
        try {
            access.SetFileName(f.FileName);
            TID3AccessBase* b = access.GetAccess();
            if (b && b->Valid && QFileInfo::exists(f.FileName)) {
                TCoverTools::EmptyFolder(m_tools.TempFolder);
                QList<TPictureFile> own;
                // The file's own pictures and their descriptions must be taken out before
                // RemovePictures, because marked rows are filled from them again.
                b->ExtractPictures(m_tools.TempFolder, own);
                const QStringList ownDescriptions = b->PictureDescriptions;
                b->RemovePictures();
                for (int r = 0; r < Rows.size(); ++r) {
                    const TCoverRow& row = Rows.at(r);
                    if (row.Differs) {
                        // A file without a picture at this position gets none, so its later
                        // pictures move up. Both lists are checked because own was read just now
                        // and f.Pictures earlier.
                        if (r < own.size() && r < f.Pictures.size()) {
                            // The file keeps its own picture here, as it was.
                            b->AddPicture(own.at(r).FileName, own.at(r).PictureType,
                                          r < ownDescriptions.size() ? ownDescriptions.at(r) : QString());
                            written.append(f.Pictures.at(r));
                        }
                        continue;
                    }
                    const int d = m_tools.IndexOf(row.MD5);
                    if (d < 0)
                        continue;
                    QString source = m_tools.Distinct.at(d).CacheFile;
                    // Pictures already in the files are written as they are;
                    // only a newly added one is fitted to the size limits.
                    bool present = false;
                    for (const TCoverTools::TFileItem& any : m_tools.Files)
                        for (const TCoverItem& p : any.Pictures)
                            present = present || p.MD5 == row.MD5;
                    if (resize && !present)
                        source = TMerge::ResizePicture(source, maxX, maxY, QString(), false);
                    b->AddPicture(source, row.PictureType, f.KeepsDescriptions ? row.Description : QString());
                    TCoverItem item = m_tools.Distinct.at(d);
                    item.PictureType = row.PictureType;
                    item.Description = f.KeepsDescriptions ? row.Description : QString();
                    written.append(item);
                }
                ok = b->Commit(false);
            }
        } catch (...) {
            // Swallowing the exception here ensures that the unlock below is reached and the next
            // file can be tried.
            LogCaught(LOG_WARN);
            ok = false;
        }
        access.unlock(ticket, this);
        // Only now, after Commit, since AddPicture was given paths into this folder.
        TCoverTools::EmptyFolder(m_tools.TempFolder);
        if (ok) {
            ++SavedFiles;
            // f refers to the entry in Files, so a later Build or Save starts from what the file
            // now holds.
            f.Pictures = written;
            // A negative id means there is no database row to update.
            if (f.TrackID >= 0) {
                // Straight into the committed row and any preview of it. The
                // level ends at once, but inside an open edit the rows are
                // durable only once that edit is kept: the dialog's caller
                // keeps it after a save (OnFilesWritten).
                TTransactionLevel level;
                // The file size is read after the write, as the new pictures have changed it.
                GlobalConnection->Execute(QStringLiteral("update title set piccount = %1, filesize = %2 where trackid = %3 and main = 1")
                                              .arg(QString::number(written.size()), QString::number(QFileInfo(f.FileName).size()),
                                                   QString::number(f.TrackID)));
                level.Commit();
            }
        } else {
            FailedFiles << f.FileName;
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Save: tags of \"%1\" could not be written").arg(f.FileName));
        }
        if (AfterFile)
            AfterFile(f.FileName);
        // Comes after AfterFile, so whatever BeforeFile prepared can be undone even when the run
        // stops here.
        if (!ok && OnSaveFailed && !OnSaveFailed(f.FileName))
            break;
    }
    // The pair -1, -1 tells the listener that the run is over, also after a cancel or an early
    // stop.
    if (OnProgress)
        OnProgress(-1, -1);
    SetModified(false);
}
