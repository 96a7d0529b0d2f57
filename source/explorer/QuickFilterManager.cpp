/*
 * Keeps a set of named text slots and moves their texts to and from rows of the database registry,
 * all under the key m_section. Row names are built from the filter's name plus a suffix, and the
 * count row tells loading and deleting how many name and value rows belong to it. SetSection comes
 * before SetUseMRU, since the recent list's own key contains the section. A separate pair of
 * pending lists holds single values that ApplyValue can put into the slots without anything being
 * stored.
 */
#include "QuickFilterManager.h"

#include "core/FastMD5.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/MRUList.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace {

constexpr const char* kSender = "TQuickFilterManager";
// Saving, loading and deleting cut the name to this length before building row names, so a longer
// name leads all three to the same filter.
constexpr int MaxNameLength = 80;

// A negative i leaves the number out: "Jazz" with "-V" and 2 gives "Jazz-V2", with "-Count" alone
// "Jazz-Count".
QString RowName(const QString& n, const char* suffix, int i = -1)
{
    return n + QLatin1String(suffix) + (i >= 0 ? QString::number(i) : QString());
}

} // namespace

TQuickFilterManager::TQuickFilterManager() = default;
// Defined here because the header only forward-declares TMRUList, and the unique_ptr needs the
// complete type to destroy it.
TQuickFilterManager::~TQuickFilterManager() = default;

int TQuickFilterManager::AddEdit(const QString& name, const QString& caption)
{
    m_edits.append({name, caption, QString()});
    return int(m_edits.size()) - 1;
}

// Sets each slot whose name matches, ignoring case; an unknown name changes nothing. Text returns
// the first match only.
void TQuickFilterManager::SetText(const QString& editName, const QString& text)
{
    for (TEdit& e : m_edits)
        if (e.Name.compare(editName, Qt::CaseInsensitive) == 0)
            e.Text = text;
}

QString TQuickFilterManager::Text(const QString& editName) const
{
    for (const TEdit& e : m_edits)
        if (e.Name.compare(editName, Qt::CaseInsensitive) == 0)
            return e.Text;
    return {};
}

void TQuickFilterManager::SetSection(const QString& section)
{
    // Assigned before the deletion, so the new section holds even when that throws.
    m_section = section;
    try {
        RegistryDeleteKey(section);
    } catch (const std::exception& e) {
        // A settings store that cannot be written (a broken file) keeps the
        // old key; the filters themselves live in the library.
        LogException("TQuickFilterManager", QStringLiteral("SetSection(%1)").arg(section), &e);
    }
}

void TQuickFilterManager::SetUseMRU(bool on)
{
    // The old list goes first, so switching off, or on again after a section change, never keeps
    // one bound to the former key. The callback captures this, which stays valid because the class
    // cannot be copied.
    m_recent.reset();
    if (on)
        m_recent = std::make_unique<TMRUList>(QStringLiteral("MRU\\QF-") + m_section, 30, true,
                                              [this](TMRUList*, const QString& text) { DeleteFilter(text); });
}

// Empty slots are left out: Artist "Abba", Year empty and Title "SOS" give "Artist: Abba, Title:
// SOS".
QString TQuickFilterManager::GetDescription() const
{
    QStringList parts;
    for (const TEdit& e : m_edits)
        if (!e.Text.isEmpty())
            parts << e.Caption + QStringLiteral(": ") + e.Text;
    QString d = parts.join(QStringLiteral(", ")).trimmed();
    // Only a comma typed at the end of the last text can stand here, as join adds none after the
    // last part; one is removed.
    if (d.endsWith(QLatin1Char(',')))
        d.chop(1);
    return d;
}

// Hashes the upper-cased description, so texts that differ only in case share a key. Captions are
// part of it, so renaming one changes the key. With all slots empty the key is empty too, not the
// hash of an empty text.
QByteArray TQuickFilterManager::GetFilterKey() const
{
    const QString d = GetDescription();
    if (d.isEmpty())
        return {};
    TFastMD5 md5;
    md5.UpdateWideString(d.toUpper());
    return md5.DigestHex();
}

bool TQuickFilterManager::save(const QString& n, const QString& displayText)
{
    TDBRegistry::WriteDBString(m_section, RowName(n, "-00"), displayText);
    TDBRegistry::WriteDBInteger(m_section, RowName(n, "-ts"), int(std::floor(DatabaseNow())));
    for (int i = 0; i < m_edits.size(); ++i) {
        TDBRegistry::WriteDBString(m_section, RowName(n, "-V", i), m_edits.at(i).Text);
        TDBRegistry::WriteDBString(m_section, RowName(n, "-N", i), m_edits.at(i).Name);
    }
    // Written after the values: if a write throws while a new filter is saved, no count row exists
    // yet and LoadFilter treats the filter as absent.
    TDBRegistry::WriteDBInteger(m_section, RowName(n, "-Count"), int(m_edits.size()));
    m_currentName = n;
    return true;
}

bool TQuickFilterManager::SaveFilterAs(const QString& name, const QString& displayText)
{
    const QString n = name.left(MaxNameLength);
    if (n.trimmed().isEmpty())
        return false;
    // A blank display text falls back to the shortened name.
    const QString display = displayText.trimmed().isEmpty() ? n : displayText;
    bool ok = false;
    try {
        ok = save(n, display);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Save Filter: (%1, %2").arg(name, displayText), &e);
        // The second try writes the same slots under a fixed display text; an exception from this
        // one reaches the caller.
        ok = save(n, QStringLiteral("unsaved filter"));
    }
    if (ok && m_recent) {
        m_recent->Add(n);
        m_recent->Save(true);
    }
    return ok;
}

bool TQuickFilterManager::SaveFilterPrompt()
{
    // The prompt starts with the name last saved or loaded, so confirming it unchanged overwrites
    // that filter.
    QString name = m_currentName;
    if (!InputQuery(QCoreApplication::translate("TQuickFilterManager", "Filter speichern"),
                    QCoreApplication::translate("TQuickFilterManager", "Bitte geben Sie einen Namen für den Filter ein:"), name))
        return false;
    return SaveFilterAs(name, name);
}

bool TQuickFilterManager::LoadFilter(const QString& name)
{
    const QString n = name.left(MaxNameLength);
    const int count = TDBRegistry::ReadDBInteger(m_section, RowName(n, "-Count"), 0);
    // A missing count row reads as 0; the slots, the current name and the recent list then stay as
    // they were.
    if (count == 0)
        return false;
    // Values find their slot by the stored edit name, not by position, so slots may be registered
    // in another order than when saving. A slot without a stored row keeps its present text.
    for (int i = 0; i < count; ++i) {
        const QString editName = TDBRegistry::ReadDBString(m_section, RowName(n, "-N", i), QString());
        const QString value = TDBRegistry::ReadDBString(m_section, RowName(n, "-V", i), QString());
        for (TEdit& e : m_edits)
            if (!editName.isEmpty() && e.Name.compare(editName, Qt::CaseInsensitive) == 0)
                e.Text = value;
    }
    m_currentName = n;
    if (m_recent) {
        m_recent->Add(n);
        m_recent->Save(true);
    }
    return false;
}

void TQuickFilterManager::DeleteFilter(const QString& name)
{
    const QString n = name.left(MaxNameLength).toUpper();
    const int count = TDBRegistry::ReadDBInteger(m_section, RowName(n, "-Count"), 0);
    if (count == 0)
        return;
    // The stored count decides which rows go, not the present number of slots: a count of 2 gives
    // three fixed rows and four numbered ones.
    QStringList rows = {RowName(n, "-Count"), RowName(n, "-00"), RowName(n, "-TS")};
    for (int i = 0; i < count; ++i)
        rows << RowName(n, "-V", i) << RowName(n, "-N", i);
    // Exact names: "%" or "_" in a filter name touch no other filter.
    for (const QString& row : rows)
        TDBRegistry::DeleteDBValue(m_section, row);
}

QList<QPair<QString, QString>> TQuickFilterManager::SavedFilters() const
{
    QList<QPair<QString, QString>> r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Each filter has exactly one count row, so this finds every filter once. The section is
    // normalized here because the query goes to the table directly.
    q->SQL = QStringLiteral("select regname from registry where regkey = ? and regname like '%-COUNT' order by regname");
    q->Params = {TDBRegistry::NormalizeSection(m_section)};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString row = q->Fields(0)->AsString();
        // Cuts the six characters of "-COUNT": "JAZZ-COUNT" becomes "JAZZ". That name also serves
        // as display text if the "-00" row is missing.
        const QString n = row.left(row.size() - 6);
        r.append({n, TDBRegistry::ReadDBString(m_section, RowName(n, "-00"), n)});
    }
    return r;
}

// The two lists grow together, so one index addresses both; it is valid until ClearValues.
int TQuickFilterManager::AddValue(const QString& editName, const QString& value)
{
    m_pendingNames << editName;
    m_pendingValues << value;
    return int(m_pendingNames.size()) - 1;
}

void TQuickFilterManager::ClearValues()
{
    m_pendingNames.clear();
    m_pendingValues.clear();
}

void TQuickFilterManager::ApplyValue(int index)
{
    if (index < 0 || index >= m_pendingNames.size())
        return;
    // Slots with another name are emptied, so the applied value is the only filter left. An index
    // out of range has already returned with the slots untouched.
    for (TEdit& e : m_edits)
        e.Text = e.Name.compare(m_pendingNames.at(index), Qt::CaseInsensitive) == 0 ? m_pendingValues.at(index) : QString();
}
