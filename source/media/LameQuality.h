#pragma once
// The LAME quality list the encoder pages of the transcoding, export and burn
// dialogs offer, and the command line each entry stands for.
#include <QString>
#include <QStringList>

constexpr int LameQualityCount = 11;
// "höchste (320 kBit/s CBR)", "0: sehr hoch (220-260 kBit/s VBR)", … in the
// language in use.
QStringList LameQualityTexts();
// "-b 320" for 0, "-V 0" … "-V 9" for 1 … 10; empty outside the list.
QString LameOptionForQuality(int index);
// The LAME path, the option and both tokens in double quotes; empty outside
// the list (the caller then keeps its command line).
QString LameCommandLineForQuality(int index);
// The LAME path as a template's program word (quoted when it holds blanks;
// "lame" when no path is known, so the PATH decides).
QString LameProgramWord();
