#pragma once
// File-name masks typed by the user (*.mp3, Live*, "Exact name.flac").
// Only "*" (any run, also empty) and "?" (one character) are special; every
// other character, "[" included, is a literal, and letters compare ignoring case.
#include "core/Errors.h"

#include <QString>
#include <vector>

class EMaskException : public EMelomark {
public:
    using EMelomark::EMelomark;
};

class TMaskW {
public:
    // At most this many "*" groups: one backtracking point each.
    static constexpr int MaxSkipStates = 30;

    // Throws EMaskException when the mask has more than MaxSkipStates "*" groups.
    explicit TMaskW(const QString& mask);
    bool Matches(const QString& name) const;

private:
    struct State {
        bool skip = false;     // a "*" stood before this state
        bool anyChar = false;  // "?"
        bool terminal = false; // the end of the name
        char16_t literal = 0;  // upper-cased
    };
    std::vector<State> m_states;
};

// Without wildcards a mask is read as a prefix (contains off) or as a part of
// the name (contains on); in double quotes as the exact name. An empty mask
// matches every name. EMaskException of an invalid mask reaches the caller.
bool MatchesMaskW(const QString& name, const QString& mask, bool contains = false);
// True for an empty list, or when any ";"-separated entry matches the name
// (MatchesMaskW without contains). An empty entry matches every name.
bool MatchesAnyMask(const QString& masks, const QString& name);
