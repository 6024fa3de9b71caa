# Draws every glyph of a font.dat on Debian's luma.oled SSD1306 driver, 64 glyphs a 128 x 64
# screen, each at a page-aligned place, and prints what the driver sent for each place: the
# code, then 8 bytes of the upper page and 8 of the lower, in hexadecimal, a line a glyph.
import sys

from PIL import Image
from luma.oled.device import ssd1306

WIDTH, HEIGHT = 128, 64


class Capture:
    """A serial interface that keeps what the driver sends."""

    def __init__(self):
        self.commands, self.sent = [], []

    def command(self, *cmd):
        self.commands.extend(cmd)

    def data(self, data):
        self.sent = list(data)

    def cleanup(self):
        pass


def main():
    records = open(sys.argv[1], 'rb').read()
    glyphs = [records[at:at + 13] for at in range(0, len(records), 13)]
    capture = Capture()
    device = ssd1306(capture, width=WIDTH, height=HEIGHT)
    # Horizontal addressing over the whole screen: the data runs page by page, a byte a column.
    if capture.commands[capture.commands.index(0x20):][:2] != [0x20, 0x00]:
        sys.exit('the driver did not set horizontal addressing')
    places = [(8 * (place % 16), 2 * (place // 16)) for place in range(64)]
    for start in range(0, len(glyphs), len(places)):
        screen = glyphs[start:start + len(places)]
        image = Image.new('1', (WIDTH, HEIGHT))
        for glyph, (x, page) in zip(screen, places):
            for row in range(12):
                for mark in range(8):
                    if glyph[1 + row] >> (7 - mark) & 1:
                        image.putpixel((x + mark, 8 * page + row), 1)
        capture.commands = []
        device.display(image)
        if capture.commands != [0x21, 0, WIDTH - 1, 0x22, 0, HEIGHT // 8 - 1]:
            sys.exit('the driver addressed the screen otherwise: %r' % capture.commands)
        for glyph, (x, page) in zip(screen, places):
            upper = capture.sent[WIDTH * page + x:WIDTH * page + x + 8]
            lower = capture.sent[WIDTH * (page + 1) + x:WIDTH * (page + 1) + x + 8]
            print(''.join('%02X' % byte for byte in [glyph[0]] + upper + lower))


main()
