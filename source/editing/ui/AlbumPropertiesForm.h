#pragma once
// "Album-Eigenschaften": one album with its sums; rename, disc number, album
// artist, comment, marks, year, original year and genre of all its titles.
// The base of the artist and folder dialogs, which share its controls, the
// modified state, the background sums and the close protocol.
#include "core/ui/DialogBaseForm.h"
#include "editing/PropertyEngines.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TDBThreadQuery;
class TMerge;
class TPropertyWebPages;

class TAlbumPropertiesForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAlbumPropertiesForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("AlbumPropertiesForm"));
    ~TAlbumPropertiesForm() override;

    QLabel *lName = nullptr, *lTrackCount = nullptr, *lTrackDuration = nullptr, *lTrackSize = nullptr, *lAmbiguous = nullptr;
    QLabel *lGenre = nullptr, *lComment = nullptr, *lYear = nullptr, *lOrgYear = nullptr, *lDisc = nullptr, *lAlbumArtist = nullptr;
    QLineEdit *sNameA = nullptr, *sAlbumArtistA = nullptr, *sYearA = nullptr, *sOrgYearA = nullptr, *sGenreA = nullptr;
    QComboBox *cmbDiscNumber = nullptr, *cGenreA = nullptr, *cYearA = nullptr;
    QPlainTextEdit* mCommentA = nullptr;
    QCheckBox *cReviewedA = nullptr, *cCompleteA = nullptr, *cMbIdA = nullptr;
    QToolButton *btResetAlbumArtist = nullptr, *sbEditAlbumCover = nullptr, *sbSearchGenreLastFM = nullptr, *sbSearchYear = nullptr,
                *sbSearchLastFM = nullptr, *sbSearchDiscogs = nullptr;
    QPushButton *btnApply = nullptr, *btHelp = nullptr;

    void LoadAlbum(int albumId, int libraryId);
    void SetModified(bool m);
    void SetItemName(const QString& name);
    bool Modified() const { return m_modified; }
    bool RefreshNeeded = false;
    bool PicturesChanged = false;
    bool Loaded = false;
    bool SumsRunning() const { return m_sums != nullptr; }
    // Runs the sums on the calling thread (tests and the driver's dumps).
    void RunSumsNow();
    // Online look-ups of genre and year; none disables them.
    std::function<std::unique_ptr<class TGenreYearLookup>()> LookupFactory;
    // The Last.fm and Discogs pages of the buttons.
    std::unique_ptr<TPropertyWebPages> WebPages;
    // The picture editor for the album; set by the caller (the main window).
    std::function<bool(int albumId)> EditPictures;

protected:
    void FormCreate() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual void OnGetSums(TDebugAdoQuery* q, int rowCount);
    virtual void CheckName();
    virtual bool ApplyChanges();
    virtual QString SumsSQL() const;
    // "Album bei last.fm suchen..." and "Album bei discogs suchen...".
    virtual void OpenLastFMPage();
    virtual void OpenDiscogsPage();
    void StartSums();
    void SetRed(QLineEdit* e, bool red);
    static bool IsRed(QLineEdit* e);
    std::unique_ptr<TMerge> m_merge;
    std::unique_ptr<TAlbumProperties> m_album;
    TDBThreadQuery* m_sums = nullptr;
    bool m_modified = false;
    bool m_loading = false;
    QString m_itemName;

private:
    void ShowAlbumArtistPlaceholder();
    void SearchGenre();
    void SearchYear();
};
