#pragma once
// "Genre suchen": the options dialog before the genre search. The year
// dialog with Last.fm in place of MusicBrainz; the choices are the year
// dialog's stored values (choosing Discogs here preselects it there too).
#include "analysis/ui/SearchYearOptionsForm.h"

class TSearchGenreOptionsForm : public TSearchYearOptionsForm {
    Q_OBJECT
public:
    explicit TSearchGenreOptionsForm(QWidget* parent = nullptr);

protected:
    void FormCreate() override;
};
