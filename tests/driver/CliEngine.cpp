/*
 * Runs one engine operation from command-line words. Run strips answers and option pairs, opens
 * the library, builds the engine, configures it, applies the options and calls the operation at
 * its own transaction level. Questions asked meanwhile go to CliQuestions, which prints them and
 * takes the next queued answer, or passes them to the previous service once the queue is empty.
 * Words it cannot use end in a CliError.
 */
#include "CliEngine.h"

#include "database/Connection.h"
#include "import/Merge.h"

namespace CliEngine {

QString B(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
QString Bit(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString Num(long long v) { return QString::number(v); }

bool ToBool(const QString& name, const QString& v)
{
    const QString l = v.toLower();
    if (l == QLatin1String("1") || l == QLatin1String("true") || l == QLatin1String("-1") || l == QLatin1String("on"))
        return true;
    if (l.isEmpty() || l == QLatin1String("0") || l == QLatin1String("false") || l == QLatin1String("off"))
        return false;
    throw CliError(QStringLiteral("%1: not a Boolean: %2").arg(name, v));
}

int ToInt(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1: not a number: %2").arg(name, v));
    return n;
}

int I(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }

QList<int> TakeAnswers(QStringList& a)
{
    QList<int> answers;
    // The index stays put after a removal because the next words have moved up to it. A trailing
    // "--answer" without a value is left among the arguments.
    for (int i = 0; i + 1 < a.size();) {
        if (a.at(i) == QLatin1String("--answer")) {
            answers << ToInt(QStringLiteral("--answer"), a.at(i + 1));
            a.remove(i, 2);
        } else {
            ++i;
        }
    }
    return answers;
}

QList<QPair<QString, QString>> TakeSets(QStringList& a)
{
    QList<QPair<QString, QString>> sets;
    // Only leading pairs are taken, so a later "--set" reaches the operation as an ordinary
    // argument. The first "=" splits, so "A=b=c" gives name A and value "b=c", and "A=" gives an
    // empty value.
    while (a.size() >= 2 && a.first() == QLatin1String("--set")) {
        const QString nv = a.at(1);
        a.remove(0, 2);
        const int eq = int(nv.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("--set needs NAME=VALUE, got %1").arg(nv));
        sets.append({nv.left(eq), nv.mid(eq + 1)});
    }
    return sets;
}

namespace {

class CliQuestions : public IQuestionService {
public:
    CliQuestions(CliOut& o, QList<int> answers, bool details, IQuestionService* prev)
        : m_o(o), m_answers(std::move(answers)), m_details(details), m_prev(prev)
    {
    }
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        QStringList buttons;
        for (int b : q.Buttons)
            buttons << ButtonName(b);
        for (const TQuestionCustomButton& c : q.CustomButtons)
            buttons << c.Caption;
        const QString text = q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text;
        m_o.row({QStringLiteral("question"), text.simplified(), buttons.join(QLatin1Char(','))});
        if (m_details && !q.ExpandedText.isEmpty())
            for (const QString& line : q.ExpandedText.split(QLatin1Char('\n')))
                m_o.item(line);
        if (m_answers.isEmpty())
            return m_prev->Ask(q);
        const int n = m_answers.takeFirst();
        // Custom buttons are numbered after the standard ones: with two standard buttons and one
        // custom, 1 is the second standard button, 2 the custom one, and 3 or -1 throws.
        if (n >= 0 && n < q.Buttons.size())
            return {q.Buttons.at(n), q.VerificationChecked};
        if (n >= q.Buttons.size() && n - q.Buttons.size() < q.CustomButtons.size())
            return {q.CustomButtons.at(n - q.Buttons.size()).Id, q.VerificationChecked};
        throw CliError(QStringLiteral("--answer %1: the question has %2 buttons").arg(n).arg(buttons.size()));
    }

private:
    CliOut& m_o;
    QList<int> m_answers;
    bool m_details;
    IQuestionService* m_prev;
};

} // namespace

QuestionScope::QuestionScope(CliOut& o, const QList<int>& answers, bool details) : m_prev(&QuestionService())
{
    SetQuestionService(std::make_shared<CliQuestions>(o, answers, details, m_prev));
}

QuestionScope::~QuestionScope()
{
    SetQuestionService(std::shared_ptr<IQuestionService>(m_prev, [](IQuestionService*) {}));
}

void SetFromTable(const OptionTable& table, TMerge& m, const QString& name, const QString& v, const char* unknownFormat)
{
    const auto it = table.find(name);
    if (it == table.end())
        throw CliError(QString::fromUtf8(unknownFormat).arg(name));
    it.value()(m, v);
}

void Run(QStringList args, CliOut& o, const Kind& kind, const Op& op)
{
    // Declared before the library so that it is destroyed after it: questions asked while the
    // library closes still come here. Answers are taken before the sets, because an "--answer" in
    // front would stop TakeSets at once.
    std::unique_ptr<QuestionScope> questions;
    if (kind.answers)
        questions = std::make_unique<QuestionScope>(o, TakeAnswers(args), kind.details);
    const auto sets = TakeSets(args);
    Library lib;
    // The options come after configure, so a --set value overrides what the kind has set up.
    TMerge m;
    if (kind.configure)
        kind.configure(m);
    for (const auto& s : sets) {
        if (!kind.setOption)
            throw CliError(QStringLiteral("unknown engine option %1").arg(s.first));
        kind.setOption(m, s.first, s.second);
    }
    RunInTransactionLevel([&] { op(m, args, o); });
}

void RunPure(QStringList args, CliOut& o, const std::function<void(const QStringList&, CliOut&)>& op)
{
    // Called only for its effect on args; a malformed pair still throws.
    TakeSets(args);
    op(args, o);
}

} // namespace CliEngine
