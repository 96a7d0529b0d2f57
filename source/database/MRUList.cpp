/*
 * Keeps a short list of texts, newest first, between the settings store and its user. The
 * constructor loads it, Add changes only memory, and Save, DeleteAt or the destructor write it
 * back. Trim enforces the maximum and tells the listeners.
 */
#include "database/MRUList.h"

#include "core/Logging.h"
#include "database/DBRegistry.h"

namespace {

// Control characters go too, since isSpace does not cover all of them.
bool IsTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString TrimText(const QString& s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && IsTrimmed(s.at(from)))
        ++from;
    while (to > from && IsTrimmed(s.at(to - 1)))
        --to;
    return s.mid(from, to - from);
}

bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TMRUList::TMRUList(const QString& section, int maxCount, bool trim, TRemoveHandler onRemove)
    : OnRemove(std::move(onRemove)), m_section(section), m_trim(trim)
{
    // The maximum must be set before Load, which limits its reading by it. OnItemsChanged is still
    // empty then, so loading notifies nobody.
    SetMaxCount(maxCount);
    Load();
}

TMRUList::~TMRUList()
{
    // An exception leaving a destructor would end the program. Save trims first and so may still
    // call both handlers; whatever they refer to must outlive the list.
    try {
        Save(true);
    } catch (const std::exception& e) {
        LogException("TMRUList", QStringLiteral("Saving %1").arg(m_section), &e);
    }
}

void TMRUList::SetMaxCount(int count)
{
    m_max = qBound(0, count, 50);
}

void TMRUList::Load()
{
    m_items.clear();
    const int count = qMin(TDBRegistry::ReadInteger(m_section, QStringLiteral("Count"), 0), m_max);
    bool emptySeen = false;
    for (int n = 1; n <= count; ++n) {
        QString text = TDBRegistry::ReadString(m_section, QStringLiteral("Item%1").arg(n), QString());
        if (m_trim)
            text = TrimText(text);
        if (text.isEmpty()) {
            // One empty entry may survive, as the user left it.
            if (emptySeen)
                continue;
            emptySeen = true;
        }
        m_items << text;
    }
    Trim();
}

void TMRUList::Trim()
{
    while (m_items.size() > m_max) {
        // The handler gets a reference to the entry while it is still in the list, so it must not
        // change the list itself.
        if (OnRemove)
            OnRemove(this, m_items.last());
        m_items.removeLast();
    }
    if (OnItemsChanged)
        OnItemsChanged(m_items);
}

void TMRUList::Add(const QString& text)
{
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (SameText(m_items.at(i), text))
            m_items.removeAt(i);
    m_items.insert(0, text);
    Trim();
}

void TMRUList::Save(bool trimFirst)
{
    if (trimFirst)
        Trim();
    TDBRegistry::WriteInteger(m_section, QStringLiteral("Count"), int(m_items.size()));
    // Items stored beyond the new Count stay behind, but Load never reads past Count.
    for (int i = 1; i <= qMin(int(m_items.size()), m_max); ++i)
        TDBRegistry::WriteString(m_section, QStringLiteral("Item%1").arg(i), m_items.at(i - 1));
}

void TMRUList::DeleteAt(int index)
{
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
    Save(false);
}
