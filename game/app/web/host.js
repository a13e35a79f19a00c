// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// host: one run of the game, and what it is given as Module.host: the terminal, through its
// line discipline (tty.js), guess.txt in the browser's storage, the clock and its interruption.
// The game's side is game/platform/web/host.cpp. No call throws: a failure of the storage comes
// back as the code that says why (storage.js).

import { codes, lockState, storageMessage } from './storage.js';

export class Run {
    constructor(tty, storage, columns) {
        this.tty = tty;
        this.storage = storage;
        this.columns = columns;
        this.interrupted = false;
        this.sleepers = new Set(); // how to wake each pause that an interruption ends
        this.pausing = new Set(); // how to wake each pause, which a lock that comes ends
        // handle: { name, lock, came } for each log opened: its lock's number in the storage,
        // and whether the lock came to the game while it waited, for its next try to take.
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
        for (const log of this.logs.values()) this.letGo(log);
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
                this.logs.set(handle, { name, lock: this.storage.newLock(), came: false });
                return handle;
            },
            logClose: (handle) => {
                const log = this.logs.get(handle);
                if (!log) return;
                this.letGo(log);
                this.logs.delete(handle);
            },
            // A lock that came is the game's already: the try that takes it asks nothing more.
            logTryLock: (handle) => {
                const log = this.logs.get(handle);
                if (log.came) {
                    log.came = false;
                    return lockState.had;
                }
                return this.storage.tryLock(log.lock, log.name, () => {
                    log.came = true;
                    for (const wake of this.pausing) wake();
                });
            },
            logUnlock: (handle) => this.letGo(this.logs.get(handle)),
            logAppend: (handle, bytes) => {
                const log = this.logs.get(handle);
                return this.storage.append(log.name, bytes, log.lock);
            },
            logMark: (handle) => this.storage.mark(this.logs.get(handle).name),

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

    // Lets a log's lock go, or its place in the lock's queue.
    letGo(log) {
        log.came = false;
        this.storage.unlock(log.lock, log.name);
    }

    // Sleeps for ms milliseconds, or until the game is interrupted, if it has not been yet. The
    // game pauses only while it waits in the queue of its log's lock, which another tab holds:
    // the pause ends as soon as the lock comes, which the next try then takes. So the lock goes
    // from tab to tab in turn, at once, and a tab whose timers the browser slows down, behind
    // others, waits no longer than that.
    pause(ms) {
        return new Promise((resolve) => {
            const timer = setTimeout(() => wake(), ms);
            const wake = () => {
                clearTimeout(timer);
                this.sleepers.delete(wake);
                this.pausing.delete(wake);
                resolve();
            };
            if (!this.interrupted) this.sleepers.add(wake);
            this.pausing.add(wake);
            if ([...this.logs.values()].some((log) => log.came)) wake();
        });
    }
}
