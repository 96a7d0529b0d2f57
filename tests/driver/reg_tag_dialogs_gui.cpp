// The tag rename and delete dialogs under "mmkcli gui":
//   open TTagRenameForm|TTagDeleteForm [--undo]
// As in the main window the dialog works inside a transaction, kept when it
// closes (with --undo: rolled back, as the user's undo would). The tag
// cloud's steps and dump (tag-click, dump tagcloud) act on them; the close
// prints "closed|result=R|changed=0/1".
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "sync/ui/TagRenameForm.h"

#include <memory>

namespace {

template <typename T>
QWidget* OpenTagDialog(const QStringList& a, TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    const bool undo = a.contains(QStringLiteral("--undo"));
    GlobalConnection->BeginTrans();
    auto* f = CreateMmkForm<T>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    auto none = std::make_shared<TTagList>();
    f->Setup(none.get());
    QObject::connect(f, &QDialog::finished, f, [&run, f, none, undo](int result) {
        if (undo)
            GlobalConnection->Rollback();
        else
            GlobalConnection->CommitTrans();
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result),
                     QStringLiteral("changed=%1").arg(f->TagsChanged() ? 1 : 0)});
    });
    return f;
}

MMK_GUI_WINDOW("TTagRenameForm", "[--undo]", OpenTagDialog<TTagRenameForm>);
MMK_GUI_WINDOW("TTagDeleteForm", "[--undo]", OpenTagDialog<TTagDeleteForm>);

} // namespace
