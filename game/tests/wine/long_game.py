# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""The long game that the process tests play, read from its one copy in game/testing/long_game/."""
import os
import re

_HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "long_game")
_OPENING = 4  # the lines before the rounds: Enter, the name, the age and the deposit; then three a round


def _read(name):
    with open(os.path.join(_HERE, name), encoding="utf-8") as f:
        return f.read()


_ANSWERS = _read("answers.txt").split("\n")[:-1]

HEADER = "".join(f"{line}\n" for line in ["", "NAME:Guest", "AGE:30", f"AMOUNT: RS.{_ANSWERS[3]}"])
# What each line of the log of long games of stakes 1 and 2 matches.
LOG_LINE = re.compile(_read("log_line.txt").rstrip("\n"))


def long_game(rounds, stake=1, end="\n"):
    """The answers of `rounds` rounds of `stake`, each answered yes but the last, each ended by `end`."""
    wanted = _OPENING + 3 * rounds
    if rounds < 1 or wanted > len(_ANSWERS):
        raise ValueError(f"the long game has no {rounds} rounds")
    lines = [str(stake) if at >= _OPENING and (at - _OPENING) % 3 == 0 else _ANSWERS[at] for at in range(wanted)]
    lines[-1] = "n"
    return "".join(line + end for line in lines)
