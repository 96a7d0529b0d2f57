// Batch helpers of the merge engine that had no driver entry yet, as
// "mmkcli call [--answer N] TMerge.OP ARG…": one operation on a new engine over
// the library of the data folder, committed, rolled back when it fails.
// Questions print as "question|TEXT|BUTTONS".
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

namespace {

// The CliLibrary base is built before the constructor body runs, so the merge services are
// installed on top of it and before RunBatchOp creates its TMerge.
struct Library : CliLibrary {
    Library() { InstallMergeServices(); }
};

class BatchQuestions : public IQuestionService {
public:
    // m_prev is read while the earlier service is still the current one. Reading it after this
    // object was installed would make Ask forward to itself without end.
    BatchQuestions(CliOut& o, QList<int> answers) : m_o(o), m_answers(std::move(answers)), m_prev(&QuestionService()) {}
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        QStringList buttons;
        for (int b : q.Buttons)
            buttons << ButtonName(b);
        for (const TQuestionCustomButton& c : q.CustomButtons)
            buttons << c.Caption;
        const QString text = q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text;
        m_o.row({QStringLiteral("question"), text.simplified(), buttons.join(QLatin1Char(','))});
        // Once the given answers are used up, or when none were given, the earlier service
        // decides. The question row has been printed by then in either case.
        if (m_answers.isEmpty())
            return m_prev->Ask(q);
        // Each question takes one answer, an index counted over the standard buttons first and
        // then the custom ones. With two standard buttons and one custom, 0 and 1 pick the
        // standard ones, 2 picks the custom one (2 - 2 = 0), and 3 or -1 raises the error.
        const int n = m_answers.takeFirst();
        if (n >= 0 && n < q.Buttons.size())
            return {q.Buttons.at(n), q.VerificationChecked};
        if (n >= q.Buttons.size() && n - q.Buttons.size() < q.CustomButtons.size())
            return {q.CustomButtons.at(n - q.Buttons.size()).Id, q.VerificationChecked};
        throw CliError(QStringLiteral("--answer %1: the question has %2 buttons").arg(n).arg(buttons.size()));
    }
    IQuestionService* previous() const { return m_prev; }

private:
    CliOut& m_o;
    QList<int> m_answers;
    IQuestionService* m_prev;
};

struct QuestionScope {
    IQuestionService* prev;
    QuestionScope(CliOut& o, const QList<int>& answers)
    {
        auto q = std::make_shared<BatchQuestions>(o, answers);
        prev = q->previous();
        SetQuestionService(q);
    }
    // The deleter is empty because the scope holds only a plain pointer to the earlier service and
    // must not delete it.
    ~QuestionScope() { SetQuestionService(std::shared_ptr<IQuestionService>(prev, [](IQuestionService*) {})); }
};

QList<int> TakeAnswers(QStringList& a)
{
    QList<int> answers;
    // The index stays put after a removal, since the next argument has moved into its place.
    // "--answer 1 12 7" yields the answer 1 and leaves "12 7", so the operation's positions start
    // at 0 wherever the option stood.
    for (int i = 0; i + 1 < a.size();) {
        if (a.at(i) == QLatin1String("--answer")) {
            bool ok = false;
            answers << a.at(i + 1).toInt(&ok);
            if (!ok)
                throw CliError(QStringLiteral("--answer: not a number: %1").arg(a.at(i + 1)));
            a.remove(i, 2);
        } else {
            ++i;
        }
    }
    return answers;
}

using BatchOp = std::function<void(TMerge&, const QStringList&, CliOut&)>;

void RunBatchOp(QStringList args, CliOut& o, const BatchOp& op)
{
    // TakeAnswers must strip args before op reads them by position. The scope is declared first,
    // so it is destroyed last and still answers while m and lib are torn down.
    QuestionScope questions(o, TakeAnswers(args));
    Library lib;
    TMerge m;
    GlobalConnection->BeginTrans();
    try {
        op(m, args, o);
        GlobalConnection->CommitTrans();
    } catch (...) {
        // A failing commit lands here too. An error from the rollback is swallowed so that the
        // caller gets the original exception.
        try {
            GlobalConnection->Rollback();
        } catch (...) {
        }
        throw;
    }
}

int IntArg(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }

// The pair holds the text first and the number second; the row prints them the other way round,
// after the kind.
void PrintPairs(CliOut& o, const char* kind, const QList<QPair<QString, int>>& list)
{
    for (const auto& p : list)
        o.row({QLatin1String(kind), QString::number(p.second), p.first});
}

} // namespace

// The body is taken as variadic arguments because braces do not shield commas from the
// preprocessor: a declaration such as "artists, albums" would otherwise split it.
#define MMK_BATCH_OP(name, usage, ...)                                                                      \
    MMK_CLI_CALL("TMerge." name, "[--answer N] " usage, [](const QStringList& args, CliOut& out) {          \
        RunBatchOp(args, out, [](TMerge & m, const QStringList& a, CliOut& o) __VA_ARGS__);                \
    })

namespace {

// Both names of the question before an artist's rename.
void ConfirmRename(const QStringList& a, CliOut& o)
{
    o.result(TMerge::ConfirmArtistRename(IntArg(a, 0, "ARTISTID"), IntArg(a, 1, "FOLDERID")));
}

} // namespace

MMK_BATCH_OP("ConfirmArtistRename", "ARTISTID FOLDERID", { (void)m; ConfirmRename(a, o); });
MMK_BATCH_OP("AskDeleteArtist", "ARTISTID FOLDERID", { (void)m; ConfirmRename(a, o); });
// Optional conditions go through value(), which yields an empty string for a missing position,
// whereas SEPARATOR is fetched with CliArg.
MMK_BATCH_OP("SplitArtistsBySeparator", "SEPARATOR [ARTISTCONDITION [TITLECONDITION]]", {
    (void)o;
    m.SplitArtistsBySeparator(CliArg(a, 0, "SEPARATOR"), a.value(1), a.value(2));
});
MMK_BATCH_OP("ApplyPerformerSortOrder", "[ARTISTCONDITION [TITLECONDITION]]", {
    (void)o;
    m.ApplyPerformerSortOrder(a.value(0), a.value(1));
});
MMK_BATCH_OP("JoinMultiDiscAlbum", "FOLDERID ARTISTID NAME RECOUNT SEQUENTIAL", {
    (void)o;
    m.JoinMultiDiscAlbum(IntArg(a, 0, "FOLDERID"), IntArg(a, 1, "ARTISTID"), CliArg(a, 2, "NAME"), CliBoolArg(a, 3, "RECOUNT"),
                         CliBoolArg(a, 4, "SEQUENTIAL"));
});
MMK_BATCH_OP("ArtistsAlbumsUnderFolder", "FILE", {
    (void)m;
    QList<QPair<QString, int>> artists, albums;
    TMerge::ArtistsAlbumsUnderFolder(CliArg(a, 0, "FILE"), artists, albums);
    PrintPairs(o, "artist", artists);
    PrintPairs(o, "album", albums);
});
