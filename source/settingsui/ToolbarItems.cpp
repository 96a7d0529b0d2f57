/*
 * Keeps the edited action records for the tool-bar dialog and the text rules that go with them.
 * The list owns its records and hands out plain pointers or indexes, so a caller first finds a
 * record by name or key and then changes it in place. The free functions are independent of the
 * list: they split a menu caption into text and key, name a category's group and decide whether a
 * caption passes a filter.
 */
#include "settingsui/ToolbarItems.h"

#include "core/MaskW.h"

#include <QCoreApplication>

// Any index out of range gives nullptr, including the -1 of IndexOf; Find passes that result
// straight in and relies on this.
TConfigItem* TConfigItemList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

// Each item has its own heap block, so the returned pointer stays valid while the vector grows. It
// ends with Clear or with the list.
TConfigItem* TConfigItemList::Add()
{
    m_items.push_back(std::make_unique<TConfigItem>());
    return m_items.back().get();
}

int TConfigItemList::IndexOf(const QString& action) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->Action.compare(action, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TConfigItem* TConfigItemList::Find(const QString& action) const { return GetItem(IndexOf(action)); }

TConfigItem* TConfigItemList::ShortcutOwner(int shortCut, const TConfigItem* except) const
{
    // 0 means "no key". Without this guard, two actions without a key would count as a clash.
    if (shortCut <= 0)
        return nullptr;
    for (const auto& it : m_items)
        if (it.get() != except && (it->ShortCut == shortCut || it->HardCodedKey == shortCut || it->OtherKeys.contains(shortCut)))
            return it.get();
    return nullptr;
}

QString CleanActionCaption(const QString& caption, QString* keyText, bool* hardCoded)
{
    // A private-use character stands in for "&&" while the single "&" are removed, then turns into
    // one "&". So "A && &B" becomes "A & B".
    const QChar placeholder(0xE000);
    QString text = caption;
    text.replace(QStringLiteral("&&"), QString(placeholder));
    text.remove(QLatin1Char('&'));
    text.replace(placeholder, QLatin1Char('&'));
    if (hardCoded)
        *hardCoded = false;
    if (keyText)
        keyText->clear();
    if (text.endsWith(QLatin1Char(')'))) {
        // Counted on the text without accelerators. "Umbenennen (F2)" has 15 characters with the
        // bracket at 11, so mid(12, 2) takes "F2", the key text becomes "F2 (*)" and the caption
        // "Umbenennen".
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            if (keyText)
                *keyText = text.mid(open + 1, text.size() - open - 2) + QStringLiteral(" (*)");
            if (hardCoded)
                *hardCoded = true;
            text = text.left(open).trimmed();
        }
    }
    return text;
}

QString GetCategoryCaption(const QString& category)
{
    // The names are only marked for translation here; the lookup happens at each call, so a static
    // table does not fix the language.
    static const struct {
        const char* Category;
        const char* Group;
    } groups[] = {
        {"CDBurn", QT_TRANSLATE_NOOP("TConfigToolbarForm", "CD Brennen")},
        {"Cleanup", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Aufräumen")},
        {"Database", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Datenbank")},
        {"EDIT", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Bearbeiten")},
        {"Extras", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Extras")},
        {"File", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Datei")},
        {"FlexFilter", QT_TRANSLATE_NOOP("TConfigToolbarForm", "FlexFilter")},
        {"Library", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Bibliotheken")},
        {"Player", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Wiedergabe")},
        {"Playlist", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Playlisten")},
        {"Rate", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Bewertung")},
        {"Search", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Suche")},
        {"Tools", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Tools")},
        {"Social", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Social Media")},
        {"VIEW", QT_TRANSLATE_NOOP("TConfigToolbarForm", "Ansicht")},
    };
    if (category.compare(QLatin1String("ITunes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("iTunes");
    for (const auto& g : groups)
        if (category.compare(QLatin1String(g.Category), Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("TConfigToolbarForm", g.Group);
    return category;
}

bool ToolbarFilterMatches(const QString& filter, const QString& caption)
{
    if (filter.isEmpty())
        return true;
    // Tried before the masks, so plain typed text finds captions without wildcards. The mask test
    // runs only when this one fails.
    if (caption.toUpper().contains(filter.toUpper()))
        return true;
    try {
        return MatchesAnyMask(filter, caption);
    } catch (...) {
        // A filter that is no valid mask lists what contains it, nothing more.
        return false;
    }
}
