#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""Plays the Windows game under Wine at a pseudo-terminal, where it gets a real console.

Wine reads such a terminal raw: Enter is sent as a carriage return, and the terminal's
CR-to-LF input translation is off. Wine draws the console with cursor sequences of its own;
prompts are matched with those stripped.
"""
import argparse
import contextlib
import os
import pty
import random
import re
import select
import shutil
import signal
import sys
import termios
import time
import unittest

# The tests run from the source tree: the module they share leaves no bytecode there.
sys.dont_write_bytecode = True
from lock_holder import OfdLock
from long_game import HEADER, long_game

ARGS = None
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
FORWARD = re.compile(rb"\x1b\[([0-9]*)C")  # Wine draws blanks by moving the cursor on
CLEAR = b"\x1b[H\x1b[2J"  # how Wine shows a cleared console on the terminal
STATUS_CONTROL_C_EXIT = 0xC000013A


class Game:
    """One program under Wine at a terminal of its own, in a scratch folder."""

    def __init__(self, exe, folder, from_shell=False, stdout_to=None, stderr_to=None):
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.screen = b""
        self.status = None  # the program's wait status, once it has ended
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            attrs = termios.tcgetattr(0)
            attrs[0] &= ~termios.ICRNL
            termios.tcsetattr(0, termios.TCSANOW, attrs)
            os.chdir(folder)
            os.environ["WINEPREFIX"] = ARGS.prefix
            os.environ["WINEDEBUG"] = "-all"
            # The terminal speaks UTF-8, and Wine's console turns it into UTF-16 and back.
            os.environ["LANG"] = "C.UTF-8"
            if stdout_to:
                # Standard output to a file, the console left for input and errors.
                os.dup2(os.open(stdout_to, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 1)
            if stderr_to:
                # Standard error to a file, where what it says is kept whatever the console takes.
                os.dup2(os.open(stderr_to, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
            if from_shell:
                # Started by cmd, which shares its console with the game.
                os.execv(ARGS.wine, [ARGS.wine, "cmd", "/c", "Z:" + exe.replace("/", "\\")])
            os.execv(ARGS.wine, [ARGS.wine, exe])

    def plain(self):
        spaced = FORWARD.sub(lambda m: b" " * int(m.group(1) or b"1"), self.screen)
        return ESCAPES.sub(b"", spaced)

    def read(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the terminal closed: the program ended
            return False
        self.screen += data
        return bool(data)

    def wait_for(self, text, seconds=30):
        """Reads until the plain screen holds text after what was matched before."""
        deadline = time.monotonic() + seconds
        while text.encode() not in self.plain():
            if time.monotonic() > deadline or not self.read(0.2):
                raise AssertionError(f"never saw {text!r}; the screen:\n{self.plain().decode(errors='replace')}")

    def answer(self, prompt, text):
        self.wait_for(prompt)
        self.screen_at_answer = len(self.screen)
        os.write(self.fd, text.encode() + b"\r")

    def ctrl_c(self):
        """Ctrl-C as the terminal sends it to the game: SIGINT to the game's process. Typed at the
        terminal, it would go to the whole process group, Wine's console host too, and to a copy
        of the host that has just forked to start Wine's desktop: Wine's handler starts a thread,
        which in a copy caught between fork and exec waits for ever for the C library's allocator.
        That copy holds the terminal open for good, and the test would wait for its end. The
        forked child is the game's process: the emulator script and Wine exec into it."""
        os.kill(self.pid, signal.SIGINT)

    def ended(self):
        """Whether the program has ended, its terminal read or not."""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
        return self.status is not None

    def terminal_full(self):
        """Whether a process of the game's session, Wine's console host, is asleep in a write to
        the game's terminal: the terminal holds all it can until the test reads it, and the
        game waits in a write to its console."""
        try:
            with open(f"/proc/{self.pid}/stat", encoding="ascii") as f:
                terminal = int(f.read().rsplit(")", 1)[1].split()[4])
        except OSError:  # the game has ended
            return False
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[3]) != self.pid:
                        continue
                for tid in os.listdir(f"/proc/{pid}/task"):
                    with open(f"/proc/{pid}/task/{tid}/stat", encoding="ascii", errors="replace") as f:
                        state = f.read().rsplit(")", 1)[1].split()[0]
                    with open(f"/proc/{pid}/task/{tid}/syscall", encoding="ascii") as f:
                        call = f.read().split()
                    # write(2) is call 1 on x86-64, its descriptor the first argument.
                    if state == "S" and len(call) > 1 and call[0] == "1" and \
                            os.stat(f"/proc/{pid}/fd/{int(call[1], 16)}").st_rdev == terminal:
                        return True
            except (OSError, ValueError, IndexError):  # a process that ended meanwhile
                continue
        return False

    def still_running_after(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.read(0.1):
                return False
            if os.waitpid(self.pid, os.WNOHANG) != (0, 0):
                return False
        return True

    def finish(self, seconds=30):
        """Reads to the end and returns the program's exit code."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.read(0.2):
            if self.ended():
                while self.read(0.1):
                    pass
                os.close(self.fd)
                return os.waitstatus_to_exitcode(self.status)
        if not self.ended():
            os.kill(self.pid, signal.SIGKILL)
            _, self.status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(self.status)

    def log(self):
        with open(os.path.join(self.folder, "guess.txt"), "rb") as f:
            return f.read().replace(b"\r\n", b"\n").decode()


def eventually(condition, what, seconds=60):
    """Waits until condition() holds: the deadline is only for a fault."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {seconds} s")
        time.sleep(0.02)


def work(name):
    return os.path.join(ARGS.work, name)


def rules_title():
    """The rules screen's title, as the tests' one copy of the screen has it: its first line
    that holds a letter, without the blanks around it. Wine redraws a screen in its own way, so
    that only a line of it can be found."""
    with open(os.path.join(ARGS.screens, "rules.txt"), encoding="utf-8") as f:
        return next(line.strip() for line in f if any(c.isalpha() for c in line))


def farewell_line():
    """The farewell's line up to the balance, as the tests' one copy of the screen has it."""
    with open(os.path.join(ARGS.screens, "farewell.txt"), encoding="utf-8") as f:
        return next(line.split("@BALANCE@")[0] for line in f if "@BALANCE@" in line)


class WineTerminal(unittest.TestCase):
    def register(self, game, name="Guest"):
        game.answer('PRESS "ENTER', "")
        game.answer("Enter your name :", name)
        game.answer("Enter age :", "30")
        game.answer("Enter Deposit money to play game : RS.", "500")

    def press_enter_at_the_waiting_window(self, game):
        """A window opened for the game alone waits for Enter before it closes: this presses it."""
        game.wait_for("Press Enter to close this window.")
        self.assertTrue(game.still_running_after(1.0), "the window closed without waiting")
        os.write(game.fd, b"\r")

    def test_two_rounds_each_on_a_cleared_console_then_the_window_waits(self):
        game = Game(ARGS.game, work("two_rounds"))
        self.register(game)
        for again in ("y", "n"):
            game.answer("Guest,enter money to bet : RS.", "10")
            game.answer("Guess your number to bet between 1 to 20 :", "5")
            game.answer("-->Do you want to play again (y/n)?", again)
        game.wait_for(farewell_line())
        # The window was opened for the game alone.
        self.press_enter_at_the_waiting_window(game)
        self.assertEqual(game.finish(), 0)

        rules = [m.start() for m in re.finditer(re.escape(rules_title().encode()), game.screen)]
        self.assertEqual(len(rules), 2)
        previous = game.screen.find(b"Enter Deposit money")
        for at in rules:
            self.assertNotEqual(game.screen.rfind(CLEAR, previous, at), -1, "a rules screen was not cleared first")
            previous = at
        self.assertEqual(game.screen.count(CLEAR, game.screen.find(b"ZORVA")), 0, "the farewell was cleared away")
        # Windows' rand draws 2 and 8 first: both rounds lose.
        self.assertEqual(game.log(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.490\n"
                         "BETAMOUNT2:10\nLOST RS.10\nAMOUNT: RS.480\nCURRENT AMOUNT IN HAND: RS.480\n")

    def test_an_age_refusal_ends_the_game_and_only_a_window_of_its_own_waits(self):
        # A game started by cmd shares the shell's console, whose window stays when the game ends.
        for label, from_shell in (("own_window", False), ("from_shell", True)):
            waits = not from_shell
            with self.subTest(label):
                game = Game(ARGS.game, work("age_refused_" + label), from_shell=from_shell)
                game.answer('PRESS "ENTER', "")
                game.answer("Enter your name :", "Kid")
                game.answer("Enter age :", "17")
                game.wait_for("You have to be 18 years old or older to play")
                if waits:
                    self.press_enter_at_the_waiting_window(game)
                self.assertEqual(game.finish(), 0)
                self.assertEqual(b"Press Enter to close this window." in game.plain(), waits)
                self.assertEqual(game.log(), "")

    def test_a_window_whose_output_goes_to_a_file_does_not_wait(self):
        # The window is the game's alone, but the player would never see its prompt there.
        folder = work("stdout_to_a_file")
        out = folder + ".stdout"
        if os.path.exists(out):
            os.remove(out)  # an older run's, whose prompts would be taken for this one's
        game = Game(ARGS.game, folder, stdout_to=out)

        def shown():
            try:
                with open(out, "rb") as f:
                    return f.read()
            except FileNotFoundError:  # not made yet by the game's side
                return b""

        # Its prompts go to the file: each answer is typed once its prompt is there, and once Wine
        # reads the terminal raw (it drops what was typed before).
        for prompt, typed in (('PRESS "ENTER', b"\r"), ("Enter your name :", b"Kid\r"), ("Enter age :", b"17\r")):
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and (
                    prompt.encode() not in shown() or termios.tcgetattr(game.fd)[3] & termios.ICANON):
                game.read(0.1)
            os.write(game.fd, typed)
        self.assertEqual(game.finish(), 0)
        shown = shown()
        self.assertIn(b"You have to be 18 years old or older to play", shown)
        self.assertNotIn(b"Press Enter to close this window.", shown + game.plain())
        self.assertEqual(game.log(), "")

    def test_ctrl_c_at_the_stake_closes_the_log(self):
        game = Game(ARGS.game, work("ctrl_c"))
        self.register(game)
        game.wait_for("Guest,enter money to bet : RS.")
        game.ctrl_c()
        code = game.finish()
        self.assertIn(f"{farewell_line()}500".encode(), game.plain())
        self.assertNotIn(b"Press Enter to close this window.", game.plain())
        self.assertEqual(game.log(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n")
        # Wine hands the Windows exit code on in the low byte.
        self.assertEqual(code, STATUS_CONTROL_C_EXIT & 0xFF)

    def test_ctrl_c_with_the_lock_held_elsewhere_logs_nothing_more(self):
        game = Game(ARGS.game, work("ctrl_c_held"))
        self.register(game)
        game.wait_for("Guest,enter money to bet : RS.")
        # Another program takes the game's lock: the closing record waits for it no longer
        # than the grace; then the game says that the rest of it is not logged, as a Windows
        # game's write without the lock could tear another game's lines.
        with OfdLock(os.path.join(game.folder, "guess.txt"), ARGS.lock_byte):
            game.ctrl_c()
            code = game.finish()
        shown = game.plain()
        # The console wraps the line where it is full.
        self.assertEqual(shown.count(b"guess.txt: another program holds its"), 1, shown)
        self.assertIn(b"not logged", shown)
        self.assertIn(f"{farewell_line()}500".encode(), shown)
        self.assertEqual(game.log(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n")
        self.assertEqual(code, STATUS_CONTROL_C_EXIT & 0xFF)

    def test_ctrl_c_with_answers_typed_ahead_ends_at_the_next_question(self):
        """The answers of 300 rounds typed ahead on one line, the terminal read no more, so that
        the game waits in a write to its console: Ctrl-C ends it at its next question, with at
        most one bet more than it had logged and its log closed, or, with the lock held by
        another program, nothing logged after the header but the notice; never with status 0."""
        header = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n"
        notice = b"guessinggame: guess.txt: another program holds its lock; the rest of this game is not logged\n"
        for label, held in (("lock_free", False), ("lock_held", True)):
            with self.subTest(label):
                folder = work("typed_ahead_" + label)
                errors = folder + ".stderr"
                game = Game(ARGS.game, folder, stderr_to=errors)

                def told():
                    with open(errors, "rb") as f:
                        return f.read().replace(b"\r\n", b"\n")

                self.register(game)
                game.wait_for("Guest,enter money to bet : RS.")
                holder = OfdLock(os.path.join(game.folder, "guess.txt"), ARGS.lock_byte) if held else None
                with holder or contextlib.nullcontext():
                    os.write(game.fd, b"1 7 y " * 300 + b"\r")
                    # With the lock held, the game gives up its log, saying so, at its first bet.
                    if held:
                        eventually(lambda: notice in told(), "the game never gave up its log")
                    eventually(game.terminal_full, "the game never waited in a write to its console")
                    bets = game.log().count("BETAMOUNT")
                    game.ctrl_c()
                    # The terminal is read again only once the game has ended: Wine runs the
                    # console's handler on a thread that it starts a moment after the signal,
                    # and the handler must meet the game still waiting in its write.
                    eventually(game.ended, "the game never ended")
                    code = game.finish()
                log = game.log()
                self.assertEqual(code, STATUS_CONTROL_C_EXIT & 0xFF)
                if held:
                    self.assertEqual(told(), notice)
                    self.assertEqual(log, header)
                else:
                    self.assertTrue(log.startswith(header), log)
                    self.assertLessEqual(log.count("BETAMOUNT"), bets + 1, log)
                    self.assertLess(log.count("BETAMOUNT"), 300, log)
                    self.assertEqual(log.count("CURRENT AMOUNT IN HAND: RS."), 1, log)
                    self.assertEqual(told(), b"")

    def test_names_in_any_script_show_and_log_as_typed(self):
        cases = [
            ("latin", "José Ünal Ærøskøbing", "José Ünal Ærøskøbing"),
            ("greek", "Ελένη Παπαδοπούλου", "Ελένη Παπαδοπούλου"),
            ("cjk", "名前 山田太郎", "名前 山田太郎"),
            # 400 characters of three bytes: the 1024-byte cut keeps 341 of them, none split.
            ("cut", "名" * 400, "名" * 341),
        ]
        for label, typed, kept in cases:
            with self.subTest(label):
                game = Game(ARGS.game, work("name_" + label))
                self.register(game, typed)
                game.wait_for(",enter money to bet : RS.")
                # What follows the balance is the name and the prompt, wrapped at the console's width.
                after_balance = game.plain().split(b"current balance Rs-.500")[-1]
                shown = re.sub(rb"[\r\n]", b"", after_balance).strip()
                self.assertEqual(shown, f"{kept},enter money to bet : RS.".encode())
                game.ctrl_c()
                game.finish()
                self.assertEqual(game.log(), f"\nNAME:{kept}\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n")

    def test_ctrl_c_at_any_moment_closes_the_log_exactly_once(self):
        # The long game, but for its first answer, the Enter, which is typed on its own below.
        script = long_game(61, end="\r").removeprefix("\r")
        chooser = random.Random(int(os.environ.get("GUESS_SEED", "0")) or None)
        for run in range(12):
            delay = chooser.uniform(0.0, 1.5)
            with self.subTest(run=run, delay=round(delay, 3)):
                game = Game(ARGS.game, work(f"ctrl_c_{run}"))
                # Wine drops what was typed before it reads the terminal raw: the rest of the
                # game is typed ahead once the first answer has been read.
                game.answer('PRESS "ENTER', "")
                game.wait_for("Enter your name :")
                os.write(game.fd, script.encode())
                game.read(delay)
                game.ctrl_c()
                code = game.finish()
                path = os.path.join(game.folder, "guess.txt")
                log = game.log() if os.path.exists(path) else ""
                if log:
                    self.assertTrue(log.startswith(HEADER), log)
                    self.assertEqual(log.count("CURRENT AMOUNT IN HAND: RS."), 1, log)
                    self.assertTrue(log.endswith("\n"), log)
                # Interrupted, or finished before the Ctrl-C came; never killed by the system.
                self.assertIn(code, (STATUS_CONTROL_C_EXIT & 0xFF, 0))

    def test_both_ways_of_clearing_and_the_mode_given_back(self):
        check = Game(ARGS.console_check, work("console_check"))
        code = check.finish()
        self.assertIn(b"console check passed", check.plain(), check.plain().decode(errors="replace"))
        self.assertEqual(code, 0)
        # Wine hands escape sequences on to the terminal: the clear must be seen after the mark.
        mark = check.screen.find(b"ANSI-MARK")
        self.assertNotEqual(mark, -1)
        self.assertNotEqual(check.screen.find(CLEAR, mark), -1, "the escape-sequence clear never reached the terminal")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--game", "--console-check", "--screens", "--work"):
        parser.add_argument(name, required=True)
    # The byte that games of every build lock around a record of guess.txt.
    parser.add_argument("--lock-byte", required=True, type=lambda text: int(text, 0))
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
