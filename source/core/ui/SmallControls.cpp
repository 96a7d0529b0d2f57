/*
 * Implements the shared small widgets on top of Qt's own classes. The combo boxes measure their
 * entries whenever the list opens. The suggestion edit turns typed text into a completed word
 * whose added tail is selected, so the selection itself is the pending state. Both sliders set
 * their value before handing the press to QSlider, and both obey one static switch. The
 * quick-search panel needs its items added in a fixed order, then their visibility loaded, then
 * Arrange run with the width at hand.
 */
#include "core/Logging.h"
#include "core/ui/SmallControls.h"

#include "core/Errors.h"
#include "core/Registry.h"
#include "core/UnicodeCompare.h"
#include "core/ui/FormScaling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace {
// Sets the word bounds for wordStart and GetCurrentWord and decides whether Enter adds a blank, so
// a change here moves all three.
bool isDelimiter(QChar c)
{
    return QStringLiteral(" ()+,/~").contains(c);
}
} // namespace

int AdjustComboDropDownWidth(QComboBox* combo)
{
    if (!combo)
        return 0;
    const QFontMetrics fm(combo->font());
    int reserve = fm.horizontalAdvance(QStringLiteral("  "));
    if (combo->count() > combo->maxVisibleItems())
        reserve += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int wanted = combo->width();
    for (int i = 0; i < combo->count(); ++i)
        wanted = std::max(wanted, reserve + fm.horizontalAdvance(combo->itemText(i)));
    if (combo->width() >= wanted) {
        // An earlier call with longer entries may have left a larger minimum on the view, so it is
        // set back even when nothing needs widening.
        combo->view()->setMinimumWidth(combo->width());
        return combo->width();
    }
    const QPoint corner = combo->mapToGlobal(QPoint(0, 0));
    // One pixel inside the corner, so that the point belongs to the combo box itself. No screen is
    // found when the corner lies outside them all.
    QScreen* s = QGuiApplication::screenAt(corner + QPoint(1, 1));
    if (!s)
        s = QGuiApplication::primaryScreen();
    int width = wanted;
    if (s) {
        const QRect g = s->geometry();
        // With the corner at x 1800 on a screen from 0 to 1920 the limit is 1920 - 1800 - 4 = 116,
        // so a wanted width of 180 becomes 116.
        width = std::min(wanted, g.left() + g.width() - corner.x() - 4);
    }
    // Close to the screen edge the limit can fall below the combo box's own width or even below
    // zero; the own width wins then.
    width = std::max(width, combo->width());
    combo->view()->setMinimumWidth(width);
    return width;
}

void TZQTNTAutosizeCombobox::showPopup()
{
    // Has to run before the base call, which lays out the popup from the view's minimum width.
    AdjustComboDropDownWidth(this);
    QComboBox::showPopup();
}

TROComboBox::TROComboBox(QWidget* parent) : TZQTNTAutosizeCombobox(parent)
{
    // The edit is a sibling of the combo box, not its child: a child would vanish together with
    // the combo box when SetReadOnly hides it.
    m_edit = new QLineEdit(parent);
    m_edit->hide();
    m_edit->setReadOnly(true);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, pal.color(QPalette::Disabled, QPalette::Text));
    m_edit->setPalette(pal);
}

// Swaps the two widgets. Place, anchors and text are copied only when switching on, so a later
// change of the combo box reaches the edit with the next SetReadOnly(true).
void TROComboBox::SetReadOnly(bool on)
{
    m_readOnly = on;
    if (!m_edit)
        return;
    if (on) {
        // Follows a combo box that has moved to another parent since construction. setParent hides
        // the edit, so the visibility is set last.
        m_edit->setParent(parentWidget());
        m_edit->setGeometry(geometry());
        SetAnchors(m_edit, GetAnchors(this));
        m_edit->setText(currentText());
    }
    setVisible(!on);
    m_edit->setVisible(on);
}

// --- TSuggestEdit --------------------------------------------------------------

TSuggestEdit::TSuggestEdit(QWidget* parent) : QLineEdit(parent) {}

void TSuggestEdit::SetSuggestions(const QStringList& list)
{
    QStringList copy = list;
    std::sort(copy.begin(), copy.end(), [](const QString& a, const QString& b) { return CompareTextWide(a, b) < 0; });
    // std::unique drops only neighbours, so it depends on the sort above bringing equal texts
    // together.
    copy.erase(std::unique(copy.begin(), copy.end(), [](const QString& a, const QString& b) { return SameTextWide(a, b); }),
               copy.end());
    m_suggestions = copy;
}

// Walks left from the caret to the nearest delimiter. In "Bach, Jo" with the caret at 8 it stops
// at 6, because position 5 holds a blank.
int TSuggestEdit::wordStart() const
{
    const QString t = text();
    int i = cursorPosition();
    while (i > 0 && !isDelimiter(t[i - 1]))
        --i;
    return i;
}

// Looks to both sides of the caret: in "Bach, Jo" a caret at 7 still gives "Jo". Empty when
// delimiters or text ends surround the caret.
QString TSuggestEdit::GetCurrentWord() const
{
    const QString t = text();
    const int start = wordStart();
    int end = cursorPosition();
    while (end < t.size() && !isDelimiter(t[end]))
        ++end;
    return t.mid(start, end - start);
}

void TSuggestEdit::callChained()
{
    if (m_chained)
        m_chained();
}

// Replaces the word by the first suggestion that starts with it, in the suggestion's own spelling,
// and selects the part behind the caret. "Bach, Jo" with the caret at 8 and the suggestion
// "Johann" becomes "Bach, Johann", with 6 + 6 - 8 = 4 characters selected. The chained handler
// runs even when nothing matched.
void TSuggestEdit::complete()
{
    const QString word = GetCurrentWord();
    if (!word.isEmpty()) {
        // While this is off, a TypeText call reached through a signal of setText inserts its text
        // without completing again.
        m_hookOn = false;
        const int start = wordStart();
        const int caret = cursorPosition();
        for (const QString& s : m_suggestions) {
            if (s.size() >= word.size() && SameTextWide(s.left(word.size()), word)) {
                const QString t = text();
                const QString after = t.mid(start + word.size());
                setText(t.left(start) + s + after);
                setCursorPosition(caret);
                if (caret != 0)
                    setSelection(caret, int(s.size()) + start - caret);
                break;
            }
        }
        m_hookOn = true;
    }
    callChained();
}

// A pending tail is selected, so the typed text takes its place: "s" typed over the selected
// "hann" of "Johann" gives "Jos", which is then completed anew.
void TSuggestEdit::TypeText(const QString& t)
{
    if (hasSelectedText())
        del();
    insert(t);
    if (m_hookOn)
        complete();
}

void TSuggestEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Removes just the selected tail and does not complete again, or the tail would come straight
    // back. Without a selection the key goes on to QLineEdit.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && hasSelectedText()) {
        m_hookOn = false;
        del();
        m_hookOn = true;
        callChained();
        event->accept();
        return;
    }
    // Moving the caret to the end drops the selection and so accepts the word. The base class does
    // not see this Enter and emits no returnPressed; the next Enter, with nothing selected,
    // reaches it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasSelectedText()) {
        QString t = text();
        if (!t.isEmpty() && !isDelimiter(t.back()))
            setText(t + QLatin1Char(' '));
        setCursorPosition(int(text().size()));
        event->accept();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        const QString word = GetCurrentWord();
        // The lookup is exact, so the arrows step only from a word that is a complete entry. Both
        // ends of the list stop; there is no wrap-around.
        const int idx = int(m_suggestions.indexOf(word));
        const int next = key == Qt::Key_Up ? idx - 1 : idx + 1;
        if (idx < 0 || next < 0 || next >= m_suggestions.size())
            return;
        const QString entry = m_suggestions[next];
        const int start = wordStart();
        int k = cursorPosition() - start;
        // Shrinks k to the longest start, up to the caret, that old word and new entry share
        // without regard to case. From "Johann" with the caret at its end to "Jonas" k falls from
        // 6 to 2 and "nas" is selected.
        while (k > 0 && (k > entry.size() || k > word.size() ||
                         word.left(k).compare(entry.left(k), Qt::CaseInsensitive) != 0))
            --k;
        m_hookOn = false;
        const QString t = text();
        setText(t.left(start) + entry + t.mid(start + word.size()));
        setSelection(start + k, int(entry.size()) - k);
        m_hookOn = true;
        callChained();
        return;
    }
    // Control combinations are left to QLineEdit, which handles copy, paste and the like.
    if (!event->text().isEmpty() && event->text()[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        TypeText(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- TMkTrackBar ---------------------------------------------------------------

bool TMkTrackBar::UseMediaplayerScrollbar =
    RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("UseMediaplayerScrollbar"), true);

TMkTrackBar::TMkTrackBar(Qt::Orientation o, QWidget* parent) : QSlider(o, parent)
{
    // A page step of 0 keeps QSlider from moving the value by a page when the press lands beside
    // the thumb.
    setPageStep(0);
}

// Maps the point so that the thumb's middle lands on it. With a groove of 200 from 0, a thumb of
// 20 and a range of 0 to 100, start is 10 and span 180; x 100 gives 90 of 180, so 50. Points
// beyond either end give the end value.
int TMkTrackBar::ValueAt(const QPoint& p) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int handleLen = horizontal ? handle.width() : handle.height();
    const int start = (horizontal ? groove.left() : groove.top()) + handleLen / 2;
    const int span = (horizontal ? groove.width() : groove.height()) - handleLen;
    const int pos = horizontal ? p.x() : p.y();
    const int v = QStyle::sliderValueFromPosition(minimum(), maximum(), pos - start, std::max(1, span),
                                                  opt.upsideDown);
    return std::clamp(v, minimum(), maximum());
}

void TMkTrackBar::mousePressEvent(QMouseEvent* event)
{
    if (UseMediaplayerScrollbar && event->button() == Qt::LeftButton) {
        const int v = ValueAt(event->position().toPoint());
        if (v != value()) {
            // Must come before the base call: QSlider starts a drag only if the thumb is already
            // under the mouse.
            setValue(v);
            // The thumb is under the mouse now: the press goes on as a drag.
        }
    }
    QSlider::mousePressEvent(event);
}

// --- TAutoArragnePanel ---------------------------------------------------------

TControlItem::TControlItem(QWidget* edit, double percentage, int extraWidth, QWidget* button, QLabel* label)
    : Edit(edit), Label(label), Button(button), Percentage(percentage), ExtraWidth(extraWidth)
{
    // Taken from the positions at construction, so the item must be built before anything moves
    // its edit or button. Arrange uses the distance for items without extra width.
    if (button && edit)
        ButtonOffset = button->x() - edit->x();
}

TAutoArragnePanel::TAutoArragnePanel(int leftMargin, QWidget* form, int gap, int rightMargin)
    : m_left(leftMargin), m_gap(gap), m_right(rightMargin), m_form(form)
{
}

// Edits that are already destroyed are skipped through their QPointer. No exception may leave a
// destructor.
TAutoArragnePanel::~TAutoArragnePanel()
{
    try {
        SaveVisibility();
    } catch (...) {
        LogCaught();
    }
}

// Takes ownership of the item. Sizes are given for 96 pixels per inch; at 144 a distance of 2
// becomes 3.
void TAutoArragnePanel::AddItem(TControlItem* item)
{
    const int ppi = GetFormPixelsPerInch(m_form);
    if (item->Label)
        item->Label->move(item->Label->x(), MulDiv(2, ppi, 96));
    if (item->Edit) {
        const int labelBottom = item->Label ? item->Label->y() + item->Label->height() : 0;
        item->Edit->move(item->Edit->x(), labelBottom + MulDiv(2, ppi, 96));
        // The running number names the stored setting, so the second item added is "Control1".
        // Items must be added in the same order on every start, and one without an edit uses up a
        // number too.
        item->Edit->setProperty("Tag", m_count);
        if (item->Button)
            item->Button->move(item->Button->x(),
                               item->Button->property("Tag").toInt() == 99 ? item->Edit->y() : MulDiv(41, ppi, 96));
    }
    ++m_count;
    m_items.emplace_back(item);
}

// Needs the numbers AddItem gave. An edit without a stored value keeps its present state, and
// positions change only with the next Arrange.
void TAutoArragnePanel::LoadVisibility()
{
    for (auto& it : m_items)
        if (it->Edit)
            it->Edit->setVisible(RegistryReadBoolDefault(QStringLiteral("Settings/QuickSearch"),
                                                         QStringLiteral("Control%1").arg(it->Edit->property("Tag").toInt()),
                                                         !it->Edit->isHidden()));
}

void TAutoArragnePanel::SaveVisibility()
{
    try {
        for (auto& it : m_items)
            if (it->Edit)
                RegistryWriteBoolean(QStringLiteral("Settings/QuickSearch"),
                                     QStringLiteral("Control%1").arg(it->Edit->property("Tag").toInt()),
                                     !it->Edit->isHidden());
    } catch (const std::exception& e) {
        // Which fields show is a convenience: a store that cannot be written
        // must not stop the window.
        LogException("TAutoArragnePanel", QStringLiteral("SaveVisibility"), &e);
    }
}

double TAutoArragnePanel::GetFixedPercent() const
{
    double sum = 0;
    for (const auto& it : m_items)
        if (it->Edit && !it->Edit->isHidden() && it->Percentage > 0)
            sum += it->Percentage;
    if (sum > 100)
        throw EMelomark(QStringLiteral("Invalid arguments for percentage"));
    return sum;
}

int TAutoArragnePanel::GetFlexibleCount() const
{
    int n = 0;
    for (const auto& it : m_items)
        if (it->Edit && !it->Edit->isHidden() && it->Percentage <= 0)
            ++n;
    return n;
}

void TAutoArragnePanel::Arrange(int width)
{
    m_lastWidth = width;
    const int available = width - m_left - m_right;
    const int flexible = GetFlexibleCount();
    // Visible items without a percentage share the rest equally: with 80 percent fixed and two
    // such items each gets (100 - 80) / 2 / 100 = 0.1 of the available width.
    const double share = flexible > 0 ? (100.0 - GetFixedPercent()) / flexible / 100.0 : 0.0;
    int x = m_left;
    for (auto& it : m_items) {
        if (!it->Edit)
            continue;
        const bool visible = !it->Edit->isHidden();
        if (it->Label)
            it->Label->setVisible(visible);
        if (it->Button)
            it->Button->setVisible(visible);
        // Hidden items do not advance x, so the visible ones close up.
        if (!visible)
            continue;
        const int l = it->Percentage > 0 ? int(it->Percentage / 100.0 * available) : int(available * share);
        it->Edit->setGeometry(x, it->Edit->y(), l - m_gap - it->ExtraWidth, it->Edit->height());
        if (it->Label) {
            // A caption longer than its group is cut, not drawn over the next one.
            it->Label->move(x, it->Label->y());
            it->Label->resize(qMax(0, l - m_gap), it->Label->height());
        }
        // With extra width the button ends flush with its group; otherwise it keeps its original
        // distance from the edit's left side.
        if (it->Button)
            it->Button->move(it->ExtraWidth > 0 ? x + l - m_gap - it->Button->width() : x + it->ButtonOffset,
                             it->Button->y());
        x += l + it->ExtraWidth;
    }
}

// --- TMkJvxSlider --------------------------------------------------------------

TMkJvxSlider::TMkJvxSlider(Qt::Orientation o, QWidget* parent) : QSlider(o, parent)
{
    setPageStep(0);
}

// At a width of 218 and a maximum of 100, x 106 gives 100 / 200 * 100 = 50, while x 0 gives -3 and
// is clamped to the minimum.
int TMkJvxSlider::ValueAt(const QPoint& p) const
{
    const int usable = contentsRect().width() - 18;
    // Too narrow to divide by: the current value is returned, so a press changes nothing.
    if (usable <= 0)
        return value();
    const double v = double(p.x() - 6) / usable * maximum();
    return std::clamp(int(v), minimum(), maximum());
}

void TMkJvxSlider::mousePressEvent(QMouseEvent* event)
{
    if (TMkTrackBar::UseMediaplayerScrollbar && event->button() == Qt::LeftButton) {
        const int v = ValueAt(event->position().toPoint());
        if (v != value())
            setValue(v);
    }
    QSlider::mousePressEvent(event);
}

// --- TMP3ToolBar ---------------------------------------------------------------

TMP3ToolBar::TMP3ToolBar(QWidget* parent) : QToolBar(parent)
{
}

void TMP3ToolBar::TakeOverToolBar(QToolBar*& toolBar)
{
    if (!toolBar || toolBar == this)
        return;
    QToolBar* old = toolBar;
    QWidget* parent = old->parentWidget();
    // Read before the reparenting, which hides widgets; the last line brings the state back.
    const bool shown = !old->isHidden();
    setIconSize(old->iconSize());
    setToolButtonStyle(old->toolButtonStyle());
    setOrientation(old->orientation());
    setToolTip(old->toolTip());
    setProperty("Tag", old->property("Tag"));
    if (parent != parentWidget())
        setParent(parent);
    // replaceWidget hands the old layout item to the caller, who must delete it; it is null when
    // the layout did not hold the toolbar.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(old, this);
    setGeometry(old->geometry());
    SetAnchors(this, GetAnchors(old));
    // Actions owned by the old toolbar would go with it.
    const QList<QAction*> actions = old->actions();
    // The list is a copy, so removing actions does not disturb the loop. Each action leaves the
    // old toolbar first, which releases the widget of a QWidgetAction for this one.
    for (QAction* a : actions) {
        old->removeAction(a);
        if (a->parent() == old)
            a->setParent(this);
        addAction(a);
    }
    old->setParent(nullptr);
    delete old;
    toolBar = nullptr;
    setHidden(!shown);
}
