#pragma once
// While a TFuzzyLookupCache lives, the fuzzy look-ups of RowLookup.h on the
// global connection (on the thread that made it) keep the candidate names
// they read, statement by statement with its bound values, and read again
// only the rows changed since: SQLite reports every row a statement of the
// connection inserts, changes or deletes. For a run of look-ups against a
// growing set of rows, such as titles pasted one by one into one album, where
// reading every candidate again for every look-up costs time growing with the
// square of the run. A rollback (also to a savepoint) or a commit of another
// connection makes them read everything anew; the answers are always those of
// look-ups without it. One at a time: a nested one does nothing.
class TFuzzyLookupCache {
public:
    TFuzzyLookupCache();
    ~TFuzzyLookupCache();
    TFuzzyLookupCache(const TFuzzyLookupCache&) = delete;
    TFuzzyLookupCache& operator=(const TFuzzyLookupCache&) = delete;
    // Whether this one keeps the names (false when nested or unsupported).
    bool Active() const { return m_owner; }
    // How many look-ups kept names have answered in this process (for tests
    // and benchmarks), counted when a cache ends.
    static int Answered();

private:
    bool m_owner = false;
};
