#!/usr/bin/env python3
"""Decodes consolidated Rx NV blocks (294-byte frequency-compensation blocks)
independently of the C++ code: one line per block with its id, container,
type, the non-zero channels and the non-zero values as lna/position=value."""
import struct
import sys

data = open(sys.argv[1], 'rb').read()
if len(data) % 294:
    sys.exit('length %d is not a whole number of 294-byte blocks' % len(data))
for at in range(0, len(data), 294):
    block = data[at:at + 294]
    ident, container, caltype = struct.unpack_from('<HHH', block, 0)
    channels = struct.unpack_from('<16H', block, 6)
    values = struct.unpack_from('<128h', block, 38)
    used = [c for c in channels if c]
    cells = ['%d/%d=%d' % (i // 16, i % 16, v) for i, v in enumerate(values) if v]
    print('%d %d %d ch=%s v=%s' % (ident, container, caltype, ','.join(map(str, used)), ','.join(cells)))
