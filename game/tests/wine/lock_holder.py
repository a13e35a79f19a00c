# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""The byte of guess.txt that games lock around each record, held by a test as another program holds it."""
import fcntl
import os
import struct


class OfdLock:
    """The byte, held by an open-file-description lock of the test's own. A process's record
    lock (fcntl.lockf) would be let go the moment the test closed any other descriptor of the
    file, as it does each time it reads the log; this one is the descriptor's alone."""

    def __init__(self, path, byte):
        self.byte = byte
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o644)

    def _request(self, command, kind):
        # struct flock on Linux x86-64: l_type, l_whence, l_start, l_len, l_pid, padding.
        fcntl.fcntl(self.fd, command, struct.pack("hhqqi4x", kind, os.SEEK_SET, self.byte, 1, 0))

    def take(self, wait=True):
        """Takes the byte, waiting for it, or, not waiting, failing (OSError) while another has it."""
        self._request(fcntl.F_OFD_SETLKW if wait else fcntl.F_OFD_SETLK, fcntl.F_WRLCK)

    def let_go(self):
        self._request(fcntl.F_OFD_SETLK, fcntl.F_UNLCK)

    def close(self):
        os.close(self.fd)

    def __enter__(self):
        """Holds the byte until the block ends, once a game that has it for a record lets it go."""
        self.take()
        return self

    def __exit__(self, *_):
        self.close()
