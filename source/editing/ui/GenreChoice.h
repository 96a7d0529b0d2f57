#pragma once
// The genre look-up of the album and fill dialogs: the genre edit with a
// drop-down of found genres laid over it. The first row of the drop-down is
// the value the edit held before the look-up.
#include "player/LastFM.h"

#include <QComboBox>
#include <QLineEdit>

struct TGenreChoice {
    QString Previous; // the edit's value before any look-up
    QString Chosen;   // what the user picked from an earlier look-up's list
};

// Closes an open drop-down and puts its choice into the edit.
inline TGenreChoice BeginGenreChoice(QComboBox* combo, QLineEdit* edit)
{
    TGenreChoice c;
    c.Previous = combo->isVisible() && combo->count() > 0 ? combo->itemText(0) : edit->text();
    c.Chosen = combo->isVisible() ? combo->currentText() : c.Previous;
    combo->hide();
    edit->setText(c.Chosen);
    return c;
}

// Shows the found genres over the edit; without any, the edit gets its
// earlier value back and false tells the caller to say so.
inline bool ShowGenreChoices(QComboBox* combo, QLineEdit* edit, const TGenreChoice& c, const TTagCountList& tags)
{
    if (tags.isEmpty()) {
        edit->setText(c.Previous);
        edit->setFocus();
        return false;
    }
    QStringList list;
    for (const TTagCount& t : tags)
        list << t.Name;
    list.prepend(c.Previous);
    if (!c.Chosen.isEmpty() && !list.contains(c.Chosen))
        list.prepend(c.Chosen);
    combo->clear();
    combo->addItems(list);
    combo->setCurrentIndex(0);
    combo->show();
    combo->raise();
    combo->setFocus();
    return true;
}
