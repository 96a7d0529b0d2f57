#pragma once
// The icons an action can show: the program's numbered icons and the
// user's own icon files (kept in the data folder's "UserIcons" and listed
// under the settings section "UserIcons"), which take the numbers from
// UserIconBase on so that they never collide with a program icon.
#include <QList>
#include <QPixmap>
#include <QString>

constexpr int UserIconBase = 1000;
// The numbers of the program icons that exist, then those of the user icons.
QList<int> AvailableIconIndexes();
// The picture of an icon number at a size; null when there is none.
QPixmap ActionIconPixmap(int index, int size);
// Copies picture files into "UserIcons" (a taken name gets the next number:
// a second star.ico becomes star1.ico) and lists them under "UserIcons".
// A file that is no picture is refused before anything is copied; the files
// before it stay added. Answers the new icons' numbers; error holds what
// went wrong (empty when nothing did).
QList<int> AddUserIcons(const QStringList& files, QString& error);
// Forgets the loaded user icons (the next use reads them again).
void ReloadUserIcons();
