#pragma once
// The shared auto-correct rules. Every text that the engine takes from a tag
// or from a rename passes through Apply with the scope bit of its field
// (1 every text, 2 artists, 4 albums, 8 titles, 16 composers, 32 orchestras,
// 64 conductors, 128 comments, 256 genres). The rule editor fills the
// process-wide manager through a loader; without one there are no rules and
// every text stays as it is.
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

class TSearchManager {
public:
    // A rule changes a text; it applies where its scope mask and the asked
    // scope (with bit 1 added) share a bit.
    using TRule = std::function<QString(const QString&)>;
    // Fills an empty manager with the stored rules (the rule editor's loader).
    using TLoader = std::function<void(TSearchManager&)>;

    TSearchManager() = default;
    TSearchManager(const TSearchManager&) = delete;
    TSearchManager& operator=(const TSearchManager&) = delete;

    QString Apply(const QString& text, int scope) const;
    void AddRule(int scopeMask, TRule rule);
    void Clear();
    int Count() const;
    // Drops every rule and loads them again through the installed loader.
    void Reload();

    static void SetLoader(TLoader loader);

private:
    struct TEntry {
        int Scope;
        TRule Rule;
    };
    mutable std::mutex m_lock;
    std::vector<TEntry> m_rules;
};
