#pragma once
// What an import answered for the files it was given, counted by kind: every
// file gets one answer (a title made, a title replaced, skipped as the twin
// of a title, refused with its reason, no artist found, taken as a side
// file, or skipped: by its type, or a side file the scan did not take after
// all), so the counts add up to the files handled.
// The driver's summary, the import wizard, the drops from outside and the
// iTunes import count alike through this.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMerge;

// One file's answer, for the jobs that name the files they did not import.
struct TImportAnswer {
    enum class TKind { Imported, Replaced, Twin, Refused, Untagged, SideFile, Skipped };
    TKind Kind = TKind::Imported;
    QString File;
    // Why it was refused or skipped (for a skip by type: the type, empty for
    // a name without one); for a twin or a replaced title the file of the
    // title.
    QString Detail;
    bool ByType = false;
};

struct TImportAnswerCounts {
    int Imported = 0;
    int Replaced = 0;
    int Twins = 0;
    int Refused = 0;
    int Untagged = 0;
    int Other = 0;
    int Skipped = 0;
    // When set before Attach, every answer is kept there too, in the order
    // given (a rolled-back pass takes its answers back with its counts).
    QList<TImportAnswer>* Answers = nullptr;

    int Answered() const { return Imported + Replaced + Twins + Refused + Untagged + Other + Skipped; }
    // Wraps the engine's answer events, as the caller set them, so that each
    // also counts; a folder pass that is rolled back takes its counts back
    // (its files are answered again by the pass that follows).
    void Attach(TMerge& m);
    // An answer of the caller's own (a file the job answered without the
    // engine), counted and kept like the engine's.
    void Add(TImportAnswer::TKind kind, const QString& file, const QString& detail = QString(), bool byType = false);
    // A side file answered before that was not taken after all: skipped,
    // for that reason. False (nothing changes) when the answers are kept and
    // the file's answer was another (a music file refused).
    bool SideFileDropped(const QString& file, const QString& reason);

    // The kind's name in the lines the driver prints ("imported", "refused" …).
    static QString KindName(TImportAnswer::TKind kind);
    // "imported=N|replaced=N|present=N|refused=N|untagged=N|other=N|skipped=N",
    // the kinds with a count above 0 after "imported".
    QString CountsText() const;
    // The answers given since the answer list held count of them are taken
    // back, with their counts (a job that rolled back what one file did).
    void TakeBackSince(qsizetype count);
    // The answers of the files that were not imported (refused, skipped) as
    // "NAME: REASON" lines (the whole path with fullPaths), at most limit of
    // them and then one line "(+ N weitere)" in the user's language.
    QStringList NotImportedLines(int limit, bool fullPaths = false) const;
};

// Attaches the counts to an engine for one run and gives the engine its
// events back as they were at its end, so that a second run of the same
// engine does not count twice.
class TImportAnswerScope {
public:
    TImportAnswerScope(TImportAnswerCounts& counts, TMerge& m);
    ~TImportAnswerScope();
    TImportAnswerScope(const TImportAnswerScope&) = delete;
    TImportAnswerScope& operator=(const TImportAnswerScope&) = delete;

private:
    struct TSaved;
    std::unique_ptr<TSaved> m_saved;
};
