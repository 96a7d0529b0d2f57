#pragma once
// "Album bei Amazon suchen": lists the shop's products for an artist and an
// album title; the caller stores the chosen product's ASIN.
//
//   auto* d = CreateMmkForm<TSearchAmazonAlbumForm>(owner);
//   d->Search(artist, album);
//   d->SelectASIN(stored);
//   if (d->exec() == QDialog::Accepted) … d->GetSelectedASIN()
#include "online/ui/AmazonSearchRun.h"
#include "core/ui/DialogBaseForm.h"
#include "online/AmazonSearch.h"

#include <functional>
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
    // Ends a search under way at once (the main window's Cancel while the
    // dialog is not shown yet); the search then shows no message.
    void CancelSearch();
    bool Searching() const { return m_run.Searching; }
    // The last search was ended by a cancel.
    bool SearchCancelled() const { return m_run.Cancelled; }

    QLineEdit* sArtist = nullptr;
    QLineEdit* sAlbum = nullptr;
    QPushButton* btSearch = nullptr;
    QPushButton* btnBrowse = nullptr;
    QWidget* panelTreeview = nullptr;
    QTreeWidget* Tree = nullptr;

protected:
    void FormCreate() override;
    // While a search waits for the shop, Cancel and closing end the search
    // and close the dialog once it has ended.
    bool FormCloseQuery() override;
    void reject() override;

private:
    void OpenDetailPage();
    // Runs a search step with the window's events alive and the cancel at hand.
    void RunSearch(const std::function<void()>& step);
    std::unique_ptr<TAmazonSearch> m_search;
    TAmazonSearchRun m_run;
};
