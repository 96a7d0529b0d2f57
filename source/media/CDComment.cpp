#include "media/CDComment.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

QString FormatCDComment(const QString& format, int counter)
{
    QString text = format;
    return text.replace(QStringLiteral("%d"), QString::number(counter));
}

QString CDCommentEditText(const QString& format)
{
    QString text = format;
    return text.replace(QStringLiteral("%d"), QStringLiteral("%"));
}

QString CDCommentFormat(const QString& editText)
{
    QString text = editText;
    return text.replace(QStringLiteral("%"), QStringLiteral("%d"));
}

bool ParseCDCounter(const QString& text, int& counter)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return false;
    counter = n;
    return true;
}

TCDCommentSettings TCDCommentSettings::Load()
{
    TCDCommentSettings s;
    s.Counter = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("CDID"), 1);
    s.Format = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("CDFMT"), QStringLiteral("CD %d"));
    s.Edit = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("EditBarcodeComment"), true);
    return s;
}

void TCDCommentSettings::SaveCounter() const
{
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("CDID"), Counter);
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("CDFMT"), Format);
}

void TCDCommentSettings::SaveEdit() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("EditBarcodeComment"), Edit);
}
