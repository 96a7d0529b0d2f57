#pragma once
// The program's icons: numbered picture files shipped in the folder "icons"
// beside the program ("<index>.svg" or "<index>.png"), and the user's own
// icons (folder "UserIcons" in the data folder plus the list kept under the
// settings section "UserIcons").
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

// One size of the main window's icon lists.
struct TImageList {
    explicit TImageList(int size = 16) : Size(size) {}
    int Size;
    QList<QPixmap> Images;
    int Count() const { return int(Images.size()); }
};

QString ProgramIconFolder();
// 22 with Settings/UseLegacyIcons, else 24; read once.
int LargeIconSize();
// The icon of that number; the application's icon (and a logged warning) when
// the file is missing or no picture.
QIcon ExtractProgramIcon(int index);
// The icon of that number at one size; a null pixmap (and a logged warning)
// when missing.
QPixmap LoadProgramIconPixmap(int index, int size);
// The icon of that number at one size, as QIcon(LoadProgramIconPixmap(index,
// size)) would be, but its picture is read when first painted: a window
// with hundreds of entries gives each its icon without reading hundreds of
// files at its start. A null icon when the number has no picture.
QIcon ProgramIconOnDemand(int index, int size);
// True when the icon of that number has a picture (a shipped file or the
// desktop theme's stand-in); logs nothing.
bool ProgramIconExists(int index);
// Fills the four lists from the shipped icons, numbered from 0 without gaps;
// clears them first when asked. Returns the number of icons loaded.
int LoadProgramIcons(TImageList& l16, TImageList& lLarge, TImageList& l32, TImageList& l48, bool clear);
// Adds one picture file to four lists (each at its own size). Raises EMelomark
// when the file is no readable picture.
void AddIconFromFile(const QString& file, TImageList& a, TImageList& b, TImageList& c, TImageList& d);
// The registry list first, then every picture file (*.ico, *.png, *.svg) of
// the folder, each file once (paths compared without case); a file that is no
// picture is skipped with a logged message. Writes the list back (sorted,
// upper-cased, without missing files). Returns the number of icons added.
int LoadUserIcons(TImageList& l16, TImageList& l22, TImageList& l32, TImageList& l48);
