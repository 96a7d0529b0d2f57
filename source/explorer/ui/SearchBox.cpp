/*
 * Turns an editable combo box into a search field with a glyph at the right edge of its line edit
 * and a grey hint while it is empty and without focus. Enter, a picked entry or a click can start
 * a search through startSearch, which marks it active and emits SearchChange. Clicks reach
 * HandleClick through the event filter, and showPopup later reads whether the glyph was hit.
 * updateLook derives glyph, hint and background from the current state, so each change of state
 * has to end there.
 */
#include "SearchBox.h"

#include "core/ui/IconSets.h"
#include "explorer/SearchBoxRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

namespace {
// Images of the program's icon lists: the search glyph and the undo glyph.
constexpr int kSearchImage = 194, kUndoImage = 125;
} // namespace

TSearchBox::TSearchBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Kept before any colouring, so updateLook can return to the normal background when a search
    // ends.
    m_normalPalette = lineEdit()->palette();
    lineEdit()->installEventFilter(this);
    lineEdit()->setMouseTracking(false);
    if (QCompleter* c = completer()) {
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::InlineCompletion);
    }
    m_glyph = new QLabel(lineEdit());
    m_glyph->setObjectName(QStringLiteral("SearchGlyph"));
    // Both labels let the mouse through to the line edit, where HandleClick tells a glyph click
    // from a text click by its x position.
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hintLabel = new QLabel(lineEdit());
    m_hintLabel->setObjectName(QStringLiteral("SearchHint"));
    m_hintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = m_hintLabel->font();
    f.setItalic(true);
    m_hintLabel->setFont(f);
    QPalette p = m_hintLabel->palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    m_hintLabel->setPalette(p);
    m_hint = tr("Suche");
    m_hintLabel->setText(m_hint);
    setMinimumHeight(21);
    loadGlyphs(kSearchImage, kUndoImage);
    connect(this, &QComboBox::activated, this, &TSearchBox::onActivated);
    connect(this, &QComboBox::editTextChanged, this, [this] { updateLook(); });
    updateLook();
}

// Changes state and look only. SearchChange is not emitted, so listeners are not told, unlike with
// startSearch.
void TSearchBox::SetSearchActive(bool value)
{
    m_searchActive = value;
    updateLook();
    repaint();
}

void TSearchBox::SetSearchHint(const QString& hint)
{
    m_hint = hint;
    m_hintLabel->setText(hint);
    updateLook();
}

void TSearchBox::SetUserSelection(bool value)
{
    // The reverse pair of AdjustFontToHeight, as the design has it.
    loadGlyphs(kUndoImage, kSearchImage);
    m_userSelection = value;
}

int TSearchBox::GlyphSize() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect button = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    // A style without an arrow area gives no button size; -1 is passed and leaves the height as
    // the only measure.
    if (!button.isValid())
        return SearchGlyphSize(-1, -1, height());
    return SearchGlyphSize(button.width(), button.height(), height());
}

void TSearchBox::loadGlyphs(int searchImage, int undoImage)
{
    // The glyph may not outgrow the box but is allowed 16 pixels: at height 21 the limit is
    // max(16, 17) = 17, so a glyph size of 24 is cut to 17. The icon is loaded at a list size and
    // then scaled to this.
    const int size = std::min(GlyphSize(), std::max(16, height() - 4));
    const int listSize = SearchGlyphListSize(GlyphSize());
    m_searchPixmap = LoadProgramIconPixmap(searchImage, listSize).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_undoPixmap = LoadProgramIconPixmap(undoImage, listSize).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    updateLook();
}

void TSearchBox::AdjustFontToHeight()
{
    int target = height();
    if (QWidget* p = parentWidget())
        target = p->contentsRect().height() - contentsMargins().top() - contentsMargins().bottom();
    // Accented capitals and letters with descenders make the sample as tall as real text gets.
    const QString sample = QStringLiteral("Q\u00C4\u00CAqg");
    QFont f = font();
    int fitted = 5;
    // Takes the largest size whose sample still fits with one pixel to spare and stops at the
    // first that does not. If even 6 pixels are too tall, 5 remains; the upper end is 199.
    for (int px = 6; px < 200; ++px) {
        f.setPixelSize(px);
        const QRect r = QFontMetrics(f).boundingRect(sample);
        if (r.height() + 1 > target)
            break;
        fitted = px;
    }
    f.setPixelSize(fitted);
    setFont(f);
    loadGlyphs(kSearchImage, kUndoImage);
}

bool TSearchBox::HintVisible() const
{
    return !hasFocus() && !lineEdit()->hasFocus() && !m_hint.isEmpty() && currentText().isEmpty();
}

void TSearchBox::updateLook()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    const QPixmap& glyph = m_searchActive ? m_undoPixmap : m_searchPixmap;
    // A pixmap for a dense screen holds more pixels than it covers, so its width is divided by the
    // ratio. With a 16 pixel glyph in an edit of 200 × 21, the glyph sits at (182, 2), the text
    // keeps a right margin of 20 and the hint runs from 5 for 176 pixels.
    const int gw = glyph.isNull() ? 16 : int(glyph.width() / glyph.devicePixelRatio());
    m_glyph->setPixmap(glyph);
    m_glyph->setGeometry(edit->width() - gw - 2, (edit->height() - gw) / 2, gw, gw);
    edit->setTextMargins(0, 0, gw + 4, 0);
    m_hintLabel->setGeometry(5, 0, std::max(0, edit->width() - gw - 8), edit->height());
    m_hintLabel->setVisible(HintVisible());
    QPalette p = m_normalPalette;
    if (m_searchActive)
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    edit->setPalette(p);
}

void TSearchBox::startSearch()
{
    // Set before the signal, so listeners already see the search as active. The look is refreshed
    // afterwards to take in what they changed.
    m_searchActive = true;
    lineEdit()->selectAll();
    emit SearchChange();
    updateLook();
    repaint();
}

// Returns true if the click is used up and must not reach the line edit. With an edit 200 wide and
// a 16 pixel glyph, x above 178 counts as the glyph.
bool TSearchBox::HandleClick(int x)
{
    const int gw = m_searchPixmap.isNull() ? 16 : int(m_searchPixmap.width() / m_searchPixmap.devicePixelRatio());
    m_clickedOnGlyph = x > lineEdit()->width() - gw - 6;
    if (m_searchActive) {
        if (m_clickedOnGlyph) {
            m_searchActive = false;
            // A listener is expected to react to the ended search itself; without one the text is
            // simply cleared.
            if (isSignalConnected(QMetaMethod::fromSignal(&TSearchBox::SearchChange)))
                emit SearchChange();
            else
                setEditText(QString());
            updateLook();
            repaint();
            return true;
        }
        return false;
    }
    // Here a click anywhere in the filled field starts the search, but only one on the glyph is
    // swallowed; a click in the text still sets the cursor.
    if (NoDropDown && isSignalConnected(QMetaMethod::fromSignal(&TSearchBox::SearchChange)) && !currentText().isEmpty()) {
        startSearch();
        return m_clickedOnGlyph;
    }
    return NoDropDown && m_clickedOnGlyph;
}

void TSearchBox::keyPressEvent(QKeyEvent* e)
{
    if (KeyHook && KeyHook(e))
        return;
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        startSearch();
        e->accept();
        return;
    }
    // Accepting Escape keeps it from travelling up to a surrounding dialog, which would close on
    // it.
    if (key == Qt::Key_Escape) {
        e->accept();
        return;
    }
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && MultiAutoComplete && m_autoComplete && !m_listPickPending) {
        QLineEdit* edit = lineEdit();
        // A selection is normally the rest proposed by the last completion, so only the text in
        // front of it counts as typed.
        const QString before = edit->text().left(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
        QStringList items;
        for (int i = 0; i < count(); ++i)
            items << itemText(i);
        const TMultiCompletion c = CompleteMultiItem(items, before + typed);
        if (c.Found) {
            edit->setText(c.Text);
            // The negative length selects backwards and leaves the cursor at SelStart: with a text
            // of 10 and SelStart 4, characters 4 to 9 are selected and the next key replaces them.
            edit->setSelection(int(c.Text.size()), c.SelStart - int(c.Text.size()));
            e->accept();
            m_listPickPending = false;
            return;
        }
    }
    QComboBox::keyPressEvent(e);
    m_listPickPending = false;
    // Typing into an applied search ends it, except while the type-ahead index is in use.
    if (printable && NoDropDown && m_searchActive && !LookupMode)
        SetSearchActive(false);
}

void TSearchBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    updateLook();
}

void TSearchBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    updateLook();
}

void TSearchBox::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    updateLook();
}

void TSearchBox::showPopup()
{
    if (NoDropDown && (m_clickedOnGlyph || m_userSelection))
        return;
    // Tells onActivated that an activation comes from the opened list. A later key press clears it
    // again if the list was closed without a pick.
    m_listPickPending = true;
    // After the list was opened once, typed text is no longer completed.
    m_autoComplete = false;
    if (lineEdit())
        lineEdit()->setCompleter(nullptr);
    QComboBox::showPopup();
}

void TSearchBox::onActivated(int)
{
    // The old search is ended first; a pick from the list then starts a new one, so listeners get
    // SearchChange even if a search was already active.
    if (NoDropDown && m_searchActive)
        SetSearchActive(false);
    if (m_listPickPending) {
        m_listPickPending = false;
        startSearch();
    }
}

bool TSearchBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Moves without a pressed button are swallowed; those with one pass, so text can still
            // be selected by dragging.
            if (!static_cast<QMouseEvent*>(event)->buttons())
                return true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && HandleClick(int(me->position().x())))
                return true;
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show: updateLook(); break;
        default: break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
