#!/usr/bin/env python3
"""Moves English texts written inline in scene code into the string table's ids:
every C++ string literal that is exactly an English text of scenes/strings/en.json
becomes that text's id, and a kit::text call given one becomes a kit::label call.
Usage: tools/strings-ids.py FILE... (from the repository root). Prints how many
statements it changed per file; look at the diff: a text built at run time (tr() with
placeholders), a label that is also an object's name, or a new text not in the table
yet still needs a hand."""
import json
import re
import sys

en = json.load(open("scenes/strings/en.json", encoding="utf-8"))["strings"]
by_text = {v: k for k, v in en.items() if isinstance(v, str)}
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
label_call = re.compile(r'kit::text\(((?:[^;])*?),\s*"([a-zA-Z]+\.[a-zA-Z]+)"', re.S)


def to_id(m):
    text = m.group(1).encode().decode("unicode_escape")
    return '"' + by_text[text] + '"' if text in by_text else m.group(0)


for path in sys.argv[1:]:
    src = open(path, encoding="utf-8").read()
    out, changed = [], 0
    for part in re.split(r"(;)", src):
        new = literal.sub(to_id, part)
        if new != part:
            new = label_call.sub(
                lambda m: m.group(0).replace("kit::text(", "kit::label(", 1) if m.group(2) in en else m.group(0), new)
            changed += 1
        out.append(new)
    open(path, "w", encoding="utf-8").write("".join(out))
    print(path, changed, "statements")
