#pragma once
// How Google Test prints a QString in a failed assertion: quoted, as UTF-8
// (without it, it prints the object's bytes).
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
