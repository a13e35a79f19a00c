#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""Sets the times of an installer's summary (created, last saved, last printed) to a given
Unix time, in place, so that two builds of one tree give the same bytes. msibuild stamps them
with the time it runs and has no way to be told otherwise.

Usage: msi-times.py MSI EPOCH

An .msi is an OLE compound file; the summary is its stream "\\x05SummaryInformation", a
property set whose times are FILETIMEs: 8 bytes each, so they are overwritten where they lie
and nothing else in the file moves.
"""
import struct
import sys

END_OF_CHAIN = 0xFFFFFFFA  # every sector number from here up ends a chain or is no sector
VT_FILETIME = 0x40
TIMES = (11, 12, 13)  # PIDSI_LASTPRINTED, PIDSI_CREATE_DTM, PIDSI_LASTSAVE_DTM


def u32s(data):
    return list(struct.unpack(f"<{len(data) // 4}I", data))


class Compound:
    def __init__(self, data):
        if data[:8] != bytes.fromhex("D0CF11E0A1B11AE1"):
            raise ValueError("not an OLE compound file")
        self.data = data
        self.size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        first_dir, _, self.cutoff, first_minifat, _, first_difat, n_difat = struct.unpack_from("<7I", data, 0x30)
        difat = [s for s in u32s(data[0x4C:0x200]) if s < END_OF_CHAIN]
        sector = first_difat
        for _ in range(n_difat):
            entries = u32s(self.sector(sector))
            difat += [s for s in entries[:-1] if s < END_OF_CHAIN]
            sector = entries[-1]
        self.fat = [n for s in difat for n in u32s(self.sector(s))]
        directory = b"".join(self.sector(s) for s in self.chain(first_dir, self.fat))
        self.entries = [directory[i:i + 128] for i in range(0, len(directory), 128)]
        self.minifat = [n for s in self.chain(first_minifat, self.fat) for n in u32s(self.sector(s))]
        root_start = struct.unpack_from("<I", self.entries[0], 116)[0]
        self.mini_stream = [self.offset(s) for s in self.chain(root_start, self.fat)]

    def offset(self, sector):
        return (sector + 1) * self.size

    def sector(self, sector):
        return self.data[self.offset(sector):self.offset(sector) + self.size]

    @staticmethod
    def chain(start, table):
        while start < END_OF_CHAIN:
            yield start
            start = table[start]

    def stream(self, name):
        """The file offsets of the stream's bytes, in order, as (offset, length) pieces."""
        for entry in self.entries:
            length = struct.unpack_from("<H", entry, 64)[0]
            if entry[66] == 2 and entry[:max(length - 2, 0)].decode("utf-16-le") == name:
                start, size = struct.unpack_from("<IQ", entry, 116)
                break
        else:
            raise KeyError(name)
        pieces = []
        if size < self.cutoff:
            for mini in self.chain(start, self.minifat):
                at = mini * self.mini_size
                pieces.append((self.mini_stream[at // self.size] + at % self.size, self.mini_size))
        else:
            pieces = [(self.offset(s), self.size) for s in self.chain(start, self.fat)]
        return pieces, size


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pieces, size = Compound(bytes(data)).stream("\x05SummaryInformation")
    places = [o + i for o, n in pieces for i in range(n)][:size]
    stream = bytes(data[p] for p in places)
    # A property set stream: a 28-byte header, then the first set's FMTID and offset.
    section = struct.unpack_from("<I", stream, 44)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    # FILETIME: hundreds of nanoseconds since 1601-01-01.
    filetime = struct.pack("<Q", (epoch + 11644473600) * 10_000_000)
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        if pid in TIMES and struct.unpack_from("<H", stream, section + at)[0] == VT_FILETIME:
            for k, byte in enumerate(filetime):
                data[places[section + at + 4 + k]] = byte
    with open(path, "r+b") as f:
        f.write(data)


if __name__ == "__main__":
    main()
