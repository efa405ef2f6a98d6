"""A plain model of the three programs' dialogues: console bytes in, console
bytes out, under a UTF-8 locale. Written from the rules, one step at a time,
to be compared with the built programs."""

# The programs' banners, prompts and headings, each a line of its own.
BANNER_SHIFTENC = "-- Sifrovator Viegenrovy sifry --"
SHIFTENC_KEY_PROMPT = "Zadejte klic:"
SHIFTENC_TEXT_PROMPT = "Zadejte plaintext:"
SHIFTENC_RESULT_HEADING = "Vysledek:"
BANNER_CRIBSCAN = "-- Desifrovator Viegenrovy sifry --"
CRIBSCAN_WORD_PROMPT = "Zadejte slovo, ktere se ma v plainetxtu vyskytovat:"
CRIBSCAN_TEXT_PROMPT = "Zadejte zasifrovany text:"
CRIBSCAN_CANDIDATES_HEADING = "Mozne klice:"
CRIBSCAN_KEPT_HEADING = "Mozne realne klice:"
BANNER_WHEELDEC = "-- Desifrovator Albertiho sifry --"
WHEELDEC_KEY_PROMPT = "Key:?"
WHEELDEC_TEXT_PROMPT = "Input:?"
WHEELDEC_RESULT_HEADING = "output:"
DIVISION_BY_ZERO = "EDivByZero: Division by zero"


def period_heading(n):
    """cribscan's heading of the kept keys that repeat every n codes."""
    return "Delka klice = %d:" % n


def console_lines(*texts):
    """ASCII texts as the console writes them: each line ends in CR LF."""
    return b"".join(text.encode("ascii") + b"\r\n" for text in texts)


# All that each program writes before its first result.
HEADS = {
    "shiftenc": console_lines(BANNER_SHIFTENC, SHIFTENC_KEY_PROMPT,
                              SHIFTENC_TEXT_PROMPT, SHIFTENC_RESULT_HEADING),
    "cribscan": console_lines(BANNER_CRIBSCAN, CRIBSCAN_WORD_PROMPT,
                              CRIBSCAN_TEXT_PROMPT, CRIBSCAN_CANDIDATES_HEADING),
    "wheeldec": console_lines(BANNER_WHEELDEC, WHEELDEC_KEY_PROMPT,
                              WHEELDEC_TEXT_PROMPT, WHEELDEC_RESULT_HEADING),
}


def decode(line_bytes):
    """UTF-8 bytes to 16-bit code units; each maximal ill-formed subpart
    becomes one U+FFFD (Python's decoder follows that practice)."""
    text = line_bytes.decode("utf-8", "replace")
    units = []
    for ch in text:
        point = ord(ch)
        if point >= 0x10000:
            point -= 0x10000
            units += [0xD800 + (point >> 10), 0xDC00 + (point & 0x3FF)]
        else:
            units.append(point)
    return units


def encode(units):
    """Code units to UTF-8; a surrogate pair joins, a lone surrogate is U+FFFD."""
    out = []
    i = 0
    while i < len(units):
        u = units[i]
        if 0xD800 <= u <= 0xDBFF and i + 1 < len(units) and 0xDC00 <= units[i + 1] <= 0xDFFF:
            out.append(chr(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)))
            i += 2
            continue
        out.append("\ufffd" if 0xD800 <= u <= 0xDFFF else chr(u))
        i += 1
    return "".join(out).encode("utf-8")


class Reader:
    """Lines of standard input: LF or CR LF ends a line, a lone CR is
    dropped, byte 26 ends the line and drops the rest of its input line."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def read_line(self):
        line = bytearray()
        data = self.data
        while self.at < len(data):
            b = data[self.at]
            self.at += 1
            if b == 10:
                break
            if b == 13:
                if self.at < len(data) and data[self.at] == 10:
                    self.at += 1
                    break
                continue
            if b == 26:
                end = data.find(b"\n", self.at)
                self.at = len(data) if end < 0 else end + 1
                break
            line.append(b)
        return decode(bytes(line))


class Writer:
    def __init__(self):
        self.out = bytearray()

    def line(self, *pieces):
        for piece in pieces:
            if isinstance(piece, str):
                self.out += piece.encode("ascii")
            elif isinstance(piece, int):
                self.out += str(piece).encode("ascii")
            else:
                self.out += encode(piece)
        self.out += b"\r\n"


def lower_code(u):
    return u + 32 if 65 <= u <= 90 else u


def lower(units):
    return [lower_code(u) for u in units]


def signed_byte(value):
    value %= 256
    return value - 256 if value >= 128 else value


def encrypt_code(code, key_code):
    """shiftenc: the code, lower-cased, plus the low byte of its lower-cased
    key code less 'a' as a signed byte; a sum above 'z' loses 26 once."""
    s = lower_code(code) + signed_byte(lower_code(key_code) % 256 - 97)
    return (s if s <= 122 else s - 26) % 65536


def shiftenc(data):
    read, write = Reader(data), Writer()
    write.line(BANNER_SHIFTENC)
    write.line(SHIFTENC_KEY_PROMPT)
    key = read.read_line()
    write.line(SHIFTENC_TEXT_PROMPT)
    plain = read.read_line()
    write.line(SHIFTENC_RESULT_HEADING)
    if not plain:
        write.line([])
    elif not key:
        write.line(DIVISION_BY_ZERO)
    else:
        write.line([encrypt_code(code, key[i % len(key)])
                    for i, code in enumerate(plain)])
    return bytes(write.out)


def key_letter(c, p):
    d = signed_byte(c % 256 - p % 256)
    if d < 0:
        d += 26
    elif d > 25:
        d -= 26
    return (97 + d) % 65536


def is_periodic(n, s):
    if len(s) < n or n <= 0:
        return True
    return all(s[x] == s[x + n] for x in range(len(s) - n))


def cribscan(data):
    read, write = Reader(data), Writer()
    write.line(BANNER_CRIBSCAN)
    write.line(CRIBSCAN_WORD_PROMPT)
    word = read.read_line()
    write.line(CRIBSCAN_TEXT_PROMPT)
    text = read.read_line()
    w, t = lower(word), lower(text)
    candidates = [[key_letter(t[i + j], w[j]) for j in range(len(w)) if i + j < len(t)]
                  for i in range(len(t))]
    write.line(CRIBSCAN_CANDIDATES_HEADING)
    for v, candidate in enumerate(candidates):
        write.line(v, ": ", candidate)
    write.line(CRIBSCAN_KEPT_HEADING)
    kept = [c for c in candidates if len(c) == len(word)]
    for n in range(2, len(word)):
        write.line(period_heading(n))
        for v, entry in enumerate(kept):
            if is_periodic(n, entry):
                write.line(v, ": ", entry)
    return bytes(write.out)


def wheeldec_shift(k):
    if 65 <= k <= 90:
        return k - 65
    if 97 <= k <= 122:
        return k - 97
    return 0


def decrypt_code(c, key_code):
    """wheeldec, for a code other than a blank, CR or LF: the code less its
    key letter's place in the alphabet (0 for a non-letter), a letter
    wrapping within its case."""
    r = (c - wheeldec_shift(key_code)) % 65536
    if 65 <= c <= 90 and r < 65:
        r += 26
    if 97 <= c <= 122 and r < 97:
        r += 26
    return r


def wheeldec(data):
    read, write = Reader(data), Writer()
    write.line(BANNER_WHEELDEC)
    write.line(WHEELDEC_KEY_PROMPT)
    key = read.read_line()
    write.line(WHEELDEC_TEXT_PROMPT)
    text = []
    line = read.read_line()
    while line:
        text += line + [13, 10]
        line = read.read_line()
    write.line(WHEELDEC_RESULT_HEADING)
    if not key and any(c not in (32, 13, 10) for c in text):
        write.line(DIVISION_BY_ZERO)
        return bytes(write.out)
    out, key_pos = [], 0
    for c in text:
        if c in (32, 13, 10):
            out.append(c)
            continue
        out.append(decrypt_code(c, key[key_pos]))
        key_pos = (key_pos + 1) % len(key)
    write.line(out)
    read.read_line()
    return bytes(write.out)


PROGRAMS = {"shiftenc": shiftenc, "cribscan": cribscan, "wheeldec": wheeldec}
