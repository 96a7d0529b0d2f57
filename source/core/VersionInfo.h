#pragma once
// Version information of executable files. Linux programs carry no version
// resource: the program's own executables (MeloMK, mmkcli, loudprobe beside
// the running program, or the running program itself) answer with the
// version of this build; any other file has no version data, so all its
// texts are empty.
#include <QString>
#include <array>
#include <optional>

struct TFixedFileInfo {
    quint32 FileVersionMS = 0; // major << 16 | minor
    quint32 FileVersionLS = 0; // release << 16 | build
    quint32 ProductVersionMS = 0;
    quint32 ProductVersionLS = 0;
};

class TVersionInfo {
public:
    explicit TVersionInfo(const QString& fileName);
    void ReadValues(const QString& fileName);
    // "major.minor.release.build" from the fixed information; empty without.
    QString GetVersionText() const;

    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, TradeMarks, OriginalFileName,
        ProductName, ProductVersion, Comments;
    std::optional<TFixedFileInfo> FixedInfo;
    QString VersionText;
};

// One value of a file's version data by its key ("FileVersion",
// "ProductName", …); empty when the file or the key has none.
QString GetVersionInfoString(const QString& fileName, const QString& key);
// True when the file is one of this build's own programs.
bool IsOwnProgramFile(const QString& fileName);
// Packs "1.2.3.4" into the two fixed-information words; false when the text
// is not four numbers of 0..65535.
bool ParseVersionWords(const QString& text, quint32& ms, quint32& ls);
