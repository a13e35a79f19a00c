// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// host: one run of the game, and what it is given as Module.host: the terminal, through its
// line discipline (tty.js), guess.txt in the browser's storage, the clock and its interruption.
// The game's side is game/platform/web/host.cpp. No call throws: a failure of the storage comes
// back as the code that says why (storage.js).

import { codes, storageMessage } from './storage.js';

// What a try of the log's lock finds, as logfile.cpp asks.
const lockHad = 0;
const lockHeld = 1;
const lockNone = 2;

export class Run {
    constructor(tty, storage, columns) {
        this.tty = tty;
        this.storage = storage;
        this.columns = columns;
        this.interrupted = false;
        this.sleepers = new Set(); // how to wake each pause
        // handle: { name, release, held, granted } for each log opened: the release of its lock
        // while the game holds it; whether another held it at the last try; and the release of a
        // lock that came while the game paused, for its next try.
        this.logs = new Map();
        this.files = new Map(); // handle: { bytes, at } for each file read
        this.handles = 0;
    }

    // Ends the game as an interruption ends it at a terminal: its waits end, and it winds up.
    interrupt() {
        if (this.interrupted) return;
        this.interrupted = true;
        for (const wake of this.sleepers) wake();
        this.tty.wake();
    }

    // What is left when the game has ended: no lock held, no file kept.
    finish() {
        for (const log of this.logs.values()) {
            log.release?.();
            log.granted?.();
        }
        this.logs.clear();
        this.files.clear();
    }

    handle() {
        this.handles += 1;
        return this.handles;
    }

    host() {
        const empty = new Uint8Array(0);
        return {
            write: (fd, bytes) => this.tty.output(bytes),
            columns: () => this.columns(),
            inputReady: () => this.interrupted || this.tty.ready(),
            inputWait: () => this.tty.wait(),
            inputTake: (room) => (this.interrupted ? empty : this.tty.take(room)),
            interrupted: () => this.interrupted,
            pause: (ms) => this.pause(ms),
            storageMessage: (code) => storageMessage(code),

            logOpen: async (name) => {
                const code = await this.storage.open(name);
                if (code !== codes.ok) return -code;
                const handle = this.handle();
                this.logs.set(handle, { name, release: null, held: false, granted: null });
                return handle;
            },
            logClose: (handle) => {
                const log = this.logs.get(handle);
                log?.release?.();
                log?.granted?.();
                this.logs.delete(handle);
            },
            logTryLock: async (handle) => {
                const log = this.logs.get(handle);
                if (log.granted) {
                    log.release = log.granted;
                    log.granted = null;
                    log.held = false;
                    return lockHad;
                }
                const lock = await this.storage.tryLock(log.name);
                if (lock === null) return lockNone;
                log.held = lock.release === null;
                if (log.held) return lockHeld;
                log.release = lock.release;
                return lockHad;
            },
            logUnlock: (handle) => {
                const log = this.logs.get(handle);
                log.release?.();
                log.release = null;
            },
            logAppend: (handle, bytes) => this.storage.append(this.logs.get(handle).name, bytes),
            logSize: (handle) => this.storage.size(this.logs.get(handle).name),

            fileOpen: async (name) => {
                const { code, bytes } = await this.storage.read(name);
                if (code !== codes.ok) return -code;
                const handle = this.handle();
                this.files.set(handle, { bytes, at: 0 });
                return handle;
            },
            fileRead: (handle, room) => {
                const file = this.files.get(handle);
                const part = file.bytes.subarray(file.at, file.at + room);
                file.at += part.length;
                return part;
            },
            fileClose: (handle) => this.files.delete(handle),
        };
    }

    // Sleeps for ms milliseconds, or until the game is interrupted, if it has not been yet. The
    // game pauses only while another tab holds its log's lock: the pause ends as soon as the
    // lock comes, which the next try then takes. So a tab hands the lock to the next at once,
    // and a tab behind others, whose timers the browser slows down, waits no longer than that.
    pause(ms) {
        return new Promise((resolve) => {
            const stop = new AbortController();
            const wake = () => {
                clearTimeout(timer);
                stop.abort();
                this.sleepers.delete(wake);
                resolve();
            };
            const timer = setTimeout(wake, ms);
            if (!this.interrupted) this.sleepers.add(wake);
            for (const log of this.logs.values()) {
                if (!log.held || log.granted) continue;
                this.storage.waitForLock(log.name, stop.signal).then((release) => {
                    if (release === null) return;
                    // A log closed meanwhile, or one that has a lock already, lets it go.
                    if (log.granted || ![...this.logs.values()].includes(log)) {
                        release();
                        return;
                    }
                    log.granted = release;
                    wake();
                });
            }
        });
    }
}
