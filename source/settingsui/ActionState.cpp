/*
 * Holds the current state of every action and named menu entry, filled from the catalogue at
 * construction and addressed by name. The setters share one path, Item() and then assign(), which
 * marks an item dirty only when a value really changes; the mark stays until ClearDirty. The Shown
 * functions combine a menu entry with the action it is bound to.
 */
#include "settingsui/ActionState.h"

#include "settingsui/ActionCatalog.h"

TActionSet::TActionSet()
{
    int actions = 0, entries = 0;
    const TActionDef* a = ActionCatalog(&actions);
    // The 600 is room for the menu entries, not a limit.
    m_items.reserve(size_t(actions) + 600);
    for (int i = 0; i < actions; ++i) {
        TItemState s;
        s.Name = QString::fromLatin1(a[i].Name);
        s.IsAction = true;
        s.Category = QString::fromLatin1(a[i].Category);
        s.Caption = QString::fromUtf8(a[i].Caption);
        s.Hint = QString::fromUtf8(a[i].Hint);
        s.ImageIndex = CatalogImageIndex(s.Name);
        s.Tag = CatalogDesignTag(s.Name);
        s.Enabled = CatalogDesignEnabled(s.Name);
        s.Visible = CatalogDesignVisible(s.Name);
        // The size before push_back is the new item's position. The name has to be read here,
        // before the item is moved from.
        m_index.insert(s.Name, int(m_items.size()));
        m_items.push_back(std::move(s));
    }
    const TMenuDef* m = MenuCatalog(&entries);
    for (int i = 0; i < entries; ++i) {
        const QString name = QString::fromLatin1(m[i].Name);
        // Actions were added first, so an entry that shares an action's name adds no second item;
        // of entries with equal names the first is kept.
        if (name.isEmpty() || m_index.contains(name))
            continue;
        TItemState s;
        s.Name = name;
        // A missing caption is stored as empty, which ShownCaption takes as the sign to use the
        // bound action's caption.
        s.Caption = m[i].Caption ? QString::fromUtf8(m[i].Caption) : QString();
        s.BoundAction = QString::fromLatin1(m[i].Action);
        s.ImageIndex = CatalogImageIndex(name);
        s.Tag = m[i].Tag;
        s.Visible = !m[i].Hidden;
        s.Checked = m[i].Checked;
        m_index.insert(name, int(m_items.size()));
        m_items.push_back(std::move(s));
    }
}

// An unknown name yields a freshly reset scratch item, so callers need no check and a write
// changes no listed item. That item is shared, so its reference should not be kept across calls.
TItemState& TActionSet::Item(const QString& name)
{
    const int i = m_index.value(name, -1);
    if (i < 0) {
        m_scratch = TItemState();
        return m_scratch;
    }
    return m_items[size_t(i)];
}

const TItemState& TActionSet::Item(const QString& name) const
{
    const int i = m_index.value(name, -1);
    return i < 0 ? m_scratch : m_items[size_t(i)];
}

namespace {
// Takes a pointer to member so that one comparison serves all fields. Setting the value an item
// already has leaves Dirty alone.
template <typename T> void assign(TItemState& s, T TItemState::*field, const T& value)
{
    if (s.*field != value) {
        s.*field = value;
        s.Dirty = true;
    }
}
} // namespace

void TActionSet::SetEnabled(const QString& name, bool on) { assign(Item(name), &TItemState::Enabled, on); }
void TActionSet::SetVisible(const QString& name, bool on) { assign(Item(name), &TItemState::Visible, on); }
void TActionSet::SetChecked(const QString& name, bool on) { assign(Item(name), &TItemState::Checked, on); }
void TActionSet::SetCaption(const QString& name, const QString& caption) { assign(Item(name), &TItemState::Caption, caption); }
void TActionSet::SetHint(const QString& name, const QString& hint) { assign(Item(name), &TItemState::Hint, hint); }
void TActionSet::SetImage(const QString& name, int image) { assign(Item(name), &TItemState::ImageIndex, image); }
void TActionSet::SetTag(const QString& name, int tag) { assign(Item(name), &TItemState::Tag, tag); }
// Changes this set only; CatalogShortcutOwner reads the catalogue's own binding and does not
// follow.
void TActionSet::Bind(const QString& entry, const QString& action) { assign(Item(entry), &TItemState::BoundAction, action); }

// An entry's own caption wins over that of its action. An action without a caption stays empty.
QString TActionSet::ShownCaption(const QString& name) const
{
    const TItemState& s = Item(name);
    if (!s.Caption.isEmpty() || s.IsAction || s.BoundAction.isEmpty())
        return s.Caption;
    return Item(s.BoundAction).Caption;
}

// Both sides must agree: an enabled entry bound to a disabled action shows as disabled, and the
// other way round. Only one step of binding is followed.
bool TActionSet::ShownEnabled(const TItemState& s, const TItemState* bound)
{
    return (s.IsAction || !bound) ? s.Enabled : s.Enabled && bound->Enabled;
}

bool TActionSet::ShownVisible(const TItemState& s, const TItemState* bound)
{
    return (s.IsAction || !bound) ? s.Visible : s.Visible && bound->Visible;
}

bool TActionSet::ShownEnabled(const QString& name) const
{
    const TItemState& s = Item(name);
    return ShownEnabled(s, s.BoundAction.isEmpty() ? nullptr : &Item(s.BoundAction));
}

bool TActionSet::ShownVisible(const QString& name) const
{
    const TItemState& s = Item(name);
    return ShownVisible(s, s.BoundAction.isEmpty() ? nullptr : &Item(s.BoundAction));
}

QStringList TActionSet::ActionNames() const
{
    QStringList names;
    for (const TItemState& s : m_items)
        if (s.IsAction)
            names << s.Name;
    return names;
}

// The states carry no names, only the order of the items. RestoreActionEnabledStates walks the
// same order, which stays fixed after construction.
QList<bool> TActionSet::ActionEnabledStates() const
{
    QList<bool> states;
    for (const TItemState& s : m_items)
        if (s.IsAction)
            states << s.Enabled;
    return states;
}

// The counter moves on for actions only, so menu entries do not shift the assignment. If the list
// is shorter than the number of actions, the remaining ones keep their state; only those that
// differ become dirty.
void TActionSet::RestoreActionEnabledStates(const QList<bool>& states)
{
    int k = 0;
    for (TItemState& s : m_items)
        if (s.IsAction && k < states.size())
            assign(s, &TItemState::Enabled, bool(states[k++]));
}

void TActionSet::ClearDirty()
{
    for (TItemState& s : m_items)
        s.Dirty = false;
}
