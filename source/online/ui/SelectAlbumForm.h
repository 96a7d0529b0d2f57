#pragma once
// "Album auswählen": the user names the album titles go to, by choosing an
// offered album or typing a new name. The dialog only collects the choice.
//
//   auto* d = CreateMmkForm<TSelectAlbumForm>(owner);
//   d->SetShowKeepOriginal(true);          // explorer drops: "Album nicht ändern"
//   d->SetAlbumText(droppedTitle.AlbumName);
//   d->FillAlbumList(explorer->Tree(), artistNode);   // or FillAlbumsOfArtist(id)
//   if (d->exec() == QDialog::Accepted) {
//       if (d->AlbumText().isEmpty()) … keep each title's album
//       else if (d->AlbumID() != -1) … that album
//       else … look up or create an album named d->AlbumText()
//   }
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct TExplorerNode;

class TSelectAlbumForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectAlbumForm(QWidget* parent = nullptr);

    // Offers "Album nicht ändern" (checked at start): while it is checked the
    // album box is disabled and OK keeps the original album.
    void SetShowKeepOriginal(bool show);
    bool ShowKeepOriginal() const { return m_showKeepOriginal; }
    // The albums under an explorer tree node (the node's album rows), each
    // with its album id; without a node nothing is added. A present text that
    // equals an item selects it.
    void FillAlbumList(const TExplorerNode* node);
    // The albums of a library artist (previews included, any folder but the
    // bin), each with its album id.
    void FillAlbumsOfArtist(int artistId);
    // "Alle anzeigen": every album name of the library, without ids.
    void ShowAllAlbums();
    void SetAlbumText(const QString& text);

    // The result after OK: the text (trimmed; empty: keep the original
    // album), the chosen item (-1 when the text was typed) and its album id
    // (-1 for typed texts and for the items of "Alle anzeigen").
    QString AlbumText() const;
    int ItemIndex() const;
    int AlbumID() const;
    bool KeepOriginal() const;

    QLabel* Label1 = nullptr;
    QComboBox* cbAlbum = nullptr;
    QPushButton* btShowAll = nullptr;
    QCheckBox* cKeepOriginalAlbum = nullptr;

protected:
    void FormCreate() override;

private:
    void btnOKClick();
    // Puts the remembered text back: as the selected item when one has it.
    void restoreText(const QString& text);

    bool m_showKeepOriginal = false;
};
