# Audio files tagged in the odd ways files come from other programs, for the
# tests that check a commit leaves alone what nobody edited. Run with
# /usr/bin/python3 (python3-mutagen):
#   odd_tags.py tag FILE KIND CLASS    tags FILE (made by rich_tags' callers) with CLASS
# KIND: mp3 flac ogg opus m4a wma wav wv ape.
# CLASS (every kind):
#   long     album and artist of 2,048 characters
#   huge     album and artist of 1 MB (1,048,576 characters)
#   spaces   album, artist, album artist and composer with blanks around them
#   several  two values in album, genre, composer and album artist, two comments
#   date     a date and an original date with month and day (and a time)
# CLASS (MP3 only, the tag versions and their mixtures):
#   v1       an ID3v1 tag alone (with its comment)
#   v22      an ID3v2.2 tag, its date in TYE and TDA
#   v22time  the same with the time of day in TIM
#   v23v1    an ID3v2.3 tag without a comment and an ID3v1 tag with one
#   v24v1    an ID3v2.4 tag without a comment and an ID3v1 tag with one
#   v23commv1, v24commv1
#            the same with a comment of the ID3v2 tag's own beside the other
import struct
import sys

import mutagen
from mutagen import id3

BASE = dict(title='Erste Lese', artist='Anna Berg', album='Helle Tage', date='2003', track=3, genre='Jazz',
            comment='Aufgenommen im Keller', composer='Dora Ernst', albumartist='Anna Berg & Freunde')


def filled(seed, length):
    text = (seed + ' ') * (length // (len(seed) + 1) + 1)
    text = text[:length]
    # A value other programs write ends in a letter, not in a cut blank.
    return text[:-1] + 'Z'


def values(cls):
    v = dict(BASE)
    for key in v:
        v[key] = [v[key]] if isinstance(v[key], str) else v[key]
    if cls in ('long', 'huge'):
        n = 2048 if cls == 'long' else 1048576
        v['album'] = [filled('Lange Reise \u00fcber die H\u00fcgel', n)]
        v['artist'] = [filled('Das gro\u00dfe Orchester der Stadt', n)]
    elif cls == 'spaces':
        v['album'] = ['  Helle Tage ']
        v['artist'] = [' Anna Berg  ']
        v['albumartist'] = [' Anna Berg & Freunde ']
        v['composer'] = ['Dora Ernst  ']
    elif cls == 'several':
        v['album'] = ['Helle Tage', 'Bright Days']
        v['genre'] = ['Jazz', 'Blues']
        v['composer'] = ['Dora Ernst', 'Fritz Gold']
        v['albumartist'] = ['Anna Berg', 'Carl Dorn']
        v['comment'] = ['Aufgenommen im Keller', 'Zweite Fassung']
    elif cls == 'date':
        v['date'] = ['2003-04-05T10:20:30']
        v['origdate'] = ['1999-01-02']
    return v


def id3_frames(t, v):
    t.add(id3.TIT2(encoding=3, text=v['title']))
    t.add(id3.TPE1(encoding=3, text=v['artist']))
    t.add(id3.TALB(encoding=3, text=v['album']))
    t.add(id3.TPE2(encoding=3, text=v['albumartist']))
    t.add(id3.TDRC(encoding=3, text=v['date']))
    if 'origdate' in v:
        t.add(id3.TDOR(encoding=3, text=v['origdate']))
    t.add(id3.TRCK(encoding=3, text=[str(v['track'])]))
    t.add(id3.TCON(encoding=3, text=v['genre']))
    t.add(id3.TCOM(encoding=3, text=v['composer']))
    for i, c in enumerate(v['comment']):
        t.add(id3.COMM(encoding=3, lang='eng', desc='' if i == 0 else 'Fassung %d' % i, text=[c]))


def vorbis_frames(t, v):
    t['TITLE'] = v['title']
    t['ARTIST'] = v['artist']
    t['ALBUM'] = v['album']
    t['ALBUMARTIST'] = v['albumartist']
    t['DATE'] = v['date']
    if 'origdate' in v:
        t['ORIGINALDATE'] = v['origdate']
    t['TRACKNUMBER'] = [str(v['track'])]
    t['GENRE'] = v['genre']
    t['COMMENT'] = v['comment']
    t['COMPOSER'] = v['composer']


def id3v1(title, artist, album, year, comment, track, genre):
    def field(text, n):
        return text.encode('latin1')[:n].ljust(n, b'\0')
    return (b'TAG' + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
            + field(comment, 28) + b'\0' + bytes([track, genre]))


def id3v22(frames):
    # ID3v2.2 by hand: mutagen reads it but writes 2.3 and 2.4 only.
    body = b''
    for fid, data in frames:
        body += fid + struct.pack('>I', len(data))[1:] + data
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7f, (size >> 14) & 0x7f, (size >> 7) & 0x7f, size & 0x7f])
    return b'ID3\x02\x00\x00' + syncsafe + body


def text22(text):
    return b'\x01' + text.encode('utf-16')


def mp3_versions(path, cls):
    audio = open(path, 'rb').read()
    v1 = id3v1('Erste Lese', 'Anna Berg', 'Helle Tage', '2003', 'Aufgenommen im Keller', 3, 8)
    if cls == 'v1':
        open(path, 'wb').write(audio + v1)
    elif cls in ('v22', 'v22time'):
        frames = [(b'TT2', text22('Erste Lese')), (b'TP1', text22('Anna Berg')), (b'TAL', text22('Helle Tage')),
                  (b'TP2', text22('Anna Berg & Freunde')), (b'TYE', b'\x00' + b'2010'),
                  (b'TDA', b'\x00' + b'0304'), (b'TRK', b'\x00' + b'3/12'), (b'TCO', text22('Jazz')),
                  (b'TCM', text22('Dora Ernst')),
                  (b'COM', b'\x01' + b'eng' + '\ufeff'.encode('utf-16-le') + b'\0\0'
                   + 'Aufgenommen im Keller'.encode('utf-16'))]
        if cls == 'v22time':
            frames.append((b'TIM', b'\x00' + b'1230'))
        open(path, 'wb').write(id3v22(frames) + audio)
    else:
        t = id3.ID3()
        v = values(None)
        v['comment'] = ['Zweite Fassung'] if 'comm' in cls else []
        id3_frames(t, v)
        t.save(path, v2_version=3 if cls.startswith('v23') else 4, v1=0)
        with open(path, 'ab') as f:
            f.write(v1)


def tag(path, kind, cls):
    if cls in ('v1', 'v22', 'v22time', 'v23v1', 'v24v1', 'v23commv1', 'v24commv1'):
        if kind != 'mp3':
            sys.exit('class %s is for mp3 files only' % cls)
        mp3_versions(path, cls)
        return
    v = values(cls)
    if kind in ('mp3', 'wav'):
        if kind == 'mp3':
            t = id3.ID3()
            id3_frames(t, v)
            t.save(path, v2_version=4)
        else:
            from mutagen.wave import WAVE
            f = WAVE(path)
            f.add_tags()
            id3_frames(f.tags, v)
            f.save()
    elif kind == 'flac':
        from mutagen.flac import FLAC
        f = FLAC(path)
        if f.tags is None:
            f.add_tags()
        vorbis_frames(f.tags, v)
        f.save()
    elif kind in ('ogg', 'opus'):
        f = mutagen.File(path)
        vorbis_frames(f.tags, v)
        f.save()
    elif kind == 'm4a':
        from mutagen.mp4 import MP4
        f = MP4(path)
        if f.tags is None:
            f.add_tags()
        t = f.tags
        t['\xa9nam'] = v['title']
        t['\xa9ART'] = v['artist']
        t['\xa9alb'] = v['album']
        t['aART'] = v['albumartist']
        t['\xa9day'] = v['date']
        t['trkn'] = [(v['track'], 0)]
        t['\xa9gen'] = v['genre']
        t['\xa9cmt'] = v['comment']
        t['\xa9wrt'] = v['composer']
        f.save()
    elif kind == 'wma':
        from mutagen.asf import ASF, ASFUnicodeAttribute as U
        f = ASF(path)
        t = f.tags
        t['Title'] = [U(x) for x in v['title']]
        t['Author'] = [U(x) for x in v['artist']]
        t['WM/AlbumTitle'] = [U(x) for x in v['album']]
        t['WM/AlbumArtist'] = [U(x) for x in v['albumartist']]
        t['WM/Year'] = [U(x) for x in v['date']]
        t['WM/TrackNumber'] = [U(str(v['track']))]
        t['WM/Genre'] = [U(x) for x in v['genre']]
        t['Description'] = [U(x) for x in v['comment']]
        t['WM/Composer'] = [U(x) for x in v['composer']]
        f.save()
    elif kind in ('wv', 'ape'):
        from mutagen.apev2 import APEv2
        t = APEv2()
        t['Title'] = v['title']
        t['Artist'] = v['artist']
        t['Album'] = v['album']
        t['Album Artist'] = v['albumartist']
        t['Year'] = v['date']
        t['Track'] = str(v['track'])
        t['Genre'] = v['genre']
        t['Comment'] = v['comment']
        t['Composer'] = v['composer']
        t.save(path)
    else:
        sys.exit('unknown kind ' + kind)


if __name__ == '__main__':
    if sys.argv[1] == 'tag':
        tag(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit('unknown command ' + sys.argv[1])
