#pragma once
// The data folder and its work folders. Every folder answer ends with "/";
// an empty answer means the system could not give one.
#include <QString>

QString GetApplicationDataFolder();
QString GetDefaultApplicationDataFolder();
QString GetTempMusicFolder();
QString GetFiledataFolder();
QString GetFiledata2Folder();
QString GetMetadataFolder();
QString GetMtpFolder();
QString GetReportFolder();
QString GetTempFolder();
// Folder of the running program (where SQL/ and start.jpg lie), ending with "/".
QString GetProgramFolder();
QString CreateTempFileName(const QString& extension = QStringLiteral(".tmp"), bool nameOnly = false);
