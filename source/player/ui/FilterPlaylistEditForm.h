#pragma once
// "Playliste auswählen": the playlists the library knows, as a folder tree
// or a flat list, with a preview of the chosen file's lines. OK (or a
// double-click on a playlist) answers the playlist in GetFileName; "Neu..."
// closes with result 4, the caller then asks for a new playlist instead.
#include "player/ui/FilterEditForm.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

// The object of a row of the playlist dialogs.
struct TFilterPlaylistNodeData {
    // The folder component of a folder row; empty for a playlist row.
    QString FolderName;
    // The full folder of a folder row, the full file name of a playlist row.
    QString Path;
    // The dataid of the playlist's metadata row.
    int DataID = -1;
};

class TFilterPlaylistRow : public TFilterRow {
public:
    using TFilterRow::TFilterRow;
    std::optional<TFilterPlaylistNodeData> NodeObject;
    bool HasNodeObject() const override { return NodeObject.has_value(); }
    QString Path() const { return NodeObject ? NodeObject->Path : QString(); }
};

class TFilterPlaylistEditForm : public TFilterEditForm {
    Q_OBJECT
public:
    // The result of "Neu...": the caller makes a new playlist.
    static constexpr int mrNewPlaylist = 4;

    explicit TFilterPlaylistEditForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("FilterPlaylistEditForm"));
    ~TFilterPlaylistEditForm() override;

    // Fills the list (tree or flat list as given, else as the box says);
    // false when the library holds no playlist (after an error box; the
    // dialog is closed with Cancel then). Callers run it before showing.
    bool LoadPlaylists(std::optional<bool> showAsTree = std::nullopt);
    // The chosen playlist's file.
    QString GetFileName() const;
    bool ApplyFilter(const QString& text) override;

    // The playlist rows in list order (depth first), and the row of a path.
    QList<TFilterPlaylistRow*> PlaylistRows() const;
    TFilterPlaylistRow* FindRow(const QString& path) const;
    // The selected playlists' files: in tree mode every playlist below a
    // selected row, in list mode the selected playlist rows; sorted.
    QStringList SelectedPlaylistFiles() const;
    bool ShowAsTree() const;

    bool Creating = false;
    int SelectedDataID = -1;
    QString TopPath;
    QString FocusedPath;
    int NameColumnWidth = 80;
    int PathColumnWidth = 80;
    int LastHeaderColumn = 0;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;

    QCheckBox* cShowAsTree = nullptr;
    QLineEdit* sPath = nullptr;
    QLineEdit* sFilename = nullptr;
    QPlainTextEdit* MemoPlaylist = nullptr;
    QWidget* pnlRight = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void FormCreate() override;
    QString GetNodeText(QTreeWidgetItem* item, int column) const override;
    void NodeChanged(QTreeWidgetItem* item) override;
    void cShowAsTreeClick();
    void headerClicked(int column);
    // Shows the file's lines in the memo, or that it cannot be reached.
    void showPlaylistLines(const QString& fileName);
    TFilterPlaylistRow* EnsureFolderRow(TFilterPlaylistRow* parent, const QString& remaining, const QString& fullFolder,
                                        TFilterPlaylistRow*& topRow, TFilterPlaylistRow*& focusRow);
    // The closest row a reload can come back to (the row's own path or that
    // of its first descendant with one).
    static QString pathOfRowOrBelow(QTreeWidgetItem* item);
    virtual void selectionRulesChanged() {}

private:
    void rememberColumns();
    void readLayout();
    void writeLayout();
    bool m_layoutRead = false;
    bool m_nameWidthStored = false;
};
