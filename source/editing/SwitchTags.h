#pragma once
// Tag switching: for each of seven fields (artist, album, title, genre,
// orchestra, conductor, composer) the field of the same title that supplies
// its new value. Moves titles to other artists and albums and changes title
// fields as preview changes; a cancelled run leaves the library as before it
// (unless it already renewed the transaction past 1000 changed titles).
#include "editing/FieldToolRun.h"

#include <QList>
#include <QString>

#include <array>

constexpr int kSwitchFieldCount = 7;
using TSwitchValues = std::array<QString, kSwitchFieldCount>;
using TSwitchMapping = std::array<int, kSwitchFieldCount>;

struct TSwitchField {
    const char* Column;
    const char* Caption;
};
const std::array<TSwitchField, kSwitchFieldCount>& SwitchFields();
QString SwitchFieldCaption(int row);
// The item text of the choice lists: the caption in angle brackets.
QString SwitchFieldItem(int row);

TSwitchMapping IdentitySwitchMapping();
bool IsIdentityMapping(const TSwitchMapping& mapping);
// Row r takes the value of the field that the mapping names.
TSwitchValues ApplySwitch(const TSwitchMapping& mapping, const TSwitchValues& values);

class TSwitchTagsStep : public TFieldToolRun {
public:
    TSwitchMapping Mapping = IdentitySwitchMapping();
    // Changed titles between the renewals of the explorer's transaction.
    int RenewAfter = 1000;

    QString BuildSelectSQL(int limit) const;
    // The stored values of the first titles (at most limit).
    QList<TSwitchValues> LoadPreview(bool& complete, int limit = 50) const;
    // Raises on a write-protected library. A cancelled run rolls its own
    // rows back unless a renewal already made them durable.
    void Execute();
    bool RolledBack() const { return m_rolledBack; }

private:
    bool m_rolledBack = false;
};
