#pragma once
// "Compilation auflösen": the proposals of the resolver per title (artist,
// album, folder), changed by drop-down lists or new names; saving assigns
// every ticked title. TSelectFolderForm picks or makes a library folder.
#include "core/ui/DialogBaseForm.h"
#include "database/LibraryLists.h"

class QComboBox;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class TResolveSampler;

class TSelectFolderForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectFolderForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("SelectFolderForm"));
    QComboBox* cFolderA = nullptr;
    QPushButton* btNew = nullptr;
    int GetSelectedFolderID() const;

protected:
    void FormCreate() override;

private:
    void Reload();
};

class TResolveSamplerResultForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TResolveSamplerResultForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ResolveSamplerResultForm"));

    QTreeWidget* Grid = nullptr;
    QPushButton *btNewAlbum = nullptr, *btNewArtist = nullptr, *btSetAllAlbum = nullptr, *btSetAllArtist = nullptr, *btSelFolder = nullptr,
                *Button2 = nullptr, *Button3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    bool ResultsChanged = false;

    void ShowResults(TResolveSampler* resolver);
    // Row i's chosen artist, album and folder (names without scores).
    QString ChosenArtist(int row) const;
    QString ChosenAlbum(int row) const;
    int RowFolder(int row) const;
    void Save();
    // How many titles the last save assigned.
    int Assigned = 0;

protected:
    void reject() override;

private:
    struct TRow {
        int AlbumIndex = 0, ArtistIndex = 0, Folder = 1;
    };
    void FillRow(int row);
    void Colour(int row);
    void NewName(bool album, bool allRows);
    QComboBox* Combo(int row, int column) const;
    TResolveSampler* m_resolver = nullptr;
    QList<TRow> m_rows;
    TIdStringList m_folders;
    bool m_filling = false;
};
