#!/usr/bin/env python3
"""Cuts a face down to the characters the display's page draws, for browsers.

The face is Liberation Sans (SIL Open Font License 1.1, Reserved Font Name
"Liberation"). A cut-down face is a changed one, and the licence lets no
changed face carry a reserved name, so this one is renamed; its copyright
and licence notices stay in it, and the licence is served beside it.

    page_font.py SOURCE.ttf STYLE OUTPUT.ttf

STYLE is the face's style name, "Regular" or "Bold". Needs fontTools
(Debian python3-fonttools).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Zelvar MFI Sans"
# Every character a text on the page can hold: the readouts' figures and
# signs, the labels (Latin and Cyrillic) and what hostile values print as.
CHARACTERS = "U+0020-007E,U+00A0-00FF,U+0400-045F"
# The name records that name the face; the copyright, licence and
# trademark records (0, 7, 13, 14) stay as they are.
NAME_RECORDS = {
    1: lambda style: FAMILY,
    2: lambda style: style,
    3: lambda style: f"{FAMILY} {style}; cut down for the Zelvar MFI page",
    4: lambda style: f"{FAMILY} {style}",
    6: lambda style: f"{FAMILY.replace(' ', '')}-{style}",
    16: lambda style: FAMILY,
    17: lambda style: style,
}


def main():
    source, style, output = sys.argv[1:4]
    options = subset.Options()
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(CHARACTERS))
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in NAME_RECORDS:
            names.removeNames(nameID=record.nameID)
    for name_id, value in NAME_RECORDS.items():
        names.setName(value(style), name_id, 3, 1, 0x409)
        names.setName(value(style), name_id, 1, 0, 0)
    font.save(output)


if __name__ == "__main__":
    main()
