#pragma once
// "Interpret-Eigenschaften": one artist as the tree shows it in one folder:
// name, default genre and its rules, comment, reviewed mark, library of new
// titles, and the sums and album count of its titles there.
#include "editing/ui/AlbumPropertiesForm.h"

class TArtistPropertiesForm : public TAlbumPropertiesForm {
    Q_OBJECT
public:
    explicit TArtistPropertiesForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ArtistPropertiesForm"));
    ~TArtistPropertiesForm() override;

    QLabel *Label5 = nullptr, *lAlbumCount = nullptr, *lLibrary = nullptr;
    QCheckBox *cForceGenre = nullptr, *cForceSampler = nullptr;
    QComboBox* cLibraryA = nullptr;

    void LoadArtist(int artistId, int folderId, int libraryId);
    void OnGetAlbumCount(TDebugAdoQuery* q, int rowCount);
    void RunAlbumCountNow(const QString& sql);

protected:
    void FormCreate() override;
    void CheckName() override;
    bool ApplyChanges() override;
    QString SumsSQL() const override;
    void OpenLastFMPage() override;
    void OpenDiscogsPage() override;
    void StartAlbumCount(const QString& sql);
    TDBThreadQuery* m_albumCount = nullptr;

private:
    std::unique_ptr<TArtistProperties> m_artist;
};
