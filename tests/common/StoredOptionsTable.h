#pragma once
// Checks of a window's option struct against a table of the values it keeps:
// for each field the store (settings store or the library's settings), the
// section and value name, the value an empty store gives, and another value.
// The check clears the values, loads (every field at its default), saves the
// other values (each lands under its name in its store, a settings-store
// value not in the library), and loads again (every field at the other
// value). Needs the global connection when a row is kept in the library.
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Query.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace mmktest {

enum class TOptionStore { Settings, Library };

// One field of the struct, by its member pointer (bool, int or QString).
template <class T>
struct TOptionField {
    template <class V>
    TOptionField(V T::*member)
        : Type(QMetaType::fromType<V>()),
          Get([member](const T& o) { return QVariant::fromValue(o.*member); }),
          Set([member](T& o, const QVariant& v) { o.*member = v.value<V>(); })
    {
        static_assert(std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, QString>);
    }
    QMetaType Type;
    std::function<QVariant(const T&)> Get;
    std::function<void(T&, const QVariant&)> Set;
};

template <class T>
struct TOptionRow {
    TOptionStore Store;
    QString Section;
    QString Name;
    TOptionField<T> Field;
    QVariant Default;
    QVariant Changed;
    // Saved but never loaded (the window does not read it back).
    bool WrittenOnly = false;
};

// True when the library's table registry holds the value.
inline bool InLibrarySettings(const QString& section, const QString& name)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select regname from registry where regkey = ? and regname = ?");
    q->Params = {TDBRegistry::NormalizeSection(section), name.toUpper()};
    q->Open();
    return !q->IsEmpty();
}

// Removes the value from both stores.
inline void ClearStoredOption(const QString& section, const QString& name)
{
    RegistryDeleteValue(section, name);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("delete from registry where regkey = ? and regname = ?");
    q->Params = {TDBRegistry::NormalizeSection(section), name.toUpper()};
    q->ExecSQL();
}

template <class T>
void ClearStoredOptions(const std::vector<TOptionRow<T>>& rows)
{
    for (const TOptionRow<T>& r : rows)
        ClearStoredOption(r.Section, r.Name);
}

// A table value in the field's own type.
template <class T>
QVariant AsFieldValue(const TOptionRow<T>& row, const QVariant& value)
{
    QVariant v = value;
    v.convert(row.Field.Type);
    return v;
}

template <class T>
void ExpectOption(const T& options, const TOptionRow<T>& row, const QVariant& expected, const char* when)
{
    const QVariant actual = row.Field.Get(options);
    EXPECT_EQ(actual, AsFieldValue(row, expected))
        << when << ": " << row.Name.toStdString() << " is " << actual.toString().toStdString();
}

// The value as stored, read from the row's own store; a value that is not
// there reads as something other than Changed.
template <class T>
void ExpectStoredOption(const TOptionRow<T>& row)
{
    const bool library = row.Store == TOptionStore::Library;
    const std::string name = row.Name.toStdString();
    const QVariant changed = AsFieldValue(row, row.Changed);
    if (row.Field.Type == QMetaType::fromType<bool>()) {
        const bool v = changed.toBool();
        EXPECT_EQ(library ? TDBRegistry::ReadDBBool(row.Section, row.Name, !v) : RegistryReadBoolDefault(row.Section, row.Name, !v), v)
            << name;
    } else if (row.Field.Type == QMetaType::fromType<int>()) {
        const int v = changed.toInt();
        EXPECT_EQ(library ? TDBRegistry::ReadDBInteger(row.Section, row.Name, v + 1)
                          : RegistryReadIntegerDefault(row.Section, row.Name, v + 1),
                  v)
            << name;
    } else {
        const QString v = changed.toString();
        const QString missing = v + QStringLiteral("?");
        EXPECT_EQ(library ? TDBRegistry::ReadDBString(row.Section, row.Name, missing)
                          : RegistryReadStringDefault(row.Section, row.Name, missing),
                  v)
            << name;
    }
    if (!library) {
        EXPECT_FALSE(InLibrarySettings(row.Section, row.Name)) << name << " belongs to the settings store alone";
    }
}

template <class T>
void ExpectOptionsRoundTrip(const std::vector<TOptionRow<T>>& rows, const std::function<T()>& load,
                            const std::function<void(const T&)>& save)
{
    ClearStoredOptions(rows);
    const T empty = load();
    for (const TOptionRow<T>& r : rows)
        if (!r.WrittenOnly)
            ExpectOption(empty, r, r.Default, "empty store");
    T changed;
    for (const TOptionRow<T>& r : rows)
        r.Field.Set(changed, r.Changed);
    save(changed);
    for (const TOptionRow<T>& r : rows)
        ExpectStoredOption(r);
    const T again = load();
    for (const TOptionRow<T>& r : rows)
        if (!r.WrittenOnly)
            ExpectOption(again, r, r.Changed, "after saving");
}

} // namespace mmktest
