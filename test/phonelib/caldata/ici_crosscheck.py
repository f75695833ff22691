#!/usr/bin/env python3
"""Independent numpy computation of the Rx ICI chain on a capture file.

Reads 12800 (I, Q) int8 pairs, prints "lag frequency_hz snr_db": the lag of
the first correlation maximum of the first 512 samples against the reference
frame, the frequency offset over 25 blocks of 512 samples, and the
signal-to-residual ratio of a 16-tap RLS fit (forgetting factor 0.999999).
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import gen_ici_tables  # noqa: E402

CAPTURE = 12800
FRAME = 76800


def reference():
    re, im = gen_ici_tables.scrambling_code(gen_ici_tables.CODE)
    r = np.zeros(FRAME, dtype=complex)
    r[0::2] = (1 - 2 * np.array(re)) + 1j * (1 - 2 * np.array(im))
    return r


def main():
    raw = np.fromfile(sys.argv[1], dtype=np.int8)[: 2 * CAPTURE].astype(float)
    x = (raw[0::2] + 0.5) + 1j * (raw[1::2] + 0.5)
    r = reference()
    taps = np.array([float("%.6g" % gen_ici_tables.pulse((i - 256) / 2.0)) for i in range(512)])

    y = np.convolve(x[:512], np.conj(r[::-1]))
    lag = int(np.argmax(np.abs(y) ** 2)) - FRAME + 1
    aligned = np.roll(r, lag)

    blocks = x[:CAPTURE].reshape(25, 512) * np.conj(aligned[:CAPTURE].reshape(25, 512))
    phases = np.unwrap(np.angle(blocks.mean(axis=1)))
    delta = np.mean(np.diff(phases))
    frequency = delta / (2 * math.pi) * 7680000.0 / 512
    k = np.arange(1, CAPTURE + 1)
    x = x * np.exp(-1j * frequency * math.pi / 3840000.0 * k)

    a = aligned[:CAPTURE]
    d = np.convolve(np.concatenate([a, a]), taps)[256 : 256 + CAPTURE]
    x = x - x.mean()
    d = d - d.mean()

    n = 16
    lam = 0.999999
    c = (n + 1) // 2 - 1
    w = np.zeros(n, dtype=complex)
    w[c] = 1.0
    p = np.eye(n, dtype=complex)
    errors = np.zeros(CAPTURE - n, dtype=complex)
    for i, t in enumerate(range(n - 1, CAPTURE - n)):
        xn = x[t - np.arange(n)]
        pix = p @ np.conj(xn)
        den = lam + xn @ pix
        p = (p - np.outer(pix, xn @ p) / den) / lam
        gain = p @ np.conj(xn)
        e = d[t - n + 1 + c] - w @ xn
        w = w + gain * e
        errors[i] = e
    residual = 10 * math.log10(np.mean(np.abs(errors[-1024:]) ** 2))
    signal = 10 * math.log10(np.sum(np.abs(d) ** 2) / (CAPTURE - 1))
    print("%d %.12g %.12g" % (lag, frequency, signal - residual))


if __name__ == "__main__":
    main()
