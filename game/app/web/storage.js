// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// storage: guess.txt in the origin's own storage, and the lock that every tab of the page
// takes around each record. The files live in the Origin Private File System where the browser
// has it, in IndexedDB otherwise; the worker (storage-worker.js) does the reading and writing,
// so that each record is written in place and stored before the game goes on. A game's lock is
// the worker's too, which lets it go as soon as the record is written.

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

// What a try of a game's lock finds: the worker's answers.
export const lockState = { had: 0, held: 1, none: 2 };

export class Storage {
    constructor(workerUrl) {
        this.calls = new Map();
        this.next = 0;
        this.locks = 0;
        this.waiting = new Map(); // lock: what to call when it comes, for each lock waited for
        this.worker = new Worker(workerUrl);
        this.worker.onmessage = ({ data }) => {
            if (data.granted !== undefined) {
                const came = this.waiting.get(data.granted);
                this.waiting.delete(data.granted);
                came?.();
                return;
            }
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

    call(op, name, { bytes, lock } = {}) {
        if (this.broken) return Promise.resolve({ code: codes.failed });
        this.next += 1;
        const id = this.next;
        return new Promise((resolve) => {
            this.calls.set(id, resolve);
            this.worker.postMessage({ id, op, name, bytes, lock, lockName: lockName(name) });
        });
    }

    // Each resolves to a code; read to the code and the file's bytes, mark to a number that
    // changes with every record a game appends (storage-worker.js), -1 when it cannot be told.
    async open(name) {
        return (await this.call('open', name)).code;
    }

    // Appends bytes to name; lock, a game's lock of name that it holds, is let go once they are
    // written, or taken out again.
    async append(name, bytes, lock) {
        return (await this.call('append', name, { bytes, lock })).code;
    }

    async read(name) {
        const { code, result } = await this.call('read', name);
        return { code, bytes: result ?? new Uint8Array(0) };
    }

    async mark(name) {
        const { code, result } = await this.call('mark', name);
        return code === codes.ok ? result : -1;
    }

    async clear(name) {
        return (await this.call('clear', name)).code;
    }

    // A game's lock of a file: a number that names it in the calls below.
    newLock() {
        this.locks += 1;
        return this.locks;
    }

    // One try of lock, of the file name, which never waits: a lockState. One that finds it held
    // takes a place in its queue, which the tries after it keep until the lock comes there, and
    // is the game's (came is then called), or until unlock: so the game has it in its turn,
    // however often the tabs before it take it again.
    async tryLock(lock, name, came) {
        const { code, result } = await this.call('tryLock', name, { lock });
        if (code !== codes.ok) return lockState.none;
        if (result === lockState.held) this.waiting.set(lock, came);
        return result;
    }

    // Lets lock go, if it is held, or gives up its place in the queue.
    unlock(lock, name) {
        this.waiting.delete(lock);
        return this.call('unlock', name, { lock });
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
