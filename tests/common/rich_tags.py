# Audio files tagged as other programs tag them, for the tests that check a
# write leaves alone what it did not change. Run with /usr/bin/python3
# (python3-mutagen):
#   rich_tags.py tag FILE KIND FRONT.jpg BACK.png   tags FILE with the rich set
#   rich_tags.py dump FILE                          every value, one "KEY=value" a line
#   rich_tags.py ape FILE                           writes a short Monkey's Audio stream
# KIND: mp3v23 mp3v24 flac ogg opus m4a wma wav wv ape.
import sys, base64, struct, hashlib
import mutagen
from mutagen import id3

V = dict(title='Erste Lese', artists=['Anna Berg', 'Carl Dorn'], albumartist='Anna Berg & Freunde',
         album='Helle Tage', date='2003-04-05', track=3, tracks=12, disc=1, discs=2, genre='Jazz',
         comment='Aufgenommen im Keller', composer='Dora Ernst', conductor='Emil Fahr',
         lyrics='La la la\nzweite Zeile', bpm=128, mbalbum='5b11f4ce-a62d-471e-81fc-a69a8278c7da',
         mbartist='89ad4ac3-39f7-470e-963a-56509c546377', mbtrack='0d1f3a6e-5c0b-4a9a-8a5e-3b2f1e0c9d8b',
         gain='-6.48 dB', origdate='1999')


def id3_tags(t, jpeg, png):
    t.add(id3.TIT2(encoding=3, text=[V['title']]))
    t.add(id3.TPE1(encoding=3, text=V['artists']))
    t.add(id3.TPE2(encoding=3, text=[V['albumartist']]))
    t.add(id3.TALB(encoding=3, text=[V['album']]))
    t.add(id3.TDRC(encoding=3, text=[V['date']]))
    t.add(id3.TRCK(encoding=3, text=['%d/%d' % (V['track'], V['tracks'])]))
    t.add(id3.TPOS(encoding=3, text=['%d/%d' % (V['disc'], V['discs'])]))
    t.add(id3.TCON(encoding=3, text=[V['genre']]))
    t.add(id3.COMM(encoding=3, lang='eng', desc='', text=[V['comment']]))
    t.add(id3.TCOM(encoding=3, text=[V['composer']]))
    t.add(id3.TPE3(encoding=3, text=[V['conductor']]))
    t.add(id3.USLT(encoding=3, lang='eng', desc='', text=V['lyrics']))
    t.add(id3.TBPM(encoding=3, text=[str(V['bpm'])]))
    t.add(id3.TXXX(encoding=3, desc='MusicBrainz Album Id', text=[V['mbalbum']]))
    t.add(id3.TXXX(encoding=3, desc='MusicBrainz Artist Id', text=[V['mbartist']]))
    t.add(id3.TXXX(encoding=3, desc='MusicBrainz Release Track Id', text=[V['mbtrack']]))
    # Another player's rating and play count.
    t.add(id3.POPM(email='player@example.org', rating=196, count=7))
    t.add(id3.TXXX(encoding=3, desc='REPLAYGAIN_TRACK_GAIN', text=[V['gain']]))
    t.add(id3.TDOR(encoding=3, text=[V['origdate']]))
    t.add(id3.APIC(encoding=3, mime='image/jpeg', type=3, desc='Cover', data=jpeg))
    t.add(id3.APIC(encoding=3, mime='image/png', type=4, desc='Rückseite', data=png))


def vorbis_tags(t):
    t['TITLE'] = [V['title']]
    t['ARTIST'] = V['artists']
    t['ALBUMARTIST'] = [V['albumartist']]
    t['ALBUM'] = [V['album']]
    t['DATE'] = [V['date']]
    t['TRACKNUMBER'] = [str(V['track'])]
    t['TRACKTOTAL'] = [str(V['tracks'])]
    t['DISCNUMBER'] = [str(V['disc'])]
    t['DISCTOTAL'] = [str(V['discs'])]
    t['GENRE'] = [V['genre']]
    t['COMMENT'] = [V['comment']]
    t['COMPOSER'] = [V['composer']]
    t['CONDUCTOR'] = [V['conductor']]
    t['LYRICS'] = [V['lyrics']]
    t['BPM'] = [str(V['bpm'])]
    t['MUSICBRAINZ_ALBUMID'] = [V['mbalbum']]
    t['MUSICBRAINZ_ARTISTID'] = [V['mbartist']]
    t['MUSICBRAINZ_RELEASETRACKID'] = [V['mbtrack']]
    t['FMPS_RATING'] = ['0.8']
    t['REPLAYGAIN_TRACK_GAIN'] = [V['gain']]
    t['ORIGINALDATE'] = [V['origdate']]


def flac_picture(data, mime, kind, desc):
    from mutagen.flac import Picture
    p = Picture()
    p.type, p.mime, p.desc, p.data = kind, mime, desc, data
    p.width = p.height = 8
    p.depth = 24
    return p


def ape_tags(t, jpeg, png):
    from mutagen.apev2 import APEValue, BINARY
    t['Title'] = V['title']
    t['Artist'] = V['artists']
    t['Album Artist'] = V['albumartist']
    t['Album'] = V['album']
    t['Year'] = V['date']
    t['Track'] = '%d/%d' % (V['track'], V['tracks'])
    t['Disc'] = '%d/%d' % (V['disc'], V['discs'])
    t['Genre'] = V['genre']
    t['Comment'] = V['comment']
    t['Composer'] = V['composer']
    t['Conductor'] = V['conductor']
    t['Lyrics'] = V['lyrics']
    t['BPM'] = str(V['bpm'])
    t['MUSICBRAINZ_ALBUMID'] = V['mbalbum']
    t['MUSICBRAINZ_ARTISTID'] = V['mbartist']
    t['MUSICBRAINZ_RELEASETRACKID'] = V['mbtrack']
    t['FMPS_RATING'] = '0.8'
    t['REPLAYGAIN_TRACK_GAIN'] = V['gain']
    t['ORIGINALYEAR'] = V['origdate']
    t['Cover Art (Front)'] = APEValue(b'cover.jpg\0' + jpeg, BINARY)
    t['Cover Art (Back)'] = APEValue(b'back.png\0' + png, BINARY)


def tag(path, kind, jpeg, png):
    if kind in ('mp3v23', 'mp3v24'):
        t = id3.ID3()
        id3_tags(t, jpeg, png)
        t.save(path, v2_version=3 if kind == 'mp3v23' else 4)
    elif kind == 'wav':
        from mutagen.wave import WAVE
        f = WAVE(path)
        f.add_tags()
        id3_tags(f.tags, jpeg, png)
        f.save()
    elif kind == 'flac':
        from mutagen.flac import FLAC
        f = FLAC(path)
        if f.tags is None:
            f.add_tags()
        vorbis_tags(f.tags)
        f.add_picture(flac_picture(jpeg, 'image/jpeg', 3, 'Cover'))
        f.add_picture(flac_picture(png, 'image/png', 4, 'Rückseite'))
        f.save()
    elif kind in ('ogg', 'opus'):
        f = mutagen.File(path)
        vorbis_tags(f.tags)
        f.tags['METADATA_BLOCK_PICTURE'] = [
            base64.b64encode(flac_picture(jpeg, 'image/jpeg', 3, 'Cover').write()).decode('ascii'),
            base64.b64encode(flac_picture(png, 'image/png', 4, 'Rückseite').write()).decode('ascii')]
        f.save()
    elif kind == 'm4a':
        from mutagen.mp4 import MP4, MP4Cover, MP4FreeForm
        f = MP4(path)
        if f.tags is None:
            f.add_tags()
        t = f.tags
        free = lambda s: [MP4FreeForm(s.encode('utf-8'))]
        t['\xa9nam'] = [V['title']]
        t['\xa9ART'] = V['artists']
        t['aART'] = [V['albumartist']]
        t['\xa9alb'] = [V['album']]
        t['\xa9day'] = [V['date']]
        t['trkn'] = [(V['track'], V['tracks'])]
        t['disk'] = [(V['disc'], V['discs'])]
        t['\xa9gen'] = [V['genre']]
        t['\xa9cmt'] = [V['comment']]
        t['\xa9wrt'] = [V['composer']]
        t['----:com.apple.iTunes:CONDUCTOR'] = free(V['conductor'])
        t['\xa9lyr'] = [V['lyrics']]
        t['tmpo'] = [V['bpm']]
        t['----:com.apple.iTunes:MusicBrainz Album Id'] = free(V['mbalbum'])
        t['----:com.apple.iTunes:MusicBrainz Artist Id'] = free(V['mbartist'])
        t['----:com.apple.iTunes:MusicBrainz Release Track Id'] = free(V['mbtrack'])
        t['----:com.apple.iTunes:FMPS_Rating'] = free('0.8')
        t['----:com.apple.iTunes:replaygain_track_gain'] = free(V['gain'])
        t['----:com.apple.iTunes:ORIGINALDATE'] = free(V['origdate'])
        t['covr'] = [MP4Cover(jpeg, MP4Cover.FORMAT_JPEG), MP4Cover(png, MP4Cover.FORMAT_PNG)]
        f.save()
    elif kind == 'wma':
        from mutagen.asf import ASF, ASFUnicodeAttribute as U, ASFByteArrayAttribute as B
        f = ASF(path)
        t = f.tags

        def picture(data, mime, kind, desc):
            return B(struct.pack('<bi', kind, len(data)) + (mime + '\0').encode('utf-16-le')
                     + (desc + '\0').encode('utf-16-le') + data)
        t['Title'] = [U(V['title'])]
        t['Author'] = [U(a) for a in V['artists']]
        t['WM/AlbumArtist'] = [U(V['albumartist'])]
        t['WM/AlbumTitle'] = [U(V['album'])]
        t['WM/Year'] = [U(V['date'][:4])]
        t['WM/TrackNumber'] = [U('%d/%d' % (V['track'], V['tracks']))]
        t['WM/PartOfSet'] = [U('%d/%d' % (V['disc'], V['discs']))]
        t['WM/Genre'] = [U(V['genre'])]
        t['Description'] = [U(V['comment'])]
        t['WM/Composer'] = [U(V['composer'])]
        t['WM/Conductor'] = [U(V['conductor'])]
        t['WM/Lyrics'] = [U(V['lyrics'])]
        t['WM/BeatsPerMinute'] = [U(str(V['bpm']))]
        t['MusicBrainz/Album Id'] = [U(V['mbalbum'])]
        t['MusicBrainz/Artist Id'] = [U(V['mbartist'])]
        t['MusicBrainz/Release Track Id'] = [U(V['mbtrack'])]
        t['FMPS/Rating'] = [U('0.8')]
        t['replaygain_track_gain'] = [U(V['gain'])]
        t['WM/OriginalReleaseYear'] = [U(V['origdate'])]
        t['WM/Picture'] = [picture(jpeg, 'image/jpeg', 3, 'Cover'), picture(png, 'image/png', 4, 'Rückseite')]
        f.save()
    elif kind in ('wv', 'ape'):
        from mutagen.apev2 import APEv2
        t = APEv2()
        ape_tags(t, jpeg, png)
        t.save(path)
    else:
        sys.exit('unknown kind ' + kind)


def short(data):
    return hashlib.md5(data).hexdigest()[:12]


def dump(path):
    f = mutagen.File(path)
    tags = f.tags if f is not None else None
    if tags is None and path.lower().endswith(('.ape', '.wv')):
        from mutagen.apev2 import APEv2
        try:
            tags = APEv2(path)
        except Exception:
            tags = None
    out, pictures = [], []

    def put(key, value):
        out.append('%s=%s' % (key, value.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r')))
    if tags is not None and hasattr(tags, 'getall'):
        for key in tags.keys():
            frame = tags[key]
            if key.startswith('APIC'):
                pictures.append((int(frame.type), frame.desc, frame.mime, short(frame.data)))
            elif key.startswith('POPM'):
                put(key, '%d/%d' % (frame.rating, getattr(frame, 'count', 0)))
            elif key == 'TCON':
                # A genre as readers show it: "8" of an ID3v1 tag is "Jazz".
                put(key, '|'.join(frame.genres))
            elif key.startswith(('USLT', 'COMM')):
                put(key, frame.text if isinstance(frame.text, str) else '|'.join(frame.text))
            else:
                put(key, '|'.join(str(x) for x in frame.text) if hasattr(frame, 'text') else str(frame))
    elif tags is not None:
        for key in tags.keys():
            values = tags[key]
            if key == 'covr':
                for c in values:
                    pictures.append((3, '', 'image/png' if c.imageformat == 14 else 'image/jpeg', short(bytes(c))))
                continue
            if key.upper() == 'METADATA_BLOCK_PICTURE':
                from mutagen.flac import Picture
                for v in values:
                    p = Picture(base64.b64decode(v))
                    pictures.append((int(p.type), p.desc, p.mime, short(p.data)))
                continue
            if key == 'WM/Picture':
                for v in values:
                    b = v.value
                    kind, n = struct.unpack('<bi', b[:5])
                    texts, i = [], 5
                    for _ in range(2):
                        j = i
                        while b[j:j + 2] != b'\0\0':
                            j += 2
                        texts.append(b[i:j].decode('utf-16-le'))
                        i = j + 2
                    pictures.append((kind, texts[1], texts[0], short(b[i:i + n])))
                continue
            if not isinstance(values, list):
                values = [values]
            texts = []
            for v in values:
                if type(v).__name__ == 'APETextValue':
                    texts.extend(list(v))
                    continue
                if type(v).__name__ == 'APEBinaryValue':
                    texts.append('binary:' + short(bytes(v)))
                    continue
                if hasattr(v, 'value') and not isinstance(v, (str, bytes)):
                    v = v.value
                if isinstance(v, bytes):
                    v = v.decode('utf-8', 'replace')
                texts.append(str(v))
            put(key, '|'.join(texts))
    if hasattr(f, 'pictures'):
        for p in f.pictures:
            pictures.append((int(p.type), p.desc, p.mime, short(p.data)))
    for i, p in enumerate(pictures):
        put('PICTURE%d' % (i + 1), '%s|%s|%s|%s' % p)
    print('\n'.join(out))


def monkeys_audio(path):
    # Descriptor and header of the 3.98 layout, a seek table of one frame and
    # that frame's bytes: enough for every reader of tags and properties.
    rate, channels, bits, blocks = 8000, 1, 16, 1600
    frame = bytes(64)
    seek = struct.pack('<I', 52 + 24 + 4)
    descriptor = b'MAC ' + struct.pack('<HHIIIIIII', 3990, 0, 52, 24, len(seek), 0, len(frame), 0, 0) + bytes(16)
    header = struct.pack('<HHIIIHHI', 2000, 0, 73728, blocks, 1, bits, channels, rate)
    with open(path, 'wb') as out:
        out.write(descriptor + header + seek + frame)


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'tag':
        tag(sys.argv[2], sys.argv[3], open(sys.argv[4], 'rb').read(), open(sys.argv[5], 'rb').read())
    elif command == 'dump':
        dump(sys.argv[2])
    elif command == 'ape':
        monkeys_audio(sys.argv[2])
    else:
        sys.exit('unknown command ' + command)
