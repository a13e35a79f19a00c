#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""Plays the Windows game under Wine through pipes, as scripts and redirections play it there.

Games at once in one folder share its guess.txt, with Linux games too: every line stays whole
and none is lost. A lock of it that another program keeps is told once, and the game goes on
without it. The input's bytes are bytes (a 0x1A does not end it), and UTF-16 input is refused.
The options answer without a game: --help to a closed standard output fails, and a refused
argument's controls are masked. --history reads a log with CR LF line ends as it reads the same
log with LF, and to a reader that leaves early it ends silently, where a game says so.
"""
import argparse
import collections
import fcntl
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import unittest

# The tests run from the source tree: the module they share leaves no bytecode there.
sys.dont_write_bytecode = True
from lock_holder import OfdLock
from long_game import LOG_LINE, long_game

ARGS = None
# What a Windows game says once it has waited its second for the lock: its appends outside the
# lock could tear other games' lines, so it logs nothing more.
HELD = b"guessinggame: guess.txt: another program holds its lock; the rest of this game is not logged\n"
# A log line of a long game of any stake, which a torn line is not.
ANY_LINE = re.compile(r"^(|NAME:Guest|AGE:30|AMOUNT: RS\.[0-9]+|BETAMOUNT[0-9]+:[0-9]+|WON RS\.[0-9]+|LOST RS\.[0-9]+|"
                      r"CURRENT AMOUNT IN HAND: RS\.[0-9]+)$")


def records(text):
    """The records of a log with CR LF line ends, each its text: a game's header (4 lines), a bet
    (1), an outcome (2) and a closing line (1). A line that starts none of them, or a record cut
    short, ends the list with None."""
    lines = text.split("\r\n")
    if lines[-1] != "":
        return [None]
    lines.pop()
    found, at = [], 0
    while at < len(lines):
        line = lines[at]
        size = 4 if line == "" else 2 if line.startswith(("WON RS.", "LOST RS.")) else 1
        if not ANY_LINE.match(line) or at + size > len(lines) or (size == 2 and not lines[at + 1].startswith("AMOUNT: RS.")):
            return found + [None]
        found.append("".join(part + "\r\n" for part in lines[at:at + size]))
        at += size
    return found


def folder(name):
    path = os.path.join(ARGS.work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def start(cwd, args=(), stdout_closed=False):
    """The game on pipes, or with its standard output closed before Wine starts."""
    env = dict(os.environ, WINEPREFIX=ARGS.prefix, WINEDEBUG="-all", COLUMNS="60")
    return subprocess.Popen([ARGS.wine, ARGS.game, *args], cwd=cwd, env=env, stdin=subprocess.PIPE,
                            stdout=None if stdout_closed else subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=(lambda: os.close(1)) if stdout_closed else None)


def play(cwd, data):
    game = start(cwd)
    out, err = game.communicate(data, timeout=120)
    return game.returncode, out, err


def log(cwd):
    with open(os.path.join(cwd, "guess.txt"), "rb") as f:
        return f.read()


class WinePipes(unittest.TestCase):
    def test_games_at_once_keep_every_line_whole(self):
        """Games at once wait for each other's records as long as it takes: however long that
        is in all, none says that another program holds its lock, and none gives up its log."""
        where = folder("at_once")
        games, rounds = 16, 1000
        running = [start(where) for _ in range(games)]
        for game in running:
            game.stdin.write(long_game(rounds).encode())
            game.stdin.close()
        outputs = [threading.Thread(target=game.stdout.read) for game in running]
        for output in outputs:
            output.start()
        for game, output in zip(running, outputs):
            self.assertEqual(game.stderr.read(), b"")
            output.join()
            game.stdout.close()
            game.stderr.close()
            self.assertEqual(game.wait(timeout=300), 0)
        text = log(where).decode()
        self.assertTrue(text.endswith("\r\n"))
        lines = text.split("\r\n")[:-1]
        torn = [line for line in lines if not LOG_LINE.match(line)]
        self.assertEqual(torn, [], "torn lines")
        # Each game: its header (4 lines), three lines a round and its closing line.
        self.assertEqual(len(lines), games * (4 + 3 * rounds + 1))
        self.assertEqual(text.count("NAME:Guest"), games)
        self.assertEqual(text.count("CURRENT AMOUNT IN HAND"), games)
        bets = collections.Counter(line for line in lines if line.startswith("BETAMOUNT"))
        self.assertEqual(bets, {f"BETAMOUNT{r}:1": games for r in range(1, rounds + 1)})

    def test_a_lock_held_elsewhere_is_told_once_and_nothing_logged_after(self):
        where = folder("held")
        with OfdLock(os.path.join(where, "guess.txt"), ARGS.lock_byte):
            code, _, err = play(where, long_game(3).encode())
        self.assertEqual((code, err.replace(b"\r\n", b"\n")), (0, HELD))
        self.assertEqual(log(where), b"")

    def test_a_holder_that_lets_go_just_in_time_gets_the_records_up_to_the_notice_and_nothing_after(self):
        """The holder keeps the lock for just under the second that a record could wait for it
        on its own, lets it go for one record, takes it back at once, and so on. The game waits
        a second in all: then it says so once and logs nothing more, though the lock is free
        from then on; what it logged is a whole prefix of its records."""
        script = long_game(60).encode()
        clean = folder("just_in_time_clean")
        self.assertEqual(play(clean, script)[0], 0)
        clean_records = records(log(clean).decode())
        where = folder("just_in_time")
        path = os.path.join(where, "guess.txt")
        byte = OfdLock(path, ARGS.lock_byte)
        byte.take()
        game = start(where)
        told = []
        notice = threading.Event()

        def read_errors():
            for line in game.stderr:
                told.append(line.replace(b"\r\n", b"\n"))
                notice.set()

        readers = [threading.Thread(target=read_errors), threading.Thread(target=game.stdout.read)]
        for reader in readers:
            reader.start()
        game.stdin.write(script)
        game.stdin.close()
        deadline = time.monotonic() + 60
        while not notice.is_set() and game.poll() is None and time.monotonic() < deadline:
            # Just under a record's second, unless the game says before that it has spent its own.
            if notice.wait(0.9):
                break
            before = os.path.getsize(path)
            byte.let_go()
            while not notice.is_set() and game.poll() is None and os.path.getsize(path) == before:
                time.sleep(0.0005)
            byte.take()
        at_notice = log(where) if notice.is_set() else None
        # From here on the lock is free: the game must still log nothing more.
        byte.let_go()
        code = game.wait(timeout=60)
        for reader in readers:
            reader.join()
        game.stdout.close()
        game.stderr.close()
        byte.close()
        self.assertEqual((code, b"".join(told)), (0, HELD))
        self.assertEqual(log(where), at_notice, "records logged after the notice")
        kept = records(log(where).decode())
        self.assertNotIn(None, kept, "a record torn or cut short")
        self.assertEqual(kept, clean_records[:len(kept)])
        self.assertLess(len(kept), len(clean_records))

    def test_games_at_once_and_a_long_hold_tear_no_line(self):
        """16 games at once, each of its own stake, and another program that holds the lock once
        while they play, until each game has said so: each game waits its second and logs
        nothing more. No line is torn, and each game's records in the log are a whole prefix of
        its own."""
        where = folder("long_hold")
        path = os.path.join(where, "guess.txt")
        games, rounds = 16, 2000
        running = [start(where) for _ in range(games)]
        outputs = []
        told = [[] for _ in running]
        heard = [threading.Event() for _ in running]

        def read_errors(game, lines, spoke):
            """Keeps what a game says; spoke is set at its first line, or at its end."""
            for line in game.stderr:
                lines.append(line.replace(b"\r\n", b"\n"))
                spoke.set()
            spoke.set()

        for stake, game in enumerate(running, 1):
            game.stdin.write(long_game(rounds, stake).encode())
            game.stdin.close()
            outputs.append(threading.Thread(target=game.stdout.read))
            outputs.append(threading.Thread(target=read_errors, args=(game, told[stake - 1], heard[stake - 1])))
            outputs[-2].start()
            outputs[-1].start()
        # The hold comes once every game has begun its log.
        deadline = time.monotonic() + 60
        while (not os.path.exists(path) or log(where).count(b"NAME:Guest") < games) and time.monotonic() < deadline:
            time.sleep(0.01)
        # Every game that still plays meets the hold at its next record, and gives up its log
        # once its second is spent: the hold lasts until each has said so or ended.
        with OfdLock(path, ARGS.lock_byte):
            deadline = time.monotonic() + 120
            for spoke in heard:
                spoke.wait(max(0.0, deadline - time.monotonic()))
        for output in outputs:
            output.join()
        told = [b"".join(lines) for lines in told]
        for game in running:
            game.stdout.close()
            game.stderr.close()
            self.assertEqual(game.wait(timeout=300), 0)
        kept = records(log(where).decode())
        self.assertNotIn(None, kept, "a line torn")
        # Each game's records, told apart by its stake: its bets and outcomes in order, each
        # balance the one before less the stake or plus ten times it; a closing line only for a
        # game whose every round is there.
        headers = sum(1 for r in kept if r.startswith("\r\nNAME:"))
        self.assertLessEqual(headers, games)
        played = {stake: {"bets": 0, "settled": 0, "balance": 100000} for stake in range(1, games + 1)}
        closings = []
        for r in kept:
            if r.startswith("BETAMOUNT"):
                number, stake = (int(x) for x in r[len("BETAMOUNT"):-2].split(":"))
                g = played[stake]
                self.assertEqual((number, g["settled"]), (g["bets"] + 1, g["bets"]), r)
                g["bets"] += 1
            elif r.startswith(("WON RS.", "LOST RS.")):
                first, second = r.split("\r\n")[:2]
                amount = int(first.split("RS.")[1])
                won = first.startswith("WON")
                stake = amount // 10 if won else amount
                g = played[stake]
                self.assertEqual(g["settled"] + 1, g["bets"], r)
                g["balance"] += amount if won else -amount
                self.assertEqual(second, f"AMOUNT: RS.{g['balance']}", r)
                g["settled"] += 1
            elif r.startswith("CURRENT"):
                closings.append(int(r.split("RS.")[1]))
        finished = sorted(g["balance"] for g in played.values() if g["settled"] == rounds)
        self.assertEqual(sorted(closings), finished)
        self.assertTrue(all(t in (b"", HELD) for t in told), told)
        self.assertGreater(told.count(HELD), 0, "no game met the hold")

    def test_a_windows_game_and_a_linux_game_at_once_keep_every_line_whole(self):
        linux = ARGS.linux_game
        self.assertTrue(linux and os.access(linux, os.X_OK),
                        f"no Linux build of the game at '{linux}' to play beside the Windows game: build it "
                        "(cmake --workflow --preset default), or name another with GUESSINGGAME_LINUX_GAME")
        where = folder("beside_linux")
        wine_rounds, linux_rounds = 3000, 2000
        wine_game = start(where)
        wine_errors = []
        playing = threading.Thread(
            target=lambda: wine_errors.append(wine_game.communicate(long_game(wine_rounds).encode(), 300)[1]))
        playing.start()
        # Once the Windows game has begun its log, Linux games of stake 2 (so that their lines can
        # be told apart) play one after another for as long as it plays.
        path = os.path.join(where, "guess.txt")
        while playing.is_alive() and not (os.path.exists(path) and os.path.getsize(path) > 0):
            time.sleep(0.01)
        linux_games = 0
        while playing.is_alive() or linux_games == 0:
            linux_game = subprocess.run([linux], cwd=where,
                                        input=long_game(linux_rounds, 2).encode(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, timeout=300, check=False)
            self.assertEqual((linux_game.returncode, linux_game.stderr), (0, b""))
            linux_games += 1
        playing.join()
        self.assertEqual((wine_game.returncode, wine_errors), (0, [b""]))
        # Each game's lines end as its platform ends them.
        text = log(where).decode()
        self.assertTrue(text.endswith("\n"))
        lines = text.split("\n")[:-1]
        windows_lines = [line.endswith("\r") for line in lines]
        self.assertGreater(sum(a != b for a, b in zip(windows_lines, windows_lines[1:])), 2,
                           "the games did not play at once")
        lines = [line.removesuffix("\r") for line in lines]
        self.assertEqual([line for line in lines if not LOG_LINE.match(line)], [], "torn lines")
        self.assertEqual(len(lines), 4 + 3 * wine_rounds + 1 + linux_games * (4 + 3 * linux_rounds + 1))
        bets = collections.Counter(line for line in lines if line.startswith("BETAMOUNT"))
        expected = collections.Counter({f"BETAMOUNT{r}:1": 1 for r in range(1, wine_rounds + 1)})
        expected.update({f"BETAMOUNT{r}:2": linux_games for r in range(1, linux_rounds + 1)})
        self.assertEqual(bets, expected)

    def test_a_0x1a_byte_is_a_byte(self):
        where = folder("ctrl_z")
        code, out, err = play(where, b"\nGu\x1aest\n30\n100000\n1\n5\nn\n")
        self.assertEqual((code, err), (0, b""))
        self.assertIn(b"Gu?est,enter money to bet : RS.", out)
        self.assertTrue(log(where).decode().startswith("\r\nNAME:Gu?est\r\nAGE:30\r\n"), log(where))
        self.assertIn(b"CURRENT AMOUNT IN HAND", log(where))

    def test_utf16_input_is_refused(self):
        where = folder("utf16")
        code, out, err = play(where, "\nGuest\n30\n100000\n1\n5\nn\n".encode("utf-16"))
        self.assertEqual(code, 1)
        self.assertEqual(err.replace(b"\r\n", b"\n"),
                         b"guessinggame: standard input: UTF-16 text; answers are read as UTF-8\n")
        self.assertNotIn(b"Enter your name", out)
        self.assertEqual(log(where), b"")

    def test_options_answer_without_a_game(self):
        try_help = b"Try 'guessinggame --help' for more information.\n"
        bad_descriptor = b"guessinggame: standard output: Bad file descriptor\n"
        rows = [
            ("help", ["--help"], False, 0, b"Usage: guessinggame [--hold]", b""),
            ("help to a closed stdout", ["--help"], True, 1, b"", bad_descriptor),
            ("version to a closed stdout", ["--version"], True, 1, b"", bad_descriptor),
            ("an option that retitles and clears", ["--x\x1b]0;OWNED\a\x1b[2J"], False, 2, b"",
             b"guessinggame: unrecognized option '--x?]0;OWNED??[2J'\n" + try_help),
        ]
        for name, args, stdout_closed, code, shown_first, told in rows:
            with self.subTest(name):
                where = folder("options")
                game = start(where, args, stdout_closed)
                out, err = game.communicate(b"", timeout=120)
                self.assertEqual(game.returncode, code)
                self.assertEqual((out or b"").replace(b"\r\n", b"\n").split(b"\n")[0], shown_first)
                self.assertEqual(err.replace(b"\r\n", b"\n"), told)
                self.assertFalse(os.path.exists(os.path.join(where, "guess.txt")))

    def test_history_reads_crlf_as_lf(self):
        where = folder("history")
        for _ in range(2):
            self.assertEqual(play(where, long_game(3).encode())[0], 0)
        crlf = log(where)
        self.assertIn(b"\r\n", crlf)
        with open(os.path.join(where, "lf.txt"), "wb") as f:
            f.write(crlf.replace(b"\r\n", b"\n"))
        shown = {}
        for name in ("guess.txt", "lf.txt"):
            game = start(where, ["--history", name])
            out, err = game.communicate(b"", timeout=120)
            self.assertEqual((game.returncode, err), (0, b""), name)
            shown[name] = out
        self.assertEqual(shown["guess.txt"], shown["lf.txt"])
        text = shown["guess.txt"].decode()
        self.assertTrue(text.startswith("Games\r\n"), text)
        self.assertIn("  Guest                2       6", text)
        self.assertNotIn("skipped", text)
        self.assertEqual(log(where), crlf)

    def test_history_of_a_folder_or_no_file(self):
        where = folder("history_faults")
        os.makedirs(os.path.join(where, "sub"))
        for name, reason in (("sub", "Is a directory"), ("none.txt", "No such file or directory")):
            game = start(where, ["--history", name])
            out, err = game.communicate(b"", timeout=120)
            self.assertEqual((game.returncode, out), (1, b""), name)
            self.assertEqual(err.replace(b"\r\n", b"\n"), f"guessinggame: {name}: {reason}\n".encode())

    def test_history_to_a_reader_that_leaves_ends_silently(self):
        """A history longer than a pipe holds, to a reader that leaves after its first bytes, as
        `| head` does: the reader has what it wanted, and the history ends without a word, 0, as
        where there is no SIGPIPE."""
        where = folder("history_reader_leaves")
        game_lines = ["", "NAME:Guest", "AGE:30", "AMOUNT: RS.500", "BETAMOUNT1:100", "LOST RS.100",
                      "AMOUNT: RS.400", "CURRENT AMOUNT IN HAND: RS.400"]
        with open(os.path.join(where, "guess.txt"), "wb") as f:
            f.write("".join(line + "\r\n" for line in game_lines).encode() * 20000)
        whole = start(where, ["--history", "guess.txt"])
        out, err = whole.communicate(b"", timeout=120)
        self.assertEqual((whole.returncode, err), (0, b""))
        game = start(where, ["--history", "guess.txt"])
        game.stdin.close()
        pipe_holds = fcntl.fcntl(game.stdout.fileno(), fcntl.F_GETPIPE_SZ)
        self.assertGreater(len(out), 4 * pipe_holds)
        first = os.read(game.stdout.fileno(), 100)
        self.assertTrue(first and out.startswith(first), first)
        game.stdout.close()
        err = game.stderr.read()
        game.stderr.close()
        self.assertEqual((game.wait(timeout=120), err), (0, b""))

    def test_a_game_to_a_reader_that_leaves_says_broken_pipe(self):
        where = folder("reader_leaves")
        game = start(where)
        game.stdin.write(long_game(300).encode())
        game.stdin.close()
        self.assertEqual(len(game.stdout.read(100)), 100)
        game.stdout.close()
        err = game.stderr.read()
        game.stderr.close()
        self.assertEqual(game.wait(timeout=120), 1)
        self.assertEqual(err.replace(b"\r\n", b"\n"), b"guessinggame: standard output: Broken pipe\n")
        # The game ended as when its input ends: its log is closed.
        self.assertEqual(log(where).count(b"CURRENT AMOUNT IN HAND"), 1)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--game", "--work"):
        parser.add_argument(name, required=True)
    # The byte that games of every build lock around a record of guess.txt.
    parser.add_argument("--lock-byte", required=True, type=lambda text: int(text, 0))
    # A Linux build of the game, to play beside the Windows game; none given fails that test.
    parser.add_argument("--linux-game", default="")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
