#!/usr/bin/env python3
# Changes the earlier reader's dumps by the rules for today's mail, without the code under
# test: the From, Subject and Date values are unfolded (each continuation line after one blank,
# its own leading blanks and tabs dropped, at most 2,559 characters of field text), field names
# match in any letter case, a body line's width counts each tab to the next multiple of 8, and
# the messages are sorted again by the changed texts. The -b indexes of "cases" are changed to
# name the same messages in the new order, and their dumps renamed with them.
#
# It reads every message's header and body lines from the mailbox at the positions the dump
# gives, and first checks that the earlier rules give what the dump holds (first lines only,
# names as written, widths in bytes), so that it is known to read the file as the reader does.
# It stops when the new rules would find a message the dump lacks (a "Content-Length: 0" header
# between messages, or a length line in other letter case): such a change is not made here.
#   todays-mail.py MAKE-MAILBOX    (in this folder; rewrites the dumps and "cases")
import os
import re
import subprocess
import sys
import tempfile

PIECE = 510
HEADER_TEXT = 2559


def pieces(data, pos):
    """The line reader: pieces of at most 510 bytes, a line feed ending one; None at the end."""
    while True:
        if pos >= len(data):
            yield pos, None
            return
        end = min(len(data), pos + PIECE)
        lf = data.find(b"\n", pos, end)
        if lf >= 0:
            yield pos, data[pos:lf]
            pos = lf + 1
        else:
            yield pos, data[pos:end]
            pos = end


def header_line(piece):
    nul = piece.find(b"\0")
    if nul >= 0:
        piece = piece[:nul]
    return piece.rstrip(b" \t\r")


def unescape(column):
    if column == "\\N":
        return None
    out = bytearray()
    i = 0
    while i < len(column):
        c = column[i]
        if c == "\\":
            n = column[i + 1]
            if n == "x":
                out.append(int(column[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"\\": b"\\", "t": b"\t", "n": b"\n"}[n]
            i += 2
            continue
        out += c.encode("latin-1")
        i += 1
    return bytes(out)


def escape(text):
    if text is None:
        return "\\N"
    out = []
    for b in text:
        if b == 0x5C:
            out.append("\\\\")
        elif b == 0x09:
            out.append("\\t")
        elif b == 0x0A:
            out.append("\\n")
        elif b < 0x20 or b >= 0x7F:
            out.append("\\x%02x" % b)
        else:
            out.append(chr(b))
    return "".join(out)


def skip_blanks(text):
    return text.lstrip(b" \t")


def starts(text, name, any_case):
    head = text[:len(name)]
    return (head.lower() if any_case else head) == (name.lower() if any_case else name)


NAMES = [("from", b"From:"), ("subject", b"Subject:"), ("dateText", b"Date: ")]


def values(lines, new_rules):
    """From, subject and date text as the recognition takes them, line by line. The earlier
    rules: the field's text is its lines appended as they are, names as written, and a value
    once set stays. The new ones: the text is unfolded, names in any letter case, and the field
    that set a value sets it again from each of its continuations."""
    found = {}
    text = b""
    taken_here = set()
    for line in lines:
        if line[:1] in (b" ", b"\t"):
            if new_rules:
                text = (text + b" " + skip_blanks(line))[:HEADER_TEXT]
            else:
                text = (text + line)[:HEADER_TEXT]
        else:
            text = line[:HEADER_TEXT]
            taken_here = set()
        for key, name in NAMES:
            if not starts(text, name, new_rules):
                continue
            if key in found and not (new_rules and key in taken_here):
                continue
            value = skip_blanks(text[len(name):])
            if key == "subject" and value[:3] in (b"Re:", b"RE:"):
                value = skip_blanks(value[3:])
            found[key] = value
            taken_here.add(key)
    return found


def tabbed_width(text):
    column = 0
    for b in text:
        column = (column // 8 + 1) * 8 if b == 0x09 else column + 1
    return column


class Message:
    def __init__(self, columns):
        self.columns = columns
        self.offset = int(columns[1])
        self.header_lines = int(columns[2])
        self.body_lines = int(columns[3])


def read_message(data, m):
    g = pieces(data, m.offset)
    header = []
    for _ in range(m.header_lines):
        _, piece = next(g)
        header.append(header_line(piece))
    next(g)  # the empty line that ends the header
    widths_old = [0]
    widths_new = [0]
    for _ in range(m.body_lines):
        _, piece = next(g)
        if piece is None:
            break
        text = piece[:-1] if piece.endswith(b"\r") else piece
        widths_old.append(len(text))
        widths_new.append(tabbed_width(text))
    end, _ = next(g)
    return header, max(widths_old), max(widths_new), end


def length_of(lines):
    """The scan's "Content-Length: " number of a header, in any letter case: None without a
    digit."""
    length = None
    open_field = False
    for line in lines:
        if line[:1] in (b" ", b"\t"):
            if open_field and line[:1] == b" ":
                length = number(line[1:])
            open_field = False
            continue
        open_field = line.lower() == b"content-length:"
        if line[:16].lower() == b"content-length: ":
            length = number(line[16:])
    return length


def number(text):
    match = re.match(rb"[ \t]*[+-]?([0-9]+)", text)
    return None if match is None else int(match.group(0).strip(b" \t"))


def check_gaps(data, ends_and_starts):
    """Between the messages lie only headers the reader drops: none may now become one."""
    for start, stop in ends_and_starts:
        g = pieces(data, start)
        pos, piece = next(g)
        while piece is not None and pos < stop:
            if header_line(piece) == b"":
                pos, piece = next(g)
                continue
            at = pos
            lines = []
            while piece is not None and header_line(piece) != b"":
                lines.append(header_line(piece))
                pos, piece = next(g)
            if length_of(lines) is not None:
                sys.exit("a message at %d would now be read: not made here" % at)


def fold(text):
    return (text or b"").upper()


def sort_key(m):
    c = m.columns
    texts = [unescape(x) for x in c[13:18]]
    sender, sent_from, _, subject, _ = texts
    when = tuple(int(x) for x in c[7:12])
    return (c[5] != "1", fold(sender), fold(subject), when, fold(sent_from), m.offset)


def update(name, mailbox, indexes):
    data = open(mailbox, "rb").read()
    dump = open(name + ".dump").read().splitlines()
    messages = [Message(line.split("\t")) for line in dump]
    by_offset = sorted(messages, key=lambda m: m.offset)
    gaps = []
    previous_end = 0
    for m in by_offset:
        header, width_old, width_new, end = read_message(data, m)
        old = values(header, False)
        if int(m.columns[4]) != width_old:
            sys.exit("%s at %d: the width read is not the dump's" % (name, m.offset))
        for key, column in (("from", 14), ("subject", 16), ("dateText", 17)):
            if old.get(key) != unescape(m.columns[column]):
                sys.exit("%s at %d: %s read is not the dump's" % (name, m.offset, key))
        new = values(header, True)
        for key, column in (("from", 14), ("subject", 16), ("dateText", 17)):
            m.columns[column] = escape(new.get(key))
        m.columns[4] = str(width_new)
        gaps.append((previous_end, m.offset))
        previous_end = end
    gaps.append((previous_end, len(data)))
    check_gaps(data, gaps)
    old_order = list(messages)
    messages.sort(key=sort_key)
    for i, m in enumerate(messages):
        m.columns[0] = str(i)
    with open(name + ".dump", "w") as out:
        for m in messages:
            out.write("\t".join(m.columns) + "\n")
    new_index = {id(m): i for i, m in enumerate(messages)}
    moved = {}
    for index in indexes:
        target = new_index[id(old_order[index])]
        moved[index] = target
        os.rename("%s.b%d.dump" % (name, index), "%s.b%d.moving" % (name, index))
    for index, target in moved.items():
        os.rename("%s.b%d.moving" % (name, index), "%s.b%d.dump" % (name, target))
    return [moved[i] for i in indexes]


def main():
    make = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    os.chdir(here)
    lines = open("cases").read().splitlines()
    out = []
    with tempfile.TemporaryDirectory() as work:
        for line in lines:
            if not line.strip() or line.startswith("#"):
                out.append(line)
                continue
            words = line.split()
            name, indexes, kind, rest = words[0], words[1], words[2], words[3:]
            if kind == "fixture":
                mailbox = os.path.join(here, "..", rest[0])
            else:
                mailbox = os.path.join(work, name + ".ELM")
                subprocess.run([make, kind] + rest + [mailbox], check=True)
            shown = update(name, mailbox, [int(i) for i in indexes.split(",")])
            out.append("%-23s%-21s%s" % (name, ",".join(str(i) for i in shown),
                                         " ".join([kind] + rest)))
    with open("cases", "w") as f:
        f.write("\n".join(out) + "\n")


main()
