#pragma once
// The state of the main window's actions and named menu entries: enabled,
// visible, checked, caption, hint, image, Tag and (for menu entries) the
// action an entry is bound to. The window shows it; the rules of
// EnableActions, UpdateCommitActions and the read-only mode set it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TItemState {
    QString Name;
    bool IsAction = false;
    QString Category; // actions only
    QString Caption;  // German source text; empty for an entry that shows its action's
    QString Hint;
    int ImageIndex = -1;
    int Tag = 0;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    QString BoundAction; // menu entries: the action shown and run
    int SubItems = 0;    // menu entries: run-time sub-entries (libraries, tools …)
    bool Dirty = true;   // changed since the window last showed it
};

class TActionSet {
public:
    // The catalogue's actions and named menu entries in their design state.
    TActionSet();

    int Count() const { return int(m_items.size()); }
    TItemState& At(int i) { return m_items[size_t(i)]; }
    const TItemState& At(int i) const { return m_items[size_t(i)]; }
    // Index of a name; -1 when the catalogue has none.
    int IndexOf(const QString& name) const { return m_index.value(name, -1); }
    bool Has(const QString& name) const { return m_index.contains(name); }
    // The item; an unknown name yields a scratch item, so that a rule naming
    // an object of a later subsystem changes nothing.
    TItemState& Item(const QString& name);
    const TItemState& Item(const QString& name) const;

    void SetEnabled(const QString& name, bool on);
    void SetVisible(const QString& name, bool on);
    void SetChecked(const QString& name, bool on);
    void SetCaption(const QString& name, const QString& caption);
    void SetHint(const QString& name, const QString& hint);
    void SetImage(const QString& name, int image);
    void SetTag(const QString& name, int tag);
    void Bind(const QString& entry, const QString& action);
    bool Enabled(const QString& name) const { return Item(name).Enabled; }

    // An entry as shown: its own caption or that of its action; enabled and
    // visible only while its action is.
    QString ShownCaption(const QString& name) const;
    bool ShownEnabled(const QString& name) const;
    bool ShownVisible(const QString& name) const;
    // The same for an entry's state and that of its action (nullptr when it
    // is bound to none), for a caller that holds both.
    static bool ShownEnabled(const TItemState& s, const TItemState* bound);
    static bool ShownVisible(const TItemState& s, const TItemState* bound);

    // Actions only, in catalogue order.
    QStringList ActionNames() const;
    // Recorded enabled states of every action (the form-input switch).
    QList<bool> ActionEnabledStates() const;
    void RestoreActionEnabledStates(const QList<bool>& states);
    void ClearDirty();

private:
    std::vector<TItemState> m_items;
    QHash<QString, int> m_index;
    TItemState m_scratch;
};
