#pragma once
// The program's tree class: a QTreeView whose header height follows the
// user's row height, that hands file lists to other programs (drag and
// clipboard) and marks the rows it copied.
#include <QHeaderView>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTreeView>

// A header whose height is set by the tree's scaling rather than by the
// style (0: the style's height).
class TTreeHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TTreeHeader(QWidget* parent = nullptr);
    void SetHeaderHeight(int height);
    int HeaderHeight() const { return m_height; }
    QSize sizeHint() const override;
private:
    int m_height = 0;
};

// The width of a section, also of a hidden one (kept for its next show).
int SectionWidth(QHeaderView* header, int section);
void SetSectionWidth(QHeaderView* header, int section, int width);

// The tree's header as a TTreeHeader; a plain header is exchanged, keeping
// its section widths, order, hidden sections and options.
TTreeHeader* EnsureTreeHeader(QTreeView* tree);

class TMP3VirtualStringTree : public QTreeView {
    Q_OBJECT
public:
    explicit TMP3VirtualStringTree(QWidget* parent = nullptr);
    TTreeHeader* Header() const;
    // Only when rows are selected: the files go to the clipboard and the
    // selected rows are marked as copied (drawn dimmed) until the marks are
    // cleared. True when the clipboard took them.
    bool CopyFilesToClipboard(const QStringList& files);
    bool CopyPending() const { return m_copyPending; }
    bool IsMarkedCopied(const QModelIndex& index) const;
    void ClearCopyMarks();
    // Starts a copy drag of the files (Qt::IgnoreAction without files).
    int StartFileDrag(const QStringList& files);
private:
    QList<QPersistentModelIndex> m_copied;
    bool m_copyPending = false;
};
