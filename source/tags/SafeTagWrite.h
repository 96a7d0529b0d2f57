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
// The audio check compares the bytes of the audio stream as the container's
// layout places them (AudioStreamBytes.h); only where a format has no such
// layout here, or the layouts differ, do the demuxed packets of both files
// decide.
//
//   TSafeTagWrite w(path);
//   if (w.Begin() == 0) { tags.SetFileName(w.WorkingFile()); …; close tags; w.Finish(); }
//
// A file that is to be a new copy of another one is tagged on its way: the
// working copy is made from the source, its tags are written, its audio is
// checked against the source's, and only then does it get its name (which
// nothing may hold by then: nothing is replaced). The source is only read,
// and until Finish nothing is at the new name, so an interrupted or refused
// write leaves the source as it was and no file at the target.
//
// Whatever has not been finished is removed again when the object goes.
#include <QByteArray>
#include <QString>

class TSafeTagWrite {
public:
    explicit TSafeTagWrite(const QString& original);
    // The tag write of a new copy of source that is to be named target.
    TSafeTagWrite(const QString& target, const QString& source);
    ~TSafeTagWrite();
    TSafeTagWrite(const TSafeTagWrite&) = delete;
    TSafeTagWrite& operator=(const TSafeTagWrite&) = delete;

    // The name the copy of original is written under: hidden, in the same
    // folder, with the same extension (the tag back end is chosen by it).
    static QString WorkingNameOf(const QString& original);

    // Makes the working copy (not yet synced: Finish syncs what the tag
    // write made of it). errno of the failure, 0 on success; a new copy
    // whose target is taken is not begun (EEXIST). abortFlag (may be null)
    // cancels the copy between chunks (ECANCELED).
    int Begin(const int* abortFlag = nullptr);
    const QString& WorkingFile() const { return m_working; }
    // The file the write is for (for a new copy: its target).
    const QString& Original() const { return m_original; }
    bool IsNewCopy() const { return m_newCopy; }
    // Finish renamed the working copy to the original's name.
    bool Finished() const { return m_finished; }

    // How Finish compared the audio of the copy with the original's.
    enum class TAudioCheck { None, StreamBytes, Packets };
    TAudioCheck AudioCheck() const { return m_check; }

    // Syncs the written copy, checks it and renames it over the original
    // (a new copy: to its target, replacing nothing). False (and the copy
    // removed, the original as it was) when any step fails; ErrorText()
    // then says why. syncFolder false leaves writing the
    // folder entry to disk to the caller. syncData false leaves syncing the
    // file's data to the caller too: only for an original whose content is
    // still held elsewhere (a fresh copy whose source stays) until the
    // caller's batch is synced.
    bool Finish(bool syncFolder = true, bool syncData = true);
    // Removes the working copy; the original stays as it was.
    void Discard();
    const QString& ErrorText() const { return m_error; }
    int ErrorCode() const { return m_errno; }

private:
    bool fail(int code, const QString& text);
    bool checkAudio();

    QString m_original;
    QString m_source;
    QString m_working;
    bool m_newCopy = false;
    bool m_finished = false;
    TAudioCheck m_check = TAudioCheck::None;
    QString m_error;
    int m_errno = 0;
    bool m_open = false;
};
