#pragma once
// "Album bei Amazon suchen": lists the shop's products for an artist and an
// album title; the caller stores the chosen product's ASIN.
//
//   auto* d = CreateMmkForm<TSearchAmazonAlbumForm>(owner);
//   d->Search(artist, album);
//   d->SelectASIN(stored);
//   if (d->exec() == QDialog::Accepted) … d->GetSelectedASIN()
#include "core/ui/DialogBaseForm.h"
#include "online/AmazonSearch.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class TSearchAmazonAlbumForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSearchAmazonAlbumForm(QWidget* parent = nullptr);
    ~TSearchAmazonAlbumForm() override;

    void Search(const QString& artist, const QString& album);
    void SelectASIN(const QString& asin);
    QString GetSelectedASIN() const;
    TAmazonSearch& Searcher() { return *m_search; }

    QLineEdit* sArtist = nullptr;
    QLineEdit* sAlbum = nullptr;
    QPushButton* btSearch = nullptr;
    QPushButton* btnBrowse = nullptr;
    QWidget* panelTreeview = nullptr;
    QTreeWidget* Tree = nullptr;

protected:
    void FormCreate() override;

private:
    void OpenDetailPage();
    std::unique_ptr<TAmazonSearch> m_search;
};
