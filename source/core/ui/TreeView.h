#pragma once
// The program's tree class: a QTreeView that hands file lists to other
// programs (drag and clipboard) and marks the rows it copied.
#include <QHeaderView>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTreeView>
#include <functional>

// The width of a section, also of a hidden one (kept for its next show).
int SectionWidth(QHeaderView* header, int section);
void SetSectionWidth(QHeaderView* header, int section, int width);
// Gives the tree's header a fixed height (the tree lays out its rows below it).
void SetTreeHeaderHeight(QTreeView* tree, int height);

class TMP3VirtualStringTree : public QTreeView {
    Q_OBJECT
public:
    explicit TMP3VirtualStringTree(QWidget* parent = nullptr);
    // Only when rows are selected: the files go to the clipboard and the
    // selected rows are marked as copied (drawn dimmed) until the marks are
    // cleared. True when the clipboard took them.
    bool CopyFilesToClipboard(const QStringList& files);
    bool CopyPending() const { return m_copyPending; }
    bool IsMarkedCopied(const QModelIndex& index) const;
    void ClearCopyMarks();
    // Starts a copy drag of the files (Qt::IgnoreAction without files).
    int StartFileDrag(const QStringList& files);
    // The owner's paths of the selected rows: a drag out of the tree hands
    // these files to the drop target. Without it the model's own drag data
    // is used.
    std::function<QStringList(const QModelIndexList& selectedRows)> SelectedFiles;
protected:
    void startDrag(Qt::DropActions supportedActions) override;
private:
    QList<QPersistentModelIndex> m_copied;
    bool m_copyPending = false;
};
