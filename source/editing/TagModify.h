#pragma once
// Tag modification: a regular expression picks a piece of one field of a
// title, the piece goes into another field (set, appended, inserted, or
// substituted for a match), and the source field can be rewritten at the same
// time. The pure computation (ApplyModification) and the presets stand on
// their own; TTagModifyStep runs it over the titles of a scope and writes
// preview changes through the merge engine.
#include "editing/FieldToolRun.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class TPcreRegex;

// Fields 0..13: artist, album, title, track number, conductor, composer,
// orchestra, remix artist, genre, year, file name, file name without path,
// comment, album artist.
constexpr int kModifyFieldCount = 14;
using TModifyValues = std::array<QString, kModifyFieldCount>;

struct TModifyField {
    const char* Column;
    const char* Caption; // German source text
    bool Target;
};
const std::array<TModifyField, kModifyFieldCount>& ModifyFields();
// The caption in the language in use (field 11 with " (ohne Pfad)").
QString ModifyFieldCaption(int field);

struct TTagModifyOptions {
    int SourceField = 2;
    int TargetField = 3;
    QString RegexSource = QStringLiteral("^([0-9]+)[\\s_\\-:]*(.*)$");
    bool UsePart = true;
    QString RegexPart = QStringLiteral("$1");
    bool ModifySource = true;
    QString RegexReplace = QStringLiteral("$2");
    // 0 set, 1 append, 2 insert before, 3 replace the target expression's
    // match, 4 leave the target alone.
    int TargetOption = 0;
    QString RegexTarget;
    QString Separator = QStringLiteral(" ");
};

struct TModifyPreset {
    int Id;
    const char* Caption;
    const char* Source;
    bool UsePart;
    const char* Part;
    bool Rewrite;
    const char* Rewrite_;
    int TargetOption; // -1: unchanged
};
// The presets in the order of their ids' table (id 0 is user-defined).
const QList<TModifyPreset>& ModifyPresets();
// Sets the expressions and switches of a preset; false for an unknown id.
bool ApplyModifyPreset(int id, TTagModifyOptions& options);

// The compiled expressions of one set of options.
class TTagModifier {
public:
    explicit TTagModifier(const TTagModifyOptions& options);
    ~TTagModifier();
    // The source expression (and the target expression for option 3) compile
    // and run on the text "Interpret"; false with Error() otherwise.
    bool Validate();
    QString Error() const { return m_error; }
    // 0 source, 3 target: which expression failed.
    int ErrorBox() const { return m_errorBox; }
    TModifyValues Apply(const TModifyValues& old);

private:
    TTagModifyOptions m_options;
    std::unique_ptr<TPcreRegex> m_source, m_target;
    QString m_error;
    int m_errorBox = -1;
};

// The new values of one title.
TModifyValues ApplyModification(const TTagModifyOptions& options, const TModifyValues& old);

struct TModifyPreviewRow {
    int TrackId = -1;
    TModifyValues Old, New;
    bool Changed() const { return Old != New; }
};

class TTagModifyStep : public TFieldToolRun {
public:
    TTagModifyOptions Options;
    int CommitEvery = 500;

    QString BuildSelectSQL(int limit) const;
    // The first 1000 titles (complete: whether they are all of them), with the
    // new values computed.
    QList<TModifyPreviewRow> LoadPreview(bool& complete, int limit = 1000);
    // Raises on a write-protected library or an invalid expression.
    void Execute();

    static TModifyValues ReadValues(TDebugAdoQuery& row);

private:
    void ProcessTitle(TMerge& merge, TDebugAdoQuery& row, TTagModifier& modifier);
};
