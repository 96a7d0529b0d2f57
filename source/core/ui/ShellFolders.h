#pragma once
// The user's special folders (music, documents, pictures, …) by the numbers
// and identifiers the program's callers use, answered from the XDG user
// folders of the desktop (QStandardPaths) and the usual Linux places.
#include <QString>

// Special folder numbers; CSIDL_FLAG_CREATE or'ed in creates a missing folder.
enum : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_MYMUSIC = 0x000d,
    CSIDL_MYVIDEO = 0x000e,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_TEMPLATES = 0x0015,
    CSIDL_APPDATA = 0x001a,
    CSIDL_LOCAL_APPDATA = 0x001c,
    CSIDL_INTERNET_CACHE = 0x0020,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_PROGRAM_FILES = 0x0026,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,
    CSIDL_PROGRAM_FILESX86 = 0x002a,
    CSIDL_FLAG_CREATE = 0x8000,
};

// Known-folder identifiers (braced GUID texts, compared without case).
namespace KnownFolder {
inline const char* const Music = "{4BD8D571-6D19-48D3-BE97-422220080E43}";
inline const char* const Documents = "{FDD39AD0-238F-46AF-ADB4-6C85480369C7}";
inline const char* const Pictures = "{33E28130-4E1E-4676-835A-98395C3BC3BB}";
inline const char* const Videos = "{18989B1D-99B5-455B-841C-AB7C74E4DDFC}";
inline const char* const Downloads = "{374DE290-123F-4565-9164-39C4925E467B}";
inline const char* const Desktop = "{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}";
inline const char* const Profile = "{5E6C858F-0E22-4760-9AFE-EA3317B67173}";
inline const char* const RoamingAppData = "{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}";
inline const char* const LocalAppData = "{F1B32785-6FBA-4FCF-9D55-7B8E7F157091}";
inline const char* const ProgramFiles = "{905E63B6-C1BF-494E-B29C-65B732D3D21A}";
inline const char* const ProgramFilesX64 = "{6D809377-6AF0-444B-8957-A3773F02200E}";
inline const char* const ProgramFilesX86 = "{7C5A40EF-A0FB-4BFC-874A-C0F2E0B9FA8E}";
inline const char* const ComputerFolder = "{0AC0837C-BBF8-452A-850D-79D08E667CA7}";
} // namespace KnownFolder

// Flags of GetKnownFolderPath: create a missing folder; answer the path even
// when the folder does not exist.
enum : int { KF_FLAG_DONT_VERIFY = 0x00004000, KF_FLAG_CREATE = 0x00008000 };

// The folder with a trailing "/"; empty when the number is unknown or the
// folder does not exist (and CSIDL_FLAG_CREATE was not given or creating it
// failed).
QString GetSpecialFolderPath(int csidl);
// The folder without a trailing "/"; empty when the identifier is unknown or
// the folder does not exist (unless the flags say otherwise). The token of
// another user's folders has no meaning here and is ignored.
QString GetKnownFolderPath(const QString& folderId, int flags = 0, void* token = nullptr);
// Where a known folder is: its path, or "computer:///" for the computer
// folder (which has no path). False for an unknown identifier or a file-system
// folder that does not exist.
bool GetKnownFolderIDList(const QString& folderId, QString& location);
