#pragma once
// "Album per EAN oder UPC suchen": finds releases on MusicBrainz by the
// barcode of a disc and lets the user pick one. The callers act on the
// chosen album item.
//
//   auto* d = CreateMmkForm<TSearchBarcodeForm>(owner);
//   d->SetCallerCaption(d->PlainCaption() + " von \"Album\"");   // optional, bold
//   d->cNewAlbum->show();                                        // optional
//   if (d->exec() == QDialog::Accepted)
//       if (const TAlbumItem* a = d->ChosenAlbum()) … a->ID, a->Title, a->ArtistName
#include "core/ui/DialogBaseForm.h"
#include "online/MusicBrainz.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TWaitingWindowGuard;

class TSearchBarcodeForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSearchBarcodeForm(QWidget* parent = nullptr);

    // The client of one search (unset: a MusicBrainz client of the settings).
    std::function<std::unique_ptr<TMusicBrainz>()> MakeClient;

    // The barcode label's caption as designed, and the caller's (shown bold).
    QString PlainCaption() const { return m_plainCaption; }
    void SetCallerCaption(const QString& caption);
    // "CD-Kommentar erfassen" becomes visible when "new album" is ticked
    // (the caller asks for it when the comment dialog is switched off).
    void SetOfferEditComment(bool offer) { m_offerEditComment = offer; }

    // Searches the digits of the edit (limit 25) and lists what was found.
    void Search();
    void UpdateButtons();
    // The found albums; line n of the list describes item n.
    const TAlbumList& FoundAlbums() const { return m_found; }
    // The selected album after OK (nullptr when none).
    const TAlbumItem* ChosenAlbum() const;
    int ChosenIndex() const;

    QLabel* lBarcode = nullptr;
    QLineEdit* sBarcode = nullptr;
    QPushButton* btSearch = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* cAlbums = nullptr;
    QCheckBox* cEditComment = nullptr;
    QCheckBox* cNewAlbum = nullptr;
    QCheckBox* cShowAlbumNotFoundDialog = nullptr;

    // A search waits for its answer (Cancel then ends it, then the dialog).
    bool Searching() const { return m_client != nullptr; }

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;
    void reject() override;

private:
    void newAlbumClicked();

    TAlbumList m_found;
    QString m_plainCaption;
    QString m_callerCaption;
    bool m_offerEditComment = false;
    TMusicBrainz* m_client = nullptr;
    bool m_closeAfterSearch = false;
    // Keeps the dialog (and its openers) through the search's wait.
    TWaitingWindowGuard* m_waits = nullptr;
};
