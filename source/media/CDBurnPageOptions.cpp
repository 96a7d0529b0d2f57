#include "media/CDBurnPageOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\CD");

} // namespace

QString TCDBurnPageOptions::DefaultFormatString()
{
    return QStringLiteral("%track#% - %title%");
}

TCDBurnPageOptions TCDBurnPageOptions::Load()
{
    TCDBurnPageOptions o;
    o.Recorders = TDBRegistry::ReadString(kSection, QStringLiteral("Recorders"), QString());
    o.RecorderIndex = TDBRegistry::ReadInteger(kSection, QStringLiteral("CDRecorderIndex"), 0);
    o.RecorderType = TDBRegistry::ReadInteger(kSection, QStringLiteral("CDRecorderType"), 1);
    o.FormatString = TDBRegistry::ReadString(kSection, QStringLiteral("FormatString"), DefaultFormatString());
    o.Speed = TDBRegistry::ReadString(kSection, QStringLiteral("Speed"), QString());
    return o;
}

void TCDBurnPageOptions::Save() const
{
    TDBRegistry::WriteInteger(kSection, QStringLiteral("CDRecorderIndex"), RecorderIndex);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("CDRecorderType"), RecorderType);
    TDBRegistry::WriteString(kSection, QStringLiteral("FormatString"), FormatString);
    TDBRegistry::WriteString(kSection, QStringLiteral("Speed"), Speed);
}
