#pragma once
// The headless state beneath the user-tag selection: all user tags with the
// number of titles carrying them, the chosen tags, the cloud's scale and the
// layout of its names, and the operations of the dialog (toggle, typed names,
// new tags, reset, rename, delete). Tags chosen or typed that do not exist
// yet wait with id 0 and are created only by Commit (the dialog's OK).
#include "database/TagSupport.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

struct TCloudTag {
    QString Name;
    int Count = 0;
};

struct TCloudLabel {
    QString Name;
    int FontHeight = 12;
    QRect Rect;
    bool Chosen = false;
};

class TTagCloud {
public:
    static constexpr int kMinFont = 12;
    static constexpr int kMaxFont = 36;
    static constexpr int kFontRange = 24;
    static constexpr int kLineGap = 3;
    static constexpr int kNameGap = 7;

    // Reads all user tags with their counts from the tag store; with allowed
    // names only those (compared case-sensitively).
    void LoadFromLibrary(const QStringList& allowed = {});
    // All user tags and the libraries (never the main collection), each with
    // the number of titles carrying it: what can be renamed or deleted.
    void LoadTagsAndLibraries();
    void Setup(const QList<TCloudTag>& all, const TTagList& chosen);

    const QList<TCloudTag>& All() const { return m_all; }
    const TTagList& Chosen() const { return m_chosen; }
    bool IsChosen(const QString& name) const;
    double Scale() const { return m_scale; }
    int Smallest() const { return m_smallest; }
    int Largest() const { return m_largest; }
    // Font height of a count at a resolution.
    int FontHeight(int count, int dpi = 96) const;
    // The names laid out over a panel width; textWidth measures a name at a
    // font height. Returns the panel height through height.
    QList<TCloudLabel> Layout(int panelWidth, int dpi, const std::function<int(const QString&, int)>& textWidth,
                              const std::function<int(int)>& textHeight, int& height) const;

    // Chooses or unchooses a tag of the cloud; true when it is chosen now.
    bool Toggle(const QString& name);
    // The typed names (',', '+' and blanks separate). False with Error() for
    // an invalid name; nothing changes then.
    bool ApplyText(const QString& text);
    // Adds the names (blanks separate) as chosen tags; false with Error().
    bool AddNew(const QString& text);
    void Reset() { m_chosen.clear(); }
    // The chosen names, sorted, joined by blanks.
    QString ChosenText() const;
    // "+" for AND, "," for OR.
    QString SearchText(bool andOperator) const;
    QString Error() const { return m_error; }

    // Creates the waiting tags and resolves every id (the dialog's OK).
    void Commit();

    // Deletes the tag after the question with its count; true when deleted.
    bool DeleteTag(const QString& name);
    // The question DeleteTag asks for a count.
    static QString DeleteQuestion(const QString& name, int count);
    // Renames (or merges into an existing tag); true when the store changed.
    bool RenameTag(const QString& name, const QString& newName);

private:
    void ComputeScale();
    void AddToAll(const QString& name);
    int IndexOfAll(const QString& name) const;
    int IndexOfChosen(const QString& name) const;
    void SortChosen();

    QList<TCloudTag> m_all;
    TTagList m_chosen;
    double m_scale = 0;
    int m_smallest = 0;
    int m_largest = 0;
    QString m_error;
};
