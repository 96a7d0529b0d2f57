#pragma once
// Tags from file names: a simple mask with placeholders ("%artist% - %title%")
// or a regular expression whose groups 1..9 are assigned to fields. The mask's
// expression describes the file name without its folder and extension; it is
// matched against the stored path ("/" separators), and neither a group nor a
// wildcard of the mask reaches across a "/". A group's value is the captured
// group itself.
#include "editing/FieldToolRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

constexpr int kFromNameFieldCount = 13;
constexpr int kFromNameGroups = 9;

struct TFromNameField {
    const char* Caption;
    const char* Placeholder;
    const char* Alias;
    const char* Column;
};
const std::array<TFromNameField, kFromNameFieldCount>& FromNameFields();
QString FromNameFieldCaption(int field);
// The field of a placeholder or alias ("%artist%", "%Interpret%", any letter
// case), -1 for none.
int FromNameFieldOfPlaceholder(const QString& placeholder);

// The default masks and expressions offered when the recent lists are empty.
QStringList DefaultFromNameMasks();
QStringList DefaultFromNameExpressions();

// The expression of a mask; mapping[n] is the field of group n + 1 (-1 for
// none). An unclosed "%" ends the scan.
QString MaskToRegex(const QString& mask, std::array<int, kFromNameGroups>& mapping);

// The trailing number of a track text: "1-03" gives 3, "07" 7, "CD 2" 0.
int ParseLastNumber(const QString& text);

struct TFromNamePreviewRow {
    QString FileName;
    std::array<QString, kFromNameGroups> Groups;
    bool Matched = false;
};

// The values one file name yields (playlist mode): the 13 fields in the
// order of FromNameFields(); Matched when an assigned group matched.
struct TFromNameValues {
    QString FileName;
    std::array<QString, kFromNameFieldCount> Fields;
    bool Matched = false;
};

class TTagsFromFilenameStep : public TFieldToolRun {
public:
    QString Expression;
    // Field per group 1..9, -1 for none.
    std::array<int, kFromNameGroups> Mapping = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int CommitEvery = 500;
    // Bounds of the preview.
    int PreviewRows = 300;
    int PreviewMilliseconds = 12000;

    // Sets Expression and Mapping from a mask.
    void SetMask(const QString& mask) { Expression = MaskToRegex(mask, Mapping); }
    // Assigning a field to a group clears it from every other group.
    void Assign(int group, int field);

    QString BuildSelectSQL() const;
    // The file names of the first titles in scope.
    QStringList PreviewFileNames() const;
    // The groups of each name; false with error when the expression does not
    // compile.
    bool ComputePreview(const QStringList& names, QList<TFromNamePreviewRow>& rows, QString& error) const;
    // The fields of every name (nothing is written); false with error when
    // the expression does not compile.
    bool ParseNames(const QStringList& names, QList<TFromNameValues>& values, QString& error) const;
    // Raises on a write-protected library or a bad expression. Errors of
    // single titles are collected in Errors().
    void Execute();
    QStringList Errors() const { return m_errors; }
    // Writes the errors to "FileNameToTags.txt" in the data folder as UTF-16LE
    // with BOM; the path, or "" when there were none.
    QString SaveErrorLog() const;
    static QString ErrorLogPath();

private:
    QStringList m_errors;
};
