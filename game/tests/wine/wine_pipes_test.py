#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plays the Windows game under Wine through pipes, as scripts and redirections play it there.

Games at once in one folder share its guess.txt: every line stays whole and none is lost. The
input's bytes are bytes (a 0x1A does not end it), and UTF-16 input is refused. The options
answer without a game: --help to a closed standard output fails, and a refused argument's
controls are masked.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import unittest

ARGS = None
HEADER = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.100000\n"
# Every line that a game of stakes of 1 writes, and nothing else.
LINE = re.compile(r"^(|NAME:Guest|AGE:30|AMOUNT: RS\.[0-9]+|BETAMOUNT[0-9]+:1|WON RS\.10|LOST RS\.1"
                  r"|CURRENT AMOUNT IN HAND: RS\.[0-9]+)$")


def script(rounds):
    """A game of `rounds` rounds of stake 1, each answered yes but the last."""
    answers = "".join(f"1\n{r % 20 + 1}\n{'y' if r < rounds - 1 else 'n'}\n" for r in range(rounds))
    return "\nGuest\n30\n100000\n" + answers


def folder(name):
    path = os.path.join(ARGS.work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def start(cwd, args=(), stdout_closed=False):
    """The game on pipes, or with its standard output closed before Wine starts."""
    env = dict(os.environ, WINEPREFIX=ARGS.prefix, WINEDEBUG="-all")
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
        where = folder("at_once")
        games, rounds = 6, 600
        running = [start(where) for _ in range(games)]
        for game in running:
            game.stdin.write(script(rounds).encode())
            game.stdin.close()
        for game in running:
            game.stdout.read()
            self.assertEqual(game.wait(timeout=300), 0)
        text = log(where).decode()
        self.assertTrue(text.endswith("\r\n"))
        lines = text.split("\r\n")[:-1]
        torn = [line for line in lines if not LINE.match(line)]
        self.assertEqual(torn, [], "torn lines")
        # Each game: its header (4 lines), three lines a round and its closing line.
        self.assertEqual(len(lines), games * (4 + 3 * rounds + 1))
        self.assertEqual(text.count("NAME:Guest"), games)
        self.assertEqual(text.count("CURRENT AMOUNT IN HAND"), games)
        bets = collections.Counter(line for line in lines if line.startswith("BETAMOUNT"))
        self.assertEqual(bets, {f"BETAMOUNT{r}:1": games for r in range(1, rounds + 1)})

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

def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--game", "--work"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
