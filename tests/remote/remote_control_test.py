"""The remote control from the outside: the real program with the simulated box, listening on the
loopback address, and clients of Python's socket module and of PyVISA-py, as scripts would be."""

import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = os.environ["MORLU812_PROGRAM"]
README = os.environ["MORLU812_README"]

# Input 6 of the simulated box stays at 2.500 V; named and converted, it reads 2 × 2.5 + 1 = 6 bar.
SETTINGS = (
    "[Kanaele]\nName6=Druck\nUnit6=bar\nFactor6=2\nOffset6=1\n"
    "[Rechenkanaele]\nName1=Doppelt\nUnit1=bar\nExpression1=Druck * 2\n"
)
TOKEN = "s3cret;with,signs"


class Program:
    """The program listening on a port the system chose, in a settings folder of its own."""

    def __init__(self, *arguments, settings=SETTINGS, window=False):
        self.folder = tempfile.TemporaryDirectory()
        with open(os.path.join(self.folder.name, "MORLU812.INI"), "w", encoding="utf-8") as file:
            file.write(settings)
        environment = dict(os.environ, XDG_CONFIG_HOME=self.folder.name, QT_QPA_PLATFORM="offscreen")
        command = [PROGRAM, "--simulate"] + list(arguments)
        if window:
            command.append("--window")
            # The simulated box takes any image; without one the window would ask about it.
            open(os.path.join(self.folder.name, "Max186_a.bin"), "wb").close()
        self.process = subprocess.Popen(
            command, cwd=self.folder.name, env=environment, stderr=subprocess.PIPE, text=True
        )
        self.said = []
        self.port = None
        for line in self.process.stderr:
            self.said.append(line)
            found = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
            if found:
                self.port = int(found.group(1))
                break
        # The rest of standard error is read on, so that the program never waits on a full pipe.
        self.reader = threading.Thread(target=lambda: self.said.extend(self.process.stderr), daemon=True)
        self.reader.start()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        status = self.process.wait(timeout=20)
        self.reader.join(timeout=5)
        self.process.stderr.close()
        self.folder.cleanup()
        return status

    def client(self, **options):
        return Client(self.port, **options)


class Client:
    def __init__(self, port, receive_buffer=None):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if receive_buffer:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.socket.settimeout(10)
        self.socket.connect(("127.0.0.1", port))
        self.file = self.socket.makefile("rwb")

    def send(self, line):
        self.file.write(line.encode() + b"\n")
        self.file.flush()

    def line(self):
        return self.file.readline().decode()

    def query(self, line):
        self.send(line)
        answer = self.line()
        assert answer.endswith("\n"), repr(answer)
        return answer[:-1]

    def block(self):
        """An IEEE 488.2 block of definite length, then its line end."""
        assert self.file.read(1) == b"#"
        digits = int(self.file.read(1))
        data = self.file.read(int(self.file.read(digits)))
        assert self.file.read(1) == b"\n"
        return data.decode()

    def errors(self):
        found = []
        while (error := self.query("SYST:ERR?")) != '0,"No error"':
            found.append(error)
        return found

    def closed(self):
        """Whether the server ends the connection (after what it still had to say)."""
        try:
            while self.socket.recv(65536):
                pass
            return True
        except ConnectionResetError:
            return True
        except socket.timeout:
            return False

    def close(self):
        self.file.close()
        self.socket.close()


class ProgramCase(unittest.TestCase):
    arguments = ("--listen", "0")
    stopped = 0  # the exit status after SIGTERM

    def setUp(self):
        self.program = Program(*self.arguments)
        self.assertIsNotNone(self.program.port, "".join(self.program.said))
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()
        self.assertEqual(self.program.stop(), self.stopped, "".join(self.program.said))

    def client(self, **options):
        client = self.program.client(**options)
        self.clients.append(client)
        return client


class Commands(ProgramCase):
    def test_identity_readings_and_units(self):
        client = self.client()
        self.assertRegex(client.query("*IDN?"), r"^Morlu,8/12 USB,0,\d+\.\d+\.\d+$")
        for command, expected in [
            ("MEAS:VOLT? 6", "6.000"),  # by number, in the channel's unit
            ("meas:volt? druck", "6.000"),  # by name, any case, short and long forms
            ('MEASure:VOLTage? "Druck"', "6.000"),
            ("MEAS:VOLT? 8", "4.095"),
            ("MEAS:VOLT? 9", "12.000"),  # the math channel after the inputs
            ("MEAS:VOLT? Doppelt", "12.000"),
        ]:
            with self.subTest(command):
                self.assertEqual(client.query(command), expected)
        values = client.query("READ?").split(",")
        self.assertEqual(len(values), 9)
        self.assertEqual(values[5], "6.000")
        self.assertEqual(values[7], "4.095")
        self.assertEqual(values[8], "12.000")
        # Several commands on one line: one reply line, the answers apart by ';'.
        self.assertEqual(client.query("*OPC?;MEAS:VOLT? 6"), "1;6.000")
        self.assertEqual(client.errors(), [])

    def test_recording_started_read_and_stopped(self):
        client = self.client()
        self.assertEqual(client.query("REC:STAT?"), "STOP,0,0")
        client.send("REC:STAR 1")
        self.assertTrue(client.query("REC:STAT?").startswith("RUN,"))
        time.sleep(1.5)
        self.assertEqual(client.query("REC:STAT?"), "STOP,50,1")
        client.send("REC:DATA?")
        rows = client.block().splitlines()
        self.assertEqual(rows[0], "t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Druck/bar,Ch7/V,Ch8/V,Doppelt/bar")
        self.assertEqual(len(rows), 51)
        first, last = rows[1].split(","), rows[-1].split(",")
        self.assertEqual(first[0], "0.000")
        self.assertAlmostEqual(float(last[0]), 0.98, delta=0.05)
        self.assertEqual((last[6], last[9]), ("6.000", "12.000"))
        client.send("REC:DATA? 48")
        self.assertEqual(len(client.block().splitlines()), 3)  # the header, rows 48 and 49

        client.send("REC:STAR 10;REC:STAR 10")  # the second finds it running
        self.assertEqual(client.errors(), ['-221,"Settings conflict;a recording runs"'])
        client.send("REC:STOP")
        self.assertTrue(client.query("REC:STAT?").startswith("STOP,"))
        client.send("REC:STAR")  # the duration last asked for
        self.assertTrue(client.query("REC:STAT?").endswith(",10"))
        client.send("*RST")
        self.assertTrue(client.query("REC:STAT?").startswith("STOP,"))
        self.assertEqual(client.errors(), [])


class Errors(ProgramCase):
    def test_bad_commands_queue_their_errors(self):
        client = self.client()
        cases = [
            ("FOO", '-113,"Undefined header;FOO"'),
            ("*IDN", '-113,"Undefined header;*IDN"'),  # a query without its '?'
            ("REC:STOP?", '-113,"Undefined header;REC:STOP?"'),
            ("*IDN? 1", '-108,"Parameter not allowed"'),
            ("MEAS:VOLT? 12", '-224,"Illegal parameter value;no channel 12 (1 to 9 or a channel\'s name)"'),
            ("MEAS:VOLT? Kessel", '-224,"Illegal parameter value;no channel Kessel (1 to 9 or a channel\'s name)"'),
            ("REC:STAR 7", None),  # no such duration: the list of durations follows
            ("REC:DATA? -1", '-224,"Illegal parameter value;the first row is a number from 0"'),
            (";".join(["*OPC?"] * 33), '-223,"Too much data;at most 32 commands a line"'),
        ]
        for command, _ in cases:
            client.send(command)
        errors = client.errors()
        self.assertEqual(len(errors), len(cases))
        for (command, expected), error in zip(cases, errors):
            with self.subTest(command):
                if expected:
                    self.assertEqual(error, expected)
                else:
                    self.assertTrue(error.startswith('-224,"Illegal parameter value;a recording lasts one of 1, 2'))
        # A bad command ends its line; the next line is taken again.
        client.send("FOO;*OPC?")
        self.assertEqual(client.query("*OPC?"), "1")
        self.assertEqual(client.errors(), ['-113,"Undefined header;FOO"'])

    def test_queue_overflows_and_long_lines_are_errors(self):
        client = self.client()
        for _ in range(20):
            client.send("FOO")
        errors = client.errors()
        self.assertEqual(len(errors), 16)
        self.assertEqual(errors[-1], '-350,"Queue overflow"')
        client.send("MEAS:VOLT? " + "x" * 100000)
        self.assertEqual(client.query("MEAS:VOLT? 6"), "6.000")
        self.assertEqual(client.errors(), ['-363,"Input buffer overrun;a line is at most 4096 bytes"'])
        client.send("*CLS")
        self.assertEqual(client.errors(), [])


class Clients(ProgramCase):
    def test_two_clients_keep_their_own_errors(self):
        one, two = self.client(), self.client()
        one.send("FOO")
        two.send("REC:STAR 2")
        self.assertEqual(two.query("MEAS:VOLT? 6"), "6.000")
        self.assertEqual(one.query("MEAS:VOLT? 8"), "4.095")
        self.assertEqual(two.errors(), [])
        self.assertEqual(one.errors(), ['-113,"Undefined header;FOO"'])
        # Both see the one recording.
        self.assertTrue(one.query("REC:STAT?").startswith("RUN,"))

    def test_a_client_that_never_reads_is_dropped(self):
        good = self.client()
        good.send("REC:STAR 1")
        time.sleep(1.3)
        stalled = self.client(receive_buffer=4096)
        # Some 3 KB a reply: far more than the system's buffers and the server's bound hold.
        burst = b"REC:DATA?\n" * 5000
        for _ in range(4):
            stalled.socket.sendall(burst)
        # The server goes on answering the other client meanwhile, and the recording is untouched.
        self.assertEqual(good.query("REC:STAT?"), "STOP,50,1")
        self.assertTrue(stalled.closed())
        self.assertEqual(good.query("MEAS:VOLT? 6"), "6.000")

    def test_a_client_that_closes_its_side_gets_its_replies(self):
        # As echo '*IDN?' | nc -N sends: the commands, then the end of the client's side at once.
        for attempt in range(5):
            with self.subTest(attempt=attempt):
                once = self.client()
                once.socket.sendall(b"MEAS:VOLT? 6\n")
                once.socket.shutdown(socket.SHUT_WR)
                self.assertEqual(once.line(), "6.000\n")

    def test_at_most_eight_clients(self):
        clients = [self.client() for _ in range(8)]
        for client in clients:
            self.assertEqual(client.query("*OPC?"), "1")
        extra = self.client()
        self.assertEqual(extra.line(), '-310,"System error;too many clients"\n')
        self.assertTrue(extra.closed())
        clients[0].close()
        self.clients.remove(clients[0])
        time.sleep(0.2)
        self.assertEqual(self.client().query("*OPC?"), "1")


class Token(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.token_file = os.path.join(self.folder.name, "token")
        with open(self.token_file, "w", encoding="utf-8") as file:
            file.write(TOKEN + "\n")

    def tearDown(self):
        self.folder.cleanup()

    def test_refused_and_accepted(self):
        program = Program("--listen", "127.0.0.1:0", "--listen-token", self.token_file)
        try:
            for first in ["*IDN?", "*AUTH wrong", "*AUTH " + TOKEN[:-1], "*AUTH"]:
                with self.subTest(first):
                    client = program.client()
                    client.send(first)
                    self.assertEqual(client.line(), '-203,"Command protected;the first line must be *AUTH <token>"\n')
                    self.assertTrue(client.closed())
                    client.close()
            client = program.client()
            client.send("*AUTH " + TOKEN)
            self.assertEqual(client.query("MEAS:VOLT? 6"), "6.000")
            client.close()
        finally:
            self.assertEqual(program.stop(), 0)
        self.assertNotIn(TOKEN, "".join(program.said))

    def test_clients_that_never_authorise_give_up_their_places(self):
        program = Program("--listen", "127.0.0.1:0", "--listen-token", self.token_file)
        idle = [program.client() for _ in range(8)]
        try:
            time.sleep(11)  # past the ten seconds a client has for its *AUTH
            for client in idle:
                self.assertTrue(client.closed())
            client = program.client()
            client.send("*AUTH " + TOKEN)
            self.assertEqual(client.query("*OPC?"), "1")
            client.close()
        finally:
            for client in idle:
                client.close()
            self.assertEqual(program.stop(), 0)

    def test_required_off_loopback(self):
        result = subprocess.run([PROGRAM, "--simulate", "--listen", "0.0.0.0:0"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--listen: 0.0.0.0 is not the loopback address; give --listen-token FILE", result.stderr)
        empty = os.path.join(self.folder.name, "empty")
        open(empty, "w").close()
        result = subprocess.run(
            [PROGRAM, "--simulate", "--listen", "0.0.0.0:0", "--listen-token", empty],
            capture_output=True,
            text=True,
            timeout=20,
        )
        self.assertEqual(result.returncode, 1)
        self.assertIn("its first line is empty", result.stderr)


class Window(ProgramCase):
    """The window takes the clients too, and a recording started from a script is its time page's."""

    stopped = -signal.SIGTERM  # a window that does not log ends at once, as it always has

    def setUp(self):
        self.program = Program("--listen", "0", window=True)
        self.assertIsNotNone(self.program.port, "".join(self.program.said))
        self.clients = []

    def test_window_answers(self):
        time.sleep(2)  # the window's first presence check
        client = self.client()
        self.assertEqual(client.query("MEAS:VOLT? Druck"), "6.000")
        client.send("REC:STAR 1")
        time.sleep(1.5)
        self.assertEqual(client.query("REC:STAT?"), "STOP,50,1")


class PyVisa(ProgramCase):
    def test_pyvisa_socket_resource(self):
        import pyvisa

        manager = pyvisa.ResourceManager("@py")
        instrument = manager.open_resource(f"TCPIP::127.0.0.1::{self.program.port}::SOCKET")
        instrument.read_termination = "\n"
        instrument.write_termination = "\n"
        instrument.timeout = 5000
        self.assertTrue(instrument.query("*IDN?").startswith("Morlu,8/12 USB,"))
        self.assertEqual(instrument.query("MEAS:VOLT? Druck"), "6.000")
        self.assertEqual(len(instrument.query_ascii_values("READ?")), 9)
        instrument.write("REC:STAR 1")
        time.sleep(1.5)
        instrument.write("REC:DATA?")
        header = instrument.read_bytes(2)
        self.assertEqual(header[:1], b"#")
        rows = instrument.read_bytes(int(instrument.read_bytes(int(header[1:])))).decode().splitlines()
        self.assertEqual(len(rows), 51)
        self.assertEqual(instrument.read(), "")
        self.assertEqual(instrument.query("SYST:ERR?"), '0,"No error"')
        instrument.close()
        manager.close()


class ReadmeExample(ProgramCase):
    def test_the_readme_example_runs(self):
        with open(README, encoding="utf-8") as file:
            text = file.read()
        example = re.search(r"<!-- remote example -->\n```python\n(.*?)```", text, re.S)
        self.assertIsNotNone(example, "the README's remote example")
        result = subprocess.run(
            [sys.executable, "-c", example.group(1)],
            env=dict(os.environ, MORLU812_PORT=str(self.program.port)),
            capture_output=True,
            text=True,
            timeout=60,
        )
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Druck", result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
