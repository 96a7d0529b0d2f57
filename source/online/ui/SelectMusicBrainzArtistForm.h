#pragma once
// "Interpret auswählen": assigns a MusicBrainz artist to a library artist.
// SearchArtist searches MusicBrainz for the artist's name (its stored
// MusicBrainz name when it has one); one candidate is taken at once, several
// are offered in a modal list. The choice is written to the artist row (id
// and name, bound), and on request the library artist takes the MusicBrainz
// name. One dialog serves several artists in a row (a caller's loop stops
// when Cancelled is set).
//
//   TSelectMusicBrainzArtistForm* d = CreateMmkForm<TSelectMusicBrainzArtistForm>(owner);
//   d->CurrentMBID = storedId;
//   d->SearchArtist(artistId);
//   if (!d->SelectedMBID.isEmpty()) … d->MBArtistName, d->ResultArtistName
#include "core/ui/DialogBaseForm.h"
#include "online/MusicBrainz.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TWaitingWindowGuard;

class TSelectMusicBrainzArtistForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectMusicBrainzArtistForm(QWidget* parent = nullptr);
    ~TSelectMusicBrainzArtistForm() override;

    // The client of one search (unset: a MusicBrainz client of the settings).
    std::function<std::unique_ptr<TMusicBrainz>()> MakeClient;

    // The artist's present MusicBrainz id (its row is preselected).
    QByteArray CurrentMBID;
    // The whole assignment for a library artist (-1: none; nothing is
    // written). Shows the dialog only for more than one candidate.
    void SearchArtist(int artistId);
    // Fills the list with the candidates of a name.
    void FillList(const QString& name);
    // Writes the choice (the library artist with id -1 is left alone).
    void ApplyChoice(const QByteArray& mbid);

    // Results.
    QByteArray SelectedMBID;
    QString MBArtistName;
    QString ResultArtistName;
    bool Cancelled = false;
    // The last search was ended by CancelSearch (a Cancel while it waited).
    bool SearchCancelled = false;
    // Ends a search under way at once (the main window's Cancel while the
    // dialog is not shown, or its own Cancel while it refreshes).
    void CancelSearch();
    bool Searching() const { return m_client != nullptr; }
    // The last search did not reach the service (Failure says so, naming
    // it); the user was told that instead of "not found".
    bool Unreachable = false;
    QString Failure;
    int ArtistID() const { return m_artistId; }
    const TArtistList& Candidates() const { return m_candidates; }
    // The candidate of a list row (nullptr for none).
    const TArtistItem* CandidateOfRow(int row) const;
    // A header click: a new column ascending, the sort column reverses.
    void SortByColumn(int column);
    void SaveColumnLayout();
    void LoadColumnLayout();

    QLabel* Label1 = nullptr;
    QLineEdit* sArtist = nullptr;
    QPushButton* btRefresh = nullptr;
    QTreeWidget* List = nullptr;
    QCheckBox* cRenameArtist = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowChanged();
    bool differsFromLibrary(const QString& name) const;

    TArtistList m_candidates;
    int m_artistId = -1;
    QString m_libraryName;
    TMusicBrainz* m_client = nullptr;
    bool m_closeAfterSearch = false;
    // Keeps the dialog (and its openers) through the search's wait.
    TWaitingWindowGuard* m_waits = nullptr;
    int m_sortColumn = 0;
    bool m_sortAscending = false;
};
