#pragma once
// Where the command-line encoders are. The MP3 encoder (lame) is asked for by
// every place that builds an MP3 command line; its path is kept in the setting
// Settings/L3Encoder. Nothing is ever downloaded: a missing encoder is named
// together with the Debian package that brings it.
#include <QString>
#include <functional>

class TLameAccess {
public:
    // The stored path when that file exists; else the first "lame" beside the
    // program or on the PATH, which is then stored; else the stored value as
    // it is (possibly empty or gone).
    static QString GetEncoderPath();
    // GetEncoderPath names an existing file.
    static bool IsAvailable();
    // IsAvailable, after showing the set-up dialog when it is not.
    static bool CheckAvailable();
    // The set-up dialog (installed by the window layer); without a window
    // layer the message about the missing encoder is shown instead.
    static void ShowConfigDialog();
    // Stores a path the user chose; false (nothing stored) when it is no
    // executable file.
    static bool StorePath(const QString& path);

    // The window layer's set-up dialog.
    static void SetConfigDialogHook(std::function<void()> hook);

private:
    static bool TryPath(const QString& candidate, QString& result);
};

// The full path of an encoder program: itself when it holds a "/", else the
// first executable of that name on the PATH; empty when there is none.
QString FindEncoderProgram(const QString& program);
// The Debian package that brings an encoder program ("oggenc" ->
// "vorbis-tools"); empty for programs it does not know.
QString EncoderPackageName(const QString& program);
// The user's message about a missing encoder, naming the package to install.
QString MissingEncoderMessage(const QString& program);
