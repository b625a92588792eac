"""PNG pictures for the end-to-end checks: decode an 8-bit RGB/RGBA PNG (standard library only)
and count pixels of a colour family in a region."""
import struct, zlib

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, bpp = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format: depth %d, colour type %d" % (depth, colour))
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows



class Picture:
    def __init__(self, path):
        self.width, self.height, self.bpp, self.rows = read_png(path)

    def pixel(self, x, y):
        r = self.rows[y]
        return r[x * self.bpp], r[x * self.bpp + 1], r[x * self.bpp + 2]

    def count(self, x0, y0, x1, y1, test, step=2):
        return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if test(*self.pixel(x, y)))

    def colour_bins(self, x0, y0, x1, y1, step=4):
        """Colour histogram of a region in 16-level bins: (number of bins, largest bin, samples)."""
        bins = {}
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                key = tuple(v // 16 for v in self.pixel(x, y))
                bins[key] = bins.get(key, 0) + 1
        return len(bins), max(bins.values()), sum(bins.values())
