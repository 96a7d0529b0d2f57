#pragma once
// The artist, album and folder choice dialog: the user names the artist and
// the album (and with them the library folder) that a selection of titles or
// an album is to be given. The dialog offers the existing artists and albums
// as suggestions, keeps the folder in step with the chosen album and checks
// the entry; it writes nothing itself. Callers preset it, show it modally and
// read sArtist, sAlbum, the selected folder, the two check boxes, FAlbumID
// and FArtistID when it returns OK.
//
// The widgets come from the program's edit dialog base; this class adds the
// library's suggestions and the rules.
#include "core/ui/EditDialogs.h"
#include "core/ui/SmallControls.h"
#include "explorer/MP3Explorer.h"

#include <QList>
#include <QPair>

#include <functional>

class TTimer;

class TEditArtistAlbumChoiceForm : public TEditArtistAlbumForm {
    Q_OBJECT
public:
    explicit TEditArtistAlbumChoiceForm(QWidget* parent = nullptr);
    ~TEditArtistAlbumChoiceForm() override;

    void SetFolderID(int folderID);
    // Artist suggestions (name, artist id) handed in by the caller: the
    // dialog then does not load them itself.
    void SetArtistList(const QList<QPair<QString, int>>& list);
    // The dialog was opened for titles of the track list (the keep-artist
    // box of a compilation folder may then be used).
    bool OpenedForTitles = false;

    // The selected folder's id (-1 none).
    int SelectedFolderID() const;
    // The artist text as the caller reads it after OK.
    QString ResultArtist() const;

    // Also used by tests and the gui driver.
    void RefreshAlbumList();
    bool ValidateInput();
    void UpdateKeepArtist();
    void FolderChanged(bool byUser);
    bool Changed() const { return FChanged; }
    bool AlbumListDirty() const { return FAlbumListDirty; }
    TTimer* AlbumChangeTimer = nullptr;
    TTimer* FolderChangeTimer = nullptr;

    int FArtistID = -1;
    int FAlbumID = -1;

    void accept() override;
    void reject() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetChanged(bool flag);
    void artistChanged();
    void albumChanged();
    void artistDropDown();
    void fillAlbumSuggestions();
    bool isLarge() const;
    void fillArtists(const QString& start);
    void fillAlbums(int artistID, int folderID);
    void message(const QString& text);

    bool FChanged = false;
    bool FAlbumListDirty = false;
    bool FArtistListFilled = false;
    bool FFirstActivation = true;
    bool FKeepArtistVisible = true;
    QString FArtistPrefix;
    int FFolderID = -1;
    int FNameMatchMode = 1;
    bool m_programChange = false;
    // The application's focus changes: watched only while this form is
    // whole (the dialog's base hides it, and so moves the focus, as it goes).
    QMetaObject::Connection m_focusWatch;
};

class TMP3Item;
struct TExplorerNode;

// The list's dialog path: presets the dialog from the node's title and the
// list's selection, shows it modally and, on OK, moves the selected rows
// (TMP3Explorer::ApplyArtistAlbumChoice). False when nothing changed.
bool RunArtistAlbumDialog(TMP3Explorer* explorer, TExplorerNode* node, int column, bool fromList, QWidget* parent);

// The album asked for when titles are dropped onto an artist or folder
// (caption "Album auswählen"; the box "sAlbum", buttons "btnOK"/"btnCancel").
bool RunSelectAlbumDialog(TMP3Explorer::TAlbumRequest& request, QWidget* parent);

// The additional-artists editor of a title, installed by the metadata
// editing tools (shown modally; the explorer reloads the title after it).
extern std::function<void(TMP3Item* track, TMP3Explorer* explorer, QWidget* parent)> MoreArtistsEditor;
