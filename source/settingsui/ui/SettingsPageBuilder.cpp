/*
 * Builds the pages of the settings form from code, using two stacks: the parent widgets and the
 * layouts that new controls go into. A call to page() resets both stacks and must come before
 * anything is added. Groups push onto both, rows onto the layout stack only, and the matching end
 * calls pop them. Named controls are also entered in the form's control table, so they can be
 * found by name later. extras() uses the same methods to generate controls from the settings
 * bindings table.
 */
#include "settingsui/ui/SettingsPageBuilder.h"

#include "core/Translator.h"
#include "core/ui/SmallControls.h"
#include "settingsui/SettingsBindings.h"
#include "settingsui/SettingsPages.h"
#include "settingsui/ui/ColourBox.h"
#include "settingsui/ui/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TSettingsForm");
} // namespace

// Only a reference to the form is kept, so the form must outlive the builder.
TPageBuilder::TPageBuilder(TSettingsForm& form) : m_form(form) {}

QWidget* TPageBuilder::current() const { return m_parents.isEmpty() ? nullptr : m_parents.last(); }

// Needs a non-empty stack, so page() has to run first; current() alone copes with having no page.
QBoxLayout* TPageBuilder::layout() const { return m_layouts.last(); }

void TPageBuilder::add(QWidget* w, const char* name)
{
    // A null or empty name still places the widget, but leaves it out of the control table.
    if (name && *name) {
        w->setObjectName(QLatin1String(name));
        m_form.m_controls.insert(QLatin1String(name), w);
    }
    layout()->addWidget(w);
}

QWidget* TPageBuilder::page(const char* key, const char* panelName)
{
    m_page = new QWidget(m_form.m_details);
    m_page->setObjectName(QLatin1String(panelName));
    m_form.m_controls.insert(QLatin1String(panelName), m_page);
    auto* l = new QVBoxLayout(m_page);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    // Replacing both stacks drops any group or row left open on the previous page.
    m_parents = {m_page};
    m_layouts = {l};
    TSettingsForm::TPage p;
    const QList<TSettingsPageDef>& defs = SettingsPageDefs();
    // The page is tied to its definition by index. With no matching key, Def keeps its default;
    // with duplicate keys, the last match wins.
    for (int i = 0; i < defs.size(); ++i)
        if (QLatin1String(defs[i].Key) == QLatin1String(key))
            p.Def = i;
    p.Panel = m_page;
    m_form.m_pages.append(p);
    m_form.m_detailsLayout->addWidget(m_page);
    m_page->setVisible(false);
    return m_page;
}

// Unlike controls, a group gets only an object name and is not entered in the control table.
QGroupBox* TPageBuilder::group(const QString& caption, const char* name)
{
    auto* g = new QGroupBox(caption, current());
    if (name)
        g->setObjectName(QLatin1String(name));
    layout()->addWidget(g);
    auto* l = new QVBoxLayout(g);
    l->setSpacing(4);
    m_parents.append(g);
    m_layouts.append(l);
    return g;
}

void TPageBuilder::endGroup()
{
    // Rows still open inside the group are closed first, without their trailing stretch. With
    // page, group and row layouts stacked, this drops the row, then the step below drops the
    // group, leaving the page. The page's own layout is never removed.
    while (m_layouts.size() > 1 && !qobject_cast<QVBoxLayout*>(m_layouts.last()))
        m_layouts.removeLast();
    if (m_parents.size() > 1) {
        m_parents.removeLast();
        m_layouts.removeLast();
    }
}

// A row adds no parent widget, so its controls are still created as children of the enclosing
// group or page.
void TPageBuilder::row()
{
    auto* r = new QHBoxLayout();
    r->setSpacing(6);
    layout()->addLayout(r);
    m_layouts.append(r);
}

void TPageBuilder::endRow()
{
    // Does nothing unless a row is on top. The stretch takes up the spare width and keeps the
    // controls to the left.
    if (auto* r = qobject_cast<QHBoxLayout*>(m_layouts.last())) {
        r->addStretch(1);
        m_layouts.removeLast();
    }
}

void TPageBuilder::stretch() { layout()->addStretch(1); }

// The spacing follows the direction of the current layout: horizontal inside a row, vertical
// otherwise.
void TPageBuilder::indent(int pixels) { layout()->addSpacing(pixels); }

QCheckBox* TPageBuilder::check(const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, current());
    add(c, name);
    return c;
}

QRadioButton* TPageBuilder::radio(const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, current());
    add(r, name);
    return r;
}

QLabel* TPageBuilder::label(const QString& text, const char* name)
{
    auto* l = new QLabel(text, current());
    // Text wraps only when the label stands in a column; inside a row it stays on one line.
    l->setWordWrap(!qobject_cast<QHBoxLayout*>(layout()));
    add(l, name);
    return l;
}

QLineEdit* TPageBuilder::edit(const char* name, const QString& labelText, int width)
{
    // Joins a row the caller has already opened, otherwise opens and closes one of its own. This
    // lets several fields share a line.
    const bool own = !qobject_cast<QHBoxLayout*>(layout());
    if (own)
        row();
    if (!labelText.isEmpty())
        label(labelText);
    auto* e = new QLineEdit(current());
    if (width > 0)
        e->setFixedWidth(width);
    else
        e->setMinimumWidth(260);
    add(e, name);
    if (own)
        endRow();
    return e;
}

QLineEdit* TPageBuilder::number(const char* name, const QString& labelText, int width, const QString& unit)
{
    const bool own = !qobject_cast<QHBoxLayout*>(layout());
    if (own)
        row();
    if (!labelText.isEmpty())
        label(labelText);
    auto* e = new QLineEdit(current());
    e->setFixedWidth(width);
    // The field is a plain line edit that accepts any text here; the property marks it as numeric
    // for other code.
    e->setProperty("mmkNumberField", true);
    add(e, name);
    if (!unit.isEmpty())
        label(unit);
    if (own)
        endRow();
    return e;
}

QComboBox* TPageBuilder::combo(const char* name, const QString& labelText, const QStringList& items, bool editable, int width)
{
    const bool own = !qobject_cast<QHBoxLayout*>(layout());
    if (own)
        row();
    if (!labelText.isEmpty())
        label(labelText);
    auto* c = new TZQTNTAutosizeCombobox(current());
    c->setEditable(editable);
    c->addItems(items);
    // A width of 0 means no fixed width, just a minimum: 360 if editable, 200 if not.
    if (width > 0)
        c->setFixedWidth(width);
    else
        c->setMinimumWidth(editable ? 360 : 200);
    add(c, name);
    if (own)
        endRow();
    return c;
}

TMkTrackBar* TPageBuilder::slider(const char* name, int lo, int hi, int width)
{
    auto* s = new TMkTrackBar(Qt::Horizontal, current());
    s->setRange(lo, hi);
    s->setFixedWidth(width);
    add(s, name);
    return s;
}

QPushButton* TPageBuilder::button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, current());
    // Keeps Enter in a dialog from pressing this button just because it has focus.
    b->setAutoDefault(false);
    const bool own = !qobject_cast<QHBoxLayout*>(layout());
    if (own)
        row();
    add(b, name);
    if (own)
        endRow();
    return b;
}

QPlainTextEdit* TPageBuilder::memo(const char* name, int height)
{
    auto* m = new QPlainTextEdit(current());
    m->setFixedHeight(height);
    // Tab moves to the next control instead of inserting a tab character.
    m->setTabChangesFocus(true);
    add(m, name);
    return m;
}

QListWidget* TPageBuilder::list(const char* name, int height)
{
    auto* l = new QListWidget(current());
    l->setFixedHeight(height);
    add(l, name);
    return l;
}

QKeySequenceEdit* TPageBuilder::hotKey(const char* name, const QString& labelText)
{
    row();
    auto* l = label(labelText);
    l->setMinimumWidth(180);
    auto* e = new QKeySequenceEdit(current());
    // A hot key is one key chord: a second chord typed replaces the first.
    QObject::connect(e, &QKeySequenceEdit::keySequenceChanged, e, [e](const QKeySequence& seq) {
        // Typing Ctrl+K then Ctrl+L gives a count of 2, and only Ctrl+L is kept. Setting it emits
        // the signal again, but with a count of 1, so the recursion stops there.
        if (seq.count() > 1)
            e->setKeySequence(QKeySequence(seq[seq.count() - 1]));
    });
    e->setFixedWidth(180);
    add(e, name);
    endRow();
    return e;
}

TColourBox* TPageBuilder::colour(const char* name, const QString& labelText)
{
    row();
    auto* l = label(labelText);
    l->setMinimumWidth(220);
    auto* c = new TColourBox(current());
    c->setFixedWidth(170);
    add(c, name);
    endRow();
    return c;
}

void TPageBuilder::extras(const char* pageKey)
{
    bool opened = false;
    for (const TSettingBinding& b : SettingBindings()) {
        // Bindings without a caption get no generated control. The keys are compared by content,
        // not by pointer.
        if (!b.Caption || QLatin1String(b.Page) != QLatin1String(pageKey))
            continue;
        // The group is created at the first match, so a page without extra settings shows no empty
        // box.
        if (!opened) {
            group(Tr("Weitere Einstellungen"), (QByteArray("gbMore") + pageKey).constData());
            opened = true;
        }
        // Held in a local so that the pointers from constData() stay valid through the switch.
        const QByteArray name = b.firstControl().toLatin1();
        const QString caption = Tr(b.Caption);
        switch (b.Kind) {
        case TBindKind::Check:
            check(name.constData(), caption);
            break;
        case TBindKind::Spin: {
            row();
            label(caption);
            auto* s = new QSpinBox(current());
            s->setRange(b.Low, b.High);
            s->setMinimumWidth(90);
            add(s, name.constData());
            endRow();
            break;
        }
        case TBindKind::Combo:
        case TBindKind::ComboText: {
            QStringList items;
            if (b.Items) {
                // Combo entries are translated as one string before splitting, so a translation
                // must keep the bars and their order: "A|B" gives two entries. ComboText entries
                // are used untranslated, in an editable box.
                const QString text = b.Kind == TBindKind::Combo ? Tr(b.Items) : QString::fromUtf8(b.Items);
                items = text.split(QLatin1Char('|'));
            }
            combo(name.constData(), caption, items, b.Kind == TBindKind::ComboText, 0);
            break;
        }
        default: {
            QLineEdit* e = edit(name.constData(), caption);
            if (b.secret())
                e->setEchoMode(QLineEdit::Password);
            break;
        }
        }
    }
    if (opened)
        endGroup();
}
