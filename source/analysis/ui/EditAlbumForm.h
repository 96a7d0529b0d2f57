#pragma once
// "Album bearbeiten": asks for an album name and its target folder when
// titles are put into a common album. The caller fills both lists.
#include "core/ui/DialogBaseForm.h"

class QComboBox;

class TEditAlbumForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TEditAlbumForm(QWidget* parent = nullptr);

    // The folder id of the chosen "Ordner" item (-1 for "<Automatisch>").
    int GetSelectedFolderId() const;
    // The compilation folders, or the single disabled item "<Automatisch>".
    void OfferCompilationFolders(int selectFolder);
    void OfferAutomaticFolder();
    void SetAlbumNames(const QStringList& names, const QString& current);
    QString AlbumName() const;

    QComboBox* cbAlbumName = nullptr;
    QComboBox* cbFolder = nullptr;
};
