#pragma once
// libcurl is loaded on first use, not at program start: with the libraries
// it brings along (TLS, Kerberos, LDAP, SSH, IDN and more, two dozen in all)
// it costs several milliseconds at every start of every program, and most
// runs never send a request.
//
// The curl functions the program calls are defined in CurlLoader.cpp with
// curl's own prototypes; the first call loads the library and forwards to the
// real function. When it cannot be loaded, the functions answer as curl does
// for a failed set-up (no handle, CURLE_FAILED_INIT, no list, no version
// information), and LoadCurl says why.
#include <QString>

namespace mmkcurl {

// Loads libcurl unless done before. False, with the loader's reason in
// *error when given, when it cannot be loaded. Never throws.
bool LoadCurl(QString* error = nullptr);

// True once libcurl is loaded; never loads it.
bool CurlLoaded();

// Tests of the failure path: loads `soname` in place of libcurl. Only has an
// effect before the first load (false after it).
bool SetCurlLibraryForTesting(const char* soname);

} // namespace mmkcurl
