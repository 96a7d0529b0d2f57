#pragma once
// "Album mit Amazon taggen": looks a product up by ASIN, UPC or EAN, lists
// its discs and the chosen disc's tracks, and lets the user correct artist
// and album before the caller applies the track titles.
#include "online/ui/AmazonSearchRun.h"
#include "core/ui/DialogBaseForm.h"
#include "online/AmazonSearch.h"

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

class TSearchAmazonAlbumResultForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSearchAmazonAlbumResultForm(QWidget* parent = nullptr);
    ~TSearchAmazonAlbumResultForm() override;

    // kind 0 ASIN, 1 UPC, 2 EAN.
    void SearchAlbum(const QByteArray& code, int kind);
    // The chosen disc; nullptr when none is chosen.
    const TAmazonCDItem* GetSelectedResult() const;
    // "Titel (12 Titel)" and, with several discs, ", CD 2".
    static QString DiscText(const TAmazonCDItem& disc, bool severalDiscs);
    TAmazonSearch& Searcher() { return *m_search; }
    // Ends a search under way at once (the main window's Cancel while the
    // dialog is not shown yet); the search then shows no message.
    void CancelSearch();
    bool Searching() const { return m_run.Searching; }
    // The last search was ended by a cancel.
    bool SearchCancelled() const { return m_run.Cancelled; }

    QLineEdit* sArtist = nullptr;
    QLineEdit* sAlbum = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QWidget* panelTreeview = nullptr;
    QTreeWidget* Tree = nullptr;

protected:
    void FormCreate() override;
    // While a search waits for the shop, Cancel and closing end the search
    // and close the dialog once it has ended.
    bool FormCloseQuery() override;
    void reject() override;

private:
    void ComboBox1Change();
    // Runs a search step with the window's events alive and the cancel at hand.
    void RunSearch(const std::function<void()>& step);
    std::unique_ptr<TAmazonSearch> m_search;
    TAmazonSearchRun m_run;
    TAmazonCDResult m_result;
};
