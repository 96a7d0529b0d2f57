#pragma once
// The delete confirmation without its window: what it says for an artist or an
// album that still has titles, which options it offers, how high it is, and
// how the merge engine reads its outcome. The window (import/ui/
// ConfirmDeleteForm.h) installs itself with SetConfirmDeleteWindow; the
// engine's window variants of the delete questions use it when installed.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

enum TConfirmDeleteKind : int { cdkNone = 0, cdkArtist = 1, cdkAlbum = 2 };

struct TConfirmDeleteRequest {
    int Kind = cdkNone;
    int Titles = 0;
    int Albums = 0;      // artist kind only
    int EmptyAlbums = 0; // artist kind only
    bool MoveAllowed = true;
    QStringList Details; // affected album or title names; empty: none
};

// Header line, the options (caption, description) in order, the height at
// 96 dpi (346 with three options, 412 with four), the details heading and
// the text of the "Details" box.
QString ConfirmDeleteHeader(const TConfirmDeleteRequest& r);
QString ConfirmDeleteDescription();
QList<QPair<QString, QString>> ConfirmDeleteOptions(const TConfirmDeleteRequest& r);
int ConfirmDeleteHeight96(const TConfirmDeleteRequest& r);
QString ConfirmDeleteDetailsHeading(const TConfirmDeleteRequest& r);
QString ConfirmDeleteDetailsText(const TConfirmDeleteRequest& r);

// The engine's answer for the option checked at OK (1…4; 0 for Cancel):
// 0 delete with the titles, 1 delete and move the titles to the trash,
// 3 delete only the empty albums, 2 nothing.
int ConfirmDeleteOutcome(const TConfirmDeleteRequest& r, int option);

// The window that asks: returns the option checked at OK (1…4), 0 for
// Cancel. Empty: none installed.
using TConfirmDeleteWindow = std::function<int(const TConfirmDeleteRequest&)>;
void SetConfirmDeleteWindow(TConfirmDeleteWindow window);
const TConfirmDeleteWindow& ConfirmDeleteWindow();
