#pragma once
// "Album mit Amazon taggen": looks a product up by ASIN, UPC or EAN, lists
// its discs and the chosen disc's tracks, and lets the user correct artist
// and album before the caller applies the track titles.
#include "core/ui/DialogBaseForm.h"
#include "online/AmazonSearch.h"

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

    QLineEdit* sArtist = nullptr;
    QLineEdit* sAlbum = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QWidget* panelTreeview = nullptr;
    QTreeWidget* Tree = nullptr;

protected:
    void FormCreate() override;

private:
    void ComboBox1Change();
    std::unique_ptr<TAmazonSearch> m_search;
    TAmazonCDResult m_result;
};
