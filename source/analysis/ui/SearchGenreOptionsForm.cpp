/*
 * Relabels the year dialog for the genre search and replaces its picture once the base class has
 * set its own; loading and saving are inherited unchanged.
 */
#include "analysis/ui/SearchGenreOptionsForm.h"

#include "core/Language.h"

#include <QLabel>
#include <QRadioButton>

TSearchGenreOptionsForm::TSearchGenreOptionsForm(QWidget* parent) : TSearchYearOptionsForm(parent, QStringLiteral("SearchGenreOptionsForm"))
{
    setWindowTitle(MmkTr("Genre suchen"));
    lblDialog->setText(MmkTr("Genre suchen"));
    lblDialogDescription->setText(MmkTr("Mit dieser Funktion sucht Melomark bei last.fm oder discogs nach Genre-Angaben der markierten Alben und "
                                        "setzt diese Informationen bei den zugeordneten Titeln als Genre"));
    // The button still drives the stored UseMusicBrainz flag, which here stands for last.fm.
    cUseMusicBrainz->setText(MmkTr("Suche bei last.fm"));
}

void TSearchGenreOptionsForm::FormCreate()
{
    TSearchYearOptionsForm::FormCreate();
    SetDialogImage(94);
}
