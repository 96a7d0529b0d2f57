#pragma once
// The small edit dialogs: artist, album and folder of a selection, with a
// title field, and with a title and a track-number field.
#include "core/ui/DialogBaseForm.h"

#include <QPair>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TZQTNTAutosizeCombobox;

class TEditArtistAlbumForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TEditArtistAlbumForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("EditArtistAlbumForm"));
    // The library folders (name, folder id) the folder box offers; the data
    // model installs it.
    static std::function<QList<QPair<QString, int>>()> FolderListProvider;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TZQTNTAutosizeCombobox* sArtist = nullptr;
    TZQTNTAutosizeCombobox* sAlbum = nullptr;
    TZQTNTAutosizeCombobox* cFolder = nullptr;
    QCheckBox* cKeepArtist = nullptr;
    QCheckBox* cKeepAlbum = nullptr;
protected:
    void FormCreate() override;
    // Tab order of the fields; descendants put theirs first.
    virtual QList<QWidget*> TabChain();
};

class TEditTitleArtistAlbumForm : public TEditArtistAlbumForm {
    Q_OBJECT
public:
    explicit TEditTitleArtistAlbumForm(QWidget* parent = nullptr,
                                       const QString& name = QStringLiteral("EditTitleArtistAlbumForm"));
    QLabel* Label5 = nullptr;
    QLineEdit* sTitle = nullptr;
protected:
    void FormCreate() override;
    QList<QWidget*> TabChain() override;
};

class TEditTitleNrArtistAlbumForm : public TEditTitleArtistAlbumForm {
    Q_OBJECT
public:
    explicit TEditTitleNrArtistAlbumForm(QWidget* parent = nullptr,
                                         const QString& name = QStringLiteral("EditTitleNrArtistAlbumForm"));
    QLabel* Label6 = nullptr;
    QLineEdit* sNr = nullptr;
protected:
    void FormCreate() override;
    QList<QWidget*> TabChain() override;
};
