#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the binary fuzz targets into
fuzz/corpus/<target>/seed-*. The packets are those the phone emulator
sends (see testing/phone_emulator); file-based targets take their seeds
from the test fixtures instead. Run again after changing a target's input
layout."""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))


def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1
    return (~crc) & 0xFFFF


def hdlc(payload, leading=False):
    body = payload + struct.pack('<H', crc16(payload))
    out = bytearray(b'\x7e' if leading else b'')
    for b in body:
        if b in (0x7D, 0x7E):
            out += bytes([0x7D, b ^ 0x20])
        else:
            out.append(b)
    return bytes(out) + b'\x7e'


def non_hdlc(payload):
    return b'\x7e\x01' + struct.pack('<H', len(payload)) + payload + b'\x7e'


def log_packet(code, payload, stamp=0x123456789A):
    n = 12 + len(payload)
    return bytes([0x10, 0]) + struct.pack('<HHHII', n, n, code, stamp & 0xFFFFFFFF, stamp >> 32) + payload


def ftm_log(ftm_id, payload):
    return log_packet(0x117C, struct.pack('<H', ftm_id) + payload)


def event_report(events):
    stream = b''
    for eid, payload, short in events:
        form = 0 if not payload else 1 if len(payload) == 1 else 2 if len(payload) == 2 else 3
        stream += struct.pack('<H', (eid & 0xFFF) | (form << 13) | (0x8000 if short else 0))
        stream += b'\x11' * (2 if short else 8)
        if form == 3:
            stream += bytes([len(payload)])
        stream += payload
    return b'\x60' + struct.pack('<H', len(stream)) + stream


def ext_message(fmt, file, line, args):
    out = bytes([0x79, 0, len(args), 0]) + b'\x22' * 8 + struct.pack('<HHI', line, 5, 4)
    for a in args:
        out += struct.pack('<I', a)
    return out + fmt.encode() + b'\0' + file.encode() + b'\0'


def sequencer_log(seq_id, status=1):
    body = struct.pack('<HHIIIIII', status, 0, 0, seq_id, 100, 120, 0, 20)
    return ftm_log(17, body)


PACKETS = {
    'loopback': bytes([123, 1, 2, 3, 4]),
    'version': bytes([0]) + b'Dec 17 2026' + b'12:00:00' + bytes(20),
    'event': event_report([(0x100, b'', False), (0x101, b'\x05', True), (0x102, b'\x01\x02', False),
                           (0x103, b'abcdef', True)]),
    'log_evdo': log_packet(0x108A, bytes([2]) + bytes(10)),
    'log_nfc': log_packet(0x1802, bytes([0x61, 0x05, 1, 2, 3])),
    'log_wcnss': log_packet(0x1558, struct.pack('<IIIIIIIII', 0, 0, 0, 0x1003, 1, 2, 3, 4, 8) + bytes(8)),
    'ftm_gsm': ftm_log(0x1005, bytes([1, 1, 2])),
    'ftm_ant': ftm_log(13, bytes([0x40, 0, 1, 2, 3, 4])),
    'ftm_seq': sequencer_log(7),
    'message': ext_message('value %d of %x: %s', 'rf.c', 42, [5, 0xBEEF, 0]),
    'wrapped': bytes([0x98, 1, 0, 0, 0, 0, 0, 0]) + bytes([123, 9, 9]),
    'bad_cmd': bytes([19, 75, 11, 0]),
}


def write(target, name, data):
    folder = os.path.join(ROOT, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'seed-' + name), 'wb') as f:
        f.write(data)


def deframer_seeds():
    # control byte: mode (0 HDLC, 1 non-HDLC, 2/3 raw) | 4 raw send | 8 phone logging
    stream = b''.join(hdlc(p, leading=(i % 2 == 0)) for i, p in enumerate(PACKETS.values()))
    write('fuzz_diag_deframer', 'hdlc_all', bytes([8, 7]) + stream)
    write('fuzz_diag_deframer', 'hdlc_one', bytes([0, 1]) + hdlc(PACKETS['event']))
    write('fuzz_diag_deframer', 'nonhdlc', bytes([9, 3]) + b''.join(non_hdlc(p) for p in PACKETS.values()))
    write('fuzz_diag_deframer', 'raw_ok', bytes([6, 1]) + b'AT$ZVDMG\r\r\nOK\r\n')
    write('fuzz_diag_deframer', 'raw_error', bytes([7, 5]) + b'\r\nERROR\r\nOK')
    write('fuzz_diag_deframer', 'spc', bytes([6, 3]) + b'A123456\r\nOK' + hdlc(bytes([65]) + b'000000'))
    # Oversize frames, which the deframer drops: an HDLC frame beyond its
    # 13310-byte buffer (a log packet, which is passed on unchecked when it
    # fits) followed by a good one; a whole non-HDLC frame of 5000 bytes,
    # beyond its 4096-byte buffer, followed by a good one.
    big = bytes([0x10, 0]) + bytes(b for b in range(256) if b not in (0x7D, 0x7E)) * 56
    write('fuzz_diag_deframer', 'hdlc_oversize', bytes([0, 9]) + b'\x7e' + big + b'\x7e' + hdlc(PACKETS['loopback']))
    write('fuzz_diag_deframer', 'nonhdlc_oversize',
          bytes([1, 9]) + b'\x7e\x01' + struct.pack('<H', 5000) + bytes(5000) + b'\x7e' + non_hdlc(PACKETS['loopback']))


def answer(data, flags=3):
    return bytes([flags]) + struct.pack('<H', len(data)) + data


def responses_seeds():
    # program: u16 length, operations; then the answer script
    def seed(name, program, answers):
        write('fuzz_diag_responses', name,
              struct.pack('<H', len(program)) + program + b''.join(answer(a) for a in answers))

    generic = [bytes(n) for n in (8, 20, 48, 140, 600)]
    for op in range(30):
        seed('op%02d' % op, bytes([op, 4, 0, 8, 1, 0, 0x10, 0, 3]), generic)
    nv = bytes([38, 0x10, 0]) + bytes(range(128)) + b'\0\0'
    seed('nv_read', bytes([0, 0x10, 0, 128]), [nv])
    batch = bytes([75, 48, 0, 0, 2, 0, 8, 0, 0, 0]) + bytes([4, 1, 0, 0]) + bytes(4) + bytes([4, 2, 0, 0]) + bytes(4)
    seed('nv_batch', bytes([4, 2, 4, 4]), [batch])
    efs_open = bytes([75, 19, 2, 0]) + struct.pack('<ii', 3, 0)
    efs_read = bytes([75, 19, 4, 0]) + struct.pack('<iiii', 3, 0, 10, 0) + b'0123456789'
    efs_stat = bytes([75, 19, 15, 0]) + struct.pack('<7i', 0, 0x8000, 10, 1, 0, 0, 0)
    seed('efs_read', bytes([7, 0, 4]), [efs_stat, efs_open, efs_read, bytes([75, 19, 3, 0, 0, 0, 0, 0])])
    opendir = bytes([75, 19, 11, 0]) + struct.pack('<Ii', 1, 0)
    entry = bytes([75, 19, 12, 0]) + struct.pack('<IIiiIiiiI', 1, 1, 0, 0, 0, 5, 0, 0, 0) + b'file.txt\0'
    last = bytes([75, 19, 12, 0]) + struct.pack('<IIiiIiiiI', 1, 2, 0, 0, 0, 0, 0, 0, 0) + b'\0'
    seed('efs_dir', bytes([8, 1, 255]), [opendir, entry, last, bytes([75, 19, 13, 0, 0, 0, 0, 0])])
    ranges = bytes([115, 0, 0, 0, 1, 0, 0, 0]) + bytes(4) + struct.pack('<16I', *([0x7FF] * 16))
    mask = bytes([115, 0, 0, 0, 4, 0, 0, 0]) + bytes(4) + struct.pack('<II', 1, 0x7FF) + bytes(256)
    seed('log_codes', bytes([16, 1, 0x7C, 0x11, 1, 1]), [ranges, mask, bytes([115]) + bytes(11)])
    build = bytes([124, 0, 0, 0]) + struct.pack('<ii', 1, 2) + b'SW1.0\0MODEL\0'
    seed('build_id', bytes([20]), [build])
    rpc_first = bytes([128, 11, 3, 0x80]) + struct.pack('<IHH', 0, 7, 0)
    rpc_last = bytes([128, 11, 3, 0x80]) + struct.pack('<IHH', 0, 7, 0) + bytes(4) + b'data' + b'\x12\x34'
    program = bytes([25, 2, 1, 2, 1, 0, 1, len(rpc_last) - 2, 0]) + rpc_last[:-2] + struct.pack('<IH', 5, 500)
    seed('rpc', program, [rpc_first])
    seqlog = sequencer_log(0)
    program = bytes([27, 1, 10, 0, 0, 0, 1, len(seqlog), 0]) + seqlog
    seed('sequencer', program, [bytes(16)] * 6)
    ftmlog = ftm_log(3, bytes(10))
    seed('ftm_log', bytes([26, 1, len(ftmlog), 0]) + ftmlog + bytes([3, 0, 100, 0]), [])
    event = event_report([(0x100, b'', False), (0x103, b'abcdef', True)])
    seed('inject', bytes([28, 2, len(event), 0]) + event + bytes([len(PACKETS['message']), 0]) + PACKETS['message'], [])


def message_seeds():
    write('fuzz_diag_message', 'message', PACKETS['message'])
    write('fuzz_diag_message', 'message_chars', ext_message('%c%c %lx %ld %u \\%d', 'a.c', 1, [65, 66, 1, 2, 3]))
    write('fuzz_diag_message', 'format', bytes([3, 1, 0, 0, 0, 2, 0, 0, 0, 65, 0, 0, 0]) + b'%d %x %c%%')


def translator_seeds():
    def seed(name, description, packet, item=b',', pair=b':'):
        write('fuzz_packet_translator', name, item + pair + struct.pack('<H', len(description)) + description + packet)
    seed('decode', b'BYTE:cmd,WORD:id,DWORD:status,QWORD:t,SHORTINT:s,LONGINT:l,BOOLEAN:b', bytes(range(24)))
    seed('build', b'BYTE:75, word : 11 ,dword:-1,QWORD:18446744073709551615', b'')
    seed('separators', b'BYTE=a;WORD=b', bytes([1, 2, 3]), b';', b'=')


def pe_seeds():
    def block(key, vtype, value, value_length, children):
        b = bytearray(6)
        for c in key:
            b += struct.pack('<H', ord(c))
        b += b'\0\0'
        while len(b) % 4:
            b.append(0)
        b += value
        while len(b) % 4:
            b.append(0)
        for c in children:
            b += c
            while len(b) % 4:
                b.append(0)
        struct.pack_into('<HHH', b, 0, len(b), value_length, vtype)
        return bytes(b)

    def text(name, value):
        v = b''.join(struct.pack('<H', ord(c)) for c in value) + b'\0\0'
        return block(name, 1, v, len(value) + 1, [])

    def version_info(with_product):
        fixed = struct.pack('<6I', 0xFEEF04BD, 0x00010000, (1 << 16) | 2, (3 << 16) | 4, (10 << 16) | 20,
                            (30 << 16) | 40) + bytes(28)
        strings = [text('FileDescription', 'Test tool')]
        if with_product:
            strings.append(text('ProductVersion', '5.6.7-beta'))
        table = block('040904b0', 1, b'', 0, strings)
        info = block('StringFileInfo', 1, b'', 0, [table])
        var = block('Translation', 0, struct.pack('<HH', 0x409, 0x4B0), 4, [])
        var_info = block('VarFileInfo', 1, b'', 0, [var])
        return block('VS_VERSION_INFO', 0, fixed, 52, [info, var_info])

    def pe(version):
        rva, raw = 0x1000, 0x200
        rsrc = b''
        for ident, offset in ((16, 0x80000000 | 0x18), (1, 0x80000000 | 0x30), (0x409, 0x48)):
            rsrc += struct.pack('<IIIHHII', 0, 0, 0, 0, 1, ident, offset)
        rsrc += struct.pack('<IIII', rva + 0x58, len(version), 0, 0) + version
        f = bytearray(raw)
        f[0:2] = b'MZ'
        struct.pack_into('<I', f, 0x3C, 0x40)
        struct.pack_into('<I', f, 0x40, 0x4550)
        f[0x44], f[0x45], f[0x46], f[0x54] = 0x4C, 0x01, 1, 224
        opt = 0x58
        f[opt], f[opt + 1] = 0x0B, 0x01
        struct.pack_into('<I', f, opt + 92, 16)
        struct.pack_into('<II', f, opt + 96 + 16, rva, len(rsrc))
        sec = opt + 224
        f[sec:sec + 5] = b'.rsrc'
        struct.pack_into('<IIII', f, sec + 8, len(rsrc), rva, len(rsrc), raw)
        return bytes(f) + rsrc

    write('fuzz_module_version', 'pe_product', pe(version_info(True)))
    write('fuzz_module_version', 'pe_plain', pe(version_info(False)))


def copy_fixtures(target, folder, names=None):
    src = os.path.join(ROOT, '..', folder)
    for name in sorted(os.listdir(src)):
        if names is None or name in names:
            with open(os.path.join(src, name), 'rb') as f:
                write(target, name, f.read())


def text_seeds():
    copy_fixtures('fuzz_config_xml', 'testing/fixtures/config')
    copy_fixtures('fuzz_path_loss', 'testing/fixtures/pathloss')
    copy_fixtures('fuzz_test_tree', 'examples')
    write('fuzz_json_reader', 'object', b'{"name": "abc", "n": -12, "u": 7, "t": true, "f": false, "z": null, '
                                        b'"a": [1, "x", {"name": "in"}], "o": {"p": {"q": []}}}')
    write('fuzz_json_reader', 'array', b'[{"id": 1}, [], [[]], "s"]')
    rpc = [
        '{"jsonrpc": "2.0", "id": 1, "method": "Execute", "params": {"testName": "T", "realName": "R", '
        '"arrParamKeys": ["a"], "arrParamValues": ["1"]}}',
        '{"jsonrpc": "2.0", "id": "x", "method": "AddTest", "params": ["Name", "Class"]}',
        '{"jsonrpc": "2.0", "id": 2, "method": "AddParameter", "params": [0, "p", "1", "2", "0", "mode"]}',
        '{"jsonrpc": "2.0", "id": 3, "method": "GetTestList", "params": {"verbose": 1}}',
        '{"jsonrpc": "2.0", "id": 4, "method": "SetEnvironmentVar", "params": {"key": "k", "value": "v\u00e9"}}',
        '{"jsonrpc": "2.0", "id": 5, "method": "GetEnvironmentVar", "params": {"key": "k"}}',
        '{"jsonrpc": "2.0", "id": 6, "method": "LoadSingleRfNetLoss", "params": [1800.5, -1.25]}',
        '{"jsonrpc": "2.0", "id": 7, "method": "LoadMultipleConfigRfNetLoss", "params": ["cfg", 2, 900, 0.5]}',
        '{"jsonrpc": "2.0", "id": 8, "method": "AddStationConfigItem", "params": [1, "name", "1.5"]}',
        '{"jsonrpc": "2.0", "id": 9, "method": "AddGpibEquipConfigItem", "params": ["ID", "n", "t", "5", "0", '
        '"filterIndex,2;cmdDelay,10"]}',
        '{"jsonrpc": "2.0", "id": 10, "method": "AddIpEquipConfigItem", "params": ["ID", "n", "t", "i", "1.2.3.4:5", ""]}',
        '{"jsonrpc": "2.0", "id": 11, "method": "RequestCompleteTestLog", "params": [0]}',
        '[{"jsonrpc": "2.0", "method": "ClearTestDB"}, {"jsonrpc": "2.0", "id": 12, "method": "ExecuteAll"}]',
        '{"jsonrpc": "2.0", "id": 13, "method": "Nope"}',
        '{"jsonrpc": "2.0", "id": 14, "method": "ExecuteTestId", "params": {"testId": 4294967296}}',
    ]
    for i, line in enumerate(rpc):
        write('fuzz_json_rpc', 'request%02d' % i, line.encode())
    write('fuzz_command_line', 'options', b'\0'.join([b'rfcal-server', b'/autorun', b'-xtt', b'/tmp/a.xtt', b'--com',
                                                        b'7', b'/uutid', b'U1', b'init_pos', b'bottomright', b'size', b'c']))
    copy_fixtures('fuzz_nv_source', 'testing/fixtures/nv', ['nv_source.xml', 'nv_source_rf.xml'])
    copy_fixtures('fuzz_nv_tree_xml', 'testing/fixtures/nv', ['nv_tree.xml'])
    copy_fixtures('fuzz_rzc_params', 'testing/fixtures/rzc', ['general.xml', 'bad_node.xml', 'not_xml.xml'])
    copy_fixtures('fuzz_rzc_params', 'testing/fixtures/rzc/board', ['HWIDABC123_BID7_PID255.xml'])
    write('fuzz_command_line', 'switches', b'\0'.join([b'x', b'/Embedding', b'-AUTOMATION', b'--RegServer']))


def app_switch_seeds():
    # u16 list length, the allowed list, time-out seconds, then the replies.
    def session(allowed, timeout, replies):
        out = struct.pack('<H', len(allowed)) + allowed + bytes([timeout])
        for r in replies:
            out += struct.pack('<H', len(r)) + r
        return out

    allowed = b'8960:GSM/GPRS=A.10.14,A.10.15=FS1;8960:WCDMA=B.01.02=fs0;CMW:LTE=1=0'
    write('fuzz_8960_app_switch', 'running', session(allowed, 5, [b'"GSM/GPRS"\n', b'"A.10.15"\n']))
    write('fuzz_8960_app_switch', 'other_revision', session(allowed, 5, [b'"GSM/GPRS"\n', b'"A.09.00"\n']))
    write('fuzz_8960_app_switch', 'switch', session(allowed, 12, [
        b'"TA"\n', b'"X.1"\n', b'"CDMA","WCDMA","GSM/GPRS"\n', b'"B.01.01","B.01.02"\n',
        b'"TA"\n', b'"TA"\n', b'"WCDMA"\n', b'"WCDMA"\n', b'1\n']))
    write('fuzz_8960_app_switch', 'fallback', session(allowed, 3, [
        b'"TA"\n', b'"X.1"\n', b'"WCDMA"\n', b'"B.00.09"\n', b'"TA"\n', b'"TA"\n', b'"TA"\n']))
    write('fuzz_8960_app_switch', 'malformed', session(b'8960:GSM;8960:=', 1, []))


def esc_results_seeds():
    # record count - 1, expect-results bits, record patches (u16 offset,
    # value), then the result stream: per expecting record its u16 segment
    # number, the entry count and the typed entries.
    def walk(count, expect, patches, stream):
        p = b''.join(struct.pack('<HB', o, v) for o, v in patches)
        return bytes([count - 1, expect]) + struct.pack('<H', len(p)) + p + stream

    seg18 = bytes([18]) + struct.pack('<III', 0xA1, 0xA2, 0xA3)
    seg19 = bytes([19]) + struct.pack('<III', 1, 2, 3)
    write('fuzz_esc_sweep_results', 'seg_results', walk(2, 3, [], struct.pack('<HB', 0, 2) + seg18 + seg19 +
                                                        struct.pack('<HB', 1, 1) + seg18))
    write('fuzz_esc_sweep_results', 'skip_and_data', walk(1, 1, [], struct.pack('<HB', 0, 2) + bytes([13]) + bytes(13) +
                                                          bytes([11, 1, 0, 1]) + bytes(8)))
    # Rx measurement on device 0 (mask byte at 16184, action word at 16185).
    rx = bytes([14, 0, 1]) + struct.pack('<H', 5) + struct.pack('<hh', -700, 3) + bytes(8)
    write('fuzz_esc_sweep_results', 'rx_meas', walk(1, 1, [(16184, 1), (16185, 5)], struct.pack('<HB', 0, 1) + rx))
    # Tx measurement entries start at 791 (mask) and 792.
    tx = bytes([15, 0, 1]) + struct.pack('<H', 1) + bytes(16)
    write('fuzz_esc_sweep_results', 'tx_meas', walk(1, 1, [(791, 1), (792, 1)], struct.pack('<HB', 0, 1) + tx))
    write('fuzz_esc_sweep_results', 'idc', walk(1, 1, [], struct.pack('<HB', 0, 1) + bytes([17]) + bytes(40)))
    write('fuzz_esc_sweep_results', 'wrong_segment', walk(3, 4, [], struct.pack('<HB', 1, 1) + seg18))
    write('fuzz_esc_sweep_results', 'short', walk(1, 1, [], struct.pack('<HB', 0, 1) + seg18[:7]))


def rx_gain_seeds():
    # Even first byte: radio setup, legacy block, V2 fields, result section.
    def entry(sub, band, dev, sig, ant, pll, mask, channels, offsets):
        e = bytearray(1707)
        e[2] = sub
        struct.pack_into('<HBHIHHH', e, 3, band, 0, dev, sig, ant, pll, mask)
        e[30] = len(channels)
        for j, c in enumerate(channels):
            struct.pack_into('<i', e, 35 + 4 * j, c)
        for state, row in offsets.items():
            for j, v in enumerate(row):
                struct.pack_into('<h', e, 99 + 32 * state + 2 * j, v)
        return bytes(e)

    legacy = bytearray(201)
    legacy[1] = 2
    struct.pack_into('<BhBh', legacy, 2, 1, -100, 3, -300)
    legacy[26] = 1
    struct.pack_into('<HHHHHhhhh', legacy, 27, 3, 11, 2, 0, 4, 200, -200, 5, -5)
    v2 = bytearray(246)
    v2[0] = 1
    v2[5] = 0x80
    struct.pack_into('<HH', v2, 6, 0b101, 1)
    struct.pack_into('<IHHHhhhh', v2, 10, 9, 1, 0, 0, 100, -100, 50, -50)
    struct.pack_into('<i', v2, 242, -60)
    e = entry(0, 66, 1, 9, 0, 0xFFFF, 0b101, [132072, 132322], {0: [20, 30], 2: [40, 60]})
    section = struct.pack('<IBIHB', 0x4000, 2, 1500, 28800, 1) + e
    write('fuzz_rzc_rx_gain', 'v2_paths', bytes([0]) + struct.pack('<HH', 10, 66) + bytes(legacy) + bytes(v2) + section)
    v2[0] = 0
    write('fuzz_rzc_rx_gain', 'v2_shared', bytes([0]) + struct.pack('<HH', 1, 1) + bytes(legacy) + bytes(v2) + section)
    wide = entry(0, 66, 1, 9, 0, 5, 0xFFFF, list(range(16)), {0: [1] * 16})
    wide = wide[:30] + bytes([200]) + wide[31:]
    write('fuzz_rzc_rx_gain', 'wide_counts', bytes([0]) + struct.pack('<HH', 10, 66) + bytes([9] * 201) + bytes(v2) +
          struct.pack('<IBIHB', 0x2, 2, 0, 7, 2) + wide + e)
    # Odd first byte: an existing measurement file.
    write('fuzz_rzc_rx_gain', 'file', b'\x01<?xml version="1.0"?>\n<DEVud_Data><RxCharBandData tech="10" band="66" '
          b'subband="0"><RxCharPathData signal_path="9" rfm_device="1" antenna_port="0"><RxCharChannelData '
          b'channel="132072"><RxCharResultData gain_state="0" agc_offset="3"/></RxCharChannelData></RxCharPathData>'
          b'</RxCharBandData></DEVud_Data>\n')
    write('fuzz_rzc_rx_gain', 'file_other_root', b'\x01<Other/>')
    write('fuzz_rzc_rx_gain', 'file_broken', b'\x01<DEVud_Data><RxCharBandData')


def tx_record_seeds():
    """Tx result records: technology byte, record header and body head,
    two 94-byte section headers, then entry and trailer patches."""
    def section(sig, dev, ant, status=0, kind=0, channels=(100, 200, 300), mask=0x03, therm=0):
        h = bytearray(94)
        h[0] = kind
        struct.pack_into('<HHIHHB', h, 2, dev, ant, sig, 4, 0, status)
        for k, ch in enumerate(channels):
            struct.pack_into('<I', h, 26 + 4 * k, ch)
        h[90] = len(channels)
        h[91] = mask
        struct.pack_into('<H', h, 92, therm)
        return bytes(h)

    def entry(section_no, pa, index, channel, steps):
        part = bytearray(19 + 1031)
        struct.pack_into('<I', part, 11, channel)
        part[19] = steps
        for i in range(min(steps, 64)):
            struct.pack_into('<HhHH', part, 19 + 7 + 13 * i, 80 - i, 200 - 10 * i, 3000, 20)
        return bytes([section_no | (pa << 1)]) + struct.pack('<H', index) + struct.pack('<H', len(part)) + bytes(part)

    def trailer(section_no, pa, rows):
        t = bytearray(172)
        t[11] = rows
        for k in range(min(rows, 8)):
            struct.pack_into('<H', t, 12 + 20 * k + 2, k)
            t[12 + 20 * k + 4] = 5
        return bytes([0x80 | section_no | (pa << 1)]) + bytes(t)

    head = struct.pack('<II', 1, 1) + struct.pack('<IHBB', 0, 24567, 0, 0)[:8] + bytes([2])
    one = bytes([0]) + head + section(1, 0, 0, therm=2000) + section(2, 1, 0, status=3, kind=2)
    write('fuzz_tx_result_record', 'two_paths', one + entry(0, 0, 3 * 16, 100, 3) + entry(0, 1, 1 * 16 + 1, 200, 2) +
          entry(1, 0, 20 * 16, 100, 1) + trailer(0, 1, 1))
    write('fuzz_tx_result_record', 'counts_beyond', bytes([1]) + head +
          section(1, 0, 0, channels=tuple(range(16))) [:90] + bytes([40, 0xFF, 0, 0]) + section(0, 0, 0) +
          entry(0, 0, 3 * 16, 100, 200) + trailer(0, 0, 30))
    xpt = bytearray(3170)
    xpt[0] = 1
    struct.pack_into('<I', xpt, 1, 0x3FFE)
    xpt[5] = 2
    struct.pack_into('<hh', xpt, 6, 200, 190)
    xpt[138] = 2
    struct.pack_into('<IH', xpt, 139, 1, 3)
    struct.pack_into('<IH', xpt, 148, 2, 5)
    xpt[229] = 3
    for r, (bias, power) in enumerate([(2500, 1500), (3000, 2000), (3500, 2400)]):
        struct.pack_into('<BIihIi', xpt, 230 + 19 * r, 10 * r, bias, power, 0, r, 150)
    xpt[1446] = 1
    struct.pack_into('<BBhIH', xpt, 1447, 1, 40, 2000, 3400, 0)
    xpt[1648] = 2
    xpt[1649] = 20
    xpt[1650] = 35
    struct.pack_into('<i', xpt, 1691, -20)
    block = bytes([0x40]) + struct.pack('<H', len(xpt)) + bytes(xpt)
    write('fuzz_tx_result_record', 'xpt_kinds', bytes([0]) + head + section(1, 0, 0) + section(0, 0, 0) +
          entry(0, 1, 4 * 16, 100, 2) + entry(0, 1, 5 * 16, 100, 2) + block)
    write('fuzz_tx_result_record', 'nr_bandwidth', bytes([1]) + head + section(1, 0, 0) + section(0, 0, 0) +
          entry(0, 0, 4 * 16, 100, 2) + entry(0, 0, 3 * 16, 200, 2))


def rzc_result_blocks_seeds():
    # A flag byte (bit 0: the object has its own IP2 block), then one
    # data-opcode result list as the emulated phone's RZC sweep answers it:
    # count, results {u8 type, u16 size, u16 items, items {u16 type, u16
    # size, data}}. The values are those of the library's section tests.
    def item(t, data):
        return struct.pack('<HH', t, len(data)) + data

    def result(t, items, body):
        return bytes([t]) + struct.pack('<HH', 5 + len(body), items) + body

    def listed(flag, *results):
        return bytes([flag, len(results)]) + b''.join(results)

    trigger = result(9, 2, item(0, struct.pack('<BiiI', 1, -120, 150, 12)) + item(0, struct.pack('<BiiI', 0, 5, 6, 7)))
    ip2_path = item(0, struct.pack('<BHBHIHHBBQ', 0, 3, 1, 2, 0x10203, 7, 0, 0, 1, 0x8000000000000001))
    ip2_rows = item(2, struct.pack('<BHHHhI', 3, 0, 100, 200, 45, 0)) + item(2, struct.pack('<BHHHhI', 5, 9, 101, 201, -12, 0))
    ip2 = result(8, 4, ip2_path + ip2_rows + item(1, struct.pack('<HI', 28123, 4567)))
    rsb_info = item(0, struct.pack('<BHBBHIHHBII', 10, 41, 2, 0, 4, 0xA0B0C, 3, 0, 0, 0, 0))
    rsb_points = struct.pack('<iiihh', -1500000, 11, -12, 250, 420) + struct.pack('<iiihh', 2500000, 21, 22, 260, 430)
    rsb = result(4, 2, rsb_info + item(2, struct.pack('<IBBHHB', 77, 1, 7, 0x55, 3, 2) + rsb_points))
    xo_path = item(0, struct.pack('<BHBHIHH', 1, 8, 0, 5, 0x1234, 6, 9))
    xo_values = (struct.pack('<iH', 10700, 0x0101) + bytes(28) + bytes(2) + struct.pack('<7i', -3, 2, -1, 100000, 0, 3210, 0) +
                 bytes([4, 0, 0, 30, 17, 0]) + bytes(24) + struct.pack('<12i', 0, 0, 87041, 0, 0, 40960, 0, 0, 0, 0, 0, 0) +
                 bytes([26]))
    xo = result(10, 2, xo_path + item(1, xo_values))
    write('fuzz_rzc_result_blocks', 'all_sections', listed(0, trigger, ip2, rsb, xo))
    write('fuzz_rzc_result_blocks', 'ip2_own_block', listed(1, ip2))
    write('fuzz_rzc_result_blocks', 'empty_trigger', listed(0, result(9, 0, b'')))
    write('fuzz_rzc_result_blocks', 'xo_without_path', listed(0, result(10, 1, item(1, xo_values))))
    write('fuzz_rzc_result_blocks', 'short', listed(0, ip2)[:-3])
    # Rx gain paths (gain tables, type 1): a long item header {tech, band,
    # sub-band, NV container, device, signal path, antenna, PLL id, NV flags,
    # two words}, a table {value, channel count, channels, 0, LNA mask,
    # value, per channel one offset per mask bit} and the NV outcome.
    rx_head = item(0, struct.pack('<BHBBHIHHBII', 10, 66, 2, 4, 3, 0x10005, 1, 6, 2, 0, 0))
    rx_table = item(2, struct.pack('<HB3IBHH', 0, 3, 132072, 132322, 132572, 0, 0x805, 0) +
                    struct.pack('<9h', 20, -5, 100, 30, -6, 101, 40, -7, 102))
    rx_nv = item(1, struct.pack('<HI', 28800, 1500))
    write('fuzz_rzc_result_blocks', 'rx_gain', listed(0, result(1, 5, rx_head + rx_table + rx_head + rx_table + rx_nv)))
    many = struct.pack('<HB', 0, 17) + struct.pack('<17I', *range(17)) + struct.pack('<BHH', 0, 2, 0) + struct.pack('<17h', *range(17))
    write('fuzz_rzc_result_blocks', 'rx_gain_17_channels', listed(0, result(1, 2, rx_head + item(2, many))))
    # Tx linearizer results (type 13): item header version 2 {4 unused, id,
    # device, antenna, PLL id, kind, signal path, NDR state}, status,
    # thermistor value, a linearizer table {channel, second, PA, waveform,
    # mask 0x7F, rows of RGI, bias, Icq, power, IQ, fcomp, DPD}, frequency-
    # compensation rows and the NV scalar entry.
    tx_head = item(13, struct.pack('<IHHHHBII', 0, 0, 3, 2, 9, 2, 0x10007, 5))
    tx_table = item(2, struct.pack('<IIBBIB', 9612, 0, 1, 3, 0x7F, 2) + struct.pack('<HHHhBHH', 80, 3300, 20, 205, 7, 1, 4) +
                    struct.pack('<HHHhBHH', 70, 3200, 21, 155, 8, 2, 5))
    tx_fcomp = item(3, struct.pack('<BBH', 1, 0, 1) + struct.pack('<H', 6))
    tx = result(13, 6, tx_head + item(4, bytes([1])) + item(5, struct.pack('<BI', 1, 2345)) + tx_table + tx_fcomp +
                item(1, struct.pack('<HI', 24567, 1)))
    # XPT debug slot (type 3): DPD index, slot 2, stage-1 powers, DPD data, ET delay.
    xpt = result(3, 5, item(14, bytes([1])) + item(0, bytes([2])) + item(1, struct.pack('<Bhh', 2, 231, -5)) +
                 item(4, struct.pack('<BBH', 1, 3, 3) + bytes([9, 8, 7])) + item(11, struct.pack('<i', -125)))
    write('fuzz_rzc_result_blocks', 'tx_linearizer_xpt', listed(0, tx, xpt))
    write('fuzz_rzc_result_blocks', 'xpt_only', listed(0, xpt))
    # FBRx gain paths (type 2): a long item header {tech, band, sub-band, NV
    # container, device, signal path, antenna, PLL id, thermistor, flags, two
    # words}, the results table {modes {mode, channels {channel, states {gain
    # state, digital scale, corr index, ILPCGD, ILPCG, gain, reference power,
    # LSE, expected path gain, nominal power}}}} and the DC table {gain
    # state, DC I, DC Q, 4 unused} of the same nesting; a short header.
    fb_head = item(0, struct.pack('<BHBBHIHHHBII', 10, 2, 0, 4, 3, 0x10005, 1, 0xFFFF, 1234, 0, 0, 0))
    fb_state = struct.pack('<BBBHHHhIii', 2, 5, 6, 11, 12, 16384, -35, 70000, -125, 201)
    fb_table = item(2, struct.pack('<BBBIB', 1, 3, 1, 1930000, 1) + fb_state)
    fb_dc = item(4, struct.pack('<BBBIB', 1, 3, 1, 1930000, 1) + struct.pack('<BhhI', 2, -300, 400, 0))
    fb_short = item(0, bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11])[:9]) + bytes([10, 11])
    write('fuzz_rzc_result_blocks', 'fbrx_gain', listed(0, result(2, 4, fb_head + fb_table + fb_dc + fb_head)))
    write('fuzz_rzc_result_blocks', 'fbrx_gain_short_header', listed(0, result(2, 3, fb_short + fb_table + fb_dc)))


def fbrx_gain_seeds():
    # 36-byte common-cal section, then an FBRx gain results section.
    def common_cal(tech, band, sig, dev, ant, pll, freq, interp, src_tech, src_band):
        c = bytearray(36)
        struct.pack_into('<HHBHIHHIBHHB', c, 11, tech, band, 0, dev, sig, ant, pll, freq, interp, src_tech, src_band, 0)
        return bytes(c)

    def state(gs, nominal):
        return struct.pack('<IiiHHHhBBBBhh', 10, -125, nominal, 1, 2, 16384, 50, 3, 4, 0, gs, -5, 6)

    def channel(ch, states):
        b = bytearray(229)
        struct.pack_into('<IB', b, 0, ch, len(states))
        for g, s in enumerate(states):
            b[5 + 28 * g:5 + 28 * (g + 1)] = s
        return bytes(b)

    def mode(m, channels, count=None):
        b = bytearray(1834)
        b[0] = m
        b[1] = len(channels) if count is None else count
        for c, ch in enumerate(channels):
            b[2 + 229 * c:2 + 229 * (c + 1)] = ch
        return bytes(b)

    def path(sig, dev, ant, therm, dc, modes, count=None):
        b = bytearray(7368)
        struct.pack_into('<I', b, 0, sig)
        struct.pack_into('<HHH', b, 16, dev, ant, therm)
        b[28] = 7
        b[30] = len(modes) if count is None else count
        b[31] = dc
        for m, md in enumerate(modes):
            b[32 + 1834 * m:32 + 1834 * (m + 1)] = md
        return bytes(b)

    def section(paths, count=None):
        return bytes(6) + bytes([len(paths) if count is None else count]) + b''.join(paths)

    two_channels = mode(3, [channel(1930000, [state(0, 100), state(1, 50)]),
                            channel(1990000, [state(0, 201), state(1, 60)])])
    write('fuzz_rzc_fbrx_gain', 'interpolate',
          common_cal(10, 25, 5, 1, 0, 0xFFFF, 1960000, 1, 10, 2) + section([path(5, 1, 0, 1000, 1, [two_channels])]))
    write('fuzz_rzc_fbrx_gain', 'copy_below',
          common_cal(10, 25, 5, 1, 0, 0xFFFF, 1800000, 1, 10, 2) + section([path(5, 1, 0, 1000, 0, [two_channels])]))
    write('fuzz_rzc_fbrx_gain', 'bad_mode',
          common_cal(10, 25, 5, 1, 0, 0xFFFF, 0, 0, 10, 2) + section([path(5, 1, 0, 0, 0, [mode(9, [])])]))
    write('fuzz_rzc_fbrx_gain', 'wide_counts',
          common_cal(10, 25, 5, 1, 0, 0xFFFF, 0, 0, 10, 2) +
          section([path(5, 1, 0, 1000, 1, [mode(3, [channel(100, [state(0, 1)] * 8)], 200)], 9)], 3))


def sweep_request_seeds():
    """Request payloads of the new sequence and data payloads (flags,
    segment count, expected-result size, then the packed segments)."""
    def u16(v):
        return struct.pack('<H', v & 0xFFFF)

    def u32(v):
        return struct.pack('<I', v & 0xFFFFFFFF)

    def wide(mask):  # a 64-bit opcode, most significant word first
        op = mask | (1 << 62)
        return b''.join(u16(op >> s) for s in (48, 32, 16, 0))

    def head(kind, typ):
        return bytes([0, 1]) + u16(0) + u16(typ) + u32(0xFFFFFFFF)

    def seed(name, segments, expected, flags=0):
        payload = b''.join(segments)
        write('fuzz_sweep_request', name, bytes([flags, len(segments)]) + u16(expected) + payload)

    data_head = bytes([1, 1]) + u16(0x0102) + bytes([3]) + u32(0x11223344) + bytes([9])
    data_run = (u16(0x0800) + u16(512) + data_head +
                u32(512) + bytes([1, 8, 9, 4]) + u16(300) +
                u32(2) + bytes([7, 0, 1]) + u16(0x0A0B) + bytes([0]) +
                u32(4096) + u32(0x100) + u32(0) + u16(41) + bytes([2, 0]))
    exec6 = wide(0x80000) + u16(700) + head(0, 6) + bytes([1, 2])
    seed('esc_data_run', [data_run, exec6, data_run], 2 * (3 + 4 + 4 + 4000) + 13)
    typed = (u16(0x0800) + u16(100) + bytes([0, 1]) + u16(0) + bytes([3]) + u32(0) + bytes([0]) +
             u32(131072) + bytes([4, 0]) + u16(2) + u16(3) + u16(1) + bytes([7]) + u16(104) + u16(4) + u16(4) + u16(0x4321))
    seed('typed_items', [typed], 3 + 4000)
    multirx_rzc = (wide(0x40000) + u16(1000) + head(0, 2) + bytes([2, 3]) +
                   u16(0) + u16(3) + bytes([0, 0x10, 0xFE]) +
                   u16(2) + u16(14) + bytes(range(1, 15)) +
                   u16(3) + u16(2) + u16(100))
    multirx_esc = (wide(0x40000) + u16(1000) + head(0, 2) + bytes([0]) + u16(3) + bytes([1]) + u16(1) +
                   bytes(range(0x30, 0x3A)) + bytes([0x80, 2]) + u16(5) + bytes([1, 2]) + u16(0x11) + u16(0x22) +
                   bytes([1, 1]) + u32(10) + u32(11))
    seed('multi_rx', [multirx_rzc, multirx_esc], 26)
    xpt = (wide(0x20000) + u16(500) + bytes([0, 0xA1, 0xB2]) + u16(2) + bytes([3]) + u16(0) + u32(0) +
           u32((1 << 3) | (1 << 8)) + bytes([1, 0x5C]) + u16(0) + bytes([2, 1, 2]) + u16(0) + bytes(27))
    seed('xpt', [xpt], 3 + 3 + 164 + 976 + 3000)
    idc = (wide(0x40000) + u16(0) + head(0, 17) + bytes([2]) +
           bytes([0]) + u16(16) + u16(10) + u16(3) + bytes([1]) + u32(1747500) + u32(1842500) + u16(5) + bytes([1]) +
           bytes([1]) + u16(14) + bytes([2]) + bytes([2]) + u16(4) + bytes([2]) + u16(9) + bytes([3]) +
           bytes([5]) + u16(3) + u16(4) + bytes([6]))
    char = (wide(0x40000) + u16(0) + head(0, 8) + bytes([2, 1, 0]) + u16(9) + u32(7) + u16(0) + u16(0) + bytes([9]))
    xpt_build = wide(0x40000) + u16(0) + head(0, 7) + bytes([1]) + u16(50) + u16(1) + bytes([7])
    type18 = wide(0x40000) + u16(0) + head(0, 18) + bytes(range(21))
    seed('build_bodies', [idc, char, xpt_build, type18], 4 * 13)
    radio17 = (wide(0x40000) + u16(0) + head(0, 1) + bytes([1, 3, 0, 7, 17, 1, 0, 0, 1]) +
               bytes([1, 18]) + bytes(16) + bytes([1]) + u32(0x0A0B0C0D) + bytes([1, 1]) + bytes(9) + bytes([5, 3, 0]))
    seed('radio_setup_17', [radio17], 13)


def esc_sweep_logs_seeds():
    """Input of fuzz_esc_sweep_logs: type index, flags, three limit bytes,
    15 settings lists, the Rx device bytes and flags, 2 Rx lists, 16 limit
    lists, switch points, then the records (device byte, the fixed fields,
    the Tx fields of the device, the Rx fields of each device of the record's
    Rx path mask)."""
    fixed = [(26, 1), (27, 1), (31, 2), (33, 1), (34, 4), (944, 8), (1464, 1), (1467, 2), (1481, 4), (1553, 1),
             (1556, 2), (1558, 1), (1559, 2), (1609, 4), (1680, 2), (1682, 1), (1685, 1), (1694, 2), (4276, 1),
             (4282, 2), (4284, 2), (7702, 1), (16185, 2), (58142, 2), (58144, 1), (58148, 2)]
    tx = [(453, 1), (454, 1), (455, 4), (469, 4), (794, 1), (795, 1), (799, 1), (800, 1), (801, 2), (952, 2),
          (954, 2), (956, 2)]

    def lst(values):
        return bytes([len(values)]) + bytes(v & 0xFF for v in values)

    def record(values, tx_values, rx=None):
        out = bytes([0])
        for off, width in fixed:
            v = values.get(off, 0)
            out += struct.pack('<d', v) if off == 944 else v.to_bytes(width, 'little', signed=v < 0)
        for off, width in tx:
            v = tx_values.get(off, 0)
            out += v.to_bytes(width, 'little')
        for d in range(8):
            if values.get(1685, 0) & (1 << d):
                out += struct.pack('<hhhii', *(rx or {}).get(d, (0, 0, 0, 0, 0)))
        return out

    def settings(type_index, flags, lists, rx_mask=0, rx_lists=(), limits=()):
        out = bytes([type_index, flags, 2, 16, 4])
        for i in range(15):
            out += lst(lists.get(i, []))
        out += bytes([rx_mask, 0, 1, 2, 3, 1, 0, 1])
        out += lst(rx_lists[0] if rx_lists else []) + lst(rx_lists[1] if rx_lists else [])
        for i in range(16):
            out += lst(limits[i] if i < len(limits) else [])
        return out + bytes([1, 2, 200, 50])

    # APT linearizer (type index 1): two PA states, limits on, HDET readings.
    lin = settings(1, 0x01, {0: [2, 1], 1: [25, 20], 2: [18, 10], 3: [0, 0]})
    recs = [(2, 60, 240.0, 300), (2, 50, 200.0, 250), (1, 40, 150.0, 200), (1, 30, 60.0, 190)]
    lin += bytes([len(recs)])
    for pa, rgi, power, hdet in recs:
        lin += record({34: 18300, 944: power, 58144: 1}, {453: pa, 454: rgi, 455: 700, 794: 1, 952: hdet})
    write('fuzz_esc_sweep_logs', 'apt_linearizer', lin)

    # APT frequency compensation (type index 9) with Tx measured and Rx offsets of devices 0 and 1.
    fc = settings(9, 0x80, {6: [100, 120], 7: [4, 5], 8: [2, 2], 9: [50, 50], 10: [80, 80], 11: [30, 30],
                            12: [0, 0], 13: [30, 30], 14: [3, 3]},
                  rx_mask=0x03, rx_lists=([0, 1], [-50, -60]), limits=[[-100] * 4, [100] * 4] * 8)
    fc += bytes([2])
    for ch in (100, 120):
        fc += record({34: ch, 944: 200.0, 58144: 1, 1680: 2, 1685: 3}, {453: 2, 454: 50, 455: 80, 469: 30},
                     {0: (5, 6, 7, 0, 0), 1: (8, 9, 10, 0, 0)})
    write('fuzz_esc_sweep_logs', 'apt_freqcomp', fc)

    # Internal-cal overlap segment (type index 5) with the FB-gain results.
    ov = settings(5, 0x30, {}) + bytes([1]) + record({34: 100, 944: 235.0, 4284: 230, 58148: 15, 1481: 0xFED400C8,
                                                      58144: 1, 4276: 2}, {453: 1, 454: 44})
    write('fuzz_esc_sweep_logs', 'overlap', ov)


def main():
    esc_sweep_logs_seeds()
    fbrx_gain_seeds()
    rx_gain_seeds()
    tx_record_seeds()
    rzc_result_blocks_seeds()
    esc_results_seeds()
    app_switch_seeds()
    deframer_seeds()
    responses_seeds()
    message_seeds()
    translator_seeds()
    pe_seeds()
    text_seeds()
    sweep_request_seeds()
    return 0


if __name__ == '__main__':
    sys.exit(main())
