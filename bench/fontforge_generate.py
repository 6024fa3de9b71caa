# FontForge's side of bench/run's font forms: fontforge_generate.py BDF OUT, run by
# /usr/bin/python3 with python3-fontforge.
#
# An .otb is FontForge's generate() of the BDF as it opens it, a bitmap font. A .ttf or a
# .woff2 needs outlines, which FontForge does not make from a bitmap font by itself (its
# generate() of the opened BDF writes empty glyphs): each glyph's pixels, read from the BDF's
# own BITMAP lines, are drawn as squares of 100 units, 12 pixels to the em, and merged with
# removeOverlap(), the outlines that fontconv writes; then generate() of the outlines alone.
import sys

import fontforge

GRID = 100


def bitmaps(path):
    """Each glyph's encoding, BBX and rows (each a hexadecimal string) from the BDF's text."""
    glyph = None
    for line in open(path, encoding='latin-1'):
        words = line.split()
        if not words:
            continue
        if words[0] == 'ENCODING':
            glyph = {'encoding': int(words[1]), 'rows': []}
        elif words[0] == 'BBX' and glyph is not None:
            glyph['box'] = [int(w) for w in words[1:5]]
        elif words[0] == 'BITMAP':
            glyph['reading'] = True
        elif words[0] == 'ENDCHAR':
            yield glyph
            glyph = None
        elif glyph is not None and glyph.get('reading'):
            glyph['rows'].append(words[0])


def draw_outlines(font, path):
    font.em = 12 * GRID
    font.ascent, font.descent = 9 * GRID, 3 * GRID
    for glyph in bitmaps(path):
        width, height, left, bottom = glyph['box']
        char = font.createChar(glyph['encoding'])
        pen = char.glyphPen()
        for row, digits in enumerate(glyph['rows']):
            bits, count = int(digits, 16), 4 * len(digits)
            for column in range(width):
                if bits >> (count - 1 - column) & 1:
                    x, y = (left + column) * GRID, (bottom + height - 1 - row) * GRID
                    pen.moveTo((x, y))
                    pen.lineTo((x, y + GRID))
                    pen.lineTo((x + GRID, y + GRID))
                    pen.lineTo((x + GRID, y))
                    pen.closePath()
        pen = None
        char.removeOverlap()
        char.width = 8 * GRID


bdf, out = sys.argv[1], sys.argv[2]
font = fontforge.open(bdf)
if not out.endswith('.otb'):
    draw_outlines(font, bdf)
    # Outlines alone, as fontconv's; with the BDF's strike kept, generate() of a .ttf writes no
    # file at all and says nothing.
    font.bitmapSizes = ()
font.generate(out)
