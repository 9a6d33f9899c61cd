#!/usr/bin/python3
"""Copies a folder of TrueType fonts for the offscreen platform of the Windows
test programs (QT_QPA_FONTDIR), each face named by its own family.

That platform names a face by FreeType's family name, which is the typographic
family when a font has one: DejaVu's condensed faces then all come out as
"DejaVu Sans", beside the wider faces of that name, and a window asking for
"DejaVu Sans Condensed" gets a wider face. Windows' own font list (and
fontconfig on Linux) knows such a face by its family name proper (name 1).
Here the typographic family and subfamily (names 16 and 17) are dropped from
the fonts where they differ from name 1 and 2, so that the face is found by
the name the window asks for; glyphs and metrics stay as they are.

Usage: scripts/wine-fonts.py SOURCE-FOLDER TARGET-FOLDER
"""

import pathlib
import shutil
import sys

from fontTools.ttLib import TTFont

FAMILY, SUBFAMILY, TYPOGRAPHIC_FAMILY, TYPOGRAPHIC_SUBFAMILY = 1, 2, 16, 17


def names(font, name_id):
    return {record.toUnicode() for record in font["name"].names if record.nameID == name_id}


def main(source, target):
    target.mkdir(parents=True, exist_ok=True)
    renamed = 0
    for path in sorted(source.glob("*.ttf")):
        font = TTFont(path)
        typographic = names(font, TYPOGRAPHIC_FAMILY)
        if typographic and typographic != names(font, FAMILY):
            font["name"].names = [
                record
                for record in font["name"].names
                if record.nameID not in (TYPOGRAPHIC_FAMILY, TYPOGRAPHIC_SUBFAMILY)
            ]
            font.save(target / path.name)
            renamed += 1
        else:
            shutil.copyfile(path, target / path.name)
    if renamed == 0:
        sys.exit(f"no font in {source} has a typographic family of its own: nothing to stage")
    print(f"{target}: {renamed} faces named by their own family")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
