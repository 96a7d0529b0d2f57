#pragma once
// The review of the last import's duplicates as other windows open it (the
// import wizards' "Dubletten überprüfen"). The main window registers how it
// opens the review: inside its explorer's transaction and with its player.
// Without that the review works in the connection's own savepoint and keeps
// its decisions when it closes.
#include <functional>

class QWidget;

// Opens the review modally over owner; importTime (a day number) is the
// import time of the run whose duplicates it shows.
using TLastImportReviewOpener = std::function<void(QWidget* owner, double importTime)>;

void SetLastImportReviewOpener(TLastImportReviewOpener opener);
void ShowLastImportReview(QWidget* owner, double importTime);
