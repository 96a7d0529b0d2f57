// The album cover beside each album heading of the spreadsheet export: a
// picture of the album (or of its artist) from the library's metadata, else
// the front cover embedded in the album's first file, scaled to the width of
// column A and anchored at the heading.
#include "media/ListExport.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "database/Query.h"
#include "editing/CoverTools.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Column A's default width in pixels (8.43 characters of the default font).
constexpr double kColumnAPixels = 64.0;

bool UsablePicture(const QString& path)
{
    return !path.isEmpty() && IsImageExtension(QFileInfo(path).suffix()) && QFileInfo(path).isFile()
           && CanLoadImageFile(path);
}

int Field(TMP3UniDACQuery& row, const char* name)
{
    TField* f = row.FindField(QLatin1String(name));
    return f ? f->AsInteger() : -1;
}

} // namespace

void TXLSExporter::PadAfterPicture()
{
    if (m_pictureFlag && m_rowCount >= 1 && m_rowCount <= 2)
        m_row += 3 - m_rowCount;
    m_pictureFlag = false;
}

QString TXLSExporter::AlbumPicture(TMP3UniDACQuery& row)
{
    const int albumId = Field(row, "albumid");
    const int artistId = Field(row, "artistid");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select DataType, filename, sourcefilename, main from MetaData where deleted = 0 and "
                            "((DataType = 2 and albumid = ?) or (DataType = 1 and artistid = ?))");
    q->Params = {albumId, artistId};
    q->Open();
    struct TCandidate {
        QString Path;
        bool Album = false;
        bool Main = false;
        bool Preferred = false;
    };
    QList<TCandidate> candidates;
    for (; !q->Eof(); q->Next()) {
        TCandidate c;
        c.Path = q->Fields(1)->AsString();
        if (c.Path.isEmpty())
            c.Path = q->Fields(2)->AsString();
        if (!UsablePicture(c.Path))
            continue;
        c.Album = q->Fields(0)->AsInteger() == 2;
        c.Main = q->Fields(3)->AsInteger() != 0;
        const QString base = QFileInfo(c.Path).completeBaseName().toLower();
        c.Preferred = base.startsWith(QLatin1String("folder")) || base.startsWith(QLatin1String("cover"));
        candidates << c;
    }
    // A main picture: the last album picture, else the first main one.
    QString firstMain;
    for (const TCandidate& c : candidates) {
        if (c.Main && c.Album)
            firstMain = c.Path;
    }
    if (firstMain.isEmpty())
        for (const TCandidate& c : candidates)
            if (c.Main) {
                firstMain = c.Path;
                break;
            }
    if (!firstMain.isEmpty())
        return firstMain;
    // Otherwise: "folder" and "cover" pictures first, album before artist.
    const TCandidate* best = nullptr;
    auto rank = [](const TCandidate& c) { return (c.Preferred ? 0 : 2) + (c.Album ? 0 : 1); };
    for (const TCandidate& c : candidates)
        if (!best || rank(c) < rank(*best))
            best = &c;
    if (best)
        return best->Path;

    // The pictures of the album's first file: the front cover (and any
    // picture typed 4 and up before an untyped one).
    TField* fileField = row.FindField(QStringLiteral("filename"));
    QString file = fileField ? fileField->AsString() : QString();
    if (file.isEmpty())
        if (TField* source = row.FindField(QStringLiteral("sourcefilename")))
            file = source->AsString();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    if (m_pictureFolder.isEmpty())
        m_pictureFolder = GetFiledataFolder() + QStringLiteral("~XLS/");
    QDir(m_pictureFolder).removeRecursively();
    QDir().mkpath(m_pictureFolder);
    QList<TPictureFile> pictures;
    {
        TID3Access access;
        access.SetFileName(file);
        TID3AccessBase* a = access.GetAccess();
        if (a && a->Valid && a->GetPictureCount() > 0)
            a->ExtractPictures(m_pictureFolder, pictures);
        access.Setactive(false);
    }
    QString chosen;
    int chosenRank = 1000;
    for (const TPictureFile& p : pictures) {
        const int r = p.PictureType <= 2 ? 30 + p.PictureType : p.PictureType;
        if (r < chosenRank && CanLoadImageFile(p.FileName)) {
            chosen = p.FileName;
            chosenRank = r;
        }
    }
    return chosenRank <= 30 ? chosen : QString();
}

void TXLSExporter::PlaceAlbumPicture(TMP3UniDACQuery& row)
{
    // A picture that cannot be found or placed leaves the heading without one.
    RunLogged([&] {
        const QString path = AlbumPicture(row);
        if (path.isEmpty())
            return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        int width = 0, height = 0;
        if (bytes.isEmpty() || !ReadPictureSize(path, width, height))
            return;
        const QString error = m_book->InsertPicture(m_row - 1, 0, bytes, kColumnAPixels / width);
        if (!error.isEmpty()) {
            WriteLog("TXLSExporter", LOG_WARN, QStringLiteral("Picture %1: %2").arg(path, error), true);
            return;
        }
        m_pictureFlag = true;
    });
    if (!m_pictureFolder.isEmpty())
        QDir(m_pictureFolder).removeRecursively();
}
