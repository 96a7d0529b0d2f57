#pragma once
// The in-place editor of one cell of the compilation review grid: a
// drop-down list of candidates, or a read-only text for the title. Enter ends
// the edit, Escape cancels it, Up and Down (a list closed) end it and move to
// the neighbour row; other keys ask once for the read-only notice.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QTreeWidget;
class QWidget;

class TRSComboEditLink : public QObject {
public:
    enum class TEnd { Accept, Cancel, Up, Down };

    // index < 0 makes the read-only text editor showing text.
    TRSComboEditLink(QTreeWidget* grid, int row, int column, const QStringList& items, int index, const QString& text);
    ~TRSComboEditLink() override;

    const int Row, Column;
    // Called once, when the edit ends in any way.
    std::function<void(TEnd)> OnEnd;
    // A key that would type into the cell (once per editor).
    std::function<void()> OnForeignKey;

    QWidget* Editor() const { return m_editor; }
    QComboBox* Combo() const;
    int SelectedIndex() const;
    // Ends the edit as the key or list would; false when it has ended.
    bool End(TEnd how);
    bool Ended() const { return m_ended; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_editor;
    bool m_ended = false;
    bool m_notified = false;
};
