// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// storage: guess.txt in the origin's own storage, and the lock that every tab of the page
// takes around each record. The files live in the Origin Private File System where the browser
// has it, in IndexedDB otherwise; the worker (storage-worker.js) does the reading and writing,
// so that each record is written in place and stored before the game goes on.

// Why the storage failed: the codes of game/platform/web/host.h, and what each says.
export const codes = { ok: 0, noneOffered: 1, refused: 2, full: 3, failed: 4, missing: 5 };

const messages = new Map([
    [codes.noneOffered, 'this browser keeps no files for web pages'],
    [codes.refused, 'the browser refused this page its storage'],
    [codes.full, "the browser's storage for this page is full"],
    [codes.failed, 'the browser could not store it'],
    [codes.missing, 'no game is recorded in this browser yet'],
]);

export function storageMessage(code) {
    return messages.get(code) ?? 'unknown error';
}

// The Web Lock of a file, shared by the tabs and workers of the origin.
function lockName(name) {
    return `guessinggame ${name}`;
}

export class Storage {
    constructor(workerUrl) {
        this.calls = new Map();
        this.next = 0;
        this.worker = new Worker(workerUrl);
        this.worker.onmessage = ({ data }) => {
            const resolve = this.calls.get(data.id);
            this.calls.delete(data.id);
            resolve?.(data);
        };
        // A worker that cannot start (its script not found, say) fails every call alike.
        this.worker.onerror = (event) => {
            event.preventDefault();
            this.broken = true;
            for (const resolve of this.calls.values()) resolve({ code: codes.failed });
            this.calls.clear();
        };
        this.broken = false;
    }

    call(op, name, bytes) {
        if (this.broken) return Promise.resolve({ code: codes.failed });
        this.next += 1;
        const id = this.next;
        return new Promise((resolve) => {
            this.calls.set(id, resolve);
            this.worker.postMessage({ id, op, name, bytes });
        });
    }

    // Each resolves to a code; read to the code and the file's bytes, size to a number that
    // every record appended changes (storage-worker.js), -1 when it cannot be told.
    async open(name) {
        return (await this.call('open', name)).code;
    }

    async append(name, bytes) {
        return (await this.call('append', name, bytes)).code;
    }

    async read(name) {
        const { code, result } = await this.call('read', name);
        return { code, bytes: result ?? new Uint8Array(0) };
    }

    async size(name) {
        const { code, result } = await this.call('size', name);
        return code === codes.ok ? result : -1;
    }

    async clear(name) {
        return (await this.call('clear', name)).code;
    }

    // One try of name's lock, which never waits: null when the browser has no locks (not a secure
    // context); else its release, null when another tab or worker holds it.
    tryLock(name) {
        if (!globalThis.navigator?.locks) return Promise.resolve(null);
        return new Promise((resolve) => {
            navigator.locks
                .request(lockName(name), { ifAvailable: true }, (lock) => {
                    if (!lock) {
                        resolve({ release: null });
                        return undefined;
                    }
                    return new Promise((release) => resolve({ release }));
                })
                .catch(() => resolve(null));
        });
    }

    // Waits for name's lock until signal aborts the wait: its release once had, null when the
    // wait was aborted first, or the browser has no locks.
    waitForLock(name, signal) {
        if (!globalThis.navigator?.locks) return Promise.resolve(null);
        return new Promise((resolve) => {
            navigator.locks
                .request(lockName(name), { signal }, () => new Promise((release) => resolve(release)))
                .catch(() => resolve(null));
        });
    }

    // Runs work under name's lock, waiting ms milliseconds at most for it; work(false) runs
    // without it when it cannot be had in time, or at all.
    async withLock(name, ms, work) {
        if (!globalThis.navigator?.locks) return work(false);
        const timeout = new AbortController();
        const timer = setTimeout(() => timeout.abort(), ms);
        try {
            return await navigator.locks.request(lockName(name), { signal: timeout.signal }, () => {
                clearTimeout(timer);
                return work(true);
            });
        } catch (error) {
            if (error?.name !== 'AbortError') throw error;
            return work(false);
        }
    }
}
