#pragma once
// A tag write that can be interrupted at any moment without harm to the file.
//
// Tag libraries rewrite a file in place when a tag grows: a crash in the
// middle leaves neither the old nor the new file. So the tags go into a copy
// beside the original (a reflink where the file system offers one); the
// copy is synced, its audio checked against the original's, and only then
// renamed over it. Until that rename the original is untouched; after it the
// new file is whole.
//
//   TSafeTagWrite w(path);
//   if (w.Begin() == 0) { tags.SetFileName(w.WorkingFile()); …; close tags; w.Finish(); }
//
// Whatever has not been finished is removed again when the object goes.
#include <QByteArray>
#include <QString>

class TSafeTagWrite {
public:
    explicit TSafeTagWrite(const QString& original);
    ~TSafeTagWrite();
    TSafeTagWrite(const TSafeTagWrite&) = delete;
    TSafeTagWrite& operator=(const TSafeTagWrite&) = delete;

    // The name the copy of original is written under: hidden, in the same
    // folder, with the same extension (the tag back end is chosen by it).
    static QString WorkingNameOf(const QString& original);

    // Notes the original's audio checksum and makes the working copy.
    // errno of the failure, 0 on success.
    int Begin();
    const QString& WorkingFile() const { return m_working; }
    const QString& Original() const { return m_original; }
    // The audio checksum the original had (upper-case hex; empty when none
    // could be made, e.g. a format no decoder knows).
    const QByteArray& AudioChecksum() const { return m_checksum; }

    // Syncs the written copy, checks it and renames it over the original.
    // False (and the copy removed, the original as it was) when any step
    // fails; ErrorText() then says why. syncFolder false leaves writing the
    // folder entry to disk to the caller.
    bool Finish(bool syncFolder = true);
    // Removes the working copy; the original stays as it was.
    void Discard();
    const QString& ErrorText() const { return m_error; }
    int ErrorCode() const { return m_errno; }

private:
    bool fail(int code, const QString& text);

    QString m_original;
    QString m_working;
    QByteArray m_checksum;
    QString m_error;
    int m_errno = 0;
    bool m_open = false;
};
