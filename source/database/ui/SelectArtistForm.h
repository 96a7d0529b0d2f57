#pragma once
// The chooser that asks which artist the titles of an album with several
// artists belong to (when a compilation is converted).
#include "core/ui/DialogBaseForm.h"

class QLabel;
class QPushButton;
class TDebugAdoQuery;
class TIdStringList;
class TZQTNTAutosizeCombobox;

class TSelectArtistForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectArtistForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("SelectArtistForm"));

    // The artists (name and id) to choose from; the first one selected.
    void FillArtists(const TIdStringList& artists);
    // The same from every row of an open query with the columns Artistname
    // and Artistid (read from its first row on).
    void FillArtists(TDebugAdoQuery& query);
    // The id of the selected entry, or -1 when none is selected.
    int SelectedArtistId() const;
    // Offers every artist of the library, keeping the shown name selected
    // where it is among them.
    void btShowAllClick();

    QLabel* Label1 = nullptr;
    TZQTNTAutosizeCombobox* cbArtist = nullptr;
    QPushButton* btShowAll = nullptr;

protected:
    void FormCreate() override;
};

// The artist the user picks of several (its index in the list, -1 when the
// chooser is cancelled or confirmed without a selection), asked in a modal
// TSelectArtistForm over the active window.
int ChooseAlbumArtist(const TIdStringList& artists);
// Lets SelectAlbumArtist ask the user through TSelectArtistForm.
void InstallSelectArtistChooser();
