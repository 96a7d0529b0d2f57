#pragma once
// The search field of the main window's tool bar: an editable combo box that
// shows a grey italic hint while it is empty and unfocused, a search glyph at
// its right end that turns into an undo glyph while a search is applied (the
// box then takes the tool-tip background), and completes typed text against
// its list. SearchChange is raised when the user starts or ends a search.
#include <QComboBox>

#include <functional>

class QLabel;

class TSearchBox : public QComboBox {
    Q_OBJECT
public:
    explicit TSearchBox(QWidget* parent = nullptr);

    bool SearchActive() const { return m_searchActive; }
    void SetSearchActive(bool value);
    QString SearchHint() const { return m_hint; }
    void SetSearchHint(const QString& hint);
    // The box never opens its list by itself, and a click into a box holding
    // text starts the search.
    bool NoDropDown = false;
    bool UserSelection() const { return m_userSelection; }
    void SetUserSelection(bool value);
    // Auto-completion works on the last comma-separated part of the text.
    bool MultiAutoComplete = false;
    // Typing does not end an applied search (the type-ahead index is in use).
    bool LookupMode = false;
    // Completion against the list; switched off for good once the list was opened.
    bool AutoComplete() const { return m_autoComplete; }

    // Fits the font to the height of the parent's client area and loads the glyphs.
    void AdjustFontToHeight();
    int GlyphSize() const;
    // True while the hint shows (dumps and tests).
    bool HintVisible() const;
    // The owner sees keys first (the main window forwards moves to the
    // result pop-up); true consumes the key.
    std::function<bool(QKeyEvent*)> KeyHook;
    // Whether the last click hit the glyph.
    bool ClickedOnGlyph() const { return m_clickedOnGlyph; }
    // Clicks at x (box coordinates) as the left button does; used by the
    // line edit's filter and by tests.
    bool HandleClick(int x);

signals:
    void SearchChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showPopup() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startSearch();
    void updateLook();
    void loadGlyphs(int searchImage, int undoImage);
    void onActivated(int index);

    bool m_searchActive = false;
    bool m_userSelection = false;
    bool m_autoComplete = true;
    bool m_listPickPending = false;
    bool m_clickedOnGlyph = false;
    QString m_hint;
    QLabel* m_glyph = nullptr;
    QLabel* m_hintLabel = nullptr;
    QPixmap m_searchPixmap, m_undoPixmap;
    QPalette m_normalPalette;
};
