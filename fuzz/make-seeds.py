#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/: small files of the
kinds each reader meets. WAD seeds are built here lump by lump; when the
freedoom IWADs are installed, PWAD seeds are also cut from their header and
directory (map entries only, data left out, a few KB). Run from anywhere;
existing seeds of the same names are overwritten."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAP_LUMPS = ["THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
             "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"]


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def wad(lumps, ident=b"PWAD"):
    """lumps: (name, data) pairs; the directory follows the data."""
    body = b""
    entries = b""
    for name, data in lumps:
        entries += struct.pack("<ii8s", 12 + len(body), len(data), name.encode()[:8])
        body += data
    return ident + struct.pack("<ii", len(lumps), 12 + len(body)) + body + entries


def map_lumps(marker, size=4):
    return [(marker, b"")] + [(n, bytes(size)) for n in MAP_LUMPS]


def freedoom_cut(path, markers):
    """A PWAD of the header and the directory entries of `markers` and their
    map lumps from an IWAD, with the data sizes kept and no data."""
    with open(path, "rb") as f:
        ident, count, offset = struct.unpack("<4sii", f.read(12))
        f.seek(offset)
        raw = f.read(16 * count)
    entries = [struct.unpack("<ii8s", raw[i * 16:i * 16 + 16]) for i in range(count)]
    names = [e[2].rstrip(b"\0").decode("latin-1") for e in entries]
    kept = b""
    n = 0
    for marker in markers:
        if marker not in names:
            continue
        i = names.index(marker)
        kept += struct.pack("<ii8s", 12, 0, entries[i][2])
        n += 1
        for e in entries[i + 1:i + 11]:
            kept += struct.pack("<ii8s", 12, e[1], e[2])
            n += 1
    return b"PWAD" + struct.pack("<ii", n, 12) + kept


def wad_seeds():
    put("wad", "doom-two-maps.wad", wad(map_lumps("E1M1") + map_lumps("E1M2")))
    put("wad", "doom2-map01.wad", wad(map_lumps("MAP01", 8)))
    put("wad", "mixed-games.wad", wad(map_lumps("MAP01") + map_lumps("E2M3")))
    put("wad", "maps-then-textures.wad",
        wad(map_lumps("E1M1") + [("TEXTURE1", b"\1\0\0\0"), ("E1M2", b"")]))
    put("wad", "no-maps.wad", wad([("DEHACKED", b"Patch File\n"), ("PLAYPAL", bytes(48))]))
    put("wad", "empty-directory.wad", b"PWAD" + struct.pack("<ii", 0, 12))
    put("wad", "long-marker.wad", wad(map_lumps("MAP01XYZ") + [("THINGS2", bytes(2))]))
    put("wad", "iwad.wad", wad(map_lumps("E1M1"), b"IWAD"))
    for name, markers in (("freedoom1.wad", ["E1M1", "E1M2", "E2M1"]),
                          ("freedoom2.wad", ["MAP01", "MAP02", "MAP31"])):
        path = os.path.join("/usr/share/games/doom", name)
        if os.path.exists(path):
            put("wad", "cut-" + name, freedoom_cut(path, markers))


def ini_seeds():
    put("ini", "zorbin.ini",
        "[GameSettings]\r\nSkill = 2\r\nGamePlay = 0\r\nMonsters = 1\r\nDoomMode = 1\r\n"
        "Episode = 0\r\nDemoName = \r\n\r\n[ChatMacros]\r\nMacro00 = I'm ready to kick butt!\r\n"
        "Macro01 = I'm OK. ; a comment\r\n\r\n[Zorbin]\r\nSearchDrives = CD\r\nRootDir = \\\r\n"
        "Doom2Dir = C:\\DOOM2\r\nUseSelectedPwad = Yes\r\nPauseScreen = True\r\n")
    put("ini", "with-names.ini",
        "; settings\n[Serial]\nComPort=2\nBaud =  9600 \n[NetWork]\nPlayers = 1\n"
        "\0Serial\0Baud\019200")
    put("ini", "corrupt-entry.ini", "[Zorbin]\r\nRootDir\r\nSearchDrives = C\r\n")
    put("ini", "prefix-names.ini", "[SerialPort]\nSpeed = 1\n[Serial]\nSpeedy = yes\nSpeed = no\n")
    put("ini", "empty.ini", "")


def pwadlst_seeds():
    put("pwadlst", "pwad.lst",
        "C:\\DOOM\\WADS\r\nMYMAPS 123456 05-Jan-95  3:04pm\r\n>E1M1 45678\r\n>E1M2 40000\r\n"
        "D:\r\nDM 9999 31-Dec-207 12:00am\r\n>MAP01 1024\r\n")
    put("pwadlst", "corrupt.lst", ">E1M1 45678\r\nC:\\X\r\nTOOLONGNAME 1 01-Jan-80 1:00am\r\n")
    put("pwadlst", "two-digit-years.lst", "C:\\\nOLD 77 29-Feb-96 11:59pm\nNEW 88 01-Jan-100 12:01pm\n")
    put("pwadlst", "date-words.bin", b"\x21\x00\x00\x60" + b"C:\\A\r\nX 1 32-Foo-9999 99:99xm\r\n")


def zemrsp_seeds():
    put("zemrsp", "doom.rsp", "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN\\ZORBIN.RSP\r\n")
    put("zemrsp", "command.rsp", "\r\nCOMMAND.COM\r\n\r\n")
    put("zemrsp", "bare-lf.rsp", "C:\\ZORBIN\\\nZORBIN.EXE\n-reload\n")
    put("zemrsp", "no-name.rsp", "C:\\DOOM\\\r\n\r\nargs\r\n")
    put("zemrsp", "long-line.rsp", "C:\\" + "A" * 90 + "\\\r\nX.EXE\r\n\r\n")


def machinecfg_seeds():
    put("machinecfg", "machine.cfg",
        "# a machine\ndrive C = /home/me/dos/c\ndrive D = d   # relative\n"
        "path = C:\\ZORBIN;C:\\DOS\nengine = /usr/games/chocolate-doom\n"
        "iwad.doom = /usr/share/games/doom/freedoom1.wad\nnet.role = host\n"
        "net.host = 127.0.0.1\neditor = /usr/bin/eureka\n")
    put("machinecfg", "quotes.cfg",
        'drive e = "/tmp/with # hash"\nName = " leading blanks"\nx = a"b\nbad line\n=novalue\n')


def command_seeds():
    put("command", "lines.txt",
        "@echo off\r\necho.\r\ncd..\r\ncd\\doom\r\nC:\r\nren *.wad *.bak\r\n"
        "del C:\\WADS\\????????.???\r\nDOOM.EXE -file C:\\WADS\\A.WAD,B.WAD\r\n"
        "  ;=,dir/w C:\\\r\ncall ZORB-IN.BAT\r\n\x1aafter end of file\r\n")
    put("command", "long-line.bat", "echo " + "x" * 1500 + "\nrem\n")


def picture_seeds():
    for i, (pic, text) in enumerate([
            ("*&", "cdefg"), ("*!", "doom2.exe"), ("##/##/##", "122494"),
            ("{#[#]}:{##}", "9:05"), ("[*#],[*?]", "123"), ("*3#", "1234"),
            (";#*#", "#42"), ("{a,b}{c,d}", "AD"), ("[[[", "x"), ("*{*#}", "11")]):
        put("picture", "pic%02d.txt" % i, pic + "\n" + text)


def batch_seeds():
    put("batch", "zorb-in.bin", b"\x00\x04\x00" +
        b"C:\ncd \\DOOM2\nDOOM2.EXE @C:\\ZORBIN\\ZORBIN.RSP\ncd \\ZORBIN\nZORBIN.EXE -reload")
    put("batch", "tight.bin", b"\x20\x00\x01" + b"0123456789012345\nab\n")
    put("batch", "no-room.bin", b"\x05\x00\x00" + b"x\n")
    put("batch", "percent.bin", b"\x00\x01\x00" + b"echo %1 %s %%\n")


def response_seeds():
    put("response", "zorbin.rsp",
        "-file C:\\WADS\\MYMAPS.WAD\r\n-warp 1 1\r\n-skill 3\r\n-deathmatch\r\n")
    put("response", "nested.bin",
        b"-devparam @1\0-file \"C:\\MY WADS\\A.WAD\" @2\0-record DEMO1 -connect 10.0.0.1")
    put("response", "unclosed.rsp", '-config "C:\\DOOM\\DEFAULT.CFG\r\n-server -localsearch')


def settings_seeds():
    put("settings", "zorbin.ini", open(os.path.join(HERE, "corpus", "ini", "zorbin.ini"), "rb").read())
    put("settings", "full.ini",
        "[GameSettings]\r\nSkill = 4\r\nGamePlay = 2\r\nMonsters = 0\r\nDoomMode = 0\r\n"
        "Episode = 3\r\nDemoName = DEMO1\r\nDemoMode = 1\r\nLoadSavedGame = 5\r\n"
        "DeathmatchTimer = 20\r\nTurbo = 150\r\nDevParam = Yes\r\n\r\n[PhoneBook]\r\n"
        "CurOppName = Somebody With A Long Name Here\r\nCurOppPhone = 555-0123\r\nCurOppRating = 9\r\n\r\n"
        "[ChatMacros]\r\nMacro00 = \r\nMacro09 = " + "m" * 60 + "\r\n\r\n[Zorbin]\r\n"
        "SearchDrives = CDEFGHIJKLMNOPQRSTUVWXYZAB\r\nRootDir = {ROOT}\r\nPWadFocusItem = -5\r\n"
        "Doom1Dir = C:\\" + "D" * 100 + "\r\nDoom1Exe = DOOM.EXE\r\nUseZEM = True\r\n\r\n"
        "[NetWork]\r\nPort = DEFAULT\r\nPlayers = 7\r\n\r\n[Serial]\r\nComPort = 4\r\n"
        "Baud = 32767\r\nIRQ =  7\r\nPortAddr = 3F8\r\n\r\n[DoomEditor]\r\n"
        "EditorDir = C:\\EDIT\r\nPassFileName = 1\r\nDisableEdRunDlg = No\r\n")


def chatmacros_seeds():
    fixture = os.path.join(HERE, "..", "launch", "tests", "fixtures", "DEFAULT.CFG")
    if os.path.exists(fixture):
        put("chatmacros", "default.cfg", open(fixture, "rb").read())
    put("chatmacros", "macros-in-middle.cfg",
        "mouse_sensitivity\t\t5\r\nCHATMACRO3\t\t\"old\"\r\nkey_right\t\t77\r\n"
        "\0I'm ready\0\0\"quoted\"\0" + "x" * 50)
    put("chatmacros", "no-line-end.cfg", "use_mouse 1")


def pdf_seeds():
    put("pdf", "mymaps.pdf",
        "[AuthorInfo]\r\nOriginalAuthor = Someone\r\nAuthor = Someone Else\r\nAge = 17\r\n"
        "ContactAuthorVia = email\r\nContactAuthorAt = someone@example.com\r\n\r\n[FileInfo]\r\n"
        "Description = Three maps of a base on a moon\r\nTargetGame = DOOM\r\n"
        "MapEditorUsed = Eureka\r\nMultiPlayer = Yes\r\nContainsMusic = No\r\n"
        "ContainsSounds = True\r\nContainsGraphix = 0\r\nKeysRequired = maybe\r\n"
        "SkillLevel1and2 = Yes\r\nSkillLevel3 = Yes\r\nSkillLevel4and5 = No\r\nIncludesDemo = 1\r\n")
    put("pdf", "long-texts.pdf",
        "[AuthorInfo]\nAuthor = " + "A" * 60 + "\nAge = 1234\nContactAuthorVia = a;b\n"
        "[FileInfo]\nDescription =   spaced out   \nTargetGame=DOOM II\n")


def keys_seeds():
    put("keys", "arrows.bin", b"\x1b[A\x1b[1;5B\x1bOP\x1b[[A\x1b[3~\x1bx\x1b")
    put("keys", "mouse.bin", b"\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<32;13;5M\x1b[<64;1;1M\x1b[<3;0;0M")
    put("keys", "typed.bin", "ab\u00e9\u2502\u00ff\U0001f600".encode("utf-32-le"))


if __name__ == "__main__":
    for make in (wad_seeds, ini_seeds, pwadlst_seeds, zemrsp_seeds, machinecfg_seeds,
                 command_seeds, picture_seeds, batch_seeds, response_seeds, keys_seeds,
                 settings_seeds, chatmacros_seeds, pdf_seeds):
        make()
