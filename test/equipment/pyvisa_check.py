#!/usr/bin/python3
"""Independent check of the instrument emulator: pyvisa-py's VXI-11 (INSTR)
and SOCKET clients talk to an emulator started as a program.

Usage: pyvisa_check.py EMULATOR DIALECT_FILE LOG_FILE
Exits 0 when every check passes."""
import subprocess
import sys

import pyvisa
from pyvisa_py.protocols import rpc


def main():
    emulator, dialect, log = sys.argv[1:4]
    open(log, 'w').close()
    proc = subprocess.Popen([emulator, '--dialect', dialect, '--tcp', '0', '--vxi11', '0', '--log', log],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        ports = {}
        for _ in range(2):
            words = proc.stdout.readline().split()
            ports[words[0]] = [int(w) for w in words[1:]]
        # The emulator's portmapper listens on a free port, not on 111.
        rpc.PMAP_PORT = ports['vxi11'][0]
        rm = pyvisa.ResourceManager('@py')
        instr = rm.open_resource('TCPIP::127.0.0.1::INSTR', open_timeout=2000)
        instr.timeout = 2000
        idn = instr.query('*IDN?').strip()
        assert idn == 'Keysight Technologies,N6700C,MY00000001,D.04.07', idn
        instr.write('VOLT:LEV 3.8, (@3)')
        assert instr.query('VOLT? (@3)').strip() == '3.8'
        assert instr.query('VOLT:LEV 1.25, (@1);VOLT? (@1);*OPC?').strip() == '1.25;1'
        instr.write('BOGUS')
        err = instr.query('SYST:ERR?').strip()
        assert err == '-113,"Undefined header"', err
        instr.close()

        sock = rm.open_resource('TCPIP::127.0.0.1::%d::SOCKET' % ports['tcp'][0],
                                read_termination='\n', write_termination='\n')
        sock.timeout = 2000
        assert sock.query('OUTP ON, (@2);OUTP? (@2)') == '1'
        assert sock.query('MEAS:CURR? (@1)') == '+1.234500E-01'
        sock.close()
        rm.close()
    finally:
        proc.stdin.close()
        proc.wait(timeout=10)
    with open(log) as f:
        lines = f.read().split('\n')
    for expected in ('*IDN?', 'VOLT:LEV 3.8, (@3)', 'BOGUS', 'OUTP ON, (@2)'):
        assert expected in lines, expected
    print('pyvisa-py checks passed')


if __name__ == '__main__':
    main()
