#pragma once
// A text that a test writes as a UTF-8 literal (the sources are UTF-8).
#include <QString>

namespace mmktest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace mmktest
