#!/usr/bin/env python3
"""Developer check of the demo game's scenario files (not part of the build).

Usage: check_story.py [repo-root]
Checks encoding and line ends, every command's argument, that pictures and
sounds exist, that sprites are in the current cast set and that every page fits
the message box; prints characters and reading minutes per chapter.
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
DAT, IMG, SND = (os.path.join(ROOT, "game", d) for d in ("dat", "img", "snd"))
NAME_WIDTH = 6  # the default name レヴィアタン
COMMANDS = "0123456789ABCDE"
SPEAKER_PREFIX = {"＠": "ak", "ミナト": "ib", "ノラ": "nor", "猫": "nor", "シオリ": "te",
                  "源三": "yu", "ハル": ("vas", "wi")}
errors = []


def cast_file_name(k):
    for limit, prefix, base in ((40, "ak", 0), (100, "ib", 40), (200, "nor", 100),
                                (300, "te", 200), (400, "yu", 300), (500, "vas", 400)):
        if k < limit:
            return "%s%02d" % (prefix, k - base)
    return "wi%02d" % (k - 500)


def width(text):
    return len(text.replace("＠", "x" * NAME_WIDTH))


def number(arg, where):
    try:
        v = int(arg.strip())
    except ValueError:
        errors.append("%s: not a number: %r" % (where, arg))
        return None
    if not -32768 < v < 32768:
        errors.append("%s: out of range: %d" % (where, v))
        return None
    return v


def is_png(path):
    with open(path, "rb") as f:
        return f.read(8) == b"\x89PNG\r\n\x1a\n"


used = set()
ranges = set()
totals = []
for chapter in range(6):
    name = "p%02d" % chapter
    raw = open(os.path.join(DAT, name), "rb").read()
    if not raw.endswith(b"\r\n"):
        errors.append("%s: does not end with CR LF" % name)
    rows = raw.split(b"\r\n")[:-1]
    cast = None
    screen = [None, None, None]
    chars = 0
    waits = 0
    for n, row in enumerate(rows, 1):
        where = "%s:%d" % (name, n)
        if b"\r" in row or b"\n" in row:
            errors.append("%s: stray CR or LF" % where)
        try:
            line = row.decode("cp932")
        except UnicodeDecodeError as e:
            errors.append("%s: not code page 932: %s" % (where, e))
            continue
        cmd = line[:1]
        if cmd not in COMMANDS or cmd == "":
            continue
        used.add(cmd)
        if cmd in "0123456789B" and len(line) < 2:
            errors.append("%s: command without separator" % where)
            continue
        arg = line[2:]
        if cmd == "0":
            v = number(arg, where)
            if v is not None and not 1 <= v <= 32:
                errors.append("%s: wait %d not in 1..32" % (where, v))
            waits += v or 0
        elif cmd in "12":
            if not os.path.isfile(os.path.join(SND, arg)):
                errors.append("%s: missing sound %s" % (where, arg))
        elif cmd == "3":
            v = number(arg, where)
            if v not in (-1, 0) and not os.path.isfile(os.path.join(IMG, "back%02d" % v)):
                errors.append("%s: missing background %s" % (where, v))
            screen = [None, None, None]
        elif cmd == "4":
            v = number(arg, where)
            if v:
                path = os.path.join(IMG, "pibent%02d" % abs(v))
                if not os.path.isfile(path):
                    errors.append("%s: missing event picture %d" % (where, abs(v)))
                elif v < 0 and not is_png(path):
                    errors.append("%s: overlaid event picture is not lossless" % where)
            screen = [None, None, None]
        elif cmd in "567":
            v = number(arg, where)
            col = "567".index(cmd)
            if v:
                if cast is None:
                    errors.append("%s: sprite before the cast set" % where)
                elif abs(v) not in cast:
                    errors.append("%s: sprite %d not in cast set" % (where, v))
                screen[col] = cast_file_name(abs(v))
            else:
                screen[col] = None
        elif cmd in "89":
            if len(arg) < 3 or not arg[0].isdigit():
                errors.append("%s: malformed page" % where)
                continue
            digit = int(arg[0])
            parts = arg[2:].split(",")
            speaker, lines = parts[0], parts[1:]
            if width(speaker) > 8:
                errors.append("%s: speaker too wide" % where)
            if not 1 <= len(lines) <= 4:
                errors.append("%s: %d lines" % (where, len(lines)))
            for text in lines:
                if width(text) > 35:
                    errors.append("%s: line of %d characters" % (where, width(text)))
                chars += width(text)
            if digit > 3:
                errors.append("%s: balloon digit %d" % (where, digit))
            prefixes = SPEAKER_PREFIX.get(speaker, ())
            prefixes = (prefixes,) if isinstance(prefixes, str) else prefixes
            shown = [i for i, f in enumerate(screen) if f and f.startswith(prefixes)] if prefixes else []
            if digit and (not shown or digit - 1 not in shown):
                errors.append("%s: balloon %d but %s stands at %s" % (where, digit, speaker, shown))
            if not digit and shown:
                errors.append("%s: %s is on screen but has no balloon" % (where, speaker))
        elif cmd == "B":
            codes = [number(c, where) for c in arg.split(",")]
            if len(codes) > 21:
                errors.append("%s: cast set of %d codes" % (where, len(codes)))
            cast = set()
            for c in codes:
                if c is None:
                    continue
                f = cast_file_name(abs(c))
                ranges.add(f.rstrip("0123456789"))
                path = os.path.join(IMG, f)
                if not os.path.isfile(path):
                    errors.append("%s: missing sprite %s" % (where, f))
                elif not is_png(path):
                    errors.append("%s: sprite %s is not lossless" % (where, f))
                cast.add(abs(c))
        elif cmd == "C" and chapter != 0:
            errors.append("%s: name entry outside the prologue" % where)
    minutes = chars * 0.1 / 60
    totals.append((name, chars, minutes, waits))
    if not 3 <= minutes <= 6:
        errors.append("%s: %.2f minutes of reading" % (name, minutes))

for name, chars, minutes, waits in totals:
    print("%s  %5d characters  %4.2f min of text  + %2d s of waits" % (name, chars, minutes, waits))
missing = set(COMMANDS) - used
if missing:
    errors.append("commands never used: %s" % "".join(sorted(missing)))
missing_ranges = {"ak", "ib", "nor", "te", "yu", "vas", "wi"} - ranges
if missing_ranges:
    errors.append("cast ranges never reached: %s" % sorted(missing_ranges))
for e in errors:
    print("ERROR", e)
print("OK" if not errors else "%d problems" % len(errors))
sys.exit(1 if errors else 0)
