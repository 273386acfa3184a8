#!/usr/bin/env python3
"""A program's own words put into the page (index.html): its title, what it is, the console keys it
takes and what the page says without the emulator. build.sh runs it for the demo's words
(vexlo.words) and for a kit program's (written by vexlo_web).

A words file is lines of `name: value`, a blank line, then the text:

    title: Fill                  the page's title and heading (heading: another heading)
    keys: A                      the console keys the page has buttons for, in that order
    names-rendering: yes         the page says which of the demo's renderings is shown
    keys-do: switch the colour   what a key's button does, for a screen reader
    screens: ...                 what the screens show, for a screen reader
    serve: ...                   how to serve the site, said to a page opened as a file
    without: ...                 said where the page cannot run the emulator
    files: PATH...               files of the page beside index.html, from the words file's folder
    html: yes                    the text is HTML: the intro, then <!-- about --> and the rest

Plain text (without html: yes) is escaped, and each blank line starts a paragraph.

    page_words.py TEMPLATE WORDS ROM_FILE >index.html    the page with the words in
    page_words.py --files WORDS                          the files to copy, one a line
"""
import html
import os
import re
import sys

# The console's keys, by the names the page knows them (tools/facts/console.mjs's KEYS).
# X and Y reach the ARM9 through the companion, as the others do.
KEYS = ("A", "B", "SELECT", "START", "RIGHT", "LEFT", "UP", "DOWN", "R", "L", "X", "Y")
FIELDS = ("title", "heading", "keys", "names-rendering", "keys-do", "screens", "serve", "without",
          "files", "html")
SERVE = ("Serve its folder with a web server (python3 -m http.server -b 127.0.0.1 in it, say), "
         "then open http://127.0.0.1:8000/.")


class WordsError(Exception):
    pass


def read_words(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise WordsError(f"cannot read {path}: {e}") from e
    head, _, body = text.partition("\n\n")
    fields = {}
    for number, line in enumerate(head.splitlines(), 1):
        name, colon, value = line.partition(":")
        if not colon or name.strip() not in FIELDS:
            raise WordsError(f"{path}:{number}: not a field ({', '.join(FIELDS)}): {line!r}")
        fields[name.strip()] = value.strip()
    if not fields.get("title"):
        raise WordsError(f"{path}: no title")
    keys = fields.get("keys", "").split()
    if not keys:
        raise WordsError(f"{path}: no keys: name at least one of {' '.join(KEYS)}")
    for key in keys:
        if key not in KEYS:
            raise WordsError(f"{path}: no console key {key!r}: the keys are {' '.join(KEYS)}")
    if len(set(keys)) != len(keys):
        raise WordsError(f"{path}: a key named twice: {' '.join(keys)}")
    fields["keys"] = keys
    fields["body"] = body
    return fields


def plain(text):
    paragraphs = [" ".join(p.split()) for p in text.split("\n\n")]
    return "\n".join(f"<p>{html.escape(p)}</p>" for p in paragraphs if p)


def page(template, words, rom_file):
    if words.get("html") == "yes":
        intro, _, about = words["body"].partition("<!-- about -->")
    else:
        # page.js says which keyboard keys press the program's keys.
        intro, about = plain(words["body"]) + '\n<p id="key-help"></p>', ""
    attr = lambda value: html.escape(value, quote=True)
    does = words.get("keys-do")
    buttons = "\n".join(
        f'    <button id="button-{key.lower()}" type="button" data-key="{key}"'
        f' aria-label="{attr(f"{key}: {does}" if does else key)}">{key}</button>'
        for key in words["keys"])
    now = ('<span id="now" aria-live="polite" aria-atomic="true">Shown now: <strong '
           'id="rendering">nothing yet</strong></span> '
           if words.get("names-rendering") == "yes" else "")
    filled = {
        "@PAGE_TITLE@": html.escape(words["title"]),
        "@HEADING@": html.escape(words.get("heading") or words["title"]),
        "@INTRO@": intro.strip(),
        "@ABOUT@": about.strip("\n"),
        "@NOW@": now,
        "@BUTTONS@": buttons,
        "@SCREENS@": attr(words.get("screens") or "the console's two screens"),
        "@SERVE@": html.escape(words.get("serve") or SERVE),
        "@WITHOUT@": attr(words.get("without", "")),
        "@ROM_FILE@": attr(rom_file),
    }
    for mark in filled:
        if mark not in template:
            raise WordsError(f"the page has no {mark}")
    # One pass over the template: a program's words that hold a mark (@BUTTONS@) are words.
    return re.sub("|".join(map(re.escape, filled)), lambda m: filled[m[0]], template)


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--files":
            words = read_words(argv[2])
            here = os.path.dirname(os.path.abspath(argv[2]))
            for name in words.get("files", "").split():
                path = os.path.normpath(os.path.join(here, name))
                if not os.path.isfile(path):
                    raise WordsError(f"{argv[2]}: no file {path}")
                print(path)
            return 0
        if len(argv) != 4:
            print(__doc__.strip().splitlines()[-2].strip(), file=sys.stderr)
            return 2
        with open(argv[1], encoding="utf-8") as f:
            template = f.read()
        sys.stdout.write(page(template, read_words(argv[2]), argv[3]))
        return 0
    except WordsError as e:
        print(f"page_words.py: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
