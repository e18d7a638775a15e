#!/usr/bin/python3
"""Correctly rounded sin, cos and atan2 of doubles by mpmath at 3000 bits,
for the arguments whose quad-precision reference lies too near a rounding
boundary. Reads lines "sin X", "cos X" or "atan2 Y X" (hexadecimal floats)
on standard input; writes one hexadecimal double per line."""
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 3000


def rounded(v):
    # mpf -> nearest double (mpmath rounds to nearest, ties to even).
    return float(v)


for line in sys.stdin:
    parts = line.split()
    if not parts:
        continue
    fn = parts[0]
    args = [mpf(float.fromhex(p)) for p in parts[1:]]
    if fn == "sin":
        v = mpmath.sin(args[0])
    elif fn == "cos":
        v = mpmath.cos(args[0])
    else:
        v = mpmath.atan2(args[0], args[1])
    print(rounded(v).hex())
