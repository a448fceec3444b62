#!/usr/bin/python3
"""A small assistive-technology client on the AT-SPI bus, reading what the
running program lumieno tells a screen reader.

    atspi_client.py buttons
        the names of the push buttons on screen, one a line
    atspi_client.py wait-text TEXT SECONDS
        waits until a label of the program holds TEXT as its text
    atspi_client.py announced TEXT SECONDS
        prints "listening" once it listens, then waits until the program
        announces that a label's text or name changed to TEXT

TEXT may hold "\\n" for a line break. Exits 0 on success, 1 on a timeout
(saying what it saw last), 2 on a usage error.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "lumieno"


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == PROGRAM:
            return app
    return None


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def buttons():
    app = program()
    if app is None:
        print("no application named " + PROGRAM + " on the bus", file=sys.stderr)
        return 1
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node):
            print(node.name)
    return 0


def labels_text(app):
    found = []
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_LABEL and showing(node):
            text = text_of(node)
            if text:
                found.append(text)
    return found


def wait_text(expected, seconds):
    deadline = time.monotonic() + seconds
    seen = []
    while time.monotonic() < deadline:
        app = program()
        if app is not None:
            seen = labels_text(app)
            if expected in seen:
                return 0
        time.sleep(0.1)
    print("no label holds %r; labels seen: %r" % (expected, seen), file=sys.stderr)
    return 1


def announced(expected, seconds):
    heard = []
    loop = GLib.MainLoop()
    result = {"status": 1}

    def on_event(event):
        source = event.source
        if source is None or source.getRole() != pyatspi.ROLE_LABEL:
            return
        current = text_of(source)
        heard.append((event.type, current))
        if current == expected:
            result["status"] = 0
            loop.quit()

    pyatspi.Registry.registerEventListener(
        on_event, "object:text-changed:insert", "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    print("listening", flush=True)
    loop.run()
    if result["status"] != 0:
        print("no announcement of %r; heard: %r" % (expected, heard), file=sys.stderr)
    return result["status"]


def main(argv):
    if len(argv) == 2 and argv[1] == "buttons":
        return buttons()
    if len(argv) == 4 and argv[1] in ("wait-text", "announced"):
        expected = argv[2].replace("\\n", "\n")
        seconds = float(argv[3])
        return (wait_text if argv[1] == "wait-text" else announced)(expected, seconds)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
