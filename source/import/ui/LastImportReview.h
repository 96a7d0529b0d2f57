#pragma once
// The review of the last import's duplicates as other windows open it (the
// import wizards' "Dubletten überprüfen"). The review window lives with the
// maintenance windows, above the import; the programs register how it opens.
// The main window's opener runs it inside the explorer's transaction and with
// the player; without a main window the fallback (installed with the
// program's services) runs it in the connection's own savepoint.
#include <functional>

class QWidget;

// Opens the review modally over owner; importTime (a day number) is the
// import time of the run whose duplicates it shows.
using TLastImportReviewOpener = std::function<void(QWidget* owner, double importTime)>;

void SetLastImportReviewOpener(TLastImportReviewOpener opener);
void SetLastImportReviewFallback(TLastImportReviewOpener opener);
void ShowLastImportReview(QWidget* owner, double importTime);
