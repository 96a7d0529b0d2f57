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
class TRSComboEditLink;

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

    // Starts the in-place editor of a cell (columns 1 to 4; others edit the
    // title); a click posts this for the clicked cell.
    void EditCell(int row, int column);
    // The editor in use, or null.
    TRSComboEditLink* EditLink() const { return m_link; }
    void CancelEdit();
    // An editor was used: Enter and Escape no longer act as OK and Cancel.
    bool EditorUsed() const { return m_editorUsed; }
    // The read-only notice was asked for (once per editor).
    int ForeignKeyNotices = 0;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct TRow {
        int AlbumIndex = 0, ArtistIndex = 0, Folder = 1;
    };
    void FillRow(int row);
    void Colour(int row);
    void NewName(bool album, bool allRows);
    void FinishEdit(TRSComboEditLink* link, int how);
    QStringList Texts(int row, int column, int& index) const;
    TResolveSampler* m_resolver = nullptr;
    TRSComboEditLink* m_link = nullptr;
    bool m_editorUsed = false;
    int m_pendingEdit = 0;
    QList<TRow> m_rows;
    TIdStringList m_folders;
    bool m_filling = false;
};
