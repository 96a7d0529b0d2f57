#pragma once
// Small controls many windows share: combo boxes whose list widens to the
// longest entry (and a read-only variant), an edit that completes words from
// suggestions, a slider that jumps to the clicked position, and the layout of
// the quick-search bar.
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSlider>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>

class QLabel;
class QAbstractButton;

// Widens the drop-down list to the longest entry (plus two blanks and a scroll
// bar when needed), but no further than the screen's right edge less 4
// pixels and never narrower than the combo box. Returns the width set.
int AdjustComboDropDownWidth(QComboBox* combo);

class TZQTNTAutosizeCombobox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// A combo box that shows a grey read-only edit in its place while read-only.
class TROComboBox : public TZQTNTAutosizeCombobox {
    Q_OBJECT
public:
    explicit TROComboBox(QWidget* parent = nullptr);
    void SetReadOnly(bool on);
    bool IsReadOnly() const { return m_readOnly; }
    QLineEdit* ReadOnlyEdit() const { return m_edit; }
private:
    bool m_readOnly = false;
    QPointer<QLineEdit> m_edit;
};

// Completes the word at the caret from a sorted suggestion list; the
// completed rest is selected. Backspace/Delete remove the completion, Enter
// accepts it (adding a blank), Up and Down step through the suggestions.
class TSuggestEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TSuggestEdit(QWidget* parent = nullptr);
    void SetSuggestions(const QStringList& list);
    const QStringList& Suggestions() const { return m_suggestions; }
    void SetChainedOnChange(std::function<void()> handler) { m_chained = std::move(handler); }
    // True when no completion is pending (nothing selected).
    bool NoSuggestionPending() const { return !hasSelectedText(); }
    QString GetCurrentWord() const;
    // What typing does: inserts text at the caret and completes.
    void TypeText(const QString& text);
protected:
    void keyPressEvent(QKeyEvent* event) override;
private:
    void complete();
    int wordStart() const;
    void callChained();
    QStringList m_suggestions;
    std::function<void()> m_chained;
    bool m_hookOn = true;
};

// A slider that jumps to the clicked position (while the setting
// UseMediaplayerScrollbar is on) and goes on dragging from there.
class TMkTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TMkTrackBar(Qt::Orientation o = Qt::Horizontal, QWidget* parent = nullptr);
    static bool UseMediaplayerScrollbar;
    // The value a click at that point in the widget jumps to.
    int ValueAt(const QPoint& p) const;
protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A slider with the jump of the media player's seek bar: a click puts the
// value at truncate((x − 6) ÷ (client width − 18) × maximum) and the drag
// goes on from there (while UseMediaplayerScrollbar is on).
class TMkJvxSlider : public QSlider {
    Q_OBJECT
public:
    explicit TMkJvxSlider(Qt::Orientation o = Qt::Horizontal, QWidget* parent = nullptr);
    int ValueAt(const QPoint& p) const;
protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The program's toolbar.
class TMP3ToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TMP3ToolBar(QWidget* parent = nullptr);
    // Takes the place, settings, actions and widgets of another toolbar, frees
    // it and clears the variable.
    void TakeOverToolBar(QToolBar*& toolBar);
};

// One group of the quick-search bar.
struct TControlItem {
    TControlItem(QWidget* edit, double percentage, int extraWidth, QWidget* button = nullptr, QLabel* label = nullptr);
    QPointer<QWidget> Edit;
    QPointer<QLabel> Label;
    QPointer<QWidget> Button;
    double Percentage;
    int ExtraWidth;
    int ButtonOffset = 0;
};

class TAutoArragnePanel {
public:
    TAutoArragnePanel(int leftMargin, QWidget* form, int gap, int rightMargin);
    ~TAutoArragnePanel();
    void AddItem(TControlItem* item);
    void LoadVisibility();
    void SaveVisibility();
    // Raises EMelomark "Invalid arguments for percentage" above 100.
    double GetFixedPercent() const;
    int GetFlexibleCount() const;
    void Arrange(int width);
    int Count() const { return int(m_items.size()); }
    TControlItem* Item(int i) const { return m_items[i].get(); }
private:
    int m_left, m_gap, m_right, m_lastWidth = 0, m_count = 0;
    QPointer<QWidget> m_form;
    std::vector<std::unique_ptr<TControlItem>> m_items;
};
