// Deleting, purging, relocation and row clean-ups of the merge engine as
// "mmkcli call [--answer N] [--set NAME=VALUE…] TMerge.OP ARG…": one
// operation on a new engine over the library of the data folder, committed,
// rolled back when it fails. Questions print as "question|TEXT|BUTTONS",
// followed by the lines of their details.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QFileInfo>
#include <QMap>

namespace {

struct Library : CliLibrary {
    Library() { InstallMergeServices(); }
};

int ToInt(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1: not a number: %2").arg(name, v));
    return n;
}

class EditQuestions : public IQuestionService {
public:
    EditQuestions(CliOut& o, QList<int> answers) : m_o(o), m_answers(std::move(answers)), m_prev(&QuestionService()) {}
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        QStringList buttons;
        for (int b : q.Buttons)
            buttons << ButtonName(b);
        for (const TQuestionCustomButton& c : q.CustomButtons)
            buttons << c.Caption;
        const QString text = q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text;
        m_o.row({QStringLiteral("question"), text.simplified(), buttons.join(QLatin1Char(','))});
        if (!q.ExpandedText.isEmpty())
            for (const QString& line : q.ExpandedText.split(QLatin1Char('\n')))
                m_o.item(line);
        if (m_answers.isEmpty())
            return m_prev->Ask(q);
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
        auto q = std::make_shared<EditQuestions>(o, answers);
        prev = q->previous();
        SetQuestionService(q);
    }
    ~QuestionScope() { SetQuestionService(std::shared_ptr<IQuestionService>(prev, [](IQuestionService*) {})); }
};

QList<int> TakeAnswers(QStringList& a)
{
    QList<int> answers;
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

void SetOption(TMerge& m, const QString& name, const QString& v)
{
    static const QMap<QString, std::function<void(TMerge&, const QString&)>> kSetters = {
        {QStringLiteral("DeleteKeyState"), [](TMerge& e, const QString& x) { e.DeleteKeyState = ToInt(QStringLiteral("DeleteKeyState"), x); }},
        {QStringLiteral("UnknownAlbumText"), [](TMerge& e, const QString& x) { e.UnknownAlbumText = x; }},
        {QStringLiteral("UnknownArtistText"), [](TMerge& e, const QString& x) { e.UnknownArtistText = x; }},
    };
    const auto it = kSetters.find(name);
    if (it == kSetters.end())
        throw CliError(QStringLiteral("unknown engine option %1").arg(name));
    it.value()(m, v);
}

QList<QPair<QString, QString>> TakeSets(QStringList& a)
{
    QList<QPair<QString, QString>> sets;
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

using EngineOp = std::function<void(TMerge&, const QStringList&, CliOut&)>;

void RunEditOp(QStringList args, CliOut& o, const EngineOp& op)
{
    QuestionScope questions(o, TakeAnswers(args));
    const auto sets = TakeSets(args);
    Library lib;
    TMerge m;
    for (const auto& s : sets)
        SetOption(m, s.first, s.second);
    GlobalConnection->BeginTrans();
    try {
        op(m, args, o);
        GlobalConnection->CommitTrans();
    } catch (...) {
        try {
            GlobalConnection->Rollback();
        } catch (...) {
        }
        throw;
    }
}

int IntArg(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }

} // namespace

#define MMK_EDIT_OP(name, usage, ...)                                                                          \
    MMK_CLI_CALL("TMerge." name, "[--answer N] [--set NAME=VALUE…] " usage, [](const QStringList& args, CliOut& out) { \
        RunEditOp(args, out, [](TMerge & m, const QStringList& a, CliOut& o) __VA_ARGS__);                      \
    })

// ---- questions ---------------------------------------------------------------------
MMK_EDIT_OP("AskDeleteMode", "OWNER COUNT", { o.result((long long)m.AskDeleteMode(nullptr, IntArg(a, 1, "COUNT"))); });
MMK_EDIT_OP("ConfirmAlbumDelete", "OWNER ALBUMID MOVEALLOWED UPDATECOUNTS", {
    o.result((long long)m.ConfirmAlbumDelete(nullptr, IntArg(a, 1, "ALBUMID"), CliBoolArg(a, 2, "MOVEALLOWED"),
                                             CliBoolArg(a, 3, "UPDATECOUNTS")));
});
MMK_EDIT_OP("ConfirmArtistDelete", "OWNER ARTISTID MOVEALLOWED UPDATECOUNTS", {
    o.result((long long)m.ConfirmArtistDelete(nullptr, IntArg(a, 1, "ARTISTID"), CliBoolArg(a, 2, "MOVEALLOWED"),
                                              CliBoolArg(a, 3, "UPDATECOUNTS")));
});
// Details are the arguments after the counts.
MMK_EDIT_OP("AskAlbumDeleteTask", "OWNER MOVEALLOWED TITLES [DETAIL…]", {
    o.result((long long)m.AskAlbumDeleteTask(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(3), IntArg(a, 2, "TITLES")));
});
MMK_EDIT_OP("AskAlbumDeleteForm", "OWNER MOVEALLOWED TITLES [DETAIL…]", {
    o.result((long long)m.AskAlbumDeleteForm(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(3), IntArg(a, 2, "TITLES")));
});
MMK_EDIT_OP("AskArtistDeleteTask", "OWNER MOVEALLOWED EMPTYALBUMS ALBUMS TITLES [DETAIL…]", {
    o.result((long long)m.AskArtistDeleteTask(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(5), IntArg(a, 2, "EMPTYALBUMS"),
                                              IntArg(a, 3, "ALBUMS"), IntArg(a, 4, "TITLES")));
});
MMK_EDIT_OP("AskArtistDeleteForm", "OWNER MOVEALLOWED EMPTYALBUMS ALBUMS TITLES [DETAIL…]", {
    o.result((long long)m.AskArtistDeleteForm(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(5), IntArg(a, 2, "EMPTYALBUMS"),
                                              IntArg(a, 3, "ALBUMS"), IntArg(a, 4, "TITLES")));
});

// ---- soft deletes and purges ----------------------------------------------------------
MMK_EDIT_OP("DeleteTitle", "TRACKID UPDATECOUNTS", { m.DeleteTitle(IntArg(a, 0, "TRACKID"), CliBoolArg(a, 1, "UPDATECOUNTS")); });
MMK_EDIT_OP("DeleteAlbum", "ALBUMID", { m.DeleteAlbum(IntArg(a, 0, "ALBUMID")); });
MMK_EDIT_OP("DeleteArtist", "ARTISTID UPDATECOUNTS", { m.DeleteArtist(IntArg(a, 0, "ARTISTID"), CliBoolArg(a, 1, "UPDATECOUNTS")); });
MMK_EDIT_OP("DeleteFolderAlbums", "FOLDERID", { m.DeleteFolderAlbums(IntArg(a, 0, "FOLDERID")); });
MMK_EDIT_OP("PurgeAlbum", "ALBUMID", { m.PurgeAlbum(IntArg(a, 0, "ALBUMID")); });
MMK_EDIT_OP("PurgeArtist", "ARTISTID", { m.PurgeArtist(IntArg(a, 0, "ARTISTID")); });
MMK_EDIT_OP("PurgeFolder", "FOLDERID", { m.PurgeFolder(IntArg(a, 0, "FOLDERID")); });
MMK_EDIT_OP("RemoveDuplicateMoreArtists", "", { m.RemoveDuplicateMoreArtists(); });

// ---- metadata files --------------------------------------------------------------------
MMK_EDIT_OP("DeleteMetadataByFileName", "FILE", { TMerge::DeleteMetadataByFileName(CliArg(a, 0, "FILE")); });
MMK_EDIT_OP("DeleteMetadataFiles", "IMAGES PLAYLISTS OTHERFILES CONDITION LISTONLY KEEPFILES", {
    QStringList list;
    m.DeleteMetadataFiles(CliBoolArg(a, 0, "IMAGES"), CliBoolArg(a, 1, "PLAYLISTS"), CliBoolArg(a, 2, "OTHERFILES"),
                          a.value(3), &list, CliBoolArg(a, 4, "LISTONLY"), CliBoolArg(a, 5, "KEEPFILES"));
    for (const QString& s : list)
        o.item(s);
});

// ---- relocation and row clean-ups -------------------------------------------------------
MMK_EDIT_OP("RelocateFolder", "FOLDER FLAG", {
    m.RelocateFolder(QFileInfo(CliArg(a, 0, "FOLDER")).absoluteFilePath(), CliBoolArg(a, 1, "FLAG"));
});
MMK_EDIT_OP("RelocateFile", "PATH [ALTPATH] [ATTEMPT]", {
    o.result(m.RelocateFile(QFileInfo(CliArg(a, 0, "PATH")).absoluteFilePath(), a.value(1),
                            a.size() > 2 ? IntArg(a, 2, "ATTEMPT") : 0));
});
MMK_EDIT_OP("RelocateWithoutID3v1", "PATH [ALTPATH] [ATTEMPT]", {
    o.result(m.RelocateWithoutID3v1(QFileInfo(CliArg(a, 0, "PATH")).absoluteFilePath(), a.value(1),
                                    a.size() > 2 ? IntArg(a, 2, "ATTEMPT") : 0));
});
MMK_EDIT_OP("DeleteFailedTitles", "", { m.DeleteFailedTitles(); });
MMK_EDIT_OP("DeleteTitleImmediate", "TRACKID UPDATECOUNT", {
    m.DeleteTitleImmediate(IntArg(a, 0, "TRACKID"), CliBoolArg(a, 1, "UPDATECOUNT"));
});
MMK_EDIT_OP("DeleteMoreArtistsOfFolder", "ARTISTID ALBUMID TRACKID FOLDERID", {
    TMerge::DeleteMoreArtistsOfFolder(IntArg(a, 0, "ARTISTID"), IntArg(a, 1, "ALBUMID"), IntArg(a, 2, "TRACKID"),
                                      IntArg(a, 3, "FOLDERID"));
});
MMK_EDIT_OP("RemoveLyrics", "ARTISTID ALBUMID TRACKID FOLDERID", {
    m.RemoveLyrics(IntArg(a, 0, "ARTISTID"), IntArg(a, 1, "ALBUMID"), IntArg(a, 2, "TRACKID"), IntArg(a, 3, "FOLDERID"));
});
MMK_EDIT_OP("FillMissingGenres", "ARTISTID OLDGENRE NEWGENRE ALLTITLES FORCE", {
    m.FillMissingGenres(IntArg(a, 0, "ARTISTID"), CliArg(a, 1, "OLDGENRE"), CliArg(a, 2, "NEWGENRE"),
                        CliBoolArg(a, 3, "ALLTITLES"), CliBoolArg(a, 4, "FORCE"));
});
MMK_EDIT_OP("UpdateTitleFileSize", "FILE SIZE", { TMerge::UpdateTitleFileSize(CliArg(a, 0, "FILE"), CliIntArg(a, 1, "SIZE")); });
