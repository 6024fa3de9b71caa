# Draws a text with Pillow in the BDF font given, a line every 12 pixels, scales the picture
# up by the scale given, and compares it with fontconv's picture of the same text: prints
# "same", or the first pixel that differs. Arguments: the BDF, a file of the UTF-8 text, the
# scale and fontconv's PNG.
import sys

from PIL import BdfFontFile, Image, ImageDraw, ImageFont


def main():
    bdf_name, text_name, scale, ours_name = sys.argv[1:5]
    scale = int(scale)
    with open(bdf_name, 'rb') as bdf:
        BdfFontFile.BdfFontFile(bdf).save('pillow-font')
    font = ImageFont.load('pillow-font.pil')
    lines = open(text_name, encoding='utf-8').read().split('\n')
    # As wide as the widest line: the font's advances, 8 a character in a cell font.
    width = max(int(font.getlength(line)) for line in lines)
    theirs = Image.new('L', (width, 12 * len(lines)), 255)
    draw = ImageDraw.Draw(theirs)
    for number, line in enumerate(lines):
        draw.text((0, 12 * number), line, font=font, fill=0)
    theirs = theirs.resize((theirs.width * scale, theirs.height * scale), Image.NEAREST)
    ours = Image.open(ours_name)
    if ours.mode != 'L' or ours.size != theirs.size:
        sys.exit('fontconv made a %s picture of %r, Pillow a %s one of %r'
                 % (ours.mode, ours.size, theirs.mode, theirs.size))
    for y in range(ours.height):
        for x in range(ours.width):
            if ours.getpixel((x, y)) != theirs.getpixel((x, y)):
                sys.exit('pixel (%d, %d): fontconv %d, Pillow %d'
                         % (x, y, ours.getpixel((x, y)), theirs.getpixel((x, y))))
    print('same')


main()
