#include "explorer/ExplorerColors.h"

#include "core/Logging.h"
#include "core/Registry.h"

namespace {

const char* const kSection = "Settings/Colors";

struct TColorEntry {
    const char* Name;
    TMmkColor TExplorerColors::*Field;
};

const TColorEntry kColors[] = {
    {"ColorNormal", &TExplorerColors::Normal},
    {"ColorNormalHighlight", &TExplorerColors::NormalHighlight},
    {"ColorPreview", &TExplorerColors::Preview},
    {"ColorPreviewHighlight", &TExplorerColors::PreviewHighlight},
    {"ColorDeleted", &TExplorerColors::Deleted},
    {"ColorDeletedHighlight", &TExplorerColors::DeletedHighlight},
    {"ColorFolder", &TExplorerColors::Folder},
    {"ColorFolderHighlight9", &TExplorerColors::FolderHighlight},
    {"ColorSelectedColumn", &TExplorerColors::SelectedColumn},
    {"ColorSelectedColumn2", &TExplorerColors::SelectedColumn2},
    {"ColorBackColumn", &TExplorerColors::BackColumn},
    {"ColorBackColumn2", &TExplorerColors::BackColumn2},
    {"ColorBackground", &TExplorerColors::Background},
};

} // namespace

bool ParseStoredColor(const QString& text, TMmkColor& color)
{
    QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return false;
    color = TMmkColor(v);
    return true;
}

void TExplorerColors::Load()
{
    const QString section = QString::fromLatin1(kSection);
    for (const TColorEntry& e : kColors) {
        const QString name = QString::fromLatin1(e.Name);
        const QString stored = RegistryReadStringDefault(section, name, QString());
        if (stored.isEmpty())
            continue;
        TMmkColor c = 0;
        if (ParseStoredColor(stored, c))
            this->*e.Field = c;
        else
            WriteLog("TExplorerColors", LOG_WARN,
                     QStringLiteral("colour %1 is not a colour number (%2); the default is used").arg(name, stored));
    }
    BicolorRows = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("BicolorRows"), true);
    BicolorRowsGradient = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("BicolorRowsGradient"), true);
    HighlightMissingTracks =
        RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HighlightMissingTracks"), false);
    HighlightDoubleTracks =
        RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HighlightDoubleTracks"), false);
}

void TExplorerColors::Save() const
{
    const QString section = QString::fromLatin1(kSection);
    for (const TColorEntry& e : kColors)
        RegistryWriteInteger(section, QString::fromLatin1(e.Name), int(this->*e.Field));
}
