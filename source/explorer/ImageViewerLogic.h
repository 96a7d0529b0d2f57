#pragma once
// The picture viewer's rules without the window: the geometry of a scaled
// drawing, how a file is loaded (with its placeholders), item captions, which
// pictures a command works on and which commands are enabled, and which files
// may be handed to the desktop for opening.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>


// Where DrawImageScaled puts a picture of picW × picH into a target area.
struct TScaledDrawing {
    QRect Area;       // the area filled with the background colour
    QRect Picture;    // where the picture is drawn (empty: nothing drawn)
    QSize TargetSize; // the target's size afterwards (resize target), else invalid
};
// width and height are capped at 2048, negative top and left become 0; the
// picture keeps its ratio, is enlarged only when allowed, and is drawn at the
// area's top-left corner or centred in it.
TScaledDrawing DrawImageScaledGeometry(int picWidth, int picHeight, int width, int height, bool mayEnlarge,
                                       bool topLeft, bool resizeTarget, int top = 0, int left = 0);

// What LoadImage made of a file.
enum class TImageLoadKind { Picture, NoData, TooLarge, Icon };
// What a file gives before decoding: NoData for a missing file, TooLarge
// (with checkSize) for one above maxSize bytes, else Picture (to be decoded;
// the window falls back to Icon when that fails).
TImageLoadKind ImageLoadPrecheck(const QString& fileName, bool checkSize, qint64 maxSize);

// "name (W x H)" of a list item; with embedded "Eingebettet: " and a line break first.
QString ImageItemCaption(const QString& fileName, int width, int height, bool embedded);
// The file lies in the program's file-data folder (pictures taken from tags).
bool IsEmbeddedImageFile(const QString& fileName);

// The items a command works on, last first: the checked ones, or the
// selected one when none is checked.
QList<int> ImageItemsWorkedOn(const QList<bool>& checked, int selected);

struct TImageViewerActions {
    bool Open = false, Delete = false, DeleteOther = false, Move = false, Rename = false;
};
// The deciding item is the first checked one, else the selected one.
TImageViewerActions ImageViewerActionState(const QStringList& files, const QList<bool>& checked, int selected);

// The viewer hands a file to the desktop only when it has a picture
// extension and is neither executable nor a ".desktop" entry.
bool ImageViewerMayOpen(const QString& fileName);
// At most this many files are opened at once.
constexpr int ImageViewerOpenLimit = 16;
// The files of a list that are opened: those that may be, at most ImageViewerOpenLimit.
QStringList ImageFilesToOpen(const QStringList& files);
