#!/usr/bin/env python3
"""Decodes consolidated Rx NV blocks independently of the C++ code, one line
per block: frequency compensation (118, 294 bytes) with its non-zero
channels and values as lna/position=value; RSB (124, 68 bytes) with its
channel, record value and byte and the non-empty state entries; DC
compensation (459, 68 bytes) with the non-zero LNA rows."""
import struct
import sys

data = open(sys.argv[1], 'rb').read()
at = 0
while at < len(data):
    (ident,) = struct.unpack_from('<H', data, at)
    if ident == 118:
        block = data[at:at + 294]
        _, container, caltype = struct.unpack_from('<HHH', block, 0)
        channels = struct.unpack_from('<16H', block, 6)
        values = struct.unpack_from('<128h', block, 38)
        used = [c for c in channels if c]
        cells = ['%d/%d=%d' % (i // 16, i % 16, v) for i, v in enumerate(values) if v]
        print('118 %d %d ch=%s v=%s' % (container, caltype, ','.join(map(str, used)), ','.join(cells)))
        at += 294
    elif ident == 124:
        block = data[at:at + 68]
        _, container, inner, channel, value, byte = struct.unpack_from('<HHBHIB', block, 0)
        entries = []
        for s in range(8):
            first, v1, v2, v3 = struct.unpack_from('<BHHH', block, 12 + 7 * s)
            if first or v1 or v2 or v3:
                entries.append('%d:%d/%d/%d/%d' % (s, first, v1, v2, v3))
        print('124 %d %d ch=%d value=%d byte=%d %s' % (container, inner, channel, value, byte, ' '.join(entries)))
        at += 68
    elif ident == 459:
        block = data[at:at + 68]
        _, key = struct.unpack_from('<HH', block, 0)
        rows = []
        for s in range(8):
            dc1, dc2 = struct.unpack_from('<ii', block, 4 + 8 * s)
            if dc1 or dc2:
                rows.append('%d:%d/%d' % (s, dc1, dc2))
        print('459 %d %s' % (key, ' '.join(rows)))
        at += 68
    else:
        sys.exit('unknown block id %d at %d' % (ident, at))
