/*
 * Answers the picture viewer's questions as free functions that keep no state between calls. The
 * drawing geometry is pure arithmetic, while the load and open checks look at the file itself. The
 * enabled commands build on the embedded-file test, and the list of files to open filters through
 * the single-file check and logs what it refuses.
 */
#include "ImageViewerLogic.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
const char* const kSender = "TImageViewerForm";
constexpr int kMaxDrawSize = 2048;
} // namespace

TScaledDrawing DrawImageScaledGeometry(int picWidth, int picHeight, int width, int height, bool mayEnlarge,
                                       bool topLeft, bool resizeTarget, int top, int left)
{
    TScaledDrawing r;
    top = std::max(0, top);
    left = std::max(0, left);
    width = std::min(width, kMaxDrawSize);
    height = std::min(height, kMaxDrawSize);
    r.Area = QRect(left, top, std::max(0, width), std::max(0, height));
    const double ratio = picHeight == 0 ? 1.0 : double(picWidth) / double(picHeight);
    // Fits by height first, then by width if that is too wide. A 400x200 picture in a 100x100 area
    // starts at height 100 and width 200, which exceeds 100, so it becomes 100x50 and, when
    // centred, sits 25 below the top.
    int drawnHeight = mayEnlarge ? height : std::min(height, picHeight);
    int drawnWidth = int(std::lround(drawnHeight * ratio));
    if (drawnWidth <= 0 || drawnHeight <= 0)
        return r;
    if (drawnWidth > width) {
        drawnWidth = mayEnlarge ? width : std::min(width, picWidth);
        drawnHeight = ratio == 0 ? 0 : int(std::lround(drawnWidth / ratio));
    }
    if (drawnWidth <= 0 || drawnHeight <= 0)
        return r;
    // The early returns above leave the size invalid, so a target is not resized when nothing is
    // drawn.
    if (resizeTarget)
        r.TargetSize = topLeft ? QSize(drawnWidth, drawnHeight) : QSize(width, height);
    if (topLeft)
        r.Picture = QRect(0, 0, drawnWidth, drawnHeight);
    else
        r.Picture = QRect(left + (width - drawnWidth) / 2, top + (height - drawnHeight) / 2, drawnWidth, drawnHeight);
    return r;
}

TImageLoadKind ImageLoadPrecheck(const QString& fileName, bool checkSize, qint64 maxSize)
{
    const QFileInfo info(fileName);
    // A folder also counts as no data, since isFile is false for it.
    if (fileName.isEmpty() || !info.isFile())
        return TImageLoadKind::NoData;
    if (checkSize && info.size() > maxSize)
        return TImageLoadKind::TooLarge;
    return TImageLoadKind::Picture;
}

bool IsEmbeddedImageFile(const QString& fileName)
{
    QString folder = QDir::cleanPath(GetFiledataFolder());
    // The closing slash keeps a sibling out: with folder "/a/data", the file "/a/data2/x.jpg" must
    // not match.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::cleanPath(fileName).startsWith(folder);
}

QString ImageItemCaption(const QString& fileName, int width, int height, bool embedded)
{
    QString caption = QFileInfo(fileName).fileName() + QStringLiteral(" (%1x%2)").arg(width).arg(height);
    if (embedded)
        caption = MmkTr("Eingebettet: ") + QLatin1Char('\n') + caption;
    return caption;
}

QList<int> ImageItemsWorkedOn(const QList<bool>& checked, int selected)
{
    QList<int> r;
    // Descending indexes stay valid while a caller removes the items one by one.
    for (int i = int(checked.size()) - 1; i >= 0; --i)
        if (checked.at(i))
            r << i;
    if (r.isEmpty() && selected >= 0 && selected < checked.size())
        r << selected;
    return r;
}

TImageViewerActions ImageViewerActionState(const QStringList& files, const QList<bool>& checked, int selected)
{
    TImageViewerActions a;
    int deciding = -1;
    for (int i = 0; i < checked.size(); ++i)
        if (checked.at(i)) {
            deciding = i;
            break;
        }
    if (deciding < 0)
        deciding = selected;
    // With nothing checked or selected, or an index beyond the files, every action stays disabled.
    if (deciding < 0 || deciding >= files.size())
        return a;
    a.Delete = !IsEmbeddedImageFile(files.at(deciding));
    a.DeleteOther = a.Delete && files.size() > 1;
    a.Move = a.Delete;
    a.Rename = a.Delete;
    a.Open = true;
    return a;
}

bool ImageViewerMayOpen(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!IsImageExtension(info.suffix()))
        return false;
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return false;
    if (info.isExecutable() || IsExecutableFile(fileName))
        return false;
    return true;
}

QStringList ImageFilesToOpen(const QStringList& files)
{
    QStringList r;
    for (const QString& f : files) {
        // Counts accepted files only, so refused ones do not use up the limit. Files after the
        // limit are neither checked nor logged.
        if (r.size() >= ImageViewerOpenLimit)
            break;
        if (ImageViewerMayOpen(f))
            r << f;
        else
            WriteLog(kSender, LOG_WARN, QStringLiteral("Not opened (no picture or executable): ") + f);
    }
    return r;
}
