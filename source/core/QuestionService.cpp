/*
 * Routes questions, input boxes and file dialogs to one exchangeable service, so the calling code
 * need not know whether a user, a script or nobody answers. The free functions at the end build a
 * query and pass it to the installed service; if there is none, a default service is created that
 * answers or cancels at once and logs it. The scripted service instead takes its replies from
 * queues filled beforehand and records what it was asked. DefaultAnswerOf supplies the button for
 * both when no reply is prepared.
 */
#include "core/QuestionService.h"

#include "core/Logging.h"

namespace {

struct ButtonNameEntry {
    int button;
    const char* name;
};
// Read in both directions, by ButtonName for log texts and by ButtonFromName for scripted answers.
const ButtonNameEntry kButtonNames[] = {
    {qbOK, "OK"},       {qbCancel, "Cancel"}, {qbAbort, "Abort"},       {qbRetry, "Retry"},
    {qbIgnore, "Ignore"}, {qbYes, "Yes"},     {qbNo, "No"},             {qbClose, "Close"},
    {qbHelp, "Help"},   {qbAll, "All"},       {qbYesToAll, "YesToAll"}, {qbNoToAll, "NoToAll"},
};

// Guards the pointer, not the calls into the service; a service has to do its own locking.
std::mutex g_serviceLock;
std::shared_ptr<IQuestionService> g_service;

QString KindText(TQuestionKind k)
{
    switch (k) {
    case TQuestionKind::Information: return QStringLiteral("information");
    case TQuestionKind::Warning: return QStringLiteral("warning");
    case TQuestionKind::Error: return QStringLiteral("error");
    case TQuestionKind::Confirmation: return QStringLiteral("confirmation");
    case TQuestionKind::None: break;
    }
    return QStringLiteral("message");
}

} // namespace

// An explicit default wins, then the first custom button, then the first standard one. A question
// with Yes and No and no default is thus answered Yes, and one without buttons OK.
int DefaultAnswerOf(const TQuestion& q)
{
    if (q.DefaultButton != qbNone)
        return q.DefaultButton;
    if (!q.CustomButtons.isEmpty())
        return q.CustomButtons.first().Id;
    if (!q.Buttons.isEmpty())
        return q.Buttons.first();
    return qbOK;
}

QString ButtonName(int button)
{
    for (const auto& e : kButtonNames)
        if (e.button == button)
            return QString::fromLatin1(e.name);
    // Custom buttons have no name here and appear as their number, which ButtonFromName reads back
    // if it is positive.
    return QString::number(button);
}

// Accepts a name in any case or a positive number: " yes " gives qbYes and "101" gives 101, which
// lets a script press custom buttons. Zero, negative numbers and unknown words give qbNone.
int ButtonFromName(const QString& name)
{
    const QString n = name.trimmed();
    for (const auto& e : kButtonNames)
        if (n.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.button;
    bool ok = false;
    const int v = n.toInt(&ok);
    return ok && v > 0 ? v : int(qbNone);
}

// Queued answers are used up in order, one for each question, and are not checked against the
// buttons offered. Once the queue is empty, the question's own defaults apply.
TQuestionAnswer TScriptedQuestionService::Ask(const TQuestion& question)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_asked.append(question);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    TQuestionAnswer a;
    a.Button = DefaultAnswerOf(question);
    a.VerificationChecked = question.VerificationChecked;
    return a;
}

void TScriptedQuestionService::QueueAnswer(int button, bool verificationChecked)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.append(TQuestionAnswer{button, verificationChecked});
}

// Takes all or nothing: the list is parsed into a local one first, so an unknown button leaves the
// queue as it was. "Yes, No+checked" queues Yes without the tick and No with it.
bool TScriptedQuestionService::QueueAnswers(const QString& list)
{
    QList<TQuestionAnswer> parsed;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString p = part.trimmed();
        // "Yes+checked" also ticks the verification box.
        bool checked = false;
        if (p.endsWith(QLatin1String("+checked"), Qt::CaseInsensitive)) {
            checked = true;
            // 8 is the length of "+checked"; a blank left before it is trimmed in ButtonFromName.
            p.chop(8);
        }
        const int b = ButtonFromName(p);
        if (b == qbNone)
            return false;
        parsed.append(TQuestionAnswer{b, checked});
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.append(parsed);
    return true;
}

bool TScriptedQuestionService::Input(TInputQuery& query)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Recorded before Value is replaced, so InputsAsked shows the text the box was opened with.
    m_inputsAsked.append(query);
    // With nothing queued the box counts as cancelled; there is no default text as there is a
    // default button in Ask.
    if (m_inputs.isEmpty())
        return false;
    query.Value = m_inputs.takeFirst();
    return true;
}

QStringList TScriptedQuestionService::ChooseFiles(const TFileQuery& query)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_filesAsked.append(query);
    if (m_files.isEmpty())
        return {};
    const QString answer = m_files.takeFirst();
    // Only a dialog for several files splits at "|": "a.mp3|b.mp3" gives two paths here, but one
    // path for the other kinds. An empty queued text stands for a cancelled dialog in either case.
    if (query.Kind == TFileDialogKind::OpenMany)
        return answer.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return answer.isEmpty() ? QStringList() : QStringList{answer};
}

void TScriptedQuestionService::QueueInput(const QString& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_inputs.append(text);
}

void TScriptedQuestionService::QueueFile(const QString& paths)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_files.append(paths);
}

QList<TInputQuery> TScriptedQuestionService::InputsAsked() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_inputsAsked;
}

QList<TFileQuery> TScriptedQuestionService::FilesAsked() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_filesAsked;
}

QList<TQuestion> TScriptedQuestionService::Asked() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_asked;
}

int TScriptedQuestionService::PendingAnswers() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Counts button answers only; queued input texts and files are not included.
    return int(m_answers.size());
}

void TScriptedQuestionService::Clear()
{
    // One lock for all six lists, so another thread cannot see queues and records half cleared.
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.clear();
    m_asked.clear();
    m_inputs.clear();
    m_files.clear();
    m_inputsAsked.clear();
    m_filesAsked.clear();
}

namespace {
// Used while nothing is installed: headless code must never wait for a user.
class TDefaultQuestionService : public IQuestionService {
public:
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        TQuestionAnswer a;
        a.Button = DefaultAnswerOf(q);
        a.VerificationChecked = q.VerificationChecked;
        // The three texts go into a single arg call, which replaces all markers in one pass; with
        // chained calls a "%2" inside a question's text would be replaced too.
        WriteLog("TQuestionService", LOG_INFO,
                 QStringLiteral("Unattended %1: \"%2\" answered %3")
                     .arg(KindText(q.Kind), q.Instruction.isEmpty() ? q.Text : q.Instruction + QStringLiteral(" / ") + q.Text,
                          ButtonName(a.Button)));
        return a;
    }
    bool Input(TInputQuery& q) override
    {
        WriteLog("TQuestionService", LOG_INFO, QStringLiteral("Unattended input box \"%1\" cancelled").arg(q.Prompt));
        return false;
    }
    QStringList ChooseFiles(const TFileQuery& q) override
    {
        WriteLog("TQuestionService", LOG_INFO, QStringLiteral("Unattended file dialog \"%1\" cancelled").arg(q.Caption));
        return {};
    }
};

// Returns a shared pointer and releases the lock before the service is called. A dialog can thus
// stay open while another question is asked or the service is replaced, without blocking either.
std::shared_ptr<IQuestionService> currentService()
{
    std::lock_guard<std::mutex> guard(g_serviceLock);
    if (!g_service)
        g_service = std::make_shared<TDefaultQuestionService>();
    return g_service; // kept alive while the dialog is open
}
} // namespace

// The reference does not keep the service alive, so it should not be stored beyond the next
// SetQuestionService; the functions below use currentService for that reason.
IQuestionService& QuestionService()
{
    std::lock_guard<std::mutex> guard(g_serviceLock);
    if (!g_service)
        g_service = std::make_shared<TDefaultQuestionService>();
    return *g_service;
}

void SetQuestionService(std::shared_ptr<IQuestionService> service)
{
    std::lock_guard<std::mutex> guard(g_serviceLock);
    // A null pointer is allowed and brings back the default service at the next use.
    g_service = std::move(service);
}

TQuestionAnswer AskQuestion(const TQuestion& question)
{
    return currentService()->Ask(question);
}

// Works on a copy, so value changes only when the box is confirmed. An empty caption leaves the
// one that TInputQuery starts with.
bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    TInputQuery q;
    if (!caption.isEmpty())
        q.Caption = caption;
    q.Prompt = prompt;
    q.Value = value;
    if (!currentService()->Input(q))
        return false;
    value = q.Value;
    return true;
}

QStringList ChooseFiles(const TFileQuery& query)
{
    return currentService()->ChooseFiles(query);
}

QString ChooseFile(const TFileQuery& query)
{
    const QStringList files = currentService()->ChooseFiles(query);
    return files.isEmpty() ? QString() : files.first();
}

int MessageBoxQuestion(const QString& text, TQuestionKind kind, const TQuestionButtons& buttons, int defaultButton)
{
    TQuestion q;
    q.Text = text;
    q.Kind = kind;
    // An empty set becomes a single OK, so the box has a button to close it.
    q.Buttons = buttons.isEmpty() ? TQuestionButtons{qbOK} : buttons;
    q.DefaultButton = defaultButton;
    return AskQuestion(q).Button;
}

void ShowMessage(const QString& text)
{
    MessageBoxQuestion(text, TQuestionKind::Information, {qbOK});
}

void ShowError(const QString& text)
{
    MessageBoxQuestion(text, TQuestionKind::Error, {qbOK});
}

void ShowWarning(const QString& text)
{
    MessageBoxQuestion(text, TQuestionKind::Warning, {qbOK});
}

bool AskYesNo(const QString& text, bool defaultYes)
{
    // Whatever is not Yes counts as no, including a scripted Cancel. With no service installed the
    // result is simply defaultYes.
    return MessageBoxQuestion(text, TQuestionKind::Confirmation, {qbYes, qbNo}, defaultYes ? qbYes : qbNo) == qbYes;
}
