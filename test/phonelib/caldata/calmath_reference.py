#!/usr/bin/python3
"""Independent numeric references for the calibration math tests.

Usage: calmath_reference.py MODE INPUT OUTPUT. INPUT holds one array per
line (numbers separated by blanks); OUTPUT gets one line of numbers.
Exit code 77 when numpy or scipy is missing.
"""
import sys

try:
    import numpy as np
    from scipy.interpolate import LSQUnivariateSpline
except ImportError:
    sys.exit(77)


def main():
    mode, src, dst = sys.argv[1:4]
    with open(src) as f:
        rows = [np.array([float(v) for v in line.split()]) for line in f if line.strip()]
    if mode == "polyfit":
        x, y = rows
        c2, c1, c0 = np.polyfit(x, y, 2)
        a1, a0 = np.polyfit(x, y, 1)
        out = [c0, c1, c2, a0, a1]
    elif mode == "spline":
        # rows: x, y, knots (t0 .. tm)
        x, y, knots = rows
        spline = LSQUnivariateSpline(x, y, knots[1:-1], bbox=[knots[0], knots[-1]], k=3)
        out = list(spline(x))
    elif mode == "convolve":
        # rows: re(a), im(a), re(b), im(b)
        a = rows[0] + 1j * rows[1]
        b = rows[2] + 1j * rows[3]
        c = np.convolve(a, b)
        out = list(np.concatenate([c.real, c.imag]))
    elif mode == "lag":
        # rows: a, b; the lag by which a trails b, from an FFT cross-correlation
        a, b = rows
        n = len(a)
        corr = np.fft.ifft(np.fft.fft(a, 2 * n) * np.conj(np.fft.fft(b, 2 * n)))
        out = [int(np.argmax(np.abs(corr[:n // 2])))]
    else:
        sys.exit(2)
    with open(dst, "w") as f:
        f.write(" ".join(repr(float(v)) for v in out) + "\n")


main()
