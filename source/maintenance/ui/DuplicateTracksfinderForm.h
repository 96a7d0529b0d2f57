#pragma once
// The options of the same-name track finder: the scope (whole collection,
// folder, artist or album) and which albums it leaves alone.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TDuplicateTracksfinder;

class TDuplicateTracksfinderForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TDuplicateTracksfinderForm(QWidget* parent = nullptr);

    QRadioButton *rAll = nullptr, *rFolder = nullptr, *rArtist = nullptr, *rAlbum = nullptr;
    QCheckBox *cSampler = nullptr, *cSkipCompleteAlbums = nullptr, *cSkipReviewedAlbums = nullptr, *cUnifyAlbum = nullptr;
    // The up-down and its read-only edit are one spin box here.
    QSpinBox* udTrackCount = nullptr;
    QLineEdit* sAlbumNameA = nullptr;

    // The caller names and enables the scopes it has (id -1: not offered).
    void SetScopes(int folderId, const QString& folder, int artistId, const QString& artist, int albumId, const QString& album);
    // Sets the finder up from the dialog's choices.
    void Configure(TDuplicateTracksfinder& finder) const;
    void UpdateControls();

private:
    int m_folder = -1, m_artist = -1, m_album = -1;
};
