#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fills translations from a TSV file into a Qt Linguist .ts file.

    scripts/fill-translations.py TS_FILE TSV_FILE     fill, in place
    scripts/fill-translations.py --unfinished TS_FILE print what is left, as TSV

A TSV line is: context TAB source TAB translation, with \\n for a newline,
\\r for a carriage return, \\t for a tab and \\\\ for a backslash inside a text. A text with plural
forms (%n) gives its forms separated by " ||| ". A line whose context and
source the .ts does not hold is reported and changes nothing. Run the
update_translations target afterwards: lupdate writes the file in its own
layout again.
"""
import sys
import xml.etree.ElementTree as ET

HEADER = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
PLURAL_SEPARATOR = " ||| "


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append(
                {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}.get(text[i + 1], "\\" + text[i + 1])
            )
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def escape(text):
    return (
        text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t")
    )


def full_text(element):
    """The text of an element with its <byte value="xd"/> characters (lupdate
    writes a carriage return so)."""
    if element is None:
        return None
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def set_text(element, text):
    """Sets the text of an element, carriage returns as <byte value="xd"/>."""
    for child in list(element):
        element.remove(child)
    pieces = text.split("\r")
    element.text = pieces[0]
    for piece in pieces[1:]:
        byte = ET.SubElement(element, "byte", value="xd")
        byte.tail = piece


def messages(tree):
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def read_tsv(path):
    entries = {}
    with open(path, encoding="utf-8") as tsv:
        for number, line in enumerate(tsv, 1):
            line = line.rstrip("\n")
            if not line.strip():
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                sys.exit(f"{path}:{number}: expected 3 fields, found {len(fields)}")
            entries[(unescape(fields[0]), unescape(fields[1]))] = unescape(fields[2])
    return entries


def fill(ts_path, tsv_path):
    tree = ET.parse(ts_path)
    entries = read_tsv(tsv_path)
    used = set()
    for context, message in messages(tree):
        key = (context, full_text(message.find("source")))
        if key not in entries:
            continue
        used.add(key)
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        text = entries[key]
        if message.get("numerus") == "yes":
            for form in list(translation):
                translation.remove(form)
            translation.text = None
            for plural in text.split(PLURAL_SEPARATOR):
                set_text(ET.SubElement(translation, "numerusform"), plural)
        else:
            set_text(translation, text)
    for context, source in sorted(set(entries) - used):
        print(f"not in {ts_path}: {context}\t{escape(source)}", file=sys.stderr)
    with open(ts_path, "w", encoding="utf-8") as out:
        out.write(HEADER + ET.tostring(tree.getroot(), encoding="unicode") + "\n")
    print(f"{len(used)} translation(s) filled in from {tsv_path}")


def unfinished(ts_path):
    for context, message in messages(ET.parse(ts_path)):
        if message.find("translation").get("type") == "unfinished":
            print(f"{escape(context)}\t{escape(full_text(message.find('source')))}\t")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--unfinished":
        unfinished(sys.argv[2])
    elif len(sys.argv) == 3:
        fill(sys.argv[1], sys.argv[2])
    else:
        sys.exit(__doc__)
