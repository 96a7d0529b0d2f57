/*
 * Drives a TTextChannel over in-memory QBuffer streams and compares lines read and bytes written
 * with exact expected values. AssignStream ties the channel to a stream it doesn't own, then Reset
 * opens it for reading, Rewrite or Append for writing. Writes collect in a 128-byte buffer, so
 * stream contents and errors are checked after Close or Flush.
 */
#include "core/Errors.h"
#include "core/TextChannel.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(TextChannel, ReadsLinesWithEveryBreakAcrossTheBuffer)
{
    // Lines longer than the 128-byte buffer and breaks split across refills.
    const QByteArray longLine(300, 'x');
    QBuffer stream;
    stream.setData("one\r\ntwo\nthree\rfour\r\n" + longLine + "\r\n\r\nlast");
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    stream.seek(5);                    // Reset starts at position 0 regardless
    TTextChannel channel;
    AssignStream(channel, &stream);
    channel.Reset();
    QList<QByteArray> lines;
    QByteArray line;
    while (channel.ReadLn(line))
        lines << line;
    EXPECT_EQ(lines, QList<QByteArray>({"one", "two", "three", "four", longLine, "", "last"}));
    EXPECT_TRUE(channel.Eof());
    channel.Close();
    EXPECT_TRUE(stream.isOpen());      // the caller's stream stays open
}

TEST(TextChannel, WritesRewritesAndAppends)
{
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    TTextChannel channel;
    AssignStream(channel, &stream);
    channel.Rewrite();
    channel.WriteLn("first");
    channel.Write(QByteArray(200, 'y'));
    // "first" and its CR LF are 7 bytes, with the 200 that follow 207: 128 are in the stream, and
    // the other 79 wait in the buffer for Close.
    EXPECT_EQ(stream.data().size(), 128);   // one full buffer went out
    channel.Close();
    EXPECT_EQ(stream.data(), "first\r\n" + QByteArray(200, 'y'));
    // Close keeps the assignment, so the channel can be opened again without a second
    // AssignStream.
    channel.Append();
    channel.WriteLn("more");
    channel.Close();
    EXPECT_TRUE(stream.data().endsWith(QByteArray(200, 'y') + "more\r\n"));
}

TEST(TextChannel, MisuseIsAnErrorNotACrash)
{
    TTextChannel channel;
    EXPECT_THROW(AssignStream(channel, nullptr), EMelomark);
    EXPECT_THROW(channel.Reset(), EMelomark);
    QByteArray line;
    EXPECT_THROW(channel.ReadLn(line), EMelomark);
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    AssignStream(channel, &stream);
    channel.Reset();
    EXPECT_THROW(channel.Write("x"), EMelomark);
    // An empty stream has no line at all, so this is a plain false and not an error.
    EXPECT_FALSE(channel.ReadLn(line));
    // A stream that refuses writes reports it when the buffer is flushed.
    QBuffer readOnly;
    readOnly.setData("abc");
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    TTextChannel out;
    AssignStream(out, &readOnly);
    // Neither Rewrite nor a write this short touches the device's write side, so the refusal shows
    // only at the Flush below.
    out.Rewrite();
    out.Write("zzz");
    EXPECT_THROW(out.Flush(), EMelomark);
}
