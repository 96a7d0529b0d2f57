// Window framework: caption helpers, drag data, version information and the
// repeatable actions' captions.
#include "CliRegistry.h"
#include "core/DragData.h"
#include "core/MenuCaption.h"
#include "core/MmkActions.h"
#include "core/VersionInfo.h"

namespace {
QString OptArg(const QStringList& a, int i) { return i < a.size() ? a[i] : QString(); }
} // namespace

MMK_CLI_CALL("SplitCaption", "TEXT", [](const QStringList& a, CliOut& o) {
    QString caption, hint;
    SplitCaption(OptArg(a, 0), caption, hint);
    o.out(QStringLiteral("caption"), caption);
    o.out(QStringLiteral("hint"), hint);
});
MMK_CLI_CALL("StripMenuAmpersands", "CAPTION", [](const QStringList& a, CliOut& o) { o.result(StripMenuAmpersands(OptArg(a, 0))); });
MMK_CLI_CALL("ActionCaptionWithoutHint", "CAPTION", [](const QStringList& a, CliOut& o) { o.result(ActionCaptionWithoutHint(OptArg(a, 0))); });
MMK_CLI_CALL("StripToAlphanumeric", "TEXT", [](const QStringList& a, CliOut& o) { o.result(StripToAlphanumeric(OptArg(a, 0))); });
MMK_CLI_CALL("FileDragFormatData", "MIMETYPE FILE…", [](const QStringList& a, CliOut& o) {
    const QString type = CliArg(a, 0, "mime type");
    o.result(QString::fromUtf8(FileDragFormatData(a.mid(1), type)));
});
MMK_CLI_CALL("GetVersionInfoString", "FILE KEY", [](const QStringList& a, CliOut& o) {
    o.result(GetVersionInfoString(CliArg(a, 0, "file"), CliArg(a, 1, "key")));
});
MMK_CLI_CALL("TVersionInfo.GetVersionText", "FILE", [](const QStringList& a, CliOut& o) {
    TVersionInfo info(CliArg(a, 0, "file"));
    o.result(info.GetVersionText());
    o.out(QStringLiteral("CompanyName"), info.CompanyName);
    o.out(QStringLiteral("FileDescription"), info.FileDescription);
    o.out(QStringLiteral("ProductName"), info.ProductName);
});
MMK_CLI_CALL("TMmkTagAction.GetCaption", "MODE TAG…", [](const QStringList& a, CliOut& o) {
    bool ok = false;
    const int mode = CliArg(a, 0, "mode").toInt(&ok);
    if (!ok || mode < 0 || mode > 3)
        throw CliError("mode must be 0 (add), 1 (remove), 2 (set) or 3 (remove all)");
    QList<QPair<QString, int>> tags;
    for (const QString& t : a.mid(1))
        tags.append({t, -1});
    TMmkTagAction action(mode, {}, tags);
    o.result(action.GetCaption());
});
MMK_CLI_CALL("TMmkMenuAction.GetCaption", "CAPTION", [](const QStringList& a, CliOut& o) {
    QObject action;
    action.setProperty("text", OptArg(a, 0));
    TMmkMenuAction menuAction(&action);
    o.result(menuAction.GetCaption());
});
