#pragma once
// One service for message boxes and task dialogs. The core asks through
// AskQuestion / ShowMessage & co.; the program installs the widget
// implementation (core/ui/WidgetQuestionService.h), tests and mmkcli the
// scripted one below, whose answers are queued and whose questions are kept.
// Without an installed service a scripted one answers every question with its
// default button and logs it, so headless code never blocks.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

enum class TQuestionKind { Information, Warning, Error, Confirmation, None };

// Standard buttons; custom buttons of a task dialog answer with their own id
// (choose ids of 100 and above).
enum TQuestionButton : int {
    qbNone = 0,
    qbOK = 1,
    qbCancel = 2,
    qbAbort = 3,
    qbRetry = 4,
    qbIgnore = 5,
    qbYes = 6,
    qbNo = 7,
    qbClose = 8,
    qbHelp = 9,
    qbAll = 10,
    qbYesToAll = 11,
    qbNoToAll = 12,
};
// Button sets are lists, in the order shown.
using TQuestionButtons = QList<int>;

struct TQuestionCustomButton {
    int Id = 100;
    QString Caption;
    QString Note; // second line of a command link; may be empty
};

struct TQuestion {
    QString Caption = QStringLiteral("Melomark");
    QString Instruction; // main instruction of a task dialog; may be empty
    QString Text;
    TQuestionKind Kind = TQuestionKind::Information;
    TQuestionButtons Buttons{qbOK};
    QList<TQuestionCustomButton> CustomButtons;
    int DefaultButton = qbNone; // qbNone: the first button
    QString VerificationText;   // check box below the buttons when not empty
    bool VerificationChecked = false;
    QString ExpandedText;       // details shown on request
    QString Footer;
};

struct TQuestionAnswer {
    int Button = qbNone;
    bool VerificationChecked = false;
};

// The button a question answers with when nobody chooses.
int DefaultAnswerOf(const TQuestion& q);
// Text names of the standard buttons ("OK", "Cancel", "Yes", …) and back;
// ButtonFromName also accepts a number. Returns qbNone for unknown names.
QString ButtonName(int button);
int ButtonFromName(const QString& name);

// An input box: one line of text.
struct TInputQuery {
    QString Caption = QStringLiteral("Melomark");
    QString Prompt;
    QString Value; // shown first; holds the entered text afterwards
    bool Password = false;
};

enum class TFileDialogKind { Open, OpenMany, Save, Folder };

// A file or folder dialog.
struct TFileQuery {
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Caption;
    QString Folder;   // where it starts
    QString FileName; // proposed name (Save)
    QString Filter;   // Qt filter text, e.g. "Playlists (*.m3u *.m3u8)"
    // Save: the filter entry shown first (one of Filter's, ";;"-separated)
    // and the extension, without its dot, added to a name typed without one.
    QString SelectedFilter;
    QString DefaultSuffix;
};

class IQuestionService {
public:
    virtual ~IQuestionService() = default;
    virtual TQuestionAnswer Ask(const TQuestion& question) = 0;
    // Returns false when cancelled; query.Value holds the text entered.
    virtual bool Input(TInputQuery& query)
    {
        (void)query;
        return false;
    }
    // The chosen paths (one, or several for OpenMany); empty when cancelled.
    virtual QStringList ChooseFiles(const TFileQuery& query)
    {
        (void)query;
        return {};
    }
};

// A service whose answers come from queues. An empty answer queue answers
// with the question's default button; an empty input or file queue cancels.
// Everything asked is recorded. Thread-safe.
class TScriptedQuestionService : public IQuestionService {
public:
    TQuestionAnswer Ask(const TQuestion& question) override;
    bool Input(TInputQuery& query) override;
    QStringList ChooseFiles(const TFileQuery& query) override;
    void QueueAnswer(int button, bool verificationChecked = false);
    // Queues answers from a list such as "Yes,No,101" (names or numbers).
    // Returns false (queuing nothing) when an entry is unknown.
    bool QueueAnswers(const QString& list);
    void QueueInput(const QString& text);
    // One dialog's answer; several paths of an OpenMany dialog separated by "|".
    void QueueFile(const QString& paths);
    QList<TQuestion> Asked() const;
    QList<TInputQuery> InputsAsked() const;
    QList<TFileQuery> FilesAsked() const;
    int PendingAnswers() const;
    void Clear();
private:
    mutable std::mutex m_lock;
    QList<TQuestionAnswer> m_answers;
    QList<TQuestion> m_asked;
    QStringList m_inputs;
    QStringList m_files;
    QList<TInputQuery> m_inputsAsked;
    QList<TFileQuery> m_filesAsked;
};

// The installed service; never nullptr.
IQuestionService& QuestionService();
void SetQuestionService(std::shared_ptr<IQuestionService> service);

// Asks and returns the button chosen.
TQuestionAnswer AskQuestion(const TQuestion& question);
// Message box with caption "Melomark", the given buttons and default.
int MessageBoxQuestion(const QString& text, TQuestionKind kind, const TQuestionButtons& buttons,
                       int defaultButton = qbNone);
void ShowMessage(const QString& text);
void ShowError(const QString& text);
void ShowWarning(const QString& text);
// Yes/No question; true for Yes.
bool AskYesNo(const QString& text, bool defaultYes = true);
// Input box; false when cancelled, else value holds the text entered.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// File and folder dialogs; empty when cancelled.
QStringList ChooseFiles(const TFileQuery& query);
QString ChooseFile(const TFileQuery& query);
