#!/usr/bin/env python3
# Writes a copy of a mailbox with bytes replaced and short runs inserted at random places
# (the same output for the same seed): line ends, carriage returns, NULs, blanks, tabs, digits,
# length lines plain and folded, lines of 509, 510 and 1100 characters.
#   mutate.py SEED EVERY IN OUT    (about one change per EVERY bytes)
import random
import sys

TOKENS = [b"\r", b"\n", b"\0", b" ", b"\t", b"\r\r\n", b"\n\n", b"\n \n", b">",
          b"Content-Length: 7\n", b"Content-Length:\n 12\n", b"Content-Length: -3\n",
          b"\nContent-Length: 40\n\n", b"a" * 509 + b"\n", b"b" * 510 + b"\n",
          b"c" * 1100 + b"\r\n", b"d" * 509 + b"\r\n", b"Date: Mon, 1 Mar 1996 00:30 +0100\n",
          b"Sender: x@y\n", b" folded <z@w>\n", b"Priority: urgent\n"]


def main():
    seed, every, source, target = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    rng = random.Random(seed)
    data = bytearray(open(source, "rb").read())
    out = bytearray()
    i = 0
    while i < len(data):
        step = rng.randrange(1, 2 * every)
        out += data[i:i + step]
        i += step
        kind = rng.randrange(3)
        if kind == 0:
            out += bytes([rng.choice(b"\r\n\0 \t0123456789x")])
            i += 1
        elif kind == 1:
            out += rng.choice(TOKENS)
        else:
            i += rng.randrange(1, 40)
    open(target, "wb").write(bytes(out))


main()
