#pragma once
// The burn compilation editor: the list of files to burn as a flat tree on a
// panel of the main window (number, size, length, title, artist, file), fed
// by the main window's actions, by drag and drop and from play lists; entries
// are moved, deleted, cleared and copied. Every change is stored and handed
// to the burn object (TBurnCompilation does both).
#include "core/ColumnIds.h"
#include "media/BurnCompilation.h"

#include <QAbstractTableModel>
#include <QObject>
#include <functional>

class QTreeView;
class TCDBurn;

// The compilation list's columns by number; the stored column widths are
// kept under these numbers.
enum class TCDBurnColumn : int {
    Number = 0,
    FileSize = 1,
    Duration = 2,
    Title = 3,
    Artist = 4,
    FileName = 5,
};

// Between the column numbers as the view passes them and their names.
constexpr TCDBurnColumn CDBurnCol(int column) { return ColumnOf<TCDBurnColumn>(column); }
constexpr int CDBurnColumnCount = ColId(TCDBurnColumn::FileName) + 1;

class TCDBurnListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCDBurnListModel(TBurnCompilation& list, QObject* parent = nullptr) : QAbstractTableModel(parent), m_list(list) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    void Reset();

    bool ShowHints = true;
    // Set by the editor: handles a drop of rows of this list or of files.
    std::function<void(const QList<int>& rows, int ref, int mode)> OnMoveDrop;
    std::function<void(const QStringList& files, int ref, int mode)> OnFilesDrop;

private:
    TBurnCompilation& m_list;
};

class TCDBurnEditor : public QObject {
    Q_OBJECT
public:
    // Builds the tree on the panel; the owner then sets the burn object and
    // the change callback and calls LoadCompilation.
    TCDBurnEditor(QWidget* ownerForm, QWidget* parentPanel);
    ~TCDBurnEditor() override;

    QTreeView* Tree = nullptr;
    TBurnCompilation Compilation;
    TCDBurnListModel* Model = nullptr;
    // The owner's change callback (after every change and selection).
    std::function<void(int focused)> OnChange;
    // The explorer's part: the titles under its focused tree node and the
    // selected titles of its track list.
    std::function<QList<int>()> ExplorerTreeTrackIDs;
    std::function<QList<const class TMP3Item*>()> ExplorerSelectedTracks;

    void SetBurn(TCDBurn* burn);
    void AddFiles(const QStringList& files, int ref, int mode);
    void AddFromTree(int ref, int mode);
    void AddFromTrackList(int ref, int mode);
    void MoveNodes(int ref, int mode);
    void MoveSelected(bool up);
    void DeleteSelected();
    void NewCompilation();
    void CopyToClipboard();
    void SaveCompilation();
    void LoadCompilation();
    // Selects and focuses the row (-1: the first) and tells the owner.
    void SelectAndNotify(int row);
    void SetModified(bool modified) { m_modified = modified; }
    bool Modified() const { return m_modified; }

    QList<int> SelectedRows() const;
    int FocusedRow() const;

private:
    void Select(const QList<int>& rows, int focus);
    void Refresh();

    QWidget* m_owner;
    bool m_modified = false;
};
